#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A QR code, 48 by 48 (dark variant).
class quickresponsecode : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.quickresponsecode";
    static constexpr const char* resource = ":/icons/dark/quickresponsecode.svg";

    explicit quickresponsecode(QWidget* parent = nullptr);
};

} // namespace icons::dark
