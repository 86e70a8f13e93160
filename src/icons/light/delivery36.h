#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A delivery truck, a catalogue tile, 96 by 96 (light variant).
class delivery36 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.delivery36";
    static constexpr const char* resource = ":/icons/light/delivery36.svg";

    explicit delivery36(QWidget* parent = nullptr);
};

} // namespace icons::light
