#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// Three lines, the menu sign, 24 by 24 (dark variant).
class menu55 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.menu55";
    static constexpr const char* resource = ":/icons/dark/menu55.svg";

    explicit menu55(QWidget* parent = nullptr);
};

} // namespace icons::dark
