#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A cross, 24 by 24 (dark variant).
class close47 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.close47";
    static constexpr const char* resource = ":/icons/dark/close47.svg";

    explicit close47(QWidget* parent = nullptr);
};

} // namespace icons::dark
