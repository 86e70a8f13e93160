/*
 * Drives an OdooList against a fake ERP server and checks when it reads more pages, when a pull
 * refreshes it and which texts its rows show. Most tests fill the server's store, wire a dataset,
 * a view, a list and a swipe bar together in ListScreen, start a search and wait for the dataset
 * to go idle. Scroll steps are then sent straight to the viewport, so the effect can be checked as
 * soon as the call returns. The server's request log tells which pages were read, through the
 * offsets. A read has to be awaited before the counts and texts that depend on it are compared.
 */
#include "DemoErpFixture.h"
#include "ErpFixture.h"
#include "components/HSwipeRefresh.h"
#include "components/OdooList.h"
#include "itemrenderers/HIconItemRenderer.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooViewList.h"
#include "ClassTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using testsupport::DemoErpFixture;
using testsupport::waitIdle;

namespace {

// Wraps the text in brackets, so that a bare value, an object or an array all parse the same way:
// {"id": 3} becomes [{"id": 3}] and element 0 is handed back. The text must hold exactly one
// value. The assertion is compiled out of release builds, where malformed text yields an undefined
// value instead.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// A model "x.item" of n records with a list view over every kind of column.
void addItems(FakeOdooServer& server, int n)
{
    FakeModelStore& store = server.store();
    FakeModel& model = store.addModel("x.item", "Item");
    // The field types and labels matter to rowTexts: "Reference", "Partner" and "Amount" start its
    // message lines, and the selection pairs turn the key "open" into the badge "Open".
    model.fields = js(R"({
        "name": {"type": "char", "string": "Name"},
        "number": {"type": "char", "string": "Number"},
        "ref": {"type": "char", "string": "Reference"},
        "partner_id": {"type": "many2one", "relation": "res.partner", "string": "Partner"},
        "amount": {"type": "float", "string": "Amount"},
        "qty": {"type": "integer", "string": "Quantity"},
        "note": {"type": "text", "string": "Note"},
        "date": {"type": "date", "string": "Date"},
        "done": {"type": "boolean", "string": "Done"},
        "state": {"type": "selection", "string": "Status", "selection": [["draft", "Draft"], ["open", "Open"]]}
    })").toObject();
    // Ids and names count from 1, so row 0 of a full list is "Item 1". The paging test relies on
    // this to prove that no record is missing or repeated.
    for (int i = 1; i <= n; ++i)
        store.putRecord("x.item", QJsonObject{{"id", i}, {"name", QString("Item %1").arg(i)}, {"state", "draft"}});
    FakeView view;
    view.id = 901;
    view.name = "x.item.tree";
    view.model = "x.item";
    view.type = "tree";
    // The columns number, ref, partner_id and amount feed titles and messages; qty, note, date and
    // done are here so that rowTexts can show that they add no line even when visible.
    view.arch = "<tree><field name=\"name\"/><field name=\"number\"/><field name=\"ref\"/>"
                "<field name=\"partner_id\"/><field name=\"amount\"/><field name=\"qty\"/><field name=\"note\"/>"
                "<field name=\"date\"/><field name=\"done\"/><field name=\"state\"/></tree>";
    store.addView(view);
}

// A scroller step as QScroller sends it to the list's viewport.
void scrollTo(OdooList& list, qreal contentY, qreal overshootY)
{
    // The first point is the content position, the second the overshoot: negative y means pulled
    // down past the top, positive y dragged past the last row. sendEvent delivers at once and does
    // not take ownership, so the event can live on the stack.
    QScrollEvent event(QPointF(0, contentY), QPointF(0, overshootY), QScrollEvent::ScrollUpdated);
    QCoreApplication::sendEvent(list.viewport(), &event);
}

// Dragged past the last row and springing back.
void springBackAtEnd(OdooList& list)
{
    // The largest regular scroll position: 1000 pixels of content in a view of 400 end at 600. The
    // overshoot then falls 40, 20, 0 while the position stays there, which is the movement of a
    // list springing back.
    const qreal end = list.contentHeight() - list.visibleHeight();
    scrollTo(list, end, 40);
    scrollTo(list, end, 20);
    scrollTo(list, end, 0);
}

// Lists the offset of each logged search_read in the order of the log, so a test can compare
// number, order and position of the reads at once. A request without an offset counts as 0.
QList<int> readOffsets(DemoErpFixture& erp)
{
    QList<int> offsets;
    for (const FakeRequestLogEntry& entry : erp.requests("/web/dataset/search_read"))
        offsets << entry.params.value("offset").toInt();
    return offsets;
}

// The screen's side of a list: a dataset, a list view, the records bound.
struct ListScreen
{
    // Members are destroyed in reverse order, so the list goes before the view and the dataset
    // whose addresses it was given. Keep those two declared ahead of it.
    OdooDataset dataset;
    OdooViewList view;
    OdooList list;
    HSwipeRefresh bar;

    ListScreen()
    {
        // Carries each change of the records to the list, along with the index the dataset reports
        // as the start of the appended ones. Without this connection the row counts checked after
        // a read would not follow the dataset. The list is the context object, so the connection
        // ends with it.
        QObject::connect(&dataset, &OdooDataset::recordsChanged, &list,
                         [this] { list.setDataProvider(dataset.records(), dataset.appendedFrom()); });
        // The height decides how far a pull must go, since the refresh tests measure it in
        // quarters of the visible height. The fixed locale makes 1234.5 read "1,234.50" on any
        // machine.
        list.resize(320, 400);
        list.nf().setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Loading is asynchronous, so the result of the wait is returned for the caller to verify
    // before it hands the view to the list.
    bool loadView()
    {
        view.load("x.item");
        return waitIdle(view);
    }
};

} // namespace

// Each test builds its own server, dataset and list, so none depends on what another left behind.
// A slot whose name ends in _data supplies the rows for the test of the same name, which then runs
// once per row.
class TestEngineOdooList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the classes are registered by the time any view or list
    // is created.
    void initTestCase() { platform::registerAllClasses(); }

    // 45 records in pages of 20: reads at offsets 0, 20 and 40, then none.
    void pagingAtTheEnd_data() { testsupport::addVersionRows(); }
    // Runs once for each version row, with a new server each time.
    void pagingAtTheEnd()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 45);
        ListScreen screen;
        QVERIFY(screen.loadView());
        screen.list.setOeView(&screen.view);
        screen.list.setOeDataset(&screen.dataset);
        screen.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.list));

        screen.dataset.search_read("x.item", QJsonArray{"name", "state"}, QJsonArray{});
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 20);
        // length is the server's count of matching records, not the number loaded: 45 against the
        // 20 rows above. The difference tells the list that there is more to read. The u suffix is
        // needed because QCOMPARE wants both sides of the same type.
        QCOMPARE(screen.dataset.length(), 45u);

        // Three scroll steps at the end start a single read, at offset 20. The dataset is busy
        // right after the call, before any answer is processed.
        springBackAtEnd(screen.list);
        QVERIFY(screen.dataset.busy());
        // More movement while the read runs sends nothing more.
        springBackAtEnd(screen.list);
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 40);
        springBackAtEnd(screen.list);
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 45);
        // With 45 of 45 records loaded, reaching the end must leave the dataset idle; a further
        // read would show up as offset 60 or a repeated 40 in the log below.
        springBackAtEnd(screen.list);
        springBackAtEnd(screen.list);
        QVERIFY(!screen.dataset.busy());
        // The parentheses keep the macro from splitting its arguments at the commas inside the
        // braces.
        QCOMPARE(readOffsets(erp), (QList<int>{0, 20, 40}));
        // Each page went on where the last ended: every record once, in
        // the server's order.
        for (int i = 0; i < 45; ++i)
            QCOMPARE(screen.list.rendererAt(i)->label(), QString("Item %1").arg(i + 1));
    }

    void pagingStops_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("offsets");
        // 40 is an exact multiple of the page size: the second page is full, yet no read at offset
        // 40 may follow, because the count is already reached. With 12 records the first page
        // holds everything.
        QTest::newRow("40 records") << 40 << QList<int>{0, 20};
        QTest::newRow("one page") << 12 << QList<int>{0};
    }
    void pagingStops()
    {
        QFETCH(int, records);
        QFETCH(QList<int>, offsets);
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), records);
        ListScreen screen;
        screen.list.setOeDataset(&screen.dataset);
        screen.list.show();
        screen.dataset.search_read("x.item", QJsonArray{"name"}, QJsonArray{});
        QVERIFY(waitIdle(screen.dataset));
        // Four rounds are more than either row needs, so the later ones prove that reading has
        // stopped. Waiting in each round keeps a running read from hiding a missing stop.
        for (int i = 0; i < 4; ++i) {
            springBackAtEnd(screen.list);
            QVERIFY(waitIdle(screen.dataset));
        }
        QCOMPARE(readOffsets(erp), offsets);
    }

    // A dataset that has not answered yet (length 0) reads nothing at the end.
    void noReadBeforeTheFirstAnswer()
    {
        OdooDataset dataset;
        OdooList list;
        list.resize(320, 200);
        list.setOeDataset(&dataset);
        QJsonArray rows;
        for (int i = 0; i < 30; ++i)
            rows.append(QJsonObject{{"name", QString::number(i)}});
        // The rows are set directly, without a search, so the list has 30 rows to scroll while the
        // dataset still has length 0.
        list.setDataProvider(rows);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        springBackAtEnd(list);
        QVERIFY(!dataset.busy());
    }

    void pullRefresh()
    {
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 45);
        ListScreen screen;
        screen.list.setOeDataset(&screen.dataset);
        screen.list.setSwipeRefresh(&screen.bar);
        screen.bar.resize(320, 30);
        screen.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.list));
        screen.dataset.search_read("x.item", QJsonArray{"name"}, QJsonArray{});
        QVERIFY(waitIdle(screen.dataset));
        // A second page is loaded first so that the refresh shows in the row count, which falls
        // from 40 back to 20.
        springBackAtEnd(screen.list);
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 40);

        // A pull of a quarter of the visible height counts as 100 percent. If that height is 400,
        // the quarter is 100: an overshoot of 99 shows 99 percent and reads nothing, 100 starts
        // the refresh, and 130 moves the indicator on to 130 percent without a second read.
        const int quarter = screen.list.visibleHeight() / 4;
        scrollTo(screen.list, 0, -(quarter * 99 / 100));
        QCOMPARE(screen.bar.indicatorPercent(), 99);
        QVERIFY(!screen.dataset.busy());
        scrollTo(screen.list, 0, -quarter);
        QCOMPARE(screen.bar.indicatorPercent(), 100);
        QVERIFY(screen.dataset.busy());
        scrollTo(screen.list, 0, -quarter - 30); // further while the refresh runs
        QVERIFY(screen.bar.indicatorPercent() > 100);
        scrollTo(screen.list, 0, 0);
        QVERIFY(waitIdle(screen.dataset));
        // The refresh starts again at offset 0 instead of going on at 40, and the extra pull
        // during the read has added no request.
        QCOMPARE(readOffsets(erp), (QList<int>{0, 20, 0}));
        QCOMPARE(screen.list.count(), 20); // the first page replaced the records
        QVERIFY(screen.bar.indicatorPercent() > 100); // kept when back at rest
    }

    // One pull refreshes once, however long it lasts after the read came
    // back; the next pull, after the list came back to its top, again.
    void onePullOneRefresh()
    {
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 45);
        ListScreen screen;
        screen.list.setOeDataset(&screen.dataset);
        screen.list.setSwipeRefresh(&screen.bar);
        screen.bar.resize(320, 30);
        screen.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.list));
        screen.dataset.search_read("x.item", QJsonArray{"name"}, QJsonArray{});
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.bar.text(), QString());

        const int quarter = screen.list.visibleHeight() / 4;
        // Ten pixels are below the quarter, so this step only brings up the hint.
        scrollTo(screen.list, 0, -10);
        QCOMPARE(screen.bar.text(), QStringLiteral("Pull down to refresh"));
        scrollTo(screen.list, 0, -quarter);
        QVERIFY(screen.dataset.busy());
        QCOMPARE(screen.bar.text(), QStringLiteral("Refreshing\u2026"));
        QVERIFY(waitIdle(screen.dataset)); // answered while still pulled
        QCOMPARE(screen.bar.text(), QString());
        // The pull goes on after the answer. With a quarter of 100 the steps are 105, 95, 85, 75,
        // 65 and 55: the first is past the threshold again, yet none reaches 0, so it is still the
        // same pull and must not refresh.
        for (int pulled = quarter + 5; pulled > quarter / 2; pulled -= 10)
            scrollTo(screen.list, 0, -pulled);
        QVERIFY(!screen.dataset.busy());
        QCOMPARE(screen.bar.text(), QString());
        // One read from the search and one from the refresh.
        QCOMPARE(readOffsets(erp), (QList<int>{0, 0}));

        // An overshoot of 0 ends the pull and makes the list ready for the next one. Without this
        // step the following pull would still belong to the first.
        scrollTo(screen.list, 0, 0);
        scrollTo(screen.list, 0, -quarter - 1);
        QVERIFY(screen.dataset.busy());
        QVERIFY(waitIdle(screen.dataset));
        scrollTo(screen.list, 0, 0);
        QCOMPARE(readOffsets(erp), (QList<int>{0, 0, 0}));
        QCOMPARE(screen.bar.text(), QString());
    }

    // Coming to the end by the wheel or the scroll bar reads the next page,
    // until the server's count is loaded.
    void endReachedWithoutDrag()
    {
        DemoErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 45);
        ListScreen screen;
        screen.list.setOeDataset(&screen.dataset);
        screen.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen.list));
        screen.dataset.search_read("x.item", QJsonArray{"name"}, QJsonArray{});
        QVERIFY(waitIdle(screen.dataset));
        QScrollBar* bar = screen.list.verticalScrollBar();
        // The scroll bar gets its range only once the rows are laid out. With a maximum of 0 the
        // loop below would end before its first wheel step.
        QTRY_VERIFY(bar->maximum() > 0);
        const auto wheelDown = [&] {
            const QPointF at(10, 10);
            // An angle delta of -120 is one notch downwards; the pixel delta stays empty, as with
            // an ordinary mouse wheel.
            QWheelEvent wheel(at, screen.list.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(screen.list.viewport(), &wheel);
        };
        // Stops at the end or as soon as a read has started, whichever comes first; by then the
        // read must be running.
        while (bar->value() < bar->maximum() && !screen.dataset.busy())
            wheelDown();
        QVERIFY(screen.dataset.busy());
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 40);
        QCOMPARE(readOffsets(erp), (QList<int>{0, 20}));

        // The scroll bar dragged down to the new end reads the last page;
        // there a wheel step reads nothing more.
        QCoreApplication::processEvents();
        // Pending events are processed first so that the maximum covers the 40 rows. Setting a
        // scroll bar to the value it already has signals nothing, so a stale maximum would not
        // count as movement.
        bar->setValue(bar->maximum());
        QVERIFY(screen.dataset.busy());
        QVERIFY(waitIdle(screen.dataset));
        QCOMPARE(screen.list.count(), 45);
        QCoreApplication::processEvents();
        bar->setValue(bar->maximum());
        wheelDown();
        // All 45 records are loaded, so neither the scroll bar nor the wheel at the end may start
        // a read.
        QVERIFY(!screen.dataset.busy());
        QCOMPARE(readOffsets(erp), (QList<int>{0, 20, 40}));
    }

    // The scroller itself, fed a drag down from the top, overshoots and
    // the pull moves the indicator.
    void scrollerDragMovesTheIndicator()
    {
        OdooDataset dataset;
        HSwipeRefresh bar;
        bar.resize(320, 30);
        OdooList list;
        list.resize(320, 400);
        QJsonArray rows;
        for (int i = 0; i < 30; ++i)
            rows.append(QJsonObject{{"name", QString::number(i)}});
        list.setDataProvider(rows);
        list.setOeDataset(&dataset);
        list.setSwipeRefresh(&bar);
        dataset.setBusy(true); // as if a read ran: the pull sends nothing
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScroller* scroller = QScroller::scroller(list.viewport());
        // The scroller works out speed from these timestamps, in milliseconds. The press is at y
        // 20, and 20 moves of 10 pixels, 16 ms apart, end at y 220, still inside the list.
        qint64 t = 1000;
        QPointF point(100, 20);
        scroller->handleInput(QScroller::InputPress, point, t);
        qreal lowest = 0;
        for (int i = 0; i < 20; ++i) {
            point.ry() += 10;
            t += 16;
            scroller->handleInput(QScroller::InputMove, point, t);
            QTest::qWait(20); // the scroller moves the content on its timer
            // The position is negative while the content is pulled below its top. Keeping the
            // minimum makes the check independent of which timer step moved the content.
            lowest = qMin(lowest, list.verticalPosition());
        }
        QVERIFY2(lowest < 0, qPrintable(QString::number(lowest)));
        QVERIFY(bar.indicatorPercent() > 0);
        // Release and stop end the gesture, so no scroll animation goes on while the local list
        // and bar are destroyed.
        scroller->handleInput(QScroller::InputRelease, point, t + 16);
        scroller->stop();
    }

    void pullWithoutIndicatorOrDataset()
    {
        OdooDataset dataset;
        OdooList list;
        list.resize(320, 400);
        list.setDataProvider(QJsonArray{QJsonObject{{"name", "a"}}});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Without a dataset the pull emits no verticalScroll; once one is set, each of the two
        // steps emits it, with or without an indicator.
        QSignalSpy scrolls(&list, &OdooList::verticalScroll);
        scrollTo(list, 0, -300);
        QCOMPARE(scrolls.count(), 0);
        list.setOeDataset(&dataset);
        // 250 is well past a quarter of a list at most 400 high, so only the absent indicator
        // keeps this pull from refreshing.
        scrollTo(list, 0, -250);
        scrollTo(list, 0, -200);
        QCOMPARE(scrolls.count(), 2);
        // No indicator: no refresh (a short list's falling position meets the
        // end rule, which has no page to read either).
        QVERIFY(!dataset.busy());
    }

    void rowTexts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("badge");
        // The title joins name and number with " | " and leaves out whichever is missing or false,
        // so no separator stands alone. The badge is the selection's label, not its key.
        QTest::newRow("name and number")
            << QByteArray(R"({"name": "SO001", "number": "INV/7", "state": "open"})") << "SO001 | INV/7" << "" << "Open";
        QTest::newRow("number false")
            << QByteArray(R"({"name": "SO001", "number": false, "state": "draft"})") << "SO001" << "" << "Draft";
        QTest::newRow("neither") << QByteArray(R"({"id": 3})") << "" << "" << "";
        QTest::newRow("number only, as a number") << QByteArray(R"({"number": 12})") << "12" << "" << "";
        // A many2one pair shows its second element, the name. Lines follow the order of the view's
        // columns, and each ends with a line break, the last one too.
        QTest::newRow("char, many2one pair, float")
            << QByteArray(R"({"name": "X", "ref": "R-1", "partner_id": [7, "Agrolait"], "amount": 1234.5})")
            << "X" << "Reference: R-1\nPartner: Agrolait\nAmount: 1,234.50\n" << "";
        // Without a name to show, the id itself becomes the value.
        QTest::newRow("many2one as a bare id") << QByteArray(R"({"partner_id": 7})") << "" << "Partner: 7\n" << "";
        // Zero counts as empty for the float, just like an empty string or false.
        QTest::newRow("empty values give no line")
            << QByteArray(R"({"ref": "", "partner_id": false, "amount": 0, "state": false})") << "" << "" << "";
        QTest::newRow("other types give no line")
            << QByteArray(R"({"qty": 5, "note": "long", "date": "2014-01-01", "done": true})") << "" << "" << "";
        // A key that is not in the selection gives an empty badge instead of the raw key.
        QTest::newRow("unknown state label") << QByteArray(R"({"state": "gone"})") << "" << "" << "";
    }
    void rowTexts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, badge);
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 1);
        ListScreen owner;
        ListScreen* screen = &owner;
        QVERIFY(screen->loadView());
        // The view supplies labels, types and selection to the text functions, so it must be
        // loaded and set before they are called.
        screen->list.setOeView(&screen->view);
        const QJsonValue value = js(record);
        QCOMPARE(screen->list.getLabel(value), title);
        QCOMPARE(screen->list.getMessage(value), message);
        QCOMPARE(screen->list.getInfo(value), badge);

        // The rows show the same texts.
        screen->list.setDataProvider(QJsonArray{value});
        // The message and the badge are read through HIconItemRenderer, so the cast has to succeed
        // first; a row of another type fails here instead of crashing below.
        auto* row = qobject_cast<HIconItemRenderer*>(screen->list.rendererAt(0));
        QVERIFY(row);
        QCOMPARE(row->label(), title);
        QCOMPARE(row->messageText(), message);
        QCOMPARE(row->infoText(), badge);
    }

    // The state badge needs state among the visible fields.
    void badgeNeedsVisibleState()
    {
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        addItems(erp.server(), 1);
        FakeView view;
        view.id = 902;
        view.name = "x.item.short";
        view.model = "x.item";
        view.type = "tree";
        view.priority = 1;
        view.arch = "<tree><field name=\"name\"/></tree>";
        erp.server().store().addView(view);
        ListScreen screen;
        // Loaded by its id, because x.item now has two tree views and the other one, 901, does
        // show state.
        screen.view.load("x.item", 902);
        QVERIFY(waitIdle(screen.view));
        QCOMPARE(screen.view.visibleFields(), QStringList{"name"});
        screen.list.setOeView(&screen.view);
        // The record has a valid state, so the empty badge can only come from the field not being
        // visible.
        QCOMPARE(screen.list.getInfo(js(R"({"name": "a", "state": "open"})")), QString());
    }

    void ownFunctions()
    {
        OdooList list;
        list.resize(320, 400);
        list.setDataProvider(js(R"([{"name": "a"}, {"name": "b"}])").toArray());
        // Both functions are set after the rows were bound, so they must also reach a list that
        // already has its data. No view is set: the texts come from the functions alone.
        list.setMessageFunction([](const QJsonValue& r) { return "msg " + r.toObject().value("name").toString(); });
        list.setInfoFunction([](const QJsonValue&) { return QStringLiteral("B"); });
        auto* row = qobject_cast<HIconItemRenderer*>(list.rendererAt(1));
        QCOMPARE(row->messageText(), QStringLiteral("msg b"));
        QCOMPARE(row->infoText(), QStringLiteral("B"));
        // Rows made later take them too.
        list.setDataProvider(js(R"([{"name": "a"}, {"name": "b"}, {"name": "c"}])").toArray());
        QCOMPARE(list.rendererAt(2)->messageText(), QStringLiteral("msg c"));
        // Own functions for message and badge leave the title as it was, taken from the name.
        QCOMPARE(list.rendererAt(2)->label(), QStringLiteral("c"));
    }
};

// Supplies main with the application object that widgets need. The .moc file has to be included
// here because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestEngineOdooList)
#include "tst_engine_odoolist.moc"
