/*
 * Sets the glyph and takes an accessible name from the string bundle, as no caption names the
 * button.
 */
#include "components/buttons/SearchButton.h"

#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

SearchButton::SearchButton(QWidget* parent)
    : BaseButton(parent)
{
    setIcon(ButtonGlyphs::search());
    setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.search")));
}

SearchButton::~SearchButton() = default;
