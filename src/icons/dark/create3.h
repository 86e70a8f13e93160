#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A pencil, 24 by 24 (dark variant).
class create3 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.create3";
    static constexpr const char* resource = ":/icons/dark/create3.svg";

    explicit create3(QWidget* parent = nullptr);
};

} // namespace icons::dark
