#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// Three linked points, the share sign, 24 by 24 (dark variant).
class share39 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.share39";
    static constexpr const char* resource = ":/icons/dark/share39.svg";

    explicit share39(QWidget* parent = nullptr);
};

} // namespace icons::dark
