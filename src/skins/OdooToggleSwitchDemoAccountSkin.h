#pragma once

#include "skins/OdooToggleSwitchSkin.h"

// The toggle switch skin of the demo-account switch of the settings screen: the same as
// OdooToggleSwitchSkin with the labels "Demo" (on) and "Normal" (off).
class OdooToggleSwitchDemoAccountSkin : public OdooToggleSwitchSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooToggleSwitchDemoAccountSkin";

    explicit OdooToggleSwitchDemoAccountSkin(QWidget* parent = nullptr);
    ~OdooToggleSwitchDemoAccountSkin() override;
};
