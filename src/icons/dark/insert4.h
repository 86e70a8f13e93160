#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A plus in a box, 24 by 24 (dark variant).
class insert4 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.insert4";
    static constexpr const char* resource = ":/icons/dark/insert4.svg";

    explicit insert4(QWidget* parent = nullptr);
};

} // namespace icons::dark
