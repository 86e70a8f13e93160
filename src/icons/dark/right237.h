#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A right-pointing chevron, 24 by 24 (dark variant).
class right237 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.right237";
    static constexpr const char* resource = ":/icons/dark/right237.svg";

    explicit right237(QWidget* parent = nullptr);
};

} // namespace icons::dark
