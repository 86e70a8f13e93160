#pragma once

#include "components/OdooChartView.h"

#include <QJsonArray>
#include <QList>
#include <QString>

class OdooDataset;
class OdooGroupRead;
class QBarSeries;
class QBarSet;
class QChartView;

// Income against expense from "account.entries.report", by year
// (`colYearChart`, rows `ac`, their year under "year" whatever the
// version's year grouping, which is asked of OdooVersions) and by month of one year (`colMonthChart`,
// rows `acMonth`). Income is the `balance` of the entries whose account
// type's code is "income" or "Income", negated (credits count as positive
// amounts); expense the `balance` of those whose code is "expense" or
// "Expense", as read.
//
// The refresh (`refreshData`: one frame after creation, the toolbar's
// refresh, the filter panel's confirm) sets "chart" and reads the account
// types (`oeAccountType`), then the yearly balances of the income ids
// (`oeYearIncome`) and, when they have come, of the expense ids
// (`oeYearExpense`); the pair is merged into the year rows on the next
// frame, put in year order, and the last (latest) year row is chosen one
// frame later. Choosing year row
// i (`getMonthly`, also a tap on its column) reads that year's monthly
// balances (the entries dated 1 January to 31 December of that year) in the same way (`oeMonthIncome`, then `oeMonthExpense`) and
// merges them into the month rows; the month card's subtitle takes the
// year when its months come, so a failed read leaves the old year over the
// old months. A merge that finds a read of its pair
// still under way does nothing: the newer pair's merge follows. A failed
// read ends the chain and leaves the charts as they were.
class AccountingDashboardChartView : public OdooChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(OdooDataset* oeAccountType READ oeAccountType CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeYearIncome READ oeYearIncome CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeYearExpense READ oeYearExpense CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeMonthIncome READ oeMonthIncome CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeMonthExpense READ oeMonthExpense CONSTANT)
    Q_PROPERTY(QJsonArray ac READ ac NOTIFY acChanged)
    Q_PROPERTY(QJsonArray acMonth READ acMonth NOTIFY acMonthChanged)
    Q_PROPERTY(int monthIdx READ monthIdx NOTIFY monthIdxChanged)

public:
    static constexpr const char* className = "views.charts.AccountingDashboardChartView";

    explicit AccountingDashboardChartView(QWidget* parent = nullptr);
    ~AccountingDashboardChartView() override;

    OdooDataset* oeAccountType() const { return m_oeAccountType; }
    OdooGroupRead* oeYearIncome() const { return m_oeYearIncome; }
    OdooGroupRead* oeYearExpense() const { return m_oeYearExpense; }
    OdooGroupRead* oeMonthIncome() const { return m_oeMonthIncome; }
    OdooGroupRead* oeMonthExpense() const { return m_oeMonthExpense; }
    QChartView* colYearChart() const { return m_colYearChart; }
    QBarSeries* yearSeries() const { return m_yearSeries; }
    QChartView* colMonthChart() const { return m_colMonthChart; }
    QBarSeries* monthSeries() const { return m_monthSeries; }
    Card* monthCard() const { return m_monthCard; }

    // Year rows: `year`, `balance_income`, `balance_expense` (missing for a
    // year without expense) and `balance` 0; month rows the same with `date`.
    QJsonArray ac() const { return m_ac; }
    QJsonArray acMonth() const { return m_acMonth; }
    int monthIdx() const { return m_monthIdx; }
    QList<int> incomeIds() const { return m_incomeIds; }
    QList<int> expenseIds() const { return m_expenseIds; }
    // The account types read, one per distinct name (the first of each).
    QJsonArray distinctTypes() const { return m_distinctTypes; }

    // Chooses year row i; nothing for an index outside the rows.
    void getMonthly(int index);
    // A tap on year column i: that year is chosen on the next frame.
    void colYearChart_itemClickHandler(int index);

    // Merges a pair of grouped reads into rows keyed by key: every expense
    // row in order (balance_expense its balance, balance_income 0), then
    // each income row onto the row of its key, or appended (balance_income
    // its balance negated); balance 0 everywhere.
    static QJsonArray mergePair(const QJsonArray& income, const QJsonArray& expense, const QString& key);
    // Year rows in the order of their years (numbers as numbers, a row
    // without a year first); equal years keep their order.
    static QJsonArray sortedByYear(const QJsonArray& rows);

Q_SIGNALS:
    void acChanged();
    void acMonthChanged();
    void monthIdxChanged();

protected:
    void onCreationComplete() override;
    void refreshData() override;

private:
    void takeAccountTypes();
    void mergeYears();
    void mergeMonths();
    QJsonArray typeDomain(const QList<int>& ids) const;
    void readYears(OdooGroupRead* read, const QList<int>& ids);
    void readMonths(OdooGroupRead* read, const QList<int>& ids, const QJsonValue& year);
    QJsonArray yearRows(const QJsonArray& rows) const;
    static void showRows(QChartView* view, QBarSeries* series, QBarSet* income, QBarSet* expense,
                         const QJsonArray& rows, const QString& key);

    OdooDataset* m_oeAccountType;
    OdooGroupRead* m_oeYearIncome;
    OdooGroupRead* m_oeYearExpense;
    OdooGroupRead* m_oeMonthIncome;
    OdooGroupRead* m_oeMonthExpense;
    QChartView* m_colYearChart;
    QBarSeries* m_yearSeries;
    QBarSet* m_yearIncome;
    QBarSet* m_yearExpense;
    QChartView* m_colMonthChart;
    QBarSeries* m_monthSeries;
    QBarSet* m_monthIncome;
    QBarSet* m_monthExpense;
    Card* m_monthCard;

    QJsonArray m_ac;
    QJsonArray m_acMonth;
    int m_monthIdx = -1;
    // The year of the month read last sent.
    QString m_monthYearText;
    QList<int> m_incomeIds;
    QList<int> m_expenseIds;
    QJsonArray m_distinctTypes;
};
