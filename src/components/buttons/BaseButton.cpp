/*
 * Raises the platform button's size hints to the skin's minimum, width and height separately: a 40
 * by 30 hint with a 30 by 48 minimum gives 40 by 48.
 */
#include "components/buttons/BaseButton.h"

#include "platform/Skin.h"

BaseButton::BaseButton(QWidget* parent)
    : BaseButton(QString(), parent)
{
}

BaseButton::BaseButton(const QString& label, QWidget* parent)
    : platform::Button(label, parent)
{
}

BaseButton::~BaseButton() = default;

QSize BaseButton::sizeHint() const
{
    const QSize own = platform::Button::sizeHint();
    platform::Skin* s = skin();
    return s ? own.expandedTo(s->minimumSize()) : own;
}

QSize BaseButton::minimumSizeHint() const
{
    const QSize own = platform::Button::minimumSizeHint();
    platform::Skin* s = skin();
    return s ? own.expandedTo(s->minimumSize()) : own;
}
