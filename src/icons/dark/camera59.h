/*
 * Declares the camera icon together with the two constants that tie it to the class registry and
 * to its SVG file.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A camera, 24 by 24 (dark variant).
class camera59 : public VectorIcon
{
    Q_OBJECT

public:
    // Key of this class in the table of registerIconClasses(); lookups by name depend on its exact
    // spelling.
    static constexpr const char* className = "co.velmarik.icons.dark.camera59";
    // Qt resource path, which the constructor passes on to VectorIcon.
    static constexpr const char* resource = ":/icons/dark/camera59.svg";

    explicit camera59(QWidget* parent = nullptr);
};

} // namespace icons::dark
