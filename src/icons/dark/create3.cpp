/*
 * Gives VectorIcon the pencil's SVG path and its square view box.
 */
#include "icons/dark/create3.h"

namespace icons::dark {

create3::create3(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
