/*
 * Gives VectorIcon the menu sign's SVG path and its square view box.
 */
#include "icons/dark/menu55.h"

namespace icons::dark {

menu55::menu55(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
