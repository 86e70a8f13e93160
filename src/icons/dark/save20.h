#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A floppy disk, 24 by 24 (dark variant).
class save20 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.save20";
    static constexpr const char* resource = ":/icons/dark/save20.svg";

    explicit save20(QWidget* parent = nullptr);
};

} // namespace icons::dark
