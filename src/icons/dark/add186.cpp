/*
 * Binds the plus sign's SVG resource to a 24 by 24 view box.
 */
#include "icons/dark/add186.h"

namespace icons::dark {

add186::add186(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
