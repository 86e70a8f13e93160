#include "skins/ToolbarButtonSkin.h"

#include "platform/Units.h"

#include <QPainter>

ToolbarButtonSkin::ToolbarButtonSkin(QWidget* parent)
    : ButtonSkin(QColor(0xA2, 0x46, 0x89, 0), QColor(0x33, 0x33, 0x33), parent)
{
}

ToolbarButtonSkin::~ToolbarButtonSkin() = default;

QColor ToolbarButtonSkin::downFill() const
{
    return QColor(0xA2, 0x46, 0x89);
}

QColor ToolbarButtonSkin::overFill() const
{
    return QColor(0xCC, 0xCC, 0xCC);
}

void ToolbarButtonSkin::paintFace(QPainter& painter)
{
    // The first rectangle: a rule that keeps stacked toolbar buttons apart.
    const int rule = qMax(1, platform::dpi(1));
    painter.fillRect(QRect(0, height() - rule, width(), rule), QColor(0, 0, 0, 26));
    // The second rectangle, filled by state.
    painter.fillRect(QRect(0, 0, width(), height() - rule), fillColor());
}
