/*
 * Checks the item list, its row renderers, the paging and pull-to-refresh rules and the pull
 * indicator with Qt Test. The rules are plain functions run against tables of positions and
 * counts. The list is filled through setDataProvider() and read back from its renderers, row
 * geometry, model signals and grabbed pictures; the cases that send input or compare pixels show
 * it and wait for its window first. A case that needs a list builds its own, so no list state
 * passes between cases. Classes are registered once before the first case, because the last one
 * makes an icon by its name.
 */
#include "components/HSwipeRefresh.h"
#include "components/ItemList.h"
#include "components/OdooListRules.h"
#include "icons/light/right237.h"
#include "itemrenderers/AttachmentItemRenderer.h"
#include "itemrenderers/HIconItemRenderer.h"
#include "itemrenderers/HomeMenuIconItemRenderer.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/Units.h"

#include <QAccessible>
#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QScrollEvent>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>

namespace {

// QJsonDocument takes an object or an array at the top, so the text is wrapped in brackets and the
// one element taken out again: "plain" is parsed as ["plain"] and comes back as a string value.
// The assertion is there in debug builds; in a release build text that does not parse gives an
// undefined value.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// A PNG of the given size as Base64 text, as the server sends menu icons.
QString pngBase64(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// A scroller step as QScroller sends it to the list's viewport.
void scrollTo(ItemList& list, qreal contentY, qreal overshootY)
{
    // contentY is where the scroll bar goes and overshootY how far the content is pulled past an
    // end, negative above the top. sendEvent() delivers before it returns, so the list's position
    // is settled when scrollTo() comes back.
    QScrollEvent event(QPointF(0, contentY), QPointF(0, overshootY), QScrollEvent::ScrollUpdated);
    QCoreApplication::sendEvent(list.viewport(), &event);
}

// Records each call of the hook as (position, previous) in the order of the calls, so a test can
// count the moves and compare them.
class PositionList : public ItemList
{
public:
    QList<std::pair<qreal, qreal>> moves;

protected:
    void verticalPositionChanged(qreal position, qreal previous) override { moves.append({position, previous}); }
};

} // namespace

class TestEngineLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::registerAllClasses(); }

    // p is the position, q the one before it, h the view's height and H the content's. applies
    // holds when p is at or past H - h and smaller than q by more than one unit; reads needs that,
    // no read under way, and offset + limit below length.
    void endRule_data()
    {
        QTest::addColumn<qreal>("p");
        QTest::addColumn<qreal>("q");
        QTest::addColumn<qreal>("h");
        QTest::addColumn<qreal>("H");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<uint>("offset");
        QTest::addColumn<uint>("limit");
        QTest::addColumn<uint>("length");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<bool>("reads");
        // h 400, H 1000: the end is at 600.
        QTest::newRow("springing back past the end") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << true << true;
        QTest::newRow("back onto the end itself") << 600.0 << 610.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << true << true;
        QTest::newRow("dragging further past the end") << 640.0 << 620.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << false << false;
        QTest::newRow("moving back by one unit only") << 619.0 << 620.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << false << false;
        // 1.5 units back is past the limit of one: 618.5 is below 620 - 1, while the 619 of the
        // row above just equals it.
        QTest::newRow("moving back by a bit more than one") << 618.5 << 620.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << true << true;
        QTest::newRow("scrolling up inside the list") << 300.0 << 340.0 << 400.0 << 1000.0 << false << 0u << 20u << 45u << false << false;
        QTest::newRow("busy set") << 620.0 << 640.0 << 400.0 << 1000.0 << true << 0u << 20u << 45u << true << false;
        // One more page is there as long as offset + limit stays below length: 20 + 20 = 40 is
        // below 45 here; 40 + 20 = 60 in the next row is not, and 40 against 40 in the one after
        // is not either.
        QTest::newRow("second page of 45") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 20u << 20u << 45u << true << true;
        QTest::newRow("third page loaded of 45") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 40u << 20u << 45u << true << false;
        QTest::newRow("40 records, second page loaded") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 20u << 20u << 40u << true << false;
        QTest::newRow("one page holds them all") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 0u << 20u << 12u << true << false;
        QTest::newRow("no answer yet (length 0)") << 620.0 << 640.0 << 400.0 << 1000.0 << false << 0u << 20u << 0u << true << false;
        // Content shorter than the view: H - h is negative, so a falling
        // position during a pull down meets the end rule.
        QTest::newRow("short content, pulling down") << -30.0 << -20.0 << 400.0 << 200.0 << false << 0u << 20u << 45u << true << true;
        // The end lies at 200 - 400 = -200, so both rows are past it and the direction decides:
        // -30 is more than one below -20, while -20 is above -30.
        QTest::newRow("short content, springing back") << -20.0 << -30.0 << 400.0 << 200.0 << false << 0u << 20u << 45u << false << false;
    }
    void endRule()
    {
        QFETCH(qreal, p);
        QFETCH(qreal, q);
        QFETCH(qreal, h);
        QFETCH(qreal, H);
        QFETCH(bool, busy);
        QFETCH(uint, offset);
        QFETCH(uint, limit);
        QFETCH(uint, length);
        QFETCH(bool, applies);
        QFETCH(bool, reads);
        QCOMPARE(OdooListRules::atEndMovingBack(p, q, h, H), applies);
        QCOMPARE(OdooListRules::readsNextPage(p, q, h, H, busy, offset, limit, length), reads);
    }

    // Progress is the pull in percent of a quarter of the view's height, with both the quarter and
    // the percentage rounded down. 133 gives a quarter of 33, so a pull of 32 is 96 and one of 33
    // is 100. A refresh needs 100 or more and no read under way; progress itself does not depend
    // on busy.
    void pullRule_data()
    {
        QTest::addColumn<qreal>("p");
        QTest::addColumn<qreal>("h");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("at rest") << 0.0 << 400.0 << false << 0 << false;
        QTest::newRow("scrolled down") << 50.0 << 400.0 << false << 0 << false;
        QTest::newRow("a little") << -10.0 << 400.0 << false << 10 << false;
        QTest::newRow("99 percent of a quarter") << -99.0 << 400.0 << false << 99 << false;
        QTest::newRow("fraction below the quarter") << -99.9 << 400.0 << false << 99 << false;
        QTest::newRow("a quarter") << -100.0 << 400.0 << false << 100 << true;
        QTest::newRow("further") << -180.0 << 400.0 << false << 180 << true;
        QTest::newRow("a quarter while busy") << -100.0 << 400.0 << true << 100 << false;
        QTest::newRow("quarter rounds down") << -100.0 << 403.0 << false << 100 << true;
        QTest::newRow("height with a fraction") << -25.0 << 101.9 << false << 100 << true;
        QTest::newRow("odd quarter") << -33.0 << 133.0 << false << 100 << true;
        QTest::newRow("odd quarter, one short") << -32.0 << 133.0 << false << 96 << false;
        // 3 / 4 rounds down to a quarter of 0, which would be a division by zero; the answer is 0
        // and no refresh, however far the pull.
        QTest::newRow("three units high") << -50.0 << 3.0 << false << 0 << false;
        QTest::newRow("no height") << -50.0 << 0.0 << false << 0 << false;
        QTest::newRow("four units high") << -1.0 << 4.0 << false << 100 << true;
    }
    void pullRule()
    {
        QFETCH(qreal, p);
        QFETCH(qreal, h);
        QFETCH(bool, busy);
        QFETCH(int, progress);
        QFETCH(bool, refreshes);
        QCOMPARE(OdooListRules::pullProgress(p, h), progress);
        QCOMPARE(OdooListRules::pullRefreshes(p, h, busy), refreshes);
    }

    // The position the rules see is the scroll position plus the
    // overshoot of the scroller, at both ends.
    void positionIncludesOvershoot()
    {
        PositionList list;
        list.resize(300, 200);
        QJsonArray items;
        for (int i = 0; i < 30; ++i)
            items.append(QStringLiteral("Row %1").arg(i));
        list.setDataProvider(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.contentHeight() > list.visibleHeight());

        scrollTo(list, 0, -40);
        QCOMPARE(list.verticalPosition(), -40.0);
        scrollTo(list, 0, -10);
        const int end = list.verticalScrollBar()->maximum();
        QVERIFY(end > 0);
        // The bar cannot go beyond its maximum, so the 25 past the end live in the overshoot: the
        // bar reads end while the position reads end + 25.
        scrollTo(list, end, 25);
        QCOMPARE(list.verticalPosition(), qreal(end + 25));
        QCOMPARE(list.verticalScrollBar()->value(), end);
        scrollTo(list, end, 0);
        // Four scroller steps, four reports. The third moves bar and overshoot together, from -10
        // to end + 25, and still has to arrive as one move, or the rules would see a position in
        // between that the scroller did not send.
        QCOMPARE(list.moves.size(), 4);
        QCOMPARE(list.moves.at(0), std::make_pair(-40.0, 0.0));
        QCOMPARE(list.moves.at(1), std::make_pair(-10.0, -40.0));
        QCOMPARE(list.moves.at(3), std::make_pair(qreal(end), qreal(end + 25)));

        // The wheel and the keys move the scroll bar alone.
        list.moves.clear();
        list.verticalScrollBar()->setValue(10);
        // The overshoot went back to 0 with the last scroller step, so the previous position is
        // end alone.
        QCOMPARE(list.moves.size(), 1);
        QCOMPARE(list.moves.at(0), std::make_pair(10.0, qreal(end)));
    }

    // New items go to the rows there are; only the difference is made.
    void rowsAreReused()
    {
        ItemList list;
        list.resize(300, 400);
        list.setDataProvider(QJsonArray{QStringLiteral("a"), QStringLiteral("b")});
        IconItemRenderer* first = list.rendererAt(0);
        QVERIFY(first);
        list.setDataProvider(QJsonArray{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
        // The same renderer object now holds another item. A caller that keeps the pointer
        // therefore sees the new item's content, not that of the item it asked for.
        QCOMPARE(list.rendererAt(0), first);
        QCOMPARE(first->label(), QStringLiteral("c"));
        QCOMPARE(list.rendererAt(2)->label(), QStringLiteral("e"));
        list.setDataProvider(QJsonArray{QStringLiteral("f")});
        QCOMPARE(list.rendererAt(0), first);
        // Asking past the last row gives null, not a leftover renderer of a longer list.
        QCOMPARE(list.rendererAt(1), nullptr);
        QVERIFY(list.contentHeight() > 0);
    }

    // A longer list over the same items inserts only the new rows: nothing
    // shown is reset or redrawn, and the renderers given out stay. A changed
    // item redraws its row alone; other items reset the list.
    void nextPageInsertsOnlyItsRows()
    {
        ItemList list;
        list.resize(300, 400);
        QJsonArray items;
        for (int i = 0; i < 30; ++i)
            items.append(QJsonObject{{"label", QString("Row %1").arg(i)}});
        list.setDataProvider(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        IconItemRenderer* first = list.rendererAt(0);
        const int firstHeight = list.rowHeight(0);
        QAbstractItemModel* model = list.model();
        // The spies are attached after the first fill, whose own signals would spoil the counts.
        // The counts below add up over the whole test.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        for (int i = 30; i < 50; ++i)
            items.append(QJsonObject{{"label", QString("Row %1").arg(i)}});
        list.setDataProvider(items);
        QCOMPARE(inserted.count(), 1);
        // rowsInserted carries parent, first and last, with last included: 20 new items after 30
        // are rows 30 to 49.
        QCOMPARE(inserted.first().at(1).toInt(), 30);
        QCOMPARE(inserted.first().at(2).toInt(), 49);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(list.count(), 50);
        QCOMPARE(list.rendererAt(0), first);
        QCOMPARE(list.rowHeight(0), firstHeight);
        QCOMPARE(list.rendererAt(49)->label(), QStringLiteral("Row 49"));

        // The same items again: nothing at all.
        list.setDataProvider(items);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 0);

        // One item changed: its row alone.
        items.replace(7, QJsonObject{{"label", "Seven"}});
        list.setDataProvider(items);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 7);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 7);
        QCOMPARE(list.rendererAt(7)->label(), QStringLiteral("Seven"));
        QCOMPARE(reset.count(), 0);

        // Other items (a refresh of another query): the list starts over.
        list.setDataProvider(QJsonArray{QJsonObject{{"label", "Other"}}});
        // One item that differs from the first row neither extends nor matches the fifty rows, so
        // the model starts over with one reset.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.rendererAt(0)->label(), QStringLiteral("Other"));
    }

    // Each row is a list item to assistive tools, named by its title and
    // message, the rows of a later page too.
    void rowsAreAccessible()
    {
        ItemList list;
        list.resize(300, 400);
        // The list calls this function when it needs a renderer and passes the parent to give it;
        // what is set on the row here, such as the message function, then holds for the list's
        // rows.
        list.setItemRenderer([](QWidget* parent) -> IconItemRenderer* {
            auto* row = new IconItemRenderer(parent);
            row->setMessageFunction([](const QJsonValue& item) { return item.toObject().value("city").toString(); });
            return row;
        });
        QJsonArray items{QJsonObject{{"label", "Agrolait"}, {"city", "Wavre"}},
                         QJsonObject{{"label", "ASUStek"}, {"city", "Taipei"}}};
        list.setDataProvider(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
        QVERIFY(view);
        QCOMPARE(view->role(), QAccessible::List);
        // Walks the children and keeps those with the ListItem role, since a scroll area may offer
        // others as well, such as scroll bars. It asks childCount() anew on each call, so the
        // second use sees the appended row.
        const auto names = [&] {
            QStringList out;
            for (int i = 0; i < view->childCount(); ++i) {
                QAccessibleInterface* row = view->child(i);
                if (row && row->role() == QAccessible::ListItem)
                    out << row->text(QAccessible::Name);
            }
            return out;
        };
        QCOMPARE(names(), (QStringList{"Agrolait, Wavre", "ASUStek, Taipei"}));
        items.append(QJsonObject{{"label", "Camptocamp"}, {"city", "Lausanne"}});
        list.setDataProvider(items);
        QCOMPARE(names(), (QStringList{"Agrolait, Wavre", "ASUStek, Taipei", "Camptocamp, Lausanne"}));
    }

    // A row's height at a width is its padding, its title's one line and
    // its message as plain labels of their fonts lay them out, whether the
    // message fits, wraps or holds characters from other fonts; the list
    // keeps each row's height when the width changes and nothing wraps.
    void rowHeights_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("short lines") << QStringLiteral("City: Wavre\nCredit: 12.50\n");
        QTest::newRow("a line that wraps")
            << QStringLiteral("Address: 3 rue de la Station, Grand-Rosière-Hottomont, Ramillies, Walloon Brabant\n");
        QTest::newRow("other scripts") << QStringLiteral("City: 東京\nNote: Ελληνικά\n");
        QTest::newRow("no message") << QString();
    }
    void rowHeights()
    {
        QFETCH(QString, message);
        ItemList list;
        list.resize(420, 300);
        list.setItemRenderer([message](QWidget* parent) -> IconItemRenderer* {
            auto* row = new IconItemRenderer(parent);
            row->setMessageFunction([message](const QJsonValue&) { return message; });
            return row;
        });
        list.setDataProvider(QJsonArray{QStringLiteral("Agrolait")});
        IconItemRenderer* row = list.rendererAt(0);
        // Builds the height from plain labels instead of the renderer's own sums: 10 units of
        // padding above and below, the title's line, and for a message a gap of 2 units and its
        // wrapped height at the width left between the side paddings.
        const auto expected = [&](int width) {
            QLabel title(QStringLiteral("Agrolait"));
            title.setFont(row->labelDisplay()->font());
            int height = title.sizeHint().height();
            QString shown = message;
            // Line breaks at the end add no empty line, so the message of City and Credit is two
            // lines high, not three.
            while (shown.endsWith('\n'))
                shown.chop(1);
            if (!shown.isEmpty()) {
                QLabel text(shown);
                text.setTextFormat(Qt::PlainText);
                text.setWordWrap(true);
                text.setFont(row->messageDisplay()->font());
                const int textWidth = width - 2 * platform::dpi(10);
                height += platform::dpi(2) + text.heightForWidth(textWidth);
            }
            return height + 2 * platform::dpi(10);
        };
        // 420 comes back after 150 so that a height remembered for the narrow width would be
        // caught when it is used for the wide one.
        for (int width : {420, 150, 420, 90}) {
            QCOMPARE(row->heightForWidth(width), expected(width));
            list.resize(width, 300);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            // The list measures at the viewport's width, which can be less than the list's own,
            // and may lay out after the window is exposed, hence the retry.
            QTRY_COMPARE(list.rowHeight(0), expected(list.viewport()->width()));
        }
    }

    // Rows of differing heights lie one under the other without gaps, each
    // as tall as a renderer of its own item says at the view's width; a
    // point of a row finds that row, and the view shows each row's own
    // picture where it lies: at the top, scrolled, after a next page and
    // after an item that now wraps. The keys go through the rows.
    void rowsLieWhereTheyAreDrawn()
    {
        const auto messageOf = [](const QJsonValue& item) { return item.toObject().value("note").toString(); };
        ItemList list;
        list.resize(300, 400);
        list.setItemRenderer([messageOf](QWidget* parent) -> IconItemRenderer* {
            auto* row = new IconItemRenderer(parent);
            row->setMessageFunction(messageOf);
            return row;
        });
        const QString longNote = QStringLiteral("Delivery to the back door of the warehouse, ask for the foreman "
                                                "before unloading anything from the truck");
        // Three kinds of rows in turn: no note for 0, 3, 6, one word for 1, 4, 7, the long note
        // for 2, 5, 8. Neighbouring rows thus differ in height, and row 3 has no note until it is
        // given one further down.
        const auto itemAt = [&](int i) {
            const QString note = i % 3 == 0 ? QString() : i % 3 == 1 ? QStringLiteral("Wavre") : longNote;
            return QJsonObject{{"label", QString("Row %1").arg(i)}, {"note", note}};
        };
        QJsonArray items;
        for (int i = 0; i < 30; ++i)
            items.append(itemAt(i));
        list.setDataProvider(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        // A renderer outside the list, so the list's heights are compared with a measurement it
        // had no part in.
        IconItemRenderer measure;
        measure.setMessageFunction(messageOf);
        QScrollBar* bar = list.verticalScrollBar();
        // Walks all rows adding up their heights, then compares pixels. QVERIFY2 in a lambda
        // returns from the lambda, not from the test, so when names the step that failed.
        const auto check = [&](const char* when) {
            QCoreApplication::processEvents();
            const int width = list.viewport()->width();
            const int offset = bar->value();
            int top = 0;
            for (int i = 0; i < list.count(); ++i) {
                measure.setData(list.itemAt(i));
                const QRect rect = list.visualRect(list.model()->index(i, 0));
                // top is the sum of the heights before this row in content coordinates; taking off
                // the scroll offset gives view coordinates. Equality here rules out gaps and
                // overlaps alike, also for rows out of sight.
                QVERIFY2(rect.top() == top - offset, when);
                QVERIFY2(rect.height() == measure.heightForWidth(width), when);
                QVERIFY2(rect.width() == width, when);
                QVERIFY2(list.indexAt(rect.center()).row() == i, when);
                top += rect.height();
            }
            QVERIFY2(list.contentHeight() == top, when);
            QVERIFY2(bar->maximum() == qMax(0, top - list.viewport()->height()), when);
            QVERIFY2(!list.indexAt(QPoint(width / 2, top - offset + 1)).isValid(), when);

            // What the view shows of each row wholly in sight is the row's
            // own renderer drawn alone.
            const QImage shown = list.viewport()->grab().toImage();
            const qreal ratio = shown.devicePixelRatio();
            int compared = 0;
            for (int i = 0; i < list.count(); ++i) {
                const QRect rect = list.visualRect(list.model()->index(i, 0));
                // QRect's bottom() is the last line of pixels inside, so a row ending exactly at
                // the view's edge has height() - 1 there and still counts as wholly in sight.
                if (rect.top() < 0 || rect.bottom() >= list.viewport()->height())
                    continue;
                const QImage own = list.rendererAt(i)->grab().toImage().convertToFormat(shown.format());
                // Row positions are in logical units and grabbed images in device pixels. At a
                // ratio of 2 a row at y 60 starts at pixel 120; own.size() is already in pixels.
                const QRect pixels((QPointF(rect.topLeft()) * ratio).toPoint(), own.size());
                QVERIFY2(shown.copy(pixels) == own, qPrintable(QString("%1: row %2").arg(when).arg(i)));
                ++compared;
            }
            // Guards against a loop that skipped the rows and compared nothing.
            QVERIFY2(compared >= 3, when);
        };
        check("at the top");
        bar->setValue(bar->maximum() / 2);
        check("scrolled");

        // A next page, the view scrolled to the end first.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        for (int i = 30; i < 50; ++i)
            items.append(itemAt(i));
        // The second argument is the number of items the list already holds, here the 30 rows
        // shown before; the new ones start at that index.
        list.setDataProvider(items, 30);
        QCOMPARE(list.count(), 50);
        check("after a next page");
        bar->setValue(bar->maximum());
        check("at the new end");

        // An item high in the list now wraps: every row below it moves.
        QJsonObject changed = items.at(3).toObject();
        // Row 3 had no note, so it grows by the gap and the wrapped text, and the rows from 4 on
        // have to shift down by that much.
        changed.insert("note", longNote);
        items.replace(3, changed);
        bar->setValue(0);
        list.setDataProvider(items);
        check("after a row grew");

        // Keys: the end, the start, a page down.
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(list.currentIndex().row(), 49);
        QTest::keyClick(&list, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(list.currentIndex().row(), 0);
        QTest::keyClick(&list, Qt::Key_PageDown);
        const int paged = list.currentIndex().row();
        const QRect pagedRect = list.visualRect(list.currentIndex());
        QVERIFY(paged > 1);
        QVERIFY(pagedRect.top() >= 0 && pagedRect.bottom() < list.viewport()->height());
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.currentIndex().row(), paged + 1);
        check("after the keys");
    }

    // A page added below the rows in sight draws nothing again; one that
    // comes into sight is drawn.
    void pageOutOfSightDrawsNothing()
    {
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        ItemList list;
        list.resize(300, 400);
        QJsonArray items;
        for (int i = 0; i < 40; ++i)
            items.append(QJsonObject{{"label", QString("Row %1").arg(i)}});
        list.setDataProvider(items);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
        // The filter goes on after the first events are processed, so the paint that showed the
        // window is not counted.
        list.viewport()->installEventFilter(&counter);

        for (int i = 40; i < 60; ++i)
            items.append(QJsonObject{{"label", QString("Row %1").arg(i)}});
        list.setDataProvider(items, 40);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        // The scroll range has grown although nothing was painted, so the layout took in the new
        // rows without asking for a repaint.
        QCOMPARE(list.verticalScrollBar()->maximum(), list.contentHeight() - list.viewport()->height());

        // Two rows only, then a third that lies in sight.
        list.setDataProvider(QJsonArray{QJsonObject{{"label", "One"}}, QJsonObject{{"label", "Two"}}});
        // Every paint of that change done before counting.
        QTRY_VERIFY(counter.paints > 0);
        QTest::qWait(50);
        counter.paints = 0;
        list.setDataProvider(
            QJsonArray{QJsonObject{{"label", "One"}}, QJsonObject{{"label", "Two"}}, QJsonObject{{"label", "Three"}}}, 2);
        // Asked for where the row lies before the view lays out: the row is
        // drawn all the same.
        const QRect third = list.visualRect(list.model()->index(2, 0));
        // This half rests on the third row ending inside the view. Were it out of sight, no paint
        // would be due and the next wait would time out.
        QVERIFY(third.bottom() < list.viewport()->height());
        QTRY_VERIFY(counter.paints > 0);
        const QImage shown = list.viewport()->grab().toImage();
        const QImage own = list.rendererAt(2)->grab().toImage().convertToFormat(shown.format());
        QCOMPARE(shown.copy(QRect((QPointF(third.topLeft()) * shown.devicePixelRatio()).toPoint(), own.size())), own);
    }

    void tapSelectsAndSignalsChange()
    {
        ItemList list;
        list.resize(300, 400);
        list.setDataProvider(js(R"([{"label": "One"}, {"label": "Two"}])").toArray());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy change(&list, &ItemList::change);
        QSignalSpy selected(&list, &ItemList::selectedIndexChanged);
        IconItemRenderer* second = list.rendererAt(1);
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(change.count(), 1);
        QCOMPARE(list.selectedIndex(), 1);
        QCOMPARE(list.selectedItem().toObject().value("label").toString(), QStringLiteral("Two"));
        QVERIFY(second->isSelected());

        // A press that drags is no tap.
        QTest::mousePress(list.rendererAt(0), Qt::LeftButton, {}, QPoint(20, 5));
        // The pointer goes 55 pixels down from the press at y 5, past the usual distance Qt takes
        // for the start of a drag, so the release on the same row selects nothing.
        QTest::mouseMove(list.rendererAt(0), QPoint(20, 30));
        QTest::mouseMove(list.rendererAt(0), QPoint(20, 60));
        QTest::mouseRelease(list.rendererAt(0), Qt::LeftButton, {}, QPoint(20, 60));
        QCOMPARE(change.count(), 1);

        // A selection by code changes the index only.
        list.setSelectedIndex(0);
        QCOMPARE(change.count(), 1);
        // The tap made the first of the two index changes and this call the second, so the drag in
        // between changed nothing here either.
        QCOMPARE(selected.count(), 2);
        QVERIFY(!second->isSelected());
        // Fewer items than the selected index drop the selection.
        list.setSelectedIndex(1);
        list.setDataProvider(js(R"([{"label": "Only"}])").toArray());
        // Index 1 does not exist in a list of one item; -1 stands for no selection.
        QCOMPARE(list.selectedIndex(), -1);
    }

    void labels_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::newRow("label member") << QByteArray(R"({"label": "A"})") << "label" << "A";
        QTest::newRow("other field") << QByteArray(R"({"name": "B", "label": "A"})") << "name" << "B";
        QTest::newRow("number member") << QByteArray(R"({"label": 12})") << "label" << "12";
        QTest::newRow("missing member") << QByteArray(R"({"name": "B"})") << "label" << "";
        // An item that is no object is its own label, whatever the label field is.
        QTest::newRow("text item") << QByteArray(R"("plain")") << "label" << "plain";
    }
    void labels()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, field);
        QFETCH(QString, label);
        ItemList list;
        list.setLabelField(field);
        QCOMPARE(list.itemToLabel(js(item)), label);
        // A label function goes before the label field, so the same item now reads fn in every row
        // of the table.
        list.setLabelFunction([](const QJsonValue&) { return QStringLiteral("fn"); });
        QCOMPARE(list.itemToLabel(js(item)), QStringLiteral("fn"));
    }

    void attachmentRow_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("file") << QByteArray(R"({"name": "offer.pdf", "type": "binary", "label": "x"})") << "offer.pdf" << "binary";
        QTest::newRow("link") << QByteArray(R"({"name": "Website", "type": "url"})") << "Website" << "url";
        // The server writes false for an empty text field, which has to read as an empty title and
        // not as the word false.
        QTest::newRow("no name") << QByteArray(R"({"name": false, "type": "url"})") << "" << "url";
    }
    void attachmentRow()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, title);
        QFETCH(QString, message);
        ItemList list;
        list.setItemRenderer([](QWidget* parent) { return new AttachmentItemRenderer(parent); });
        list.setDataProvider(QJsonArray{js(item)});
        IconItemRenderer* row = list.rendererAt(0);
        QVERIFY(qobject_cast<AttachmentItemRenderer*>(row));
        QCOMPARE(row->label(), title);
        QCOMPARE(row->labelDisplay()->text(), title);
        QCOMPARE(row->messageText(), message);
    }

    void menuRowIcon_data()
    {
        const QString icon = pngBase64(96, 48);
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<bool>("hasIcon");
        QTest::newRow("hover icon") << QJsonObject{{"name", "Sales"}, {"web_icon_hover_data", icon}} << true;
        QTest::newRow("icon") << QJsonObject{{"name", "Sales"}, {"web_icon_data", icon}} << true;
        // The hover member decides by being there: with false in it the plain icon is not tried,
        // though that one would be good.
        QTest::newRow("hover false wins over icon")
            << QJsonObject{{"name", "Sales"}, {"web_icon_hover_data", false}, {"web_icon_data", icon}} << false;
        QTest::newRow("hover empty") << QJsonObject{{"name", "Sales"}, {"web_icon_hover_data", ""}} << false;
        QTest::newRow("icon false") << QJsonObject{{"name", "Sales"}, {"web_icon_data", false}} << false;
        QTest::newRow("neither") << QJsonObject{{"name", "Sales"}} << false;
        QTest::newRow("bytes that are no image") << QJsonObject{{"name", "Sales"}, {"web_icon_data", "bm90IGFuIGltYWdl"}} << false;
    }
    void menuRowIcon()
    {
        QFETCH(QJsonObject, item);
        QFETCH(bool, hasIcon);
        ItemList list;
        list.resize(320, 400);
        list.setItemRenderer([](QWidget* parent) { return new HomeMenuIconItemRenderer(parent); });
        list.setDataProvider(QJsonArray{item});
        IconItemRenderer* row = list.rendererAt(0);
        // The list is not shown, so nothing lays the row out; its size has to be set by hand
        // before the geometry of the icon can be checked.
        row->resize(320, row->heightForWidth(320));
        QCOMPARE(row->label(), QStringLiteral("Sales"));
        QCOMPARE(HomeMenuIconItemRenderer::iconOf(item).isNull(), !hasIcon);
        if (hasIcon) {
            // 96 x 48 letterboxed into 48 x 48.
            QCOMPARE(row->iconDisplay()->size(), QSize(platform::dpi(48), platform::dpi(48)));
            // The scale is 48 / 96 = 0.5, from the longer side, which makes the height 24. The
            // display around it stays 48 x 48.
            QCOMPARE(row->iconDisplay()->pixmap().size(), QSize(platform::dpi(48), platform::dpi(24)));
            QVERIFY(row->labelDisplay()->x() > row->iconDisplay()->geometry().right());
        } else {
            QVERIFY(row->iconDisplay()->size().isEmpty());
            QVERIFY(row->iconDisplay()->isHidden());
        }
    }

    void badgeLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("whole");
        const QString longest = QStringLiteral("Waiting for the second approval of the purchase manager");
        for (int width : {360, 1280}) {
            const QByteArray w = QByteArray::number(width);
            QTest::newRow(w + " short") << width << QStringLiteral("Quotation") << true;
            QTest::newRow(w + " two words") << width << QStringLiteral("Sale to Invoice") << true;
            QTest::newRow(w + " past the maximum") << width << longest << false;
        }
    }
    void badgeLayout()
    {
        QFETCH(int, width);
        QFETCH(QString, state);
        QFETCH(bool, whole);
        ItemList list;
        list.resize(width, 600);
        list.setItemRenderer([](QWidget* parent) { return new HIconItemRenderer(parent); });
        list.setDataProvider(QJsonArray{QJsonObject{{"name", "SO001"}, {"state", state}},
                                        QJsonObject{{"name", "SO002"}, {"state", ""}}});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* row = qobject_cast<HIconItemRenderer*>(list.rendererAt(0));
        auto* other = qobject_cast<HIconItemRenderer*>(list.rendererAt(1));
        QVERIFY(row && other);
        QVERIFY(qobject_cast<icons::light::right237*>(row->decoratorDisplay()));
        QCOMPARE(row->labelDisplay()->palette().color(QPalette::WindowText), HIconItemRenderer::kThemeColor);
        QCOMPARE(row->messageDisplay()->palette().color(QPalette::WindowText), HIconItemRenderer::kMessageColor);
        // Without an info function there is no badge.
        QVERIFY(row->badge()->isHidden());

        auto info = [](const QJsonValue& record) { return record.toObject().value("state").toString(); };
        // Set on renderers already shown: the badge has to appear and the title to give way at
        // once, without a new data provider.
        row->setInfoFunction(info);
        other->setInfoFunction(info);
        QCOMPARE(row->infoText(), state);
        QVERIFY(!row->badge()->isHidden());
        QVERIFY(row->badgeLabel()->font().bold());

        // The badge shows its whole text when it fits the maximum, else the
        // text's start and an ellipsis, on a badge of the maximum width.
        const QRect badge = row->badge()->geometry();
        const QLabel* text = row->badgeLabel();
        const QFontMetrics metrics(text->font());
        // The text shown has to fit its label, which is why a long one is shortened in the text
        // itself and not clipped by the label.
        QVERIFY2(metrics.horizontalAdvance(text->text()) <= text->width(), qPrintable(text->text()));
        QVERIFY(text->geometry().height() >= metrics.height());
        if (whole) {
            QCOMPARE(text->text(), state);
            QVERIFY(badge.width() < platform::dpi(HIconItemRenderer::kBadgeMaxUnits));
        } else {
            QVERIFY(text->text().endsWith(QChar(0x2026)));
            // chopped(1) takes off the ellipsis; what is left has to be the unaltered start of the
            // state.
            QVERIFY(state.startsWith(text->text().chopped(1)));
            QCOMPARE(badge.width(), platform::dpi(HIconItemRenderer::kBadgeMaxUnits));
        }
        QCOMPARE(badge.y(), row->labelDisplay()->y() + platform::dpi(4));

        // The title takes the line up to the badge; the badge stays left of
        // the arrow.
        const QRect title = row->labelDisplay()->geometry();
        QVERIFY(title.right() < badge.left());
        // Title and badge may lie at most about 10 units apart, so the title really uses the line
        // and does not keep its natural width.
        QVERIFY(title.width() >= badge.left() - title.left() - platform::dpi(10));
        QVERIFY(badge.right() < row->decoratorDisplay()->geometry().left());
        QVERIFY(row->rect().contains(badge));

        // An empty badge text hides the badge; the title has the whole line.
        QCOMPARE(other->infoText(), QString());
        QVERIFY(other->badge()->isHidden());
        QCOMPARE(other->badge()->width(), 0);
        QCOMPARE(other->labelDisplay()->x(), title.x());
        // The title of the row without a badge reaches at least as far as the other row's badge
        // does, so the hidden badge leaves no hole.
        QVERIFY(other->labelDisplay()->geometry().right() >= badge.right());
    }

    void swipeIndicator()
    {
        HSwipeRefresh bar;
        bar.resize(400, 30);
        QCOMPARE(bar.fontSize(), 14u);
        QCOMPARE(bar.text(), QString());
        bar.setText(QStringLiteral("Pull to refresh"));
        QCOMPARE(bar.stat()->text(), QStringLiteral("Pull to refresh"));
        bar.setIndicatorPercent(50);
        QCOMPARE(bar.indicator()->width(), 200);
        bar.setIndicatorPercent(180); // pulled further: drawn full width
        // The value is kept as given and just the drawing is limited to the bar's 400; at 50
        // percent it was 200.
        QCOMPARE(bar.indicatorPercent(), 180);
        QCOMPARE(bar.indicator()->width(), 400);
        bar.setIndicatorPercent(0);
        QCOMPARE(bar.indicator()->width(), 0);
        bar.setBusy(true);
        // Busy goes before the percentage: the bar is full although 0 was set last.
        QCOMPARE(bar.indicator()->width(), 400);
        bar.setFontSize(20);
        QCOMPARE(bar.stat()->font().pixelSize(), platform::dpi(20));
    }

    void arrowIconByName()
    {
        // create() returns a plain QObject that the caller owns, so the scoped pointer deletes it.
        // The class must have been registered in initTestCase(), or the cast below finds nothing.
        QScopedPointer<QObject> icon(platform::ClassRegistry::instance().create(
            QStringLiteral("co.velmarik.icons.light.right237")));
        auto* arrow = qobject_cast<icons::light::right237*>(icon.data());
        QVERIFY(arrow);
        QCOMPARE(arrow->viewBox(), QSize(24, 24));
        // A QSvgRenderer is valid once it has loaded a drawing, so this shows that the icon's SVG
        // could be parsed.
        QVERIFY(arrow->renderer()->isValid());
    }
};

QTEST_MAIN(TestEngineLists)
#include "tst_engine_lists.moc"
