/*
 * Starts VectorIcon with the light forward arrow's path and size.
 */
#include "icons/light/go10.h"

namespace icons::light {

go10::go10(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
