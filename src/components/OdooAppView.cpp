/*
 * Applies the task-screen defaults and filters out repeated states.
 */
#include "components/OdooAppView.h"

OdooAppView::OdooAppView(QWidget* parent)
    : OdooView(parent)
{
    setActionBarVisible(true);
    setTitle(QString());
    setDestructionPolicy(DestructionPolicy::Never);
}

OdooAppView::~OdooAppView() = default;

void OdooAppView::setCurrentState(const QString& state)
{
    if (state == m_currentState)
        return;
    // Stored before the signal, so slots read the new step.
    m_currentState = state;
    Q_EMIT currentStateChanged(state);
}
