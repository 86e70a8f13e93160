#pragma once

#include "icons/VectorIcon.h"

namespace icons {

// A red arrow down onto a line, 24 by 24 (incoming stock move).
class download164_red : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.download164_red";
    static constexpr const char* resource = ":/icons/download164_red.svg";

    explicit download164_red(QWidget* parent = nullptr);
};

} // namespace icons
