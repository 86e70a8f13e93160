/*
 * Drives the ranking chart screens through a ShellApp against a fake ERP server, then compares the
 * reads they send and the figures they draw with sums worked out here from the server's own
 * records. A test opens a screen with openChart, puts a period and a top N into the filter panel
 * with setInputs, presses confirm or refresh, runs one frame so the read starts, and waits for the
 * group to go idle. groupReads then turns the request log into one shape for the server versions,
 * while dataSums supplies the expected groups independently of the chart code. Tests build their
 * own ShellApp, so records added to a store or a replaced route handler do not reach the next
 * test; the default locale and the class registry are shared.
 */
#include "DashboardTestSupport.h"
#include "ErpFixture.h"
#include "FakeFault.h"
#include "PlatformFixtures.h"
#include "ShellHomeTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/MobileDateInput.h"
#include "components/MobileNumberInput.h"
#include "components/buttons/CancelButton.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "odoo/models/OdooField.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACChartData.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/DeviceInfo.h"
#include "platform/ElidedLabel.h"
#include "views/charts/PieRankingChartView.h"
#include "views/charts/WarehouseInventoryAnalysisByCategoryChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QPieSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPieSlice>
#include <QSet>
#include <QTimeZone>
#include <algorithm>

using shelltest::ShellApp;
using shelltest::settle;

namespace {

struct Member
{
    QString model;
    QString value;
    QString group;
    QString second;
    double blur;
};

// Searches the chart catalogue linearly for the class name. An unknown name gives a
// default-constructed entry and no error here, so a misspelt screen shows up later, when openChart
// fails or the title differs.
CatalogueEntry entryNamed(const QString& name)
{
    for (const CatalogueEntry& e : ACChartData::entries()) {
        if (e.name() == name)
            return e;
    }
    return CatalogueEntry();
}

// The current day in the user's zone, taken from the platform clock and not from
// QDate::currentDate, so that periods built here match the days dataSums counts. At 23:30 UTC on 1
// March a user in Auckland (UTC+13) is already at 12:30 on 2 March, and this returns 2 March.
QDate today()
{
    return platform::now().toTimeZone(platform::timeZone()).date();
}

QString day(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// The group reads the server received, as one form for every version:
// {model, fields, domain, groupby, sort (when sent)}; raw holds the params.
struct GroupRequest
{
    QJsonObject params;
    QString model;
    QJsonArray fields;
    QJsonArray domain;
    QJsonArray groupby;
    // Copied straight from the request's object, so a key that was not sent leaves this undefined,
    // which differs from a null that was sent. The history read's check on isUndefined rests on
    // that difference.
    QJsonValue sort;
};

// Picks the log entries that are group reads and unpacks them by version. Tests take the size of
// this list as a baseline before an action and index from it afterwards, so the order of the log
// must be kept and nothing but group reads may be counted.
QList<GroupRequest> groupReads(ShellApp& shell)
{
    QList<GroupRequest> out;
    const bool v61 = shell.erp.version() == QLatin1String("6.1");
    const QString route = v61 ? QStringLiteral("/web/group/read") : QStringLiteral("/web/dataset/call_kw");
    for (const FakeRequestLogEntry& r : shell.requests(route)) {
        GroupRequest g;
        g.params = r.params;
        g.model = r.params.value("model").toString();
        if (v61) {
            g.fields = r.params.value("fields").toArray();
            g.domain = r.params.value("domain").toArray();
            g.groupby = r.params.value("group_by_fields").toArray();
            g.sort = r.params.value("sort");
        } else {
            // The later versions send other model calls over the same route, so the method name
            // decides. Without this test an unrelated call would shift the counts and indexes the
            // tests rely on.
            if (r.params.value("method") != QJsonValue("read_group"))
                continue;
            // read_group takes its arguments by position: domain, then fields, then the grouping.
            // The sort travels apart from them, as the orderby keyword.
            const QJsonArray args = r.params.value("args").toArray();
            g.domain = args.at(0).toArray();
            g.fields = args.at(1).toArray();
            g.groupby = args.at(2).toArray();
            g.sort = r.params.value("kwargs").toObject().value("orderby");
        }
        out << g;
    }
    return out;
}

// The period's terms on model's "date": the two days on a date field; on a
// datetime field (the stock reports, 8.0's sales and purchase reports) the
// UTC moments at which the first day and the day after the last begin in
// the user's zone.
QJsonArray period(ShellApp& shell, const QString& model, const QDate& start, const QDate& end)
{
    if (!dashtest::isDateTimeField(shell, model, "date"))
        return QJsonArray{QJsonArray{"date", ">=", day(start)}, QJsonArray{"date", "<=", day(end)}};
    const QTimeZone zone = platform::timeZone();
    // startOfDay gives the first moment that exists on a day, even where a clock change skips
    // midnight. In Auckland at UTC+13, 10 January begins at "2024-01-09 11:00:00" in UTC.
    auto utc = [&](const QDate& d) { return d.startOfDay(zone).toUTC().toString("yyyy-MM-dd HH:mm:ss"); };
    // The upper bound is exclusive and is the start of the following day. This takes in the last
    // day up to its final second and stays right on days of 23 or 25 hours, which adding a fixed
    // 24 hours would not.
    return QJsonArray{QJsonArray{"date", ">=", utc(start)}, QJsonArray{"date", "<", utc(end.addDays(1))}};
}

// The stock valuation each version has: report.stock.inventory on 6.1 and
// 7.0, stock.history (with the inventory value its read_group computes) on
// 8.0.
struct StockModel
{
    QString model;
    QString quantity;
    QString value;
    // Domain terms that restrict the report to finished stock in internal locations. They stand
    // before the period's terms in the expected domain.
    QJsonArray terms;
};

// The version decides the model, and with it the names of the quantity and value fields and the
// restricting terms. Tests take them from here so that one test body serves the different stock
// reports.
StockModel stockModel(ShellApp& shell)
{
    if (shell.erp.version() == "8.0")
        return {"stock.history", "quantity", "inventory_value",
                QJsonArray{QJsonArray{"location_id.usage", "=", "internal"}}};
    return {"report.stock.inventory", "product_qty", "value",
            QJsonArray{QJsonArray{"state", "=", "done"}, QJsonArray{"location_type", "=", "internal"}}};
}

bool isStock(const QString& model)
{
    return model == "report.stock.inventory" || model == "stock.history";
}

// Takes the first array by value, so the caller's stays unchanged, and keeps both orders: the
// terms of a come first, then those of b.
QJsonArray joined(QJsonArray a, const QJsonArray& b)
{
    for (const QJsonValue& v : b)
        a.append(v);
    return a;
}

// Fills the filter panel's inputs without starting a read; the caller presses confirm or refresh
// afterwards. Noon in the user's zone is chosen so that the moment lies well inside the day. topN
// may be negative, which topNFold uses to ask for the groups unfolded.
void setInputs(RankingChartView* view, const QDate& start, const QDate& end, double topN)
{
    view->startDate()->setSelectedDate(QDateTime(start, QTime(12, 0), platform::timeZone()));
    view->endDate()->setSelectedDate(QDateTime(end, QTime(12, 0), platform::timeZone()));
    view->limitInput()->setData(topN);
}

// Opens a screen the way the app does, by class name with its catalogue data, and returns it once
// its first ranking read has ended. A null result covers a refused push, a view of another type
// and a read that did not finish, so callers must check it. It waits for the ranking group alone;
// tests that drill down wait for the other groups themselves.
template<class T = RankingChartView>
T* openChart(ShellApp& shell, const QString& className)
{
    if (!shell.navigator()->pushView(className, OdooChartView::chartData(entryNamed(className))))
        return nullptr;
    // The transition is finished before the active view is asked for, so that the pushed screen is
    // the one that is current.
    shell.navigator()->finishTransition();
    auto* view = qobject_cast<T*>(shell.navigator()->activeView());
    if (!view)
        return nullptr;
    // The first read starts a frame after the screen is made. Waiting for idle before that could
    // succeed at once, with nothing yet sent.
    settle();
    if (!testsupport::waitIdle(*view->oeGroup()))
        return nullptr;
    return view;
}

// The sums of value per group of model's records dated, in the user's zone,
// on a day from start to end (of one product category when given), walked
// over the data set's records: [group id, name, sum], largest first. The
// stock reports count only internal locations' done moves; 8.0's
// stock.history values a line at its quantity times the unit cost (the
// quant's for real-cost products, else the product's cost).
struct Sum
{
    // The many2one id of the group; 0 stands for records without a value in the grouping field.
    int id;
    QString name;
    double value;
};

// Computes the expected ranking by walking the records, without the server's read_group or the
// chart's folding, so a mistake in either shows as a difference. The result is unfolded: tests
// apply the top N themselves. A negative category, the default, leaves the category filter out.
QList<Sum> dataSums(ShellApp& shell, const QString& model, const QDate& start, const QDate& end, const QString& group,
                    const QString& value, int category = -1)
{
    const bool history = model == "stock.history";
    // stock.history rows carry just the ids of their location and product, so the location's usage
    // and the product's costing data are looked up from these tables.
    QHash<int, QString> usage;
    for (const QJsonObject& l : dashtest::allRecords(shell, "stock.location", {"usage"}))
        usage.insert(l.value("id").toInt(), l.value("usage").toString());
    QHash<int, QJsonObject> products;
    for (const QJsonObject& p : dashtest::allRecords(shell, "product.product", {"standard_price", "cost_method"}))
        products.insert(p.value("id").toInt(), p);
    QStringList fields{"date", group, "product_categ_id"};
    if (model == "report.stock.inventory")
        fields << "state" << "location_type" << value;
    else if (history)
        fields << "location_id" << "product_id" << "quantity" << "price_unit_on_quant";
    else
        fields << value;
    // Keyed by id in ascending order, so the list made from it has a fixed order before it is
    // sorted by value.
    QMap<int, Sum> byId;
    for (const QJsonObject& row : dashtest::allRecords(shell, model, fields)) {
        if (model == "report.stock.inventory"
            && (row.value("state") != QJsonValue("done") || row.value("location_type") != QJsonValue("internal")))
            continue;
        // A location missing from the table yields an empty usage, and its row is skipped like one
        // at a location that is not internal.
        if (history && usage.value(dashtest::m2oIdOf(row.value("location_id"))) != "internal")
            continue;
        if (category >= 0 && dashtest::m2oIdOf(row.value("product_categ_id")) != category)
            continue;
        // The record's date is turned into the user's day before the comparison, and both ends
        // count. This mirrors the bounds built by period: a moment late on the last local day
        // belongs to the period even when its UTC date is already the next one.
        const QDate local = dashtest::userDay(shell, model, "date", row);
        if (local < start || local > end)
            continue;
        double amount = row.value(value).toDouble();
        // The inventory value is derived per line, replacing the amount read above. A line of
        // quantity 4 with a cost of 2.5 adds 10; a "real" cost comes from the line itself, another
        // cost method uses the product's standard price.
        if (history && value == "inventory_value") {
            const QJsonObject p = products.value(dashtest::m2oIdOf(row.value("product_id")));
            const double cost = p.value("cost_method").toString() == "real" ? row.value("price_unit_on_quant").toDouble()
                                                                             : p.value("standard_price").toDouble();
            amount = cost * row.value("quantity").toDouble();
        }
        const QJsonValue pair = row.value(group);
        const int id = jsonv::m2oId(pair);
        // Indexing inserts a value-initialised Sum for a new id, so its value starts at 0 and the
        // first row needs no special case.
        Sum& s = byId[id];
        s.id = id;
        s.name = jsonv::m2oName(pair);
        s.value += amount;
    }
    QList<Sum> sums = byId.values();
    // The stable sort leaves groups with equal sums in ascending id order, which keeps the
    // expected order the same from run to run.
    std::stable_sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) { return a.value > b.value; });
    return sums;
}

QStringList sliceLabels(const QPieSeries* series)
{
    QStringList out;
    for (const QPieSlice* s : series->slices())
        out << s->label();
    return out;
}

double total(const QPieSeries* series)
{
    double sum = 0;
    for (const QPieSlice* s : series->slices())
        sum += s->value();
    return sum;
}

// A null set adds up to 0 through the loop's condition, so a chart without bars fails a comparison
// with a positive sum and does not crash the test.
double total(const QBarSet* set)
{
    double sum = 0;
    for (int i = 0; set && i < set->count(); ++i)
        sum += set->at(i);
    return sum;
}

// Makes id lists comparable without regard to order. A group without a value is sent as false,
// which becomes 0 here to match Sum::id: [7, false] and [0, 7] both give {0, 7}.
QSet<int> idSet(const QJsonArray& ids)
{
    QSet<int> out;
    for (const QJsonValue& id : ids)
        out.insert(id.isBool() ? 0 : id.toInt());
    return out;
}

// Allows a difference below half a percent of b, the expected value, and below 0.005 where b is
// smaller than 1. Against 2000 a deviation of 9 passes and one of 10 fails. The relative part
// leaves room for rounding in sums over many records.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.005 * std::max(1.0, std::abs(b));
}

// Emits the series' own signal in place of a mouse event, so the test needs no wedge geometry. The
// index must be within the slices. The drill-down reads start a frame later, so callers run a
// frame before they wait.
void tapWedge(QPieSeries* series, int index)
{
    Q_EMIT series->clicked(series->slices().at(index));
}

} // namespace

class TestChartsRanking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. The subtitles contain month names, so the locale is pinned and
    // does not follow the machine. The classes must be registered before a screen can be pushed by
    // its name.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    // A ranking fits a phone's and a desktop's window: its long title gives
    // way to the action bar's buttons, the pie's labels and the cards are
    // whole, nothing scrolls sideways.
    void fitsPhoneAndDesktop_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("screen");
        for (const char* version : {"6.1", "8.0"}) {
            QTest::newRow(QByteArray(version) + " customers")
                << version << "views.charts.SalesRankCustomerByRevenueChartView";
            QTest::newRow(QByteArray(version) + " categories")
                << version << "views.charts.SalesRankProductCategoryByRevenueChartView";
        }
    }
    void fitsPhoneAndDesktop()
    {
        QFETCH(QString, version);
        QFETCH(QString, screen);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<PieRankingChartView>(shell, screen);
        QVERIFY(view);
        // The second group is waited for as well, so that a reply still under way cannot change
        // the layout while it is measured.
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        settle();
        auto* toolbar = view->findChild<ChartToolbar*>();
        QVERIFY(toolbar);
        // The same view is resized from the phone's size to the desktop's, so the second round
        // also shows that labels and title recover from the narrow layout.
        for (const QSize& size : {QSize(360, 640), QSize(1280, 800)}) {
            shell.window.resize(size);
            SCREENCHECK_NONE(dashtest::layoutFaults(shell, view));
            // The title keeps its whole text, takes the room between the
            // back button and the action buttons and ends in an ellipsis
            // where that is too short.
            auto* title = qobject_cast<platform::ElidedLabel*>(toolbar->titleLabel());
            QVERIFY(title);
            QCOMPARE(title->text(), view->title());
            // The label's corner is mapped into toolbar coordinates so that its edges can be
            // compared with the geometry of the buttons.
            const QRect titleBox(title->mapTo(toolbar, QPoint(0, 0)), title->size());
            // QRect::right() is the last column inside the rectangle, so the strict comparison
            // forbids a shared pixel column. A button at 0 with width 48 ends at 47, and a title
            // starting at 48 passes.
            QVERIFY(titleBox.left() > toolbar->backChartBtn()->geometry().right());
            QVERIFY(titleBox.right() < toolbar->refreshBtn()->geometry().left());
            const QString shown = title->shownText();
            // Whether the title fits is measured with the label's own font, so the expected
            // outcome follows the fonts of the machine and needs no fixed widths.
            const bool fits = title->fontMetrics().horizontalAdvance(title->text()) <= title->contentsRect().width();
            if (fits) {
                QCOMPARE(shown, title->text());
            } else {
                // Without its final ellipsis the shown text must be a prefix of the title: "Sales
                // r…" is accepted for a title that starts with "Sales r".
                QVERIFY2(shown.endsWith(QChar(0x2026)) && title->text().startsWith(shown.chopped(1)), qPrintable(shown));
            }
            // On the wide window a cut title is not accepted, even if the measurement above says
            // it does not fit.
            if (size.width() >= 1280)
                QCOMPARE(shown, title->text());
            // Every pie label shows whole on a desktop; a short one ("Others")
            // on a phone too.
            for (QPieSlice* slice : view->pieSeries()->slices()) {
                // Short means at most 60 pixels in the slice's own font. Longer labels may be
                // hidden on the phone, so they are not required there.
                const bool isShort = QFontMetrics(slice->labelFont()).horizontalAdvance(slice->label()) <= 60;
                if (size.width() >= 1280 || isShort)
                    QVERIFY2(slice->isLabelVisible(), qPrintable(slice->label()));
            }
        }
    }

    // Each screen's ranking read, exactly as each server version takes it,
    // from the filter panel's values.
    void rankingRequest_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("blur");
        // One row per screen, crossed below with the server versions. The stock row names the
        // model and value of 6.1 and 7.0, and the loop exchanges them for 8.0.
        const struct
        {
            const char* screen;
            const char* model;
            const char* value;
            const char* group;
            double blur;
        } members[] = {
            {"PurchaseRankSupplierByValueChartView", "purchase.report", "price_total", "partner_id", 150},
            {"PurchaseRankProductByValueChartView", "purchase.report", "price_total", "product_id", 300},
            {"PurchaseRankProductCategoryByValueChartView", "purchase.report", "price_total", "category_id", 150},
            {"SalesRankCustomerByRevenueChartView", "sale.report", "price_total", "partner_id", 150},
            {"SalesRankProductByRevenueChartView", "sale.report", "price_total", "product_id", 300},
            {"SalesRankProductCategoryByRevenueChartView", "sale.report", "price_total", "categ_id", 150},
            {"SalesRankSalesmanByRevenueChartView", "sale.report", "price_total", "user_id", 150},
            {"WarehouseInventoryAnalysisByCategoryChartView", "report.stock.inventory", "value", "product_categ_id",
             150},
        };
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            for (const auto& m : members) {
                // 8.0 values the stock in stock.history.
                const bool history = QByteArray(version) == "8.0" && QByteArray(m.model) == "report.stock.inventory";
                // QTest streams a const char* as a QString, which matches the QString columns. The
                // strings chosen by version are wrapped explicitly to the same type.
                QTest::addRow("%s %s", version, m.screen)
                    << version << QString("views.charts.") + m.screen << QString(history ? "stock.history" : m.model)
                    << QString(history ? "inventory_value" : m.value) << m.group << m.blur;
            }
        }
    }

    void rankingRequest()
    {
        QFETCH(QString, version);
        QFETCH(QString, screen);
        QFETCH(QString, model);
        QFETCH(QString, value);
        QFETCH(QString, group);
        QFETCH(double, blur);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        RankingChartView* view = openChart(shell, screen);
        QVERIFY(view);
        QCOMPARE(view->title(), entryNamed(screen).label());
        // The first read, one frame after the screen was made.
        QCOMPARE(groupReads(shell).size(), 1);

        // The period ends before today, so an end date that was ignored in favour of today would
        // show both in the domain and in the subtitle.
        const QDate start = today().addDays(-200);
        const QDate end = today().addDays(-10);
        view->toolbar()->filterBtn()->click();
        // Read while the filter panel is open. The expected blur belongs to the screen: 300 for
        // the rankings by product, 150 for the others.
        QCOMPARE(view->chartAreaBlur(), blur);
        setInputs(view, start, end, 3);
        view->confirmBtn()->click();
        // Confirming returns to the chart at once but the read starts in the next frame. Without
        // the frame the wait below could find the group idle before anything was sent.
        platform::runFrame();
        QCOMPARE(view->currentState(), QString("chart"));
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        // An empty status means the read succeeded; a failed one leaves its message there.
        QCOMPARE(view->oeGroup()->status(), QString());

        const QList<GroupRequest> reads = groupReads(shell);
        // The read made on opening and the confirmed one. A second read for the same confirmation
        // would show here.
        QCOMPARE(reads.size(), 2);
        QJsonArray domain = period(shell, model, start, end);
        // The stock report's restricting terms come before the period, and the comparison below is
        // sensitive to that order.
        if (isStock(model))
            domain = joined(stockModel(shell).terms, domain);
        const QString sort = value + " desc";
        const QJsonObject params = reads.last().params;
        if (version == QLatin1String("6.1")) {
            // The whole parameter object is compared, so a superfluous key fails just as a missing
            // one does. On 6.1 the sort is a plain parameter and the context is null; later
            // versions take both as keyword arguments.
            QCOMPARE(params, (QJsonObject{{"model", model},
                                          {"fields", QJsonArray{group, value}},
                                          {"domain", domain},
                                          {"group_by_fields", QJsonArray{group}},
                                          {"sort", sort},
                                          {"context", QJsonValue::Null},
                                          {"session_id", shell.erp.session()->session_id()}}));
        } else {
            QJsonObject expected{{"model", model},
                                 {"method", "read_group"},
                                 {"args", QJsonArray{domain, QJsonArray{group, value}, QJsonArray{group}}},
                                 {"kwargs", QJsonObject{{"context", shell.erp.session()->context()}, {"orderby", sort}}}};
            // 7.0 still expects the session id among the parameters, while 8.0's request must not
            // contain it.
            if (version == QLatin1String("7.0"))
                expected.insert("session_id", shell.erp.session()->session_id());
            QCOMPARE(params, expected);
        }
        QCOMPARE(view->mainChartCard()->subtitle(),
                 QLocale(QStringLiteral("en_US")).toString(start, "dd MMM yyyy") + " - "
                     + QLocale(QStringLiteral("en_US")).toString(end, "dd MMM yyyy"));

        // The chart shows the folded rows: at most N + 1, the server's sums.
        const QList<Sum> sums = dataSums(shell, model, start, end, group, value);
        QVERIFY2(sums.size() >= 2, "the demo data has groups in the period");
        // N is 3, so at most four rows are shown: the top three and the fold. Six groups give 4
        // rows, two groups give 2.
        const qsizetype shown = std::min<qsizetype>(sums.size(), 4);
        if (auto* pie = qobject_cast<PieRankingChartView*>(view)) {
            QCOMPARE(pie->pieSeries()->count(), shown);
            QCOMPARE(pie->pieSeries()->slices().first()->label(), sums.first().name);
            QCOMPARE(pie->list()->count(), shown);
        } else {
            auto* stock = qobject_cast<WarehouseInventoryAnalysisByCategoryChartView*>(view);
            QVERIFY(stock);
            QBarSet* bars = stock->barSeries()->barSets().value(0);
            QCOMPARE(bars->count(), shown);
            // The bars run from the bottom up, so the largest group is the last value of the set
            // and not the first.
            QVERIFY(near(bars->at(bars->count() - 1), sums.first().value));
        }
    }

    // The ranking by customer over the whole data: the top N and one
    // "Others" wedge with the sum of the rest, against the server's own
    // records.
    void topNFold_data()
    {
        // The number of groups G is known once the data has been read, so a row carries a code: 0
        // keeps N at 3, 1000 means G, and a negative number is added to G. With 12 groups the
        // codes 1000, -1 and -2 give N = 12, 11 and 10.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("fromGroups"); // N relative to the number of groups G
        QTest::addColumn<bool>("negative");
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s three", version) << version << 0 << false;
            QTest::addRow("%s N = G", version) << version << 1000 << false;
            QTest::addRow("%s N + 1 = G", version) << version << -1 << false;
            QTest::addRow("%s N + 2 = G", version) << version << -2 << false;
            QTest::addRow("%s negative N", version) << version << 0 << true;
        }
    }

    void topNFold()
    {
        QFETCH(QString, version);
        QFETCH(int, fromGroups);
        QFETCH(bool, negative);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankCustomerByRevenueChartView");
        QVERIFY(view);
        const QDate start = today().addDays(-500);
        const QDate end = today();
        const QList<Sum> sums =
            dataSums(shell, "sale.report", start, end, "partner_id", "price_total");
        const int groups = int(sums.size());
        // With N = 3, five groups leave two for the fold, the least that makes an "Others" wedge.
        QVERIFY(groups >= 5);
        int topN = 3;
        if (negative)
            topN = -1;
        else if (fromGroups == 1000)
            topN = groups;
        else if (fromGroups < 0)
            topN = groups + fromGroups;
        setInputs(view, start, end, topN);
        // Refresh reads with the values that stand in the panel's inputs, so the panel need not be
        // opened.
        view->toolbar()->refreshBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));

        QStringList labels;
        QList<double> values;
        // A remainder of one group keeps its own wedge. With 7 groups, N = 3 gives 4 wedges, N = 5
        // gives 6, and N = 6 or 7 gives 7. A negative N shows all 7.
        const int kept = negative ? groups : std::min(groups, topN + 1);
        for (int i = 0; i < kept; ++i) {
            // Slice labels take rich text: a name shows as it stands once escaped.
            labels << sums.at(i).name.toHtmlEscaped();
            values << sums.at(i).value;
        }
        // Folding starts when at least two groups are left over; a single one would gain nothing
        // from losing its name. Here kept is topN + 1, so the last entry stands at index topN and
        // is replaced by the sum from that index on.
        if (!negative && groups >= topN + 2) {
            labels.last() = "Others";
            double rest = 0;
            for (int i = topN; i < groups; ++i)
                rest += sums.at(i).value;
            values.last() = rest;
        }
        QCOMPARE(sliceLabels(view->pieSeries()), labels);
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(near(view->pieSeries()->slices().at(i)->value(), values.at(i)), qPrintable(labels.at(i)));
        QVERIFY(near(total(view->pieSeries()), std::accumulate(values.begin(), values.end(), 0.0)));
        // Every group is counted once.
        double all = 0;
        for (const Sum& s : sums)
            all += s.value;
        // Compares with the unfolded sums, so this also holds where folding takes place: a group
        // dropped or counted twice by the fold would change the total.
        QVERIFY(near(total(view->pieSeries()), all));
    }

    // A wedge tap pulls it out, turns the pie to it and drills down into its
    // history and its products; the "Others" wedge drills down with id 0.
    void drillDownFromWedge_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    void drillDownFromWedge()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankCustomerByRevenueChartView");
        QVERIFY(view);
        const QDate start = today().addDays(-400);
        const QDate end = today();
        setInputs(view, start, end, 3);
        view->toolbar()->refreshBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        // Three customers and "Others". The steps below rely on this, taking index 1 as a named
        // customer and index 3 as the fold.
        QCOMPARE(view->pieSeries()->count(), 4);
        // Later checks count reads from this baseline, so they do not depend on how many reads
        // opening and refreshing took.
        const int before = int(groupReads(shell).size());

        // In a pie that starts at 0 degrees the second wedge begins further round, so the angle
        // check below can tell whether the pie was turned.
        tapWedge(view->pieSeries(), 1);
        const QList<QPieSlice*> slices = view->pieSeries()->slices();
        for (int i = 0; i < slices.size(); ++i)
            QCOMPARE(slices.at(i)->isExploded(), i == 1);
        QCOMPARE(slices.at(1)->explodeDistanceFactor(), 0.2);
        // The tapped wedge must start at the top, in whichever full turn. std::remainder folds the
        // angle to the nearest multiple of 360, so 720 gives 0 and 359.9999999 gives about
        // -0.0000001, where fmod would leave nearly 360.
        QVERIFY(std::abs(std::remainder(slices.at(1)->startAngle(), 360.0)) < 1e-6);
        // Start and end angle must move together; otherwise the pie would open a gap or exceed a
        // full circle.
        QCOMPARE(view->pieSeries()->pieEndAngle() - view->pieSeries()->pieStartAngle(), 360.0);
        // The reads go one frame later.
        QCOMPARE(int(groupReads(shell).size()), before);
        platform::runFrame();
        // Both drill-down reads are under way at the same time; the second does not wait for the
        // first one's reply.
        QVERIFY(view->oeGroup2()->busy());
        QVERIFY(view->oeGroup3()->busy());
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        QVERIFY(testsupport::waitIdle(*view->oeGroup3()));

        // Wedge i stands for row i of the ranking as long as i is below N. The id must be
        // positive, because a group without a customer would need another domain term than "=".
        const int partner = jsonv::m2oId(jsonv::get(view->oeGroup()->records().at(1), "partner_id"));
        QVERIFY(partner > 0);
        const QJsonArray drill =
            joined(period(shell, "sale.report", start, end), QJsonArray{QJsonArray{"partner_id", "=", partner}});
        QList<GroupRequest> reads = groupReads(shell);
        QCOMPARE(int(reads.size()), before + 2);
        // The history read goes out before the read of the second grouping, and the indexes below
        // depend on that order.
        const GroupRequest history = reads.at(before);
        QCOMPARE(history.model, QString("sale.report"));
        QCOMPARE(history.fields, (QJsonArray{"date", "price_total"}));
        QCOMPARE(history.domain, drill);
        QCOMPARE(history.groupby, QJsonArray{"date"});
        // Grouping by date is sent without a sort, unlike the rankings.
        QVERIFY(history.sort.isUndefined());
        const GroupRequest second = reads.at(before + 1);
        QCOMPARE(second.fields, (QJsonArray{"product_id", "price_total"}));
        QCOMPARE(second.domain, drill);
        QCOMPARE(second.groupby, QJsonArray{"product_id"});
        QCOMPARE(second.sort, QJsonValue("price_total desc"));
        // The second grouping is folded with the top N of the filter panel, like the ranking
        // itself.
        QCOMPARE(view->oeGroup3()->limit(), 3u);

        // Both drill-downs add up to the tapped wedge.
        const double wedge = view->pieSeries()->slices().at(1)->value();
        // The history has one bar per group the server returned; no bars are folded.
        QCOMPARE(view->lineSeries()->barSets().value(0)->count(), view->oeGroup2()->records().size());
        QVERIFY(near(total(view->lineSeries()->barSets().value(0)), wedge));
        QVERIFY(view->pieSeries3()->count() >= 1);
        QVERIFY(view->pieSeries3()->count() <= 4);
        QVERIFY(near(total(view->pieSeries3()), wedge));
        QCOMPARE(view->historyCard()->subtitle(), view->pieSeries()->slices().at(1)->label());

        // A second-grouping wedge only pulls out and turns.
        const int last3 = int(view->pieSeries3()->count()) - 1;
        tapWedge(view->pieSeries3(), last3);
        QVERIFY(view->pieSeries3()->slices().at(last3)->isExploded());
        QVERIFY(std::abs(std::remainder(view->pieSeries3()->slices().at(last3)->startAngle(), 360.0)) < 1e-6);
        // Gives a deferred read the time to go out, so that the unchanged count really shows that
        // none was started.
        settle();
        QCOMPARE(int(groupReads(shell).size()), before + 2);

        // The "Others" wedge.
        tapWedge(view->pieSeries(), 3);
        QCOMPARE(view->pieSeries()->slices().at(3)->label(), QString("Others"));
        // The wedge pulled out earlier goes back in, leaving one wedge out at a time.
        QVERIFY(!view->pieSeries()->slices().at(1)->isExploded());
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        QVERIFY(testsupport::waitIdle(*view->oeGroup3()));
        reads = groupReads(shell);
        QCOMPARE(int(reads.size()), before + 4);
        // It reads the customers it folded: every one after the third.
        const QList<Sum> sums = dataSums(shell, "sale.report", start, end, "partner_id", "price_total");
        // The expected ids start at index 3, since the first three customers have wedges of their
        // own.
        QJsonArray folded;
        for (int i = 3; i < sums.size(); ++i)
            folded.append(sums.at(i).id);
        // The term is compared piece by piece because the order of the ids in the "in" list does
        // not matter, while the order of the domain terms does.
        const QJsonArray sent = reads.at(before + 2).domain;
        QCOMPARE(sent.size(), 3);
        QCOMPARE((QJsonArray{sent.at(0), sent.at(1)}), period(shell, "sale.report", start, end));
        QCOMPARE(sent.at(2).toArray().at(0), QJsonValue("partner_id"));
        QCOMPARE(sent.at(2).toArray().at(1), QJsonValue("in"));
        QCOMPARE(idSet(sent.at(2).toArray().at(2).toArray()), idSet(folded));
        QCOMPARE(reads.at(before + 3).domain, sent);
        QVERIFY(near(total(view->lineSeries()->barSets().value(0)), view->pieSeries()->slices().at(3)->value()));
        QVERIFY(near(total(view->pieSeries3()), view->pieSeries()->slices().at(3)->value()));

        // A new ranking keeps the wedge at the same index pulled out.
        view->toolbar()->refreshBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QVERIFY(view->pieSeries()->slices().at(3)->isExploded());
    }

    // A bar tap reads the category's products, sorted by quantity.
    void stockDrillDown_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    void stockDrillDown()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openChart<WarehouseInventoryAnalysisByCategoryChartView>(
            shell, "views.charts.WarehouseInventoryAnalysisByCategoryChartView");
        QVERIFY(view);
        const QDate start = today().addDays(-500);
        const QDate end = today();
        // With N = 2 the chart has at most three bars, the last row being the fold when more than
        // three categories exist.
        setInputs(view, start, end, 2);
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QBarSet* bars = view->barSeries()->barSets().value(0);
        QVERIFY(bars);
        QVERIFY(bars->count() >= 2);
        // The aggregated rows are the folded ones the chart draws, so their number must equal the
        // number of bars.
        const QJsonArray rows = view->oeGroup()->aggregateRecords();
        QCOMPARE(bars->count(), rows.size());
        // The first row's bar stands at the top, the last one drawn.
        const int top = int(bars->count()) - 1;
        const StockModel stock = stockModel(shell);
        // Row i belongs to bar top - i: with three bars, row 0 is at index 2 and row 2 at index 0.
        for (int i = 0; i < bars->count(); ++i)
            QVERIFY(near(bars->at(top - i), rows.at(i).toObject().value(stock.value).toDouble()));
        const int before = int(groupReads(shell).size());

        // The signal carries the bar's index, so the view has to turn it back into a row. Tapping
        // the last bar must select row 0; a view that used the index unchanged would read the
        // wrong category.
        Q_EMIT view->barSeries()->clicked(top, bars);
        QCOMPARE(int(groupReads(shell).size()), before);
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        const QList<GroupRequest> reads = groupReads(shell);
        QCOMPARE(int(reads.size()), before + 1);
        const int category = jsonv::m2oId(rows.at(0).toObject().value("product_categ_id"));
        QCOMPARE(reads.last().model, stock.model);
        // Quantity and value are both read although the sort and the bars use the quantity.
        QCOMPARE(reads.last().fields, (QJsonArray{"product_id", stock.quantity, stock.value}));
        QCOMPARE(reads.last().domain, joined(joined(stock.terms, period(shell, stock.model, start, end)),
                                             QJsonArray{QJsonArray{"product_categ_id", "=", category}}));
        QCOMPARE(reads.last().groupby, QJsonArray{"product_id"});
        QCOMPARE(reads.last().sort, QJsonValue(stock.quantity + " desc"));

        // The products' quantities, largest first, folded beyond N.
        QBarSet* products = view->barSeries2()->barSets().value(0);
        QVERIFY(products);
        const QList<Sum> sums = dataSums(shell, stock.model, start, end, "product_id", stock.quantity, category);
        // The ranking's N of 2 applies here too: at most two products and the fold.
        QCOMPARE(products->count(), std::min<qsizetype>(sums.size(), 3));
        QVERIFY(near(products->at(products->count() - 1), sums.first().value));
        double all = 0;
        for (const Sum& s : sums)
            all += s.value;
        QVERIFY(near(total(products), all));
    }

    // The stock value per category counts every move of the period's days
    // in the user's zone, the last day's included, and none of the days
    // around it: moves are added just inside and just outside both ends.
    void stockPeriodIsLocalDays_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("zone");
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            // One zone at UTC, one ahead of it and one behind it, so that local days start on
            // either side of the UTC date. The zone is wrapped because a plain const char* would
            // be streamed as a QString, which does not fit the QByteArray column.
            for (const char* zone : {"UTC", "Pacific/Auckland", "America/Los_Angeles"})
                QTest::addRow("%s %s", version, zone) << version << QByteArray(zone);
        }
    }

    void stockPeriodIsLocalDays()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, zone);
        // Set before the shell is built and before today() is called, so both see the tested zone.
        // Being declared first, it is also restored after the shell is gone.
        testsupport::ScopedTimeZone scopedZone(zone);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const QDate end = today();
        const QDate start = end.addDays(-30);
        const QTimeZone tz = platform::timeZone();
        // Category 3's products; the moves' moments are local times.
        const StockModel stock = stockModel(shell);
        // Writes a move straight into the server's store, before the screen opens. The value is
        // the line's value on the older reports, but the quantity on stock.history, where the
        // amount is that quantity times the cost; dataSums applies the same rule, so the
        // comparison holds for both.
        auto addMove = [&](const QDate& d, const QTime& t, double value) {
            // In Los Angeles at UTC-8, 23:30 on 10 January is stored as 07:30 on 11 January. A
            // filter by UTC date would lose such a move on the last day.
            const QString utc = QDateTime(d, t, tz).toUTC().toString("yyyy-MM-dd HH:mm:ss");
            if (stock.model == "stock.history") {
                // Product 1 at the internal location 10, valued at its cost.
                shell.server().store().create("stock.history", QJsonObject{{"date", utc},
                                                                           {"move_id", 1},
                                                                           {"product_id", 1},
                                                                           {"product_categ_id", 3},
                                                                           {"location_id", 10},
                                                                           {"company_id", 1},
                                                                           {"quantity", value},
                                                                           {"price_unit_on_quant", 1.0}});
                return;
            }
            shell.server().store().create("report.stock.inventory",
                                          QJsonObject{{"date", utc},
                                                      {"product_id", 1},
                                                      {"product_categ_id", 3},
                                                      {"location_id", 10},
                                                      {"location_type", "internal"},
                                                      {"company_id", 1},
                                                      {"product_qty", 1},
                                                      {"value", value},
                                                      {"state", "done"}});
        };
        // The values double from move to move, so a different set of counted moves gives a
        // different sum. The three inside the period add up to 7000; the two outside it add 8000
        // and 16000 if they are wrongly taken in. On stock.history these figures are quantities.
        addMove(end, QTime(23, 30), 1000);
        addMove(end, QTime(0, 30), 2000);
        addMove(start, QTime(0, 30), 4000);
        addMove(start.addDays(-1), QTime(23, 30), 8000);
        addMove(end.addDays(1), QTime(0, 30), 16000);

        auto* view = openChart<WarehouseInventoryAnalysisByCategoryChartView>(
            shell, "views.charts.WarehouseInventoryAnalysisByCategoryChartView");
        QVERIFY(view);
        // N is set high so that the categories stay unfolded. An "Others" row would break the
        // comparison of the keys below.
        setInputs(view, start, end, 50);
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QCOMPARE(view->oeGroup()->status(), QString());

        const QList<Sum> sums = dataSums(shell, stock.model, start, end, "product_categ_id", stock.value);
        // Both sides are collected in maps ordered by category id, so the comparison does not
        // depend on the order of the chart's rows.
        QMap<int, double> expected;
        for (const Sum& s : sums)
            expected.insert(s.id, s.value);
        QVERIFY(expected.contains(3));
        QMap<int, double> shown;
        for (const QJsonValue& row : view->oeGroup()->aggregateRecords())
            shown.insert(jsonv::m2oId(row.toObject().value("product_categ_id")),
                         row.toObject().value(stock.value).toDouble());
        QCOMPARE(shown.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(near(shown.value(it.key()), it.value()), qPrintable(QString::number(it.key())));
        double all = 0;
        for (const Sum& s : sums)
            all += s.value;
        QVERIFY(near(total(view->barSeries()->barSets().value(0)), all));
    }

    // Sales without a salesman after the top N fold into "Others" with the
    // rest, and a tap on "Others" reads exactly the folded groups, the one
    // without a value included.
    void groupsWithoutValueFoldIntoOthers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    void groupsWithoutValueFoldIntoOthers()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const QDate end = today();
        const QDate start = end.addDays(-500);
        // Two small sales without a salesman, today and yesterday, worth 2.50 together. They are
        // meant to be the smallest group, so that they land behind the top N.
        for (int i = 0; i < 2; ++i) {
            const QDate d = end.addDays(-i);
            QJsonObject row{{"date_confirm", d.toString(Qt::ISODate)},
                            {"product_id", 2},
                            {"partner_id", 20},
                            {"user_id", false},
                            {"company_id", 1},
                            {"categ_id", 3},
                            {"price_total", 1.25},
                            {"product_uom_qty", 1},
                            {"nbr", 1},
                            {"state", "done"}};
            if (dashtest::isDateTimeField(shell, "sale.report", "date")) {
                // Noon on the user's day.
                row.insert("date", QDateTime(d, QTime(12, 0), platform::timeZone()).toUTC().toString("yyyy-MM-dd HH:mm:ss"));
            } else {
                // Where the report has a plain date, it also carries the year, month and day as
                // separate strings, so they are filled in to agree with it.
                row.insert("date", d.toString(Qt::ISODate));
                row.insert("year", QString::number(d.year()));
                row.insert("month", d.toString("MM"));
                row.insert("day", d.toString(Qt::ISODate));
            }
            shell.server().store().create("sale.report", row);
        }
        const QList<Sum> sums = dataSums(shell, "sale.report", start, end, "user_id", "price_total");
        // With N = 1, three groups leave two over, which is what it takes to form the fold.
        QVERIFY2(sums.size() >= 3, "two salesmen and the sales without one");
        // The group must come last; as the largest one it would have a wedge of its own and the
        // test would say nothing about folding.
        QVERIFY2(sums.last().id == 0, "the sales without a salesman are the smallest group");

        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankSalesmanByRevenueChartView");
        QVERIFY(view);
        setInputs(view, start, end, 1);
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        double rest = 0;
        QJsonArray folded;
        for (int i = 1; i < sums.size(); ++i) {
            rest += sums.at(i).value;
            folded.append(sums.at(i).id);
        }
        QCOMPARE(sliceLabels(view->pieSeries()), (QStringList{sums.first().name, "Others"}));
        QVERIFY(near(view->pieSeries()->slices().at(0)->value(), sums.first().value));
        QVERIFY(near(view->pieSeries()->slices().at(1)->value(), rest));

        const int before = int(groupReads(shell).size());
        tapWedge(view->pieSeries(), 1);
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        QVERIFY(testsupport::waitIdle(*view->oeGroup3()));
        const QList<GroupRequest> reads = groupReads(shell);
        QCOMPARE(int(reads.size()), before + 2);
        // The folded groups' term stands after the period's terms, hence the last one.
        const QJsonArray term = reads.at(before).domain.last().toArray();
        QCOMPARE(term.at(0), QJsonValue("user_id"));
        QCOMPARE(term.at(1), QJsonValue("in"));
        QCOMPARE(idSet(term.at(2).toArray()), idSet(folded));
        // idSet treats 0 and false alike, so the comparison above would accept either. The literal
        // false is required here because that is how a record without a salesman is matched.
        QVERIFY(term.at(2).toArray().contains(QJsonValue(false)));
        QVERIFY(near(total(view->lineSeries()->barSets().value(0)), rest));
        QVERIFY(near(total(view->pieSeries3()), rest));
    }

    // Edits cancelled in the filter panel do not read, the ranking and its
    // subtitle stay, and the next drill-down reads the edited values.
    void cancelledEditsReachTheDrillDown()
    {
        ShellApp shell("6.1");
        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankProductByRevenueChartView");
        QVERIFY(view);
        // The state before the edits, against which the cancelled panel is compared.
        const QString subtitle = view->mainChartCard()->subtitle();
        const QStringList labels = sliceLabels(view->pieSeries());
        QVERIFY(!labels.isEmpty());
        const int before = int(groupReads(shell).size());

        view->toolbar()->filterBtn()->click();
        const QDate start = today().addDays(-90);
        setInputs(view, start, today(), 2);
        view->cancelBtn()->click();
        QCOMPARE(view->currentState(), QString("chart"));
        // Lets a deferred read appear, if cancelling had started one, before the count is checked.
        settle();
        QCOMPARE(int(groupReads(shell).size()), before);
        QCOMPARE(view->mainChartCard()->subtitle(), subtitle);
        QCOMPARE(sliceLabels(view->pieSeries()), labels);

        tapWedge(view->pieSeries(), 0);
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup3()));
        const QList<GroupRequest> reads = groupReads(shell);
        QCOMPARE(int(reads.size()), before + 2);
        // On 6.1 the sales report's date is a plain day, so the first term carries the edited
        // start date itself and not a UTC moment.
        QCOMPARE(reads.last().domain.at(0), QJsonValue(QJsonArray{"date", ">=", day(start)}));
        QCOMPARE(reads.last().groupby, QJsonArray{"partner_id"});
        // The edited N reaches the drill-down although the ranking above was drawn with the old
        // one. Two products' worth of rows and the fold give at most three wedges here.
        QCOMPARE(view->oeGroup3()->limit(), 2u);
        QVERIFY(view->pieSeries3()->count() <= 3);
    }

    // "Top" takes only numbers, whether the user taps it and types in its
    // editor or types on it with the keyboard focus there: a text that is no
    // number is refused in the editor with the message a form's number field
    // shows, the panel stays, the top N stays 5 and nothing is read; a number
    // is taken and the next read uses it.
    void topTakesOnlyNumbers_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("tap, then type in the editor") << false;
        QTest::newRow("type with the focus on Top") << true;
    }

    void topTakesOnlyNumbers()
    {
        QFETCH(bool, byKeyboard);
        ShellApp shell("8.0");
        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankCustomerByRevenueChartView");
        QVERIFY(view);
        const int before = int(groupReads(shell).size());
        QCOMPARE(view->topN(), 5u);

        // The message of a form's number field for the same text.
        MobileNumberInput formField(view);
        formField.setOeFieldInfo(OdooField::fromDescription(
            QStringLiteral("amount"), QJsonObject{{"type", "float"}, {"string", "Amount"}}, &formField));
        formField.click();
        platform::runFrame();
        QVERIFY(formField.callout() && formField.callout()->isOpen());
        QTest::keyClicks(formField.callout()->textInput(), QStringLiteral("abc"));
        QTest::keyClick(formField.callout()->textInput(), Qt::Key_Return);
        QVERIFY(formField.callout()->isOpen());
        const QString message = formField.callout()->errorLabel()->text();
        QVERIFY(!message.isEmpty());
        // The reference editor is closed before the panel is used, so that the keys typed below
        // cannot land in it.
        formField.callout()->close(false);

        view->toolbar()->filterBtn()->click();
        settle();
        MobileNumberInput* top = view->limitInput();
        // Brings a text into the editor by one of the two ways and returns the editor if it is
        // open, else null. The editor is asked for after typing, since it may not exist before it
        // is first opened.
        auto typeOnTop = [&](const QString& text) -> MobileNumberInputCallout* {
            if (byKeyboard) {
                top->setFocus(Qt::TabFocusReason);
                // The keys go to the field itself and not to its editor. The first one has to open
                // the editor without being lost, which the check for the complete "abc" shows.
                QTest::keyClicks(top, text);
                settle();
            } else {
                QTest::mouseClick(top, Qt::LeftButton);
                settle();
                if (top->callout() && top->callout()->isOpen()) {
                    // Selecting the text makes the typed one replace the value already there;
                    // otherwise a 3 would be added to the present 5.
                    top->callout()->textInput()->selectAll();
                    QTest::keyClicks(top->callout()->textInput(), text);
                }
            }
            MobileNumberInputCallout* editor = top->callout();
            return editor && editor->isOpen() ? editor : nullptr;
        };

        MobileNumberInputCallout* editor = typeOnTop(QStringLiteral("abc"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QTest::keyClick(editor->textInput(), Qt::Key_Return);
        settle();
        QVERIFY(editor->isOpen());
        // isVisibleTo tests the label relative to the editor, so the result does not depend on
        // whether the windows around it are shown.
        QVERIFY(editor->errorLabel()->isVisibleTo(editor));
        QCOMPARE(editor->errorLabel()->text(), message);
        QCOMPARE(view->topN(), 5u);
        QCOMPARE(view->currentState(), QString("filter"));
        editor->cancelBtn()->click();
        settle();
        QVERIFY(!editor->isOpen());
        QCOMPARE(view->topN(), 5u);

        editor = typeOnTop(QStringLiteral("3"));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("3"));
        QTest::keyClick(editor->textInput(), Qt::Key_Return);
        settle();
        QVERIFY(!editor->isOpen());
        QCOMPARE(view->topN(), 3u);
        // Taking the number into the field changes the top N but reads nothing; the read waits for
        // the panel to be confirmed.
        QCOMPARE(int(groupReads(shell).size()), before);
        view->confirmBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QCOMPARE(int(groupReads(shell).size()), before + 1);
        QCOMPARE(view->oeGroup()->limit(), 3u);
    }

    // A failed read keeps what the chart showed and shows why; a period
    // without groups empties the ranking and leaves nothing to tap.
    void failuresAndEmptyPeriods()
    {
        ShellApp shell("8.0");
        auto* view = openChart<PieRankingChartView>(shell, "views.charts.SalesRankSalesmanByRevenueChartView");
        QVERIFY(view);
        const QStringList labels = sliceLabels(view->pieSeries());
        QVERIFY(!labels.isEmpty());
        // Fills the drill-down charts first, so that the end of the test can show whether an empty
        // ranking leaves them as they were.
        tapWedge(view->pieSeries(), 0);
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup2()));
        QVERIFY(testsupport::waitIdle(*view->oeGroup3()));
        const int history = int(view->lineSeries()->barSets().value(0)->count());
        QVERIFY(history > 0);

        // The failed read was for another period: the old figures keep
        // their own period over them.
        const QString subtitle = view->mainChartCard()->subtitle();
        QVERIFY(!subtitle.isEmpty());
        // On 8.0 the group reads use this route, so the next one gets the error reply. The handler
        // captures the shell by reference and is cleared below, before the read that must succeed.
        shell.server().setRouteHandler("/web/dataset/call_kw", [&](const FakeHttpRequest& r) {
            return shell.server().errorReply(r, FakeFault::warning("No sums today"));
        });
        setInputs(view, today().addDays(-40), today().addDays(-20), 5);
        view->toolbar()->refreshBtn()->click();
        platform::runFrame();
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QCOMPARE(sliceLabels(view->pieSeries()), labels);
        QCOMPARE(view->mainChartCard()->subtitle(), subtitle);
        QVERIFY(!view->oeGroup()->status().isEmpty());
        // After a failure the indicator stays visible without being busy: it no longer shows
        // progress but carries the group's message.
        QVERIFY(view->busyIndicator()->isVisible());
        QVERIFY(!view->busyIndicator()->busy());
        QCOMPARE(view->busyIndicator()->status(), view->oeGroup()->status());
        shell.server().clearRouteHandler("/web/dataset/call_kw");

        // A period years ahead has no sales, so the read succeeds with no groups. The difference
        // from the failure above is that here the chart must change.
        setInputs(view, today().addYears(3), today().addYears(4), 5);
        view->toolbar()->refreshBtn()->click();
        platform::runFrame();
        QVERIFY(view->busyIndicator()->busy());
        QVERIFY(testsupport::waitIdle(*view->oeGroup()));
        QVERIFY(!view->busyIndicator()->isVisible());
        // The subtitle follows the new period because the read succeeded, even though it is empty.
        // The default locale set in initTestCase formats the expected text.
        QCOMPARE(view->mainChartCard()->subtitle(),
                 QLocale().toString(today().addYears(3), "dd MMM yyyy") + " - "
                     + QLocale().toString(today().addYears(4), "dd MMM yyyy"));
        QCOMPARE(view->pieSeries()->count(), 0);
        QCOMPARE(view->list()->count(), 0);
        // The handler is called directly because there is no slice left for tapWedge to pass.
        // Index 0 is out of range for an empty ranking and must be ignored.
        view->pieChart_itemClickHandler(0);
        settle();
        QVERIFY(!view->oeGroup2()->busy());
        // The history keeps the bars of the earlier drill-down, so emptying the ranking does not
        // clear it.
        QCOMPARE(int(view->lineSeries()->barSets().value(0)->count()), history);
    }
};

// Creates the application object the widgets need and runs the class's slots. The include after it
// brings in the meta-object code, which a Q_OBJECT class defined in a source file requires.
QTEST_MAIN(TestChartsRanking)
#include "tst_charts_ranking.moc"
