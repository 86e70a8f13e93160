#pragma once

#include "odoo/OdooButton.h"

// A form button of the toolbar: an OdooButton in the toolbar's look
// (ToolbarButtonSkin, the theme's entry for the class).
class OdooButtonReport : public OdooButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.odoo::OdooButtonReport";

    explicit OdooButtonReport(QWidget* parent = nullptr);
    ~OdooButtonReport() override;
};
