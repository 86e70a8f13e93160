/*
 * Passes the resource path and the size to the icon base class, adding nothing else.
 */
#include "assets/mobile/BorderlessNavigationButtonSkin.h"

namespace assets::mobile {

BorderlessNavigationButtonSkin::BorderlessNavigationButtonSkin(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(16, 16), parent)
{
}

} // namespace assets::mobile
