#include "components/EngineViewClasses.h"

#include "components/callouts/SearchCallout.h"
#include "icons/light/right237.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/SearchCalloutSkin.h"

using platform::ClassRegistry;
using platform::factoryOf;
using platform::Theme;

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
