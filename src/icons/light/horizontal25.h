#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// Horizontal bars, a catalogue tile, 96 by 96 (light variant).
class horizontal25 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.horizontal25";
    static constexpr const char* resource = ":/icons/light/horizontal25.svg";

    explicit horizontal25(QWidget* parent = nullptr);
};

} // namespace icons::light
