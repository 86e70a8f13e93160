#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A right-pointing arrow, 24 by 24 (light variant).
class right237 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.right237";

    explicit right237(QWidget* parent = nullptr);
};

} // namespace icons::light
