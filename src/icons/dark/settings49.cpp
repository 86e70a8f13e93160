/*
 * Starts VectorIcon with the dark gear's resource path and square size.
 */
#include "icons/dark/settings49.h"

namespace icons::dark {

settings49::settings49(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
