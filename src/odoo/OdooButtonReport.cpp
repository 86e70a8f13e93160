/*
 * Forwards the parent to OdooButton and adds no behaviour here.
 */
#include "odoo/OdooButtonReport.h"

OdooButtonReport::OdooButtonReport(QWidget* parent)
    : OdooButton(parent)
{
}

OdooButtonReport::~OdooButtonReport() = default;
