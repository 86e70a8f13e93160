#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A magnifying glass, 24 by 24 (light variant).
class search100 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.search100";
    static constexpr const char* resource = ":/icons/light/search100.svg";

    explicit search100(QWidget* parent = nullptr);
};

} // namespace icons::light
