#pragma once

#include "icons/VectorIcon.h"

namespace icons {

// A green arrow up from a line, 24 by 24 (other stock moves).
class upload119_green : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.upload119_green";
    static constexpr const char* resource = ":/icons/upload119_green.svg";

    explicit upload119_green(QWidget* parent = nullptr);
};

} // namespace icons
