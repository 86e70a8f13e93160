#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A right-pointing chevron, 24 by 24 (light variant).
class right237 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.right237";
    static constexpr const char* resource = ":/icons/light/right237.svg";

    explicit right237(QWidget* parent = nullptr);
};

} // namespace icons::light
