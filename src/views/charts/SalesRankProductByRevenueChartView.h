#pragma once

#include "views/charts/PieRankingChartView.h"

// Sales ranked by product: "sale.report" grouped by "product_id", summing "price_total"; a tapped
// group is ranked again by "partner_id".
class SalesRankProductByRevenueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.SalesRankProductByRevenueChartView";

    explicit SalesRankProductByRevenueChartView(QWidget* parent = nullptr);
};
