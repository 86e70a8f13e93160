#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

class Popup;

// The layer over a window on which pop-ups open. It covers the whole window
// and stacks the open pop-ups in the order they opened. Under each modal
// pop-up lies a transparent modal overlay over everything below it: a press
// on it is a press outside that pop-up. While a modal pop-up is open, keys
// meant for widgets below it are dropped, and the back key (Esc, Alt+Left,
// Qt::Key_Back) closes the topmost modal pop-up without commit, and what lies
// below it (the rest of the window, the pop-ups opened before it) is
// disabled, so that neither a pointer nor an assistive tool's actions reach
// it; it is enabled again when the pop-up closes.
// Outside modal pop-ups the layer lets input through to the window.
class PopupLayer : public QWidget
{
    Q_OBJECT

public:
    explicit PopupLayer(QWidget* window);
    ~PopupLayer() override;

    // The layer of the window of `widget` (of the main window when `widget`
    // is null), created when missing and `create` is set.
    static PopupLayer* forWidget(QWidget* widget, bool create = true);

    // Open pop-ups, bottom to top.
    QList<Popup*> openPopups() const;
    Popup* topPopup() const;
    Popup* topModalPopup() const;
    bool hasModalPopup() const;

Q_SIGNALS:
    void popupsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Popup;
    friend class ModalOverlay;
    struct Entry
    {
        QPointer<Popup> popup;
        QPointer<QWidget> overlay;
        bool modal = false;
    };

    void addPopup(Popup* popup, bool modal);
    void removePopup(Popup* popup);
    void overlayPressed(QWidget* overlay);
    void updateLayer();
    void updateBlocking();
    bool isInsideOpenPopup(QWidget* widget, int fromIndex) const;
    int topModalIndex() const;

    QList<Entry> m_entries;
    // What this layer disabled below the topmost modal pop-up.
    QList<QPointer<QWidget>> m_blocked;
};

} // namespace platform
