/*
 * Makes the home screen's classes creatable by name by giving the class registry a factory for
 * each, then tells the theme which skin class the navigation drawer uses.
 */
#include "views/ShellHomeClasses.h"

#include "components/EmptyListIndicator.h"
#include "components/NavigationDrawer.h"
#include "components/OdooMenuView.h"
#include "odoo/OdooHomePanel.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/NavigationDrawerSkin.h"
#include "views/HomeView.h"

using platform::factoryOf;

void registerShellHomeClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {HomeView::className, factoryOf<HomeView>()},
        {OdooMenuView::className, factoryOf<OdooMenuView>()},
        {NavigationDrawer::className, factoryOf<NavigationDrawer>()},
        {EmptyListIndicator::className, factoryOf<EmptyListIndicator>()},
        {OdooHomePanel::className, factoryOf<OdooHomePanel>()},
        {NavigationDrawerSkin::className, factoryOf<NavigationDrawerSkin>()},
    });
    // Keyed by the meta-object's class name, not the className constant the registry uses; the
    // skin is given under its registered name.
    platform::Theme::setSkinClasses({
        {NavigationDrawer::staticMetaObject.className(), NavigationDrawerSkin::className},
    });
}
