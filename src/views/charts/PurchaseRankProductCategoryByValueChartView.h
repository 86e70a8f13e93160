#pragma once

#include "views/charts/PieRankingChartView.h"

// Purchases ranked by product category: "purchase.report" grouped by "category_id", summing "price_total"; a tapped
// group is ranked again by "product_id".
class PurchaseRankProductCategoryByValueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.PurchaseRankProductCategoryByValueChartView";

    explicit PurchaseRankProductCategoryByValueChartView(QWidget* parent = nullptr);
};
