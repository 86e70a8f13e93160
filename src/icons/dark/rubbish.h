#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A waste bin, 24 by 24 (dark variant).
class rubbish : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.rubbish";
    static constexpr const char* resource = ":/icons/dark/rubbish.svg";

    explicit rubbish(QWidget* parent = nullptr);
};

} // namespace icons::dark
