/*
 * Gives VectorIcon the refresh56 SVG path and its square view box.
 */
#include "icons/dark/refresh56.h"

namespace icons::dark {

refresh56::refresh56(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
