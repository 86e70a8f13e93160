/*
 * Declares the light gear, whose class name matches the dark one, so the namespace and resource
 * path tell them apart.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A gear, 24 by 24 (light variant).
class settings49 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.settings49";
    static constexpr const char* resource = ":/icons/light/settings49.svg";

    explicit settings49(QWidget* parent = nullptr);
};

} // namespace icons::light
