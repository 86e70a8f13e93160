#pragma once

#include "skins/ChromeSkin.h"

// The default skin of every MobileCalloutBase pop-up: the surfaces' chrome
// (see ChromeSkin) with rounded corners of radius 10, the content group
// inset 12 units within it. No transitions: the chrome shows and hides at
// once.
class CommonAlertSkin : public ChromeSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::CommonAlertSkin";

    explicit CommonAlertSkin(QWidget* parent = nullptr);
    ~CommonAlertSkin() override;
};
