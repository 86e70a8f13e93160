#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// Three linked points, the share sign, 24 by 24 (light variant).
class share39 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.share39";
    static constexpr const char* resource = ":/icons/light/share39.svg";

    explicit share39(QWidget* parent = nullptr);
};

} // namespace icons::light
