#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A checklist on a clipboard, 36 by 43 (light variant).
class test1 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.test1";
    static constexpr const char* resource = ":/icons/light/test1.svg";

    explicit test1(QWidget* parent = nullptr);
};

} // namespace icons::light
