/*
 * Turns user edits into one delayed searchRequest() by restarting a single-shot timer.
 */
#include "components/SearchInput.h"

#include <QTimer>

SearchInput::SearchInput(QWidget* parent)
    : QLineEdit(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kDelayMs);
    connect(m_timer, &QTimer::timeout, this, &SearchInput::searchRequest);
    // textEdited is not emitted for setText(); start() on a running timer begins the wait anew.
    connect(this, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        // Stopped first, so no searchRequest() follows enter() for the same text.
        m_timer->stop();
        Q_EMIT enter();
    });
}

bool SearchInput::isTimerRunning() const
{
    return m_timer->isActive();
}

QVariant SearchInput::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return int(Qt::EnterKeySearch);
    return QLineEdit::inputMethodQuery(query);
}
