#include "views/TaskAppClasses.h"

#include "platform/ClassRegistry.h"
#include "views/CustomAppsView.h"

using platform::factoryOf;

void registerTaskAppClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {CustomAppsView::className, factoryOf<CustomAppsView>()},
    });
}
