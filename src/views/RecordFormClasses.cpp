/*
 * Registers the form, the drawer and its skin under their class names, then tells the theme which
 * skin the drawer takes, keyed by the drawer's Qt meta-object name instead of its className.
 */
#include "views/RecordFormClasses.h"

#include "components/ToolbarDrawer.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/ToolbarDrawerSkin.h"
#include "views/FormView.h"

using platform::factoryOf;

void registerRecordFormClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {ToolbarDrawer::className, factoryOf<ToolbarDrawer>()},
        {ToolbarDrawerSkin::className, factoryOf<ToolbarDrawerSkin>()},
        {FormView::className, factoryOf<FormView>()},
    });
    platform::Theme::setSkinClasses({
        {ToolbarDrawer::staticMetaObject.className(), ToolbarDrawerSkin::className},
    });
}
