#pragma once

#include "icons/VectorIcon.h"

// One of the three symbols a DialGauge draws by default, on a view box of 800
// by 800 units with the pivot at (400, 400): the needle, pointing up from its
// pivot at the centre of the view box; the gauge turns it about that pivot.
class odooGaugeNeedleSkin : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.charts.gauges::odooGaugeNeedleSkin";
    static constexpr const char* resource = ":/charts/gauges/odooGaugeNeedleSkin.svg";

    explicit odooGaugeNeedleSkin(QWidget* parent = nullptr);
};
