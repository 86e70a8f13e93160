/*
 * Sets an icon and an accessible name, which tells screen readers what the missing caption cannot.
 */
#include "components/buttons/MenuButton.h"

#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

MenuButton::MenuButton(QWidget* parent)
    : BaseButton(parent)
{
    setIcon(ButtonGlyphs::menu());
    setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.menu")));
}

MenuButton::~MenuButton() = default;
