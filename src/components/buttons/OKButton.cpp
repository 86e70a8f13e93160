/*
 * Passes the bundle's caption to BaseButton at construction and sets `id` to okBtn.
 */
#include "components/buttons/OKButton.h"

#include "platform/Resources.h"

OKButton::OKButton(QWidget* parent)
    : BaseButton(platform::resources::getString(QStringLiteral("engine.button.ok")), parent)
{
    setObjectName(QStringLiteral("okBtn"));
}

OKButton::~OKButton() = default;
