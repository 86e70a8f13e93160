/*
 * Sets the arrow icon, the `id` backBtn and an accessible name, since there is no caption to
 * announce.
 */
#include "components/buttons/NavBackButton.h"

#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

NavBackButton::NavBackButton(QWidget* parent)
    : BaseButton(parent)
{
    setObjectName(QStringLiteral("backBtn"));
    setIcon(ButtonGlyphs::back());
    setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.back")));
}

NavBackButton::~NavBackButton() = default;
