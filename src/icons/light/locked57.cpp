/*
 * Passes the light closed padlock's resource path and size to VectorIcon.
 */
#include "icons/light/locked57.h"

namespace icons::light {

locked57::locked57(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
