/*
 * Paints one fully transparent rectangle across the bar and, when a host arrives, turns the title
 * of a platform::ActionBar white through its palette.
 */
#include "skins/CustomActionBarSkin.h"

#include "platform/ActionBar.h"

#include <QLabel>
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

void CustomActionBarSkin::hostChanged(QWidget* previous, QWidget* current)
{
    platform::Skin::hostChanged(previous, current);
    // A null host or one of another type fails the cast and leaves everything as it is.
    if (auto* bar = qobject_cast<platform::ActionBar*>(current)) {
        QPalette palette = bar->titleDisplay()->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        bar->titleDisplay()->setPalette(palette);
    }
}
