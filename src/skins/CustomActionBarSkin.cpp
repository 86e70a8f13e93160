/*
 * Fills the whole widget on each paint with a colour of alpha 0, which leaves the pixels beneath
 * it unchanged.
 */
#include "skins/CustomActionBarSkin.h"

#include <QPainter>

CustomActionBarSkin::CustomActionBarSkin(QWidget* parent)
    : Skin(parent)
    , m_fill(0xA2, 0x46, 0x89, 0)
{
    setStates({QStringLiteral("normal"), QStringLiteral("disabled")});
}

CustomActionBarSkin::~CustomActionBarSkin() = default;

void CustomActionBarSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), height()), m_fill);
}
