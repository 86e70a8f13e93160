#pragma once

#include "icons/VectorIcon.h"

namespace assets {

// The ERP's wordmark in white, 634 by 338.
class odoo_logo_white_rgb : public icons::VectorIcon
{
    Q_OBJECT

public:
    static constexpr const char* className = "assets.odoo_logo_white_rgb";
    static constexpr const char* resource = ":/assets/odoo_logo_white_rgb.svg";

    explicit odoo_logo_white_rgb(QWidget* parent = nullptr);
};

} // namespace assets
