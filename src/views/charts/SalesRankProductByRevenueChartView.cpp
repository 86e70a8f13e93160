/*
 * Passes only constructor arguments to the pie ranking base, with 300 where the customer ranking
 * passes 150.
 */
#include "views/charts/SalesRankProductByRevenueChartView.h"

SalesRankProductByRevenueChartView::SalesRankProductByRevenueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("sale.report"), QStringLiteral("price_total"), QStringLiteral("product_id"), 300},
                          QStringLiteral("partner_id"), parent)
{
}
