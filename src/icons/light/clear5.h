#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A cleared field: a cross in a circle, 24 by 24 (light variant).
class clear5 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.clear5";
    static constexpr const char* resource = ":/icons/light/clear5.svg";

    explicit clear5(QWidget* parent = nullptr);
};

} // namespace icons::light
