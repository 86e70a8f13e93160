/*
 * Declares the dark printer icon together with the two constants that tie it to the class registry
 * and to its SVG file.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::dark {

// A printer, 24 by 24 (dark variant).
class printer88 : public VectorIcon
{
    Q_OBJECT

public:
    // Key of the dark printer in registerIconClasses(); the light printer is registered elsewhere,
    // with the report screen that uses it.
    static constexpr const char* className = "co.velmarik.icons.dark.printer88";
    // Qt resource path, which the constructor passes on to VectorIcon.
    static constexpr const char* resource = ":/icons/dark/printer88.svg";

    explicit printer88(QWidget* parent = nullptr);
};

} // namespace icons::dark
