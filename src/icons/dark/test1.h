#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A checklist on a clipboard, 36 by 43 (dark variant).
class test1 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.test1";
    static constexpr const char* resource = ":/icons/dark/test1.svg";

    explicit test1(QWidget* parent = nullptr);
};

} // namespace icons::dark
