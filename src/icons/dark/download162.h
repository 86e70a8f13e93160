#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// An arrow down into a tray, 24 by 24 (dark variant).
class download162 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.download162";
    static constexpr const char* resource = ":/icons/dark/download162.svg";

    explicit download162(QWidget* parent = nullptr);
};

} // namespace icons::dark
