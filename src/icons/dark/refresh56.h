#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A circling arrow, 24 by 24 (dark variant).
class refresh56 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.refresh56";
    static constexpr const char* resource = ":/icons/dark/refresh56.svg";

    explicit refresh56(QWidget* parent = nullptr);
};

} // namespace icons::dark
