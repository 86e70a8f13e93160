#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// An underlined letter U, 24 by 24 (dark variant).
class underline6 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.underline6";
    static constexpr const char* resource = ":/icons/dark/underline6.svg";

    explicit underline6(QWidget* parent = nullptr);
};

} // namespace icons::dark
