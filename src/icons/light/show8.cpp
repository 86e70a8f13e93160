/*
 * Forwards the light eye's path, size and parent to VectorIcon.
 */
#include "icons/light/show8.h"

namespace icons::light {

show8::show8(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
