/*
 * Runs a skin's state changes and keeps its table of named parts. setCurrentState either applies a
 * state's end values at once through applyNow or starts an animation whose finished signal calls
 * applyNow. m_applied tells whether the selected state has ever been put in place, so the first
 * state is applied although its name is already current. The virtual hooks do nothing here, so a
 * subclass overrides just those it needs.
 */
#include "platform/Skin.h"

#include "platform/Animations.h"

#include <QAbstractAnimation>

namespace platform {

Skin::Skin(QWidget* parent)
    : QWidget(parent)
{
}

Skin::~Skin()
{
    if (m_transition)
        m_transition->stop();
}

QWidget* Skin::hostComponent() const
{
    return m_host;
}

QStringList Skin::states() const
{
    return m_states;
}

bool Skin::hasState(const QString& name) const
{
    return m_states.contains(name);
}

QString Skin::currentState() const
{
    return m_current;
}

bool Skin::setCurrentState(const QString& name)
{
    if (!m_states.contains(name))
        return false;
    // After setStates the first state is current but not applied, so a first call with that same
    // name must still get through.
    if (name == m_current && m_applied)
        return true;

    const QString from = m_current;
    const bool firstApply = !m_applied;
    m_current = name;

    if (m_transition) {
        // The new transition starts from wherever the running one got to.
        QAbstractAnimation* running = m_transition;
        // The pointer is cleared and the signal cut before stop(), because stopping can itself
        // emit finished, as with an animation of undefined length. The handler would then apply
        // the abandoned state over the new one.
        m_transition = nullptr;
        running->disconnect(this);
        running->stop();
    }

    QAbstractAnimation* transition = nullptr;
    if (!firstApply && Animations::enabled())
        transition = createTransition(from, name);

    // Listeners hear of the new name before its end values are in place; stateApplied follows from
    // applyNow.
    Q_EMIT currentStateChanged(name);

    if (!transition) {
        applyNow(name);
        return true;
    }
    m_transition = transition;
    connect(transition, &QAbstractAnimation::finished, this, [this, transition, name] {
        if (m_transition == transition)
            m_transition = nullptr;
        applyNow(name);
    });
    transition->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

bool Skin::isTransitionRunning() const
{
    return m_transition && m_transition->state() == QAbstractAnimation::Running;
}

void Skin::finishTransition()
{
    if (!m_transition)
        return;
    QAbstractAnimation* running = m_transition;
    // The total duration is -1 for an animation that is endless or of unknown length. Otherwise
    // the jump to the end runs the finished handler, which clears m_transition, and the block
    // below is skipped.
    if (running->totalDuration() >= 0)
        running->setCurrentTime(running->totalDuration()); // emits finished
    if (m_transition == running) {
        m_transition = nullptr;
        running->disconnect(this);
        running->stop();
        applyNow(m_current);
    }
}

QWidget* Skin::part(const QString& name) const
{
    ensureParts();
    return m_parts.value(name);
}

QWidget* Skin::existingPart(const QString& name) const
{
    return m_parts.value(name);
}

void Skin::ensureParts() const
{
}

QStringList Skin::partNames() const
{
    ensureParts();
    QStringList names;
    // A part deleted elsewhere leaves a null QPointer under its name, which is passed over. The
    // names are sorted because QHash keeps no order.
    for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it) {
        if (it.value())
            names << it.key();
    }
    names.sort();
    return names;
}

void Skin::setStates(const QStringList& names)
{
    m_states = names;
    // A current state that is still declared stays as it is. Otherwise the first name is selected
    // but not yet applied: "normal" with the new list "up", "down" becomes "up". An empty list
    // gives "".
    if (!m_states.contains(m_current)) {
        m_current = m_states.value(0);
        m_applied = false;
    }
}

void Skin::addPart(const QString& name, QWidget* part)
{
    if (part && part->objectName().isEmpty())
        part->setObjectName(name);
    m_parts.insert(name, part);
}

void Skin::applyState(const QString&)
{
}

QAbstractAnimation* Skin::createTransition(const QString&, const QString&)
{
    return nullptr;
}

void Skin::hostChanged(QWidget*, QWidget*)
{
}

void Skin::layoutContents()
{
}

void Skin::layoutNow()
{
    layoutContents();
    Q_EMIT layoutCompleted();
}

void Skin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutNow();
}

void Skin::setHostComponent(QWidget* host)
{
    if (m_host == host)
        return;
    QWidget* previous = m_host;
    m_host = host;
    hostChanged(previous, host);
    Q_EMIT hostComponentChanged();
}

void Skin::applyNow(const QString& state)
{
    m_applied = true;
    applyState(state);
    update();
    Q_EMIT stateApplied(state);
}

} // namespace platform
