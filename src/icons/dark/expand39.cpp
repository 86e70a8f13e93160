/*
 * Gives VectorIcon the corner arrows' SVG path and their square view box.
 */
#include "icons/dark/expand39.h"

namespace icons::dark {

expand39::expand39(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
