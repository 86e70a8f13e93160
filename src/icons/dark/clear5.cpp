/*
 * Gives VectorIcon the dark circled cross; the light variant is a separate class.
 */
#include "icons/dark/clear5.h"

namespace icons::dark {

clear5::clear5(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
