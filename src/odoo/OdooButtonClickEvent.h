#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class OdooButton;
class QWidget;

// "odooButtonClick": raised by a form button when it is clicked. It starts
// at the button's parent container and bubbles up the widget tree, through
// every enclosing container to the screen or pop-up that holds the form,
// until a listener stops it. Its one member is the clicked button (btn).
//
// Listening: listen(widget, handler) calls the handler for every such event
// that reaches the widget (raised on it or bubbling up from inside it). A
// handler may close or destroy what holds the form: the walk stops at the
// first widget that is gone.
class OdooButtonClickEvent : public QEvent
{
public:
    static inline const QString ODOO_BUTTON_CLICK = QStringLiteral("odooButtonClick");

    // The Qt event type the event travels as (registered once).
    static QEvent::Type eventType();

    explicit OdooButtonClickEvent(OdooButton* btn);
    ~OdooButtonClickEvent() override;

    // "odooButtonClick".
    QString name() const { return ODOO_BUTTON_CLICK; }
    bool bubbles() const { return true; }

    // The clicked button; null once it is gone.
    OdooButton* btn() const;
    // The widget whose listeners are being called now.
    QWidget* currentTarget() const { return m_currentTarget; }

    // The widgets above the current one do not get the event.
    void stopPropagation() { m_stopped = true; }
    bool isPropagationStopped() const { return m_stopped; }

    // Raises the event for btn on target and then on each of target's
    // ancestors in turn, until a listener stops it. A widget destroyed on
    // the way ends the walk there.
    static void dispatch(OdooButton* btn, QWidget* target);

    using Handler = std::function<void(OdooButtonClickEvent* event)>;
    // Calls handler for each odooButtonClick that reaches target, after the
    // handlers target had before. The listener returned is a child of
    // target; deleting it stops listening.
    static QObject* listen(QWidget* target, Handler handler);

private:
    friend class OdooButtonClickListener;
    QPointer<OdooButton> m_btn;
    QPointer<QWidget> m_currentTarget;
    bool m_stopped = false;
};

// One handler of odooButtonClick on one widget (see OdooButtonClickEvent::listen).
class OdooButtonClickListener : public QObject
{
    Q_OBJECT

public:
    OdooButtonClickListener(QWidget* target, OdooButtonClickEvent::Handler handler);
    ~OdooButtonClickListener() override;

    void handle(OdooButtonClickEvent* event);

private:
    OdooButtonClickEvent::Handler m_handler;
};
