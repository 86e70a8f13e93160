/*
 * Configures the pie ranking base through its constructor, then replaces the list's row renderer.
 */
#include "views/charts/SalesRankProductCategoryByRevenueChartView.h"

#include "itemrenderers/ProductCategoryPriceChartListItemRenderer.h"

SalesRankProductCategoryByRevenueChartView::SalesRankProductCategoryByRevenueChartView(QWidget* parent)
    : PieRankingChartView({QStringLiteral("sale.report"), QStringLiteral("price_total"), QStringLiteral("categ_id"), 150},
                          QStringLiteral("product_id"), parent)
{
    // The factory passes p on as the parent of each row it creates.
    setListRenderer([](QWidget* p) -> IconItemRenderer* { return new ProductCategoryPriceChartListItemRenderer(p); });
}
