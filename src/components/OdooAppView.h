#pragma once

#include "components/OdooView.h"

// The screen base of the task apps: an OdooView that shows the action bar,
// starts with the title "" and stays alive while another screen covers it.
//
// A task-app screen names its steps by view states ("list", "detail",
// "qty", ...) and keeps its state machine to itself: currentState is the
// step shown now ("" until the screen sets one). Setting a new state emits
// currentStateChanged(state) once; setting the state it already has emits
// nothing, so "on showing" work tied to the signal runs only when the step
// really changes.
class OdooAppView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)

public:
    explicit OdooAppView(QWidget* parent = nullptr);
    ~OdooAppView() override;

    QString currentState() const { return m_currentState; }
    virtual void setCurrentState(const QString& state);

Q_SIGNALS:
    void currentStateChanged(const QString& state);

private:
    QString m_currentState;
};
