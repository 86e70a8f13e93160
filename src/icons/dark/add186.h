#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A plus sign, 24 by 24 (dark variant).
class add186 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.add186";
    static constexpr const char* resource = ":/icons/dark/add186.svg";

    explicit add186(QWidget* parent = nullptr);
};

} // namespace icons::dark
