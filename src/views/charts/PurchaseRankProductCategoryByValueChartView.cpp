/*
 * Configures the pie ranking for purchase totals by product category, with products as the second
 * grouping and a filter blur of 150.
 */
#include "views/charts/PurchaseRankProductCategoryByValueChartView.h"

PurchaseRankProductCategoryByValueChartView::PurchaseRankProductCategoryByValueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("purchase.report"), QStringLiteral("price_total"), QStringLiteral("category_id"), 150},
                          QStringLiteral("product_id"), parent)
{
}
