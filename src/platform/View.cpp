/*
 * Holds a screen's state and reports changes by signals, while the navigator drives its life
 * through the private setActive() and completeCreation(). The three action bar lists hold guarded
 * pointers, because their widgets may be deleted elsewhere or be parented to the bar for a time.
 * Setting a list first makes the widgets hidden children of the screen, then tells listeners to
 * read the lists again.
 */
#include "platform/View.h"

#include "platform/Navigator.h"

namespace platform {

View::View(QWidget* parent)
    : QWidget(parent)
{
}

View::~View()
{
    // Content borrowed by the action bar is not among our children any more.
    for (auto* list : {&m_navigationContent, &m_titleContent, &m_actionContent}) {
        for (const QPointer<QWidget>& w : *list) {
            // Children are left to the QWidget destructor; only widgets that sit under another
            // parent are deleted here. Those already gone read as null.
            if (w && w->parent() != this)
                delete w.data();
        }
    }
}

QString View::title() const
{
    return m_title;
}

void View::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

QVariant View::data() const
{
    return m_data;
}

void View::setData(const QVariant& data)
{
    // Unlike the title, data is stored and announced even when it equals the old value.
    m_data = data;
    Q_EMIT dataChanged(data);
}

View::DestructionPolicy View::destructionPolicy() const
{
    return m_policy;
}

void View::setDestructionPolicy(DestructionPolicy policy)
{
    m_policy = policy;
}

bool View::actionBarVisible() const
{
    return m_actionBarVisible;
}

void View::setActionBarVisible(bool visible)
{
    if (visible == m_actionBarVisible)
        return;
    m_actionBarVisible = visible;
    Q_EMIT actionBarVisibleChanged(visible);
}

QList<QWidget*> View::navigationContent() const
{
    return live(m_navigationContent);
}

void View::setNavigationContent(const QList<QWidget*>& widgets)
{
    adopt(widgets);
    // Widgets that drop out of the list are not deleted; they keep their current parent.
    m_navigationContent = QList<QPointer<QWidget>>(widgets.cbegin(), widgets.cend());
    Q_EMIT actionBarContentChanged();
}

QList<QWidget*> View::titleContent() const
{
    return live(m_titleContent);
}

void View::setTitleContent(const QList<QWidget*>& widgets)
{
    adopt(widgets);
    m_titleContent = QList<QPointer<QWidget>>(widgets.cbegin(), widgets.cend());
    Q_EMIT actionBarContentChanged();
}

QList<QWidget*> View::actionContent() const
{
    return live(m_actionContent);
}

void View::setActionContent(const QList<QWidget*>& widgets)
{
    adopt(widgets);
    m_actionContent = QList<QPointer<QWidget>>(widgets.cbegin(), widgets.cend());
    Q_EMIT actionBarContentChanged();
}

Navigator* View::navigator() const
{
    return m_navigator;
}

bool View::isActive() const
{
    return m_active;
}

void View::onCreationComplete()
{
}

void View::adopt(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets) {
        if (!w || w->parent() == this)
            continue;
        // Widgets the bar shows right now stay where they are until the bar
        // gives them back.
        if (m_navigator && m_navigator->isInActionBar(w))
            continue;
        // Hidden first, so the widget does not show up inside the screen's own area once it is a
        // child.
        w->hide();
        w->setParent(this);
    }
}

QList<QWidget*> View::live(const QList<QPointer<QWidget>>& list) const
{
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : list) {
        // Skips widgets deleted since the list was set, so callers get no null entries.
        if (w)
            out << w.data();
    }
    return out;
}

void View::setActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before the signals go out, so slots that ask isActive() see the new value. A repeated
    // call with the same value emits nothing.
    m_active = active;
    if (active)
        Q_EMIT viewActivate();
    else
        Q_EMIT viewDeactivate();
    Q_EMIT activeChanged(active);
}

void View::completeCreation()
{
    // The subclass hook finishes before outside listeners hear that the screen is ready.
    onCreationComplete();
    Q_EMIT creationComplete();
}

} // namespace platform
