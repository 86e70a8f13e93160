/*
 * Checks the daily balance charts for stock and accounts against a fake Odoo server, from the
 * requests sent to the rows drawn. Dataset tests seed records, run readHistorical and compare the
 * resulting day rows, written as short texts, with expected ones. Screen tests open a view in a
 * ShellApp, wait for its pickers, click confirm, run one frame and wait for the dataset's sequence
 * of opening reads followed by a period read. Time zone and clock are replaced through scoped
 * objects, which have to be in place before dates are built. Request tests clear the server's log
 * just before the action they measure and then compare whole parameter objects.
 */
#include "ErpFixture.h"
#include "FakeFault.h"
#include "ShellHomeTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/FilterToolbar.h"
#include "components/MobileDateInput.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/MobileSwitchInput.h"
#include "components/buttons/BaseButton.h"
#include "data/ACChartData.h"
#include "itemrenderers/StockMoveItemRenderer.h"
#include "odoo/services/dataset/OdooDatasetAccountMove.h"
#include "odoo/services/dataset/OdooDatasetStockMove.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/DeviceInfo.h"
#include "views/ChartAnalyticsView.h"
#include "views/charts/AccountingMoveAnalyticChartView.h"
#include "views/charts/WarehouseInventoryAnalysisChartView.h"

#include <QLabel>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using shelltest::ShellApp;
using shelltest::settle;
using testsupport::DemoErpFixture;
using testsupport::ScopedClock;
using testsupport::ScopedTimeZone;

namespace {

// Screens are opened by class name, so the same text serves pushView and the catalogue lookup in
// entryNamed.
const QString kStockScreen = QString::fromLatin1(WarehouseInventoryAnalysisChartView::className);
const QString kAccountScreen = QString::fromLatin1(AccountingMoveAnalyticChartView::className);

// Demo locations: Stock (10) with Shelf A (11) and Shelf B (12) below it;
// Suppliers (4), Customers (5), Output (14, beside Stock).
constexpr int kStock = 10;
// A product of the tests' own, so its rows come from the seeded moves alone; the "no moves" case
// expects zeros throughout.
constexpr int kFixtureProduct = 901;
constexpr int kFixtureAccount = 901; // a view account over 902 and 903

// An unknown name gives a default-built entry instead of a failure, so a wrong name shows up
// later, in whatever the caller does with the entry.
CatalogueEntry entryNamed(const QString& name)
{
    for (const CatalogueEntry& e : ACChartData::entries()) {
        if (e.name() == name)
            return e;
    }
    return CatalogueEntry();
}

// Builds one domain condition as [field, operator, value]. The value may be an array itself, as in
// term("state", "in", QJsonArray{"done", "assigned"}), and then stays nested as the third element.
QJsonArray term(const QString& field, const QString& op, const QJsonValue& value)
{
    return QJsonArray{field, op, value};
}

// "yyyy-MM-dd HH:mm" in the current zone.
QDateTime local(const QString& text)
{
    // The parsed moment belongs to the system's zone, so only its date and clock time are used and
    // put into platform::timeZone(). The zone must be set before the call; that is why the data
    // tables carry periods as text and the test bodies convert them.
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    return QDateTime(moment.date(), moment.time(), platform::timeZone());
}

// Twelve significant digits in the 'g' format drop trailing zeros and rounding noise: 5.0 becomes
// "5" and 0.1 + 0.2 becomes "0.3". A missing value also reads as "0", so an absent field can't be
// told from a zero here.
QString num(const QJsonValue& value)
{
    return QString::number(value.toDouble(), 'g', 12);
}

// A stock row as "day in out inVirtual outVirtual balance balanceVirtual",
// with "| min max" when the row carries the rule's limits.
QString stockRow(const QJsonValue& row)
{
    const QJsonObject r = row.toObject();
    QString text = OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(r));
    // The order of this list fixes the order of the numbers in the expected texts. "2014-06-03 0 2
    // 0 2 3 3" means nothing in, 2 out, the same for planned stock, and both balances at 3.
    for (const char* field : {"stockIn", "stockOut", "stockInVirtual", "stockOutVirtual", "balance", "balanceVirtual"})
        text += QLatin1Char(' ') + num(r.value(QLatin1String(field)));
    // One of the two limits is enough to add this part, and the absent one would print as 0. A row
    // without either ends after its balances, which lets the tables tell "no rule" from a rule of
    // 0.
    if (r.contains(QLatin1String("minStock")) || r.contains(QLatin1String("maxStock")))
        text += QStringLiteral(" | ") + num(r.value(QLatin1String("minStock"))) + QLatin1Char(' ')
                + num(r.value(QLatin1String("maxStock")));
    return text;
}

// Gives "day in out balance": "2014-06-01 50 20 30" has 50 in, 20 out and 30 left at the end of
// the day.
QString accountRow(const QJsonValue& row)
{
    const QJsonObject r = row.toObject();
    return OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(r)) + QLatin1Char(' ') + num(r.value("balanceIn"))
           + QLatin1Char(' ') + num(r.value("balanceOut")) + QLatin1Char(' ') + num(r.value("balance"));
}

// Turning rows into texts lets QCOMPARE name the first differing day in a readable form. The
// format argument is stockRow or accountRow.
QStringList rowsOf(const QJsonArray& rows, QString (*format)(const QJsonValue&))
{
    QStringList out;
    for (const QJsonValue& row : rows)
        out << format(row);
    return out;
}

// The `type` tags of records in their order; "-" for an untagged one.
QStringList tagsOf(const QJsonArray& records)
{
    // The order is kept because the tables list tags in the order the moves are read, which is by
    // date.
    QStringList out;
    for (const QJsonValue& r : records) {
        const QJsonValue tag = r.toObject().value(QLatin1String("type"));
        out << (tag.isString() ? tag.toString() : QStringLiteral("-"));
    }
    return out;
}

// Stock moves of the fixture product: "UTC datetime|qty|from|to|state".
void seedMoves(FakeOdooServer& server, const QStringList& moves)
{
    // The product is stored even when the list of moves is empty, since the screens and datasets
    // refer to it by id. Moves are named FIX/1, FIX/2 and so on in list order; untilDayIsNotRead
    // compares those names.
    FakeModelStore& store = server.store();
    store.putRecord("product.product", {{"id", kFixtureProduct}, {"name", "Fixture Widget"}});
    int n = 0;
    for (const QString& move : moves) {
        // Each text needs its five parts, as at() does not accept an index past the end.
        // "2014-06-01 09:00:00|3|10|11|done" moves 3 units from location 10 to 11. The date stays
        // text in UTC, the form in which the domains compare it.
        const QStringList f = move.split(QLatin1Char('|'));
        store.putRecord("stock.move", {{"name", QStringLiteral("FIX/%1").arg(++n)},
                                       {"product_id", kFixtureProduct},
                                       {"product_qty", f.at(1).toDouble()},
                                       {"location_id", f.at(2).toInt()},
                                       {"location_dest_id", f.at(3).toInt()},
                                       {"state", f.at(4)},
                                       {"date", f.at(0)}});
    }
}

// Journal items: "date|account|partner|debit|credit|state".
void seedItems(FakeOdooServer& server, const QStringList& items)
{
    FakeModelStore& store = server.store();
    // The chosen account is a parent of two others, and the seeded items are posted on the
    // children. A read that asked for account 901 alone, without child_of, would therefore find
    // nothing.
    store.putRecord("account.account", {{"id", kFixtureAccount}, {"name", "Fixture"}, {"code", "F"},
                                        {"parent_id", false}, {"type", "view"}});
    store.putRecord("account.account", {{"id", 902}, {"name", "Fixture A"}, {"code", "FA"},
                                        {"parent_id", kFixtureAccount}, {"type", "other"}});
    store.putRecord("account.account", {{"id", 903}, {"name", "Fixture B"}, {"code", "FB"},
                                        {"parent_id", kFixtureAccount}, {"type", "other"}});
    int n = 0;
    for (const QString& item : items) {
        // All six parts must be present. A partner of 0 stands for none and is stored as false,
        // the way Odoo writes an empty relation.
        const QStringList f = item.split(QLatin1Char('|'));
        store.putRecord("account.move.line", {{"name", QStringLiteral("FIX/%1").arg(++n)},
                                              {"date", f.at(0)},
                                              {"account_id", f.at(1).toInt()},
                                              {"partner_id", f.at(2).toInt() ? QJsonValue(f.at(2).toInt()) : false},
                                              {"debit", f.at(3).toDouble()},
                                              {"credit", f.at(4).toDouble()},
                                              {"state", f.at(5)}});
    }
}

// The requests on a route whose params name model; on the call_kw route only
// those of method.
QList<QJsonObject> paramsFor(const QList<FakeRequestLogEntry>& log, const QString& model,
                             const QString& method = QString())
{
    // The log's order is kept, which stockRequests depends on when it compares four opening reads
    // by index. Requests without a model have an empty text here and fall out.
    QList<QJsonObject> out;
    for (const FakeRequestLogEntry& r : log) {
        if (r.params.value("model").toString() != model)
            continue;
        // The call_kw route carries many methods for one model, so read_group has to be picked out
        // there. An empty method switches this test off for routes that serve a single purpose.
        if (!method.isEmpty() && r.params.value("method").toString() != method)
            continue;
        out << r.params;
    }
    return out;
}

// Waits until the dataset's whole sequence has ended.
bool waitSequence(OdooDatasetHistory* dataset)
{
    // busy() is asked once more after the wait, so a dataset that has gone on to its next read
    // does not count as finished. Call this only after the read has begun; with a confirm click
    // that means after the next frame.
    return testsupport::waitIdle(*dataset) && !dataset->busy();
}

// Opens a chart the way the catalogue does. A null extra presets nothing, while QJsonArray{1} puts
// id 1 into the first input the entry names. The result is null when the push is refused or the
// active view is not a T, so callers check it before use.
template<class T>
T* openChart(ShellApp& shell, const QString& className, const QJsonValue& extra = QJsonValue::Null)
{
    if (!shell.navigator()->pushView(className, OdooChartView::chartData(entryNamed(className), extra)))
        return nullptr;
    // The transition is ended by hand so that the new screen is the active one when it is asked
    // for, without waiting for an animation.
    shell.navigator()->finishTransition();
    auto* view = qobject_cast<T*>(shell.navigator()->activeView());
    settle();
    return view;
}

// A picker that was given only an id shows its name once the server has answered, and then holds
// an [id, name] pair. The pickers are awaited one after another, each for up to ten seconds, and
// the first that fails ends the wait.
bool waitPickers(std::initializer_list<MobileSimpleM2OInput*> pickers)
{
    for (MobileSimpleM2OInput* p : pickers) {
        if (!QTest::qWaitFor([p] { return jsonv::isM2OPair(p->data()); }, 10000))
            return false;
    }
    return true;
}

// Account 4 over June 2014, confirmed, with the whole sequence answered.
bool showAccountInJune2014(AccountingMoveAnalyticChartView* view)
{
    // The account is set first and awaited, because confirm needs a chosen account. The two dates
    // give 29 rows, 1 to 29 June, since the end day is left out.
    view->accountInput()->setSelectedID(4);
    if (!waitPickers({view->accountInput()}))
        return false;
    view->startDate()->setSelectedDate(local("2014-06-01 12:00"));
    view->endDate()->setSelectedDate(local("2014-06-30 12:00"));
    // The click takes effect on the next frame, so runFrame has to come before the wait. Without
    // it the dataset would not have started yet and waitSequence could take its idle state for a
    // finished read.
    view->confirmBtn()->click();
    platform::runFrame();
    return waitSequence(view->oeMove());
}

// A horizontal drag across the chart, dx pixels (towards the right when
// positive).
void drag(QWidget* chart, int dx, int dy = 0)
{
    // A scroll area receives mouse events through its viewport, so events sent to the outer widget
    // would miss the handlers that matter.
    QWidget* target = chart;
    if (auto* view = qobject_cast<QAbstractScrollArea*>(chart))
        target = view->viewport();
    // Starting half the distance before the centre keeps the gesture on the chart. With dx = 160
    // it presses 80 pixels left of the centre, moves to the centre and releases 80 pixels to its
    // right; a negative dx mirrors this.
    const QPoint from = target->rect().center() - QPoint(dx / 2, dy / 2);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(target, from + QPoint(dx / 2, dy / 2));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, dy));
}

// The account dataset over the demo's Current Assets (4), from local noon of
// start for days days.
void setPeriod(OdooDatasetHistory& dataset, const QDate& start, int days)
{
    // The end day gives no row, so days equals the number of rows: a start 29 days ago with days =
    // 30 ends tomorrow and gives 30 rows, today last. Days are added to the date, not to the
    // moment, so both ends stay at noon across a clock change.
    dataset.setDateStart(QDateTime(start, QTime(12, 0), platform::timeZone()));
    dataset.setDateEnd(QDateTime(start.addDays(days), QTime(12, 0), platform::timeZone()));
}

QString dayOf(const QDateTime& moment)
{
    return OdooDatasetHistory::dayKey(moment);
}

} // namespace

// Qt Test runs a slot ending in _data first and then its namesake once for each row added there.
// The test slots build their own server or shell, so records, delays and failures set in one do
// not reach the next.
class TestChartsBalance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Expected texts such as "1,500" in stockMoveRow depend on the grouping sign of this
        // locale, so the machine's own setting must not decide.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // Has to run before the first pushView, which finds a screen by the text of its class
        // name.
        platform::registerAllClasses();
    }

    // The stock fold against small sets of moves: one row per local day,
    // opening balances from everything before the first day, real and
    // planned stock, the location tree, the rule's limits and the tags.
    void stockFold_data()
    {
        // Columns and the values streamed into each row must agree in number, order and type, or
        // Qt Test aborts. The start and end texts go through local(), a rule is "min/max", and the
        // rows have the form that stockRow writes.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("tags");

        // Both ends lie at noon while days run from midnight to midnight. The end day is left out,
        // so this period gives three rows, 1 to 3 June.
        const QString s = "2014-06-01 12:00";
        const QString e = "2014-06-04 12:00";
        QTest::newRow("no moves") << QByteArray("UTC") << s << e << QStringList() << QStringList()
                                  << QStringList{"2014-06-01 0 0 0 0 0 0", "2014-06-02 0 0 0 0 0 0",
                                                 "2014-06-03 0 0 0 0 0 0"}
                                  << QStringList();
        // Done moves give 10 - 3 = 7. The planned stock adds the assigned 4 and takes off the
        // waiting 1, which makes 10. The confirmed 50 and the cancelled 7 count in neither. None
        // of these moves lies in the period, so there are no tags.
        QTest::newRow("opening: done moves, and planned ones for the planned stock")
            << QByteArray("UTC") << s << e
            << QStringList{"2014-05-20 10:00:00|10|4|10|done", "2014-05-25 10:00:00|3|10|5|done",
                           "2014-05-26 10:00:00|4|4|10|assigned", "2014-05-27 10:00:00|1|10|5|waiting",
                           "2014-05-28 10:00:00|50|4|10|confirmed", "2014-05-29 10:00:00|7|4|10|cancel"}
            << QStringList()
            << QStringList{"2014-06-01 0 0 0 0 7 10", "2014-06-02 0 0 0 0 7 10", "2014-06-03 0 0 0 0 7 10"}
            << QStringList();
        QTest::newRow("the day before the first day is in the opening")
            << QByteArray("UTC") << s << e << QStringList{"2014-05-31 23:30:00|4|4|10|done"} << QStringList()
            << QStringList{"2014-06-01 0 0 0 0 4 4", "2014-06-02 0 0 0 0 4 4", "2014-06-03 0 0 0 0 4 4"}
            << QStringList();
        // The first move lies before the noon given as start and still belongs to day one, so the
        // period begins at the day's first moment. The second is in the last second of the last
        // day. The balance runs 5, 5, then 5 - 2 = 3, and the empty day carries the level on.
        QTest::newRow("done in and out, a day without moves")
            << QByteArray("UTC") << s << e
            << QStringList{"2014-06-01 00:00:00|5|4|10|done", "2014-06-03 23:59:59|2|10|5|done"} << QStringList()
            << QStringList{"2014-06-01 5 0 5 0 5 5", "2014-06-02 0 0 0 0 5 5", "2014-06-03 0 2 0 2 3 3"}
            << QStringList{"in", "out"};
        // The assigned 6 and the waiting 1 bring the planned balance to 5 while the real one stays
        // 0. The confirmed move is not read at all, which the tags show: two for three seeded
        // moves.
        QTest::newRow("planned moves change the planned stock only")
            << QByteArray("UTC") << s << e
            << QStringList{"2014-06-02 09:00:00|6|4|10|assigned", "2014-06-02 10:00:00|1|10|5|waiting",
                           "2014-06-02 11:00:00|9|4|10|confirmed"}
            << QStringList()
            << QStringList{"2014-06-01 0 0 0 0 0 0", "2014-06-02 0 0 6 1 0 5", "2014-06-03 0 0 0 0 0 5"}
            << QStringList{"in", "out"};
        // A move from Stock to Shelf A adds 3 to both sides and leaves the level at 0. On day two
        // Shelf A loses 2 and Shelf B gains 4, which gives 2; on day three 1 leaves for Output,
        // outside the tree, which gives 1. The inside move is tagged "in", so the destination
        // decides when both ends belong to the tree.
        QTest::newRow("locations below: inside moves count both ways")
            << QByteArray("UTC") << s << e
            << QStringList{"2014-06-01 09:00:00|3|10|11|done", "2014-06-02 09:00:00|2|11|5|done",
                           "2014-06-02 10:00:00|4|4|12|done", "2014-06-03 09:00:00|1|10|14|done"}
            << QStringList()
            << QStringList{"2014-06-01 3 3 3 3 0 0", "2014-06-02 4 2 4 2 2 2", "2014-06-03 0 1 0 1 1 1"}
            << QStringList{"in", "out", "in", "out"};
        // The first move falls on the very first moment of 4 June, before the noon given as end.
        // It must stay out, so the limit is that day's midnight and not the time in the end date.
        QTest::newRow("the end day (not included) and later days are not read")
            << QByteArray("UTC") << s << e
            << QStringList{"2014-06-04 00:00:00|5|4|10|done", "2014-06-04 09:00:00|5|4|10|done",
                           "2014-06-05 09:00:00|5|4|10|done"}
            << QStringList()
            << QStringList{"2014-06-01 0 0 0 0 0 0", "2014-06-02 0 0 0 0 0 0", "2014-06-03 0 0 0 0 0 0"}
            << QStringList();
        // This zone is 14 hours ahead of UTC. 31 May 09:00 UTC is 23:00 on the same local day and
        // goes into the opening of 2. 31 May 11:00 is 01:00 on 1 June and counts on day one,
        // giving 5. 1 June 10:30 is 00:30 on 2 June, so the 1 leaves there and 4 remain.
        QTest::newRow("far east: UTC moments on their local days")
            << QByteArray("Pacific/Kiritimati") << s << e
            << QStringList{"2014-05-31 09:00:00|2|4|10|done", "2014-05-31 11:00:00|3|4|10|done",
                           "2014-06-01 10:30:00|1|10|5|done"}
            << QStringList()
            << QStringList{"2014-06-01 3 0 3 0 5 5", "2014-06-02 0 1 0 1 4 4", "2014-06-03 0 0 0 0 4 4"}
            << QStringList{"in", "out"};
        // This zone is 11 hours behind UTC. 1 June 09:00 UTC is still 22:00 on 31 May and belongs
        // to the opening, while 12:00 is 01:00 on 1 June. The last move, dated 4 June 10:00 in
        // UTC, falls at 23:00 on 3 June and is therefore inside the period.
        QTest::newRow("far west: UTC moments on their local days")
            << QByteArray("Pacific/Pago_Pago") << s << e
            << QStringList{"2014-06-01 09:00:00|2|4|10|done", "2014-06-01 12:00:00|3|4|10|done",
                           "2014-06-04 10:00:00|1|10|5|done"}
            << QStringList()
            << QStringList{"2014-06-01 3 0 3 0 5 5", "2014-06-02 0 0 0 0 5 5", "2014-06-03 0 1 0 1 4 4"}
            << QStringList{"in", "out"};
        // The limits do not depend on moves: they are on the first row too, before any stock has
        // come in.
        QTest::newRow("rule limits on every row")
            << QByteArray("UTC") << s << e << QStringList{"2014-06-02 09:00:00|30|4|10|done"}
            << QStringList{"20/60"}
            << QStringList{"2014-06-01 0 0 0 0 0 0 | 20 60", "2014-06-02 30 0 30 0 30 30 | 20 60",
                           "2014-06-03 0 0 0 0 30 30 | 20 60"}
            << QStringList{"in"};
        QTest::newRow("several rules: the first the server gives")
            << QByteArray("UTC") << "2014-06-01 12:00" << "2014-06-02 12:00" << QStringList()
            << QStringList{"5/9", "20/60"} << QStringList{"2014-06-01 0 0 0 0 0 0 | 5 9"} << QStringList();
        // The clocks go forward on 30 March, so that day has 23 hours. From 29 March 23:30, a step
        // of 24 hours would land on 31 March 00:30 and lose the 30th. Days must therefore be
        // counted on the calendar.
        QTest::newRow("daylight saving time: one row per day")
            << QByteArray("Europe/Brussels") << "2014-03-29 23:30" << "2014-04-01 23:30"
            << QStringList{"2014-03-30 12:00:00|5|4|10|done"} << QStringList()
            << QStringList{"2014-03-29 0 0 0 0 0 0", "2014-03-30 5 0 5 0 5 5", "2014-03-31 0 0 0 0 5 5"}
            << QStringList{"in"};
        // Even an empty period ends its sequence in the usual way: stockFold still expects one
        // oeResult and one change of rows, here to an empty list.
        QTest::newRow("an end at the start gives no row and reads nothing")
            << QByteArray("UTC") << s << s << QStringList{"2014-06-01 09:00:00|5|4|10|done"} << QStringList()
            << QStringList() << QStringList();
    }

    void stockFold()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, rules);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, tags);
        // Comes before the seeding and the calls to local(), which read the current zone. As the
        // first scoped object it is also the last to go, so the dataset never outlives the zone it
        // was given.
        ScopedTimeZone inZone(zone);
        DemoErpFixture erp(QStringLiteral("6.1"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        seedMoves(erp.server(), moves);
        for (const QString& rule : rules) {
            // "20/60" splits at the slash into a minimum of 20 and a maximum of 60. The rules are
            // stored in list order, and the case with several of them relies on that.
            erp.server().store().putRecord("stock.warehouse.orderpoint",
                                           {{"product_id", kFixtureProduct},
                                            {"location_id", kStock},
                                            {"product_min_qty", rule.section('/', 0, 0).toDouble()},
                                            {"product_max_qty", rule.section('/', 1, 1).toDouble()}});
        }

        // Declared after the server fixture and so destroyed before it. Dates, product and
        // location are set before readHistorical, which builds its requests from them.
        OdooDatasetStockMove dataset;
        dataset.setDateStart(local(start));
        dataset.setDateEnd(local(end));
        dataset.setProductID(kFixtureProduct);
        dataset.setLocationID(kStock);
        // The spies are attached before the read starts so that their counts cover the whole
        // sequence.
        QSignalSpy results(&dataset, &OdooService::oeResult);
        QSignalSpy rowsReplaced(&dataset, &OdooDatasetHistory::historicalRecordsChanged);
        dataset.readHistorical();
        // The dataset must be busy as soon as readHistorical returns, without a turn of the event
        // loop; the screens use this state to turn away swipes and callers use it to wait.
        QVERIFY(dataset.busy());
        QVERIFY(results.wait(10000));
        QCOMPARE(results.size(), 1);
        // The rows are replaced in one step at the end. A second change would mean that a
        // half-finished fold had been visible in between.
        QCOMPARE(rowsReplaced.size(), 1);
        // Busy is already cleared when oeResult has arrived, so a receiver of the signal can start
        // the next read.
        QVERIFY(!dataset.busy());
        QCOMPARE(dataset.status(), QString());
        QCOMPARE(rowsOf(dataset.historicalRecords(), stockRow), rows);
        QCOMPARE(tagsOf(dataset.records()), tags);
    }

    // The account fold: the opening balance over every account below the
    // chosen one, the day's debit and credit, one partner or all, inverted,
    // and journal dates that keep their calendar day in every zone.
    void accountFold_data()
    {
        // The now column is there for the zone cases at the end of the table. A partner of 0 means
        // all partners. The rows have the form that accountRow writes.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("partner");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("rows");

        const QDateTime midday(QDate(2014, 6, 10), QTime(12, 0), QTimeZone::utc());
        // The draft item of 99 must never show up in a result; it would be easy to spot in the
        // sums. The others cover two accounts and two partners, so the cases below can tell a
        // missing filter from a working one.
        const QStringList period{"2014-06-01|902|20|50|0|valid", "2014-06-01|903|21|0|20|valid",
                                 "2014-06-03|902|20|0|5|valid", "2014-06-02|903|20|99|0|draft"};
        // The opening is 100 - 30 + 10 = 80, taken from both child accounts. The draft credit of
        // 20 would have made it 60.
        QTest::newRow("opening over every account below, valid items only")
            << QByteArray("UTC") << midday << 0 << false
            << QStringList{"2014-05-10|902|20|100|0|valid", "2014-05-11|903|21|0|30|valid",
                           "2014-05-12|903|20|0|20|draft", "2014-05-31|902|21|10|0|valid"}
            << QStringList{"2014-06-01 0 0 80", "2014-06-02 0 0 80", "2014-06-03 0 0 80"};
        // Day one has 50 in and 20 out over both accounts, which leaves 30. The credit of 5 on day
        // three brings it to 25.
        QTest::newRow("items by day on several accounts")
            << QByteArray("UTC") << midday << 0 << false << period
            << QStringList{"2014-06-01 50 20 30", "2014-06-02 0 0 30", "2014-06-03 0 5 25"};
        // Partner 20 opens with 3; the 7 belongs to partner 21. Then 3 + 50 = 53, and 53 - 5 = 48.
        // Partner 21's credit of 20 on day one is left out as well.
        QTest::newRow("one partner")
            << QByteArray("UTC") << midday << 20 << false
            << (QStringList(period) << "2014-05-20|902|21|7|0|valid" << "2014-05-21|902|20|3|0|valid")
            << QStringList{"2014-06-01 50 0 53", "2014-06-02 0 0 53", "2014-06-03 0 5 48"};
        // Credit counts as in and debit as out, for the opening as well: -(7 - 2) = -5. Day one
        // gives -5 + 20 - 50 = -35 and day three adds 5, which makes -30.
        QTest::newRow("inverted")
            << QByteArray("UTC") << midday << 0 << true
            << (QStringList(period) << "2014-05-20|902|21|7|2|valid")
            << QStringList{"2014-06-01 20 50 -35", "2014-06-02 0 0 -35", "2014-06-03 5 0 -30"};
        // It is already 11 June in this zone while UTC still has the 10th. Journal dates carry no
        // time, so a conversion between zones could push them to a neighbouring day; the rows must
        // equal those of the UTC case.
        QTest::newRow("far east, late in the UTC day")
            << QByteArray("Pacific/Kiritimati") << QDateTime(QDate(2014, 6, 10), QTime(23, 30), QTimeZone::utc())
            << 0 << false << period << QStringList{"2014-06-01 50 20 30", "2014-06-02 0 0 30", "2014-06-03 0 5 25"};
        // The opposite shift: the local date is still 9 June while UTC has the 10th.
        QTest::newRow("far west, early in the UTC day")
            << QByteArray("Pacific/Pago_Pago") << QDateTime(QDate(2014, 6, 10), QTime(0, 30), QTimeZone::utc())
            << 0 << false << period << QStringList{"2014-06-01 50 20 30", "2014-06-02 0 0 30", "2014-06-03 0 5 25"};
    }

    void accountFold()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(int, partner);
        QFETCH(bool, inverted);
        QFETCH(QStringList, items);
        QFETCH(QStringList, rows);
        // The zone and the clock are in force before the fixture is built and before local() is
        // called, so nothing in the test mixes two notions of the current day.
        ScopedTimeZone inZone(zone);
        ScopedClock clock(now);
        DemoErpFixture erp(QStringLiteral("6.1"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        seedItems(erp.server(), items);

        OdooDatasetAccountMove dataset;
        dataset.setDateStart(local("2014-06-01 12:00"));
        dataset.setDateEnd(local("2014-06-04 12:00"));
        dataset.setAccountID(kFixtureAccount);
        dataset.setPartnerID(quint32(partner));
        // Account, partner and sign are properties of the dataset, read when the sequence starts;
        // setting them does not itself count as a read here, as the single wait below follows
        // readHistorical.
        dataset.setInverted(inverted);
        QSignalSpy results(&dataset, &OdooService::oeResult);
        dataset.readHistorical();
        QVERIFY(results.wait(10000));
        QVERIFY(!dataset.busy());
        QCOMPARE(rowsOf(dataset.historicalRecords(), accountRow), rows);
    }

    // The stock screen's requests on each version, from the filter panel and
    // an injected clock, and its rows against the server's own moves.
    void stockRequests_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }

    void stockRequests()
    {
        QFETCH(QString, version);
        // With an offset of one or two hours, local midnight is 23:00 or 22:00 UTC on the day
        // before. A limit sent in local time would therefore differ from the expected one.
        ScopedTimeZone inZone(QByteArray("Europe/Brussels"));
        const QTimeZone zone = platform::timeZone();
        const QDate today = QDate::currentDate();
        // Stops the clock at 10:30 on the machine's current date, so the default period can be
        // computed from today and does not move during the run.
        ScopedClock clock(QDateTime(today, QTime(10, 30), zone));
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The two versions differ in route and in the shape of the parameters, but the domains and
        // fields are the same. The expected values below are built once and wrapped per version.
        const bool v61 = version == QLatin1String("6.1");
        auto* view = openChart<WarehouseInventoryAnalysisChartView>(shell, kStockScreen, QJsonArray{1});
        QVERIFY(view);
        // The product comes from the preset and the location from the screen's own default. Both
        // have to be complete before confirm is enabled and before the card can take its title
        // from the product's name.
        QVERIFY(waitPickers({view->productInput(), view->locationInput()}));
        QCOMPARE(view->locationInput()->selectedID(), quint32(kStock));
        QVERIFY(view->confirmBtn()->isEnabled());
        // The pickers have sent requests of their own. After this point the log holds what the
        // confirm causes.
        shell.server().clearLog();

        view->confirmBtn()->click();
        platform::runFrame();
        QCOMPARE(view->currentState(), QString("chart"));
        QVERIFY(waitSequence(view->oeStock()));
        QCOMPARE(view->oeStock()->status(), QString());

        // The period: noon 29 days back to noon tomorrow, days from midnight
        // in Brussels, sent in UTC.
        const QString first = today.addDays(-29).startOfDay(zone).toUTC().toString("yyyy-MM-dd HH:mm:ss");
        // "Until (not included)": the moves before the first moment of tomorrow.
        const QString last = today.addDays(1).startOfDay(zone).toUTC().toString("yyyy-MM-dd HH:mm:ss");
        const QJsonArray fields = OdooDatasetStockMove::openingFields();
        // Builds an opening domain in Odoo's prefix notation: "|" joins the two terms after it,
        // and the remaining terms are joined by "and". Side chooses the direction, with the
        // destination for stock coming in and the source for stock going out. Arrays compare in
        // order, so the terms must stand as the dataset sends them.
        auto opening = [&](const QJsonArray& state, const QString& side) {
            return QJsonArray{state, term("date", "<", first), term("product_id", "=", 1), "|",
                              term(side, "=", kStock), term(side, "child_of", kStock)};
        };
        const QJsonArray done = term("state", "=", "done");
        const QJsonArray planned = term("state", "in", QJsonArray{"done", "assigned", "waiting"});
        // Four opening reads: done in, done out, planned in, planned out. The real opening level
        // is the first minus the second and the planned one the third minus the fourth. Planned
        // includes the done moves, so it is a full level and not an addition to the real one.
        const QList<QJsonArray> domains{opening(done, "location_dest_id"), opening(done, "location_id"),
                                        opening(planned, "location_dest_id"), opening(planned, "location_id")};
        const QString sid = shell.erp.session()->session_id();
        // Version 6.1 has a route of its own for grouped reads; in 8.0 they travel as the method
        // read_group over call_kw.
        const QList<QJsonObject> groups =
            v61 ? paramsFor(shell.requests("/web/group/read"), "stock.move")
                : paramsFor(shell.requests("/web/dataset/call_kw"), "stock.move", "read_group");
        QCOMPARE(groups.size(), 4);
        for (int i = 0; i < 4; ++i) {
            if (v61) {
                // Whole objects are compared, so an extra or missing key fails as well. Here the
                // session id goes into the parameters and the context is null.
                QCOMPARE(groups.at(i), (QJsonObject{{"model", "stock.move"},
                                                    {"fields", fields},
                                                    {"domain", domains.at(i)},
                                                    {"group_by_fields", QJsonArray{"product_id"}},
                                                    {"sort", "date"},
                                                    {"context", QJsonValue::Null},
                                                    {"session_id", sid}}));
            } else {
                // The same domain, fields and grouping are sent by position in args, while context
                // and order go into kwargs. No session id is expected among the parameters.
                QCOMPARE(groups.at(i),
                         (QJsonObject{{"model", "stock.move"},
                                      {"method", "read_group"},
                                      {"args", QJsonArray{domains.at(i), fields, QJsonArray{"product_id"}}},
                                      {"kwargs", QJsonObject{{"context", shell.erp.session()->context()},
                                                             {"orderby", "date"}}}}));
            }
        }

        const QList<FakeRequestLogEntry> reads = shell.requests("/web/dataset/search_read");
        // Takes its argument by value and adds what each version sends with a read, so the three
        // expectations below can leave it out.
        auto withSession = [&](QJsonObject params) {
            if (v61) {
                params.insert("context", QJsonValue::Null);
                params.insert("session_id", sid);
            } else {
                params.insert("context", shell.erp.session()->context());
            }
            return params;
        };
        // The location is matched exactly here, without child_of: a rule set on a shelf does not
        // supply limits for Stock as a whole.
        QCOMPARE(paramsFor(reads, "stock.warehouse.orderpoint"),
                 QList<QJsonObject>{withSession({{"model", "stock.warehouse.orderpoint"},
                                                 {"fields", QJsonArray{"product_min_qty", "product_max_qty"}},
                                                 {"domain", QJsonArray{term("product_id", "=", 1),
                                                                       term("location_id", "=", kStock)}},
                                                 {"limit", 999999},
                                                 {"offset", 0},
                                                 {"sort", ""}})});
        // Asks for the ids of the whole tree. Given those, a move from 10 to 11 can be seen as
        // lying inside it at both ends. This request carries no limit key at all, unlike the other
        // two.
        QCOMPARE(paramsFor(reads, "stock.location"),
                 QList<QJsonObject>{withSession({{"model", "stock.location"},
                                                 {"fields", QJsonArray{"id"}},
                                                 {"domain", QJsonArray{term("id", "child_of", kStock)}},
                                                 {"offset", 0},
                                                 {"sort", ""}})});
        // Three "|" in front join the four location terms, as prefix notation needs one operator
        // fewer than there are terms. A single read thus brings moves in both directions, and the
        // fold sorts them into in and out. The lower limit is included and the upper one is not.
        const QJsonArray periodDomain{planned,
                                      term("date", ">=", first),
                                      term("date", "<", last),
                                      term("product_id", "=", 1),
                                      "|",
                                      "|",
                                      "|",
                                      term("location_id", "=", kStock),
                                      term("location_id", "child_of", kStock),
                                      term("location_dest_id", "=", kStock),
                                      term("location_dest_id", "child_of", kStock)};
        QCOMPARE(paramsFor(reads, "stock.move"),
                 QList<QJsonObject>{withSession({{"model", "stock.move"},
                                                 {"fields", OdooDatasetStockMove::periodFields()},
                                                 {"domain", periodDomain},
                                                 {"limit", 999999999},
                                                 {"offset", 0},
                                                 {"sort", "date"}})});

        // 30 rows, today last; each day's levels are what the server's moves
        // give at the end of that day (Stock and the shelves below it).
        const QJsonArray rows = view->oeStock()->historicalRecords();
        // From 29 days back through today makes 30 days; tomorrow is the end and has no row.
        QCOMPARE(rows.size(), 30);
        QCOMPARE(OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(rows.first())),
                 today.addDays(-29).toString(Qt::ISODate));
        QCOMPARE(OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(rows.last())), today.toString(Qt::ISODate));
        // The tree is written out by hand so that the recount below does not lean on the child_of
        // search it is meant to confirm.
        const QSet<int> tree{10, 11, 12};
        // Reads the store directly, past the dataset and its requests. The recount adds up each
        // level from the first move onwards, while the dataset starts from an opening level and
        // adds daily changes; both ways must meet.
        const QJsonArray all = shell.server().store().searchRead(
            "stock.move", QJsonArray{term("product_id", "=", 1)}, {"date", "product_qty", "location_id",
                                                                   "location_dest_id", "state"});
        for (const QJsonValue& row : rows) {
            const QString dayEnd = OdooDatasetHistory::dayEndUtc(OdooDatasetHistory::rowDate(row));
            double level = 0;
            double planned = 0;
            for (const QJsonValue& m : all) {
                const QJsonObject move = m.toObject();
                // Both sides are UTC texts with the year first, so comparing them as text orders
                // them by time.
                if (move.value("date").toString() > dayEnd)
                    continue;
                const QString state = move.value("state").toString();
                const double qty = move.value("product_qty").toDouble();
                // Gives +1 for a move into the tree, -1 for one out of it, and 0 when both ends
                // are inside or both outside. A transfer from location 10 to 12 therefore leaves
                // the level as it is.
                const double sign = (tree.contains(jsonv::m2oId(move.value("location_dest_id"))) ? 1 : 0)
                                    - (tree.contains(jsonv::m2oId(move.value("location_id"))) ? 1 : 0);
                if (state == "done")
                    level += sign * qty;
                // Done moves count here too, since the planned level contains the real one.
                if (state == "done" || state == "assigned" || state == "waiting")
                    planned += sign * qty;
            }
            QCOMPARE(row.toObject().value("balance").toDouble(), level);
            QCOMPARE(row.toObject().value("balanceVirtual").toDouble(), planned);
        }

        // The chart and the list show them.
        QCOMPARE(view->series("balance")->count(), 30);
        // Point 29 is the last of the 30 and stands for today, so the chart runs from the oldest
        // day to the newest.
        QCOMPARE(view->series("balance")->at(29).y(), rows.last().toObject().value("balance").toDouble());
        // The list shows single moves, not days, so its length follows the records and not the 30
        // rows.
        QCOMPARE(view->moveList()->count(), view->oeStock()->records().size());
        QCOMPARE(view->mainChartCard()->title(), jsonv::m2oName(view->productInput()->data()));
    }

    // The account screen's requests on each version and its balance against
    // the server's journal items of every account below the chosen one.
    void accountRequests_data()
    {
        // A partner of 0 leaves the partner picker untouched, and the domain then has no partner
        // term.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("partner");
        QTest::newRow("6.1 all partners") << "6.1" << 0;
        QTest::newRow("8.0 all partners") << "8.0" << 0;
        QTest::newRow("8.0 one partner") << "8.0" << 20;
    }

    void accountRequests()
    {
        QFETCH(QString, version);
        QFETCH(int, partner);
        ScopedTimeZone inZone(QByteArray("UTC"));
        const QDate today = QDate::currentDate();
        ScopedClock clock(QDateTime(today, QTime(10, 30), QTimeZone::utc()));
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const bool v61 = version == QLatin1String("6.1");
        auto* view = openChart<AccountingMoveAnalyticChartView>(shell, kAccountScreen);
        QVERIFY(view);
        QCOMPARE(view->currentState(), QString("filter"));
        // Without an account there is nothing to add up, so confirm stays off until one has been
        // chosen.
        QVERIFY(!view->confirmBtn()->isEnabled());
        const int account = 4; // Current Assets: customers, bank, merchandise, VAT
        view->accountInput()->setSelectedID(account);
        if (partner)
            view->partnerInput()->setSelectedID(quint32(partner));
        QVERIFY(waitPickers({view->accountInput()}));
        settle();
        shell.server().clearLog();
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(waitSequence(view->oeMove()));
        QCOMPARE(view->oeMove()->status(), QString());

        // Journal items have a date without a time, so the limits are plain days and need no
        // conversion to UTC, unlike those of the stock screen.
        const QString first = today.addDays(-29).toString(Qt::ISODate);
        const QString last = today.addDays(1).toString(Qt::ISODate);
        // These terms end both the opening domain and the period domain. The partner comes first,
        // when there is one, because arrays compare by position.
        QJsonArray accountTerms;
        if (partner)
            accountTerms.append(term("partner_id", "=", partner));
        // The elements are added one at a time. Appending the array as a whole would nest it as a
        // single term, and "|" would no longer apply to the two conditions after it.
        for (const QJsonValue& t : QJsonArray{"|", term("account_id", "=", account), term("account_id", "child_of", account)})
            accountTerms.append(t);
        QJsonArray opening{term("state", "=", "valid"), term("date", "<", first)};
        for (const QJsonValue& t : accountTerms)
            opening.append(t);
        const QJsonArray fields = OdooDatasetAccountMove::openingFields();
        const QList<QJsonObject> groups =
            v61 ? paramsFor(shell.requests("/web/group/read"), "account.move.line")
                : paramsFor(shell.requests("/web/dataset/call_kw"), "account.move.line", "read_group");
        // One opening read gives the debit and the credit.
        QCOMPARE(groups.size(), 1);
        for (const QJsonObject& g : groups) {
            if (v61) {
                QCOMPARE(g, (QJsonObject{{"model", "account.move.line"},
                                         {"fields", fields},
                                         {"domain", opening},
                                         {"group_by_fields", QJsonArray{"account_id"}},
                                         {"sort", "date"},
                                         {"context", QJsonValue::Null},
                                         {"session_id", shell.erp.session()->session_id()}}));
            } else {
                QCOMPARE(g, (QJsonObject{{"model", "account.move.line"},
                                         {"method", "read_group"},
                                         {"args", QJsonArray{opening, fields, QJsonArray{"account_id"}}},
                                         {"kwargs", QJsonObject{{"context", shell.erp.session()->context()},
                                                                {"orderby", "date"}}}}));
            }
        }
        // The state test is written with "in" here and with "=" in the opening. Both select the
        // same items, but the requests are compared literally, so the difference matters.
        QJsonArray period{term("state", "in", QJsonArray{"valid"}), term("date", ">=", first), term("date", "<", last)};
        for (const QJsonValue& t : accountTerms)
            period.append(t);
        QJsonObject params{{"model", "account.move.line"},
                           {"fields", OdooDatasetAccountMove::periodFields()},
                           {"domain", period},
                           {"limit", 999999999},
                           {"offset", 0},
                           {"sort", "date"}};
        if (v61) {
            params.insert("context", QJsonValue::Null);
            params.insert("session_id", shell.erp.session()->session_id());
        } else {
            params.insert("context", shell.erp.session()->context());
        }
        QCOMPARE(paramsFor(shell.requests("/web/dataset/search_read"), "account.move.line"),
                 QList<QJsonObject>{params});

        // Every day's balance is the server's debit minus credit up to it.
        QJsonArray itemsDomain{term("state", "=", "valid"), term("account_id", "child_of", account)};
        if (partner)
            itemsDomain.append(term("partner_id", "=", partner));
        // No date limit: the loop below needs the items from before the period too, as they make
        // up the opening balance.
        const QJsonArray items =
            shell.server().store().searchRead("account.move.line", itemsDomain, {"date", "debit", "credit"});
        // With no items each balance would be 0 and the comparison would pass without proving
        // anything.
        QVERIFY2(items.size() > 3, "the demo has journal items on the accounts");
        const QJsonArray rows = view->oeMove()->historicalRecords();
        QCOMPARE(rows.size(), 30);
        for (const QJsonValue& row : rows) {
            const QString day = OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(row));
            double balance = 0;
            for (const QJsonValue& item : items) {
                // Dates in the form yyyy-MM-dd sort correctly as text. Items of the day itself are
                // included, because a row shows the balance at the end of its day.
                if (item.toObject().value("date").toString() <= day)
                    balance += item.toObject().value("debit").toDouble() - item.toObject().value("credit").toDouble();
            }
            // The two sums add the same amounts in a different order, and decimal fractions are
            // not exact in a double, so a small difference is allowed.
            QVERIFY2(qAbs(row.toObject().value("balance").toDouble() - balance) < 1e-6, qPrintable(day));
        }
        QCOMPARE(view->mainChartCard()->title(), jsonv::m2oName(view->accountInput()->data()));
        QCOMPARE(view->series("balance")->count(), 30);
    }

    // The filter's last day reads "Until (not included)": the records read
    // and listed stop before that day, like the chart's rows. Fixture
    // records sit on the day before, on the first moment of that day and
    // later in it.
    void untilDayIsNotRead_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("version");
        QTest::newRow("account moves 6.1") << "account" << "6.1";
        QTest::newRow("account moves 8.0") << "account" << "8.0";
        QTest::newRow("stock moves 6.1") << "stock" << "6.1";
        QTest::newRow("stock moves 8.0") << "stock" << "8.0";
    }

    void untilDayIsNotRead()
    {
        QFETCH(QString, screen);
        QFETCH(QString, version);
        ScopedTimeZone inZone(QByteArray("UTC"));
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const bool account = screen == QLatin1String("account");
        QString model;
        QJsonArray ofFixture;
        if (account) {
            // Names follow list order, so FIX/1 and FIX/2 lie inside the period, FIX/3 on the
            // "until" day and FIX/4 after it. The amounts 5, 3, 7 and 11 differ, so no two items
            // look alike.
            seedItems(shell.server(), {"2014-06-01|902|0|5|0|valid", "2014-06-29|903|0|3|0|valid",
                                       "2014-06-30|902|0|7|0|valid", "2014-07-02|902|0|11|0|valid"});
            model = QStringLiteral("account.move.line");
            ofFixture = QJsonArray{term("account_id", "child_of", kFixtureAccount), term("state", "=", "valid")};
        } else {
            // FIX/2 is in the last second before the "until" day and FIX/3 on its first moment,
            // which puts the limit exactly between the two.
            seedMoves(shell.server(), {"2014-06-01 00:00:00|5|4|10|done", "2014-06-29 23:59:59|3|4|10|done",
                                       "2014-06-30 00:00:00|7|4|10|done", "2014-06-30 09:00:00|2|4|10|done"});
            model = QStringLiteral("stock.move");
            ofFixture = QJsonArray{term("product_id", "=", kFixtureProduct)};
        }
        // What the period holds, from the server's own records: from the
        // first day up to the "until" day, that day left out.
        QStringList expected;
        for (const QJsonValue& r : shell.server().store().searchRead(model, ofFixture, {"name", "date"})) {
            const QString date = r.toObject().value("date").toString();
            // Works for plain dates and for dates with a time. "2014-06-29 23:59:59" sorts before
            // "2014-06-30", while "2014-06-30 00:00:00" sorts after it because the longer text is
            // the greater.
            if (date >= QLatin1String("2014-06-01") && date < QLatin1String("2014-06-30"))
                expected << r.toObject().value("name").toString();
        }
        expected.sort();
        // Checks the test's own data: an empty expectation would match a screen that read nothing.
        QCOMPARE(expected.size(), 2);

        // Both screens share this base class for dates and confirm, and both datasets share
        // theirs. After the branch has picked the account or product, the remaining steps are the
        // same.
        DailyBalanceChartView* view = nullptr;
        OdooDatasetHistory* dataset = nullptr;
        if (account) {
            auto* accounts = openChart<AccountingMoveAnalyticChartView>(shell, kAccountScreen);
            QVERIFY(accounts);
            accounts->accountInput()->setSelectedID(kFixtureAccount);
            QVERIFY(waitPickers({accounts->accountInput()}));
            view = accounts;
            dataset = accounts->oeMove();
        } else {
            auto* stock = openChart<WarehouseInventoryAnalysisChartView>(shell, kStockScreen, QJsonArray{kFixtureProduct});
            QVERIFY(stock);
            // The first wait lets the screen's default location arrive. Only then is the location
            // set, so a late default cannot replace the test's choice.
            QVERIFY(waitPickers({stock->productInput(), stock->locationInput()}));
            stock->locationInput()->setSelectedID(kStock);
            QVERIFY(waitPickers({stock->locationInput()}));
            view = stock;
            dataset = stock->oeStock();
        }
        QCOMPARE(view->endDate()->prompt(), QStringLiteral("Until (not included)"));
        view->startDate()->setSelectedDate(local("2014-06-01 12:00"));
        view->endDate()->setSelectedDate(local("2014-06-30 12:00"));
        QVERIFY(view->confirmBtn()->isEnabled());
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(waitSequence(dataset));
        QCOMPARE(dataset->status(), QString());

        // Both lists are sorted, since this test asks which records were read and not in what
        // order.
        QStringList read;
        for (const QJsonValue& r : dataset->records())
            read << r.toObject().value("name").toString();
        read.sort();
        QCOMPARE(read, expected);
        const QJsonArray rows = dataset->historicalRecords();
        // From 1 to 29 June. The rows and the records must stop at the same day, or the list would
        // show moves that the chart leaves out.
        QCOMPARE(rows.size(), 29);
        QCOMPARE(OdooDatasetHistory::dayKey(OdooDatasetHistory::rowDate(rows.last())), QStringLiteral("2014-06-29"));
        // The cast holds because view was set from a stock screen in the branch for account ==
        // false.
        if (!account)
            QCOMPARE(static_cast<WarehouseInventoryAnalysisChartView*>(view)->moveList()->count(), expected.size());
    }

    // A product form's chart opens on the filter panel with that product in
    // the picker; from the chart menu's list nothing is preset.
    void presetFromProductForm_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("fromForm");
        QTest::newRow("6.1 form") << "6.1" << true;
        QTest::newRow("8.0 form") << "8.0" << true;
        QTest::newRow("6.1 menu list") << "6.1" << false;
    }

    void presetFromProductForm()
    {
        QFETCH(QString, version);
        QFETCH(bool, fromForm);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const CatalogueEntry entry = entryNamed(kStockScreen);
        // The entry names the inputs that an opening array fills, by position. QJsonArray{4}
        // therefore puts 4 into productInput.
        QCOMPARE(entry.p_in(), QStringList{"productInput"});
        const int product = 4;
        if (fromForm) {
            // As the record form's drawer does: through the chart menu.
            QVERIFY(shell.navigator()->pushView(QString::fromLatin1(ChartAnalyticsView::className),
                                                ChartAnalyticsView::bridgeData(entry, QJsonArray{product})));
            // Two screens open one after the other. This ends the transition of the chart menu,
            // and the frame that follows lets the menu push the chart. The call after the branch
            // ends the chart's own transition; without it activeView could still be the menu.
            shell.navigator()->finishTransition();
            platform::runFrame();
        } else {
            QVERIFY(shell.navigator()->pushView(kStockScreen, OdooChartView::chartData(entry)));
        }
        shell.navigator()->finishTransition();
        auto* view = qobject_cast<WarehouseInventoryAnalysisChartView*>(shell.navigator()->activeView());
        QVERIFY(view);
        QCOMPARE(view->title(), QString("Stock Level Inventory Analysis"));
        QCOMPARE(view->currentState(), QString("filter"));
        QVERIFY(view->filterToolbar()->isVisible());
        QVERIFY(view->filterToolbar()->content().contains(view->productInput()));
        // The default location is filled in on both paths. In the case without a preset it is thus
        // the missing product alone that keeps confirm off.
        QVERIFY(waitPickers({view->locationInput()}));
        if (!fromForm) {
            QCOMPARE(view->productInput()->selectedID(), 0u);
            QVERIFY(!view->confirmBtn()->isEnabled());
            // Nothing to read without a product.
            view->toolbar()->refreshBtn()->click();
            settle();
            // Refresh without a product must neither start a sequence nor leave the filter panel.
            QVERIFY(!view->oeStock()->busy());
            QCOMPARE(view->currentState(), QString("filter"));
            return;
        }
        QCOMPARE(view->productInput()->selectedID(), quint32(product));
        QVERIFY(waitPickers({view->productInput()}));
        const QString name = shell.server().store().displayName("product.product", product);
        // The form passes only the id; the name in the pair comes from the server. The card's
        // title below is the same name, so confirm has to wait for it.
        QCOMPARE(view->productInput()->data(), QJsonValue(QJsonArray{product, name}));
        QVERIFY(view->confirmBtn()->isEnabled());

        view->confirmBtn()->click();
        platform::runFrame();
        QCOMPARE(view->currentState(), QString("chart"));
        QCOMPARE(view->mainChartCard()->title(), name);
        // The frame after the click has already handed the product to the dataset, before any
        // reply has arrived.
        QCOMPARE(view->oeStock()->productID(), quint32(product));
        QVERIFY(waitSequence(view->oeStock()));
        QCOMPARE(view->oeStock()->historicalRecords().size(), 30);
    }
    // A failed opening read or period read ends the sequence: busy clears,
    // the status tells why, the matching signal follows once, and the rows
    // and records of the last good read stay; after a failed opening read
    // no period read is sent.
    void datasetFailures_data()
    {
        // The how column selects the kind of failure: "error" is a well-formed error reply, "drop"
        // a closed connection and "html" a page in place of JSON. periodSent tells whether the
        // sequence gets as far as the period read.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("periodSent");
        QTest::newRow("opening read: error reply") << "/web/group/read" << "error" << false;
        QTest::newRow("opening read: no reply") << "/web/group/read" << "drop" << false;
        QTest::newRow("opening read: not JSON") << "/web/group/read" << "html" << false;
        QTest::newRow("period read: error reply") << "/web/dataset/search_read" << "error" << true;
        QTest::newRow("period read: no reply") << "/web/dataset/search_read" << "drop" << true;
    }

    void datasetFailures()
    {
        QFETCH(QString, route);
        QFETCH(QString, how);
        QFETCH(bool, periodSent);
        ScopedTimeZone inZone(QByteArray("UTC"));
        DemoErpFixture erp(QStringLiteral("6.1"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QDate today = platform::now().date();
        OdooDatasetAccountMove dataset;
        dataset.setAccountID(4);
        // A first good read fills the dataset, so there is something that the failing read could
        // wrongly clear or replace.
        setPeriod(dataset, today.addDays(-29), 30);
        dataset.readHistorical();
        QVERIFY(waitSequence(&dataset));
        // These copies keep their content whatever the dataset does later, since Qt's JSON arrays
        // are shared only until one of them changes.
        const QJsonArray rows = dataset.historicalRecords();
        const QJsonArray records = dataset.records();
        QCOMPARE(rows.size(), 30);
        QVERIFY(!records.isEmpty());

        FakeOdooServer& server = erp.server();
        if (how == QLatin1String("error")) {
            // The handler keeps a reference to the server, which the fixture holds until the end
            // of the test.
            server.setRouteHandler(route, [&server](const FakeHttpRequest& r) {
                return server.errorReply(r, FakeFault::warning(QStringLiteral("No access")));
            });
        } else {
            server.setFailure(route, how == QLatin1String("drop") ? FakeOdooServer::Failure::DropBeforeReply
                                                                  : FakeOdooServer::Failure::HtmlPage);
        }
        // The log is emptied and the spies are attached after the good read, so their counts
        // belong to the failing one alone.
        server.clearLog();
        QSignalSpy results(&dataset, &OdooService::oeResult);
        QSignalSpy errors(&dataset, &OdooService::oeError);
        QSignalSpy faults(&dataset, &OdooService::fault);
        // A different period is needed here. Repeating the first one would give equal rows, and a
        // replacement would go unnoticed.
        setPeriod(dataset, today.addDays(-59), 30);
        dataset.readHistorical();
        QVERIFY(dataset.busy());
        // Waits for busy to clear and not for a signal, because the signal depends on the kind of
        // failure.
        QVERIFY(QTest::qWaitFor([&] { return !dataset.busy(); }, 10000));
        QTest::qWait(50); // the other opening reads answer too
        QCOMPARE(results.size(), 0);
        // A reply that arrives but cannot be used, whether an error or an HTML page, gives
        // oeError. A connection without a reply gives fault. Exactly one of the two is expected,
        // once.
        QCOMPARE(errors.size(), how == QLatin1String("drop") ? 0 : 1);
        QCOMPARE(faults.size(), how == QLatin1String("drop") ? 1 : 0);
        QVERIFY(!dataset.busy());
        // An error reply is shown with the server's own words after "Error:". For an HTML page
        // there are no such words, so the test asks only for some text without that prefix.
        if (how == QLatin1String("error"))
            QVERIFY2(dataset.status().startsWith("Error:") && dataset.status().contains("No access"),
                     qPrintable(dataset.status()));
        else if (how == QLatin1String("drop"))
            QVERIFY2(dataset.status().startsWith("Unable to reach network site: "), qPrintable(dataset.status()));
        else
            QVERIFY2(!dataset.status().isEmpty() && !dataset.status().startsWith("Error:"),
                     qPrintable(dataset.status()));
        QCOMPARE(dataset.historicalRecords(), rows);
        QCOMPARE(dataset.records(), records);
        // (The network layer may send a request again once when its
        // connection drops.)
        QCOMPARE(paramsFor(server.requests("/web/dataset/search_read"), "account.move.line").isEmpty(), !periodSent);

        // The next read runs through again.
        server.clearHooks();
        // The dates are not set again. The dataset kept the period of the failed read, and the
        // first row below confirms that it starts 59 days back.
        dataset.readHistorical();
        QVERIFY(waitSequence(&dataset));
        // The spy was never reset, so a count of 1 also says that the failed attempt left no late
        // result behind.
        QCOMPARE(results.size(), 1);
        QCOMPARE(dataset.historicalRecords().size(), 30);
        QCOMPARE(dayOf(OdooDatasetHistory::rowDate(dataset.historicalRecords().first())),
                 today.addDays(-59).toString(Qt::ISODate));
    }

    // The period read goes out once, after the last opening read has
    // answered, whatever their order.
    void gateWaitsForEveryOpeningRead()
    {
        DemoErpFixture erp(QStringLiteral("6.1"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Delays the grouped reads alone. The rule and the location tree use search_read and
        // answer early, which makes a gap in which a period read sent too soon would show up in
        // the log.
        erp.server().setReplyDelay(QStringLiteral("/web/group/read"), 1500);
        OdooDatasetStockMove dataset;
        dataset.setProductID(1);
        dataset.setLocationID(kStock);
        setPeriod(dataset, platform::now().date().addDays(-29), 30);
        QSignalSpy results(&dataset, &OdooService::oeResult);
        dataset.readHistorical();
        QVERIFY(QTest::qWaitFor([&] { return !dataset.oeStockRule()->busy() && !dataset.oeLocationTree()->busy(); },
                                10000));
        // Gives such an early request time to reach the server. The pause must stay well under the
        // 1500 ms delay, as the next check needs an opening read that is still running.
        QTest::qWait(100);
        QVERIFY(dataset.oeRPCStartIn()->busy());
        QVERIFY(dataset.busy());
        QCOMPARE(paramsFor(erp.requests("/web/dataset/search_read"), "stock.move").size(), 0);
        QVERIFY(results.wait(10000));
        QCOMPARE(results.size(), 1);
        // One period read for the whole set of opening reads; a gate that opened for each answer
        // would send several.
        QCOMPARE(paramsFor(erp.requests("/web/dataset/search_read"), "stock.move").size(), 1);
        QCOMPARE(dataset.historicalRecords().size(), 30);
    }

    // A new readHistorical supersedes one still running, in its opening
    // reads or in its period read: only the latest period's rows arrive.
    void newReadSupersedes_data()
    {
        QTest::addColumn<bool>("duringPeriodRead");
        QTest::newRow("during the opening reads") << false;
        QTest::newRow("during the period read") << true;
    }

    void newReadSupersedes()
    {
        QFETCH(bool, duringPeriodRead);
        ScopedTimeZone inZone(QByteArray("UTC"));
        DemoErpFixture erp(QStringLiteral("6.1"));
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QDate today = platform::now().date();
        OdooDatasetAccountMove dataset;
        dataset.setAccountID(4);
        // The two periods have different lengths, 10 and 20 days, so the number of rows alone
        // shows which read they came from.
        setPeriod(dataset, today.addDays(-89), 10);
        QSignalSpy results(&dataset, &OdooService::oeResult);
        // The delay keeps the first period read unanswered while the second sequence starts. It is
        // set before readHistorical so that it applies to that request.
        if (duringPeriodRead)
            erp.server().setReplyDelay(QStringLiteral("/web/dataset/search_read"), 300);
        dataset.readHistorical();
        if (duringPeriodRead) {
            // Waits until the request has reached the server, because only then is the first
            // sequence surely past its opening reads.
            QVERIFY(QTest::qWaitFor(
                [&] { return paramsFor(erp.requests("/web/dataset/search_read"), "account.move.line").size() == 1; },
                10000));
        }
        setPeriod(dataset, today.addDays(-19), 20);
        dataset.readHistorical();
        QVERIFY(results.wait(10000));
        // Must be longer than the 300 ms delay, or the count below would be taken before an
        // outdated reply could do harm.
        QTest::qWait(400); // the dropped reply would have come by now
        QCOMPARE(results.size(), 1);
        QCOMPARE(dataset.historicalRecords().size(), 20);
        QCOMPARE(dayOf(OdooDatasetHistory::rowDate(dataset.historicalRecords().first())),
                 today.addDays(-19).toString(Qt::ISODate));
        // Records of the first period end 79 days back, so a single one left over would fail this
        // comparison.
        for (const QJsonValue& item : dataset.records())
            QVERIFY(item.toObject().value("date").toString() >= today.addDays(-19).toString(Qt::ISODate));
    }

    // A confirm shows the chart on the next frame with the new title and
    // period; the chart keeps the last rows until the new ones arrive.
    void confirmTitlesTheCard()
    {
        ScopedTimeZone inZone(QByteArray("UTC"));
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<WarehouseInventoryAnalysisChartView>(shell, kStockScreen, QJsonArray{1});
        QVERIFY(view);
        QVERIFY(waitPickers({view->productInput(), view->locationInput()}));
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(waitSequence(view->oeStock()));
        QCOMPARE(view->series("balance")->count(), 30);
        QCOMPARE(view->moveList()->count(), view->oeStock()->records().size());
        // The list must have entries now, or the later checks that it keeps them and then empties
        // would say nothing.
        QVERIFY(view->moveList()->count() > 0);

        view->toolbar()->filterBtn()->click();
        QCOMPARE(view->currentState(), QString("filter"));
        view->startDate()->setSelectedDate(local("2014-06-01 12:00"));
        view->endDate()->setSelectedDate(local("2014-06-30 12:00"));
        view->confirmBtn()->click();
        // The click alone changes nothing: the panel stays and no read runs until runFrame. The
        // tests in this class therefore run a frame after each confirm before they look at the
        // result.
        QCOMPARE(view->currentState(), QString("filter"));
        QVERIFY(!view->oeStock()->busy());
        platform::runFrame();
        QCOMPARE(view->currentState(), QString("chart"));
        QCOMPARE(view->mainChartCard()->subtitle(), QString("01 Jun 14 - 30 Jun 14"));
        QCOMPARE(view->mainChartCard()->title(), jsonv::m2oName(view->productInput()->data()));
        // While the new read runs the card already names the new period, but the chart still has
        // its 30 old points. Clearing them at once would leave an empty chart for the length of
        // the read.
        QVERIFY(view->oeStock()->busy());
        QCOMPARE(view->series("balance")->count(), 30);
        QVERIFY(view->moveList()->count() > 0);
        QVERIFY(waitSequence(view->oeStock()));
        // The new period gives 29 rows in place of 30, which shows that the points were replaced.
        // The product has no moves in June 2014, so the list empties while the chart keeps one
        // point per day.
        QCOMPARE(view->series("balance")->count(), 29);
        QCOMPARE(view->moveList()->count(), 0);

        // Cancel returns to the chart at once and reads nothing.
        view->toolbar()->filterBtn()->click();
        shell.server().clearLog();
        view->cancelBtn()->click();
        QCOMPARE(view->currentState(), QString("chart"));
        settle();
        // Leaves time for a request sent late; an empty log taken at once would not rule one out.
        QTest::qWait(50);
        QVERIFY(shell.server().requestLog().isEmpty());
    }

    // A horizontal swipe moves the period by 30 days and reads again; a
    // vertical or diagonal one changes nothing, nor does one during a read.
    void swipeMovesThePeriod_data()
    {
        QTest::addColumn<QList<int>>("swipes"); // pairs of offsetX, offsetY
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("reads");
        // A positive offsetX is a swipe to the right and goes back in time. The period moves by 30
        // calendar days and not by a month: 1 June becomes 2 May and 30 June becomes 31 May.
        QTest::newRow("right: 30 days back") << QList<int>{1, 0} << "2014-05-02" << "2014-05-31" << 1;
        QTest::newRow("left: 30 days on") << QList<int>{-1, 0} << "2014-07-01" << "2014-07-30" << 1;
        // Each swipe reads, even when the second returns to the starting period, so two reads are
        // expected for unchanged dates.
        QTest::newRow("right, then left") << QList<int>{1, 0, -1, 0} << "2014-06-01" << "2014-06-30" << 2;
        QTest::newRow("vertical") << QList<int>{0, 1} << "2014-06-01" << "2014-06-30" << 0;
        QTest::newRow("diagonal") << QList<int>{1, -1} << "2014-06-01" << "2014-06-30" << 0;
    }

    void swipeMovesThePeriod()
    {
        QFETCH(QList<int>, swipes);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, reads);
        ScopedTimeZone inZone(QByteArray("UTC"));
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<AccountingMoveAnalyticChartView>(shell, kAccountScreen);
        QVERIFY(view);
        QVERIFY(showAccountInJune2014(view));
        const QDateTime firstStart = view->startDate()->selectedDate();
        // Removes the read made by showAccountInJune2014, so the count below belongs to the
        // swipes.
        shell.server().clearLog();

        // Takes the list two values at a time, offsetX and offsetY. The handler is called
        // directly, so the result doesn't depend on how far or how fast a mouse moves;
        // dragOnTheChart covers that way in.
        for (int i = 0; i + 1 < swipes.size(); i += 2) {
            view->lc_gestureSwipeHandler(swipes.at(i), swipes.at(i + 1));
            settle();
            // The sequence has to end before the next swipe, as one made during a read is dropped
            // and the count of reads would be too low.
            QVERIFY(waitSequence(view->oeMove()));
        }
        QCOMPARE(dayOf(view->startDate()->selectedDate()), start);
        QCOMPARE(dayOf(view->endDate()->selectedDate()), end);
        // The time of day must stay at noon after the move.
        QCOMPARE(view->startDate()->selectedDate().time(), QTime(12, 0));
        if (start == QLatin1String("2014-06-01"))
            QCOMPARE(view->startDate()->selectedDate(), firstStart);
        QCOMPARE(paramsFor(shell.requests("/web/dataset/search_read"), "account.move.line").size(), reads);
        if (reads > 0) {
            // The pickers, the dataset and the card's subtitle each hold the period, and all three
            // have to agree after a swipe.
            QCOMPARE(view->oeMove()->dateStart(), view->startDate()->selectedDate());
            QCOMPARE(view->mainChartCard()->subtitle(),
                     view->startDate()->selectedDate().toString("dd MMM yy") + " - "
                         + view->endDate()->selectedDate().toString("dd MMM yy"));
        }
    }

    // A drag across the chart is a swipe; one while the dataset is busy is
    // dropped, dates and chart unchanged.
    void dragOnTheChart()
    {
        ScopedTimeZone inZone(QByteArray("UTC"));
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<AccountingMoveAnalyticChartView>(shell, kAccountScreen);
        QVERIFY(view);
        QVERIFY(showAccountInJune2014(view));
        QVERIFY(view->lc()->isVisible());

        drag(view->lc(), 160);
        settle();
        QCOMPARE(dayOf(view->startDate()->selectedDate()), QString("2014-05-02"));
        // Makes sure that the second drag really falls into a running read; otherwise it would be
        // an ordinary swipe and move the dates back to June.
        QVERIFY(view->oeMove()->busy());
        // During that read.
        shell.server().setReplyDelay(QStringLiteral("/web/dataset/search_read"), 300);
        drag(view->lc(), -160);
        settle();
        // The dropped drag is not kept for later either: after the sequence has ended the dataset
        // still starts on 2 May.
        QCOMPARE(dayOf(view->startDate()->selectedDate()), QString("2014-05-02"));
        QVERIFY(waitSequence(view->oeMove()));
        QCOMPARE(dayOf(view->oeMove()->dateStart()), QString("2014-05-02"));
        // The log was not cleared here, so the two reads are the one for June and the one for the
        // first drag.
        QCOMPARE(paramsFor(shell.requests("/web/dataset/search_read"), "account.move.line").size(), 2);
    }

    // The account screen shows its filter panel each time it becomes the
    // top screen.
    void accountScreenOpensOnTheFilter()
    {
        ShellApp shell(QStringLiteral("6.1"));
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<AccountingMoveAnalyticChartView>(shell, kAccountScreen);
        QVERIFY(view);
        QCOMPARE(view->currentState(), QString("filter"));
        // Leaves the panel first, so that finding it open again later is due to the return to this
        // screen.
        view->cancelBtn()->click();
        QCOMPARE(view->currentState(), QString("chart"));
        QVERIFY(shell.push<shelltest::FirstScreen>());
        QVERIFY(shell.navigator()->popView());
        shell.navigator()->finishTransition();
        settle();
        // The same view object comes back, not a new one, so the filter state was set on return
        // and not by construction.
        QCOMPARE(shell.navigator()->activeView(), view);
        QCOMPARE(view->currentState(), QString("filter"));
    }

    // The rows of the move list.
    void stockMoveRow_data()
    {
        // The label is the quantity, two tabs and the partner's name; the message is the day
        // followed by the picking's name. Missing parts leave no stray text, apart from the tabs,
        // which stay.
        QTest::addColumn<QJsonObject>("move");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("icon");
        const QString in = "co.velmarik.icons.download164_red";
        const QString out = "co.velmarik.icons.upload119_green";
        // The quantity is shown in whole units, 12.4 as "12". The moment is 12:00 in Brussels, so
        // the day stays 3 June.
        QTest::newRow("done, with partner and picking, in")
            << QJsonObject{{"product_qty", 12.4},
                           {"partner_id", QJsonArray{7, "Groenland"}},
                           {"date", "2014-06-03 10:00:00"},
                           {"picking_id", QJsonArray{3, "IN/00003"}},
                           {"type", "in"}}
            << "12\t\tGroenland" << "03 Jun 2014 IN/00003" << in;
        QTest::newRow("not done, no partner, no picking, out")
            << QJsonObject{{"product_qty", 1500},
                           {"partner_id", false},
                           {"date", "2014-06-02 09:00:00"},
                           {"picking_id", false},
                           {"type", "out"}}
            << "1,500\t\t" << "02 Jun 2014" << out;
        // A date of false gives no day and no leading space. Without a type tag the icon is the
        // one for outgoing moves, so just "in" selects the other.
        QTest::newRow("no date, picking only")
            << QJsonObject{{"product_qty", 3}, {"date", false}, {"picking_id", QJsonArray{9, "OUT/00009"}}}
            << "3\t\t" << "OUT/00009" << out;
        QTest::newRow("not counted: no tag") << QJsonObject{{"product_qty", 2}, {"date", false}}
                                             << "2\t\t" << "" << out;
    }

    void stockMoveRow()
    {
        QFETCH(QJsonObject, move);
        QFETCH(QString, label);
        QFETCH(QString, message);
        QFETCH(QString, icon);
        ScopedTimeZone inZone(QByteArray("Europe/Brussels"));
        StockMoveItemRenderer row;
        row.setData(move);
        QCOMPARE(row.label(), label);
        QCOMPARE(row.messageText(), message);
        QCOMPARE(StockMoveItemRenderer::getIcon(move), icon);
        // The icon's name alone doesn't prove that a picture exists for it; a pixmap that isn't
        // null does.
        QVERIFY(!row.iconDisplay()->pixmap().isNull());
    }
};

// Supplies main with the application object that widgets need before they can be built. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestChartsBalance)
#include "tst_charts_balance.moc"
