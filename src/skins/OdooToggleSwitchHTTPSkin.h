#pragma once

#include "skins/OdooToggleSwitchSkin.h"

// The toggle switch skin of the server-protocol switch of the settings screen: the same as
// OdooToggleSwitchSkin with the labels "HTTPS" (on) and "HTTP" (off).
class OdooToggleSwitchHTTPSkin : public OdooToggleSwitchSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooToggleSwitchHTTPSkin";

    explicit OdooToggleSwitchHTTPSkin(QWidget* parent = nullptr);
    ~OdooToggleSwitchHTTPSkin() override;
};
