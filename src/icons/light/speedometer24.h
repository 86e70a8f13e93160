#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A speedometer, a catalogue tile, 96 by 96 (light variant).
class speedometer24 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.speedometer24";
    static constexpr const char* resource = ":/icons/light/speedometer24.svg";

    explicit speedometer24(QWidget* parent = nullptr);
};

} // namespace icons::light
