/*
 * Gives VectorIcon the funnel's SVG path and its square view box.
 */
#include "icons/dark/filter20.h"

namespace icons::dark {

filter20::filter20(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
