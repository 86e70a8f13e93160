#pragma once

#include <qnamespace.h>

class QKeyEvent;

namespace platform {

// A press of the device's back or menu key, handed to the active screen.
// A handler that accepts it (accept() or preventDefault(), the same thing)
// stops the default action: for the back key, popping the screen.
class KeyEvent
{
public:
    enum class Kind { Back, Menu };

    KeyEvent(Kind kind, int key, Qt::KeyboardModifiers modifiers);

    Kind kind() const;
    // The Qt key that was pressed (Qt::Key_Escape, Qt::Key_Left, Qt::Key_Back, Qt::Key_Menu).
    int key() const;
    Qt::KeyboardModifiers modifiers() const;

    void accept();
    void preventDefault();
    bool isAccepted() const;
    bool isDefaultPrevented() const;

    // The keys that stand for the device keys on a desktop: Esc, Alt+Left and
    // Qt::Key_Back are the back key; Qt::Key_Menu is the menu key.
    static bool isBackKey(const QKeyEvent* event);
    static bool isMenuKey(const QKeyEvent* event);

private:
    Kind m_kind;
    int m_key;
    Qt::KeyboardModifiers m_modifiers;
    bool m_accepted = false;
};

} // namespace platform
