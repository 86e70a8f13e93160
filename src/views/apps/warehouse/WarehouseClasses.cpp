/*
 * Enters three screens in the class registry, pairing each className with a factory for its class.
 * The same className strings are what the screens pass to pushView() to open the next one.
 */
#include "views/apps/warehouse/WarehouseClasses.h"

#include "platform/ClassRegistry.h"
#include "views/apps/warehouse/WMPickingDetailView.h"
#include "views/apps/warehouse/WMPickingSelectView.h"
#include "views/apps/warehouse/WarehouseManagementAppView.h"

using platform::factoryOf;

void registerWarehouseClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {WarehouseManagementAppView::className, factoryOf<WarehouseManagementAppView>()},
        {WMPickingSelectView::className, factoryOf<WMPickingSelectView>()},
        {WMPickingDetailView::className, factoryOf<WMPickingDetailView>()},
    });
}
