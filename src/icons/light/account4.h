/*
 * Declares the light person icon; its resource constant is the path that the constructor passes on
 * to VectorIcon.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A person, 24 by 24 (light variant).
class account4 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.account4";
    static constexpr const char* resource = ":/icons/light/account4.svg";

    explicit account4(QWidget* parent = nullptr);
};

} // namespace icons::light
