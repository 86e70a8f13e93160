#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A door with an arrow leading out, 24 by 24 (dark variant).
class exit13 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.exit13";
    static constexpr const char* resource = ":/icons/dark/exit13.svg";

    explicit exit13(QWidget* parent = nullptr);
};

} // namespace icons::dark
