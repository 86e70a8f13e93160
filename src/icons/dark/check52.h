#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A check mark, 24 by 24 (dark variant).
class check52 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.check52";
    static constexpr const char* resource = ":/icons/dark/check52.svg";

    explicit check52(QWidget* parent = nullptr);
};

} // namespace icons::dark
