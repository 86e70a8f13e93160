/*
 * Configures the inherited pie ranking purely through constructor arguments; the behaviour itself
 * comes from the base class.
 */
#include "views/charts/SalesRankCustomerByRevenueChartView.h"

SalesRankCustomerByRevenueChartView::SalesRankCustomerByRevenueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("sale.report"), QStringLiteral("price_total"), QStringLiteral("partner_id"), 150},
                          QStringLiteral("product_id"), parent)
{
}
