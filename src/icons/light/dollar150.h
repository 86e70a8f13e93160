#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A coin with a dollar sign, a catalogue tile, 96 by 96 (light variant).
class dollar150 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.dollar150";
    static constexpr const char* resource = ":/icons/light/dollar150.svg";

    explicit dollar150(QWidget* parent = nullptr);
};

} // namespace icons::light
