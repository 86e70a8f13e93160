#pragma once

#include "icons/VectorIcon.h"

// One of the three symbols a DialGauge draws by default, on a view box of 800
// by 800 units with the pivot at (400, 400): the cap over the needle's pivot.
class odooGaugeCenterSkin : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.charts.gauges::odooGaugeCenterSkin";
    static constexpr const char* resource = ":/charts/gauges/odooGaugeCenterSkin.svg";

    explicit odooGaugeCenterSkin(QWidget* parent = nullptr);
};
