#pragma once

#include "components/OdooChartView.h"

#include <QChartView>
#include <QList>
#include <QString>

class HorizontalSwipe;
class MobileDateInput;
class OdooDatasetHistory;
class QLineSeries;

// The common part of the daily balance charts: a line chart `lc` of the day
// rows of a movement-history dataset over the period of the filter panel's
// `startDate` (the first day) and `endDate` (rows are made for the moments
// before it). At first the period is the 30 days up to today: the inputs
// stand at noon of the day 29 days back and of tomorrow.
//
// `lc` has one line per row field the subclass names, x the row's moment;
// a line whose field no row carries is hidden, legend entry included. The
// chart follows the dataset's historicalRecords whenever it is replaced.
//
// A horizontal swipe on `lc` moves the period by 30 days (scrollDate) and
// reads again: towards the right 30 days back, towards the left 30 days
// forward, while the dataset is idle; a swipe during a read is dropped.
class DailyBalanceChartView : public OdooChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/MobileDateInput.h")
    Q_PROPERTY(MobileDateInput* startDate READ startDate CONSTANT)
    Q_PROPERTY(MobileDateInput* endDate READ endDate CONSTANT)
    Q_PROPERTY(QChartView* lc READ lc CONSTANT)

public:
    // One line of the chart: the row field it draws and its legend text.
    struct Line
    {
        QString field;
        QString label;
    };

    ~DailyBalanceChartView() override;

    MobileDateInput* startDate() const { return m_startDate; }
    MobileDateInput* endDate() const { return m_endDate; }
    QChartView* lc() const { return m_lc; }
    // The line of a row field; null for a field the chart does not draw.
    QLineSeries* series(const QString& field) const;
    OdooDatasetHistory* historyDataset() const { return m_dataset; }

    // A swipe on lc, as directions: offsetX +1 towards the right, -1 towards
    // the left; any vertical part (offsetY other than 0) drops it. A
    // horizontal one runs scrollDate on the next frame.
    void lc_gestureSwipeHandler(int offsetX, int offsetY);
    // Moves both dates by -offset times 30 days and reads again on the next
    // frame; nothing while the dataset is busy.
    void scrollDate(int offset);

protected:
    DailyBalanceChartView(OdooDatasetHistory* dataset, const QList<Line>& lines, QWidget* parent);

    // The card's subtitle: "dd MMM yy - dd MMM yy" of the two inputs.
    QString periodText();
    // The card's title and subtitle, the state "chart", then the dataset's
    // period from the inputs and readHistorical. The subclass sets its ids
    // first.
    void startRead(const QString& title);

private:
    void drawRows();

    OdooDatasetHistory* m_dataset;
    MobileDateInput* m_startDate;
    MobileDateInput* m_endDate;
    QChartView* m_lc;
    QList<Line> m_lines;
    QList<QLineSeries*> m_series;
    HorizontalSwipe* m_swipe;
};
