#pragma once

#include "views/charts/PieRankingChartView.h"

// Purchases ranked by product: "purchase.report" grouped by "product_id", summing "price_total"; a tapped
// group is ranked again by "partner_id".
class PurchaseRankProductByValueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.PurchaseRankProductByValueChartView";

    explicit PurchaseRankProductByValueChartView(QWidget* parent = nullptr);
};
