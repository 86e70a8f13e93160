#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// The signal arcs of a connection, 24 by 24 (light variant).
class connection21 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.connection21";
    static constexpr const char* resource = ":/icons/light/connection21.svg";

    explicit connection21(QWidget* parent = nullptr);
};

} // namespace icons::light
