/*
 * Binds the shared daily balance chart to account moves: the base class gets the dataset and three
 * lines to draw, and this class adds the inputs that choose what is read. A confirm or refresh
 * ends in refreshData, which copies the inputs into m_oeMove and hands over to startRead.
 */
#include "views/charts/AccountingMoveAnalyticChartView.h"

#include "components/Card.h"
#include "components/MobileDateInput.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/MobileSwitchInput.h"
#include "components/buttons/BaseButton.h"
#include "odoo/services/dataset/OdooDatasetAccountMove.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"

using platform::resources::getString;

namespace {

// Each field name is the key looked up in the day rows; the order here is the order in which the
// base class adds the series.
QList<DailyBalanceChartView::Line> accountLines()
{
    return {
        {QStringLiteral("balance"), getString(QStringLiteral("charts.balance.balance"))},
        {QStringLiteral("balanceIn"), getString(QStringLiteral("charts.balance.balanceIn"))},
        {QStringLiteral("balanceOut"), getString(QStringLiteral("charts.balance.balanceOut"))},
    };
}

} // namespace

// The base class is built before the members, so historyDataset() already returns the object
// created in this same list and the downcast is exact.
AccountingMoveAnalyticChartView::AccountingMoveAnalyticChartView(QWidget* parent)
    : DailyBalanceChartView(new OdooDatasetAccountMove, accountLines(), parent)
    , m_oeMove(static_cast<OdooDatasetAccountMove*>(historyDataset()))
    , m_accountInput(new MobileSimpleM2OInput(this))
    , m_partnerInput(new MobileSimpleM2OInput(this))
    , m_invertedInput(new MobileSwitchInput(this))
{
    m_oeMove->setObjectName(QStringLiteral("oeMove"));
    m_accountInput->setObjectName(QStringLiteral("accountInput"));
    m_partnerInput->setObjectName(QStringLiteral("partnerInput"));
    m_invertedInput->setObjectName(QStringLiteral("invertedInput"));

    m_accountInput->setPrompt(getString(QStringLiteral("charts.balance.account")));
    m_accountInput->setModel(QStringLiteral("account.account"));
    m_partnerInput->setPrompt(getString(QStringLiteral("charts.balance.partner")));
    m_partnerInput->setHint(getString(QStringLiteral("charts.balance.partner.hint")));
    m_partnerInput->setModel(QStringLiteral("res.partner"));
    m_invertedInput->setPrompt(getString(QStringLiteral("charts.balance.inverted")));
    setFilterContent({m_accountInput, m_partnerInput, startDate(), endDate(), m_invertedInput});
    mainChartCard()->setContent({lc()});

    connect(this, &platform::View::viewActivate, this, [this] { setCurrentState(QStringLiteral("filter")); });
    connect(m_accountInput, &MobileM2OInput::selectedIDChanged, this,
            &AccountingMoveAnalyticChartView::updateConfirm);
    connect(m_accountInput, &MobileInputBase::dataChange, this, &AccountingMoveAnalyticChartView::accountNamed);
    // No selection signal has come yet, so the button's first state is set by hand.
    updateConfirm();
}

AccountingMoveAnalyticChartView::~AccountingMoveAnalyticChartView() = default;

void AccountingMoveAnalyticChartView::updateConfirm()
{
    confirmBtn()->setEnabled(m_accountInput->selectedID() > 0);
}

// Fills a title that startRead left empty because the name was not there yet. The id check keeps
// out a newer choice: with accountID 7 being shown, a pair for 9 changes nothing.
void AccountingMoveAnalyticChartView::accountNamed()
{
    const QJsonValue pair = m_accountInput->data();
    if (mainChartCard()->title().isEmpty() && jsonv::isM2OPair(pair) && m_oeMove->accountID() > 0
        && quint32(jsonv::m2oId(pair)) == m_oeMove->accountID())
        mainChartCard()->setTitle(jsonv::m2oName(pair));
}

void AccountingMoveAnalyticChartView::refreshData()
{
    const quint32 account = m_accountInput->selectedID();
    if (account == 0)
        return;
    const QJsonValue pair = m_accountInput->data();
    // These must be set before startRead, which starts the read itself.
    m_oeMove->setAccountID(account);
    m_oeMove->setPartnerID(m_partnerInput->selectedID());
    m_oeMove->setInverted(m_invertedInput->selected());
    startRead(jsonv::isM2OPair(pair) ? jsonv::m2oName(pair) : QString());
}
