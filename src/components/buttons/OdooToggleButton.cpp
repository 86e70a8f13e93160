/*
 * Adds a selected flag to the base button: a click flips it through setSelected(), and
 * currentSkinState() turns it into the state name that the skin shows.
 */
#include "components/buttons/OdooToggleButton.h"

#include "platform/Accessibility.h"
#include "platform/Skin.h"

OdooToggleButton::OdooToggleButton(QWidget* parent)
    : OdooToggleButton(QString(), parent)
{
}

OdooToggleButton::OdooToggleButton(const QString& label, QWidget* parent)
    : BaseButton(label, parent)
{
    platform::setAccessibleRole(this, QAccessible::CheckBox);
    connect(this, &platform::Button::clicked, this, [this] {
        // Flipped before the signal, so a handler of toggleButtonClick() already reads the new
        // isSelected().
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
    const QString plain = BaseButton::currentSkinState();
    if (!m_selected)
        return plain;
    // A toggle skin has selected states of its own ("upAndSelected", ...);
    // a plain button skin shows a selected button pressed.
    if (platform::Skin* s = existingSkin(); s && s->hasState(plain + QStringLiteral("AndSelected")))
        return plain + QStringLiteral("AndSelected");
    // A disabled button keeps its plain state here, so with such a skin its selection does not
    // show while it is disabled.
    return isEnabled() ? QStringLiteral("down") : plain;
}
