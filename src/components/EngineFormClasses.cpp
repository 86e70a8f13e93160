#include "components/EngineFormClasses.h"

#include "odoo/OdooButton.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/OdooButtonSkin.h"

using platform::factoryOf;

void registerEngineFormClasses()
{
    platform::ClassRegistry::instance().registerTable({
        {OdooButton::className, factoryOf<OdooButton>()},
        {OdooButtonSkin::className, factoryOf<OdooButtonSkin>()},
    });
    // Host classes by their C++ names.
    platform::Theme::setSkinClasses({
        {OdooButton::staticMetaObject.className(), OdooButtonSkin::className},
    });
}
