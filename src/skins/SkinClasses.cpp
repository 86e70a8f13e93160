/*
 * Fills the two tables through which controls find their skins, then starts the filter that uses
 * them for text inputs and focus rings. The class registry maps a skin's or button's className
 * string to a factory, and the theme maps a host class to one of those strings. A lookup thus goes
 * from host class to skin name to new widget: a QLineEdit leads to SimpleTextInputSkin's name, and
 * that name to its factory.
 */
#include "skins/SkinClasses.h"

#include "components/buttons/OdooToggleButton.h"
#include "odoo/OdooButtonAction.h"
#include "odoo/OdooButtonReport.h"
#include "platform/ActionBar.h"
#include "platform/ClassRegistry.h"
#include "platform/SkinnableWidget.h"
#include "platform/Theme.h"
#include "skins/BorderlessNavigationButtonSkin.h"
#include "skins/ButtonSkin.h"
#include "skins/CommonAlertSkin.h"
#include "skins/CustomActionBarSkin.h"
#include "skins/FlatToggleButtonSkin.h"
#include "skins/FocusSkin.h"
#include "skins/NavigationDrawerSkin.h"
#include "skins/OdooButtonSkin.h"
#include "skins/OdooToggleSwitchDemoAccountSkin.h"
#include "skins/OdooToggleSwitchHTTPSkin.h"
#include "skins/OdooToggleSwitchSkin.h"
#include "skins/OdooToggleSwitch_contentShadow.h"
#include "skins/RoundButtonSkin.h"
#include "skins/SearchCalloutSkin.h"
#include "skins/SimpleTextInputSkin.h"
#include "skins/SkinAttachment.h"
#include "skins/ToolbarButtonSkin.h"
#include "skins/ToolbarDrawerSkin.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using platform::factoryOf;

// A skin named in the theme table needs a factory in the registry table as well, or the name leads
// to no widget. The reverse does not hold: BorderlessTextInputSkin is registered without a pairing
// here, and an input can still ask for it by name through its "textInputSkin" property.
void registerSkinClasses()
{
    // The keys are the className constants, which differ from the C++ names that the meta-objects
    // report. The theme table uses both kinds: C++ names for the hosts on the left, className
    // constants for the skins on the right. Focus keys add "#focus" to the host's name and must
    // spell it as its meta-object does, namespace included.
    platform::ClassRegistry::instance().registerTable({
        // pop-ups and drawers
        {CommonAlertSkin::className, factoryOf<CommonAlertSkin>()},
        {SearchCalloutSkin::className, factoryOf<SearchCalloutSkin>()},
        {NavigationDrawerSkin::className, factoryOf<NavigationDrawerSkin>()},
        {ToolbarDrawerSkin::className, factoryOf<ToolbarDrawerSkin>()},
        // toggle switches
        {OdooToggleSwitchSkin::className, factoryOf<OdooToggleSwitchSkin>()},
        {OdooToggleSwitchHTTPSkin::className, factoryOf<OdooToggleSwitchHTTPSkin>()},
        {OdooToggleSwitchDemoAccountSkin::className, factoryOf<OdooToggleSwitchDemoAccountSkin>()},
        {OdooToggleSwitch_contentShadow::className, factoryOf<OdooToggleSwitch_contentShadow>()},
        // buttons
        {ButtonSkin::className, factoryOf<ButtonSkin>()},
        {OdooButtonSkin::className, factoryOf<OdooButtonSkin>()},
        {ToolbarButtonSkin::className, factoryOf<ToolbarButtonSkin>()},
        {RoundButtonSkin::className, factoryOf<RoundButtonSkin>()},
        {FlatToggleButtonSkin::className, factoryOf<FlatToggleButtonSkin>()},
        {BorderlessNavigationButtonSkin::className, factoryOf<BorderlessNavigationButtonSkin>()},
        {OdooButtonAction::className, factoryOf<OdooButtonAction>()},
        {OdooButtonReport::className, factoryOf<OdooButtonReport>()},
        // text inputs, focus rings, action bar
        {SimpleTextInputSkin::className, factoryOf<SimpleTextInputSkin>()},
        {BorderlessTextInputSkin::className, factoryOf<BorderlessTextInputSkin>()},
        {FocusSkin::className, factoryOf<FocusSkin>()},
        {BorderlessFocusSkin::className, factoryOf<BorderlessFocusSkin>()},
        {CustomActionBarSkin::className, factoryOf<CustomActionBarSkin>()},
    });

    // Host classes by their C++ names.
    platform::Theme::setSkinClasses({
        {OdooButtonAction::staticMetaObject.className(), ToolbarButtonSkin::className},
        {OdooButtonReport::staticMetaObject.className(), ToolbarButtonSkin::className},
        {platform::ActionBar::staticMetaObject.className(), CustomActionBarSkin::className},
        {OdooToggleButton::staticMetaObject.className(), FlatToggleButtonSkin::className},
        // Text inputs and focus rings, which SkinAttachment lays over their
        // controls.
        {QLineEdit::staticMetaObject.className(), SimpleTextInputSkin::className},
        {QPlainTextEdit::staticMetaObject.className(), SimpleTextInputSkin::className},
        {"platform::SkinnableWidget#focus", FocusSkin::className},
        {"ZBarScanButton#focus", BorderlessFocusSkin::className},
    });
    // Installed last, so that both tables are filled before the filter handles its first event; an
    // input polished earlier would find no skin to wear.
    SkinAttachment::install();
}
