/*
 * Carries a button click up the widget tree by direct calls, not through Qt's event delivery.
 * listen attaches a listener object to a widget as its child; dispatch finds those children on
 * each ancestor and runs their handlers. Handlers may delete widgets, listeners or the button, so
 * QPointers hold all three.
 */
#include "odoo/OdooButtonClickEvent.h"

#include "odoo/OdooButton.h"

#include <QList>
#include <QWidget>

OdooButtonClickListener::OdooButtonClickListener(QWidget* target, OdooButtonClickEvent::Handler handler)
    : QObject(target)
    , m_handler(std::move(handler))
{
}

OdooButtonClickListener::~OdooButtonClickListener() = default;

void OdooButtonClickListener::handle(OdooButtonClickEvent* event)
{
    // A copy: the handler may destroy this listener.
    const OdooButtonClickEvent::Handler handler = m_handler;
    if (handler)
        handler(event);
}

QEvent::Type OdooButtonClickEvent::eventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

OdooButtonClickEvent::OdooButtonClickEvent(OdooButton* btn)
    : QEvent(eventType())
    , m_btn(btn)
{
}

OdooButtonClickEvent::~OdooButtonClickEvent() = default;

OdooButton* OdooButtonClickEvent::btn() const
{
    return m_btn.data();
}

void OdooButtonClickEvent::dispatch(OdooButton* btn, QWidget* target)
{
    // The path is fixed before the first handler runs, so moving a widget to another parent does
    // not change it.
    QList<QPointer<QWidget>> chain;
    for (QWidget* w = target; w; w = w->parentWidget())
        chain.append(w);
    // The event lives on the stack, so a handler must not keep the pointer.
    OdooButtonClickEvent event(btn);
    for (const QPointer<QWidget>& w : chain) {
        if (!w)
            return;
        event.m_currentTarget = w;
        // Works on a copy of the list, so a listener added by a handler waits for the next event.
        QList<QPointer<OdooButtonClickListener>> listeners;
        for (OdooButtonClickListener* listener : w->findChildren<OdooButtonClickListener*>(Qt::FindDirectChildrenOnly))
            listeners.append(listener);
        for (const QPointer<OdooButtonClickListener>& listener : listeners) {
            if (!w)
                return;
            if (listener)
                listener->handle(&event);
        }
        // A stop takes effect only here, after the current widget's remaining listeners have run.
        if (!w || event.isPropagationStopped())
            return;
    }
}

QObject* OdooButtonClickEvent::listen(QWidget* target, Handler handler)
{
    if (!target)
        return nullptr;
    return new OdooButtonClickListener(target, std::move(handler));
}
