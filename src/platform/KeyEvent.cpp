/*
 * Carries one back or menu press to a screen: the caller builds the event, hands it out by pointer
 * and afterwards reads the single flag that accept() and preventDefault() both set.
 */
#include "platform/KeyEvent.h"

#include <QKeyEvent>

namespace platform {

KeyEvent::KeyEvent(Kind kind, int key, Qt::KeyboardModifiers modifiers)
    : m_kind(kind)
    , m_key(key)
    , m_modifiers(modifiers)
{
}

KeyEvent::Kind KeyEvent::kind() const
{
    return m_kind;
}

int KeyEvent::key() const
{
    return m_key;
}

Qt::KeyboardModifiers KeyEvent::modifiers() const
{
    return m_modifiers;
}

void KeyEvent::accept()
{
    m_accepted = true;
}

void KeyEvent::preventDefault()
{
    m_accepted = true;
}

bool KeyEvent::isAccepted() const
{
    return m_accepted;
}

bool KeyEvent::isDefaultPrevented() const
{
    return m_accepted;
}

bool KeyEvent::isBackKey(const QKeyEvent* event)
{
    // Arrows on the keypad carry KeypadModifier, so it is masked out: Alt with keypad Left is
    // back, Ctrl+Alt+Left is not.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return true;
    case Qt::Key_Left:
        return mods == Qt::AltModifier;
    default:
        return false;
    }
}

bool KeyEvent::isMenuKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Menu;
}

} // namespace platform
