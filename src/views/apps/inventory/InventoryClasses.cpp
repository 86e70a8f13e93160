/*
 * Enters the inventory list, the new-inventory screen and the detail screen into the class
 * registry under their className constants, the same names the list screen passes to pushView() to
 * open the other two.
 */
#include "views/apps/inventory/InventoryClasses.h"

#include "platform/ClassRegistry.h"
#include "views/apps/inventory/PhysicalInventoryAppView.h"
#include "views/apps/inventory/PhysicalInventoryDetailView.h"
#include "views/apps/inventory/PhysicalInventoryNewView.h"

using platform::factoryOf;

void registerInventoryClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {PhysicalInventoryAppView::className, factoryOf<PhysicalInventoryAppView>()},
        {PhysicalInventoryNewView::className, factoryOf<PhysicalInventoryNewView>()},
        {PhysicalInventoryDetailView::className, factoryOf<PhysicalInventoryDetailView>()},
    });
}
