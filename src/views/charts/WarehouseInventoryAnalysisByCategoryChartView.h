#pragma once

#include "odoo/OdooVersions.h"
#include "views/charts/RankingChartView.h"

#include <QChartView>

class QHorizontalBarSeries;

// The stock value by product category (the version's stock valuation, see
// OdooVersions::stockValuation: report.stock.inventory's done moves at
// internal locations, or 8.0's stock.history), drawn as bars: `barChart` (`barSeries`) shows the
// folded ranking by "product_categ_id", one bar per row, its length the
// row's "value". A tap on bar i reads, one frame later, the products of
// that category (`oeGroup2`, grouped by "product_id", sorted by quantity,
// top N with "Others") into `barChart2` (`barSeries2`), whose bars are the
// quantities. A tap on barChart2 does nothing.
class WarehouseInventoryAnalysisByCategoryChartView : public RankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.WarehouseInventoryAnalysisByCategoryChartView";

    explicit WarehouseInventoryAnalysisByCategoryChartView(QWidget* parent = nullptr);
    ~WarehouseInventoryAnalysisByCategoryChartView() override;

    QChartView* barChart() const { return m_barChart; }
    QHorizontalBarSeries* barSeries() const { return m_barSeries; }
    QChartView* barChart2() const { return m_barChart2; }
    QHorizontalBarSeries* barSeries2() const { return m_barSeries2; }
    Card* productsCard() const { return m_productsCard; }

    // A tap on the bar of ranking row index.
    void barChart_itemClickHandler(int index);
    // The products read for row index of the shown ranking rows.
    void getProducts(int index);

protected:
    void refreshData() override;
    QJsonArray fixedDomain() const override;
    void showRanking() override;

private:
    // The model, fields and terms of the server version's stock valuation.
    OdooVersions::StockValuation valuation() const;
    void showProducts();

    QHorizontalBarSeries* m_barSeries;
    QChartView* m_barChart;
    Card* m_productsCard;
    QHorizontalBarSeries* m_barSeries2;
    QChartView* m_barChart2;
};
