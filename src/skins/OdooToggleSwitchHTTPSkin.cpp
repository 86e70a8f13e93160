/*
 * Hands its label pair, selected side first, to the protected OdooToggleSwitchSkin constructor.
 */
#include "skins/OdooToggleSwitchHTTPSkin.h"

OdooToggleSwitchHTTPSkin::OdooToggleSwitchHTTPSkin(QWidget* parent)
    : OdooToggleSwitchSkin(QStringLiteral("HTTPS"), QStringLiteral("HTTP"), parent)
{
}

OdooToggleSwitchHTTPSkin::~OdooToggleSwitchHTTPSkin() = default;
