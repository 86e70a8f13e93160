/*
 * Paints a rule of fixed height in one colour that its layout can stretch sideways, and lets mouse
 * input through to whatever lies beneath.
 */
#include "components/HGradientRule.h"

#include "platform/Units.h"

#include <QPainter>

HGradientRule::HGradientRule(QWidget* parent)
    : QWidget(parent)
{
    // At least one pixel, so a scale below 1 cannot round the rule away.
    setFixedHeight(qMax(1, platform::dpi(1)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

HGradientRule::~HGradientRule() = default;

void HGradientRule::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void HGradientRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
