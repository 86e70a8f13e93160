/*
 * Hands VectorIcon the green upload arrow, which has no dark or light namespace.
 */
#include "icons/upload119_green.h"

namespace icons {

upload119_green::upload119_green(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons
