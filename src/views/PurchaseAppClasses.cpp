/*
 * Adds three screens to the class registry in one table, pairing each class name with a factory,
 * so that a caller can create a screen from its name.
 */
#include "views/PurchaseAppClasses.h"

#include "platform/ClassRegistry.h"
#include "views/apps/pos/POSAppView.h"
#include "views/apps/purchase/PurchaseOrderAppView.h"
#include "views/apps/purchase/PurchaseOrderDetailView.h"

using platform::factoryOf;

void registerPurchaseAppClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {PurchaseOrderAppView::className, factoryOf<PurchaseOrderAppView>()},
        {PurchaseOrderDetailView::className, factoryOf<PurchaseOrderDetailView>()},
        {POSAppView::className, factoryOf<POSAppView>()},
    });
}
