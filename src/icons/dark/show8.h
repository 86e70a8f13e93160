#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// An eye, 24 by 24 (dark variant).
class show8 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.show8";
    static constexpr const char* resource = ":/icons/dark/show8.svg";

    explicit show8(QWidget* parent = nullptr);
};

} // namespace icons::dark
