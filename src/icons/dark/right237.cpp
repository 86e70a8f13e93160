/*
 * Gives VectorIcon the dark right chevron's resource path and its size.
 */
#include "icons/dark/right237.h"

namespace icons::dark {

right237::right237(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
