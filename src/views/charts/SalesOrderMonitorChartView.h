#pragma once

#include "components/DateTimeFormatter.h"
#include "components/OdooChartView.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

class DialGauge;
class OdooDataset;
class OdooGroupRead;
class QLabel;
class QTableWidget;

// A live view of the sale orders (cancelled ones left out everywhere),
// read again every second while the screen is shown: the ten latest orders
// in a grid, and six sums of `amount_total` (the first company's) as
// labels: today and yesterday, month to date and year to date, and those
// two spans a year earlier; three gauges set today against yesterday and
// each span against its year-earlier one.
//
// No filter panel, card or states: the chart frame's toolbar is kept for
// the title and the back button only.
//
// When the screen is activated it starts the refresh timer `t` (1000 ms,
// repeating) and refreshes on the next frame; every tick refreshes on the
// next frame. Deactivated (covered or popped), it stops the timer and drops
// it, so no timer runs and nothing is read while it is not shown. A refresh
// sends each of the seven reads that is not still under way: a read that
// is out is not sent again (a slow server never gets a pile of requests),
// and one stalled read does not hold back the others. The dates come from
// platform::now() in the user's
// zone. A read that fails or yields no row leaves what it feeds as it was.
class SalesOrderMonitorChartView : public OdooChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/charts/gauges/DialGauge.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(OdooDataset* oeSaleOrderLatest READ oeSaleOrderLatest CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderToday READ oeSaleOrderToday CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderYesterday READ oeSaleOrderYesterday CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderMTD READ oeSaleOrderMTD CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderMTDx READ oeSaleOrderMTDx CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderYTD READ oeSaleOrderYTD CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeSaleOrderYTDx READ oeSaleOrderYTDx CONSTANT)
    Q_PROPERTY(double todaySales READ todaySales NOTIFY totalsChanged)
    Q_PROPERTY(double yesterdaySales READ yesterdaySales NOTIFY totalsChanged)
    Q_PROPERTY(double mtdSales READ mtdSales NOTIFY totalsChanged)
    Q_PROPERTY(double mtdxSales READ mtdxSales NOTIFY totalsChanged)
    Q_PROPERTY(double ytdSales READ ytdSales NOTIFY totalsChanged)
    Q_PROPERTY(double ytdxSales READ ytdxSales NOTIFY totalsChanged)

public:
    static constexpr const char* className = "views.charts.SalesOrderMonitorChartView";
    static constexpr int kRefreshIntervalMs = 1000;
    static constexpr int kLatestLimit = 10;

    // The grid's columns, in order.
    enum Column { NameColumn, DateColumn, CustomerColumn, SalespersonColumn, AmountColumn, StatusColumn,
                  PickedColumn, InvoicedColumn, ColumnCount };

    // The days the sums cover, for a moment in the user's zone: today;
    // yesterday (the calendar day before); day 1 of this month and of this
    // year; and a year back: day 1 of this month, this month and day (29
    // February gives 1 March), 1 January.
    struct Periods
    {
        QDate today;
        QDate yesterday;
        QDate monthStart;
        QDate yearStart;
        QDate monthStartYearBack;
        QDate sameDayYearBack;
        QDate yearStartYearBack;
    };
    static Periods periodsAt(const QDateTime& now);

    explicit SalesOrderMonitorChartView(QWidget* parent = nullptr);
    ~SalesOrderMonitorChartView() override;

    OdooDataset* oeSaleOrderLatest() const { return m_oeSaleOrderLatest; }
    OdooGroupRead* oeSaleOrderToday() const { return m_oeSaleOrderToday; }
    OdooGroupRead* oeSaleOrderYesterday() const { return m_oeSaleOrderYesterday; }
    OdooGroupRead* oeSaleOrderMTD() const { return m_oeSaleOrderMTD; }
    OdooGroupRead* oeSaleOrderMTDx() const { return m_oeSaleOrderMTDx; }
    OdooGroupRead* oeSaleOrderYTD() const { return m_oeSaleOrderYTD; }
    OdooGroupRead* oeSaleOrderYTDx() const { return m_oeSaleOrderYTDx; }
    // The seven in the order they are sent.
    QList<OdooService*> services() const;
    // True while one of the seven is under way.
    bool reading() const;

    double todaySales() const { return m_todaySales; }
    double yesterdaySales() const { return m_yesterdaySales; }
    double mtdSales() const { return m_mtdSales; }
    double mtdxSales() const { return m_mtdxSales; }
    double ytdSales() const { return m_ytdSales; }
    double ytdxSales() const { return m_ytdxSales; }

    QLabel* todayDisplay() const { return m_todayDisplay; }
    QLabel* yesterdayDisplay() const { return m_yesterdayDisplay; }
    QLabel* mtdDisplay() const { return m_mtdDisplay; }
    QLabel* mtdxDisplay() const { return m_mtdxDisplay; }
    QLabel* ytdDisplay() const { return m_ytdDisplay; }
    QLabel* ytdxDisplay() const { return m_ytdxDisplay; }
    DialGauge* todayGauge() const { return m_todayGauge; }
    DialGauge* mtdGauge() const { return m_mtdGauge; }
    DialGauge* ytdGauge() const { return m_ytdGauge; }
    QTableWidget* grid() const { return m_grid; }

    // The refresh timer while the screen is shown; null otherwise.
    QTimer* t() const { return m_t.data(); }

    // The text of a grid cell for a record of the latest-orders read.
    QString cellText(const QJsonValue& record, Column column) const;
    // The locale's medium date form: its long form with the month name
    // shortened and without the weekday ("MMM d, yyyy" in en_US).
    static QString mediumDatePattern(const QLocale& locale);

Q_SIGNALS:
    void totalsChanged();

protected:
    // Sends the seven reads, unless one of them is still under way.
    void refreshData() override;

private:
    void onActivate();
    void onDeactivate();
    void showLatest();
    void takeTotal(OdooGroupRead* read, double& held, QLabel* display);
    void updateGauges();

    OdooDataset* m_oeSaleOrderLatest;
    OdooGroupRead* m_oeSaleOrderToday;
    OdooGroupRead* m_oeSaleOrderYesterday;
    OdooGroupRead* m_oeSaleOrderMTD;
    OdooGroupRead* m_oeSaleOrderMTDx;
    OdooGroupRead* m_oeSaleOrderYTD;
    OdooGroupRead* m_oeSaleOrderYTDx;

    double m_todaySales = 0;
    double m_yesterdaySales = 0;
    double m_mtdSales = 0;
    double m_mtdxSales = 0;
    double m_ytdSales = 0;
    double m_ytdxSales = 0;

    QLabel* m_todayDisplay;
    QLabel* m_yesterdayDisplay;
    QLabel* m_mtdDisplay;
    QLabel* m_mtdxDisplay;
    QLabel* m_ytdDisplay;
    QLabel* m_ytdxDisplay;
    DialGauge* m_todayGauge;
    DialGauge* m_mtdGauge;
    DialGauge* m_ytdGauge;
    QTableWidget* m_grid;
    QPointer<QTimer> m_t;
    DateTimeFormatter m_gridDates;
};
