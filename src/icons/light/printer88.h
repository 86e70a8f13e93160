/*
 * Declares the light printer icon, which adds a class name, a resource path and a constructor to
 * VectorIcon and nothing more.
 */
#pragma once

#include "icons/VectorIcon.h"

namespace icons::light {

// A printer, 24 by 24 (light variant).
class printer88 : public VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.icons.light.printer88";
    static constexpr const char* resource = ":/icons/light/printer88.svg";

    explicit printer88(QWidget* parent = nullptr);
};

} // namespace icons::light
