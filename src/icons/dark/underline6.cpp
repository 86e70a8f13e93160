/*
 * Passes the dark underlined U's resource path and size to VectorIcon.
 */
#include "icons/dark/underline6.h"

namespace icons::dark {

underline6::underline6(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
