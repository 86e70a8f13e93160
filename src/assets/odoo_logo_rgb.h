#pragma once

#include "icons/VectorIcon.h"

namespace assets {

// The ERP's wordmark in colour, 800 by 600.
class odoo_logo_rgb : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "assets.odoo_logo_rgb";
    static constexpr const char* resource = ":/assets/odoo_logo_rgb.svg";

    explicit odoo_logo_rgb(QWidget* parent = nullptr);
};

} // namespace assets
