/*
 * Stacks pop-ups over one window and keeps input away from what lies under the topmost modal one.
 * m_entries holds the open pop-ups bottom to top, and topModalIndex() splits it: updateBlocking()
 * disables what is below, eventFilter() drops keys meant for it, and overlays catch presses.
 * addPopup(), removePopup() and the pop-ups' own move, resize, show and hide events lead to
 * updateLayer(), which refreshes the blocking, the input mask and the layer's visibility. The
 * filter sits on the application, so it sees a key before the target widget does.
 */
#include "platform/PopupLayer.h"

#include "platform/KeyEvent.h"
#include "platform/MainWindow.h"
#include "platform/Popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform {

// The transparent sheet under a modal pop-up: it takes every press meant for
// what lies below it.
class ModalOverlay : public QWidget
{
public:
    explicit ModalOverlay(PopupLayer* layer)
        : QWidget(layer)
        , m_layer(layer)
    {
        setObjectName(QStringLiteral("modalOverlay"));
        // Stops mouse events from climbing to the layer and the window under it.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (m_layer)
            m_layer->overlayPressed(this);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    QPointer<PopupLayer> m_layer;
};

PopupLayer::PopupLayer(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("popupLayer"));
    if (window) {
        setGeometry(window->rect());
        window->installEventFilter(this);
    }
    hide();
    if (qApp)
        qApp->installEventFilter(this);
}

PopupLayer::~PopupLayer()
{
    const QList<Entry> entries = m_entries;
    // Emptying the list first leaves no modal entry, so updateBlocking() enables everything it had
    // disabled, and a pop-up reacting to layerGone() finds no stale entry here.
    m_entries.clear();
    updateBlocking();
    for (const Entry& e : entries) {
        if (e.popup)
            e.popup->layerGone();
    }
}

PopupLayer* PopupLayer::forWidget(QWidget* widget, bool create)
{
    QWidget* window = widget ? widget->window() : MainWindow::instance();
    if (!window)
        return nullptr;
    if (auto* layer = window->findChild<PopupLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return create ? new PopupLayer(window) : nullptr;
}

QList<Popup*> PopupLayer::openPopups() const
{
    QList<Popup*> popups;
    for (const Entry& e : m_entries) {
        if (e.popup)
            popups << e.popup.data();
    }
    return popups;
}

Popup* PopupLayer::topPopup() const
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->popup)
            return it->popup;
    }
    return nullptr;
}

Popup* PopupLayer::topModalPopup() const
{
    const int index = topModalIndex();
    return index < 0 ? nullptr : m_entries.at(index).popup.data();
}

bool PopupLayer::hasModalPopup() const
{
    return topModalIndex() >= 0;
}

// For a non-modal A, a modal B and a non-modal C opened in that order this gives 1: A is blocked,
// while B and C stay usable.
int PopupLayer::topModalIndex() const
{
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
        if (m_entries.at(i).modal && m_entries.at(i).popup)
            return i;
    }
    return -1;
}

bool PopupLayer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget()) {
        if (type == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            for (const Entry& e : m_entries) {
                if (e.overlay)
                    e.overlay->setGeometry(rect());
            }
            // Iterates over a copy, since placeInLayer() is virtual and an override may change
            // m_entries.
            for (const Entry& e : QList<Entry>(m_entries)) {
                if (e.popup)
                    e.popup->placeInLayer();
            }
        }
        return false;
    }
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
        auto* popup = qobject_cast<Popup*>(watched);
        if (popup && popup->parentWidget() == this)
            updateLayer();
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        || !watched->isWidgetType())
        return false;
    const int top = topModalIndex();
    if (top < 0)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Keys for other windows, such as a separate dialog, pass untouched.
    if (widget->window() != window())
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool deviceKey = KeyEvent::isBackKey(keyEvent) || KeyEvent::isMenuKey(keyEvent);
    if (deviceKey) {
        if (type == QEvent::ShortcutOverride) {
            // Accepting the override keeps a shortcut from taking the key, which then arrives as a
            // KeyPress.
            keyEvent->accept();
        } else if (type == QEvent::KeyPress && KeyEvent::isBackKey(keyEvent) && !keyEvent->isAutoRepeat()) {
            Popup* popup = m_entries.at(top).popup;
            popup->backKeyPressed();
        }
        // Back and menu keys stop here even when the focus is inside a pop-up. Auto-repeat is
        // skipped above, so holding the back key does not close a whole stack.
        return true;
    }
    if (isInsideOpenPopup(widget, top))
        return false;
    // A key meant for a widget under the modal pop-up: dropped, and the
    // focus goes back to the pop-up.
    if (type == QEvent::KeyPress)
        m_entries.at(top).popup->setFocus(Qt::PopupFocusReason);
    return true;
}

bool PopupLayer::isInsideOpenPopup(QWidget* widget, int fromIndex) const
{
    for (int i = fromIndex; i < m_entries.size(); ++i) {
        Popup* popup = m_entries.at(i).popup;
        if (popup && (popup == widget || popup->isAncestorOf(widget)))
            return true;
    }
    return false;
}

void PopupLayer::addPopup(Popup* popup, bool modal)
{
    Entry entry;
    entry.popup = popup;
    entry.modal = modal;
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (modal) {
        auto* overlay = new ModalOverlay(this);
        overlay->setGeometry(rect());
        overlay->show();
        // Raised before the pop-up, the overlay ends up over the earlier pop-ups and right under
        // this one.
        overlay->raise();
        entry.overlay = overlay;
    }
    m_entries.append(entry);
    popup->installEventFilter(this);
    popup->raise();
    raise();
    updateLayer();
    Q_EMIT popupsChanged();
}

void PopupLayer::removePopup(Popup* popup)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).popup != popup)
            continue;
        if (QWidget* overlay = m_entries.at(i).overlay) {
            overlay->hide();
            // Deferred, because the removal can run inside this overlay's own mousePressEvent().
            overlay->deleteLater();
        }
        m_entries.removeAt(i);
        break;
    }
    updateLayer();
    Q_EMIT popupsChanged();
}

void PopupLayer::overlayPressed(QWidget* overlay)
{
    for (const Entry& e : m_entries) {
        if (e.overlay == overlay) {
            if (e.popup)
                e.popup->pressedOutside();
            // Leaves at once, since pressedOutside() may have removed the entry the loop stands
            // on.
            return;
        }
    }
}

// Compares the widgets now below the topmost modal pop-up with m_blocked: those no longer below
// are enabled, new ones are disabled and the rest are left alone. With no modal pop-up the new
// list is empty, so all of m_blocked is released.
void PopupLayer::updateBlocking()
{
    QList<QWidget*> below;
    const int top = topModalIndex();
    if (top >= 0 && parentWidget()) {
        for (QObject* child : parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // The layer itself stays enabled, since disabling it would disable the pop-ups inside
            // it; children that are windows of their own are left out too.
            if (w && w != this && !w->isWindow())
                below << w;
        }
        for (int i = 0; i < top; ++i) {
            if (Popup* popup = m_entries.at(i).popup)
                below << popup;
        }
    }
    QList<QPointer<QWidget>> still;
    for (const QPointer<QWidget>& w : std::as_const(m_blocked)) {
        if (!w)
            continue;
        if (below.contains(w.data()))
            still << w;
        else
            w->setEnabled(true);
    }
    for (QWidget* w : std::as_const(below)) {
        // A widget its owner disabled stays the owner's to enable.
        if (still.contains(w) || w->testAttribute(Qt::WA_ForceDisabled))
            continue;
        w->setEnabled(false);
        still << w;
    }
    m_blocked = still;
}

void PopupLayer::updateLayer()
{
    updateBlocking();
    bool any = !m_entries.isEmpty();
    QRegion region;
    // Looks at child pop-ups rather than m_entries, so one that has left the list but is still
    // visible keeps its area in the mask.
    for (Popup* popup : findChildren<Popup*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!popup->isHidden()) {
            region += popup->geometry();
            any = true;
        }
    }
    if (hasModalPopup()) {
        // The overlay has to catch presses anywhere in the window, so no mask may cut it.
        clearMask();
    } else if (!region.isEmpty()) {
        // Input outside the non-modal pop-ups goes through to the window.
        setMask(region);
    } else {
        // No pop-up covers any area, so the layer hides even if entries remain.
        any = false;
    }
    if (!any) {
        hide();
        return;
    }
    if (isHidden())
        show();
}

} // namespace platform
