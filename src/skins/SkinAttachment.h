#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {
class SkinnableWidget;
}

// Gives the controls that are no skinnable widgets their skins, and every
// skinnable control its focus ring, through one filter on the application:
//
// - text inputs (QLineEdit, QPlainTextEdit; not the editor inside a spin
//   box, date editor or combo box) get, when first polished, the skin that
//   the theme pairs with their class (Theme::skinClassFor; an instance may
//   name its own in the dynamic property "textInputSkin", "" for none),
//   laid over the whole input, kept at its size and following its enabled
//   state ("normal", "disabled");
// - a skinnable control that takes the keyboard focus (Tab, Backtab or a
//   shortcut) gets the focus ring that the theme pairs with its class under
//   the key "<class>#focus" (the nearest class in its chain), laid over it
//   with the control as its target; the ring goes when the focus leaves.
class SkinAttachment : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the application once (nothing before there is
    // one).
    static void install();

    // The text-input skin laid over input; null when it has none.
    static QWidget* textInputSkin(const QWidget* input);
    // The focus ring shown on control now; null when it has none.
    static QWidget* focusRing(const QWidget* control);
    // The ring class the theme pairs with the control's class, or "".
    static QString focusSkinClassFor(const QWidget* control);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    void dressTextInput(QWidget* input);
    void showFocusRing(platform::SkinnableWidget* control);
    void dropFocusRing(QWidget* control);
};
