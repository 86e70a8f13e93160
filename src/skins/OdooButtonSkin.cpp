/*
 * Changes a single colour of ButtonSkin, the overFill grey, and inherits the rest.
 */
#include "skins/OdooButtonSkin.h"

OdooButtonSkin::OdooButtonSkin(QWidget* parent)
    : ButtonSkin(parent)
{
}

OdooButtonSkin::~OdooButtonSkin() = default;

QColor OdooButtonSkin::overFill() const
{
    return QColor(0xCC, 0xCC, 0xCC);
}
