/*
 * Configures the pie ranking for purchase totals by product, with partners as the second grouping
 * and a filter blur of 300.
 */
#include "views/charts/PurchaseRankProductByValueChartView.h"

PurchaseRankProductByValueChartView::PurchaseRankProductByValueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("purchase.report"), QStringLiteral("price_total"), QStringLiteral("product_id"), 300},
                          QStringLiteral("partner_id"), parent)
{
}
