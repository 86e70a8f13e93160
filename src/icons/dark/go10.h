#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// An arrow pointing forward, 24 by 24 (dark variant).
class go10 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.go10";
    static constexpr const char* resource = ":/icons/dark/go10.svg";

    explicit go10(QWidget* parent = nullptr);
};

} // namespace icons::dark
