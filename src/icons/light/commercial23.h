#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A shop with an awning, a catalogue tile, 96 by 96 (light variant).
class commercial23 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.commercial23";
    static constexpr const char* resource = ":/icons/light/commercial23.svg";

    explicit commercial23(QWidget* parent = nullptr);
};

} // namespace icons::light
