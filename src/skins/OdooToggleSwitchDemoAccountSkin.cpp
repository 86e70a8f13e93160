/*
 * Differs from OdooToggleSwitchSkin by its label pair alone, passed selected side first.
 */
#include "skins/OdooToggleSwitchDemoAccountSkin.h"

OdooToggleSwitchDemoAccountSkin::OdooToggleSwitchDemoAccountSkin(QWidget* parent)
    : OdooToggleSwitchSkin(QStringLiteral("Demo"), QStringLiteral("Normal"), parent)
{
}

OdooToggleSwitchDemoAccountSkin::~OdooToggleSwitchDemoAccountSkin() = default;
