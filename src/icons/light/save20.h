#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A floppy disk, 24 by 24 (light variant).
class save20 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.save20";
    static constexpr const char* resource = ":/icons/light/save20.svg";

    explicit save20(QWidget* parent = nullptr);
};

} // namespace icons::light
