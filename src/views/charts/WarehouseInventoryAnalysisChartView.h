#pragma once

#include "views/charts/DailyBalanceChartView.h"

class ItemList;
class MobileSimpleM2OInput;
class OdooDatasetStockMove;

// "Stock Level Inventory Analysis": the stock of one product at one
// location, day by day (`oeStock`), drawn by `lc` as the stock level
// ("balance"), the planned stock ("balanceVirtual") and the reorder rule's
// minimum and maximum, with the period's moves listed below
// (`moveList`, StockMoveItemRenderer rows, in the server's date order).
//
// Filter panel: `productInput` (product.product), `locationInput`
// (stock.location; the location named "Stock" at first), `startDate`,
// `endDate`. The screen opens on the filter panel; opened from a product
// form (data [entry, [record id]]) the picker named by the entry's p_in
// takes that record id. Confirm and refresh read on the next frame
// (refreshData): the card's title becomes the product's name, its subtitle
// the period ("dd MMM yy - dd MMM yy"), the state "chart", then oeStock
// reads. Until a product and a location are chosen the confirm button is
// disabled and a refresh reads nothing.
class WarehouseInventoryAnalysisChartView : public DailyBalanceChartView
{
    Q_OBJECT
    Q_MOC_INCLUDE("components/ItemList.h")
    Q_MOC_INCLUDE("components/MobileSimpleM2OInput.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDatasetStockMove.h")
    Q_PROPERTY(OdooDatasetStockMove* oeStock READ oeStock CONSTANT)
    Q_PROPERTY(MobileSimpleM2OInput* productInput READ productInput CONSTANT)
    Q_PROPERTY(MobileSimpleM2OInput* locationInput READ locationInput CONSTANT)
    Q_PROPERTY(ItemList* moveList READ moveList CONSTANT)

public:
    static constexpr const char* className = "views.charts.WarehouseInventoryAnalysisChartView";
    // The location the picker shows at first, by name.
    static constexpr const char* kDefaultLocation = "Stock";

    explicit WarehouseInventoryAnalysisChartView(QWidget* parent = nullptr);
    ~WarehouseInventoryAnalysisChartView() override;

    OdooDatasetStockMove* oeStock() const { return m_oeStock; }
    MobileSimpleM2OInput* productInput() const { return m_productInput; }
    MobileSimpleM2OInput* locationInput() const { return m_locationInput; }
    ItemList* moveList() const { return m_moveList; }
    Card* movesCard() const { return m_movesCard; }

protected:
    void onCreationComplete() override;
    void refreshData() override;

private:
    void updateConfirm();
    void productNamed();

    OdooDatasetStockMove* m_oeStock;
    MobileSimpleM2OInput* m_productInput;
    MobileSimpleM2OInput* m_locationInput;
    Card* m_movesCard;
    ItemList* m_moveList;
};
