/*
 * Gives VectorIcon the check mark's SVG path and its square view box.
 */
#include "icons/dark/check52.h"

namespace icons::dark {

check52::check52(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
