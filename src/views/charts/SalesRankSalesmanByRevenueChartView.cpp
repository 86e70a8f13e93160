/*
 * Adds no behaviour to the pie ranking base; the constructor arguments alone define this ranking.
 */
#include "views/charts/SalesRankSalesmanByRevenueChartView.h"

SalesRankSalesmanByRevenueChartView::SalesRankSalesmanByRevenueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("sale.report"), QStringLiteral("price_total"), QStringLiteral("user_id"), 150},
                          QStringLiteral("product_id"), parent)
{
}
