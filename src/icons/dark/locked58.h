#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A closed padlock, 24 by 24 (dark variant).
class locked58 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.locked58";
    static constexpr const char* resource = ":/icons/dark/locked58.svg";

    explicit locked58(QWidget* parent = nullptr);
};

} // namespace icons::dark
