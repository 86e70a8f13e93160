/*
 * Looks the caption up once, at construction, and sets the object name that BaseButton exposes as
 * `id`.
 */
#include "components/buttons/CancelButton.h"

#include "platform/Resources.h"

CancelButton::CancelButton(QWidget* parent)
    : BaseButton(platform::resources::getString(QStringLiteral("engine.button.cancel")), parent)
{
    setObjectName(QStringLiteral("cancelBtn"));
}

CancelButton::~CancelButton() = default;
