/*
 * Recognises sideways swipes by filtering the whole application's events, without consuming them.
 * A left press on the target stores the start point, and the next left release is measured by
 * swipeOffset(), wherever it lands.
 */
#include "components/HorizontalSwipe.h"

#include "platform/Units.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QtMath>

HorizontalSwipe::HorizontalSwipe(QWidget* target)
    : QObject(target)
    , m_target(target)
{
    qApp->installEventFilter(this);
}

HorizontalSwipe::~HorizontalSwipe()
{
    // qApp is null once the application object is gone.
    if (qApp)
        qApp->removeEventFilter(this);
}

// At one pixel per unit, dx = -80 and dy = 30 gives -80, or 80 in a right-to-left layout; dy = 50
// gives 0, since 80 is less than 100.
qreal HorizontalSwipe::swipeOffset(const QPointF& start, const QPointF& end, bool rightToLeft)
{
    const qreal dx = end.x() - start.x();
    const qreal dy = end.y() - start.y();
    if (qAbs(dx) < platform::dp(minimumDistance) || qAbs(dx) < 2 * qAbs(dy))
        return 0;
    return rightToLeft ? -dx : dx;
}

// The filter also sees receivers that are not widgets, so the type is checked before the cast.
bool HorizontalSwipe::isOnTarget(QObject* receiver) const
{
    if (!m_target || !m_target->isVisible() || !receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    return widget == m_target || m_target->isAncestorOf(widget);
}

bool HorizontalSwipe::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press travels up from the child that got it: count it once.
        if (!m_pressed && mouse->button() == Qt::LeftButton && isOnTarget(watched)) {
            m_pressed = true;
            m_start = mouse->globalPosition();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        if (!m_target)
            break;
        const qreal offset = swipeOffset(m_start, mouse->globalPosition(), m_target->isRightToLeft());
        if (offset != 0) {
            // A slot may delete this object, so no member may be touched afterwards unless the
            // guard still holds.
            QPointer<HorizontalSwipe> self(this);
            Q_EMIT swiped(offset);
            if (!self)
                return false;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
