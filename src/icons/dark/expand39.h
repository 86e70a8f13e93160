#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// Two arrows out to the corners, 24 by 24 (dark variant).
class expand39 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.expand39";
    static constexpr const char* resource = ":/icons/dark/expand39.svg";

    explicit expand39(QWidget* parent = nullptr);
};

} // namespace icons::dark
