/*
 * Gives VectorIcon the dark left chevron; the light variant is a separate class.
 */
#include "icons/dark/left216.h"

namespace icons::dark {

left216::left216(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
