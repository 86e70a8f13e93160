/*
 * Adds its own class to OdooButton and keeps its behaviour.
 */
#include "odoo/OdooButtonAction.h"

OdooButtonAction::OdooButtonAction(QWidget* parent)
    : OdooButton(parent)
{
}

OdooButtonAction::~OdooButtonAction() = default;
