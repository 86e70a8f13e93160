#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A ring round a dot, 24 by 24 (dark variant).
class round52 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.round52";
    static constexpr const char* resource = ":/icons/dark/round52.svg";

    explicit round52(QWidget* parent = nullptr);
};

} // namespace icons::dark
