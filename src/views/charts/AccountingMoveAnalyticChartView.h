#pragma once

#include "views/charts/DailyBalanceChartView.h"

class MobileSimpleM2OInput;
class MobileSwitchInput;
class OdooDatasetAccountMove;

// "Account Move Analytics": the balance of one account (and those below it),
// for all partners or one, day by day (`oeMove`), drawn by `lc` as the
// balance with the day's amounts in ("balanceIn") and out ("balanceOut").
//
// Filter panel: `accountInput` (account.account), `partnerInput`
// (res.partner; none chosen follows every partner), `startDate`, `endDate`
// and `invertedInput`, a switch that counts credit as in and debit as out.
// The screen shows the filter panel each time it becomes the top screen.
// Confirm and refresh read on the next frame (refreshData): the card's
// title becomes the account's name, its subtitle the period, the state
// "chart", then oeMove reads. Until an account is chosen the confirm
// button is disabled and a refresh reads nothing.
class AccountingMoveAnalyticChartView : public DailyBalanceChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/MobileSimpleM2OInput.h")
    Q_MOC_INCLUDE("components/MobileSwitchInput.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDatasetAccountMove.h")
    Q_PROPERTY(OdooDatasetAccountMove* oeMove READ oeMove CONSTANT)
    Q_PROPERTY(MobileSimpleM2OInput* accountInput READ accountInput CONSTANT)
    Q_PROPERTY(MobileSimpleM2OInput* partnerInput READ partnerInput CONSTANT)
    Q_PROPERTY(MobileSwitchInput* invertedInput READ invertedInput CONSTANT)

public:
    static constexpr const char* className = "views.charts.AccountingMoveAnalyticChartView";

    explicit AccountingMoveAnalyticChartView(QWidget* parent = nullptr);
    ~AccountingMoveAnalyticChartView() override;

    OdooDatasetAccountMove* oeMove() const { return m_oeMove; }
    MobileSimpleM2OInput* accountInput() const { return m_accountInput; }
    MobileSimpleM2OInput* partnerInput() const { return m_partnerInput; }
    MobileSwitchInput* invertedInput() const { return m_invertedInput; }

protected:
    void refreshData() override;

private:
    void updateConfirm();
    void accountNamed();

    OdooDatasetAccountMove* m_oeMove;
    MobileSimpleM2OInput* m_accountInput;
    MobileSimpleM2OInput* m_partnerInput;
    MobileSwitchInput* m_invertedInput;
};
