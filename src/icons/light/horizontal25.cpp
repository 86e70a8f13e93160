/*
 * Gives VectorIcon the light horizontal bars at catalogue tile size.
 */
#include "icons/light/horizontal25.h"

namespace icons::light {

horizontal25::horizontal25(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
