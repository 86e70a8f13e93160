/*
 * Gives VectorIcon the tray arrow's SVG path and its square view box.
 */
#include "icons/dark/download162.h"

namespace icons::dark {

download162::download162(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
