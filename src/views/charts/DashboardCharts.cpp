/*
 * Builds chart views and updates bar values and axes in place, so new rows can be shown without
 * rebuilding the chart. The category axis is reused between calls, while the value axis is
 * replaced each time. Both axis functions attach to the series already in the chart, so series
 * must be added first.
 */
#include "views/charts/DashboardCharts.h"

#include "components/OdooChartView.h"
#include "platform/PlainText.h"
#include "platform/Units.h"

#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>

namespace dashboards {

QChartView* makeChartView(QChart* chart, const QString& objectName, bool legend, int minimumHeight)
{
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->setVisible(legend);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart but has no parent yet, so the caller must place it.
    auto* view = new QChartView(chart);
    view->setObjectName(objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(platform::dpi(minimumHeight));
    return view;
}

void setValues(QBarSet* set, const QList<double>& values)
{
    if (!set)
        return;
    const int wanted = int(values.size());
    // Five old values and three new ones remove two and replace three; two old and three new
    // replace two and append one.
    if (set->count() > wanted)
        set->remove(wanted, set->count() - wanted);
    for (int i = 0; i < wanted; ++i) {
        if (i < set->count())
            set->replace(i, values.at(i));
        else
            set->append(values.at(i));
    }
}

QBarCategoryAxis* setCategories(QChart* chart, const QStringList& labels, Qt::Alignment side)
{
    if (!chart)
        return nullptr;
    QBarCategoryAxis* axis = nullptr;
    for (QAbstractAxis* a : chart->axes()) {
        if (auto* c = qobject_cast<QBarCategoryAxis*>(a))
            axis = c;
    }
    if (!axis) {
        axis = new QBarCategoryAxis;
        chart->addAxis(axis, side);
        for (QAbstractSeries* series : chart->series())
            series->attachAxis(axis);
    }
    QStringList distinct;
    for (const QString& given : labels) {
        // Axis labels take rich text.
        QString label = platform::richTextEscaped(given);
        // The axis drops repeated categories, which would shift labels against bars. Zero-width
        // spaces make a repeat distinct while it looks the same.
        while (distinct.contains(label))
            label += QChar(0x200B);
        distinct << label;
    }
    axis->setCategories(distinct);
    // Month labels ("January 2026") only fit side by side when there are
    // few of them; they are never shortened.
    axis->setLabelsAngle(distinct.size() > 4 ? -90 : 0);
    axis->setTruncateLabels(false);
    return axis;
}

void setValueAxis(QChart* chart, double low, double high, Qt::Alignment side)
{
    if (!chart)
        return;
    for (QAbstractAxis* axis : chart->axes()) {
        // QBarCategoryAxis is not a QCategoryAxis, so the labels survive this loop. removeAxis
        // hands the axis back to the caller, hence the delete.
        if (qobject_cast<QCategoryAxis*>(axis)) {
            chart->removeAxis(axis);
            delete axis;
        }
    }
    QCategoryAxis* values = OdooChartView::makeValueAxis(low, high);
    chart->addAxis(values, side);
    for (QAbstractSeries* series : chart->series())
        series->attachAxis(values);
}

} // namespace dashboards
