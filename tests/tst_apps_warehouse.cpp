// The warehouse picking screens against the demo server on 6.1 and 8.0:
// the entry buttons and the picking reads they start (exact requests), the
// search, the move list with its label rules, the quantity to process by
// keypad and slider with the progress sums, the location steps and their
// saves, and do_partial with what it sends and what the server then holds.

#include "ShellHomeTestSupport.h"
#include "StockTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/KeypadInput.h"
#include "components/SearchInput.h"
#include "components/ZBarScanButton.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "components/DateTimeFormatter.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "TimeUtils.h"
#include "PlatformFakes.h"
#include "platform/BarcodeScanner.h"
#include "components/DataGrid.h"
#include "views/apps/warehouse/WMPickingDetailView.h"
#include "views/apps/warehouse/WMPickingSelectView.h"
#include "views/apps/warehouse/WMProgressIndicator.h"
#include "views/apps/warehouse/WarehouseManagementAppView.h"
#include "views/apps/warehouse/WarehouseTexts.h"
#include "FakeFault.h"

#include <QPointer>
#include <QLabel>
#include <QSet>
#include <QPropertyAnimation>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <cmath>

using namespace shelltest;

namespace {

// Drives the warehouse screens through button clicks, row taps and keys, then checks what the
// widgets show, what the server logged and what its record store holds. Tests that need a server
// build a fresh one for each data row, most often through Warehouse, whose helpers chain entry
// button, picking row and move row. Those helpers return null or false when a step does not
// arrive, so a test checks the result before it goes on. The route names here filter the request
// log. Many tests compare exact request counts, so one extra read by a screen is enough to fail
// them.
const QString kRead = QStringLiteral("/web/dataset/search_read");
const QString kCallKw = QStringLiteral("/web/dataset/call_kw");
const QString kSave = QStringLiteral("/web/dataset/save");

// Filters the logged search_read requests by the model in their parameters and keeps the order of
// the log, which is why tests can take first() as the opening read and last() as the latest one.
QList<FakeRequestLogEntry> readsOf(ShellApp& shell, const QString& model)
{
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(kRead)) {
        if (entry.params.value(QStringLiteral("model")).toString() == model)
            found.append(entry);
    }
    return found;
}

// Filters by method name alone, so calls of the same name on different models are counted
// together. Where the model matters, the test compares it separately. A call that ends in an error
// reply is counted too, as processFailureKeepsTheScreen relies on.
QList<FakeRequestLogEntry> callsOf(ShellApp& shell, const QString& method)
{
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(kCallKw)) {
        if (entry.params.value(QStringLiteral("method")).toString() == method)
            found.append(entry);
    }
    return found;
}

// Adds only the version column. Tests whose expected fields or calls also differ by version
// declare their own columns and rows instead.
void addVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << QStringLiteral("6.1");
    QTest::newRow("7.0") << QStringLiteral("7.0");
    QTest::newRow("8.0") << QStringLiteral("8.0");
}


// The row of grid whose first column reads text; -1 when none.
int gridRow(const DataGrid* grid, const QString& text, int column = 0)
{
    // The text must match exactly, and the first match wins. With several moves of one product, as
    // in everyMovePaged, the topmost of them is the one found.
    for (int row = 0; row < grid->count(); ++row) {
        if (grid->cellText(row, column) == text)
            return row;
    }
    return -1;
}

// A mouse tap on the row's first cell.
bool tapGridRow(DataGrid* grid, int row)
{
    // The -1 that gridRow returns for a missing text gives no valid index, so a failed lookup ends
    // here as false instead of becoming a click on some other place.
    const QModelIndex cell = grid->model()->index(row, 0);
    if (!cell.isValid() || !grid->isVisible())
        return false;
    // visualRect is in viewport coordinates and can lie outside the visible part for a row further
    // down, where the click would miss. The row is therefore scrolled into view first.
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    return true;
}

// One server, one shell and the warehouse entry screen, with the steps a worker takes from there.
// The helpers only navigate and wait; what was sent or stored is left for the tests to compare.
struct Warehouse
{
    // When the server reports an error, the constructor stops early and entry stays null. Tests
    // look at shell.erp.error() first, so that the failure message names the cause and not just a
    // null pointer.
    explicit Warehouse(const QString& version)
        : shell(version)
    {
        if (!shell.erp.error().isEmpty())
            return;
        shell.navigator()->pushView(QString::fromLatin1(WarehouseManagementAppView::className),
                                    QVariant::fromValue(QJsonArray{QJsonObject{}, QJsonValue::Null}));
        // The transition is ended before the active view is asked for, so that no test goes on in
        // the middle of it. The cast that follows yields null if some other view is on top.
        shell.navigator()->finishTransition();
        entry = qobject_cast<WarehouseManagementAppView*>(shell.navigator()->activeView());
    }

    // Runs frames, then waits for service's reply and runs the frames that follow.
    bool answered(OdooService* service)
    {
        // True means only that the service came to rest, not that the reply was a good one. The
        // failure tests use this for error replies and for replies that never came, and check the
        // outcome themselves.
        settle();
        if (!testsupport::waitIdle(*service))
            return false;
        settle();
        return true;
    }

    // Taps the entry button and waits for the opening read.
    WMPickingSelectView* openKind(BaseButton* button)
    {
        // Returns null both when another view than the select screen is active and when its read
        // does not come to an end, so callers need only one check.
        button->click();
        shell.navigator()->finishTransition();
        auto* select = qobject_cast<WMPickingSelectView*>(shell.navigator()->activeView());
        if (!select || !answered(select->oeList()))
            return nullptr;
        return select;
    }

    // Taps the picking's row and waits for its moves.
    WMPickingDetailView* openPicking(WMPickingSelectView* select, const QString& name)
    {
        // The row is found by the picking's name in the first column. A picking missing from the
        // list, for instance because its state is not among those read, gives null here.
        if (!tapGridRow(select->list(), gridRow(select->list(), name)))
            return nullptr;
        // The frames run before the transition is finished, so that whatever the tap sets off has
        // had its turn when the active view is taken.
        settle();
        shell.navigator()->finishTransition();
        auto* detail = qobject_cast<WMPickingDetailView*>(shell.navigator()->activeView());
        if (!detail || !answered(detail->oeList()))
            return nullptr;
        return detail;
    }

    // The detail screen of picking name, reached through the delivery orders
    // (or kind's button).
    WMPickingDetailView* detailOf(const QString& name, BaseButton* kind = nullptr)
    {
        // A default argument cannot use the member entry, so a null kind stands for the delivery
        // orders button and is resolved here.
        if (!entry)
            return nullptr;
        WMPickingSelectView* select = openKind(kind ? kind : entry->btnDeliveryOrder());
        return select ? openPicking(select, name) : nullptr;
    }

    // Taps the move's row and waits for its picture.
    bool openMove(WMPickingDetailView* detail, const QString& product)
    {
        // The list's first column holds the product's name, not the move's own name, so product is
        // what has to be passed: the move named "Rakes by the dozen" is opened by the name of
        // product 3.
        if (!tapGridRow(detail->list(), gridRow(detail->list(), product)))
            return false;
        // Waiting for the picture alone would not show that the step changed, so the state must be
        // "detail" as well.
        return answered(detail->oeProductImage()) && detail->currentState() == QLatin1String("detail");
    }

    // Digits, and "." for the point key (whatever the locale's separator).
    void press(WMPickingDetailView* detail, const QString& keys)
    {
        // Digits are found by their label, the point by its object name, because the label of that
        // key may be a comma. Frames run once after the last key, so a test that needs the values
        // between two keys calls this twice, as progressSums does with "1" and then ".5".
        for (const QChar key : keys) {
            BaseButton* button = key == QLatin1Char('.') ? detail->keypadInput()->findChild<BaseButton*>("keyPoint")
                                                          : detail->keypadInput()->key(QString(key));
            button->click();
        }
        settle();
    }

    // The server's own records. Tests plant data here before a screen reads it, and look here
    // afterwards to see what a request really changed. Relations are held as plain ids, unlike the
    // id and name pairs the screens get.
    FakeModelStore& store() { return shell.server().store(); }

    ShellApp shell;
    // Set by the constructor once the entry screen is active. It stays null after a server error,
    // which detailOf checks before it uses a button.
    WarehouseManagementAppView* entry = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test and, where a slot of the same name ending in _data
// exists, once for each row it adds. The tests share no server, so one test's processed pickings
// or planted moves do not appear in another's data.
class TestAppsWarehouse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryButtonsReadTheirKind_data();
    void entryButtonsReadTheirKind();
    void selectScreenRefusesOtherData_data();
    void selectScreenRefusesOtherData();
    void searchAndRows_data();
    void searchAndRows();
    void moveListAndLabels_data();
    void moveListAndLabels();
    void moveInItsOwnUnit_data();
    void moveInItsOwnUnit();
    void quantityByKeypadAndSlider();
    void progressSums();
    void processSendsPartialData_data();
    void processSendsPartialData();
    void averageCostWithoutPrice_data();
    void averageCostWithoutPrice();
    void processFailureKeepsTheScreen_data();
    void processFailureKeepsTheScreen();
    void locationSteps_data();
    void locationSteps();
    void locationSaveFailure_data();
    void locationSaveFailure();
    void everyMovePaged();
    void keypadReadsBackItsText_data();
    void keypadReadsBackItsText();
    void nothingToProcess();
    void pickingListFailureShowsWhy_data();
    void pickingListFailureShowsWhy();
    void mediumDateForm_data();
    void mediumDateForm();
};

// Entry buttons --------------------------------------------------------------------------

void TestAppsWarehouse::entryButtonsReadTheirKind_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QJsonArray>("kindLeaf");
    QTest::addColumn<QJsonArray>("states");
    // The expected pickings in the order the list shows them. The request asks for no sort order,
    // so this is the order in which the server sends them.
    QTest::addColumn<QStringList>("names");
    // 6.1 and 7.0 process waiting (confirmed) pickings too; 8.0 transfers
    // ready and partially available ones (OUT/00053 is partially available
    // there) and has picking type codes instead of the picking's type.
    const QJsonArray older{"assigned", "confirmed"};
    const QJsonArray v80{"assigned", "partially_available"};
    // The two older versions differ here only in the partner field: 6.1 names an address
    // (address_id) where 7.0 already has partner_id. Type leaf, states and listed pickings are the
    // same.
    for (const char* version : {"6.1", "7.0"}) {
        const QString partner = QLatin1String(version) == QLatin1String("6.1") ? "address_id" : "partner_id";
        QTest::addRow("%s incoming", version) << QString::fromLatin1(version) << "btnIncomingShipment" << "in" << partner
                                              << QJsonArray{"type", "=", "in"} << older << QStringList{"IN/00015"};
        QTest::addRow("%s delivery", version) << QString::fromLatin1(version) << "btnDeliveryOrder" << "out" << partner
                                              << QJsonArray{"type", "=", "out"} << older
                                              << QStringList{"OUT/00054", "OUT/00053"};
        QTest::addRow("%s internal", version) << QString::fromLatin1(version) << "btnInternalMove" << "internal" << partner
                                              << QJsonArray{"type", "=", "internal"} << older
                                              << QStringList{"INT/00003", "INT/00002"};
    }
    QTest::addRow("8.0 incoming") << "8.0" << "btnIncomingShipment" << "in" << "partner_id"
                                  << QJsonArray{"picking_type_code", "=", "incoming"} << v80 << QStringList{"IN/00015"};
    QTest::addRow("8.0 delivery") << "8.0" << "btnDeliveryOrder" << "out" << "partner_id"
                                  << QJsonArray{"picking_type_code", "=", "outgoing"} << v80
                                  << QStringList{"OUT/00054", "OUT/00053"};
    // INT/00003 is expected only for 6.1 and 7.0, whose state list includes confirmed pickings.
    // The 8.0 row would fail if the screen sent the older states there.
    QTest::addRow("8.0 internal") << "8.0" << "btnInternalMove" << "internal" << "partner_id"
                                  << QJsonArray{"picking_type_code", "=", "internal"} << v80 << QStringList{"INT/00002"};
}

void TestAppsWarehouse::entryButtonsReadTheirKind()
{
    QFETCH(QString, version);
    QFETCH(QString, button);
    QFETCH(QString, type);
    QFETCH(QString, partner);
    QFETCH(QJsonArray, kindLeaf);
    QFETCH(QJsonArray, states);
    QFETCH(QStringList, names);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    QVERIFY(wh.entry);
    // The pattern covers every dataset route: the entry screen must read nothing on its own. That
    // makes the single read counted further down the one started by the tap.
    QVERIFY(wh.shell.requests(QStringLiteral("/web/dataset/*")).isEmpty());
    // The entry screen has no title; the select screen shows its button's.
    QCOMPARE(wh.entry->title(), QString());
    QCOMPARE(wh.shell.shownTitle(), QString());

    // The button is looked up by its object name, the same id from which the select screen learns
    // the picking kind.
    auto* tapped = wh.entry->findChild<BaseButton*>(button);
    QVERIFY(tapped);
    WMPickingSelectView* select = wh.openKind(tapped);
    QVERIFY(select);
    QCOMPARE(select->title(), tapped->label());
    QCOMPARE(select->pickingType(), type);

    const auto reads = readsOf(wh.shell, QStringLiteral("stock.picking"));
    QCOMPARE(reads.size(), 1);
    const QJsonObject p = reads.first().params;
    // JSON arrays compare in order, so the fields must be sent in just this sequence. Adding a
    // column to the list means changing this line too.
    QCOMPARE(p.value("fields").toArray(), (QJsonArray{"id", "name", "origin", partner, "date", "min_date"}));
    // The domain is in prefix form: the "|" joins only the two leaves after it, and the rest are
    // joined by "and". It reads as state and kind and (name or origin), with "%" as the keyword
    // before any search. Because of the "or", a picking without an origin is still listed by its
    // name, as OUT/HALF in progressSums is.
    QCOMPARE(p.value("domain").toArray(),
             (QJsonArray{QJsonArray{"state", "in", states}, kindLeaf,
                         "|", QJsonArray{"name", "ilike", "%"}, QJsonArray{"origin", "ilike", "%"}}));
    // The domain names only fields the version has (min_date is a field
    // of the picking in every version).
    QCOMPARE(lackingFields(wh.shell), QStringList());
    QCOMPARE(p.value("limit").toInt(), 20);
    QCOMPARE(p.value("offset").toInt(), 0);
    // toString() gives an empty text for a missing key as well, so only the check with contains
    // tells an empty sort that was sent from one that was left out.
    QVERIFY(p.contains("sort"));
    QCOMPARE(p.value("sort").toString(), QString());
    // The session id travels in the parameters for 6.1 and 7.0 and must be absent for 8.0.
    QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));

    // Rows are collected from top to bottom and compared as a whole list, so a missing picking, an
    // extra one or a changed order fails alike.
    QStringList listed;
    for (int row = 0; row < select->list()->count(); ++row)
        listed << select->list()->cellText(row, 0);
    QCOMPARE(listed, names);
}

void TestAppsWarehouse::selectScreenRefusesOtherData_data()
{
    // The number picks what is handed to the select screen as its data. In each case the screen
    // must open, stay empty, send no read and still be left normally.
    QTest::addColumn<int>("kind");
    QTest::newRow("no data") << 0;
    QTest::newRow("a record") << 1;
    QTest::newRow("a button subclass") << 2;
    QTest::newRow("a button of another id") << 3;
}

void TestAppsWarehouse::selectScreenRefusesOtherData()
{
    QFETCH(int, kind);
    ShellApp shell(QStringLiteral("6.1"));
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    // The subclass carries a picking kind's id: only the class decides.
    ZBarScanButton scan;
    // This button has the right id but the wrong class, and the next one the right class but the
    // wrong id. Each therefore fails just one of the two conditions the screen sets.
    scan.setObjectName(QStringLiteral("btnDeliveryOrder"));
    BaseButton other(QStringLiteral("Other"));
    other.setObjectName(QStringLiteral("btnOther"));
    // For kind 0 nothing is assigned and the variant stays invalid, which is the case of a screen
    // pushed without data.
    QVariant data;
    if (kind == 1)
        data = QVariant::fromValue(QJsonObject{{"id", "btnDeliveryOrder"}, {"label", "Delivery"}});
    else if (kind == 2)
        data = QVariant::fromValue<QObject*>(&scan);
    else if (kind == 3)
        data = QVariant::fromValue<QObject*>(&other);
    shell.navigator()->pushView(QString::fromLatin1(WMPickingSelectView::className), data);
    shell.navigator()->finishTransition();
    auto* select = qobject_cast<WMPickingSelectView*>(shell.navigator()->activeView());
    QVERIFY(select);
    settle();
    // A request that must not happen cannot be waited for. The pause gives a wrongly started read
    // time to reach the log before the log is checked.
    QTest::qWait(50);
    QVERIFY(shell.requests(kRead).isEmpty());
    QCOMPARE(select->list()->count(), 0);
    QCOMPARE(select->title(), QString());
    // Popped while both buttons still exist: they are locals declared after shell and are
    // destroyed before it, so the view should not outlast them.
    QVERIFY(shell.navigator()->popView());
    shell.navigator()->finishTransition();
}

// Search and rows --------------------------------------------------------------------------

void TestAppsWarehouse::searchAndRows_data()
{
    addVersions();
}

void TestAppsWarehouse::searchAndRows()
{
    QFETCH(QString, version);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    WMPickingSelectView* select = wh.openKind(wh.entry->btnDeliveryOrder());
    QVERIFY(select);

    // Rows: name, origin, the partner's (6.1: the address's) name as the
    // server's data holds it, the date in the medium form.
    const int row = gridRow(select->list(), QStringLiteral("OUT/00054"));
    QVERIFY(row >= 0);
    const QJsonObject record = select->list()->itemAt(row).toObject();
    QCOMPARE(select->list()->cellText(row, 1), QStringLiteral("SO060"));
    // The expected texts come from the server's records and not from the screen's own copy, so a
    // wrong column or a wrong relation shows up as a difference.
    const QJsonObject stored = wh.store().record("stock.picking", 54);
    const QString partnerField = version == QLatin1String("6.1") ? "address_id" : "partner_id";
    const int partnerId = stored.value(partnerField).toInt();
    QVERIFY(partnerId > 0);
    // The related model is taken from the field's definition because it depends on the version:
    // address_id and partner_id need not point to the same model, and an id looked up in the wrong
    // one would give another name.
    const QString relation = wh.store().model("stock.picking")->fields.value(partnerField).toObject().value("relation").toString();
    QCOMPARE(select->list()->cellText(row, 2), wh.store().record(relation, partnerId).value("name").toString());
    // Two empty texts would pass the comparison above, so the cell is also required to hold
    // something. The date column gets the same double check.
    QVERIFY(!select->list()->cellText(row, 2).isEmpty());
    DateTimeFormatter formatter;
    // The expected text is made with the screens' own date helper, so this line checks that the
    // right field is shown in that form. The form itself is tested in mediumDateForm.
    QCOMPARE(select->list()->cellText(row, 3),
             warehouse::formatMediumDate(formatter, TimeUtils::parseDate(record.value("date").toString())));
    QVERIFY(!select->list()->cellText(row, 3).isEmpty());
    // A picking without origin, address or date shows empty cells.
    QCOMPARE(select->dateText(QJsonObject{{"date", false}}), QString());

    // A committed search reads again with its text as the keyword.
    select->searchBtn()->click();
    settle();
    SearchCallout* callout = select->searchCallout();
    QVERIFY(callout->isOpen());
    // Typed in lower case on purpose: ilike ignores case, so "so058" finds origin SO058. The name
    // OUT/00053 does not contain the text, so the row found proves that the origin is searched
    // too.
    callout->searchInput()->setText(QStringLiteral("so058"));
    callout->searchBtn()->click();
    QVERIFY(wh.answered(select->oeList()));
    QVERIFY(!callout->isOpen());
    auto reads = readsOf(wh.shell, QStringLiteral("stock.picking"));
    QCOMPARE(reads.size(), 2);
    // Positions in the domain: 0 is the state leaf, 1 the kind, 2 the "|", 3 the name and 4 the
    // origin. The keyword has to replace "%" in both of the last two.
    const QJsonArray domain = reads.last().params.value("domain").toArray();
    QCOMPARE(domain.at(3).toArray(), (QJsonArray{"name", "ilike", "so058"}));
    QCOMPARE(domain.at(4).toArray(), (QJsonArray{"origin", "ilike", "so058"}));
    QCOMPARE(select->list()->count(), 1);
    QCOMPARE(select->list()->cellText(0, 0), QStringLiteral("OUT/00053"));

    // Closed without commit: nothing is read.
    select->searchBtn()->click();
    settle();
    QVERIFY(callout->isOpen());
    callout->closeBtn()->click();
    settle();
    // Again a pause for something that must not happen: closing the callout may not start a third
    // read.
    QTest::qWait(30);
    QCOMPARE(readsOf(wh.shell, QStringLiteral("stock.picking")).size(), 2);

    // A row opens its picking; coming back reads nothing again.
    WMPickingDetailView* detail = wh.openPicking(select, QStringLiteral("OUT/00053"));
    QVERIFY(detail);
    QCOMPARE(detail->pickingData().value("name").toString(), QStringLiteral("OUT/00053"));
    QVERIFY(wh.shell.navigator()->popView());
    wh.shell.navigator()->finishTransition();
    settle();
    // The pointer comparison shows that this is the same view as before, not a new one of its
    // kind. That is why the search result, one row, is still there without another read.
    QCOMPARE(wh.shell.navigator()->activeView(), select);
    QCOMPARE(readsOf(wh.shell, QStringLiteral("stock.picking")).size(), 2);
    QCOMPARE(select->list()->count(), 1);
}

// Moves ------------------------------------------------------------------------------------

void TestAppsWarehouse::moveListAndLabels_data()
{
    // The field of the move's quantity in its own unit, and of the picture.
    QTest::addColumn<QString>("version");
    // The quantity field differs because 8.0 keeps the quantity in the move's own unit under
    // product_uom_qty; in the older versions product_qty holds it.
    QTest::addColumn<QString>("qtyField");
    QTest::addColumn<QString>("imageField");
    QTest::newRow("6.1") << "6.1" << "product_qty" << "product_image";
    QTest::newRow("7.0") << "7.0" << "product_qty" << "image_medium";
    QTest::newRow("8.0") << "8.0" << "product_uom_qty" << "image_medium";
}

void TestAppsWarehouse::moveListAndLabels()
{
    QFETCH(QString, version);
    QFETCH(QString, qtyField);
    QFETCH(QString, imageField);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // One move without quantity, unit or locations: its cells stay empty.
    wh.store().putRecord("stock.move", {{"id", 900}, {"name", "Loose"}, {"product_id", 2}, {qtyField, 0},
                                        {"product_uom", false}, {"location_id", false}, {"location_dest_id", false},
                                        {"picking_id", 53}, {"state", "confirmed"}});
    // Opened only after move 900 is stored, because the screen reads its moves once, on opening.
    // With the two moves the picking already has, this makes the three rows expected below.
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00053"));
    QVERIFY(detail);
    // The title is the picking's name, a blank and its origin. progressSums covers the case
    // without an origin, where the blank remains.
    QCOMPARE(detail->title(), QStringLiteral("OUT/00053 SO058"));
    QCOMPARE(detail->currentState(), QStringLiteral("list"));
    QVERIFY(detail->listGroup()->isVisible());
    QVERIFY(!detail->inventoryLineBtn()->isVisible());

    const auto reads = readsOf(wh.shell, QStringLiteral("stock.move"));
    QCOMPARE(reads.size(), 1);
    const QJsonObject p = reads.first().params;
    // product_move_qty is not among the fields read. It is the quantity to process, which the
    // screen itself adds to each move with a start value of 0.
    QCOMPARE(p.value("fields").toArray(), (QJsonArray{"name", "product_id", qtyField, "product_uom",
                                                      "location_id", "location_dest_id", "company_id"}));
    QCOMPARE(p.value("domain").toArray(), (QJsonArray{QJsonArray{"picking_id", "=", 53}}));
    QCOMPARE(p.value("limit").toInt(), 20);
    QCOMPARE(p.value("offset").toInt(), 0);
    QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));

    DataGrid* grid = detail->list();
    QCOMPARE(grid->count(), 3);
    for (const QJsonValue& move : detail->moves())
        QCOMPARE(move.toObject().value("product_move_qty"), QJsonValue(0.0));
    NumberFormatter nf;
    const int tulips = gridRow(grid, QStringLiteral("Tulip Bulbs (pack of 25)"));
    QVERIFY(tulips >= 0);
    // The grid row leads to the move's id and the id to the stored record, so the expected
    // quantity is the server's and no number of the demo data is repeated here.
    const QJsonObject tulipMove = wh.store().record("stock.move", jsonv::toInt(jsonv::get(grid->itemAt(tulips), "id")));
    QCOMPARE(grid->cellText(tulips, 1), nf.format(tulipMove.value(qtyField).toDouble()));
    QCOMPARE(grid->cellText(tulips, 2), nf.format(0));
    QCOMPARE(grid->cellText(tulips, 3), QStringLiteral("Unit(s)"));
    QCOMPARE(grid->cellText(tulips, 4), QStringLiteral("Stock"));
    QCOMPARE(grid->cellText(tulips, 5), QStringLiteral("Customers"));
    // Sought by id, because the list shows product names and "Loose" is only the name of the move.
    int looseRow = -1;
    for (int row = 0; row < grid->count(); ++row) {
        if (jsonv::toInt(jsonv::get(grid->itemAt(row), "id")) == 900)
            looseRow = row;
    }
    QVERIFY(looseRow >= 0);
    // A move's own quantity of 0 leaves its cell empty, while a quantity to process of 0 is
    // written out, as column 2 of the tulip row shows. The unit and both locations arrive as false
    // here and must not appear as a text such as "false".
    QCOMPARE(grid->cellText(looseRow, 1), QString());
    QCOMPARE(grid->cellText(looseRow, 3), QString());
    QCOMPARE(grid->cellText(looseRow, 4), QString());
    QCOMPARE(grid->cellText(looseRow, 5), QString());

    // Opening a move fills the detail step and reads its product's picture.
    QVERIFY(wh.openMove(detail, QStringLiteral("Tulip Bulbs (pack of 25)")));
    QCOMPARE(detail->productNameDisplay()->text(), QStringLiteral("Tulip Bulbs (pack of 25)"));
    QCOMPARE(detail->productQtyDisplay()->text(), nf.format(tulipMove.value(qtyField).toDouble()));
    QCOMPARE(detail->productUOMDisplay()->text(), QStringLiteral("Unit(s)"));
    QCOMPARE(detail->productMoveUOMDisplay()->text(), QStringLiteral("Unit(s)"));
    QCOMPARE(detail->productMoveQtyDisplay()->text(), QStringLiteral("0"));
    QCOMPARE(detail->sourceDisplay()->text(), QStringLiteral("Stock"));
    QCOMPARE(detail->destinationDisplay()->text(), QStringLiteral("Customers"));
    // Slider and keypad start from the move's quantity to process, which is still 0, and not from
    // the quantity the move asks for.
    QCOMPARE(detail->qtySliderInput()->value(), 0);
    QCOMPARE(detail->keypadInput()->value(), 0.0);
    QVERIFY(detail->detailGroup()->isVisible());
    QVERIFY(!detail->listGroup()->isVisible());
    QVERIFY(detail->inventoryLineBtn()->isVisible());
    // One read per opened move, limited to one record and to the picture field alone. The name and
    // quantities shown in the detail step come from the move already in the list.
    const auto pictures = readsOf(wh.shell, QStringLiteral("product.product"));
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().params.value("fields").toArray(), (QJsonArray{imageField}));
    QCOMPARE(pictures.first().params.value("domain").toArray(), (QJsonArray{QJsonArray{"id", "=", 10}}));
    QCOMPARE(pictures.first().params.value("limit").toInt(), 1);
    QVERIFY(!detail->productImage()->pixmap().isNull());

    // A product without a picture clears the one shown before.
    detail->inventoryLineBtn()->click();
    QCOMPARE(detail->currentState(), QStringLiteral("list"));
    // openMove returns only after the picture read has ended, so an empty pixmap here means that
    // the tulip picture, shown a moment ago, was removed by the reply without one.
    QVERIFY(wh.openMove(detail, QStringLiteral("Pruning Shears")));
    QVERIFY(detail->productImage()->pixmap().isNull());
    QCOMPARE(lackingFields(wh.shell), QStringList());
}

// A move counted in another unit than its product's (2 Dozen of a product
// kept in units): the screen shows and processes the move's own quantity,
// which 8.0 keeps apart from the quantity in the product's unit.
void TestAppsWarehouse::moveInItsOwnUnit_data()
{
    addVersions();
}

void TestAppsWarehouse::moveInItsOwnUnit()
{
    QFETCH(QString, version);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // The expected values are looked up in the store: the product, the dozen and the unit the
    // product is kept in. The category check makes sure that the two units can be converted into
    // each other at all.
    const QJsonObject product = wh.store().record("product.product", 3);
    const QJsonObject dozen = wh.store().record("product.uom", 2);
    const QJsonObject unit = wh.store().record("product.uom", product.value("uom_id").toInt());
    QCOMPARE(dozen.value("category_id"), unit.value("category_id"));
    QJsonObject move{{"name", "Rakes by the dozen"}, {"product_id", 3}, {"product_uom", 2}, {"location_id", 10},
                     {"location_dest_id", 5}, {"picking_id", 54}, {"state", "assigned"}, {"company_id", 1}};
    // As each version stores it: 8.0 adds the quantity in the product's unit.
    const double inProductUnit = 2 / dozen.value("factor").toDouble() * unit.value("factor").toDouble();
    // With a factor of 1/12 for the dozen and 1 for the unit, the quantity in the product's unit
    // is 2 / (1/12) * 1 = 24. On 8.0 the two fields then hold 2 and 24, so a screen that reads or
    // processes the wrong one gives itself away.
    if (version == QLatin1String("8.0")) {
        move.insert("product_uom_qty", 2);
        move.insert("product_qty", inProductUnit);
    } else {
        move.insert("product_qty", 2);
    }
    // The store hands back the id it gave to the new move. It is kept because the check at the end
    // reads this same record, which must not have been split.
    const int id = wh.store().putRecord("stock.move", move);
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    NumberFormatter nf;
    const int row = gridRow(detail->list(), product.value("name").toString());
    QVERIFY(row >= 0);
    QCOMPARE(detail->list()->cellText(row, 1), nf.format(2));
    QCOMPARE(detail->list()->cellText(row, 3), dozen.value("name").toString());
    QVERIFY(wh.openMove(detail, product.value("name").toString()));
    QCOMPARE(detail->productQtyDisplay()->text(), nf.format(2));
    // The slider ends at the move's own quantity, 2 dozen, and not at the number of single units.
    QCOMPARE(detail->qtySliderInput()->maximum(), 2);
    wh.press(detail, QStringLiteral("2"));
    detail->confirmLineBtn()->click();
    // Successful processing closes and deletes the screen. The QPointer turns null at that moment
    // and so serves as the signal to wait for; detail itself must not be used after that.
    QPointer<WMPickingDetailView> alive(detail);
    detail->confirmBtn()->click();
    QTRY_VERIFY(!alive);
    // The whole move went, in its unit: done with its quantity unchanged.
    const QJsonObject after = wh.store().record("stock.move", id);
    QCOMPARE(after.value("state").toString(), QStringLiteral("done"));
    QCOMPARE(after.value(version == QLatin1String("8.0") ? "product_uom_qty" : "product_qty").toDouble(), 2.0);
    QCOMPARE(after.value("product_uom").toInt(), 2);
    QCOMPARE(lackingFields(wh.shell), QStringList());
}

void TestAppsWarehouse::quantityByKeypadAndSlider()
{
    Warehouse wh(QStringLiteral("6.1"));
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00053"));
    QVERIFY(detail);
    QVERIFY(wh.openMove(detail, QStringLiteral("Pruning Shears")));
    // One index serves for the grid's rows and for moves(), which are in the same order. It is
    // kept because opening the other move later changes the selection.
    const int shears = detail->list()->selectedIndex();

    // Keys: "0" is replaced, the quantity follows the keypad.
    wh.press(detail, QStringLiteral("05"));
    // The leading 0 gives way to the next digit, so "0" and "5" read as 5 and not as "05".
    QCOMPARE(detail->keypadInput()->text(), QStringLiteral("5"));
    QCOMPARE(detail->productMoveQtyDisplay()->text(), QStringLiteral("5"));
    QCOMPARE(detail->qtySliderInput()->value(), 5);
    QCOMPARE(detail->moves().at(shears).toObject().value("product_move_qty").toDouble(), 5.0);
    QCOMPARE(detail->moveQty(), 5u);
    // The total covers the whole picking and not only the open move: 16 shears, the slider's
    // maximum checked below, and 12 for the other move make 28.
    QCOMPARE(detail->totalQty(), 28u);

    // Above the move's quantity: taken as entered.
    wh.press(detail, QStringLiteral("0"));
    // The added 0 turns 5 into 50, more than the 16 the move asks for. The slider can only stand
    // at its end, and it must not write its 16 back over the 50 that was typed.
    QCOMPARE(detail->moves().at(shears).toObject().value("product_move_qty").toDouble(), 50.0);
    QCOMPARE(detail->qtySliderInput()->value(), detail->qtySliderInput()->maximum());
    QCOMPARE(detail->qtySliderInput()->maximum(), 16);

    // The slider, moved by the worker, sets the keypad and the quantity.
    detail->qtySliderInput()->setFocus();
    // Real key events move the slider as a user would. Home takes it from 16 to 0, and each Right
    // adds one step, which ends at 2.
    QTest::keyClick(detail->qtySliderInput(), Qt::Key_Home);
    QTest::keyClick(detail->qtySliderInput(), Qt::Key_Right);
    QTest::keyClick(detail->qtySliderInput(), Qt::Key_Right);
    settle();
    QCOMPARE(detail->qtySliderInput()->value(), 2);
    QCOMPARE(detail->keypadInput()->value(), 2.0);
    QCOMPARE(detail->productMoveQtyDisplay()->text(), QStringLiteral("2"));
    QCOMPARE(detail->moves().at(shears).toObject().value("product_move_qty").toDouble(), 2.0);
    QCOMPARE(detail->moveQty(), 2u);

    // Keys after the slider extend its number; the clear key empties it.
    wh.press(detail, QStringLiteral(".5"));
    // The slider's 2 has become the keypad's text, so the point and the 5 are added to it and give
    // 2.5. A keypad that kept its old text would give another number.
    QCOMPARE(detail->moves().at(shears).toObject().value("product_move_qty").toDouble(), 2.5);
    detail->keypadInput()->clearBtn()->click();
    settle();
    // An emptied keypad counts as 0 and is stored in the move at once.
    QCOMPARE(detail->moves().at(shears).toObject().value("product_move_qty").toDouble(), 0.0);
    wh.press(detail, QStringLiteral("7"));

    // Back in the list the row shows it; reopening the move shows it again.
    detail->confirmLineBtn()->click();
    QCOMPARE(detail->currentState(), QStringLiteral("list"));
    NumberFormatter nf;
    QCOMPARE(detail->list()->cellText(shears, 2), nf.format(7));
    QVERIFY(wh.openMove(detail, QStringLiteral("Tulip Bulbs (pack of 25)")));
    // The keypad is loaded from the move that is opened. The 7 typed for the shears must not carry
    // over to the tulips, and it must be back when the shears are opened again.
    QCOMPARE(detail->keypadInput()->value(), 0.0);
    detail->inventoryLineBtn()->click();
    QVERIFY(wh.openMove(detail, QStringLiteral("Pruning Shears")));
    QCOMPARE(detail->keypadInput()->value(), 7.0);
    QCOMPARE(detail->keypadInput()->text(), QStringLiteral("7"));
    QCOMPARE(detail->productMoveQtyDisplay()->text(), QStringLiteral("7"));
    QCOMPARE(detail->qtySliderInput()->value(), 7);
    // Nothing was sent for the quantities.
    QVERIFY(callsOf(wh.shell, QStringLiteral("do_partial")).isEmpty());
}

void TestAppsWarehouse::progressSums()
{
    Warehouse wh(QStringLiteral("6.1"));
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // Two moves of 2.5 units each: 2, then 4.5 cut to 4.
    const int picking = wh.store().putRecord("stock.picking", {{"name", "OUT/HALF"}, {"origin", false}, {"type", "out"},
                                                               {"state", "assigned"}, {"date", false}});
    // Two different products, because openMove finds a row by its product name. Products 1 and 4
    // are the Spade and the Wheelbarrow opened below.
    for (int product : {1, 4})
        wh.store().putRecord("stock.move", {{"name", "Half"}, {"product_id", product}, {"product_qty", 2.5},
                                            {"product_uom", 1}, {"location_id", 10}, {"location_dest_id", 5},
                                            {"picking_id", picking}, {"state", "assigned"}});
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/HALF"));
    QVERIFY(detail);
    // No origin: the name and a blank.
    QCOMPARE(detail->title(), QStringLiteral("OUT/HALF "));

    QVERIFY(wh.openMove(detail, QStringLiteral("Spade, Carbon Steel")));
    wh.press(detail, QStringLiteral("1"));
    // The running sum is cut to a whole number after each move: 0 + 2.5 becomes 2 and 2 + 2.5
    // becomes 4. Adding first and cutting once would give 5 and change all the shares below.
    QCOMPARE(detail->totalQty(), 4u);
    QCOMPARE(detail->moveQty(), 1u);
    // 1 of 4 is 25 percent. The former share is kept next to the new one because the bar's
    // animation starts from it.
    QCOMPARE(detail->percentQty(), 25.0);
    QCOMPARE(detail->prevPercentQty(), 0.0);
    QCOMPARE(detail->progressIndicator()->percent(), 25.0);
    wh.press(detail, QStringLiteral(".5"));
    // The move keeps the exact 1.5; only the progress sum cuts it to 1. That is why the share
    // stays at 25 while the quantity has changed.
    QCOMPARE(detail->moves().at(detail->list()->selectedIndex()).toObject().value("product_move_qty").toDouble(), 1.5);
    QCOMPARE(detail->moveQty(), 1u);
    QCOMPARE(detail->percentQty(), 25.0);

    detail->inventoryLineBtn()->click();
    QVERIFY(wh.openMove(detail, QStringLiteral("Wheelbarrow 100 L")));
    wh.press(detail, QStringLiteral("9"));
    // 1.5 -> 1, then 1 + 9 = 10 of 4.
    QCOMPARE(detail->moveQty(), 10u);
    // The share is not capped at 100: 10 of 4 is reported as 250, and the indicator takes that
    // value as it is.
    QCOMPARE(detail->percentQty(), 250.0);
    QCOMPARE(detail->prevPercentQty(), 25.0);
    QCOMPARE(detail->progressIndicator()->percent(), 250.0);

    // With animations on, efx runs from the former share to the new one.
    platform::Animations::setEnabled(true);
    // Clearing the Wheelbarrow leaves only the Spade's 1.5, counted as 1 of 4. The bar therefore
    // has to run from 250 back to 25.
    detail->keypadInput()->clearBtn()->click();
    settle();
    // Looked at right after the frames, while the animation is still on its way. QTRY_COMPARE then
    // waits until the indicator has reached the end value.
    QCOMPARE(detail->efx()->state(), QAbstractAnimation::Running);
    QCOMPARE(detail->efx()->startValue().toDouble(), 250.0);
    QCOMPARE(detail->efx()->endValue().toDouble(), 25.0);
    QTRY_COMPARE(detail->progressIndicator()->percent(), 25.0);

    // Nothing to count (every quantity 0): the share is no finite number;
    // the indicator takes it at once and draws an empty bar.
    for (QJsonValue move : detail->moves()) {
        // The moves are changed in the grid itself and not on the server, since the screen does
        // not read them again. The total is worked out from these items at the next key.
        QJsonObject changed = move.toObject();
        changed.insert("product_qty", 0);
        detail->list()->setItemAt(gridRow(detail->list(), jsonv::m2oName(changed.value("product_id"))), changed);
    }
    wh.press(detail, QStringLiteral("3"));
    QCOMPARE(detail->totalQty(), 0u);
    // The Spade's 1.5 counts as 1 and the typed 3 is added, which gives 4 against a total of 0.
    // The division yields infinity; with nothing typed it would be 0 by 0, which is not infinite
    // but NaN.
    QCOMPARE(detail->moveQty(), 4u);
    QVERIFY(std::isinf(detail->percentQty()));
    // There is no way to interpolate towards infinity, so the value must be set directly and the
    // animation must not be running.
    QVERIFY(detail->efx()->state() != QAbstractAnimation::Running);
    QVERIFY(std::isinf(detail->progressIndicator()->percent()));
    QCOMPARE(detail->progressIndicator()->caption(), QStringLiteral("4 / 0"));
    // The switch applies to the whole program, so it is turned off again for the tests that come
    // after this one.
    platform::Animations::setEnabled(false);
}

// Processing -------------------------------------------------------------------------------------

void TestAppsWarehouse::processSendsPartialData_data()
{
    addVersions();
}

// Two of the three moves of the incoming shipment, one in part: 6.1/7.0
// send do_partial with each product's cost and the company's currency
// (the average-cost Spade keeps its cost: received at its own price),
// 8.0 creates the transfer wizard with one item per move and runs it. On
// every version the processed quantities end done and the rest stays.
void TestAppsWarehouse::processSendsPartialData()
{
    QFETCH(QString, version);
    const bool wizard = version == QLatin1String("8.0");
    const QString qtyField = wizard ? QStringLiteral("product_uom_qty") : QStringLiteral("product_qty");
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // Cost, stock on hand and both moves are copied before anything is processed, because the
    // receipt changes these very records on the server.
    const QJsonObject spade = wh.store().record("product.product", 1);
    const QJsonObject barrow = wh.store().record("product.product", 4);
    const double spadeOnHand = spade.value("qty_available").toDouble();
    const double spadeCost = spade.value("standard_price").toDouble();
    QCOMPARE(spade.value("cost_method").toString(), QStringLiteral("average"));
    QVERIFY(spadeOnHand > 0);
    const QJsonObject m156 = wh.store().record("stock.move", 156);
    const QJsonObject m157 = wh.store().record("stock.move", 157);
    // What must remain of move 157 after 2.5 of it are received. The check that it is above 0
    // guarantees that this really is a partial receipt.
    const double barrowLeft = m157.value(qtyField).toDouble() - 2.5;
    QVERIFY(barrowLeft > 0);
    WMPickingSelectView* select = wh.openKind(wh.entry->btnIncomingShipment());
    QVERIFY(select);
    WMPickingDetailView* detail = wh.openPicking(select, QStringLiteral("IN/00015"));
    QVERIFY(detail);
    QPointer<WMPickingDetailView> alive(detail);
    QVERIFY(wh.openMove(detail, QStringLiteral("Spade, Carbon Steel")));
    // 40 is the whole of move 156, so this move is finished, while 157 is received only in part.
    // Move 158 is never opened and keeps a quantity of 0. The three moves cover the three cases.
    wh.press(detail, QStringLiteral("40"));
    detail->confirmLineBtn()->click();
    QVERIFY(wh.openMove(detail, QStringLiteral("Wheelbarrow 100 L")));
    wh.press(detail, QStringLiteral("2.5"));
    detail->confirmLineBtn()->click();
    detail->confirmBtn()->click();
    settle();
    // The reply closes the screen, back on the pickings.
    QTRY_VERIFY(!alive);
    wh.shell.navigator()->finishTransition();
    // The pointer shows that the worker is back on the same select screen, which the final check
    // of this test needs: it still counts a single read of pickings.
    QCOMPARE(wh.shell.navigator()->activeView(), select);

    const QJsonObject context = wh.shell.erp.session()->context().toObject();
    if (wizard) {
        QVERIFY(callsOf(wh.shell, QStringLiteral("do_partial")).isEmpty());
        const auto creates = callsOf(wh.shell, QStringLiteral("create"));
        QCOMPARE(creates.size(), 1);
        const QJsonObject p = creates.first().params;
        QCOMPARE(p.value("model").toString(), QStringLiteral("stock.transfer_details"));
        // One line of the wizard in the form Odoo uses for creating related records: 0, 0 and the
        // values. Relations go out as plain ids, which is how the store holds them.
        auto item = [](const QJsonObject& m, double qty) {
            return QJsonArray{0, 0, QJsonObject{{"product_id", m.value("product_id")}, {"product_uom_id", m.value("product_uom")},
                                                {"quantity", qty}, {"sourceloc_id", m.value("location_id")},
                                                {"destinationloc_id", m.value("location_dest_id")}}};
        };
        // Moves without a quantity are left out: 158 has no item here. 69 is the id of IN/00015.
        QCOMPARE(p.value("args").toArray(),
                 (QJsonArray{QJsonObject{{"picking_id", 69}, {"item_ids", QJsonArray{item(m156, 40), item(m157, 2.5)}}}}));
        // Only the call that creates the wizard carries the active picking in its context, added
        // to the session's own context. The call that runs the wizard, checked below, goes out
        // with the session's context alone.
        QJsonObject active = context;
        active.insert("active_model", "stock.picking");
        active.insert("active_ids", QJsonArray{69});
        active.insert("active_id", 69);
        QCOMPARE(p.value("kwargs").toObject(), (QJsonObject{{"context", active}}));
        const QList<int> wizards = wh.store().allIds("stock.transfer_details");
        QCOMPARE(wizards.size(), 1);
        const auto runs = callsOf(wh.shell, QStringLiteral("do_detailed_transfer"));
        QCOMPARE(runs.size(), 1);
        // The wizard must be run under the id it was created with, so the expected argument is
        // taken from the store and not written as a number.
        QCOMPARE(runs.first().params.value("args").toArray(), (QJsonArray{QJsonArray{wizards.first()}}));
        QCOMPARE(runs.first().params.value("kwargs").toObject(), (QJsonObject{{"context", context}}));
    } else {
        const auto calls = callsOf(wh.shell, QStringLiteral("do_partial"));
        QCOMPARE(calls.size(), 1);
        const QJsonObject p = calls.first().params;
        QCOMPARE(p.value("model").toString(), QStringLiteral("stock.picking"));
        const QJsonValue currency = wh.store().record("res.company", 1).value("currency_id");
        QVERIFY(currency.toInt() > 0);
        // Each processed move has a key made of "move" and its id, and its values repeat that id.
        // Price and currency belong to the line because the server values the receipt with them;
        // averageCostWithoutPrice shows what happens when they are absent.
        const QJsonObject partial{
            {"move156", QJsonObject{{"move_id", 156}, {"product_id", 1}, {"product_qty", 40}, {"product_uom", 1},
                                    {"product_price", spadeCost}, {"product_currency", currency}}},
            {"move157", QJsonObject{{"move_id", 157}, {"product_id", 4}, {"product_qty", 2.5}, {"product_uom", 1},
                                    {"product_price", barrow.value("standard_price")}, {"product_currency", currency}}},
        };
        // The picking is passed as a list of ids with one entry, followed by the quantities. The
        // comparison is exact, so an entry for move 158 would fail it.
        QCOMPARE(p.value("args").toArray(), (QJsonArray{QJsonArray{69}, partial}));
        QCOMPARE(p.value("kwargs").toObject(), (QJsonObject{{"context", context}}));
        QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));
        // The costs and currencies were read just before.
        QCOMPARE(readsOf(wh.shell, QStringLiteral("product.product")).last().params.value("fields").toArray(),
                 (QJsonArray{"id", "standard_price"}));
        QCOMPARE(readsOf(wh.shell, QStringLiteral("res.company")).size(), 1);
    }

    // The processed quantities went to a done back order; the rest stays.
    QCOMPARE(wh.store().record("stock.move", 156).value("state").toString(), QStringLiteral("done"));
    // The move received in part keeps its id and the remaining quantity and stays with the
    // picking. The 2.5 that were received are no longer in it.
    QCOMPARE(wh.store().record("stock.move", 157).value(qtyField).toDouble(), barrowLeft);
    QCOMPARE(wh.store().record("stock.move", 157).value("state").toString(), QStringLiteral("assigned"));
    QCOMPARE(wh.store().record("stock.move", 158).value("state").toString(), QStringLiteral("assigned"));
    const int backorder = wh.store().record("stock.picking", 69).value("backorder_id").toInt();
    QVERIFY(backorder > 0);
    QCOMPARE(wh.store().record("stock.picking", backorder).value("state").toString(), QStringLiteral("done"));
    // The move received in full is not split: the record itself passes to the back order.
    QCOMPARE(wh.store().record("stock.move", 156).value("picking_id").toInt(), backorder);
    if (!wizard) {
        // Received at its own cost, the average-cost product keeps it:
        // (cost x on hand + cost x 40) / (on hand + 40).
        const double averaged = (spadeCost * spadeOnHand + spadeCost * 40) / (spadeOnHand + 40);
        QCOMPARE(wh.store().record("product.product", 1).value("standard_price").toDouble(), averaged);
    }
    QCOMPARE(lackingFields(wh.shell), QStringList());
    // The list is not read again.
    QCOMPARE(readsOf(wh.shell, QStringLiteral("stock.picking")).size(), 1);
}

// What do_partial values an average-cost product with: without a price the
// server averages the receipt in at 0 (the fake does as 6.1/7.0 do).
void TestAppsWarehouse::averageCostWithoutPrice_data()
{
    // 8.0 has no row here because its pickings are processed through the transfer wizard and not
    // through do_partial.
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("7.0") << "7.0";
}

void TestAppsWarehouse::averageCostWithoutPrice()
{
    QFETCH(QString, version);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    const QJsonObject spade = wh.store().record("product.product", 1);
    const double onHand = spade.value("qty_available").toDouble();
    const double cost = spade.value("standard_price").toDouble();
    QVERIFY(onHand > 0 && cost > 0);
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("IN/00015"), wh.entry->btnIncomingShipment());
    QVERIFY(detail);
    // The same structure the screen sends, but without product_price and product_currency, so that
    // the effect of their absence can be measured.
    const QJsonObject partial{{"move156", QJsonObject{{"move_id", 156}, {"product_id", 1}, {"product_qty", 10}, {"product_uom", 1}}}};
    // A processed picking closes its screen, and the service with it.
    const QPointer<OdooDatasetCallKw> call = detail->oeDoPartial();
    // Called on the service directly, since the confirm button would have the costs read and added
    // first.
    call->call_kw("stock.picking", "do_partial", QJsonArray{QJsonArray{69}, partial}, wh.shell.erp.session()->context());
    // A null pointer counts as finished: if the reply closes the screen, the service is gone, and
    // asking it whether it is busy would read a deleted object.
    QVERIFY(QTest::qWaitFor([&] { return !call || !call->busy(); }, 10000));
    settle();
    // The new units come in at a price of 0, so the old value is spread over more pieces. With a
    // cost of 20 and 30 on hand, 10 more give 20 * 30 / 40 = 15.
    QCOMPARE(wh.store().record("product.product", 1).value("standard_price").toDouble(), cost * onHand / (onHand + 10));
}

void TestAppsWarehouse::processFailureKeepsTheScreen_data()
{
    // The call that starts the processing, the one that fails, and why.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("message");
    // For 6.1 the first call is also the one that fails. For 8.0 the wizard is still created and
    // only running it is refused, so the two names differ.
    QTest::newRow("6.1 refused") << "6.1" << "do_partial" << "do_partial" << "Not today.";
    // Unreserved in the meantime: 8.0 transfers only ready pickings.
    QTest::newRow("8.0 no longer ready") << "8.0" << "create" << "do_detailed_transfer"
                                         << "You cannot transfer a picking in state 'confirmed'.";
}

void TestAppsWarehouse::processFailureKeepsTheScreen()
{
    QFETCH(QString, version);
    QFETCH(QString, first);
    QFETCH(QString, failing);
    QFETCH(QString, message);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // Only 6.1 needs a method that refuses. For 8.0 the fake's own check of the picking's state
    // produces the error.
    if (version == QLatin1String("6.1")) {
        wh.shell.server().registerMethod("stock.picking", "do_partial", [](FakeCall&) -> QJsonValue {
            throw FakeFault::exceptOsv(QStringLiteral("Warning!"), QStringLiteral("Not today."));
        });
    }
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    // The state is changed only after the screen is open. The 8.0 list reads assigned and
    // partially available pickings, so a picking confirmed beforehand could not have been opened
    // from it.
    if (version == QLatin1String("8.0"))
        wh.store().write("stock.picking", {54}, QJsonObject{{"state", "confirmed"}});
    QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
    wh.press(detail, QStringLiteral("2"));
    detail->confirmLineBtn()->click();
    detail->confirmBtn()->click();
    // Costs (6.1) or the wizard (8.0) first, then the processing call.
    QTRY_COMPARE(callsOf(wh.shell, failing).size(), 1);
    QVERIFY(wh.answered(detail->oeDoPartial()));
    QCOMPARE(wh.shell.navigator()->activeView(), detail);
    QVERIFY(detail->busyIndicator()->isVisible());
    // The indicator may put more words around the server's message, so the message only has to be
    // contained. If it is not, the whole status is printed.
    QVERIFY2(detail->busyIndicator()->status().contains(message), qPrintable(detail->busyIndicator()->status()));
    const int hose = gridRow(detail->list(), QStringLiteral("Garden Hose 25 m"));
    QCOMPARE(detail->moves().at(hose).toObject().value("product_move_qty").toDouble(), 2.0);

    // No reply at all: still there, the quantities kept.
    wh.shell.server().setFailure(kCallKw, FakeOdooServer::Failure::DropBeforeReply);
    // Confirmed again without typing anything: the 2 kept in the move is enough to start the
    // processing a second time.
    detail->confirmBtn()->click();
    settle();
    // Counted by the first call of the chain, because the lost reply stops it there: on 8.0 the
    // wizard's creation fails and do_detailed_transfer is not sent again. On 6.1 the costs come by
    // search_read, which is not affected, so do_partial is reached.
    QTRY_COMPARE(callsOf(wh.shell, first).size(), 2);
    // Either of the two services may be the one with the lost reply, depending on the version, so
    // both must be at rest before the screen is checked.
    QTRY_VERIFY(!detail->oeDoPartial()->busy() && !detail->oeTransfer()->busy());
    settle();
    QCOMPARE(wh.shell.navigator()->activeView(), detail);
    QCOMPARE(detail->moves().at(hose).toObject().value("product_move_qty").toDouble(), 2.0);
    QCOMPARE(wh.store().record("stock.move", 129).value("state").toString(), QStringLiteral("assigned"));
}

// Locations ------------------------------------------------------------------------------------------

void TestAppsWarehouse::locationSteps_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("source");
    QTest::newRow("6.1 source") << "6.1" << true;
    QTest::newRow("6.1 destination") << "6.1" << false;
    QTest::newRow("8.0 source") << "8.0" << true;
    QTest::newRow("8.0 destination") << "8.0" << false;
}

void TestAppsWarehouse::locationSteps()
{
    QFETCH(QString, version);
    QFETCH(bool, source);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
    // The source and destination steps have the same parts under different names. Picking them
    // once here lets the same body check both, down to the field that is saved.
    const QString field = source ? QStringLiteral("location_id") : QStringLiteral("location_dest_id");
    QWidget* group = source ? detail->sourceGroup() : detail->destinationGroup();
    QLabel* display = source ? detail->sourceDisplay() : detail->destinationDisplay();
    QLineEdit* input = source ? detail->srcSearchInput() : detail->dstSearchInput();
    DataGrid* locations = source ? detail->srcList() : detail->dstList();
    OdooDataset* search = source ? detail->oeSrc() : detail->oeDst();
    OdooDatasetSave* save = source ? detail->oeSrcUpdate() : detail->oeDstUpdate();
    BaseButton* cancel = source ? detail->srcCancelBtn() : detail->dstCancelBtn();
    const QString step = source ? QStringLiteral("src") : QStringLiteral("dst");
    QCOMPARE((source ? detail->srcScanBtn() : detail->dstScanBtn())->inputControl(), input);

    // Showing the step empties its input and lists locations of every usage.
    input->setText(QStringLiteral("left over"));
    QTest::mouseClick(group, Qt::LeftButton);
    QCOMPARE(detail->currentState(), step);
    QCOMPARE(input->text(), QString());
    QVERIFY(wh.answered(search));
    auto reads = readsOf(wh.shell, QStringLiteral("stock.location"));
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.last().params.value("fields").toArray(), (QJsonArray{"id", "name"}));
    // An empty text matches every name, and there is no leaf for the usage, so customer and
    // supplier locations are not filtered out. The 14 locations fit into one page of 20.
    QCOMPARE(reads.last().params.value("domain").toArray(), (QJsonArray{QJsonArray{"name", "ilike", ""}}));
    QCOMPARE(reads.last().params.value("limit").toInt(), 20);
    QCOMPARE(locations->count(), 14);

    // A scan fills the input but does not search by itself.
    {
        // The fake scanner lives only inside this block. It is taken out again before the block
        // ends, because the platform would otherwise keep a pointer to a destroyed object.
        platform::FakeBarcodeScannerFacility facility(true);
        platform::setBarcodeScanner(&facility);
        (source ? detail->srcScanBtn() : detail->dstScanBtn())->click();
        settle();
        QVERIFY(facility.scanner());
        facility.scanner()->read(QStringLiteral("Shelf"));
        QCOMPARE(input->text(), QStringLiteral("Shelf"));
        settle();
        QTest::qWait(30);
        platform::setBarcodeScanner(nullptr);
    }
    // Still the one read from showing the step, although the input's text has changed. The pause
    // above gave a wrong search time to appear.
    QCOMPARE(readsOf(wh.shell, QStringLiteral("stock.location")).size(), 1);
    input->clear();

    // Each edit searches again; cancel goes back without a change.
    QTest::keyClicks(input, QStringLiteral("shel"));
    QVERIFY(wh.answered(search));
    reads = readsOf(wh.shell, QStringLiteral("stock.location"));
    // Four letters are typed, but how many searches come of them depends on how fast the replies
    // are. Only a lower limit is certain; what counts is that the last one carries the full text.
    QVERIFY(reads.size() >= 2);
    QCOMPARE(reads.last().params.value("domain").toArray(), (QJsonArray{QJsonArray{"name", "ilike", "shel"}}));
    QCOMPARE(locations->count(), 2);
    cancel->click();
    QCOMPARE(detail->currentState(), QStringLiteral("detail"));
    // A service that has never sent anything has no request address, so this shows that cancelling
    // did not save.
    QVERIFY(save->requestURL().isEmpty());

    // Again: the step is emptied, then a tap saves the move at once.
    QTest::mouseClick(group, Qt::LeftButton);
    // Emptied on every showing, not just the first: "shel" from the cancelled attempt must be
    // gone, or the letters typed next would be added to it.
    QCOMPARE(input->text(), QString());
    QVERIFY(wh.answered(search));
    QTest::keyClicks(input, QStringLiteral("shelf b"));
    QVERIFY(wh.answered(search));
    QCOMPARE(locations->count(), 1);
    // The reply is held back so that the screen can be examined between tap and answer. The route
    // depends on the version, as 6.1 saves through its own route and 8.0 through a write call.
    wh.shell.server().setReplyDelay(version == QLatin1String("6.1") ? kSave : kCallKw, 200);
    QVERIFY(tapGridRow(locations, 0));
    settle();
    QVERIFY(save->busy());
    // Before the reply: the display and the move already show it.
    QCOMPARE(display->text(), QStringLiteral("Shelf B"));
    const int hose = detail->list()->selectedIndex();
    // The move takes on the pair of id and name, the form in which the server sends a relation, so
    // the list can show the new name without another read.
    QCOMPARE(detail->moves().at(hose).toObject().value(field), (QJsonValue(QJsonArray{12, "Shelf B"})));
    // Display and move change at once, but the step is left only when the reply arrives.
    QCOMPARE(detail->currentState(), step);
    QVERIFY(wh.answered(save));
    QCOMPARE(detail->currentState(), QStringLiteral("detail"));
    wh.shell.server().clearHooks();

    if (version == QLatin1String("6.1")) {
        const auto saves = wh.shell.requests(kSave);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves.first().params.value("model").toString(), QStringLiteral("stock.move"));
        QCOMPARE(saves.first().params.value("id").toInt(), 129);
        // Only the changed field is sent. Other values of the move, such as a quantity to process,
        // must not travel with a location.
        QCOMPARE(saves.first().params.value("data").toObject(), (QJsonObject{{field, 12}}));
    } else {
        const auto writes = callsOf(wh.shell, QStringLiteral("write"));
        QCOMPARE(writes.size(), 1);
        QCOMPARE(writes.first().params.value("args").toArray(), (QJsonArray{QJsonArray{129}, QJsonObject{{field, 12}}}));
    }
    QCOMPARE(save->status(), QStringLiteral("Saved"));
    QCOMPARE(wh.store().record("stock.move", 129).value(field).toInt(), 12);
    QCOMPARE(display->text(), QStringLiteral("Shelf B"));

    // The location stays even though the screen is left without processing.
    QVERIFY(wh.shell.navigator()->popView());
    wh.shell.navigator()->finishTransition();
    QVERIFY(callsOf(wh.shell, QStringLiteral("do_partial")).isEmpty());
    QCOMPARE(wh.store().record("stock.move", 129).value(field).toInt(), 12);
}

void TestAppsWarehouse::locationSaveFailure_data()
{
    addVersions();
}

void TestAppsWarehouse::locationSaveFailure()
{
    QFETCH(QString, version);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // Replacing write is enough for every version: the save route of 6.1 ends in the same model
    // method, so one handler refuses both ways of saving.
    wh.shell.server().registerMethod("stock.move", "write", [](FakeCall&) -> QJsonValue {
        throw FakeFault::accessError(QStringLiteral("Not allowed"));
    });
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
    const int hose = detail->list()->selectedIndex();
    // Kept as the move's whole value, id and name, so that the later comparisons show it was put
    // back completely and not just its text.
    const QJsonValue before = detail->moves().at(hose).toObject().value("location_id");

    QTest::mouseClick(detail->sourceGroup(), Qt::LeftButton);
    QVERIFY(wh.answered(detail->oeSrc()));
    QTest::keyClicks(detail->srcSearchInput(), QStringLiteral("shelf a"));
    QVERIFY(wh.answered(detail->oeSrc()));
    QVERIFY(tapGridRow(detail->srcList(), 0));
    QVERIFY(wh.answered(detail->oeSrcUpdate()));
    // An error reply still ends the step; the move keeps the location the
    // server has.
    QCOMPARE(detail->currentState(), QStringLiteral("detail"));
    QCOMPARE(detail->sourceDisplay()->text(), QStringLiteral("Stock"));
    // The tap had already shown the new shelf in the move and its display. The error reply must
    // undo both, or the list would claim a location the server refused.
    QCOMPARE(detail->moves().at(hose).toObject().value("location_id"), before);
    QCOMPARE(wh.store().record("stock.move", 129).value("location_id").toInt(), 10);

    // No reply: the step stays, the move and its display are as before;
    // cancel leads back.
    wh.shell.server().setFailure(version == QLatin1String("6.1") ? kSave : kCallKw,
                                 FakeOdooServer::Failure::DropBeforeReply);
    // The search still works in this second round: it uses search_read, while the failure is set
    // only on the route that saves.
    QTest::mouseClick(detail->sourceGroup(), Qt::LeftButton);
    QVERIFY(wh.answered(detail->oeSrc()));
    QTest::keyClicks(detail->srcSearchInput(), QStringLiteral("shelf a"));
    QVERIFY(wh.answered(detail->oeSrc()));
    QVERIFY(tapGridRow(detail->srcList(), 0));
    QVERIFY(wh.answered(detail->oeSrcUpdate()));
    // Unlike an error reply, a lost one leaves the worker in the step, so that the tap can be
    // repeated or cancelled.
    QCOMPARE(detail->currentState(), QStringLiteral("src"));
    QCOMPARE(detail->sourceDisplay()->text(), QStringLiteral("Stock"));
    QCOMPARE(detail->moves().at(hose).toObject().value("location_id"), before);
    detail->srcCancelBtn()->click();
    QCOMPARE(detail->currentState(), QStringLiteral("detail"));
}

// A picking with more moves than a page: every move is read, page by page,
// and shown once they are all in.
void TestAppsWarehouse::everyMovePaged()
{
    Warehouse wh(QStringLiteral("6.1"));
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    const int picking = wh.store().putRecord("stock.picking", {{"name", "INT/BIG"}, {"origin", "Big move"},
                                                               {"type", "internal"}, {"state", "confirmed"}});
    for (int i = 0; i < 45; ++i)
        wh.store().putRecord("stock.move", {{"name", QStringLiteral("Line %1").arg(i)}, {"product_id", 1 + i % 3},
                                            {"product_qty", 1}, {"product_uom", 1}, {"location_id", 10},
                                            {"location_dest_id", 11}, {"picking_id", picking},
                                            {"state", "confirmed"}});
    // The ids come straight from the store, without any page limit, and are what the screen's rows
    // are measured against.
    const QList<int> held = wh.store().search("stock.move", QJsonArray{QJsonArray{"picking_id", "=", picking}});
    QCOMPARE(held.size(), 45);
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("INT/BIG"), wh.entry->btnInternalMove());
    QVERIFY(detail);
    // openPicking has waited for the service once, but a picking of this size takes several
    // replies, so the test waits again until the service is at rest.
    QTRY_VERIFY(!detail->oeList()->busy());
    settle();
    QCOMPARE(detail->list()->count(), int(held.size()));
    QSet<int> shown;
    // The row count alone would not notice one move read twice and another one missed. 45 rows
    // together with an equal set of ids rule out both.
    for (const QJsonValue& move : detail->moves())
        shown.insert(jsonv::toInt(jsonv::get(move, "id")));
    QCOMPARE(shown, QSet<int>(held.begin(), held.end()));
    // Three pages of twenty.
    const QList<FakeRequestLogEntry> reads = readsOf(wh.shell, QStringLiteral("stock.move"));
    QCOMPARE(reads.size(), 3);
    // 45 moves arrive as 20, 20 and 5, so the offsets must be 0, 20 and 40. A fourth read after
    // the short page would already fail the size check.
    for (int i = 0; i < reads.size(); ++i)
        QCOMPARE(reads.at(i).params.value("offset").toInt(), 20 * i);
    QVERIFY(wh.openMove(detail, QStringLiteral("Spade, Carbon Steel")));
    wh.press(detail, QStringLiteral("1"));
    // The total includes moves from all three pages: 45 times a quantity of 1.
    QCOMPARE(detail->totalQty(), 45u);
}

// The keypad shows a quantity written back in the locale's form ("1,000",
// "2,5") when a move is opened again; keys added to it read back, and
// do_partial sends the number the keypad shows.
void TestAppsWarehouse::keypadReadsBackItsText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<double>("qty");
    // The same character means different things in these locales: the point separates thousands in
    // German and decimals in US English. "1.000" written by the keypad under de_DE must be read
    // back as a thousand and not as one.
    for (const char* locale : {"en_US", "de_DE", "C"}) {
        QTest::addRow("%s grouped", locale) << locale << "1000" << ".5" << 1000.5;
        QTest::addRow("%s decimals", locale) << locale << "2.5" << "5" << 2.55;
    }
}

void TestAppsWarehouse::keypadReadsBackItsText()
{
    QFETCH(QString, locale);
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(double, qty);
    // A default-constructed QLocale copies the current default, which makes it possible to put it
    // back at the end.
    const QLocale before;
    // Set before the screens are built, because QLocale objects take over the default at their
    // construction and those made earlier would keep the old one.
    QLocale::setDefault(QLocale(locale));
    Warehouse wh(QStringLiteral("6.1"));
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    QPointer<WMPickingDetailView> alive(detail);
    QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
    wh.press(detail, first);
    detail->confirmLineBtn()->click();
    QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
    // The key sequence always uses "." as its point, so it is parsed with the C locale and then
    // written in the locale under test. For de_DE, "2.5" becomes "2,5".
    QCOMPARE(detail->keypadInput()->text(), QLocale().toString(QLocale::c().toDouble(first)));
    wh.press(detail, then);
    // The new keys continue the text that was written back: ".5" after 1000 gives 1000.5, and "5"
    // after 2.5 gives 2.55. A separator read wrongly would be off by far more than rounding.
    QCOMPARE(detail->keypadInput()->value(), qty);
    QCOMPARE(QLocale().toDouble(detail->productMoveQtyDisplay()->text()), qty);
    detail->confirmLineBtn()->click();
    detail->confirmBtn()->click();
    settle();
    QTRY_VERIFY(!alive);
    const auto calls = callsOf(wh.shell, QStringLiteral("do_partial"));
    QCOMPARE(calls.size(), 1);
    // The second argument holds the quantities, keyed by move. Its size of 1 shows that the
    // picking's untouched moves are not sent, and begin() reaches the only entry without knowing
    // its key.
    const QJsonObject partial = calls.first().params.value("args").toArray().at(1).toObject();
    QCOMPARE(partial.size(), 1);
    QCOMPARE(partial.begin().value().toObject().value("product_qty").toDouble(), qty);
    QLocale::setDefault(before);
}

// Every quantity 0 (none typed, or typed and cleared): nothing goes to the
// server, the screen stays and says so.
void TestAppsWarehouse::nothingToProcess()
{
    Warehouse wh(QStringLiteral("6.1"));
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    WMPickingDetailView* detail = wh.detailOf(QStringLiteral("OUT/00054"));
    QVERIFY(detail);
    // Two rounds on one open screen: first with no move touched, then with a 3 that is typed and
    // cleared again. A quantity that returned to 0 must count the same as one never entered.
    for (bool typed : {false, true}) {
        if (typed) {
            QVERIFY(wh.openMove(detail, QStringLiteral("Garden Hose 25 m")));
            wh.press(detail, QStringLiteral("3"));
            detail->keypadInput()->clearBtn()->click();
            settle();
            detail->confirmLineBtn()->click();
        }
        detail->confirmBtn()->click();
        settle();
        QVERIFY(callsOf(wh.shell, QStringLiteral("do_partial")).isEmpty());
        // The empty confirmation must not be taken for a finished one: the view stays active and
        // the worker can go on entering quantities.
        QCOMPARE(wh.shell.navigator()->activeView(), detail);
        QVERIFY(detail->busyIndicator()->isVisible());
        QCOMPARE(detail->busyIndicator()->status(), QStringLiteral("Nothing to process"));
    }
    QCOMPARE(wh.store().record("stock.move", 129).value("state").toString(), QStringLiteral("assigned"));
}

// A failed read of the pickings shows why, as the other screens do.
void TestAppsWarehouse::pickingListFailureShowsWhy_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("errorReply");
    QTest::newRow("6.1 error reply") << "6.1" << true;
    QTest::newRow("8.0 error reply") << "8.0" << true;
    QTest::newRow("6.1 no reply") << "6.1" << false;
}

void TestAppsWarehouse::pickingListFailureShowsWhy()
{
    QFETCH(QString, version);
    QFETCH(bool, errorReply);
    Warehouse wh(version);
    QVERIFY2(wh.shell.erp.error().isEmpty(), qPrintable(wh.shell.erp.error()));
    // The failure is set only after the shell and the entry screen are up, so that it hits the
    // read of the pickings and nothing before it.
    if (errorReply) {
        wh.shell.server().setRouteHandler(kRead, [&](const FakeHttpRequest& r) {
            return wh.shell.server().errorReply(r, FakeFault::accessError("Pickings are closed for stocktaking"));
        });
    } else {
        wh.shell.server().setFailure(kRead, FakeOdooServer::Failure::DropBeforeReply);
    }
    wh.entry->btnDeliveryOrder()->click();
    wh.shell.navigator()->finishTransition();
    auto* select = qobject_cast<WMPickingSelectView*>(wh.shell.navigator()->activeView());
    QVERIFY(select);
    settle();
    QTRY_VERIFY(!select->oeList()->busy());
    settle();
    QCOMPARE(select->list()->count(), 0);
    QVERIFY(select->busyIndicator()->isVisible());
    // The indicator stays visible to carry the message but must no longer be busy, or the screen
    // would look as if it were still loading.
    QVERIFY(!select->busyIndicator()->busy());
    // For an error reply the server's own words must reach the screen. For a lost reply the
    // wording is not laid down, so any text will do.
    if (errorReply)
        QVERIFY2(select->busyIndicator()->status().contains("Pickings are closed for stocktaking"),
                 qPrintable(select->busyIndicator()->status()));
    else
        QVERIFY(!select->busyIndicator()->status().isEmpty());
    QCOMPARE(select->busyIndicator()->status(), select->oeList()->status());
}

// Texts --------------------------------------------------------------------------------------------

void TestAppsWarehouse::mediumDateForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("en_US") << "en_US" << "MMM d, yyyy";
    QTest::newRow("en_GB") << "en_GB" << "d MMM yyyy";
    QTest::newRow("fr_FR") << "fr_FR" << "d MMM yyyy";
}

void TestAppsWarehouse::mediumDateForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, pattern);
    // The pattern depends on the locale passed in and not on the program's default. US English
    // puts the month first and uses a comma, the two others put the day first.
    QCOMPARE(warehouse::mediumDatePattern(QLocale(locale)), pattern);
    // A location arrives as id and full path, and only the part after the last " / " is shown. An
    // empty relation arrives as false, for which the result is an empty text.
    QCOMPARE(warehouse::lastPathPiece(QJsonArray{11, "Physical Locations / WH / Stock / Shelf A"}),
             QStringLiteral("Shelf A"));
    QCOMPARE(warehouse::lastPathPiece(QJsonValue(false)), QString());
}

// Supplies main() with the application object and runs the slots above. The moc file is included
// at the end because a class with Q_OBJECT that is declared in a .cpp file needs its meta-object
// code in the same unit.
QTEST_MAIN(TestAppsWarehouse)
#include "tst_apps_warehouse.moc"
