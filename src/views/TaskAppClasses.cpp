#include "views/TaskAppClasses.h"

#include "components/KeypadInput.h"
#include "components/ZBarScanButton.h"
#include "platform/ClassRegistry.h"
#include "views/CustomAppsView.h"

using platform::factoryOf;

void registerTaskAppClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {CustomAppsView::className, factoryOf<CustomAppsView>()},
        {KeypadInput::className, factoryOf<KeypadInput>()},
        {ZBarScanButton::className, factoryOf<ZBarScanButton>()},
    });
}
