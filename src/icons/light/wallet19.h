#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A wallet, a catalogue tile, 96 by 96 (light variant).
class wallet19 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.wallet19";
    static constexpr const char* resource = ":/icons/light/wallet19.svg";

    explicit wallet19(QWidget* parent = nullptr);
};

} // namespace icons::light
