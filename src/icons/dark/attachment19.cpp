/*
 * Gives VectorIcon the paper clip's SVG path and its square view box.
 */
#include "icons/dark/attachment19.h"

namespace icons::dark {

attachment19::attachment19(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
