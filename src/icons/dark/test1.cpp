/*
 * Gives VectorIcon the dark clipboard, which is taller than wide.
 */
#include "icons/dark/test1.h"

namespace icons::dark {

test1::test1(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(36, 43), parent)
{
}

} // namespace icons::dark
