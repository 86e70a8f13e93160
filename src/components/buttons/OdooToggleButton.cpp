/*
 * Turns clicks into a selected flag that overrides the skin state, with setSelected() as the one
 * place that changes it, for taps and callers alike.
 */
#include "components/buttons/OdooToggleButton.h"

#include "platform/Accessibility.h"

OdooToggleButton::OdooToggleButton(QWidget* parent)
    : OdooToggleButton(QString(), parent)
{
}

OdooToggleButton::OdooToggleButton(const QString& label, QWidget* parent)
    : BaseButton(label, parent)
{
    platform::setAccessibleRole(this, QAccessible::CheckBox);
    connect(this, &platform::Button::clicked, this, [this] {
        setSelected(!m_selected);
        Q_EMIT toggleButtonClick();
    });
}

void OdooToggleButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    invalidateSkinState();
    update();
    Q_EMIT selectedChanged();
}

QString OdooToggleButton::currentSkinState() const
{
    // A disabled button falls through to the base state, so selection does not show as "down"
    // while it is disabled.
    if (m_selected && isEnabled())
        return QStringLiteral("down");
    return BaseButton::currentSkinState();
}
