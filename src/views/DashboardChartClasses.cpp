/*
 * Makes six widget classes, three chart screens and three gauge skins, creatable by name through
 * the shared class registry. The registration has to run before one of these names is looked up
 * there.
 */
#include "views/DashboardChartClasses.h"

#include "components/charts/gauges/odooGaugeCenterSkin.h"
#include "components/charts/gauges/odooGaugeFaceSkin.h"
#include "components/charts/gauges/odooGaugeNeedleSkin.h"
#include "platform/ClassRegistry.h"
#include "views/charts/AccountingDashboardChartView.h"
#include "views/charts/SalesDashboardChartView.h"
#include "views/charts/SalesOrderMonitorChartView.h"

using platform::factoryOf;

void registerDashboardChartClasses()
{
    // Each row takes its name from the class's own className, so the registered name follows the
    // class when it changes.
    platform::ClassRegistry::instance().registerTable({
        {SalesDashboardChartView::className, factoryOf<SalesDashboardChartView>()},
        {AccountingDashboardChartView::className, factoryOf<AccountingDashboardChartView>()},
        {SalesOrderMonitorChartView::className, factoryOf<SalesOrderMonitorChartView>()},
        {odooGaugeFaceSkin::className, factoryOf<odooGaugeFaceSkin>()},
        {odooGaugeNeedleSkin::className, factoryOf<odooGaugeNeedleSkin>()},
        {odooGaugeCenterSkin::className, factoryOf<odooGaugeCenterSkin>()},
    });
}
