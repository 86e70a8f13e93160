/*
 * Only fixes the chrome's radius and inset; all behaviour is inherited.
 */
#include "skins/CommonAlertSkin.h"

CommonAlertSkin::CommonAlertSkin(QWidget* parent)
    : ChromeSkin(10, 12, parent)
{
}

CommonAlertSkin::~CommonAlertSkin() = default;
