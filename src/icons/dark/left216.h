#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A left-pointing chevron, 24 by 24 (dark variant).
class left216 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.left216";
    static constexpr const char* resource = ":/icons/dark/left216.svg";

    explicit left216(QWidget* parent = nullptr);
};

} // namespace icons::dark
