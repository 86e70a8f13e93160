#pragma once

#include "odoo/OdooButton.h"

// A form button of the toolbar: an OdooButton in the toolbar's look
// (ToolbarButtonSkin, the theme's entry for the class).
class OdooButtonAction : public OdooButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.odoo::OdooButtonAction";

    explicit OdooButtonAction(QWidget* parent = nullptr);
    ~OdooButtonAction() override;
};
