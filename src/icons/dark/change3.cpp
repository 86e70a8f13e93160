/*
 * Gives VectorIcon the swap sign's SVG path and its square view box.
 */
#include "icons/dark/change3.h"

namespace icons::dark {

change3::change3(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
