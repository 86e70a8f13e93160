#include "components/callouts/SearchCallout.h"
#include "icons/light/right237.h"
#include "platform/ClassRegistry.h"
#include "platform/ClassTables.h"
#include "platform/Theme.h"
#include "skins/SearchCalloutSkin.h"

namespace platform {

// The record lists, search pop-ups and view loaders: their skins and icons.
void registerEngineViewClasses()
{
    ClassRegistry::instance().registerTable({
        {SearchCalloutSkin::className, factoryOf<SearchCalloutSkin>()},
        {icons::light::right237::className, factoryOf<icons::light::right237>()},
    });
    Theme::setSkinClasses({
        {SearchCallout::staticMetaObject.className(), SearchCalloutSkin::className},
    });
}

} // namespace platform
