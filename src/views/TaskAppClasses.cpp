#include "views/TaskAppClasses.h"

#include "components/KeypadInput.h"
#include "components/ZBarScanButton.h"
#include "platform/ClassRegistry.h"
#include "views/CustomAppsView.h"
#include "components/ScreenNames.h"
#include "views/apps/map/CustomerProfileView.h"
#include "views/apps/map/MapView.h"

using platform::factoryOf;

void registerTaskAppClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {CustomAppsView::className, factoryOf<CustomAppsView>()},
        {KeypadInput::className, factoryOf<KeypadInput>()},
        {ZBarScanButton::className, factoryOf<ZBarScanButton>()},
        {MapView::className, factoryOf<MapView>()},
        {CustomerProfileView::className, factoryOf<CustomerProfileView>()},
    });
    // The home screen pushes the map by its own name for it, the catalogue
    // by the entry's; both reach the same screen.
    if (QLatin1String(screens::MapView) != QLatin1String(MapView::className))
        platform::ClassRegistry::instance().registerClass(QString::fromLatin1(screens::MapView), factoryOf<MapView>());
}
