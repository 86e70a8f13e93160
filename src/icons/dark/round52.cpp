/*
 * Sets up the dark ring-and-dot icon by passing its path to VectorIcon.
 */
#include "icons/dark/round52.h"

namespace icons::dark {

round52::round52(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
