/*
 * Declares the funnel icon together with the two constants that tie it to the class registry and
 * to its SVG file.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A funnel, 24 by 24 (dark variant).
class filter20 : public VectorIcon
{
    Q_OBJECT

public:
    // Key of this class in the table of registerIconClasses(); lookups by name depend on its exact
    // spelling.
    static constexpr const char* className = "co.velmarik.icons.dark.filter20";
    // Qt resource path, which the constructor passes on to VectorIcon.
    static constexpr const char* resource = ":/icons/dark/filter20.svg";

    explicit filter20(QWidget* parent = nullptr);
};

} // namespace icons::dark
