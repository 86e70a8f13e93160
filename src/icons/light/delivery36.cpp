/*
 * Hands VectorIcon the light delivery truck's path and tile size.
 */
#include "icons/light/delivery36.h"

namespace icons::light {

delivery36::delivery36(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
