/*
 * Gives VectorIcon the plain cross, which unlike clear5 has no circle.
 */
#include "icons/dark/close47.h"

namespace icons::dark {

close47::close47(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
