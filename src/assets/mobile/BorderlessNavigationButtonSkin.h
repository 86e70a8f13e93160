#pragma once

#include "icons/VectorIcon.h"

namespace assets::mobile {

// The border graphic of the borderless navigation button: a faint rounded highlight, 16 by 16.
class BorderlessNavigationButtonSkin : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "assets.mobile.BorderlessNavigationButtonSkin";
    static constexpr const char* resource = ":/assets/mobile/BorderlessNavigationButtonSkin.svg";

    explicit BorderlessNavigationButtonSkin(QWidget* parent = nullptr);
};

} // namespace assets::mobile
