#include "views/DashboardChartClasses.h"

#include "components/charts/gauges/odooGaugeCenterSkin.h"
#include "components/charts/gauges/odooGaugeFaceSkin.h"
#include "components/charts/gauges/odooGaugeNeedleSkin.h"
#include "platform/ClassRegistry.h"

using platform::factoryOf;

void registerDashboardChartClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {odooGaugeFaceSkin::className, factoryOf<odooGaugeFaceSkin>()},
        {odooGaugeNeedleSkin::className, factoryOf<odooGaugeNeedleSkin>()},
        {odooGaugeCenterSkin::className, factoryOf<odooGaugeCenterSkin>()},
    });
}
