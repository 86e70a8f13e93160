/*
 * Gives VectorIcon the exit door's SVG path and its square view box.
 */
#include "icons/dark/exit13.h"

namespace icons::dark {

exit13::exit13(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
