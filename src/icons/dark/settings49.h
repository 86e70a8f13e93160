/*
 * Declares the dark gear as a VectorIcon that adds just two constants and a constructor, with no
 * drawing code here.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A gear, 24 by 24 (dark variant).
class settings49 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.dark.settings49";
    static constexpr const char* resource = ":/icons/dark/settings49.svg";

    explicit settings49(QWidget* parent = nullptr);
};

} // namespace icons::dark
