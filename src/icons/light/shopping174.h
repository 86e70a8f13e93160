#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A shopping cart, a catalogue tile, 96 by 96 (light variant).
class shopping174 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.shopping174";
    static constexpr const char* resource = ":/icons/light/shopping174.svg";

    explicit shopping174(QWidget* parent = nullptr);
};

} // namespace icons::light
