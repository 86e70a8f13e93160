#pragma once

#include "icons/VectorIcon.h"

// One of the three symbols a DialGauge draws by default, on a view box of 800
// by 800 units with the pivot at (400, 400): the dial face: a rim and a dark
// dial, on which the gauge draws its bands, ticks and texts.
class odooGaugeFaceSkin : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.charts.gauges::odooGaugeFaceSkin";
    static constexpr const char* resource = ":/charts/gauges/odooGaugeFaceSkin.svg";

    explicit odooGaugeFaceSkin(QWidget* parent = nullptr);
};
