#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A left-pointing chevron, 24 by 24 (light variant).
class left216 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.left216";
    static constexpr const char* resource = ":/icons/light/left216.svg";

    explicit left216(QWidget* parent = nullptr);
};

} // namespace icons::light
