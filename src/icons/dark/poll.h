#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// Three columns of poll results, 24 by 24 (dark variant).
class poll : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.poll";
    static constexpr const char* resource = ":/icons/dark/poll.svg";

    explicit poll(QWidget* parent = nullptr);
};

} // namespace icons::dark
