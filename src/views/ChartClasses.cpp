/*
 * Puts the chart menu, its row renderers, the toolbars, the card and the chart screens into the
 * shared class registry, each under its own className. ChartAnalyticsView depends on this: it
 * opens a chart by passing an entry's name to the navigator, with no compile-time link to the
 * chart's class.
 */
#include "views/ChartClasses.h"

#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/FilterToolbar.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "itemrenderers/ProductCategoryPriceChartListItemRenderer.h"
#include "platform/ClassRegistry.h"
#include "views/ChartAnalyticsView.h"
#include "views/charts/PurchaseRankProductByValueChartView.h"
#include "views/charts/PurchaseRankProductCategoryByValueChartView.h"
#include "views/charts/PurchaseRankSupplierByValueChartView.h"
#include "views/charts/SalesRankCustomerByRevenueChartView.h"
#include "views/charts/SalesRankProductByRevenueChartView.h"
#include "views/charts/SalesRankProductCategoryByRevenueChartView.h"
#include "views/charts/SalesRankSalesmanByRevenueChartView.h"
#include "views/charts/WarehouseInventoryAnalysisByCategoryChartView.h"

using platform::factoryOf;

// Has to run before the first chart is opened by name. For a name with no screen behind it,
// ChartAnalyticsView::openChartView() returns false and the tap shows nothing.
void registerChartClasses()
{
    // Key and factory in a row must name the same class, or a lookup would create a different
    // screen. A new chart needs its header above and a row here, and its className must match the
    // name its catalogue entry carries.
    platform::ClassRegistry::instance().registerTable({
        {ChartAnalyticsView::className, factoryOf<ChartAnalyticsView>()},
        {MenuCategoryItemRenderer::className, factoryOf<MenuCategoryItemRenderer>()},
        {ProductCategoryPriceChartListItemRenderer::className, factoryOf<ProductCategoryPriceChartListItemRenderer>()},
        {ChartToolbar::className, factoryOf<ChartToolbar>()},
        {FilterToolbar::className, factoryOf<FilterToolbar>()},
        {Card::className, factoryOf<Card>()},
        {PurchaseRankSupplierByValueChartView::className, factoryOf<PurchaseRankSupplierByValueChartView>()},
        {PurchaseRankProductByValueChartView::className, factoryOf<PurchaseRankProductByValueChartView>()},
        {PurchaseRankProductCategoryByValueChartView::className,
         factoryOf<PurchaseRankProductCategoryByValueChartView>()},
        {SalesRankCustomerByRevenueChartView::className, factoryOf<SalesRankCustomerByRevenueChartView>()},
        {SalesRankProductByRevenueChartView::className, factoryOf<SalesRankProductByRevenueChartView>()},
        {SalesRankProductCategoryByRevenueChartView::className,
         factoryOf<SalesRankProductCategoryByRevenueChartView>()},
        {SalesRankSalesmanByRevenueChartView::className, factoryOf<SalesRankSalesmanByRevenueChartView>()},
        {WarehouseInventoryAnalysisByCategoryChartView::className,
         factoryOf<WarehouseInventoryAnalysisByCategoryChartView>()},
    });
}
