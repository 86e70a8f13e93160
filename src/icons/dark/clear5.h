#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A cleared field: a cross in a circle, 24 by 24 (dark variant).
class clear5 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.clear5";
    static constexpr const char* resource = ":/icons/dark/clear5.svg";

    explicit clear5(QWidget* parent = nullptr);
};

} // namespace icons::dark
