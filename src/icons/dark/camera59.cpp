/*
 * Gives VectorIcon the camera's SVG path and its square view box.
 */
#include "icons/dark/camera59.h"

namespace icons::dark {

camera59::camera59(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
