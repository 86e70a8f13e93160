#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A closed padlock, 24 by 24 (light variant).
class locked57 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.locked57";
    static constexpr const char* resource = ":/icons/light/locked57.svg";

    explicit locked57(QWidget* parent = nullptr);
};

} // namespace icons::light
