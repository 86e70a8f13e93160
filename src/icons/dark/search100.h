#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A magnifying glass, 24 by 24 (dark variant).
class search100 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.search100";
    static constexpr const char* resource = ":/icons/dark/search100.svg";

    explicit search100(QWidget* parent = nullptr);
};

} // namespace icons::dark
