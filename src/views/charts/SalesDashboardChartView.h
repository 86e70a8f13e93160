#pragma once

#include "components/OdooChartView.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

class DialGauge;
class MobileSimpleM2OInput;
class OdooDataset;
class OdooGroupRead;
class OdooViewLoad;
class QBarSeries;
class QBarSet;
class QChartView;
class QLabel;
class QLineSeries;

// Confirmed sales ("sale.report", `price_total` of rows whose state is not
// one of the version's unsold states: draft, cancel, and sent on 7.0; the
// year grouping, the period bounds and those states are asked of
// OdooVersions): one column per year (`colYearChart`), and
// for one fiscal year its months (`colChart`: columns `seriesSelectedYear`)
// against the same months 365 days earlier (line `seriesPreviousYear`), with
// one month measured on two gauges: `gauge` against the same month a year
// earlier, `gauge2` against the month before.
//
// The chain of reads, each step after an answer running on the next frame:
// - once, after creation: the fiscal years' form view (`oeFiscalYearsView`,
//   not from the cache, no toolbar), then the fiscal years themselves
//   (`oeFiscalYears`: the view's fields and date_start, date_stop, code,
//   name, id; the first 20), then the refresh;
// - the refresh (`refreshData`: also the toolbar's refresh and the filter
//   panel's confirm): the totals by year (`oeGroup`); the last year row is
//   chosen;
// - choosing a year (`getMonthly`, also a tap on a year column): the
//   fiscal year named like it gives the period; its months (`oeGroup1`,
//   grouped by date), then the months of the period moved back by 365 days
//   (`oeGroup2`), merged into the month rows `ac` by month word;
// - the last month of the period is measured (`measureGauge`), also a tap
//   on a month's column or point.
// A failed read ends the chain and leaves everything shown as it was. A
// new choice abandons the steps still to come of the earlier one, so an
// earlier year's answers never mix into the rows of a later one.
class SalesDashboardChartView : public OdooChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/MobileSimpleM2OInput.h")
    Q_MOC_INCLUDE("components/charts/gauges/DialGauge.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_MOC_INCLUDE("odoo/services/view/OdooViewLoad.h")
    Q_PROPERTY(OdooViewLoad* oeFiscalYearsView READ oeFiscalYearsView CONSTANT)
    Q_PROPERTY(OdooDataset* oeFiscalYears READ oeFiscalYears CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeGroup READ oeGroup CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeGroup1 READ oeGroup1 CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeGroup2 READ oeGroup2 CONSTANT)
    Q_PROPERTY(MobileSimpleM2OInput* fiscalYearsInput READ fiscalYearsInput CONSTANT)
    Q_PROPERTY(DialGauge* gauge READ gauge CONSTANT)
    Q_PROPERTY(DialGauge* gauge2 READ gauge2 CONSTANT)
    Q_PROPERTY(QJsonArray ac READ ac NOTIFY acChanged)

public:
    static constexpr const char* className = "views.charts.SalesDashboardChartView";
    static constexpr int kFiscalYearLimit = 20;
    static constexpr int kEarlierWindowDays = 365;

    explicit SalesDashboardChartView(QWidget* parent = nullptr);
    ~SalesDashboardChartView() override;

    OdooViewLoad* oeFiscalYearsView() const { return m_oeFiscalYearsView; }
    OdooDataset* oeFiscalYears() const { return m_oeFiscalYears; }
    OdooGroupRead* oeGroup() const { return m_oeGroup; }
    OdooGroupRead* oeGroup1() const { return m_oeGroup1; }
    OdooGroupRead* oeGroup2() const { return m_oeGroup2; }
    MobileSimpleM2OInput* fiscalYearsInput() const { return m_fiscalYearsInput; }
    DialGauge* gauge() const { return m_gauge; }
    DialGauge* gauge2() const { return m_gauge2; }
    QChartView* colYearChart() const { return m_colYearChart; }
    QBarSeries* yearSeries() const { return m_yearSeries; }
    QChartView* colChart() const { return m_colChart; }
    QBarSeries* seriesSelectedYear() const { return m_seriesSelectedYear; }
    QBarSet* selectedYearSet() const { return m_selectedYearSet; }
    QLineSeries* seriesPreviousYear() const { return m_seriesPreviousYear; }
    QLabel* selectedPeriodDisplay() const { return m_selectedPeriodDisplay; }
    Card* yearCard() const { return m_yearCard; }

    // The fiscal years as read at creation.
    QJsonArray fiscalYears() const { return m_fiscalYears; }
    // The month rows: `date`, `price_total`, `price_total_2` and the other
    // members of the server's rows.
    QJsonArray ac() const { return m_ac; }
    // The chosen period (invalid while none is).
    QDateTime currentStartDate() const { return m_currentStartDate; }
    QDateTime currentEndDate() const { return m_currentEndDate; }
    // The index of the measured month row; -1 before any.
    int measuredIndex() const { return m_measured; }

    // Chooses year row i of oeGroup's rows; nothing for an index outside them.
    void getMonthly(int index);
    // Measures month row i on the gauges; nothing for an index outside them.
    void measureGauge(int index);
    // Taps: a month's column or point (that month is measured on the next
    // frame), a year's column (that year is chosen on the next frame).
    void colChart_itemClickHandler(int index);
    void colYearChart_itemClickHandler(int index);

    // The text of a month label up to its first blank ("March 2025" gives
    // "March").
    static QString monthKey(const QJsonValue& row);
    // A row's member as a number; 0 when it holds none.
    static double rowNumber(const QJsonValue& row, const QString& field);

Q_SIGNALS:
    void acChanged();

protected:
    void onCreationComplete() override;
    void refreshData() override;

private:
    void loadFiscalYearsView();
    void readFiscalYears();
    void showYears();
    void chooseYear(int index, int chain);
    void takeMonths(int chain);
    void readEarlierWindow(int chain);
    void mergeEarlierWindow(int chain);
    void resetGauges();
    void updateMonthChart();
    QJsonArray salesDomain() const;
    QString yearOf(const QJsonValue& row) const;
    QJsonArray periodDomain(const QDateTime& start, const QDateTime& stop) const;

    OdooViewLoad* m_oeFiscalYearsView;
    OdooDataset* m_oeFiscalYears;
    OdooGroupRead* m_oeGroup;
    OdooGroupRead* m_oeGroup1;
    OdooGroupRead* m_oeGroup2;
    MobileSimpleM2OInput* m_fiscalYearsInput;
    QChartView* m_colYearChart;
    QBarSeries* m_yearSeries;
    QChartView* m_colChart;
    QBarSeries* m_seriesSelectedYear;
    QBarSet* m_selectedYearSet;
    QLineSeries* m_seriesPreviousYear;
    QLabel* m_selectedPeriodDisplay;
    DialGauge* m_gauge;
    DialGauge* m_gauge2;
    Card* m_yearCard;

    QJsonArray m_fiscalYears;
    QJsonArray m_ac;
    QDateTime m_currentStartDate;
    QDateTime m_currentEndDate;
    int m_measured = -1;
    // Every choice of a year starts a new chain; steps of an older one stop.
    int m_chain = 0;
    int m_monthChain = -1;
    // The period of the month read last sent, the card's subtitle once the
    // months answer.
    QString m_monthPeriodText;
    int m_earlierChain = -1;
};
