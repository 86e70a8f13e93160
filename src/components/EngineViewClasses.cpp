/*
 * Makes the search and list parts of the engine creatable by name: inputs, row renderers, pop-ups,
 * a skin and an icon go into the class registry in one table. A second, smaller table then gives
 * the theme the skin for the two pop-ups. The two tables use different kinds of key: className
 * constants for the registry, Qt meta-object names for the host classes in the theme.
 */
#include "components/EngineViewClasses.h"

#include "components/HSwipeRefresh.h"
#include "components/SearchInput.h"
#include "components/buttons/OdooToggleButton.h"
#include "components/callouts/FilterCallout.h"
#include "components/callouts/SearchCallout.h"
#include "icons/light/right237.h"
#include "itemrenderers/AttachmentItemRenderer.h"
#include "itemrenderers/HIconItemRenderer.h"
#include "itemrenderers/HomeMenuIconItemRenderer.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/SearchCalloutSkin.h"

using platform::factoryOf;

void registerEngineViewClasses()
{
    // SearchCalloutSkin has one row here although two pop-ups use it, since SearchCallout and
    // FilterCallout both name it in the theme table below.
    platform::ClassRegistry::instance().registerTable({
        // components
        {SearchInput::className, factoryOf<SearchInput>()},
        {HSwipeRefresh::className, factoryOf<HSwipeRefresh>()},
        {OdooToggleButton::className, factoryOf<OdooToggleButton>()},
        // row renderers
        {HIconItemRenderer::className, factoryOf<HIconItemRenderer>()},
        {HomeMenuIconItemRenderer::className, factoryOf<HomeMenuIconItemRenderer>()},
        {AttachmentItemRenderer::className, factoryOf<AttachmentItemRenderer>()},
        // pop-ups
        {SearchCallout::className, factoryOf<SearchCallout>()},
        {FilterCallout::className, factoryOf<FilterCallout>()},
        // skins and icons
        {SearchCalloutSkin::className, factoryOf<SearchCalloutSkin>()},
        {icons::light::right237::className, factoryOf<icons::light::right237>()},
    });
    // Host classes by their C++ names.
    platform::Theme::setSkinClasses({
        {SearchCallout::staticMetaObject.className(), SearchCalloutSkin::className},
        {FilterCallout::staticMetaObject.className(), SearchCalloutSkin::className},
    });
}
