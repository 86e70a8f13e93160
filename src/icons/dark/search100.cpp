/*
 * Builds the dark magnifying glass from its resource constant through VectorIcon.
 */
#include "icons/dark/search100.h"

namespace icons::dark {

search100::search100(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
