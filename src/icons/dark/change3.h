#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// Two opposite arrows, the swap sign, 24 by 24 (dark variant).
class change3 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.change3";
    static constexpr const char* resource = ":/icons/dark/change3.svg";

    explicit change3(QWidget* parent = nullptr);
};

} // namespace icons::dark
