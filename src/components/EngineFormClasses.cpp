/*
 * Registers the form builder's button, page panel, dialog and button skin under their className
 * constants, so they can be created by name, then gives the theme the skin for OdooButton. The
 * skin's registry key is the same constant the theme receives.
 */
#include "components/EngineFormClasses.h"

#include "components/OdooPagePanel.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/OdooButton.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/OdooButtonSkin.h"

using platform::factoryOf;

void registerEngineFormClasses()
{
    // A new row needs both parts taken from the same class; a mismatched pair would build another
    // type under that name.
    platform::ClassRegistry::instance().registerTable({
        {OdooButton::className, factoryOf<OdooButton>()},
        {OdooPagePanel::className, factoryOf<OdooPagePanel>()},
        {OdooFormCallout::className, factoryOf<OdooFormCallout>()},
        {OdooButtonSkin::className, factoryOf<OdooButtonSkin>()},
    });
    // Host classes by their C++ names.
    platform::Theme::setSkinClasses({
        {OdooButton::staticMetaObject.className(), OdooButtonSkin::className},
    });
}
