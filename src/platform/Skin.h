#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractAnimation;

namespace platform {

// The look of a skinned control (its host, a SkinnableWidget). A skin is a
// widget laid over the whole host: it draws the host's chrome for the host's
// current state and holds named parts (labelDisplay, contentGroup, ...) that
// the host fills.
//
// A subclass creates its parts in its constructor (addPart), declares its
// states (setStates; the first is where it starts), and implements
// applyState, which puts every state-dependent property at its value for a
// state. A state change may animate: createTransition returns an animation
// that moves the properties towards the new state, after which applyState
// sets the exact end values. With animations off (platform::Animations) the
// end values are set at once.
class Skin : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    explicit Skin(QWidget* parent = nullptr);
    ~Skin() override;

    // The control that the skin dresses (set by the host).
    QWidget* hostComponent() const;

    QStringList states() const;
    bool hasState(const QString& name) const;
    QString currentState() const;
    // Selects a declared state; false (and nothing changes) for a name the skin
    // does not declare.
    bool setCurrentState(const QString& name);

    bool isTransitionRunning() const;
    // Ends a running transition at once with the end values of its state.
    void finishTransition();

    QWidget* part(const QString& name) const;
    template<class T>
    T* partAs(const QString& name) const
    {
        return qobject_cast<T*>(part(name));
    }
    QStringList partNames() const;
    // The part if the skin has made it already; makes none (see ensureParts).
    QWidget* existingPart(const QString& name) const;

Q_SIGNALS:
    void currentStateChanged(const QString& state);
    // The state's end values are in place (at once, or after its transition).
    void stateApplied(const QString& state);
    void hostComponentChanged();
    // A layout pass of the skin has ended (after every resize, and whenever
    // the skin lays its parts out again).
    void layoutCompleted();

public:
    // Runs the skin's layout pass at its current size now.
    void layoutNow();

protected:
    void setStates(const QStringList& names);
    void addPart(const QString& name, QWidget* part);
    // A skin may make some of its parts only when they are first needed:
    // part() and partNames() call this first. Does nothing here.
    virtual void ensureParts() const;

    // Sets every state-dependent property to its value for `state`.
    virtual void applyState(const QString& state);
    // An animation from `from` to `to`, or null for an instant change. The
    // skin owns and deletes it.
    virtual QAbstractAnimation* createTransition(const QString& from, const QString& to);
    // Told when the host is set or replaced.
    virtual void hostChanged(QWidget* previous, QWidget* current);
    // Lays the parts out at the skin's size (run by layoutNow() and on every
    // resize). The default does nothing: a QLayout places the parts.
    virtual void layoutContents();
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class SkinnableWidget;
    void setHostComponent(QWidget* host);
    void applyNow(const QString& state);

    QPointer<QWidget> m_host;
    QStringList m_states;
    QString m_current;
    bool m_applied = false;
    QHash<QString, QPointer<QWidget>> m_parts;
    QPointer<QAbstractAnimation> m_transition;
};

} // namespace platform
