/*
 * Lets the sign-in and settings screens be created by name, each through a factory in the class
 * registry.
 */
#include "views/ShellLoginClasses.h"

#include "platform/ClassRegistry.h"
#include "views/LoginView.h"
#include "views/SettingsView.h"

void registerShellLoginClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {LoginView::className, platform::factoryOf<LoginView>()},
        {SettingsView::className, platform::factoryOf<SettingsView>()},
    });
}
