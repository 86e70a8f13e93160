#pragma once

#include "views/charts/PieRankingChartView.h"

// Sales ranked by customer: "sale.report" grouped by "partner_id", summing "price_total"; a tapped
// group is ranked again by "product_id".
class SalesRankCustomerByRevenueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.SalesRankCustomerByRevenueChartView";

    explicit SalesRankCustomerByRevenueChartView(QWidget* parent = nullptr);
};
