/*
 * Gives VectorIcon the dark forward arrow; the light variant is a separate class.
 */
#include "icons/dark/go10.h"

namespace icons::dark {

go10::go10(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
