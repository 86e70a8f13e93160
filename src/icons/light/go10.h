#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// An arrow pointing forward, 24 by 24 (light variant).
class go10 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.go10";
    static constexpr const char* resource = ":/icons/light/go10.svg";

    explicit go10(QWidget* parent = nullptr);
};

} // namespace icons::light
