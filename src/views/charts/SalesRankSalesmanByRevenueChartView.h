#pragma once

#include "views/charts/PieRankingChartView.h"

// Sales ranked by salesman: "sale.report" grouped by "user_id", summing "price_total"; a tapped
// group is ranked again by "product_id".
class SalesRankSalesmanByRevenueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.SalesRankSalesmanByRevenueChartView";

    explicit SalesRankSalesmanByRevenueChartView(QWidget* parent = nullptr);
};
