#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A bar chart, a catalogue tile, 96 by 96 (light variant).
class business146 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.business146";
    static constexpr const char* resource = ":/icons/light/business146.svg";

    explicit business146(QWidget* parent = nullptr);
};

} // namespace icons::light
