// The purchase order app and the point-of-sale screen against the demo
// server on 6.1, 7.0 and 8.0: the order list's reads (exact requests, drafts
// only, at most 20, the search bar), opening an order, the order's lines,
// the line wizard (new line, changed line, its steps and buttons), scanning
// into the product search, failures of the writes, a new order, removing a
// line, and the point of sale's view load.

#include "ShellHomeTestSupport.h"
#include "TimeUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/KeypadInput.h"
#include "components/MobileM2OInput.h"
#include "components/NumberFormatter.h"
#include "components/SearchInput.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "PlatformFakes.h"
#include "platform/BarcodeScanner.h"
#include "platform/Toast.h"
#include "views/TapLabel.h"
#include "views/apps/pos/POSAppView.h"
#include "components/DataGrid.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "views/apps/purchase/PurchaseOrderAppView.h"
#include "views/apps/purchase/PurchaseOrderDetailView.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <cmath>

using namespace shelltest;

namespace {

// Drives the purchase and point-of-sale screens with taps, typed keys and clicks, then judges them
// by the fake server's request log, its stored records and the texts in the grids. Most cases
// build a PurchaseApp of their own, which pushes the order list, and go on from there to an order
// and its line wizard. The log is cumulative, so a case waits for a total number of reads, or
// notes the count before an action and waits for one more. Helpers at the top turn log entries
// into comparable values, and the test class holds the cases.
const QString kRead = QStringLiteral("/web/dataset/search_read");

void versionRows()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("7.0") << "7.0";
    QTest::newRow("8.0") << "8.0";
}

// The fields named by the screen's reads and writes that the server's
// model of that version does not have ("model.field").
QStringList unknownFields(ShellApp& shell)
{
    QStringList unknown;
    const FakeModelStore& store = shell.server().store();
    auto check = [&](const QString& model, const QStringList& names) {
        const FakeModel* m = store.model(model);
        for (const QString& name : names) {
            if (name != QLatin1String("id") && (!m || !m->fields.contains(name)))
                unknown << model + QLatin1Char('.') + name;
        }
    };
    for (const auto& entry : shell.requests(QStringLiteral("/web/dataset/*"))) {
        const QJsonObject p = entry.params;
        const QString model = p.value(QStringLiteral("model")).toString();
        QStringList names;
        for (const QJsonValue& f : p.value(QStringLiteral("fields")).toArray())
            names << f.toString();
        const QString method = p.value(QStringLiteral("method")).toString();
        const QJsonArray args = p.value(QStringLiteral("args")).toArray();
        if (method == QLatin1String("create"))
            names += args.at(0).toObject().keys();
        else if (method == QLatin1String("write"))
            names += args.at(1).toObject().keys();
        else if (method == QLatin1String("default_get"))
            for (const QJsonValue& f : args.at(0).toArray())
                names << f.toString();
        names += p.value(QStringLiteral("data")).toObject().keys();
        check(model, names);
    }
    return unknown;
}

// Runs frames and events until done() holds; false after 10 s.
template<class F>
bool waitUntil(F done)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // Settling comes before the check, so even a condition that already holds gets one round
        // of frames and events. Work that the caller has just queued can then begin before done()
        // looks at whether a service is idle.
        settle();
        if (done())
            return true;
        QTest::qWait(5);
    }
    return false;
}

// Filters the log of search_read requests by model and keeps their order, so first() is the oldest
// read and last() the newest. An entry shows that a request was made, not that its reply was
// handled, which is why the waiting helpers also look at busy().
QList<FakeRequestLogEntry> readsOf(ShellApp& shell, const QString& model)
{
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(kRead)) {
        if (entry.params.value(QStringLiteral("model")).toString() == model)
            found.append(entry);
    }
    return found;
}

// The ORM calls of a method on a model, whichever route carried them: the
// 6.1 routes (create, save, call) or call_kw.
struct OrmCall
{
    QString route;
    QJsonObject params;
    // The values written (create, write) and the ids (write, unlink).
    QJsonObject values;
    // Kept as a raw value because its form depends on the route: the save route puts it under
    // "id", while a call passes it as the first argument. idsOf() evens out the two forms.
    QJsonValue ids;
};

QList<OrmCall> callsOf(ShellApp& shell, const QString& model, const QString& method)
{
    QList<OrmCall> found;
    for (const auto& entry : shell.requests(QStringLiteral("/web/dataset/*"))) {
        const QJsonObject p = entry.params;
        if (p.value(QStringLiteral("model")).toString() != model)
            continue;
        OrmCall call{entry.route, p, {}, {}};
        if (entry.route == QLatin1String("/web/dataset/create") && method == QLatin1String("create")) {
            call.values = p.value(QStringLiteral("data")).toObject();
        } else if (entry.route == QLatin1String("/web/dataset/save") && method == QLatin1String("write")) {
            call.values = p.value(QStringLiteral("data")).toObject();
            call.ids = p.value(QStringLiteral("id"));
        } else if ((entry.route == QLatin1String("/web/dataset/call_kw") || entry.route == QLatin1String("/web/dataset/call")
                    || entry.route == QLatin1String("/web/dataset/onchange"))
                   && p.value(QStringLiteral("method")).toString() == method) {
            const QJsonArray args = p.value(QStringLiteral("args")).toArray();
            if (method == QLatin1String("create")) {
                call.values = args.at(0).toObject();
            } else {
                call.ids = args.at(0);
                call.values = args.at(1).toObject();
            }
        } else {
            continue;
        }
        found.append(call);
    }
    return found;
}

// Brings both forms of ids to an array: 32 becomes [32], and [32] stays as it is.
QJsonArray idsOf(const QJsonValue& ids)
{
    return ids.isArray() ? ids.toArray() : QJsonArray{ids};
}

// Collects what the user would read in a row, cell by cell in column order, so a case can compare
// a whole row with one list and also notices an added or moved column.
QStringList rowTexts(const DataGrid* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts << grid->cellText(row, c);
    return texts;
}

// Finds a row by the record behind it rather than by its displayed text, so the result doesn't
// depend on sorting or formatting. JSON equality respects types: the number 18 doesn't match the
// text "18". The first match wins, and -1 means there is none.
int rowWhere(const DataGrid* grid, const QString& field, const QJsonValue& value)
{
    for (int i = 0; i < grid->count(); ++i) {
        if (grid->itemAt(i).toObject().value(field) == value)
            return i;
    }
    return -1;
}

// Expected numbers pass through a formatter with default settings instead of being written out as
// text, so the comparisons don't depend on the decimal separator or grouping in use.
QString nfText(double value)
{
    return NumberFormatter().format(value);
}

struct PurchaseApp
{
    explicit PurchaseApp(const QString& version)
        : shell(version)
    {
        // If the server reported an error, nothing is pushed and orders stays null; the case then
        // reports the error text itself.
        if (!shell.erp.error().isEmpty())
            return;
        shell.navigator()->pushView(QStringLiteral("views.apps.PurchaseOrderAppView"),
                                    QVariant::fromValue(QJsonArray{QJsonObject(), QJsonValue()}));
        // The transition is ended at once, so that activeView() is asked with the push complete
        // and no case has to sit through an animation.
        shell.navigator()->finishTransition();
        orders = qobject_cast<PurchaseOrderAppView*>(shell.navigator()->activeView());
    }

    // Until count order reads were answered.
    bool ordersRead(int count)
    {
        // Both halves are needed. The request count alone would hold while the reply is still on
        // its way, and an idle service alone would hold before the read has begun. The count
        // covers the whole log, so the first read is 1 and the one after a search is 2. A null
        // orders gives false at once, without the 10 s wait.
        return orders && waitUntil([&] {
                   return readsOf(shell, QStringLiteral("purchase.order")).size() >= count && !orders->oeList()->busy();
               });
    }

    // Opens the order named name from the grid; the detail screen with its
    // lines read.
    PurchaseOrderDetailView* openOrder(const QString& name)
    {
        // The row must already be loaded, so ordersRead() has to come first. Null comes back for
        // an unknown name, for another screen on top after the tap, and for lines that don't
        // arrive in time.
        const int row = rowWhere(orders->list(), QStringLiteral("name"), name);
        if (row < 0)
            return nullptr;
        // Counted before the click, since the tap is what sets off the read. With one earlier line
        // read in the log, the wait below is for the second.
        const int before = readsOf(shell, QStringLiteral("purchase.order.line")).size();
        // A tap of the user on the row's first cell.
        DataGrid* grid = orders->list();
        // visualRect() gives viewport coordinates, so the click has to go to the viewport and not
        // to the grid itself, whose origin can differ by its header and frame.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        settle();
        shell.navigator()->finishTransition();
        auto* detail = qobject_cast<PurchaseOrderDetailView*>(shell.navigator()->activeView());
        if (!detail || !linesRead(detail, before + 1))
            return nullptr;
        return detail;
    }

    // The add button of the order list: the screen for a new order.
    PurchaseOrderDetailView* openNewOrder()
    {
        // Doesn't wait for a line read, because a screen for a new order makes none until the
        // order exists. The cast can give null, so callers check the result.
        orders->addBtn()->click();
        shell.navigator()->finishTransition();
        auto* detail = qobject_cast<PurchaseOrderDetailView*>(shell.navigator()->activeView());
        settle();
        return detail;
    }

    // The count is again the total for the model over the whole log. Callers that already caused
    // line reads pass their earlier count plus one.
    bool linesRead(PurchaseOrderDetailView* detail, int count)
    {
        return waitUntil([&] {
            return readsOf(shell, QStringLiteral("purchase.order.line")).size() >= count && !detail->oeLines()->busy();
        });
    }

    bool productsRead(PurchaseOrderDetailView* detail, int count)
    {
        return waitUntil([&] {
            return readsOf(shell, QStringLiteral("product.product")).size() >= count && !detail->oeProduct()->busy();
        });
    }

    // From "list": a new line of the product with code through the wizard
    // up to the date step.
    bool enterNewLine(PurchaseOrderDetailView* d, const QString& code, const QString& qtyKeys, const QString& priceKeys)
    {
        // Has to start where the add button leads to the product step, otherwise it gives up at
        // once. After success the wizard should stand at "misc", with nothing sent yet; callers
        // check that state and press next themselves.
        d->addBtn()->click();
        if (d->currentState() != QLatin1String("product"))
            return false;
        const int before = readsOf(shell, QStringLiteral("product.product")).size();
        d->productSearchInput()->setText(code);
        // The return key asks for the search directly, so no time is lost on the input's delay.
        QTest::keyClick(d->productSearchInput(), Qt::Key_Return);
        if (!productsRead(d, before + 1))
            return false;
        // The search also matches names and parts of codes, so the row is picked by the exact code
        // and not by its position in the result.
        const int row = rowWhere(d->productList(), QStringLiteral("default_code"), code);
        if (row < 0)
            return false;
        d->productList()->tapRow(row);
        settle();
        if (d->currentState() != QLatin1String("qty"))
            return false;
        // The && keeps the price keys from being pressed if a quantity key wasn't found. An empty
        // priceKeys presses next alone and so leaves the price that the keypad already holds.
        return press(d, d->keypadQtyInput(), qtyKeys) && press(d, d->keypadPriceInput(), priceKeys);
    }

    // Presses the keys on keypad and then next.
    static bool press(PurchaseOrderDetailView* d, KeypadInput* keypad, const QString& keys)
    {
        for (const QChar key : keys) {
            BaseButton* button = key == QLatin1Char('C')   ? keypad->clearBtn()
                                 : key == QLatin1Char('.') ? keypad->findChild<BaseButton*>("keyPoint")
                                                           : keypad->key(QString(key));
            if (!button)
                return false;
            button->click();
        }
        d->nextBtn()->click();
        return true;
    }

    ShellApp shell;
    // Null until the constructor has found the view on the navigator. It isn't deleted here, and
    // it's expected to stay the same object while other screens are pushed over it and popped
    // again.
    PurchaseOrderAppView* orders = nullptr;
};

// The requests for quotation are the orders in draft, and in the version's
// "RFQ Sent" state where its purchase.order has one.
QJsonArray quotationStates(const FakeModelStore& store)
{
    QJsonArray states{"draft"};
    const QJsonArray selection =
        store.fieldsGet("purchase.order", {"state"}).value("state").toObject().value("selection").toArray();
    for (const QJsonValue& option : selection) {
        if (option.toArray().at(0) == QJsonValue("sent"))
            states.append("sent");
    }
    return states;
}

QJsonArray draftDomain(const FakeModelStore& store, const QString& k)
{
    return {"|", QJsonArray{"name", "ilike", k}, QJsonArray{"partner_id.name", "ilike", k},
            QJsonArray{"state", "in", quotationStates(store)}};
}

// Compares one logged read field by field. A failing check returns from this function alone: the
// test is marked as failed, but the caller goes on with its next line. A limit of 0 means that the
// request must not carry a limit at all.
void checkRead(const FakeRequestLogEntry& entry, const QString& version, const QString& model, const QJsonArray& fields,
               const QJsonArray& domain, int limit)
{
    const QJsonObject p = entry.params;
    QCOMPARE(p.value("model").toString(), model);
    QCOMPARE(p.value("fields").toArray(), fields);
    QCOMPARE(p.value("domain").toArray(), domain);
    if (limit > 0)
        QCOMPARE(p.value("limit").toInt(), limit);
    else
        QVERIFY(!p.contains("limit"));
    QCOMPARE(p.value("offset").toInt(), 0);
    // Presence is checked separately because an absent key would also read as an empty string and
    // pass the comparison below.
    QVERIFY(p.contains("sort"));
    QCOMPARE(p.value("sort").toString(), QString());
    // The session id travels in the parameters for 6.1, while on 8.0 it must be absent from them.
    QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));
}

} // namespace

class TestAppsPurchase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, also after a failed one. The toast and the scanner
    // are state of the whole process: a toast left showing would break the later cases that expect
    // none, and the scanner case registers an object on its own stack, which must not stay
    // registered for the next case.
    void cleanup()
    {
        platform::Toast::hide();
        platform::setBarcodeScanner(nullptr);
    }

    // The order list ---------------------------------------------------------------

    void listsTheDraftOrders_data() { versionRows(); }

    void listsTheDraftOrders()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.orders);
        QVERIFY(a.ordersRead(1));
        const auto reads = readsOf(a.shell, QStringLiteral("purchase.order"));
        QCOMPARE(reads.size(), 1);
        checkRead(reads.first(), version, QStringLiteral("purchase.order"),
                  {"id", "date_order", "name", "partner_id", "state"}, draftDomain(a.shell.server().store(), "%"), 20);

        // The screen names itself, and the states by the server's labels.
        QCOMPARE(a.orders->title(), QStringLiteral("Purchase orders"));
        QVERIFY(waitUntil([&] { return !a.orders->oeStates()->busy(); }));
        QString draft;
        const QJsonArray selection = a.shell.server().store().fieldsGet("purchase.order", {"state"})
                                         .value("state").toObject().value("selection").toArray();
        for (const QJsonValue& option : selection) {
            if (option.toArray().at(0) == QJsonValue("draft"))
                draft = option.toArray().at(1).toString();
        }
        QVERIFY(!draft.isEmpty() && draft != QLatin1String("draft"));

        DataGrid* grid = a.orders->list();
        // Every request for quotation of the data set, and no other order:
        // on 7.0 and 8.0 those already sent to the supplier as well.
        FakeModelStore& store = a.shell.server().store();
        const QJsonArray rfqStates = quotationStates(store);
        QStringList expected;
        for (int id : store.search("purchase.order", {})) {
            const QJsonObject order = store.record("purchase.order", id);
            if (rfqStates.contains(order.value("state")))
                expected << order.value("name").toString();
        }
        QCOMPARE(expected.size(), version == QLatin1String("6.1") ? 2 : 3);
        QStringList listed;
        for (int i = 0; i < grid->count(); ++i)
            listed << grid->itemAt(i).toObject().value("name").toString();
        expected.sort();
        listed.sort();
        QCOMPARE(listed, expected);
        // 8.0 keeps a time of day (UTC) with the date: shown in the user's
        // zone; a plain date alone, in the user's short form.
        const QString stored = a.shell.server().store().record("purchase.order", 19).value("date_order").toString();
        QString shown;
        if (version == QLatin1String("8.0")) {
            QDateTime utc = QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            utc.setTimeZone(QTimeZone::utc());
            QVERIFY(utc.isValid());
            const QDateTime there = utc.toTimeZone(platform::timeZone());
            shown = QLocale().toString(there.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                + QLocale().toString(there.time(), QLocale::ShortFormat);
        } else {
            const QDate day = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
            QVERIFY(day.isValid());
            shown = QLocale().toString(day, QLocale::ShortFormat);
        }
        const int row = rowWhere(grid, "name", "PO00019");
        QVERIFY(row >= 0);
        // The order number; its date; the supplier; the state's label.
        QCOMPARE(rowTexts(grid, row), (QStringList{"PO00019", shown, "Vlaamse Zaden NV", draft}));
        const QStringList other = rowTexts(grid, rowWhere(grid, "name", "PO00018"));
        QCOMPARE(other.first(), QStringLiteral("PO00018"));
        QCOMPARE(other.mid(2), (QStringList{"Eurotools GmbH", draft}));
        if (version != QLatin1String("6.1")) {
            QString sent;
            for (const QJsonValue& option : selection) {
                if (option.toArray().at(0) == QJsonValue("sent"))
                    sent = option.toArray().at(1).toString();
            }
            QCOMPARE(rowTexts(grid, rowWhere(grid, "name", "PO00020")).last(), sent);
        }
        // The grid's headers name its columns.
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Number"));
        QCOMPARE(grid->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Status"));
    }

    void dateCellsKeepTheirCalendarDateAndShowTimesInTheUsersZone()
    {
        PurchaseOrderAppView view;
        // These zones lie at UTC+14 and UTC-11. A plain date wrongly treated as midnight UTC would
        // show as 28 February in Pago_Pago, so this pair reveals any conversion of a value that
        // has no time.
        for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
            platform::setTimeZone(QTimeZone(zone));
            QCOMPARE(view.dateText("2024-02-29"), QLocale().toString(QDate(2024, 2, 29), QLocale::ShortFormat));
        }
        const QDateTime utc(QDate(2024, 2, 29), QTime(23, 30), Qt::UTC);
        // The zone is still Pago_Pago from the loop's last round, so 23:30 UTC becomes 12:30 on
        // the same day.
        const QDateTime there = utc.toTimeZone(platform::timeZone());
        QCOMPARE(view.dateText("2024-02-29 23:30:00"), QLocale().toString(there.date(), QLocale::ShortFormat)
                                                             + QLatin1Char(' ')
                                                             + QLocale().toString(there.time(), QLocale::ShortFormat));
        // cleanup() doesn't touch the time zone, so it's put back to a default one here; otherwise
        // later cases would run with Pago_Pago.
        platform::setTimeZone(QTimeZone());
        QCOMPARE(view.dateText(QString()), QString());
        // The server sends false for an empty field, so false has to give an empty cell just like
        // an empty or unreadable text.
        QCOMPARE(view.dateText(false), QString());
        QCOMPARE(view.dateText("no date"), QString());
    }

    void atMostTwentyDraftsWhateverTheKeyword_data() { versionRows(); }

    void atMostTwentyDraftsWhateverTheKeyword()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        FakeModelStore& store = a.shell.server().store();
        for (int i = 0; i < 24; ++i) {
            store.putRecord("purchase.order", {{"id", 500 + i}, {"name", QStringLiteral("PX%1").arg(i, 3, 10, QLatin1Char('0'))},
                                               {"partner_id", 22}, {"state", "draft"}, {"date_order", "2025-01-10"},
                                               {"location_id", 10}, {"pricelist_id", 2}, {"company_id", 1},
                                               {"invoice_method", "order"}});
        }
        for (const char* state : {"confirmed", "approved", "done", "cancel"})
            store.putRecord("purchase.order", {{"name", QStringLiteral("PX-%1").arg(QLatin1String(state))},
                                               {"partner_id", 22}, {"state", state}, {"date_order", "2025-01-10"},
                                               {"location_id", 10}, {"pricelist_id", 2}, {"company_id", 1},
                                               {"invoice_method", "order"}});
        QVERIFY(a.ordersRead(1));
        DataGrid* grid = a.orders->list();
        QCOMPARE(grid->count(), 20);
        QVERIFY(a.orders->oeList()->length() > 20);
        const QJsonArray rfqStates = quotationStates(store);
        for (int i = 0; i < grid->count(); ++i)
            QVERIFY(rfqStates.contains(grid->itemAt(i).toObject().value("state")));

        // A search that every state would match lists the requests for
        // quotation alone.
        a.orders->getList(QStringLiteral("PX-"));
        QVERIFY(a.ordersRead(2));
        QCOMPARE(grid->count(), 0);
        // By the supplier's name, without regard to case.
        a.orders->getList(QStringLiteral("eurotools"));
        QVERIFY(a.ordersRead(3));
        QCOMPARE(namesOf(grid->dataProvider()), QStringList{"PO00018"});
        checkRead(readsOf(a.shell, "purchase.order").last(), version, "purchase.order",
                  PurchaseOrderAppView::orderFields(), draftDomain(a.shell.server().store(), "eurotools"), 20);
    }

    void searchBarReadsOnRequestsAndOnCommit()
    {
        PurchaseApp a(QStringLiteral("8.0"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        a.orders->searchBtn()->click();
        QVERIFY(!a.orders->searchCallout()->isOpen());
        settle();
        SearchCallout* callout = a.orders->searchCallout();
        QVERIFY(callout->isOpen());
        QVERIFY(callout->searchInput());

        // The delayed request of the input reads while the bar stays open.
        QTest::keyClicks(callout->searchInput(), QStringLiteral("PO00018"));
        QVERIFY(a.ordersRead(2));
        QVERIFY(callout->isOpen());
        QCOMPARE(readsOf(a.shell, "purchase.order").last().params.value("domain").toArray(), draftDomain(a.shell.server().store(), "PO00018"));
        QCOMPARE(namesOf(a.orders->list()->dataProvider()), QStringList{"PO00018"});

        // Commit with another text.
        callout->searchInput()->setText(QStringLiteral("vlaamse"));
        callout->searchBtn()->click();
        QVERIFY(a.ordersRead(3));
        QVERIFY(!callout->isOpen());
        QCOMPARE(readsOf(a.shell, "purchase.order").last().params.value("domain").toArray(), draftDomain(a.shell.server().store(), "vlaamse"));
        QCOMPARE(namesOf(a.orders->list()->dataProvider()), QStringList{"PO00019"});

        // Closed without commit: no read; and the listeners are gone with
        // the close, so a later request of the input reads nothing either.
        a.orders->searchBtn()->click();
        settle();
        QVERIFY(callout->isOpen());
        QCOMPARE(callout->searchInput()->text(), QStringLiteral("vlaamse"));
        callout->closeBtn()->click();
        QVERIFY(!callout->isOpen());
        Q_EMIT callout->searchRequest();
        QTest::qWait(100);
        settle();
        QCOMPARE(readsOf(a.shell, "purchase.order").size(), 3);
    }

    void aFailedReadKeepsTheRows()
    {
        PurchaseApp a(QStringLiteral("6.1"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        QCOMPARE(a.orders->list()->count(), 2);
        // The reply has status 200 but an HTML body, so the transport succeeds and the failure
        // lies in the content, which isn't the JSON the client expects.
        a.shell.server().setRouteHandler(kRead, [](const FakeHttpRequest&) {
            return FakeHttpReply::html(200, QByteArrayLiteral("<html>maintenance</html>"));
        });
        a.orders->getList(QStringLiteral("%"));
        // Waits for the service to be idle instead of for an answered count, since this read is
        // meant to fail.
        QVERIFY(waitUntil([&] { return !a.orders->oeList()->busy(); }));
        QCOMPARE(a.orders->list()->count(), 2);
        QVERIFY(!platform::Toast::isShowing());
    }

    void opensAnOrderAndReadsAgainOnReturn_data() { versionRows(); }

    void opensAnOrderAndReadsAgainOnReturn()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00018"));
        QVERIFY(d);
        QCOMPARE(d->orderInfo().value("id").toInt(), 18);
        QCOMPARE(d->orderInfo().value("name").toString(), QStringLiteral("PO00018"));
        QCOMPARE(d->title(), QStringLiteral("Purchase Order: PO00018"));
        QCOMPARE(d->titleGroup()->text(), d->title());
        QCOMPARE(d->currentState(), QStringLiteral("list"));
        QVERIFY(!d->actionContent().contains(d->inventoryLineBtn()));
        QVERIFY(d->inventoryLineBtn()->isHidden());

        const auto lineReads = readsOf(a.shell, "purchase.order.line");
        QCOMPARE(lineReads.size(), 1);
        // Limit 0 demands that all lines are asked for, without a cap. The domain is built with <<
        // because braces around a single QJsonArray may copy the inner array instead of nesting
        // it.
        checkRead(lineReads.first(), version, "purchase.order.line",
                  {"id", "name", "product_id", "product_qty", "product_uom", "price_unit", "price_subtotal"},
                  QJsonArray() << QJsonArray{"order_id", "=", 18}, 0);
        DataGrid* lines = d->list();
        QCOMPARE(lines->count(), 2);
        const int row = rowWhere(lines, "id", 33);
        QCOMPARE(rowTexts(lines, row),
                 (QStringList{"Leaf Rake", nfText(40), "Unit(s)", nfText(6.1), nfText(244)}));

        // Back to the order list, which closes the order: read again.
        QPointer<PurchaseOrderDetailView> closed(d);
        QVERIFY(a.shell.navigator()->popView());
        a.shell.navigator()->finishTransition();
        QTRY_VERIFY(closed.isNull());
        QCOMPARE(a.shell.navigator()->activeView(), a.orders);
        QVERIFY(a.ordersRead(2));

        // The add button opens a screen for a new order.
        auto* fresh = a.openNewOrder();
        QVERIFY(fresh);
        QCOMPARE(fresh->currentState(), QStringLiteral("new"));
        QCOMPARE(fresh->title(), QStringLiteral("Create new Purchase Order"));
        QVERIFY(fresh->orderInfo().isEmpty());
        // The count is still the one from order PO00018: a screen for a new order has no id to
        // read lines for.
        QCOMPARE(readsOf(a.shell, "purchase.order.line").size(), 1);
    }

    void emptyAndZeroCellsAreEmpty()
    {
        PurchaseApp a(QStringLiteral("6.1"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        // The line has no product and zeros for its numbers, but it does have a name. The expected
        // first cell is empty all the same, which shows that the column takes its text from the
        // product and not from the line's name.
        a.shell.server().store().putRecord("purchase.order.line",
                                           {{"id", 900}, {"order_id", 19}, {"name", "Sample"}, {"product_id", false},
                                            {"product_qty", 0.0}, {"product_uom", 1}, {"price_unit", 0.0},
                                            {"price_subtotal", 0.0}, {"date_planned", "2025-01-01"}, {"state", "draft"}});
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        const int row = rowWhere(d->list(), "id", 900);
        QVERIFY(row >= 0);
        QCOMPARE(rowTexts(d->list(), row), (QStringList{"", "", "Unit(s)", "", ""}));
    }

    // The line wizard ------------------------------------------------------------------------

    void stepsAndTheirButtons_data()
    {
        // An empty back or next means that the button must be hidden in that step. An empty backTo
        // or nextTo means that the case doesn't press it.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("wizardBar");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("backTo");
        QTest::addColumn<QString>("nextTo");
        QTest::newRow("list") << "list" << false << "" << "" << "" << "";
        // There is no next button here because choosing a product is what leads on to the
        // quantity.
        QTest::newRow("product") << "product" << true << "Lines" << "" << "list" << "";
        QTest::newRow("qty") << "qty" << true << "Product" << "Price" << "product" << "price";
        QTest::newRow("price") << "price" << true << "Quantity" << "Date" << "qty" << "misc";
        // Confirm has a label but no target, since pressing it would send the line; the cases
        // below cover that.
        QTest::newRow("misc") << "misc" << true << "Price" << "Confirm" << "price" << "";
        QTest::newRow("new") << "new" << false << "" << "" << "" << "";
    }

    void stepsAndTheirButtons()
    {
        QFETCH(QString, state);
        QFETCH(bool, wizardBar);
        QFETCH(QString, back);
        QFETCH(QString, next);
        QFETCH(QString, backTo);
        QFETCH(QString, nextTo);
        PurchaseApp a(QStringLiteral("8.0"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        d->setCurrentState(state);
        QCOMPARE(d->currentState(), state);
        QCOMPARE(d->currentPage()->objectName(), state + QStringLiteral("Page"));
        QCOMPARE(d->prevBtn()->isVisibleTo(d), wizardBar && !back.isEmpty());
        QCOMPARE(d->nextBtn()->isVisibleTo(d), wizardBar && !next.isEmpty());
        QCOMPARE(d->actionContent().contains(d->inventoryLineBtn()),
                 state != QLatin1String("list") && state != QLatin1String("new"));
        if (!back.isEmpty())
            QCOMPARE(d->prevBtn()->label(), back);
        if (!next.isEmpty())
            QCOMPARE(d->nextBtn()->label(), next);
        // Neither button sends anything on its way.
        const int writes = callsOf(a.shell, "purchase.order.line", "create").size();
        if (!nextTo.isEmpty()) {
            d->nextBtn()->click();
            QCOMPARE(d->currentState(), nextTo);
            d->setCurrentState(state);
        }
        if (!backTo.isEmpty()) {
            d->prevBtn()->click();
            QCOMPARE(d->currentState(), backTo);
        }
        QCOMPARE(callsOf(a.shell, "purchase.order.line", "create").size(), writes);

        // inventoryLineBtn and the title lead to the lines from every step,
        // which are then read again.
        for (int way = 0; way < 2; ++way) {
            d->setCurrentState(state);
            const int reads = readsOf(a.shell, "purchase.order.line").size();
            if (way == 0)
                d->titleGroup()->click();
            else if (d->actionContent().contains(d->inventoryLineBtn()))
                d->inventoryLineBtn()->click();
            else
                continue;
            QCOMPARE(d->currentState(), QStringLiteral("list"));
            if (state != QLatin1String("list"))
                QVERIFY(a.linesRead(d, reads + 1));
        }
    }

    void aNewLineThroughTheWizard_data() { versionRows(); }

    void aNewLineThroughTheWizard()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);

        d->addBtn()->click();
        QCOMPARE(d->currentState(), QStringLiteral("product"));
        // The delayed request of the input searches.
        QTest::keyClicks(d->productSearchInput(), QStringLiteral("spade"));
        QVERIFY(a.productsRead(d, 1));
        const auto reads = readsOf(a.shell, "product.product");
        QCOMPARE(reads.size(), 1);
        checkRead(reads.first(), version, "product.product",
                  {"id", "name_template", "default_code", "qty_available", "virtual_available", "uom_id", "uom_po_id"},
                  {"|", QJsonArray{"name_template", "ilike", "spade"}, QJsonArray{"default_code", "ilike", "spade"}}, 20);
        QCOMPARE(d->productList()->count(), 1);
        // On hand and forecast as the server keeps them.
        const FakeModelStore& store = a.shell.server().store();
        const QJsonObject spade = store.record("product.product", 1);
        QVERIFY(spade.value("virtual_available").toDouble() != spade.value("qty_available").toDouble());
        QCOMPARE(rowTexts(d->productList(), 0),
                 (QStringList{"Spade, Carbon Steel", "GT-SPADE", nfText(spade.value("qty_available").toDouble()),
                              nfText(spade.value("virtual_available").toDouble())}));

        d->productList()->tapRow(0);
        QCOMPARE(d->currentProductName(), QStringLiteral("Spade, Carbon Steel"));
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("qty"));
        QCOMPARE(d->keypadQtyInput()->value(), 0.0);
        QVERIFY(PurchaseApp::press(d, d->keypadQtyInput(), QStringLiteral("12")));
        QCOMPARE(d->currentState(), QStringLiteral("price"));
        // The price keypad starts where it was: 0 on a new screen.
        QCOMPARE(d->keypadPriceInput()->value(), 0.0);
        QVERIFY(PurchaseApp::press(d, d->keypadPriceInput(), QStringLiteral("11.5")));
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        const QDate today = platform::now().toTimeZone(platform::timeZone()).date();
        QCOMPARE(d->datePlannedInput()->date(), today);
        d->datePlannedInput()->setDate(QDate(2031, 3, 9));

        const int lineReads = readsOf(a.shell, "purchase.order.line").size();
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy()
                                       && readsOf(a.shell, "purchase.order.line").size() > lineReads; }));
        const auto creates = callsOf(a.shell, "purchase.order.line", "create");
        QCOMPARE(creates.size(), 1);
        QCOMPARE(creates.first().route, version == QLatin1String("6.1") ? QStringLiteral("/web/dataset/create")
                                                                        : QStringLiteral("/web/dataset/call_kw"));
        // The product's onchange came first, with the order's values.
        const QJsonObject order = store.record("purchase.order", 19);
        const auto onchanges = callsOf(a.shell, "purchase.order.line", "onchange_product_id");
        QCOMPARE(onchanges.size(), 1);
        const QJsonArray args = onchanges.first().params.value("args").toArray();
        QCOMPARE(args.size(), 11);
        QCOMPARE(args.at(0), QJsonValue(QJsonArray()));
        QCOMPARE(args.at(1).toInt(), order.value("pricelist_id").toInt());
        QCOMPARE(args.at(2).toInt(), 1);
        QCOMPARE(args.at(3).toDouble(), 12.0);
        QCOMPARE(args.at(5).toInt(), order.value("partner_id").toInt());
        QCOMPARE(args.at(6), order.value("date_order"));
        QCOMPARE(args.at(8), QJsonValue("2031-03-09"));
        // The line takes the product's supplier taxes and its purchase unit.
        QCOMPARE(creates.first().values, (QJsonObject{{"order_id", 19}, {"name", "Spade, Carbon Steel"}, {"product_id", 1},
                                                      {"price_unit", 11.5}, {"product_qty", 12},
                                                      {"product_uom", spade.value("uom_po_id")},
                                                      {"taxes_id", QJsonArray{QJsonArray{6, 0, spade.value("supplier_taxes_id")}}},
                                                      {"date_planned", "2031-03-09"}}));
        const int created = store.search("purchase.order.line", QJsonArray{QJsonArray{"order_id", "=", 19}, QJsonArray{"product_id", "=", 1}}).value(0);
        QCOMPARE(store.record("purchase.order.line", created).value("taxes_id"), spade.value("supplier_taxes_id"));
        QCOMPARE(d->list()->count(), 3);
        const int row = rowWhere(d->list(), "name", "Spade, Carbon Steel");
        QVERIFY(row >= 0);
        QCOMPARE(rowTexts(d->list(), row), (QStringList{"Spade, Carbon Steel", nfText(12), "Unit(s)", nfText(11.5), nfText(138)}));

        // A second line starts at quantity 0 and the price last entered.
        QVERIFY(a.enterNewLine(d, QStringLiteral("GT-PRUNE"), QStringLiteral("3"), QString()));
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        QCOMPARE(d->keypadQtyInput()->value(), 3.0);
        QCOMPARE(d->keypadPriceInput()->value(), 11.5);
        QCOMPARE(d->datePlannedInput()->date(), QDate(2031, 3, 9));
        QCOMPARE(unknownFields(a.shell), QStringList());
    }

    // A product bought in another unit than it is stocked in: the line is in
    // the purchase unit, with the product's supplier taxes, and the order's
    // tax follows them.
    void aLineIsInThePurchaseUnitWithTheSupplierTaxes_data() { versionRows(); }

    void aLineIsInThePurchaseUnitWithTheSupplierTaxes()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00018"));
        QVERIFY(d);
        const FakeModelStore& store = a.shell.server().store();
        const int tomato = store.search("product.product", QJsonArray{QJsonArray{"default_code", "=", "SB-TOMATO"}}).value(0);
        const QJsonObject product = store.record("product.product", tomato);
        QVERIFY(product.value("uom_po_id").toInt() != product.value("uom_id").toInt());
        const double taxBefore = store.record("purchase.order", 18).value("amount_tax").toDouble();

        QVERIFY(a.enterNewLine(d, QStringLiteral("SB-TOMATO"), QStringLiteral("5"), QStringLiteral("2.5")));
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy()
                                       && !callsOf(a.shell, "purchase.order.line", "create").isEmpty(); }));
        const int line = store.search("purchase.order.line", QJsonArray{QJsonArray{"order_id", "=", 18},
                                                                        QJsonArray{"product_id", "=", tomato}}).value(0);
        QVERIFY(line > 0);
        const QJsonObject stored = store.record("purchase.order.line", line);
        QCOMPARE(stored.value("product_uom").toInt(), product.value("uom_po_id").toInt());
        QCOMPARE(stored.value("taxes_id"), product.value("supplier_taxes_id"));
        QCOMPARE(stored.value("product_qty").toDouble(), 5.0);
        QCOMPARE(stored.value("price_unit").toDouble(), 2.5);
        double rate = 0;
        for (const QJsonValue& tax : product.value("supplier_taxes_id").toArray())
            rate += store.record("account.tax", tax.toInt()).value("amount").toDouble();
        QVERIFY(rate > 0);
        QCOMPARE(store.record("purchase.order", 18).value("amount_tax").toDouble(),
                 std::round((taxBefore + 5 * 2.5 * rate) * 100) / 100);
        QCOMPARE(unknownFields(a.shell), QStringList());
    }

    void anOpenedLineChangesOnlyItsQuantityAndPrice_data() { versionRows(); }

    void anOpenedLineChangesOnlyItsQuantityAndPrice()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00018"));
        QVERIFY(d);
        const QJsonObject before = a.shell.server().store().record("purchase.order.line", 32);

        d->list()->tapRow(rowWhere(d->list(), "id", 32));
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("qty"));
        QCOMPARE(d->currentProductName(), QStringLiteral("Wheelbarrow 100 L"));
        QCOMPARE(d->keypadQtyInput()->value(), 4.0);
        QCOMPARE(d->keypadPriceInput()->value(), 46.0);

        // Back from the quantity leads to the products, also for an opened
        // line; another product chosen there is the one written.
        d->prevBtn()->click();
        QCOMPARE(d->currentState(), QStringLiteral("product"));
        d->productSearchInput()->setText(QStringLiteral("GT-PRUNE"));
        QTest::keyClick(d->productSearchInput(), Qt::Key_Return);
        QVERIFY(a.productsRead(d, 1));
        d->productList()->tapRow(0);
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("qty"));
        QVERIFY(PurchaseApp::press(d, d->keypadQtyInput(), QStringLiteral("7")));
        QVERIFY(PurchaseApp::press(d, d->keypadPriceInput(), QStringLiteral("C44.25")));
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        d->datePlannedInput()->setDate(QDate(2030, 1, 1));
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy(); }));

        const auto saves = callsOf(a.shell, "purchase.order.line", "write");
        QCOMPARE(saves.size(), 1);
        QCOMPARE(idsOf(saves.first().ids), QJsonArray{32});
        const QList<int> pruners =
            a.shell.server().store().search("product.product", QJsonArray{QJsonArray{"default_code", "=", "GT-PRUNE"}});
        QCOMPARE(pruners.size(), 1);
        const QJsonObject pruner = a.shell.server().store().record("product.product", pruners.first());
        QCOMPARE(saves.first().values.value("product_qty"), QJsonValue(7));
        QCOMPARE(saves.first().values.value("price_unit"), QJsonValue(44.25));
        QCOMPARE(saves.first().values.value("product_id").toInt(), pruners.first());
        QCOMPARE(saves.first().values.value("name"), pruner.value("name_template"));
        // The new product's taxes come along.
        QCOMPARE(saves.first().values.value("taxes_id"), QJsonValue(QJsonArray{QJsonArray{6, 0, pruner.value("supplier_taxes_id")}}));
        QCOMPARE(callsOf(a.shell, "purchase.order.line", "onchange_product_id").size(), 1);
        QVERIFY(callsOf(a.shell, "purchase.order.line", "create").isEmpty());
        const QJsonObject after = a.shell.server().store().record("purchase.order.line", 32);
        QCOMPARE(after.value("product_id").toInt(), pruners.first());
        QVERIFY(after.value("product_id") != before.value("product_id"));
        QCOMPARE(after.value("date_planned"), before.value("date_planned"));
        QCOMPARE(rowTexts(d->list(), rowWhere(d->list(), "id", 32)),
                 (QStringList{pruner.value("name_template").toString(), nfText(7), "Unit(s)", nfText(44.25),
                              nfText(309.75)}));
        // The grid of a new read has no line selected: the add button's
        // next line is a new one.
        QCOMPARE(d->list()->selectedIndex(), -1);
    }

    void confirmingWaitsForTheServersResult_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("opened");
        QTest::newRow("6.1 new") << "6.1" << false;
        QTest::newRow("6.1 opened") << "6.1" << true;
        QTest::newRow("8.0 new") << "8.0" << false;
        QTest::newRow("8.0 opened") << "8.0" << true;
    }

    void confirmingWaitsForTheServersResult()
    {
        QFETCH(QString, version);
        QFETCH(bool, opened);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        const QString method = opened ? QStringLiteral("write") : QStringLiteral("create");
        a.shell.server().registerMethod("purchase.order.line", method, [](FakeCall&) -> QJsonValue {
            throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("This order is locked."));
        });
        if (opened) {
            d->list()->tapRow(0);
            settle();
            QVERIFY(PurchaseApp::press(d, d->keypadQtyInput(), QStringLiteral("C5")));
            QVERIFY(PurchaseApp::press(d, d->keypadPriceInput(), QString()));
        } else {
            QVERIFY(a.enterNewLine(d, QStringLiteral("GT-SPADE"), QStringLiteral("5"), QStringLiteral("2")));
        }
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        OdooService* writer = opened ? static_cast<OdooService*>(d->oeSaveLine()) : d->oeCreateLine();
        QSignalSpy errors(writer, &OdooService::oeError);
        const int lineReads = readsOf(a.shell, "purchase.order.line").size();
        d->nextBtn()->click();
        QVERIFY(errors.wait(10000));
        settle();
        QTest::qWait(50);
        settle();
        // The step stays, with what was entered, and shows the server's
        // reason; the screen takes the next try.
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        QCOMPARE(d->keypadQtyInput()->value(), 5.0);
        QVERIFY(waitUntil([&] { return platform::Toast::isShowing(); }));
        QVERIFY(platform::Toast::currentText().contains(QStringLiteral("This order is locked.")));
        QCOMPARE(platform::Toast::currentText(), writer->status());
        QVERIFY(!d->busyIndicator()->busy());
        QCOMPARE(readsOf(a.shell, "purchase.order.line").size(), lineReads);
        QCOMPARE(callsOf(a.shell, "purchase.order.line", method).size(), 1);
        // Another try goes out with the same values.
        d->nextBtn()->click();
        QVERIFY(errors.wait(10000));
        const auto tries = callsOf(a.shell, "purchase.order.line", method);
        QCOMPARE(tries.size(), 2);
        QCOMPARE(tries.last().values, tries.first().values);
    }

    // The keypads in the locale: a second separator is refused with a
    // message, the numbers typed go to the server; an opened line shows
    // them in the locale's form and keys typed after that extend them.
    void keypadNumbersInTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "de_DE", "C"})
            QTest::newRow(locale) << locale;
    }

    void keypadNumbersInTheLocale()
    {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        PurchaseApp a(QStringLiteral("8.0"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        QSignalSpy refused(d->keypadQtyInput(), &KeypadInput::refused);
        QVERIFY(a.enterNewLine(d, QStringLiteral("GT-SPADE"), QStringLiteral("1..5"), QStringLiteral("1250.5")));
        QCOMPARE(refused.count(), 1);
        QVERIFY(platform::Toast::currentText().contains(QStringLiteral("not a number")));
        QCOMPARE(d->keypadPriceInput()->text(), QLocale().toString(1250.5));
        QCOMPARE(d->currentState(), QStringLiteral("misc"));
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy(); }));
        const auto creates = callsOf(a.shell, "purchase.order.line", "create");
        QCOMPARE(creates.size(), 1);
        QCOMPARE(creates.first().values.value("product_qty").toDouble(), 1.5);
        QCOMPARE(creates.first().values.value("price_unit").toDouble(), 1250.5);

        const int id = a.shell.server().store().allIds("purchase.order.line").last();
        d->list()->tapRow(rowWhere(d->list(), "id", id));
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("qty"));
        QCOMPARE(d->keypadQtyInput()->text(), QLocale().toString(1.5));
        QVERIFY(PurchaseApp::press(d, d->keypadQtyInput(), QStringLiteral("5")));
        QVERIFY(PurchaseApp::press(d, d->keypadPriceInput(), QStringLiteral("5")));
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy(); }));
        const auto saves = callsOf(a.shell, "purchase.order.line", "write");
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().values, (QJsonObject{{"product_qty", 1.55}, {"price_unit", 1250.55}}));
        QCOMPARE(a.shell.server().store().record("purchase.order.line", id).value("product_qty").toDouble(), 1.55);
        QLocale::setDefault(before);
    }

    // A new order's screen offers nothing of the lines until the order
    // exists: no lines button, no line step by the title, and no line
    // goes out without its order.
    void noLineBeforeTheOrderExists()
    {
        PurchaseApp a(QStringLiteral("6.1"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        auto* d = a.openNewOrder();
        QVERIFY(d);
        QCOMPARE(d->currentState(), QStringLiteral("new"));
        QVERIFY(!d->inventoryLineBtn()->isVisibleTo(d));
        QVERIFY(!d->actionContent().contains(d->inventoryLineBtn()));
        d->titleGroup()->click();
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("new"));
        for (const char* state : {"list", "product", "qty", "price", "misc"}) {
            d->setCurrentState(QString::fromLatin1(state));
            QCOMPARE(d->currentState(), QStringLiteral("new"));
        }
        settle();
        QVERIFY(readsOf(a.shell, "purchase.order.line").isEmpty());
        QVERIFY(callsOf(a.shell, "purchase.order.line", "create").isEmpty());

        // Once it exists, its lines.
        d->supplierInput()->setData(QJsonArray{23, "Outils Bertrand SA"});
        d->confirmCreateBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list"); }));
        QVERIFY(a.enterNewLine(d, QStringLiteral("GT-SPADE"), QStringLiteral("2"), QStringLiteral("10")));
        QVERIFY(d->actionContent().contains(d->inventoryLineBtn()));
        QVERIFY(d->inventoryLineBtn()->isVisibleTo(d));
    }

    void aScannedCodeWaitsForTheReturnKey()
    {
        // Declared before the app so that it outlives it, since locals are destroyed in reverse
        // order, and registered before any screen is built.
        platform::FakeBarcodeScannerFacility facility(true);
        platform::setBarcodeScanner(&facility);
        PurchaseApp a(QStringLiteral("6.1"));
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        d->addBtn()->click();
        // The scan button writes into the input it's bound to, so this link has to hold before a
        // scanned code can arrive in the search.
        QCOMPARE(d->scanBtn()->inputControl(), d->productSearchInput());
        d->scanBtn()->click();
        settle();
        QVERIFY(facility.scanner());
        facility.scanner()->read(QStringLiteral("IR-HOSE25"));
        QCOMPARE(d->productSearchInput()->text(), QStringLiteral("IR-HOSE25"));
        // Longer than the input's own delay, so a search started by the scanned text would have
        // shown up in the log by now.
        QTest::qWait(SearchInput::kDelayMs + 150);
        settle();
        QVERIFY(readsOf(a.shell, "product.product").isEmpty());
        QTest::keyClick(d->productSearchInput(), Qt::Key_Return);
        QVERIFY(a.productsRead(d, 1));
        // Index 1 is the first condition after the "|" and index 2 within it is the search text.
        QCOMPARE(readsOf(a.shell, "product.product").first().params.value("domain").toArray().at(1).toArray().at(2).toString(),
                 QStringLiteral("IR-HOSE25"));
    }

    void removesTheSelectedLine_data() { versionRows(); }

    void removesTheSelectedLine()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        PurchaseOrderDetailView* d = a.openOrder(QStringLiteral("PO00019"));
        QVERIFY(d);
        // Nothing without a selected line.
        d->deleteLine();
        QVERIFY(callsOf(a.shell, "purchase.order.line", "unlink").isEmpty());

        const int row = rowWhere(d->list(), "id", 35);
        // The tap opens the quantity step but also selects the row, and the removal from there
        // works on that selection.
        d->list()->tapRow(row);
        settle();
        QCOMPARE(d->currentState(), QStringLiteral("qty"));
        d->deleteLine();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy()
                                       && rowWhere(d->list(), "id", 35) < 0; }));
        const auto unlinks = callsOf(a.shell, "purchase.order.line", "unlink");
        QCOMPARE(unlinks.size(), 1);
        // An unlink takes this route on both versions, unlike create, which goes through call_kw
        // on 8.0.
        QCOMPARE(unlinks.first().route, QStringLiteral("/web/dataset/call"));
        QCOMPARE(idsOf(unlinks.first().ids), QJsonArray{35});
        QCOMPARE(d->list()->count(), 1);
        QVERIFY(!a.shell.server().store().exists("purchase.order.line", 35));
    }

    // A new order ------------------------------------------------------------------------------

    void aNewOrderWithoutSupplierShowsTheServersReason_data() { versionRows(); }

    void aNewOrderWithoutSupplierShowsTheServersReason()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        auto* d = a.openNewOrder();
        QVERIFY(d);
        QCOMPARE(d->currentState(), QStringLiteral("new"));
        const int orders = a.shell.server().store().allIds("purchase.order").size();
        d->confirmCreateBtn()->click();
        QVERIFY(waitUntil([&] { return platform::Toast::isShowing(); }));
        const auto creates = callsOf(a.shell, "purchase.order", "create");
        QCOMPARE(creates.size(), 1);
        QVERIFY(!creates.first().values.contains("partner_id"));
        QVERIFY(callsOf(a.shell, "purchase.order", "onchange_partner_id").isEmpty());
        QVERIFY(platform::Toast::currentText().startsWith(QStringLiteral("Error:")));
        QCOMPARE(platform::Toast::currentText(), d->oeCreateNew()->status());
        QVERIFY(platform::Toast::currentText().contains(QStringLiteral("partner_")));
        QCOMPARE(platform::Toast::remainingTime() > platform::Toast::durationMs(platform::Toast::Short), true);
        QCOMPARE(d->currentState(), QStringLiteral("new"));
        QCOMPARE(a.shell.server().store().allIds("purchase.order").size(), orders);
    }

    void aNewOrderOfTheChosenSupplierOpensItsLines_data() { versionRows(); }

    void aNewOrderOfTheChosenSupplierOpensItsLines()
    {
        QFETCH(QString, version);
        PurchaseApp a(version);
        QVERIFY2(a.shell.erp.error().isEmpty(), qPrintable(a.shell.erp.error()));
        QVERIFY(a.ordersRead(1));
        auto* d = a.openNewOrder();
        QVERIFY(d);
        d->supplierInput()->setData(QJsonArray{23, "Outils Bertrand SA"});
        QCOMPARE(d->supplierInput()->selectedID(), 23u);
        d->confirmCreateBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list"); }));
        const auto creates = callsOf(a.shell, "purchase.order", "create");
        QCOMPARE(creates.size(), 1);
        QCOMPARE(creates.first().values.value("partner_id").toInt(), 23);
        const int id = int(d->oeCreateNew()->lastCreatedID());
        QVERIFY(id > 0);
        QCOMPARE(d->orderInfo().value("id").toInt(), id);
        const FakeModelStore& store = a.shell.server().store();
        const QJsonObject order = store.record("purchase.order", id);
        QCOMPARE(order.value("state").toString(), QStringLiteral("draft"));
        // What the server's own onchanges give: the supplier's purchase
        // pricelist (and on 6.1 its address), and the destination of the
        // warehouse or, on 8.0, of the default incoming picking type.
        const QJsonObject supplier = store.record("res.partner", 23);
        QCOMPARE(order.value("pricelist_id").toInt(), supplier.value("property_product_pricelist_purchase").toInt());
        if (version == QLatin1String("6.1")) {
            const QList<int> addresses = store.search("res.partner.address", QJsonArray{QJsonArray{"partner_id", "=", 23}});
            QCOMPARE(addresses.size(), 1);
            QCOMPARE(order.value("partner_address_id").toInt(), addresses.first());
        }
        if (version == QLatin1String("8.0")) {
            const QList<int> incoming = store.search("stock.picking.type", QJsonArray{QJsonArray{"code", "=", "incoming"}});
            QVERIFY(!incoming.isEmpty());
            QCOMPARE(order.value("picking_type_id").toInt(), incoming.first());
            QCOMPARE(order.value("location_id").toInt(),
                     store.record("stock.picking.type", incoming.first()).value("default_location_dest_id").toInt());
        } else {
            const int warehouse = store.allIds("stock.warehouse").value(0);
            QCOMPARE(order.value("warehouse_id").toInt(), warehouse);
            QCOMPARE(order.value("location_id").toInt(),
                     store.record("stock.warehouse", warehouse).value("lot_input_id").toInt());
        }
        QCOMPARE(unknownFields(a.shell), QStringList());
        QVERIFY(!platform::Toast::isShowing());

        // Its lines: none yet; a line goes to the new order.
        QVERIFY(a.linesRead(d, 1));
        QCOMPARE(readsOf(a.shell, "purchase.order.line").last().params.value("domain").toArray(),
                 (QJsonArray() << QJsonArray{"order_id", "=", id}));
        QCOMPARE(d->list()->count(), 0);
        QVERIFY(a.enterNewLine(d, QStringLiteral("GT-SPADE"), QStringLiteral("2"), QStringLiteral("10")));
        d->nextBtn()->click();
        QVERIFY(waitUntil([&] { return d->currentState() == QLatin1String("list") && !d->oeLines()->busy()
                                       && d->list()->count() == 1; }));
        QCOMPARE(callsOf(a.shell, "purchase.order.line", "create").first().values.value("order_id").toInt(), id);

        // Back on the order list, the new draft is there.
        QVERIFY(a.shell.navigator()->popView());
        a.shell.navigator()->finishTransition();
        QVERIFY(a.ordersRead(2));
        QVERIFY(rowWhere(a.orders->list(), "id", id) >= 0);
    }

    // The point of sale ---------------------------------------------------------------------------

    void posLoadsTheProductFormView_data() { versionRows(); }

    void posLoadsTheProductFormView()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        QVERIFY(shell.navigator()->pushView(QStringLiteral("views.apps.POSAppView"),
                                            QVariant::fromValue(QJsonArray{QJsonObject(), QJsonValue()})));
        shell.navigator()->finishTransition();
        auto* pos = qobject_cast<POSAppView*>(shell.navigator()->activeView());
        QVERIFY(pos);
        QVERIFY(waitUntil([&] { return !pos->oeProductView()->busy() && pos->oeProductView()->model() == "product.product"; }));
        QCOMPARE(pos->title(), QString());
        QCOMPARE(shell.shownTitle(), QString());
        QVERIFY(pos->oeProductView()->fieldNames().contains(QStringLiteral("name")));
        if (version == QLatin1String("6.1")) {
            const auto loads = shell.requests(QStringLiteral("/web/view/load"));
            QCOMPARE(loads.size(), 1);
            const QJsonObject p = loads.first().params;
            QCOMPARE(p.value("model").toString(), QStringLiteral("product.product"));
            QCOMPARE(p.value("view_id"), QJsonValue(false));
            QCOMPARE(p.value("view_type").toString(), QStringLiteral("form"));
            QCOMPARE(p.value("toolbar"), QJsonValue(true));
        } else {
            QList<FakeRequestLogEntry> loads;
            for (const auto& e : shell.requests(QStringLiteral("/web/dataset/call_kw*"))) {
                if (e.params.value("method").toString() == QLatin1String("fields_view_get"))
                    loads << e;
            }
            QCOMPARE(loads.size(), 1);
            QCOMPARE(loads.first().params.value("model").toString(), QStringLiteral("product.product"));
            const QJsonArray args = loads.first().params.value("args").toArray();
            QCOMPARE(args.at(0), QJsonValue(false));
            QCOMPARE(args.at(1).toString(), QStringLiteral("form"));
        }
        // Nothing is built from it, and the controls do nothing.
        const int requests = shell.server().requestLog().size();
        pos->btnIncomingShipment()->click();
        settle();
        QCOMPARE(shell.server().requestLog().size(), requests);
        QCOMPARE(shell.navigator()->activeView(), pos);

        // A second screen on 6.1 takes the view from the cache.
        QVERIFY(shell.navigator()->popView());
        shell.navigator()->finishTransition();
        QVERIFY(shell.navigator()->pushView(QStringLiteral("views.apps.POSAppView")));
        shell.navigator()->finishTransition();
        auto* again = qobject_cast<POSAppView*>(shell.navigator()->activeView());
        QVERIFY(again);
        QVERIFY(waitUntil([&] { return !again->oeProductView()->busy() && again->oeProductView()->model() == "product.product"; }));
        if (version == QLatin1String("6.1"))
            QCOMPARE(shell.requests(QStringLiteral("/web/view/load")).size(), 1);
    }
};

// Supplies main() with an application object and runs the class. As the Q_OBJECT class is defined
// in this source file and not in a header, the generated moc code has to be included after it.
QTEST_MAIN(TestAppsPurchase)
#include "tst_apps_purchase.moc"
