/*
 * Forwards the dark share sign's path, size and parent to VectorIcon.
 */
#include "icons/dark/share39.h"

namespace icons::dark {

share39::share39(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
