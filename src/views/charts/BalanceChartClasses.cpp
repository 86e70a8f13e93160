/*
 * Enters the two daily balance screens and the stock move row in the class registry, each as its
 * className paired with a factory, so that they can be created by name.
 */
#include "views/charts/BalanceChartClasses.h"

#include "itemrenderers/StockMoveItemRenderer.h"
#include "platform/ClassRegistry.h"
#include "views/charts/AccountingMoveAnalyticChartView.h"
#include "views/charts/WarehouseInventoryAnalysisChartView.h"

using platform::factoryOf;

void registerBalanceChartClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {WarehouseInventoryAnalysisChartView::className, factoryOf<WarehouseInventoryAnalysisChartView>()},
        {AccountingMoveAnalyticChartView::className, factoryOf<AccountingMoveAnalyticChartView>()},
        {StockMoveItemRenderer::className, factoryOf<StockMoveItemRenderer>()},
    });
}
