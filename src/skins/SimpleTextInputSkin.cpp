/*
 * Two text input skins that let mouse events through and share one list of states; the first
 * paints a line along its bottom edge, the second has no painting code here.
 */
#include "skins/SimpleTextInputSkin.h"

#include "platform/Units.h"

#include <QPainter>

namespace {
QStringList inputStates()
{
    return {QStringLiteral("normal"), QStringLiteral("disabled")};
}
} // namespace

SimpleTextInputSkin::SimpleTextInputSkin(QWidget* parent)
    : Skin(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStates(inputStates());
}

SimpleTextInputSkin::~SimpleTextInputSkin() = default;

QRectF SimpleTextInputSkin::underline() const
{
    // Measured up from the bottom: if dp(2) gives 2 and the height is 40, the line covers y 38 to
    // 40.
    const qreal h = platform::dp(2);
    return QRectF(0, height() - h, width(), h);
}

void SimpleTextInputSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor line(0x8F, 0x8F, 0x8F);
    line.setAlphaF(0.2);
    painter.fillRect(underline(), line);
}

BorderlessTextInputSkin::BorderlessTextInputSkin(QWidget* parent)
    : Skin(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStates(inputStates());
}

BorderlessTextInputSkin::~BorderlessTextInputSkin() = default;
