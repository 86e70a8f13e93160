// Physical inventory counting against the demo server on 6.1, 7.0 and 8.0: the
// entry screen's read of the draft inventories, the creation of a new one,
// and the counting screen's steps (lines, location, product, quantity)
// with the requests they send and what the server holds afterwards.

#include "FakeFault.h"
#include "ShellHomeTestSupport.h"
#include "EngineFixtures.h"
#include "TimeUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DateTimeFormatter.h"
#include "components/ItemList.h"
#include "components/KeypadInput.h"
#include "platform/Toast.h"
#include "components/SearchInput.h"
#include "components/buttons/BaseButton.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "StockTestSupport.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "components/DataGrid.h"
#include "views/apps/inventory/PhysicalInventoryAppView.h"
#include "views/apps/inventory/PhysicalInventoryDetailView.h"
#include "views/apps/inventory/PhysicalInventoryNewView.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QPointer>
#include <cmath>

using namespace shelltest;

namespace {

// Path that readsOf() filters the server's request log by. Calls that go through call_kw are
// logged under their own path and never show up in these counts.
const QString kRead = QStringLiteral("/web/dataset/search_read");

// The search_read requests of the model, oldest first.
QList<FakeRequestLogEntry> readsOf(ShellApp& shell, const QString& model)
{
    // The list is a snapshot built from the log at the time of the call. To prove that a step
    // caused a read, the tests keep the size from before it and compare with a fresh call
    // afterwards.
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(kRead)) {
        if (entry.params.value(QStringLiteral("model")).toString() == model)
            found.append(entry);
    }
    return found;
}

// The call_kw requests of the method, oldest first.
QList<FakeRequestLogEntry> callsOf(ShellApp& shell, const QString& method)
{
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(QStringLiteral("/web/dataset/call_kw"))) {
        if (entry.params.value(QStringLiteral("method")).toString() == method)
            found.append(entry);
    }
    return found;
}

// Runs frames and waits for every service of the screen, until both are
// quiet.
template<class Screen>
bool quiet(Screen* view)
{
    // Returns false after ten seconds instead of hanging, so callers wrap it in QVERIFY or pass
    // the result on. It has to follow whatever starts requests and come before the checks on what
    // they brought.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        settle();
        // Worked out anew in each round, with the services looked up again. One answer can start
        // the next request, as a product search does with the picture read, so an earlier idle
        // result says nothing about this round.
        bool busy = false;
        for (OdooService* service : view->template findChildren<OdooService*>())
            busy = busy || service->busy();
        if (!busy && platform::pendingCalls() == 0)
            return true;
        // Runs the event loop for 5 ms, so that replies and timers are handled between two rounds.
        QTest::qWait(5);
    }
    return false;
}

// Shared body of the _data slots that differ by server version alone. The column name must stay
// "version", since the tests fetch it by that name.
void versionRows()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("7.0") << "7.0";
    QTest::newRow("8.0") << "8.0";
}

// The fields of the product's picture and of an inventory line's unit.
QString imageField(const QString& version)
{
    // The two field helpers split the versions at different places: 7.0 goes with 8.0 for the
    // picture, but with 6.1 for the line's unit below.
    return version == QLatin1String("6.1") ? QStringLiteral("product_image") : QStringLiteral("image_medium");
}

QString lineUomField(const QString& version)
{
    return version == QLatin1String("8.0") ? QStringLiteral("product_uom_id") : QStringLiteral("product_uom");
}

// Digits, and "." for the point key (whatever the locale's separator).
void pressKeys(KeypadInput* keypad, const QString& keys)
{
    // Each character becomes a click on the real button, in order, so the keypad's own rules
    // apply: "07.6" is four clicks and ends as 7.6. The button found is used without a check, so
    // keys may hold just what the keypad has.
    for (const QChar c : keys) {
        BaseButton* key = c == QLatin1Char('.') ? keypad->findChild<BaseButton*>("keyPoint") : keypad->key(QString(c));
        key->click();
    }
}

// Types text into a search input and presses its return key.
void search(SearchInput* input, const QString& text)
{
    // setText replaces what an earlier search left. Callers go straight on to quiet() and expect
    // the result, so the search has to start with the return key and not after the typing pause.
    input->setText(text);
    QTest::keyClick(input, Qt::Key_Return);
}

QStringList column(const DataGrid* grid, int c)
{
    // Takes the texts as the grid shows them, rounded and shortened, not the data behind them. An
    // empty grid gives an empty list, so first() on the result needs at least one row.
    QStringList texts;
    for (int r = 0; r < grid->count(); ++r)
        texts << grid->cellText(r, c);
    return texts;
}

// A demo server with the counting screen open on one inventory. Several tests change the store
// between building this and calling ready(), and expect the screen's first read to deliver the
// change. The constructor must therefore not wait for the reads.
struct Counting
{
    Counting(const QString& version, quint32 inventory)
        : shell(version)
    {
        // Without a running server view stays null and ready() gives false. The tests check the
        // error text first, so that a failure names its cause.
        if (!shell.erp.error().isEmpty())
            return;
        // The inventory id travels as a quint32 inside the QVariant. Without it the screen closes
        // itself, see countingWithoutDataPopsItself().
        shell.navigator()->pushView(QString::fromLatin1(PhysicalInventoryDetailView::className),
                                    QVariant::fromValue(inventory));
        shell.navigator()->finishTransition();
        view = qobject_cast<PhysicalInventoryDetailView*>(shell.navigator()->activeView());
    }

    // The null check comes first, so quiet() is never handed a missing view.
    bool ready() { return view && quiet(view); }

    // From the lines to the product step at the location named name (the
    // only match of the search).
    bool atLocation(const QString& name)
    {
        // Expects the location step after the click; with any other step the helper gives up
        // before it types a search.
        view->countBtn()->click();
        if (!quiet(view) || view->currentState() != QLatin1String("location"))
            return false;
        // With several matches the screen waits for a tap and this returns false: "shelf" finds
        // Shelf A and Shelf B, "Shelf B" finds one and moves on to the product step.
        search(view->locationSearchInput(), name);
        return quiet(view) && view->currentState() == QLatin1String("scan");
    }

    // The product found by text (the only match), in the quantity step.
    bool atProduct(const QString& text)
    {
        // Has to be called in the product step. A text with several matches leaves the screen in
        // "scan", and the result is then false.
        search(view->searchInput(), text);
        return quiet(view) && view->currentState() == QLatin1String("qty");
    }

    // Reads the record from the server's store, not from the screen's local lines, so a check on
    // it proves that the save arrived.
    QJsonObject line(int id) { return shell.server().store().record(QStringLiteral("stock.inventory.line"), id); }

    ShellApp shell;
    // Null until the constructor has found the pushed screen. Counting just points to it and does
    // not delete it.
    PhysicalInventoryDetailView* view = nullptr;
};

QList<int> lineIds(FakeModelStore& store, int inventory)
{
    // No sort order is passed, so the ids come in the store's own order. The tests rely on a newly
    // created line being the last of them.
    QList<int> ids;
    for (const QJsonValue& r : store.searchRead(QStringLiteral("stock.inventory.line"),
                                                QJsonArray{QJsonArray{"inventory_id", "=", inventory}}, {"id"}))
        ids << r.toObject().value("id").toInt();
    return ids;
}

} // namespace

// Qt Test runs each test slot once for every row of its _data slot, or once if it has none. Tests
// that need a server build their own ShellApp, so changes to the store belong to one row. The
// usual pattern is to act on the screen, wait with quiet(), then compare the request log, the
// store and what the screen shows.
class TestAppsInventory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Entry screen -----------------------------------------------------------------------

    // 6.1/7.0 count draft inventories; 8.0 counts started ones ("In
    // Progress", state confirm): of the data's two open counts, 8.0 has
    // started only the shelf's.
    void entryListsDraftInventoriesNewestFirst_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("6.1") << "6.1" << "draft" << QStringList{"Spot Check Irrigation", "Annual Count - Shelf A"};
        QTest::newRow("7.0") << "7.0" << "draft" << QStringList{"Spot Check Irrigation", "Annual Count - Shelf A"};
        QTest::newRow("8.0") << "8.0" << "confirm" << QStringList{"Annual Count - Shelf A"};
    }
    void entryListsDraftInventoriesNewestFirst()
    {
        QFETCH(QString, version);
        QFETCH(QString, state);
        QFETCH(QStringList, names);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The launcher's data is ignored.
        QVERIFY(shell.navigator()->pushView(QStringLiteral("views.apps.PhysicalInventoryAppView"),
                                            QVariant::fromValue(QJsonArray{QJsonObject{}, QJsonValue()})));
        shell.navigator()->finishTransition();
        auto* view = qobject_cast<PhysicalInventoryAppView*>(shell.navigator()->activeView());
        QVERIFY(view);
        QVERIFY(quiet(view));
        // Neither this screen nor the new-inventory screen has a title.
        QCOMPARE(view->title(), QString());
        QCOMPARE(shell.shownTitle(), QString());

        auto reads = readsOf(shell, "stock.inventory");
        // Exactly one read: opening the screen must not ask for the list twice.
        QCOMPARE(reads.size(), 1);
        const QJsonObject p = reads.first().params;
        QCOMPARE(p.value("fields").toArray(), (QJsonArray{"id", "name", "date"}));
        QCOMPARE(p.value("domain").toArray(), (QJsonArray{QJsonArray{"state", "=", state}}));
        QCOMPARE(p.value("limit").toInt(), 100);
        QCOMPARE(p.value("offset").toInt(), 0);
        QCOMPARE(p.value("sort").toString(), QStringLiteral("date desc"));
        // Compares two booleans, so it demands session_id in the request for 6.1 and 7.0 and its
        // absence for 8.0.
        QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));
        // The names are those of the data's inventories in that state.
        for (const QString& name : names) {
            const QList<int> ids = shell.server().store().search("stock.inventory", QJsonArray{QJsonArray{"name", "=", name}});
            QCOMPARE(ids.size(), 1);
            QCOMPARE(shell.server().store().record("stock.inventory", ids.first()).value("state").toString(), state);
        }
        // The order counts too. For 6.1 and 7.0 this shows that the "date desc" sort put the
        // irrigation check ahead of the shelf count.
        QCOMPARE(namesOf(view->inventoryList()->dataProvider()), names);
        const QJsonValue first = view->inventoryList()->itemAt(0);
        // Checked first because the comparison after it would also pass with two empty texts.
        QVERIFY(!PhysicalInventoryAppView::dateLabel(first).isEmpty());
        QCOMPARE(view->inventoryList()->rendererAt(0)->messageText(), PhysicalInventoryAppView::dateLabel(first));

        // Every return to the top reads the list again.
        view->newBtn()->click();
        // The frames let the click take effect, and finishTransition() then ends the animation at
        // once, so that activeView() is the new screen.
        settle();
        shell.navigator()->finishTransition();
        auto* fresh = qobject_cast<PhysicalInventoryNewView*>(shell.navigator()->activeView());
        QVERIFY(fresh);
        QCOMPARE(fresh->title(), QString());
        QCOMPARE(shell.shownTitle(), QString());
        shell.navigator()->popView();
        shell.navigator()->finishTransition();
        QVERIFY(quiet(view));
        // One read from opening the screen and one from coming back to it.
        QCOMPARE(readsOf(shell, "stock.inventory").size(), 2);
    }

    void entryDateLabel_data()
    {
        QTest::addColumn<QJsonValue>("date");
        QTest::addColumn<QString>("text");
        // Odoo sends false for an empty field. False, null and the empty text all have to give an
        // empty label rather than an invalid date.
        QTest::newRow("false") << QJsonValue(false) << QString();
        QTest::newRow("none") << QJsonValue() << QString();
        QTest::newRow("empty") << QJsonValue(QString()) << QString();
        QTest::newRow("datetime") << QJsonValue("2013-05-06 08:00:00") << "2013-05-06 08:00:00";
        QTest::newRow("date") << QJsonValue("2013-05-06") << "2013-05-06";
    }
    void entryDateLabel()
    {
        QFETCH(QJsonValue, date);
        QFETCH(QString, text);
        QString expected;
        if (!text.isEmpty()) {
            // The expected text comes from the same formatter in its short style, so the test
            // holds under any locale. Rows without a date skip this and expect the empty text.
            DateTimeFormatter f;
            f.setDateStyle(DateTimeFormatter::Style::Short);
            expected = f.format(TimeUtils::parseDate(text));
            QVERIFY(!expected.isEmpty());
        }
        QCOMPARE(PhysicalInventoryAppView::dateLabel(QJsonObject{{"id", 1}, {"date", date}}), expected);
    }

    void entryRowOpensTheCountingScreen()
    {
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = shell.push<PhysicalInventoryAppView>();
        QVERIFY(quiet(view));
        QVERIFY(tapRow(view->inventoryList(), QStringLiteral("Annual Count - Shelf A")));
        // The tap does not change the screen by itself: the entry screen is still active until
        // settle() has run, which is why that call comes before finishTransition().
        QCOMPARE(shell.navigator()->activeView(), view);
        settle();
        shell.navigator()->finishTransition();
        auto* detail = qobject_cast<PhysicalInventoryDetailView*>(shell.navigator()->activeView());
        QVERIFY(detail);
        QCOMPARE(detail->inventoryId(), 3u);
        QVERIFY(quiet(detail));
        // The title is the inventory's name, which the screen has to read first, hence the wait
        // before this check.
        QCOMPARE(detail->title(), QStringLiteral("Annual Count - Shelf A"));
    }

    // New screen -------------------------------------------------------------------------

    void newInventoryIsCreatedAndCounted_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("name");
        // Gives six rows, each version with a normal and an empty name. The empty name may be
        // accepted or refused; the test handles both outcomes.
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s", version) << version << "Year-end count";
            QTest::addRow("%s empty name", version) << version << "";
        }
    }
    void newInventoryIsCreatedAndCounted()
    {
        QFETCH(QString, version);
        QFETCH(QString, name);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* entry = shell.push<PhysicalInventoryAppView>();
        QVERIFY(quiet(entry));
        entry->newBtn()->click();
        settle();
        shell.navigator()->finishTransition();
        auto* view = qobject_cast<PhysicalInventoryNewView*>(shell.navigator()->activeView());
        QVERIFY(view);
        view->nameInput()->setText(name);
        view->dateInput()->setDate(QDate(2013, 12, 31));
        FakeModelStore& store = shell.server().store();
        // Counted before the click, so that the check after it can prove that exactly one
        // inventory was added.
        const int before = store.searchCount(QStringLiteral("stock.inventory"), {});
        QSignalSpy created(view->oeCreate(), &OdooService::oeResult);
        QSignalSpy failed(view->oeCreate(), &OdooService::oeError);
        // A QPointer turns null when its object is deleted. It is used further down to show that
        // the new-inventory screen is really gone and not merely hidden.
        QPointer<PhysicalInventoryNewView> alive(view);
        view->nextBtn()->click();
        // Waits for either signal, since waiting for the result alone would run into the timeout
        // when the name is refused.
        QVERIFY(QTest::qWaitFor([&] { return created.size() + failed.size() > 0; }, 10000));
        settle();
        shell.navigator()->finishTransition();

        // A refusal is accepted for the empty name alone. With "Year-end count" the check inside
        // fails the test.
        if (failed.size() > 0) {
            // The server refused the name: the screen stays with it.
            QVERIFY(name.isEmpty());
            QCOMPARE(shell.navigator()->activeView(), view);
            QCOMPARE(view->nameInput()->text(), name);
            return;
        }
        QCOMPARE(store.searchCount(QStringLiteral("stock.inventory"), {}), before + 1);
        // Once created (and on 8.0 started), the counting screen opens.
        PhysicalInventoryDetailView* detail = nullptr;
        // Asks again and again, because on 8.0 a second request, prepare_inventory, lies between
        // the creation and the counting screen. A single settle() could look too early.
        QVERIFY(QTest::qWaitFor([&] {
            settle();
            shell.navigator()->finishTransition();
            detail = qobject_cast<PhysicalInventoryDetailView*>(shell.navigator()->activeView());
            return detail != nullptr;
        }, 10000));
        const int id = int(detail->inventoryId());
        // The newest record's id must be the one the counting screen was opened with; an older
        // inventory would be counted by mistake otherwise.
        QCOMPARE(store.search(QStringLiteral("stock.inventory"), {}, 0, -1, QStringLiteral("id desc")).first(), id);
        const QJsonObject record = store.record(QStringLiteral("stock.inventory"), id);
        QCOMPARE(record.value("name").toString(), name);
        const auto starts = callsOf(shell, "prepare_inventory");
        if (version == QLatin1String("8.0")) {
            // Made for a manual selection of products and started: in
            // progress, without the lines of every product on hand that
            // the other filters bring. Starting sets the date to now.
            QCOMPARE(record.value("filter").toString(), QStringLiteral("partial"));
            QCOMPARE(record.value("state").toString(), QStringLiteral("confirm"));
            QCOMPARE(lineIds(store, id), QList<int>());
            QCOMPARE(starts.size(), 1);
            QCOMPARE(starts.first().params.value("model").toString(), QStringLiteral("stock.inventory"));
            // One positional argument that is itself a list of ids: for id 7 the arguments are
            // [[7]].
            QCOMPARE(starts.first().params.value("args").toArray(), (QJsonArray{QJsonArray{id}}));
        } else {
            QCOMPARE(record.value("date").toString(), QStringLiteral("2013-12-31"));
            QCOMPARE(record.value("state").toString(), QStringLiteral("draft"));
            // On 6.1 and 7.0 the inventory stays a draft, so no start request may be sent, and the
            // date typed in is kept.
            QVERIFY(starts.isEmpty());
        }
        QCOMPARE(lackingFields(shell), QStringList());
        // Deferred deletes have to run first; until then the pointer could still be set although
        // the screen has left the navigator.
        testsupport::flushDeletes();
        QVERIFY(!alive);

        QVERIFY(quiet(detail));
        QCOMPARE(detail->inventoryList()->count(), 0);
        // The new screen is gone: back returns to the entry screen.
        QCOMPARE(shell.navigator()->length(), 3);
        // Three views are open here: the base screen, the entry screen and this one. One pop
        // therefore has to uncover the entry screen.
        shell.navigator()->popView();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->activeView(), entry);
        QVERIFY(quiet(entry));
        // The list holds drafts on 6.1 and 7.0 but started inventories on 8.0, so the row shows
        // there just because the new inventory was started.
        QVERIFY(rowOf(entry->inventoryList(), name) >= 0);
    }

    // Counting screen ------------------------------------------------------------------

    void countingWithoutDataPopsItself()
    {
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        shell.navigator()->pushView(QString::fromLatin1(PhysicalInventoryDetailView::className));
        shell.navigator()->finishTransition();
        // The screen closes itself a little after the push, not within it. The frames let that
        // happen and the second finishTransition() completes the way back.
        settle();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 1);
        QVERIFY(readsOf(shell, "stock.inventory.line").isEmpty());
    }

    void linesShowHeaderAndLabels_data() { versionRows(); }
    void linesShowHeaderAndLabels()
    {
        QFETCH(QString, version);
        Counting c(version, 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        // A location whose name holds a slash shows its last piece.
        c.shell.server().store().write(QStringLiteral("stock.location"), {11}, {{"complete_name", "Main/Back Room / Top "}});
        c.shell.server().store().write(QStringLiteral("stock.inventory.line"), {23}, {{"location_id", 11}, {"product_qty", 12.6}});
        QVERIFY(c.ready());
        QCOMPARE(c.view->currentState(), QStringLiteral("inventorylines"));
        QVERIFY(!c.view->inventoryLineBtn()->isVisibleTo(c.view));
        QCOMPARE(c.view->title(), QStringLiteral("Spot Check Irrigation"));

        const auto lineReads = readsOf(c.shell, "stock.inventory.line");
        QCOMPARE(lineReads.size(), 1);
        QCOMPARE(lineReads.first().params.value("fields").toArray(), QJsonArray());
        QCOMPARE(lineReads.first().params.value("domain").toArray(), (QJsonArray{QJsonArray{"inventory_id", "=", 4}}));
        // A limit would leave the later lines of a long count out of the grid.
        QVERIFY(!lineReads.first().params.contains("limit"));

        DataGrid* grid = c.view->inventoryList();
        QCOMPARE(column(grid, 0), (QStringList{"Garden Hose 25 m", "Oscillating Sprinkler", "Drip Irrigation Kit"}));
        // A many2one field arrives as a pair of id and name, so at(1) is the location's full name.
        // The check below makes sure it still holds a slash; without one, "Top" in the grid would
        // prove nothing about the shortening.
        const QString last = c.view->localLines().at(2).toObject().value("location_id").toArray().at(1).toString();
        QVERIFY(last.contains('/'));
        QCOMPARE(column(grid, 1), (QStringList{"Stock", "Stock", "Top"}));
        QCOMPARE(column(grid, 2), (QStringList{"35", "132", "13"}));
        QVERIFY(!column(grid, 3).first().isEmpty());

        // The selected line's names, whole.
        grid->tapRow(2);
        QCOMPARE(c.view->selectedLineProductDisplay()->text(), QStringLiteral("Drip Irrigation Kit"));
        QCOMPARE(c.view->selectedLineLocationDisplay()->text(), last);
        // Index -1 means no selection, and both name displays have to empty with it.
        grid->setSelectedIndex(-1);
        QCOMPARE(c.view->selectedLineProductDisplay()->text(), QString());
        QCOMPARE(c.view->selectedLineLocationDisplay()->text(), QString());
    }

    void removeNeedsASelectedLineAndAsksNothing_data() { versionRows(); }
    void removeNeedsASelectedLineAndAsksNothing()
    {
        QFETCH(QString, version);
        Counting c(version, 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        QVERIFY(c.ready());
        QSignalSpy removed(c.view->oeDeleteLine(), &OdooService::oeResult);
        c.view->removeLineBtn()->click();
        // Gives a delete that was started by mistake the time to finish and be counted.
        QVERIFY(quiet(c.view));
        QCOMPARE(removed.size(), 0);

        const int linesBefore = readsOf(c.shell, "stock.inventory.line").size();
        c.view->inventoryList()->tapRow(1);
        c.view->removeLineBtn()->click();
        // The service is busy as soon as the click returns, which shows that no question comes
        // between the button and the delete.
        QVERIFY(c.view->oeDeleteLine()->busy());
        QVERIFY(quiet(c.view));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(lineIds(c.shell.server().store(), 4), (QList<int>{21, 23}));
        // Header and lines read again.
        QCOMPARE(readsOf(c.shell, "stock.inventory.line").size(), linesBefore + 1);
        QCOMPARE(column(c.view->inventoryList(), 0), (QStringList{"Garden Hose 25 m", "Drip Irrigation Kit"}));
    }

    void countingANewProductCreatesALine_data() { versionRows(); }
    void countingANewProductCreatesALine()
    {
        QFETCH(QString, version);
        Counting c(version, 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        QVERIFY(c.ready());

        // No location yet: counting starts at the location step, which lists
        // every internal location.
        c.view->countBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("location"));
        auto locReads = readsOf(c.shell, "stock.location");
        QCOMPARE(locReads.size(), 1);
        QCOMPARE(locReads.last().params.value("fields").toArray(), QJsonArray{"name"});
        QCOMPARE(locReads.last().params.value("domain").toArray(),
                 (QJsonArray{QJsonArray{"usage", "=", "internal"}, QJsonArray{"name", "ilike", ""}}));
        QCOMPARE(locReads.last().params.value("limit").toInt(), 20);
        // Five rows, below the limit of 20. As there is more than one match, the screen stays in
        // this step.
        QCOMPARE(c.view->locationList()->count(), 5);
        QCOMPARE(c.view->currentState(), QStringLiteral("location"));

        // A single match passes on to the product step.
        search(c.view->locationSearchInput(), QStringLiteral("shelf a"));
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
        // The search was typed in small letters and ilike ignores case, so it finds Shelf A. Its
        // id 11 comes back below in the read of earlier lines and in the saved line.
        QCOMPARE(jsonv::toInt(jsonv::get(c.view->chosenLocation(), "id")), 11);
        QVERIFY(c.view->inventoryLineBtn()->isVisibleTo(c.view));

        search(c.view->searchInput(), QStringLiteral("5412340000018"));
        QVERIFY(quiet(c.view));
        const auto productReads = readsOf(c.shell, "product.product");
        // The search and then the picture, in that order. The search itself asks for no picture
        // field.
        QCOMPARE(productReads.size(), 2);
        QCOMPARE(productReads.at(0).params.value("fields").toArray(),
                 (QJsonArray{"id", "name_template", "default_code", "ean13", "uom_id"}));
        // Odoo domains are written in prefix form: each "|" joins the two terms after it, so two
        // of them make name or barcode or code. With a single "|" the last condition would be
        // joined by "and".
        QCOMPARE(productReads.at(0).params.value("domain").toArray(),
                 (QJsonArray{"|", "|", QJsonArray{"name_template", "ilike", "5412340000018"},
                             QJsonArray{"ean13", "ilike", "5412340000018"},
                             QJsonArray{"default_code", "ilike", "5412340000018"}}));
        QCOMPARE(productReads.at(0).params.value("limit").toInt(), 20);
        // The picture of the only match.
        QCOMPARE(productReads.at(1).params.value("fields").toArray(), QJsonArray{imageField(version)});
        QCOMPARE(productReads.at(1).params.value("domain").toArray(), (QJsonArray{QJsonArray{"id", "=", 1}}));
        QCOMPARE(productReads.at(1).params.value("limit").toInt(), 1);
        QCOMPARE(c.view->currentState(), QStringLiteral("qty"));
        QVERIFY(!c.view->productImage()->pixmap().isNull());
        QVERIFY(!c.view->uomDisplay()->text().isEmpty());

        // No earlier line: the keypad stays.
        const auto previous = readsOf(c.shell, "stock.inventory.line").last();
        // An earlier line counts as the same when inventory, product and location all agree. The
        // same product at another location must not turn up here.
        QCOMPARE(previous.params.value("fields").toArray(), (QJsonArray{"product_qty", lineUomField(version)}));
        QCOMPARE(previous.params.value("domain").toArray(),
                 (QJsonArray{QJsonArray{"inventory_id", "=", 4}, QJsonArray{"product_id", "=", 1},
                             QJsonArray{"location_id", "=", 11}}));
        QCOMPARE(c.view->previousScanList()->count(), 0);
        QVERIFY(c.view->keypadGroup()->isVisibleTo(c.view));
        pressKeys(c.view->keypadInput(), QStringLiteral("07.6"));
        // The leading zero is dropped, and the point key gives the separator of the default
        // locale: "7.6" or "7,6".
        QCOMPARE(c.view->qtyInput()->text(), "7" + QLocale().decimalPoint() + "6");

        c.view->confirmLineBtn()->click();
        // Appended at once, with ids only.
        QCOMPARE(c.view->localLines().size(), 4);
        QCOMPARE(c.view->inventoryList()->cellText(3, 0), QString());
        QCOMPARE(c.view->inventoryList()->cellText(3, 1), QString());
        // 7.6 is rounded for display alone; the store gets the full 7.6, as checked below.
        QCOMPARE(c.view->inventoryList()->cellText(3, 2), QStringLiteral("8"));
        // The local line is there at once, but the step changes only after the server's answer, so
        // a refused save can leave the user with the quantity still entered.
        QCOMPARE(c.view->currentState(), QStringLiteral("qty"));
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
        const QList<int> ids = lineIds(c.shell.server().store(), 4);
        QCOMPARE(ids.size(), 4);
        const QJsonObject made = c.line(ids.last());
        QCOMPARE(made.value("product_qty").toDouble(), 7.6);
        QCOMPARE(made.value("product_id").toInt(), 1);
        QCOMPARE(made.value("location_id").toInt(), 11);
        // In the product's unit, as the data holds it.
        QCOMPARE(made.value(lineUomField(version)).toInt(),
                 c.shell.server().store().record("product.product", 1).value("uom_id").toInt());

        // The location stays for the next product; the lines step reads
        // everything again.
        QCOMPARE(jsonv::toInt(jsonv::get(c.view->chosenLocation(), "id")), 11);
        c.view->linesBarBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("inventorylines"));
        // The names that were blank in the local line are filled now, because the lines were read
        // again from the server.
        QCOMPARE(c.view->inventoryList()->cellText(3, 0), QStringLiteral("Spade, Carbon Steel"));
        QCOMPARE(c.view->inventoryList()->cellText(3, 1), QStringLiteral("Shelf A"));
        const QJsonObject unit = c.shell.server().store().record("product.uom", made.value(lineUomField(version)).toInt());
        QCOMPARE(c.view->inventoryList()->cellText(3, 3), unit.value("name").toString());
        QCOMPARE(lackingFields(c.shell), QStringList());
    }

    void earlierLinesHideTheKeypadAndAChosenOneIsSaved_data() { versionRows(); }
    void earlierLinesHideTheKeypadAndAChosenOneIsSaved()
    {
        QFETCH(QString, version);
        Counting c(version, 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        c.shell.server().store().write(QStringLiteral("stock.inventory.line"), {21}, {{"product_qty", 35.6}});
        QVERIFY(c.ready());
        QVERIFY(c.atLocation(QStringLiteral("Stock")));
        QVERIFY(c.atProduct(QStringLiteral("IR-HOSE25")));
        QCOMPARE(c.view->previousScanList()->count(), 1);
        QVERIFY(!c.view->keypadGroup()->isVisibleTo(c.view));
        // No picture for a product without one.
        c.shell.server().store().write(QStringLiteral("product.product"), {5}, {{imageField(version), false}});

        c.view->previousScanList()->tapRow(0);
        // The keypad keeps the exact 35.6 while the quantity field shows it rounded as "36".
        // Saving from the rounded text would change the count.
        QCOMPARE(c.view->keypadInput()->value(), 35.6);
        QCOMPARE(c.view->qtyInput()->text(), QStringLiteral("36"));
        QVERIFY(c.view->keypadGroup()->isVisibleTo(c.view));

        const int creates = lineIds(c.shell.server().store(), 4).size();
        // The chosen line's 35.6 is still in the keypad, and typed keys would extend it, so it is
        // cleared before 40 is entered.
        c.view->keypadInput()->clearBtn()->click();
        pressKeys(c.view->keypadInput(), QStringLiteral("40"));
        c.view->confirmLineBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
        QCOMPARE(c.line(21).value("product_qty").toDouble(), 40.0);
        QCOMPARE(c.line(21).value("location_id").toInt(), 10);
        QCOMPARE(lineIds(c.shell.server().store(), 4).size(), creates);
        QCOMPARE(c.view->localLines().size(), 3);

        // The same product again, without choosing the earlier line: a
        // further line.
        QVERIFY(c.atProduct(QStringLiteral("IR-HOSE25")));
        // The picture was removed from the store after the first visit to this product, so it has
        // to be read again here for the display to be empty.
        QVERIFY(c.view->productImage()->pixmap().isNull());
        QCOMPARE(c.view->keypadInput()->text(), QStringLiteral("0"));
        QCOMPARE(c.view->previousScanList()->count(), 1);
        c.view->showKeypadBtn()->click();
        pressKeys(c.view->keypadInput(), QStringLiteral("3"));
        c.view->confirmLineBtn()->click();
        QVERIFY(quiet(c.view));
        const QList<int> ids = lineIds(c.shell.server().store(), 4);
        QCOMPARE(ids.size(), creates + 1);
        QCOMPARE(c.line(ids.last()).value("product_qty").toDouble(), 3.0);
        // The earlier line keeps its 40; the new 3 stands beside it and is not added to it.
        QCOMPARE(c.line(21).value("product_qty").toDouble(), 40.0);
    }

    // An earlier count put in the keypad shows in the locale's form
    // ("1,500", "2,5"); keys typed after it extend that number, and the
    // save sends it.
    void anEarlierCountExtendsInTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("earlier");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("saved");
        for (const char* locale : {"en_US", "de_DE", "C"}) {
            // 1500 shows as "1.500" under de_DE, and a typed 5 has to give 15005. Reading that
            // point as a decimal separator would give 1.5005.
            QTest::addRow("%s grouped", locale) << locale << 1500.0 << "5" << 15005.0;
            QTest::addRow("%s decimals", locale) << locale << 2.5 << "5" << 2.55;
        }
    }

    void anEarlierCountExtendsInTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(double, earlier);
        QFETCH(QString, keys);
        QFETCH(double, saved);
        // A default-constructed QLocale copies the default of this moment, so it has to be taken
        // before the next line changes it.
        const QLocale before;
        // Set before the screen is built, because setDefault() affects only QLocale objects
        // constructed later.
        QLocale::setDefault(QLocale(locale));
        Counting c(QStringLiteral("6.1"), 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        c.shell.server().store().write(QStringLiteral("stock.inventory.line"), {21}, {{"product_qty", earlier}});
        QVERIFY(c.ready());
        QVERIFY(c.atLocation(QStringLiteral("Stock")));
        QVERIFY(c.atProduct(QStringLiteral("IR-HOSE25")));
        c.view->previousScanList()->tapRow(0);
        QCOMPARE(c.view->keypadInput()->text(), QLocale().toString(earlier));
        pressKeys(c.view->keypadInput(), keys);
        // QCOMPARE compares doubles with a small tolerance, so 2.55 need not match to the last
        // bit.
        QCOMPARE(c.view->keypadInput()->value(), saved);
        c.view->confirmLineBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
        QCOMPARE(c.line(21).value("product_qty").toDouble(), saved);
        QLocale::setDefault(before);
    }

    void aRefusedCountKeepsTheQuantityStep_data() { versionRows(); }
    void aRefusedCountKeepsTheQuantityStep()
    {
        QFETCH(QString, version);
        Counting c(version, 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        // Makes the create of inventory lines fail on the server, while the searches needed to
        // reach the quantity step work as usual. The lambda needs its return type spelled out,
        // since a body that just throws would be deduced as void.
        c.shell.server().registerMethod(QStringLiteral("stock.inventory.line"), QStringLiteral("create"),
                                        [](FakeCall&) -> QJsonValue {
                                            throw FakeFault::exceptOsv("Error!", "The inventory is locked.");
                                        });
        QVERIFY(c.ready());
        QVERIFY(c.atLocation(QStringLiteral("Shelf B")));
        QVERIFY(c.atProduct(QStringLiteral("GT-RAKE")));
        pressKeys(c.view->keypadInput(), QStringLiteral("9"));
        QSignalSpy failed(c.view->oeCreateLine(), &OdooService::oeError);
        c.view->confirmLineBtn()->click();
        // wait() reports a signal that arrives while it runs, not one recorded earlier, so the
        // same spy can be used for the second refusal below.
        QVERIFY(failed.wait(10000));
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("qty"));
        QCOMPARE(c.view->keypadInput()->text(), QStringLiteral("9"));
        // The refused line is taken out again: the list holds what the
        // server holds, and the server's reason is on show.
        const QList<int> held = lineIds(c.shell.server().store(), 4);
        QCOMPARE(held.size(), 3);
        QCOMPARE(c.view->localLines().size(), held.size());
        // The local data and the grid are both checked, since a line taken out of one could still
        // show in the other.
        QCOMPARE(c.view->inventoryList()->count(), int(held.size()));
        QVERIFY(c.view->busyIndicator()->isVisibleTo(c.view));
        QVERIFY(c.view->busyIndicator()->status().startsWith(QLatin1String("Error:")));
        QVERIFY(c.view->busyIndicator()->status().contains(QLatin1String("The inventory is locked.")));

        // A second decimal separator is refused with a message: the count
        // stays a number, and confirm sends that number.
        c.shell.server().clearLog();
        pressKeys(c.view->keypadInput(), QStringLiteral(".."));
        // After "9" the first point is accepted and leaves the value at 9; the second one is
        // refused and must not change it.
        QCOMPARE(c.view->keypadInput()->value(), 9.0);
        QVERIFY(platform::Toast::currentText().contains(QLatin1String("not a number")));
        c.view->confirmLineBtn()->click();
        QVERIFY(failed.wait(10000));
        QVERIFY(quiet(c.view));
        // Holds all requests since the log was cleared, whatever their path. A single one means
        // that neither the refused key nor the failed save caused another read.
        const auto creates = c.shell.requests(QStringLiteral("*"));
        QCOMPARE(creates.size(), 1);
        QCOMPARE(c.view->localLines().size(), held.size());

        // Back at the lines, the server's lines alone.
        c.view->inventoryLineBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->localLines().size(), 3);
        // The error message goes away with the return to the lines.
        QVERIFY(!c.view->busyIndicator()->isVisibleTo(c.view));
    }

    void singleMatchRulesTestTheServerCount()
    {
        Counting c(QStringLiteral("6.1"), 4);
        QVERIFY2(c.shell.erp.error().isEmpty(), qPrintable(c.shell.erp.error()));
        FakeModelStore& store = c.shell.server().store();
        // 25 matches are more than the 20 rows that one search brings, so the server's total and
        // the number of rows received differ.
        for (int i = 0; i < 25; ++i)
            store.create(QStringLiteral("product.product"),
                         {{"name", QStringLiteral("Bulk Pot %1").arg(i)}, {"name_template", QStringLiteral("Bulk Pot %1").arg(i)}});
        QVERIFY(c.ready());
        QVERIFY(c.atLocation(QStringLiteral("Shelf B")));
        search(c.view->searchInput(), QStringLiteral("bulk pot"));
        QVERIFY(quiet(c.view));
        // length() is the server's total and count() below it the rows received. The rule for a
        // single match has to go by the total, as the received rows may be just a part of the
        // matches.
        QCOMPARE(c.view->oeProducts()->length(), 25u);
        QCOMPARE(c.view->productList()->count(), 20);
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
        QCOMPARE(c.view->productList()->selectedIndex(), -1);

        // A tapped row goes on, with its picture read.
        const int reads = readsOf(c.shell, "product.product").size();
        c.view->productList()->rendererAt(3)->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("qty"));
        // Tapping a row adds the picture read and does not search the products again.
        QCOMPARE(readsOf(c.shell, "product.product").size(), reads + 1);

        // The location step again: a new search that clears the choice; with
        // several matches it waits for a tap.
        c.view->changeLocationBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("location"));
        QCOMPARE(c.view->locationSearchInput()->text(), QString());
        // The old location has to be gone, so that nothing is counted there while a new one is
        // being looked for.
        QVERIFY(c.view->chosenLocation().isUndefined());
        // Typing searches after its pause; the clear button searches nothing.
        const int locationReads = readsOf(c.shell, "stock.location").size();
        QTest::keyClicks(c.view->locationSearchInput(), QStringLiteral("shelf"));
        // Five letters lead to one read, for the whole word. The request starts after the pause,
        // so the log is polled for it; quiet() called right away could find all services idle.
        QTRY_COMPARE_WITH_TIMEOUT(readsOf(c.shell, "stock.location").size(), locationReads + 1, 5000);
        QCOMPARE(readsOf(c.shell, "stock.location").last().params.value("domain").toArray().at(1).toArray(),
                 (QJsonArray{"name", "ilike", "shelf"}));
        QVERIFY(quiet(c.view));
        QCOMPARE(namesOf(c.view->locationList()->dataProvider()), (QStringList{"Shelf A", "Shelf B"}));
        c.view->clearLocationSearchBtn()->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->locationSearchInput()->text(), QString());
        // Still the one read from typing: clearing the text sends no search, and the two shelves
        // stay in the list for the tap below.
        QCOMPARE(readsOf(c.shell, "stock.location").size(), locationReads + 1);
        QCOMPARE(c.view->currentState(), QStringLiteral("location"));
        // Index 1 is Shelf B. With two matches it takes this tap to go on.
        c.view->locationList()->rendererAt(1)->click();
        QVERIFY(quiet(c.view));
        QCOMPARE(c.view->currentState(), QStringLiteral("scan"));
    }
};

// Supplies main() with the application object that widgets need. The include after it brings in
// the moc code of the class, which is declared in this source file and not in a header; Qt finds
// the test slots through it.
QTEST_MAIN(TestAppsInventory)
#include "tst_apps_inventory.moc"
