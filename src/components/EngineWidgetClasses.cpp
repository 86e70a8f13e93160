/*
 * Enters the engine's buttons, small components, pop-ups and skins in the class registry, lets
 * registerFieldWidgetClasses() add the field widgets, then hands the theme its host-to-skin pairs.
 * The two tables use different keys: the registry goes by the qualified className a class
 * declares, the theme's host side by the name Qt's meta-object reports. Both are C strings, so a
 * mix-up compiles and shows up only as a failed lookup at run time.
 */
#include "components/EngineWidgetClasses.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/FieldWidgetClasses.h"
#include "components/HGradientRule.h"
#include "components/IndicatorRequired.h"
#include "components/ToggleSwitch.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/NavBackButton.h"
#include "components/buttons/OKButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/MobileCalloutBase.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "platform/ClassRegistry.h"
#include "platform/Theme.h"
#include "skins/CommonAlertSkin.h"
#include "skins/OdooToggleSwitchDemoAccountSkin.h"
#include "skins/OdooToggleSwitchHTTPSkin.h"
#include "skins/OdooToggleSwitchSkin.h"
#include "skins/RoundButtonSkin.h"

using platform::factoryOf;

// A new widget needs its header and a registry row; it needs a theme row only when the skin of its
// nearest base does not suit. A theme host must carry Q_OBJECT: without it staticMetaObject is the
// base's, and the row would be filed under the base's name.
void registerEngineWidgetClasses()
{
    // Name and factory must be of the same class in each row, as the compiler does not compare
    // them. OdooToggleSwitchHTTPSkin and OdooToggleSwitchDemoAccountSkin are registered here but
    // have no theme row below, where ToggleSwitch gets OdooToggleSwitchSkin.
    platform::ClassRegistry::instance().registerTable({
        // buttons
        {BaseButton::className, factoryOf<BaseButton>()},
        {NavBackButton::className, factoryOf<NavBackButton>()},
        {MenuButton::className, factoryOf<MenuButton>()},
        {SearchButton::className, factoryOf<SearchButton>()},
        {OKButton::className, factoryOf<OKButton>()},
        {CancelButton::className, factoryOf<CancelButton>()},
        // components
        {BusyIndicatorWithStatus::className, factoryOf<BusyIndicatorWithStatus>()},
        {IndicatorRequired::className, factoryOf<IndicatorRequired>()},
        {HGradientRule::className, factoryOf<HGradientRule>()},
        {ToggleSwitch::className, factoryOf<ToggleSwitch>()},
        // pop-ups
        {MobileCalloutBase::className, factoryOf<MobileCalloutBase>()},
        {MobileConfirmationCallout::className, factoryOf<MobileConfirmationCallout>()},
        {MobileTextInputCallout::className, factoryOf<MobileTextInputCallout>()},
        {MobileNumberInputCallout::className, factoryOf<MobileNumberInputCallout>()},
        {MobileDateInputCallout::className, factoryOf<MobileDateInputCallout>()},
        {MobileSelectionInputCallout::className, factoryOf<MobileSelectionInputCallout>()},
        // skins
        {CommonAlertSkin::className, factoryOf<CommonAlertSkin>()},
        {RoundButtonSkin::className, factoryOf<RoundButtonSkin>()},
        {OdooToggleSwitchSkin::className, factoryOf<OdooToggleSwitchSkin>()},
        {OdooToggleSwitchHTTPSkin::className, factoryOf<OdooToggleSwitchHTTPSkin>()},
        {OdooToggleSwitchDemoAccountSkin::className, factoryOf<OdooToggleSwitchDemoAccountSkin>()},
    });
    // The field widgets: one table with the field types they edit.
    registerFieldWidgetClasses();

    // Host classes by their C++ names; the pop-up and push buttons not named
    // here inherit the entry of their nearest base.
    platform::Theme::setSkinClasses({
        {MobileCalloutBase::staticMetaObject.className(), CommonAlertSkin::className},
        {NavBackButton::staticMetaObject.className(), RoundButtonSkin::className},
        {MenuButton::staticMetaObject.className(), RoundButtonSkin::className},
        {SearchButton::staticMetaObject.className(), RoundButtonSkin::className},
        {ToggleSwitch::staticMetaObject.className(), OdooToggleSwitchSkin::className},
    });
}
