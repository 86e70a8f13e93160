/*
 * Collects a product and a location, hands their ids to the stock move dataset and shows the
 * result as chart lines and a list of moves. updateConfirm() follows both pickers and gates the
 * confirm button, while refreshData() copies the ids into m_oeStock before startRead(). The card
 * title can come from refreshData() or later from productNamed(), because a picker may hold an id
 * before it knows the name.
 */
#include "views/charts/WarehouseInventoryAnalysisChartView.h"

#include "components/Card.h"
#include "components/FilterToolbar.h"
#include "components/ItemList.h"
#include "components/MobileDateInput.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/buttons/BaseButton.h"
#include "itemrenderers/StockMoveItemRenderer.h"
#include "odoo/services/dataset/OdooDatasetStockMove.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

using platform::dpi;
using platform::resources::getString;

namespace {

// Pairs each series key with its translated label; the keys are fixed identifiers and only the
// labels come from resources.
QList<DailyBalanceChartView::Line> stockLines()
{
    return {
        {QStringLiteral("balance"), getString(QStringLiteral("charts.balance.stock"))},
        {QStringLiteral("balanceVirtual"), getString(QStringLiteral("charts.balance.stockVirtual"))},
        {QStringLiteral("minStock"), getString(QStringLiteral("charts.balance.minStock"))},
        {QStringLiteral("maxStock"), getString(QStringLiteral("charts.balance.maxStock"))},
    };
}

} // namespace

// The static_cast is valid only while historyDataset() returns the object created here for the
// base; passing another dataset type would make m_oeStock undefined behaviour.
WarehouseInventoryAnalysisChartView::WarehouseInventoryAnalysisChartView(QWidget* parent)
    : DailyBalanceChartView(new OdooDatasetStockMove, stockLines(), parent)
    , m_oeStock(static_cast<OdooDatasetStockMove*>(historyDataset()))
    , m_productInput(new MobileSimpleM2OInput(this))
    , m_locationInput(new MobileSimpleM2OInput(this))
    , m_movesCard(new Card)
    , m_moveList(new ItemList)
{
    // onCreationComplete() matches the pickers by object name, so renaming productInput or
    // locationInput here also changes which p_in values find them.
    m_oeStock->setObjectName(QStringLiteral("oeStock"));
    m_productInput->setObjectName(QStringLiteral("productInput"));
    m_locationInput->setObjectName(QStringLiteral("locationInput"));
    m_movesCard->setObjectName(QStringLiteral("movesCard"));
    m_moveList->setObjectName(QStringLiteral("moveList"));

    m_productInput->setPrompt(getString(QStringLiteral("charts.balance.product")));
    m_productInput->setModel(QStringLiteral("product.product"));
    m_locationInput->setPrompt(getString(QStringLiteral("charts.balance.location")));
    m_locationInput->setModel(QStringLiteral("stock.location"));
    setFilterContent({m_productInput, m_locationInput, startDate(), endDate()});

    mainChartCard()->setContent({lc()});
    m_moveList->setItemRenderer([](QWidget* p) -> IconItemRenderer* { return new StockMoveItemRenderer(p); });
    m_moveList->setMinimumHeight(dpi(240));
    m_movesCard->setTitle(getString(QStringLiteral("charts.balance.moves")));
    m_movesCard->setOptionButtonVisible(false);
    m_movesCard->setContent({m_moveList});
    addCard(m_movesCard);

    connect(m_oeStock, &OdooService::oeResult, this, [this] { m_moveList->setDataProvider(m_oeStock->records()); });
    connect(m_productInput, &MobileM2OInput::selectedIDChanged, this,
            &WarehouseInventoryAnalysisChartView::updateConfirm);
    connect(m_locationInput, &MobileM2OInput::selectedIDChanged, this,
            &WarehouseInventoryAnalysisChartView::updateConfirm);
    connect(m_productInput, &MobileInputBase::dataChange, this, &WarehouseInventoryAnalysisChartView::productNamed);
    // Sets the button's first state, since no selection signal has reached this view yet.
    updateConfirm();
}

WarehouseInventoryAnalysisChartView::~WarehouseInventoryAnalysisChartView() = default;

void WarehouseInventoryAnalysisChartView::onCreationComplete()
{
    DailyBalanceChartView::onCreationComplete();
    setCurrentState(QStringLiteral("filter"));
    // The default goes in before the preset below, so a p_in naming locationInput can still
    // replace it.
    m_locationInput->setData(QString::fromLatin1(kDefaultLocation));

    const QJsonValue extra = this->extra();
    const QStringList p_in = entry().p_in();
    if (p_in.isEmpty() || extra.isNull())
        return;
    const quint32 id = jsonv::toUInt32(jsonv::at(extra, 0));
    // Only the first p_in name is used. The date fields fail the cast and are skipped, and a name
    // that matches no picker leaves the selections as they are.
    for (QWidget* input : filterToolbar()->content()) {
        auto* picker = qobject_cast<MobileSimpleM2OInput*>(input);
        if (picker && picker->objectName() == p_in.first())
            picker->setSelectedID(id);
    }
}

void WarehouseInventoryAnalysisChartView::updateConfirm()
{
    confirmBtn()->setEnabled(m_productInput->selectedID() > 0 && m_locationInput->selectedID() > 0);
}

void WarehouseInventoryAnalysisChartView::productNamed()
{
    // A preset product gets its name after the first read may have started.
    const QJsonValue pair = m_productInput->data();
    // Fills only an empty title, and only for the product being read: with productID() 42, a pair
    // for 42 sets its name, while one for 57, picked but not yet confirmed, is ignored.
    if (mainChartCard()->title().isEmpty() && jsonv::isM2OPair(pair) && m_oeStock->productID() > 0
        && quint32(jsonv::m2oId(pair)) == m_oeStock->productID())
        mainChartCard()->setTitle(jsonv::m2oName(pair));
}

void WarehouseInventoryAnalysisChartView::refreshData()
{
    const quint32 product = m_productInput->selectedID();
    const quint32 location = m_locationInput->selectedID();
    if (product == 0 || location == 0)
        return;
    const QJsonValue pair = m_productInput->data();
    // Both ids must be set before startRead(), or the read would use the previous selection.
    m_oeStock->setProductID(product);
    m_oeStock->setLocationID(location);
    // Without a name pair the title is passed as an empty string, which is the state
    // productNamed() waits for.
    startRead(jsonv::isM2OPair(pair) ? jsonv::m2oName(pair) : QString());
}
