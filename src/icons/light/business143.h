#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A line chart, a catalogue tile, 96 by 96 (light variant).
class business143 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.business143";
    static constexpr const char* resource = ":/icons/light/business143.svg";

    explicit business143(QWidget* parent = nullptr);
};

} // namespace icons::light
