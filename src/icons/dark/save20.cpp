/*
 * Hands VectorIcon the dark floppy disk's path, size and parent.
 */
#include "icons/dark/save20.h"

namespace icons::dark {

save20::save20(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
