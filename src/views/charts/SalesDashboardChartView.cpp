/*
 * Shows sales per year, the months of one chosen year against the window 365 days earlier, and two
 * gauges for one month. The steps run in a chain: fiscal years are loaded, then the yearly totals,
 * then getMonthly reads the months of a year, takeMonths shows them, and mergeEarlierWindow adds
 * the earlier figures to the same rows. The rows in m_ac feed the columns, the line and the
 * gauges. Each call of getMonthly that finds its row raises m_chain, and the later steps stop when
 * their number is no longer the current one, so a newer choice of year wins.
 */
#include "views/charts/SalesDashboardChartView.h"

#include "DisplayText.h"
#include "TimeUtils.h"
#include "components/Card.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/charts/gauges/DialGauge.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"
#include "views/charts/DashboardCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QTimeZone>
#include <cmath>

using platform::dpi;
using platform::resources::getString;

namespace {

const QString kModel = QStringLiteral("sale.report");
const QString kTotal = QStringLiteral("price_total");
const QString kTotal2 = QStringLiteral("price_total_2");
const QString kDate = QStringLiteral("date");

} // namespace

SalesDashboardChartView::SalesDashboardChartView(QWidget* parent)
    : OdooChartView(parent)
    , m_oeFiscalYearsView(new OdooViewLoad(this))
    , m_oeFiscalYears(new OdooDataset(this))
    , m_oeGroup(new OdooGroupRead(this))
    , m_oeGroup1(new OdooGroupRead(this))
    , m_oeGroup2(new OdooGroupRead(this))
    , m_fiscalYearsInput(new MobileSimpleM2OInput(this))
    , m_colYearChart(nullptr)
    , m_yearSeries(new QBarSeries)
    , m_colChart(nullptr)
    , m_seriesSelectedYear(new QBarSeries)
    , m_selectedYearSet(new QBarSet(QString()))
    , m_seriesPreviousYear(new QLineSeries)
    , m_selectedPeriodDisplay(new QLabel)
    , m_gauge(new DialGauge)
    , m_gauge2(new DialGauge)
    , m_yearCard(new Card)
{
    m_oeFiscalYearsView->setObjectName(QStringLiteral("oeFiscalYearsView"));
    m_oeFiscalYears->setObjectName(QStringLiteral("oeFiscalYears"));
    m_oeGroup->setObjectName(QStringLiteral("oeGroup"));
    m_oeGroup1->setObjectName(QStringLiteral("oeGroup1"));
    m_oeGroup2->setObjectName(QStringLiteral("oeGroup2"));
    m_fiscalYearsInput->setObjectName(QStringLiteral("fiscalYearsInput"));
    m_seriesSelectedYear->setObjectName(QStringLiteral("seriesSelectedYear"));
    m_seriesPreviousYear->setObjectName(QStringLiteral("seriesPreviousYear"));
    m_selectedPeriodDisplay->setObjectName(QStringLiteral("selectedPeriodDisplay"));
    m_gauge->setObjectName(QStringLiteral("gauge"));
    m_gauge2->setObjectName(QStringLiteral("gauge2"));
    m_yearCard->setObjectName(QStringLiteral("yearCard"));

    m_fiscalYearsInput->setPrompt(getString(QStringLiteral("dashboards.sales.fiscalYear")));
    m_fiscalYearsInput->setModel(QStringLiteral("account.fiscalyear"));
    setFilterContent({m_fiscalYearsInput});

    // The year chart.
    auto* years = new QChart;
    years->addSeries(m_yearSeries);
    m_colYearChart = dashboards::makeChartView(years, QStringLiteral("colYearChart"), false, 200);
    m_yearCard->setTitle(getString(QStringLiteral("dashboards.sales.yearTitle")));
    m_yearCard->setSubtitle(getString(QStringLiteral("dashboards.sales.yearSubtitle")));
    m_yearCard->setContent({m_colYearChart});

    // The month chart: the chosen year's columns, the year before as a line.
    m_seriesSelectedYear->append(m_selectedYearSet);
    // A line through a single month has no length, so the points are drawn as well.
    m_seriesPreviousYear->setPointsVisible(true);
    auto* months = new QChart;
    months->addSeries(m_seriesSelectedYear);
    months->addSeries(m_seriesPreviousYear);
    m_colChart = dashboards::makeChartView(months, QStringLiteral("colChart"), true, 280);
    // Both series must be in the chart by now, because the axis helpers attach their axis to the
    // series the chart holds at the time of the call.
    dashboards::setCategories(months, {}, Qt::AlignBottom);
    dashboards::setValueAxis(months, 0, 0, Qt::AlignLeft);

    QFont periodFont = m_selectedPeriodDisplay->font();
    periodFont.setPixelSize(dpi(16));
    periodFont.setBold(true);
    m_selectedPeriodDisplay->setFont(periodFont);
    m_selectedPeriodDisplay->setAlignment(Qt::AlignCenter);
    // The period label comes from the data, so it is shown as it is and never read as markup.
    m_selectedPeriodDisplay->setTextFormat(Qt::PlainText);

    // Both gauges show a ratio and start at 0, the same value resetGauges gives them while figures
    // are on their way.
    for (DialGauge* g : {m_gauge, m_gauge2}) {
        g->setRatioScale();
        g->setPrecision(2);
        g->setValue(0);
        g->setMinimumSize(dpi(130), dpi(130));
    }
    m_gauge->setLabel(getString(QStringLiteral("dashboards.sales.gaugeYear")));
    m_gauge2->setLabel(getString(QStringLiteral("dashboards.sales.gaugeMonth")));
    auto* gauges = new QWidget;
    gauges->setObjectName(QStringLiteral("gaugeGroup"));
    auto* gaugeRow = new QHBoxLayout(gauges);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    gaugeRow->addWidget(m_gauge, 1);
    gaugeRow->addWidget(m_gauge2, 1);

    mainChartCard()->setTitle(getString(QStringLiteral("dashboards.sales.monthTitle")));
    mainChartCard()->setContent({m_colChart, m_selectedPeriodDisplay, gauges});
    addCard(m_yearCard);

    // The list's type is spelled out because the pointers have different classes and the compiler
    // could not deduce a common one.
    for (OdooService* s : std::initializer_list<OdooService*>{m_oeFiscalYearsView, m_oeFiscalYears, m_oeGroup,
                                                               m_oeGroup1, m_oeGroup2})
        followService(s);

    connect(m_oeFiscalYearsView, &OdooService::oeResult, this, &SalesDashboardChartView::readFiscalYears);
    connect(m_oeFiscalYears, &OdooService::oeResult, this, [this] {
        // The fiscal years must be in place before the first refresh, since getMonthly looks up a
        // year's dates in them.
        m_fiscalYears = m_oeFiscalYears->records();
        refreshLater();
    });
    connect(m_oeGroup, &OdooService::oeResult, this, &SalesDashboardChartView::showYears);
    connect(m_oeGroup1, &OdooService::oeResult, this, [this] {
        // The number is copied when the reply arrives, not when the delayed call runs. If another
        // month read is sent in between, this reply keeps its old number and takeMonths drops it.
        const int chain = m_monthChain;
        platform::callLater(this, [this, chain] { takeMonths(chain); });
    });
    connect(m_oeGroup2, &OdooService::oeResult, this, [this] {
        const int chain = m_earlierChain;
        platform::callLater(this, [this, chain] { mergeEarlierWindow(chain); });
    });

    connect(m_yearSeries, &QBarSeries::clicked, this,
            [this](int index, QBarSet*) { colYearChart_itemClickHandler(index); });
    connect(m_seriesSelectedYear, &QBarSeries::clicked, this,
            [this](int index, QBarSet*) { colChart_itemClickHandler(index); });
    // The line's points lie at x = row index, so rounding the tapped x gives the nearest month:
    // 2.4 means row 2 and 2.6 means row 3.
    connect(m_seriesPreviousYear, &QLineSeries::clicked, this,
            [this](const QPointF& point) { colChart_itemClickHandler(int(std::lround(point.x()))); });
}

SalesDashboardChartView::~SalesDashboardChartView() = default;

void SalesDashboardChartView::onCreationComplete()
{
    OdooChartView::onCreationComplete();
    platform::callLater(this, [this] { loadFiscalYearsView(); });
}

void SalesDashboardChartView::loadFiscalYearsView()
{
    // The form is loaded for its field names; readFiscalYears asks for them when the view arrives.
    m_oeFiscalYearsView->load(QStringLiteral("account.fiscalyear"), 0, QStringLiteral("form"), false, false);
}

void SalesDashboardChartView::readFiscalYears()
{
    QJsonArray fields;
    for (const QString& name : m_oeFiscalYearsView->fieldNames())
        fields.append(name);
    // These are asked for whatever the form holds, because getMonthly needs the name to find a
    // year and the two dates to bound its months.
    for (const char* name : {"date_start", "date_stop", "code", "name", "id"})
        fields.append(QString::fromLatin1(name));
    m_oeFiscalYears->search_read(QStringLiteral("account.fiscalyear"), fields, QJsonArray(), kFiscalYearLimit, 0);
}

QJsonArray SalesDashboardChartView::salesDomain() const
{
    // The outer array is the domain and the inner one its single term, so periodDomain can append
    // further terms beside it.
    return QJsonArray{QJsonArray{QStringLiteral("state"), QStringLiteral("not in"),
                                 OdooVersions::unsoldSaleStates(m_oeGroup->serverVersion())}};
}

QJsonArray SalesDashboardChartView::periodDomain(const QDateTime& start, const QDateTime& stop) const
{
    // The period's days are the user's calendar days.
    const QTimeZone zone = platform::timeZone();
    // Starts from the same state filter as the yearly read, so the months count the same kinds of
    // sales as the year column above them.
    QJsonArray domain = salesDomain();
    for (const QJsonValue& term : OdooVersions::localDaysTerms(m_oeGroup->serverVersion(), kModel, kDate,
                                                               start.toTimeZone(zone).date(),
                                                               stop.toTimeZone(zone).date()))
        domain.append(term);
    return domain;
}

QString SalesDashboardChartView::yearOf(const QJsonValue& row) const
{
    // The label is looked up under the groupBy name of the server version, the same name
    // refreshData groups by. Both must come from yearGrouping, or the years would have no labels.
    return displayText(jsonv::get(row, OdooVersions::yearGrouping(m_oeGroup->serverVersion()).groupBy));
}

void SalesDashboardChartView::resetGauges()
{
    m_gauge->setValue(0);
    m_gauge2->setValue(0);
}

void SalesDashboardChartView::refreshData()
{
    resetGauges();
    // The field to read and the expression to group by may differ between server versions, so both
    // are taken from one yearGrouping result.
    const OdooVersions::YearGrouping byYear = OdooVersions::yearGrouping(m_oeGroup->serverVersion());
    m_oeGroup->read(kModel, QJsonArray{byYear.field, kTotal}, salesDomain(), QJsonArray{byYear.groupBy});
}

void SalesDashboardChartView::showYears()
{
    const QJsonArray rows = m_oeGroup->records();
    QList<ChartPoint> points;
    for (const QJsonValue& row : rows)
        points.append({yearOf(row), rowNumber(row, kTotal)});
    fillBars(m_colYearChart->chart(), m_yearSeries, points, Qt::AlignLeft);
    // The records are counted again in the delayed call, as they may have changed since the chart
    // was filled. The last row's year is opened by itself, and with no rows nothing more is read.
    platform::callLater(this, [this] {
        const qsizetype count = m_oeGroup->records().size();
        if (count > 0)
            getMonthly(int(count - 1));
    });
}

void SalesDashboardChartView::getMonthly(int index)
{
    const QJsonArray rows = m_oeGroup->records();
    if (index < 0 || index >= rows.size())
        return;
    // Taking a new number ends any chain still running; its delayed calls and replies find that
    // they no longer match. An index outside the rows returns before this and leaves the running
    // chain alone.
    const int chain = ++m_chain;
    const QString year = yearOf(rows.at(index));
    // A row without a year leaves the input showing what it had.
    if (!year.isEmpty())
        m_fiscalYearsInput->setData(year);
    m_selectedYearSet->setLabel(year);
    m_seriesSelectedYear->setName(year);
    // The line is named for the year before: "2024" gives 2023. A label that is not a number
    // leaves the line without a name.
    const double number = jsonv::toNumber(QJsonValue(year));
    m_seriesPreviousYear->setName(year.isEmpty() || !std::isfinite(number) ? QString()
                                                                           : jsonv::toText(number - 1));
    platform::callLater(this, [this, year, chain] {
        if (chain != m_chain)
            return;
        setCurrentState(QStringLiteral("chart"));
        QJsonObject fiscalYear;
        for (const QJsonValue& fy : std::as_const(m_fiscalYears)) {
            // A year is matched with a fiscal year by its name alone, as exact text, and the first
            // match is taken.
            if (jsonv::toText(jsonv::get(fy, QStringLiteral("name"))) == year && !year.isEmpty()) {
                fiscalYear = fy.toObject();
                break;
            }
        }
        // Without a matching fiscal year there are no dates to ask for, so the chain ends here and
        // no month read is sent.
        if (fiscalYear.isEmpty()) {
            m_currentStartDate = QDateTime();
            m_currentEndDate = QDateTime();
            return;
        }
        // The chosen dates are kept in members because readEarlierWindow shifts these same two
        // dates for the second read.
        m_currentStartDate = TimeUtils::parseDate(jsonv::toText(fiscalYear.value(QStringLiteral("date_start"))));
        m_currentEndDate = TimeUtils::parseDate(jsonv::toText(fiscalYear.value(QStringLiteral("date_stop"))));
        if (!m_currentStartDate.isValid() || !m_currentEndDate.isValid()) {
            // A fiscal year without usable dates gives no period.
            m_currentStartDate = QDateTime();
            m_currentEndDate = QDateTime();
            return;
        }
        resetGauges();
        // The reply handler passes this number on to takeMonths, so it is set together with the
        // read it belongs to.
        m_monthChain = chain;
        m_oeGroup1->read(kModel, QJsonArray{kDate, kTotal},
                         periodDomain(m_currentStartDate, m_currentEndDate), QJsonArray{kDate});
        // Shown with the months when they come; a failed read keeps the
        // old period over the old figures.
        df.setDateTimePattern(QStringLiteral("dd MMM yyyy"));
        m_monthPeriodText = df.format(m_currentStartDate) + QStringLiteral(" - ") + df.format(m_currentEndDate);
    });
}

void SalesDashboardChartView::takeMonths(int chain)
{
    if (chain != m_chain)
        return;
    QJsonArray rows;
    for (const QJsonValue& row : m_oeGroup1->records()) {
        QJsonObject month = row.toObject();
        // Every row gets an earlier total of 0 at once, so the line and the gauge have a number to
        // use before the second read answers.
        month.insert(kTotal2, 0);
        rows.append(month);
    }
    m_ac = rows;
    // The new rows replace the old ones, so the index measured before no longer means anything.
    m_measured = -1;
    mainChartCard()->setSubtitle(m_monthPeriodText);
    // The chart is brought up to date before acChanged goes out, so a listener finds it already
    // showing the new rows.
    updateMonthChart();
    Q_EMIT acChanged();
    platform::callLater(this, [this, chain] { readEarlierWindow(chain); });
}

void SalesDashboardChartView::readEarlierWindow(int chain)
{
    if (chain != m_chain)
        return;
    // 365 days back (not a calendar year), on calendar dates so that no
    // change of clocks moves a day.
    const QDateTime start = m_currentStartDate.addDays(-kEarlierWindowDays);
    const QDateTime stop = m_currentEndDate.addDays(-kEarlierWindowDays);
    resetGauges();
    m_earlierChain = chain;
    m_oeGroup2->read(kModel, QJsonArray{kDate, kTotal}, periodDomain(start, stop), QJsonArray{kDate});
    // The last month is measured without waiting for the second read. The earlier totals are still
    // 0 then, so mergeEarlierWindow measures it again once they are in.
    if (!m_ac.isEmpty()) {
        platform::callLater(this, [this, chain] {
            if (chain == m_chain)
                measureGauge(int(m_ac.size() - 1));
        });
    }
}

void SalesDashboardChartView::mergeEarlierWindow(int chain)
{
    if (chain != m_chain)
        return;
    // Counted before any month is added, so that the gauges later show the period's own last month
    // and not a row appended below.
    const qsizetype before = m_ac.size();
    // These labels are collected before the loop and hold only the period's own months, so rows
    // appended on the way do not count as part of the period.
    QStringList periodLabels;
    for (const QJsonValue& row : std::as_const(m_ac))
        periodLabels << displayText(jsonv::get(row, kDate));
    for (const QJsonValue& value : m_oeGroup2->records()) {
        const QJsonObject earlier = value.toObject();
        // When the period has 366 days the earlier window ends on its first
        // day: that day's month is the period's own, not a year earlier.
        if (periodLabels.contains(displayText(earlier.value(kDate))))
            continue;
        const QString key = monthKey(earlier);
        qsizetype found = -1;
        for (qsizetype i = 0; i < m_ac.size(); ++i) {
            // Months are matched by the first word of their label, leaving out the year: "March
            // 2023" meets "March 2024".
            if (monthKey(m_ac.at(i)) == key) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            QJsonObject row = m_ac.at(found).toObject();
            // The earlier figure goes beside the period's own total; the label and total already
            // in the row stay untouched.
            row.insert(kTotal2, rowNumber(earlier, kTotal));
            m_ac.replace(found, row);
            continue;
        }
        // A month of the earlier window that the period has no sales in:
        // labelled with the year it has in the period.
        QJsonObject row = earlier;
        // The copied row holds the earlier figure as its total, so that figure moves to the second
        // field and the total becomes 0. "April 2023" with 500 turns into "April 2024" with a
        // total of 0 and an earlier total of 500.
        row.insert(kTotal2, rowNumber(earlier, kTotal));
        row.insert(kTotal, 0);
        const QString label = displayText(earlier.value(kDate));
        bool ok = false;
        // The year is the last word of the label. Without a space, or when that word is not a
        // whole number, the label is kept as it came.
        const int year = label.section(QLatin1Char(' '), -1).toInt(&ok);
        if (ok && label.contains(QLatin1Char(' ')))
            row.insert(kDate, key + QLatin1Char(' ') + QString::number(year + 1));
        // Added months come after the period's own, so the rows measured before keep their
        // indexes.
        m_ac.append(row);
    }
    updateMonthChart();
    Q_EMIT acChanged();
    resetGauges();
    if (before > 0) {
        // The gauges show 0 for a moment and then move to the final ratios. The chain is checked
        // once more, as another year may have been chosen meanwhile.
        platform::callLater(this, [this, chain, before] {
            if (chain == m_chain)
                measureGauge(int(before - 1));
        });
    }
}

void SalesDashboardChartView::measureGauge(int index)
{
    // Delayed calls and taps both end here, and m_ac may have been replaced since they were made,
    // so the index is checked at the time of use.
    if (index < 0 || index >= m_ac.size())
        return;
    m_measured = index;
    const QJsonValue row = m_ac.at(index);
    m_selectedPeriodDisplay->setText(displayText(jsonv::get(row, kDate)));
    const double total = rowNumber(row, kTotal);
    // The first gauge sets the month against its figure in the earlier window, the second against
    // the row just before it. Totals of 120, with 100 earlier and 80 in the row before, give the
    // pairs 120 to 100 and 120 to 80.
    m_gauge->setRatio(total, rowNumber(row, kTotal2));
    // The first row has no row before it to compare with, so its second gauge stays at 0.
    if (index == 0)
        m_gauge2->setValue(0);
    else
        m_gauge2->setRatio(total, rowNumber(m_ac.at(index - 1), kTotal));
}

void SalesDashboardChartView::colChart_itemClickHandler(int index)
{
    if (index < 0 || index >= m_ac.size())
        return;
    // The reset comes a step ahead of the new values, so the gauges start from 0 for the tapped
    // month.
    resetGauges();
    platform::callLater(this, [this, index] { measureGauge(index); });
}

void SalesDashboardChartView::colYearChart_itemClickHandler(int index)
{
    if (index < 0 || index >= m_oeGroup->records().size())
        return;
    // The year is opened in a later call, where getMonthly checks the index again against the rows
    // of that moment.
    platform::callLater(this, [this, index] { getMonthly(index); });
}

void SalesDashboardChartView::updateMonthChart()
{
    QStringList labels;
    QList<double> totals;
    QList<QPointF> earlier;
    // Both bounds start at 0, so the axis always takes in 0, and without rows it runs from 0 to 0.
    // Totals of 120 and 80 with earlier ones of 100 and -10 give -10 to 120.
    double low = 0;
    double high = 0;
    for (qsizetype i = 0; i < m_ac.size(); ++i) {
        const QJsonValue row = m_ac.at(i);
        labels << displayText(jsonv::get(row, kDate));
        const double total = rowNumber(row, kTotal);
        const double total2 = rowNumber(row, kTotal2);
        totals << total;
        // The x value is the row's index, which puts the point on the column of the same month and
        // lets a tap on the line be turned back into a row.
        earlier << QPointF(double(i), total2);
        low = std::min({low, total, total2});
        high = std::max({high, total, total2});
    }
    QChart* chart = m_colChart->chart();
    // Columns, line points and labels are all replaced together from the same rows, so position i
    // means the same month in each.
    dashboards::setValues(m_selectedYearSet, totals);
    m_seriesPreviousYear->replace(earlier);
    dashboards::setCategories(chart, labels, Qt::AlignBottom);
    dashboards::setValueAxis(chart, low, high, Qt::AlignLeft);
}

QString SalesDashboardChartView::monthKey(const QJsonValue& row)
{
    // A label without a space is its own key.
    return displayText(jsonv::get(row, kDate)).section(QLatin1Char(' '), 0, 0);
}

double SalesDashboardChartView::rowNumber(const QJsonValue& row, const QString& field)
{
    const double v = jsonv::toNumber(jsonv::get(row, field));
    // A missing or unreadable total counts as 0, which keeps NaN out of the axis bounds and the
    // gauges.
    return std::isfinite(v) ? v : 0;
}
