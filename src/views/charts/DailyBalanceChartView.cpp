/*
 * Turns a dataset's day rows into a line chart with one series per named field and axes fitted to
 * the data. A read starts in the subclass, which sets its own ids and calls startRead; that passes
 * the two dates on and triggers readHistorical. When the records change, drawRows rebuilds the
 * points and the value axis. A swipe shifts both dates and goes through the refresh again, so it
 * takes the same path. m_lines and m_series run in parallel, and the drawing relies on equal
 * indexes.
 */
#include "views/charts/DailyBalanceChartView.h"

#include "TimeUtils.h"
#include "components/Card.h"
#include "components/HorizontalSwipe.h"
#include "components/MobileDateInput.h"
#include "odoo/services/dataset/OdooDatasetHistory.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <cmath>

using platform::dpi;
using platform::resources::getString;

DailyBalanceChartView::DailyBalanceChartView(OdooDatasetHistory* dataset, const QList<Line>& lines, QWidget* parent)
    : OdooChartView(parent)
    , m_dataset(dataset)
    , m_startDate(new MobileDateInput(this))
    , m_endDate(new MobileDateInput(this))
    , m_lc(new QChartView(new QChart))
    , m_lines(lines)
    , m_swipe(new HorizontalSwipe(m_lc))
{
    m_dataset->setParent(this);
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_lc->setObjectName(QStringLiteral("lc"));
    m_startDate->setPrompt(getString(QStringLiteral("charts.balance.startDate")));
    m_endDate->setPrompt(getString(QStringLiteral("charts.balance.endDate")));

    // Today is taken in the platform's time zone, not in UTC, so that the period does not slip by
    // a day around midnight. On 30 January the inputs start at noon of the 1st and of the 31st.
    const QTimeZone zone = platform::timeZone();
    const QDate today = platform::now().toTimeZone(zone).date();
    m_startDate->setSelectedDate(QDateTime(today.addDays(-29), QTime(12, 0), zone));
    m_endDate->setSelectedDate(QDateTime(today.addDays(1), QTime(12, 0), zone));

    QChart* chart = m_lc->chart();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("dd MMM"));
    days->setTickCount(5);
    chart->addAxis(days, Qt::AlignBottom);
    // One series per line, in the same order, keeps m_series.at(i) the series of m_lines.at(i).
    // The day axis is already in the chart, as attachAxis requires.
    for (const Line& line : m_lines) {
        auto* series = new QLineSeries;
        series->setObjectName(line.field);
        series->setName(line.label);
        chart->addSeries(series);
        series->attachAxis(days);
        m_series << series;
    }
    m_lc->setRenderHint(QPainter::Antialiasing);
    m_lc->setMinimumHeight(dpi(300));
    // Run once before any read, this gives the chart its first value axis and hides lines that
    // have no points.
    drawRows();

    followService(m_dataset);
    connect(m_dataset, &OdooDatasetHistory::historicalRecordsChanged, this, &DailyBalanceChartView::drawRows);
    connect(m_swipe, &HorizontalSwipe::swiped, this,
            [this](qreal offset) { lc_gestureSwipeHandler(offset > 0 ? 1 : -1, 0); });
}

DailyBalanceChartView::~DailyBalanceChartView() = default;

// Null for an unknown field, so callers must check the result.
QLineSeries* DailyBalanceChartView::series(const QString& field) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).field == field)
            return m_series.at(i);
    }
    return nullptr;
}

void DailyBalanceChartView::drawRows()
{
    const QJsonArray rows = m_dataset->historicalRecords();
    QChart* chart = m_lc->chart();
    // Both limits start at 0, so the zero line stays in view: values from 40 to 70 give 0 to 70,
    // values from -20 to 30 give -20 to 30.
    double low = 0;
    double high = 0;
    QDateTime first;
    QDateTime last;
    for (qsizetype s = 0; s < m_lines.size(); ++s) {
        QList<QPointF> points;
        for (const QJsonValue& row : rows) {
            const QJsonValue value = jsonv::get(row, m_lines.at(s).field);
            const QDateTime moment = OdooDatasetHistory::rowDate(row);
            // A row without a finite number or a valid date is left out of this line only; its
            // other fields are still drawn.
            if (!value.isDouble() || !moment.isValid() || !std::isfinite(value.toDouble()))
                continue;
            // The day axis places points by milliseconds since the epoch.
            points << QPointF(double(moment.toMSecsSinceEpoch()), value.toDouble());
            low = qMin(low, value.toDouble());
            high = qMax(high, value.toDouble());
            if (!first.isValid() || moment < first)
                first = moment;
            if (!last.isValid() || moment > last)
                last = moment;
        }
        QLineSeries* series = m_series.at(s);
        series->replace(points);
        const bool shown = !points.isEmpty();
        series->setVisible(shown);
        for (QLegendMarker* marker : chart->legend()->markers(series))
            marker->setVisible(shown);
    }

    // With no usable point the axis keeps its previous range. If all points share one moment, the
    // range is widened to a day, since it would otherwise have no width.
    if (first.isValid()) {
        if (auto* days = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).value(0))) {
            days->setRange(first, last > first ? last : first.addDays(1));
        }
    }
    // The value axis is made anew on each draw. Once removed from the chart it belongs to the
    // caller, so it is deleted here.
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) {
        chart->removeAxis(axis);
        delete axis;
    }
    QCategoryAxis* values = makeValueAxis(low, high);
    chart->addAxis(values, Qt::AlignLeft);
    for (QLineSeries* series : std::as_const(m_series))
        series->attachAxis(values);
}

QString DailyBalanceChartView::periodText()
{
    df.setDateTimePattern(QStringLiteral("dd MMM yy"));
    const QString text =
        df.format(m_startDate->selectedDate()) + QStringLiteral(" - ") + df.format(m_endDate->selectedDate());
    // The formatter is used outside this method too, so it is left on the ISO day pattern and not
    // on the subtitle's.
    df.setDateTimePattern(QStringLiteral("yyyy-MM-dd"));
    return text;
}

void DailyBalanceChartView::startRead(const QString& title)
{
    mainChartCard()->setTitle(title);
    mainChartCard()->setSubtitle(periodText());
    setCurrentState(QStringLiteral("chart"));
    // The period has to be in the dataset before readHistorical, which takes no arguments.
    m_dataset->setDateStart(m_startDate->selectedDate());
    m_dataset->setDateEnd(m_endDate->selectedDate());
    m_dataset->readHistorical();
}

void DailyBalanceChartView::lc_gestureSwipeHandler(int offsetX, int offsetY)
{
    if (offsetY != 0 || offsetX == 0)
        return;
    // Only the direction counts: (3, 0) becomes 1 and (-3, 0) becomes -1.
    const int offset = offsetX > 0 ? 1 : -1;
    platform::callLater(this, [this, offset] { scrollDate(offset); });
}

void DailyBalanceChartView::scrollDate(int offset)
{
    // Checked before the inputs are touched, so a dropped swipe leaves the period as it is.
    if (m_dataset->busy())
        return;
    const QString month = QStringLiteral("month");
    // The sign is turned round: a swipe to the right, offset 1, adds -1 and so goes back in time.
    m_startDate->setSelectedDate(TimeUtils::dateAdd(month, -offset, m_startDate->selectedDate()));
    m_endDate->setSelectedDate(TimeUtils::dateAdd(month, -offset, m_endDate->selectedDate()));
    refreshLater();
}
