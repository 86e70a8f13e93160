/*
 * Supplies VectorIcon with the dark eye's resource path and size.
 */
#include "icons/dark/show8.h"

namespace icons::dark {

show8::show8(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
