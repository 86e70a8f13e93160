#include "DashboardTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/buttons/BaseButton.h"
#include "components/charts/gauges/DialGauge.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "views/charts/SalesDashboardChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QLineSeries>
#include <QMap>
#include <QSignalSpy>
#include <QTimeZone>

using dashtest::GroupRequest;
using dashtest::near;
using shelltest::ShellApp;

namespace {

// Sales as (order date, total).
using Sales = QList<QPair<QDate, double>>;

const QString kScreen = QStringLiteral("views.charts.SalesDashboardChartView");

// The report states that are not sales: quotations and cancelled orders
// (7.0 adds the quotations sent; 8.0 reports line states, with draft and
// cancel among them).
QStringList unsold(ShellApp& shell)
{
    QStringList states{"draft", "cancel"};
    if (shell.erp.version() == "7.0")
        states << "sent";
    return states;
}

QJsonArray salesTerms(ShellApp& shell)
{
    return QJsonArray{QJsonArray{"state", "not in", QJsonArray::fromStringList(unsold(shell))}};
}

// The key of the year in the rows of a grouped read by year: 8.0 has no
// year column and groups "date:year".
QString yearKey(ShellApp& shell)
{
    return shell.erp.version() == "8.0" ? "date:year" : "year";
}

QString yearOfRow(ShellApp& shell, const QJsonValue& row)
{
    return row.toObject().value(yearKey(shell)).toString();
}

// The user's days start..stop as the request bounds them: the two dates on
// a date field; on 8.0's datetime the UTC instants the first day and the
// day after the last begin in the user's zone.
QJsonArray periodTerms(ShellApp& shell, const QDate& start, const QDate& stop)
{
    if (!dashtest::isDateTimeField(shell, "sale.report", "date"))
        return dashtest::joined(salesTerms(shell), QJsonArray{QJsonArray{"date", ">=", start.toString(Qt::ISODate)},
                                                              QJsonArray{"date", "<=", stop.toString(Qt::ISODate)}});
    const QTimeZone zone = platform::timeZone();
    const auto utc = [&](const QDate& d) { return d.startOfDay(zone).toUTC().toString("yyyy-MM-dd HH:mm:ss"); };
    return dashtest::joined(salesTerms(shell), QJsonArray{QJsonArray{"date", ">=", utc(start)},
                                                          QJsonArray{"date", "<", utc(stop.addDays(1))}});
}

// The report rows that are sales, from the data set.
QList<QJsonObject> soldRows(ShellApp& shell)
{
    QList<QJsonObject> out;
    for (const QJsonObject& r : dashtest::allRecords(shell, "sale.report", {"date", "state", "price_total"})) {
        if (!unsold(shell).contains(r.value("state").toString()))
            out << r;
    }
    return out;
}

// Lists what has to be idle before the screen can be judged. The picker's lookup by name is among
// them because it searches the fiscal years as well; left out, it could still be running when its
// data is checked.
QList<OdooService*> servicesOf(SalesDashboardChartView* v)
{
    return {v->oeFiscalYearsView(), v->oeFiscalYears(), v->oeGroup(), v->oeGroup1(), v->oeGroup2(),
            v->fiscalYearsInput()->oeGetIDFromName()};
}

// Null means that the push failed or the services did not come to rest. Otherwise the whole chain
// has ended, whether its reads succeeded or not, as noFiscalYears shows.
SalesDashboardChartView* openDashboard(ShellApp& shell)
{
    auto* view = dashtest::pushChart<SalesDashboardChartView>(shell, kScreen);
    if (!view || !dashtest::drain(servicesOf(view)))
        return nullptr;
    return view;
}

// Gives text such as "April 2029". The merge checks split it at the blank into month word and
// year, so this form is part of what they rely on.
QString monthLabel(const QDate& date)
{
    return QLocale(QStringLiteral("en_US")).toString(date, "MMMM yyyy");
}

// The fiscal year of the store named name: [start, stop].
QPair<QDate, QDate> fiscalYear(ShellApp& shell, const QString& name)
{
    // The first record with this name wins. Without a match both dates are invalid, which
    // chainRequests tests before it builds domains from them.
    for (const QJsonValue& fy : shell.server().store().searchRead("account.fiscalyear", {}, {"name", "date_start", "date_stop"})) {
        if (fy.toObject().value("name").toString() == name)
            return {QDate::fromString(fy.toObject().value("date_start").toString(), Qt::ISODate),
                    QDate::fromString(fy.toObject().value("date_stop").toString(), Qt::ISODate)};
    }
    return {};
}

// The sales of the data set on the user's days [start, stop], by the label
// of the month the server groups them under, in date order.
QList<QPair<QString, double>> monthSums(ShellApp& shell, const QDate& start, const QDate& stop)
{
    QMap<QDate, double> byMonth;
    for (const QJsonObject& row : soldRows(shell)) {
        const QDate day = dashtest::userDay(shell, "sale.report", "date", row);
        if (day < start || day > stop)
            continue;
        const QDate d = dashtest::groupDay(shell, "sale.report", "date", row);
        byMonth[QDate(d.year(), d.month(), 1)] += row.value("price_total").toDouble();
    }
    QList<QPair<QString, double>> out;
    for (auto it = byMonth.begin(); it != byMonth.end(); ++it)
        out.append({monthLabel(it.key()), it.value()});
    return out;
}

// Gives 0 for a null set, since the loop condition tests the pointer before it asks for the count.
double setTotal(const QBarSet* set)
{
    double sum = 0;
    for (int i = 0; set && i < set->count(); ++i)
        sum += set->at(i);
    return sum;
}

struct Shown
{
    QJsonArray ac;
    QList<double> years;
    QList<double> months;
    QString subtitle;
    QString period;
    // The gauges are held as text, so a dash for a missing comparison stays distinct from a shown
    // 0.00.
    QString gauge;
    QString gauge2;
    // Compares each field in turn, the numbers exactly. That is strict enough for snapshots of the
    // same data read twice, where no rounding should differ.
    bool operator==(const Shown&) const = default;
};

// Copies values and keeps no pointers to the series, so the snapshot stays valid when a later read
// fills the charts again.
Shown shownBy(SalesDashboardChartView* v)
{
    Shown s;
    s.ac = v->ac();
    // Without a set of years the list stays empty, so a screen that has drawn nothing can be
    // recorded as well.
    if (QBarSet* set = v->yearSeries()->barSets().value(0)) {
        for (int i = 0; i < set->count(); ++i)
            s.years << set->at(i);
    }
    for (int i = 0; i < v->selectedYearSet()->count(); ++i)
        s.months << v->selectedYearSet()->at(i);
    s.subtitle = v->mainChartCard()->subtitle();
    s.period = v->selectedPeriodDisplay()->text();
    s.gauge = v->gauge()->valueText();
    s.gauge2 = v->gauge2()->valueText();
    return s;
}

// QCOMPARE finds this by argument lookup and frees the text with delete[], so it has to come from
// qstrdup. The year and month columns are compared but not printed.
char* toString(const Shown& s)
{
    return qstrdup(QJsonDocument(s.ac).toJson(QJsonDocument::Compact) + " | " + s.subtitle.toUtf8() + " | "
                   + s.period.toUtf8() + " | " + s.gauge.toUtf8() + " | " + s.gauge2.toUtf8());
}

// A sale.report row of the store as the demo server keeps them: 8.0 dates
// it at 10:00 UTC (the same day in Europe, in UTC and in Auckland) and has
// no year, month or day columns.
void addSale(ShellApp& shell, const QDate& date, double total, const QString& state = QStringLiteral("done"))
{
    QJsonObject row{{"price_total", total}, {"state", state}, {"company_id", 1}};
    if (dashtest::isDateTimeField(shell, "sale.report", "date")) {
        row.insert("date", date.toString(Qt::ISODate) + " 10:00:00");
    } else {
        row.insert("date", date.toString(Qt::ISODate));
        row.insert("year", QString::number(date.year()));
        row.insert("month", date.toString("MM"));
        row.insert("day", date.toString(Qt::ISODate));
    }
    shell.server().store().create("sale.report", row);
}

// The name is independent of the dates, which merge uses to place the fiscal year "2034" in 2035.
void addFiscalYear(ShellApp& shell, const QString& name, const QDate& start, const QDate& stop)
{
    shell.server().store().create("account.fiscalyear", QJsonObject{{"name", name},
                                                                    {"code", name},
                                                                    {"date_start", start.toString(Qt::ISODate)},
                                                                    {"date_stop", stop.toString(Qt::ISODate)},
                                                                    {"company_id", 1}});
}

} // namespace

class TestChartsSalesDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Month names are compared as English text and months are matched by their word, so the
    // default locale has to be set before a screen is made.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    // The screen fits a phone's and a desktop's window: every card with its
    // buttons, chart and gauge inside, no sideways scrolling, no label or
    // chart text cut short.
    void fitsPhoneAndDesktop_data() { versions_data(); }
    void fitsPhoneAndDesktop()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openDashboard(shell);
        QVERIFY(view);
        for (const QSize& size : {QSize(360, 640), QSize(1280, 800)}) {
            shell.window.resize(size);
            SCREENCHECK_NONE(dashtest::layoutFaults(shell, view));
        }
    }

    // The chain from creation: the fiscal years' form view, the fiscal
    // years, the totals by year, the last year's months and the same months
    // 365 days earlier, each exactly as the version takes it; the card
    // shows the fiscal year's period and the series carry the years.
    void chainRequests_data() { versions_data(); }
    void chainRequests()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        QCOMPARE(view->title(), QString("Sales Dashboard"));
        QCOMPARE(view->currentState(), QString("chart"));

        // The fiscal years' form view, not from the cache, without toolbar.
        if (version == "6.1") {
            QList<QJsonObject> loads;
            for (const FakeRequestLogEntry& r : shell.requests("/web/view/load")) {
                if (r.params.value("model") == QJsonValue("account.fiscalyear")
                    && r.params.value("view_type") == QJsonValue("form"))
                    loads << r.params;
            }
            QCOMPARE(loads.size(), 1);
            QCOMPARE(loads.first().value("view_id"), QJsonValue(false));
            QCOMPARE(loads.first().value("view_type"), QJsonValue("form"));
            QCOMPARE(loads.first().value("toolbar"), QJsonValue(false));
        } else {
            QList<QJsonObject> loads;
            for (const FakeRequestLogEntry& r : shell.requests("/web/dataset/call_kw")) {
                if (r.params.value("model") == QJsonValue("account.fiscalyear")
                    && r.params.value("method") == QJsonValue("fields_view_get")
                    && r.params.value("args").toArray().at(1) == QJsonValue("form"))
                    loads << r.params;
            }
            QCOMPARE(loads.size(), 1);
            const QJsonArray args = loads.first().value("args").toArray();
            QCOMPARE(args.at(0), QJsonValue(false));
            QCOMPARE(args.at(1), QJsonValue("form"));
            QCOMPARE(args.at(3), QJsonValue(false));
        }
        QVERIFY(!view->oeFiscalYearsView()->fieldNames().isEmpty());

        // The fiscal years: the view's fields, then five more; 20 at most.
        const QList<QJsonObject> years = dashtest::searchReads(shell, "account.fiscalyear");
        QVERIFY(!years.isEmpty());
        QJsonArray fields;
        for (const QString& name : view->oeFiscalYearsView()->fieldNames())
            fields.append(name);
        for (const char* name : {"date_start", "date_stop", "code", "name", "id"})
            fields.append(name);
        QCOMPARE(years.first().value("fields").toArray(), fields);
        QCOMPARE(years.first().value("domain").toArray(), QJsonArray());
        QCOMPARE(years.first().value("limit"), QJsonValue(20));
        QCOMPARE(years.first().value("offset"), QJsonValue(0));
        QCOMPARE(years.first().value("sort"), QJsonValue(""));
        QVERIFY(view->fiscalYears().size() >= 2);

        const QList<GroupRequest> reads = dashtest::groupReads(shell, "sale.report");
        QCOMPARE(reads.size(), 3);
        const QJsonArray byYear = version == "8.0" ? QJsonArray{"date", "price_total"} : QJsonArray{"year", "price_total"};
        QCOMPARE(reads.at(0).params, dashtest::groupParams(shell, "sale.report", byYear, salesTerms(shell),
                                                           {yearKey(shell)}));
        const QJsonArray yearRows = view->oeGroup()->records();
        const QString lastYear = yearOfRow(shell, yearRows.last());
        // The latest year of the sales the server holds (on the first days
        // of a year that may still be the year before).
        int latestSale = 0;
        for (const QJsonObject& row : soldRows(shell))
            latestSale = std::max(latestSale, dashtest::groupDay(shell, "sale.report", "date", row).year());
        QCOMPARE(lastYear, QString::number(latestSale));
        const auto [start, stop] = fiscalYear(shell, lastYear);
        QVERIFY(start.isValid());
        QCOMPARE(reads.at(1).params, dashtest::groupParams(shell, "sale.report", {"date", "price_total"},
                                                           periodTerms(shell, start, stop), {"date"}));
        QCOMPARE(reads.at(2).params, dashtest::groupParams(shell, "sale.report", {"date", "price_total"},
                                                           periodTerms(shell, start.addDays(-365), stop.addDays(-365)),
                                                           {"date"}));

        QCOMPARE(view->currentStartDate().date(), start);
        QCOMPARE(view->currentEndDate().date(), stop);
        QCOMPARE(view->mainChartCard()->subtitle(), QLocale(QStringLiteral("en_US")).toString(start, "dd MMM yyyy")
                                                        + " - "
                                                        + QLocale(QStringLiteral("en_US")).toString(stop, "dd MMM yyyy"));
        QCOMPARE(view->selectedYearSet()->label(), lastYear);
        QCOMPARE(view->seriesPreviousYear()->name(), QString::number(lastYear.toInt() - 1));
        // The picker was given the year and found its fiscal year.
        const QList<QJsonObject> named = dashtest::searchReads(shell, "account.fiscalyear");
        QCOMPARE(named.last().value("domain").toArray(), (QJsonArray{QJsonArray{"name", "=", lastYear}}));
        QCOMPARE(view->fiscalYearsInput()->data().toArray().at(1), QJsonValue(lastYear));
    }

    // The year columns, the month rows and the line of the year before are
    // the server's sums; the last month of the period is measured against
    // the same month a year earlier and the month before.
    void seriesAgainstTheDemoSums_data() { versions_data(); }
    void seriesAgainstTheDemoSums()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);

        // Years, in the order of the reply, with the data set's sums.
        QMap<QString, double> byYear;
        for (const QJsonObject& row : soldRows(shell))
            byYear[QString::number(dashtest::groupDay(shell, "sale.report", "date", row).year())]
                += row.value("price_total").toDouble();
        QBarSet* yearSet = view->yearSeries()->barSets().value(0);
        QVERIFY(yearSet);
        QCOMPARE(yearSet->count(), byYear.size());
        int i = 0;
        for (auto it = byYear.begin(); it != byYear.end(); ++it, ++i)
            QVERIFY2(near(yearSet->at(i), it.value()), qPrintable(it.key()));

        for (int yearIndex : {int(byYear.size()) - 1, 0}) {
            if (yearIndex == 0) {
                Q_EMIT view->yearSeries()->clicked(0, yearSet);
                QVERIFY(dashtest::drain(servicesOf(view)));
            }
            const QString year = byYear.keys().at(yearIndex);
            const auto [start, stop] = fiscalYear(shell, year);
            const QList<QPair<QString, double>> period = monthSums(shell, start, stop);
            const QList<QPair<QString, double>> earlier = monthSums(shell, start.addDays(-365), stop.addDays(-365));
            QVERIFY(!period.isEmpty());

            // The period's months, then the earlier months it has no sales in.
            QList<QPair<QString, QPair<double, double>>> expected;
            for (const auto& m : period)
                expected.append({m.first, {m.second, 0.0}});
            for (const auto& e : earlier) {
                // A month the server files in the period itself (a sale of
                // the window's last hours that the server's zone puts past
                // midnight, or the first day of a 366-day period) is the
                // period's own sales, not the year before.
                if (std::any_of(period.begin(), period.end(), [&](const auto& m) { return m.first == e.first; }))
                    continue;
                const QString word = e.first.section(' ', 0, 0);
                auto it = std::find_if(expected.begin(), expected.end(),
                                       [&](const auto& row) { return row.first.section(' ', 0, 0) == word; });
                if (it != expected.end())
                    it->second.second = e.second;
                else
                    expected.append({word + ' ' + QString::number(e.first.section(' ', 1).toInt() + 1), {0.0, e.second}});
            }
            const QJsonArray ac = view->ac();
            QCOMPARE(ac.size(), expected.size());
            for (qsizetype r = 0; r < ac.size(); ++r) {
                const QJsonObject row = ac.at(r).toObject();
                QCOMPARE(row.value("date").toString(), expected.at(r).first);
                QVERIFY2(near(row.value("price_total").toDouble(), expected.at(r).second.first), qPrintable(expected.at(r).first));
                QVERIFY2(near(row.value("price_total_2").toDouble(), expected.at(r).second.second), qPrintable(expected.at(r).first));
                QVERIFY(near(view->selectedYearSet()->at(int(r)), expected.at(r).second.first));
                QVERIFY(near(view->seriesPreviousYear()->at(int(r)).y(), expected.at(r).second.second));
                QCOMPARE(view->seriesPreviousYear()->at(int(r)).x(), double(r));
            }
            QVERIFY(near(setTotal(view->selectedYearSet()), [&] {
                double sum = 0;
                for (const auto& m : period)
                    sum += m.second;
                return sum;
            }()));

            // The last month of the period itself is measured.
            const qsizetype n = period.size();
            QCOMPARE(view->measuredIndex(), int(n - 1));
            QCOMPARE(view->selectedPeriodDisplay()->text(), expected.at(n - 1).first);
            const double total = expected.at(n - 1).second.first;
            const double lastYearTotal = expected.at(n - 1).second.second;
            if (lastYearTotal == 0)
                QVERIFY(!view->gauge()->hasValue());
            else
                QVERIFY(near(view->gauge()->value(), total / lastYearTotal));
            if (n == 1)
                QCOMPARE(view->gauge2()->value(), 0.0);
            else
                QVERIFY(near(view->gauge2()->value(), total / expected.at(n - 2).second.first));
        }
    }

    // A tap on a month's column or on a point of the line measures that
    // month one frame later, the gauges at 0 in between; the first month
    // has no month before it.
    void tapsMeasureAMonth_data() { versions_data(); }
    // The taps work on rows already read, so the number of group reads has to be the same at the
    // end as at the start.
    void tapsMeasureAMonth()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const QJsonArray ac = view->ac();
        QVERIFY(ac.size() >= 3);
        const int before = int(dashtest::groupReads(shell).size());

        Q_EMIT view->seriesSelectedYear()->clicked(1, view->selectedYearSet());
        // Checked before the frame runs, as this is the only moment at which the gauges are back
        // at 0 and the new month is not yet measured.
        QCOMPARE(view->gauge()->value(), 0.0);
        QCOMPARE(view->gauge2()->value(), 0.0);
        platform::runFrame();
        QCOMPARE(view->measuredIndex(), 1);
        QCOMPARE(view->selectedPeriodDisplay()->text(), ac.at(1).toObject().value("date").toString());
        const double total = ac.at(1).toObject().value("price_total").toDouble();
        QVERIFY(near(view->gauge2()->value(), total / ac.at(0).toObject().value("price_total").toDouble()));

        // A tap on the line gives a point, not an index. An x of 0.2 has to find row 0, so the tap
        // need not lie exactly on a whole number.
        Q_EMIT view->seriesPreviousYear()->clicked(QPointF(0.2, 5));
        platform::runFrame();
        QCOMPARE(view->measuredIndex(), 0);
        QCOMPARE(view->gauge2()->value(), 0.0);
        // A first month shows a real 0, unlike a missing comparison with the year before, which
        // leaves the gauge without a value.
        QVERIFY(view->gauge2()->hasValue());

        // Outside the rows: nothing.
        Q_EMIT view->seriesSelectedYear()->clicked(int(ac.size()), view->selectedYearSet());
        platform::runFrame();
        QCOMPARE(view->measuredIndex(), 0);
        QCOMPARE(int(dashtest::groupReads(shell).size()), before);
    }

    // Small sets of fiscal years and sales that show the merge: months are
    // matched by their month word; a month a year earlier that the period
    // has no sales in is appended with the period's year; a month without
    // sales a year earlier has no comparison (no value on the gauge, never
    // NaN); the fiscal year of a leap year, whose earlier window ends on its
    // own first day, still compares January with January a year earlier;
    // a period without sales measures nothing.
    void merge_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDate>("fyStart");
        QTest::addColumn<QDate>("fyStop");
        QTest::addColumn<Sales>("sales");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("totals");
        QTest::addColumn<QList<double>>("totals2");
        QTest::addColumn<int>("measured");
        QTest::addColumn<QString>("gauge");
        QTest::addColumn<QString>("gauge2");
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s leap year", version)
                << version << QDate(2028, 1, 1) << QDate(2028, 12, 31)
                << Sales{{QDate(2027, 1, 10), 100}, {QDate(2027, 3, 5), 50},
                                               {QDate(2028, 1, 1), 30},   {QDate(2028, 1, 20), 170},
                                               {QDate(2028, 2, 29), 80}}
                << QStringList{"January 2028", "February 2028", "March 2028"} << QList<double>{200, 80, 0}
                << QList<double>{100, 0, 50} << 1 << "\u2013" << "0.40";
            QTest::addRow("%s ordinary year", version)
                << version << QDate(2029, 1, 1) << QDate(2029, 12, 31)
                << Sales{{QDate(2028, 4, 2), 40},  {QDate(2028, 5, 9), 25},
                                               {QDate(2029, 4, 1), 60},  {QDate(2029, 4, 30), 20},
                                               {QDate(2029, 5, 31), 100}, {QDate(2029, 5, 2), 0}}
                << QStringList{"April 2029", "May 2029"} << QList<double>{80, 100} << QList<double>{40, 25} << 1
                << "4.00" << "1.25";
            // The fiscal year named "2034" lies in 2035: no sales in it.
            QTest::addRow("%s period without sales", version)
                << version << QDate(2035, 1, 1) << QDate(2035, 12, 31)
                << Sales{{QDate(2034, 6, 3), 70}, {QDate(2034, 8, 3), 30}}
                << QStringList{"June 2035", "August 2035"} << QList<double>{0, 0} << QList<double>{70, 30} << -1
                << "0.00" << "0.00";
        }
    }

    void merge()
    {
        QFETCH(QString, version);
        QFETCH(QDate, fyStart);
        QFETCH(QDate, fyStop);
        QFETCH(Sales, sales);
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, totals);
        QFETCH(QList<double>, totals2);
        QFETCH(int, measured);
        QFETCH(QString, gauge);
        QFETCH(QString, gauge2);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The fiscal year is named after the latest year with sales, the
        // last year row of the reply.
        const QString name = QString::number(sales.last().first.year());
        addFiscalYear(shell, name, fyStart, fyStop);
        for (const auto& [date, total] : sales)
            addSale(shell, date, total);
        // Draft and cancelled sales never count, nor on 7.0 the quotations
        // sent.
        for (const QString& state : unsold(shell))
            addSale(shell, fyStart.addDays(3), 999, state);

        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        QCOMPARE(yearOfRow(shell, view->oeGroup()->records().last()), QString::number(sales.last().first.year()));
        QCOMPARE(view->currentStartDate().date(), fyStart);
        QStringList shownLabels;
        QList<double> shownTotals;
        QList<double> shownTotals2;
        for (const QJsonValue& row : view->ac()) {
            shownLabels << row.toObject().value("date").toString();
            shownTotals << row.toObject().value("price_total").toDouble();
            shownTotals2 << row.toObject().value("price_total_2").toDouble();
        }
        QCOMPARE(shownLabels, labels);
        QCOMPARE(shownTotals, totals);
        QCOMPARE(shownTotals2, totals2);
        QCOMPARE(view->measuredIndex(), measured);
        QCOMPARE(view->gauge()->valueText(), gauge);
        QCOMPARE(view->gauge2()->valueText(), gauge2);
        if (measured < 0)
            QCOMPARE(view->gauge()->value(), 0.0);
    }

    // A second year chosen while the first one's reads are under way: only
    // the second year's months are shown, and no month comparison is read
    // for the first.
    void newChoiceAbandonsTheOldChain_data() { versions_data(); }
    void newChoiceAbandonsTheOldChain()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const QJsonArray expected = view->ac();
        const int last = int(view->oeGroup()->records().size()) - 1;
        QVERIFY(last >= 1);
        const int before = int(dashtest::groupReads(shell).size());

        view->getMonthly(0);
        platform::runFrame(); // the first year's months are asked for
        QVERIFY(view->oeGroup1()->busy());
        view->getMonthly(last);
        QVERIFY(dashtest::drain(servicesOf(view)));

        QCOMPARE(view->ac(), expected);
        const QList<GroupRequest> reads = dashtest::groupReads(shell).mid(before);
        const auto [start, stop] = fiscalYear(shell, yearOfRow(shell, view->oeGroup()->records().at(last)));
        // The earlier window is read once, for the second year; none for
        // the first.
        const auto [firstStart, firstStop] = fiscalYear(shell, yearOfRow(shell, view->oeGroup()->records().at(0)));
        const QJsonArray earlier = periodTerms(shell, start.addDays(-365), stop.addDays(-365));
        const QJsonArray firstEarlier = periodTerms(shell, firstStart.addDays(-365), firstStop.addDays(-365));
        // (The first year's own months may have the domain of the second
        // year's earlier window: only reads after the second year's months
        // count.)
        const QJsonArray months = periodTerms(shell, start, stop);
        qsizetype from = -1;
        int second = 0;
        for (qsizetype i = 0; i < reads.size(); ++i) {
            QVERIFY(reads.at(i).domain != firstEarlier);
            if (from < 0 && reads.at(i).domain == months)
                from = i;
            else if (from >= 0 && reads.at(i).groupby == QJsonArray{"date"} && reads.at(i).domain == earlier)
                ++second;
        }
        QVERIFY(from >= 0);
        QCOMPARE(second, 1);
    }

    // A failed read ends the chain: the charts, the card, the label and
    // the gauges stay as they were, and no later read follows; the busy
    // indicator shows the reason. The next refresh starts again.
    void failures_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("failing");
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            for (const char* failing : {"years", "months", "earlier months"})
                QTest::addRow("%s %s", version, failing) << version << failing;
        }
    }

    void failures()
    {
        QFETCH(QString, version);
        QFETCH(QString, failing);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const Shown before = shownBy(view);
        const QString lastYear = yearOfRow(shell, view->oeGroup()->records().last());
        const auto [start, stop] = fiscalYear(shell, lastYear);
        const QJsonValue earlierStart = periodTerms(shell, start.addDays(-365), stop.addDays(-365)).at(1);

        dashtest::failGroupReads(shell, "sale.report", [&](const QJsonArray& domain, const QJsonArray& groupby) {
            if (failing == "years")
                return groupby == QJsonArray{yearKey(shell)};
            if (groupby != QJsonArray{"date"})
                return false;
            const bool earlierWindow = domain.at(1) == earlierStart;
            return failing == "months" ? !earlierWindow : earlierWindow;
        });
        const int reads = int(dashtest::groupReads(shell).size());
        if (failing == "years")
            view->toolbar()->refreshBtn()->click();
        else
            view->getMonthly(int(view->oeGroup()->records().size()) - 1);
        QVERIFY(dashtest::drain(servicesOf(view)));

        const int sent = failing == "years" ? 1 : failing == "months" ? 1 : 2;
        QCOMPARE(int(dashtest::groupReads(shell).size()), reads + sent);
        Shown after = shownBy(view);
        if (failing == "earlier months") {
            // The period's months were taken anew, still without their
            // comparison; the last one was measured after the earlier
            // window's read was sent.
            QJsonArray taken;
            for (const QJsonValue& row : before.ac) {
                if (taken.size() < after.ac.size()) {
                    QJsonObject month = row.toObject();
                    month.insert("price_total_2", 0);
                    taken.append(month);
                }
            }
            QCOMPARE(after.ac, taken);
            after.ac = before.ac;
            QCOMPARE(after.gauge, QString("\u2013"));
            QCOMPARE(after.gauge2, before.gauge2);
        } else {
            // The gauges went to 0 when the failing read was sent.
            QCOMPARE(after.gauge, QString("0.00"));
            QCOMPARE(after.gauge2, QString("0.00"));
        }
        after.gauge = before.gauge;
        after.gauge2 = before.gauge2;
        QCOMPARE(after, before);
        QVERIFY(!view->busyIndicator()->isHidden());
        QVERIFY(view->busyIndicator()->status().contains("The report is being rebuilt"));
        if (failing == "months") {
            // Another year whose months fail: the old months keep the old
            // period over them.
            const QString firstYear = yearOfRow(shell, view->oeGroup()->records().first());
            QVERIFY(firstYear != lastYear);
            QVERIFY(fiscalYear(shell, firstYear).first.isValid());
            dashtest::failGroupReads(shell, "sale.report",
                                     [](const QJsonArray&, const QJsonArray& groupby) { return groupby == QJsonArray{"date"}; });
            view->getMonthly(0);
            QVERIFY(dashtest::drain(servicesOf(view)));
            QCOMPARE(int(dashtest::groupReads(shell).size()), reads + sent + 1);
            QCOMPARE(view->mainChartCard()->subtitle(), before.subtitle);
            QCOMPARE(view->ac(), before.ac);
        }

        // Once the server answers again, a refresh runs the whole chain.
        shell.server().registerMethod("sale.report", "read_group", [](FakeCall& c) -> QJsonValue {
            QStringList fields;
            for (const QJsonValue& f : c.args.at(1).toArray())
                fields << f.toString();
            return c.store.readGroup(c.model, c.args.at(0).toArray(), fields, c.args.at(2), 0, -1, c.context,
                                     QString(), true);
        });
        view->toolbar()->refreshBtn()->click();
        QVERIFY(dashtest::drain(servicesOf(view)));
        QCOMPARE(shownBy(view), before);
        QVERIFY(view->busyIndicator()->isHidden());
    }

    // Without the fiscal years' view no fiscal year is read: the year
    // totals come only from a refresh, and no year can be shown month by
    // month; the series names and the picker still take the chosen year.
    void noFiscalYears_data() { versions_data(); }
    void noFiscalYears()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const QString route = version == "6.1" ? "/web/view/load" : "/web/dataset/call_kw";
        // The fiscal-year picker's list view and the fiscal years' form view.
        shell.server().setFailure(route, FakeOdooServer::Failure::Http500, 2);
        SalesDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        QVERIFY(view->oeFiscalYearsView()->fieldNames().isEmpty());
        QVERIFY(dashtest::searchReads(shell, "account.fiscalyear").isEmpty());
        QVERIFY(dashtest::groupReads(shell, "sale.report").isEmpty());

        view->toolbar()->filterBtn()->click();
        view->confirmBtn()->click();
        QVERIFY(dashtest::drain(servicesOf(view)));
        QCOMPARE(dashtest::groupReads(shell, "sale.report").size(), 1);
        QVERIFY(view->yearSeries()->barSets().value(0)->count() >= 2);
        QVERIFY(view->ac().isEmpty());
        QVERIFY(!view->currentStartDate().isValid());
        QCOMPARE(view->mainChartCard()->subtitle(), QString());
        const QString lastYear = yearOfRow(shell, view->oeGroup()->records().last());
        QCOMPARE(view->selectedYearSet()->label(), lastYear);
        QCOMPARE(view->currentState(), QString("chart"));
    }
};

// As the Q_OBJECT class lives in a .cpp, the moc output is included behind it, where the class is
// fully known.
QTEST_MAIN(TestChartsSalesDashboard)
#include "tst_charts_salesdashboard.moc"
