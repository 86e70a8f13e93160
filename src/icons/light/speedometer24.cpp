/*
 * Passes the light speedometer's path and tile size to VectorIcon.
 */
#include "icons/light/speedometer24.h"

namespace icons::light {

speedometer24::speedometer24(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
