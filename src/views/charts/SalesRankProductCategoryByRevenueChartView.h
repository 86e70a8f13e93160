#pragma once

#include "views/charts/PieRankingChartView.h"

// Sales ranked by product category: "sale.report" grouped by "categ_id", summing "price_total"; a tapped
// group is ranked again by "product_id".
class SalesRankProductCategoryByRevenueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.SalesRankProductCategoryByRevenueChartView";

    explicit SalesRankProductCategoryByRevenueChartView(QWidget* parent = nullptr);
};
