#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// An eye, 24 by 24 (light variant).
class show8 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.show8";
    static constexpr const char* resource = ":/icons/light/show8.svg";

    explicit show8(QWidget* parent = nullptr);
};

} // namespace icons::light
