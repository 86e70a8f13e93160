#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A paper clip, 24 by 24 (dark variant).
class attachment19 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.attachment19";
    static constexpr const char* resource = ":/icons/dark/attachment19.svg";

    explicit attachment19(QWidget* parent = nullptr);
};

} // namespace icons::dark
