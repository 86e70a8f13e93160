#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;

// Chart plumbing shared by the dashboard screens.
namespace dashboards {

// A chart view over chart (which it takes), antialiased, with animated
// series, the legend at the bottom when asked for, and a minimum height.
QChartView* makeChartView(QChart* chart, const QString& objectName, bool legend, int minimumHeight);

// Gives the set these values in order: values there are replaced in place
// (so the columns animate from the old ones), extra ones added or removed.
void setValues(QBarSet* set, const QList<double>& values);

// The chart's category axis on side (made on first use and attached to
// every series of the chart) showing labels; labels that come out alike are
// told apart by invisible marks, since the axis keeps one entry per text.
QBarCategoryAxis* setCategories(QChart* chart, const QStringList& labels, Qt::Alignment side);

// Replaces the chart's value axis by one from low to high (0 always within,
// ticks labelled by the chart frame's value labels) on side, attached to
// every series of the chart.
void setValueAxis(QChart* chart, double low, double high, Qt::Alignment side);

} // namespace dashboards
