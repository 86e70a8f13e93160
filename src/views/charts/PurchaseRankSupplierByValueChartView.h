#pragma once

#include "views/charts/PieRankingChartView.h"

// Purchases ranked by supplier: "purchase.report" grouped by "partner_id", summing "price_total"; a tapped
// group is ranked again by "product_id".
class PurchaseRankSupplierByValueChartView : public PieRankingChartView
{
    Q_OBJECT

public:
    static constexpr const char* className = "views.charts.PurchaseRankSupplierByValueChartView";

    explicit PurchaseRankSupplierByValueChartView(QWidget* parent = nullptr);
};
