/*
 * Configures the pie ranking for purchase totals by partner, with products as the second grouping
 * and a filter blur of 150.
 */
#include "views/charts/PurchaseRankSupplierByValueChartView.h"

PurchaseRankSupplierByValueChartView::PurchaseRankSupplierByValueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("purchase.report"), QStringLiteral("price_total"), QStringLiteral("partner_id"), 150},
                          QStringLiteral("product_id"), parent)
{
}
