/*
 * Enters the platform's own classes in the ClassRegistry, a string name with a factory for each,
 * then names Button's skin class in Theme by the same string the registry table uses.
 */
#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "platform/PlatformClasses.h"
#include "platform/PlaceholderView.h"
#include "platform/PlainButtonSkin.h"
#include "platform/Theme.h"

namespace platform {

void registerPlatformClasses()
{
    ClassRegistry::instance().registerTable({
        {"platform::PlainButtonSkin", factoryOf<PlainButtonSkin>()},
        {PlaceholderView::className, factoryOf<PlaceholderView>()},
    });
    Theme::setSkinClasses({
        {Button::staticMetaObject.className(), "platform::PlainButtonSkin"},
    });
}

} // namespace platform
