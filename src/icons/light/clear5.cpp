/*
 * Supplies VectorIcon with the light circled cross's path and size.
 */
#include "icons/light/clear5.h"

namespace icons::light {

clear5::clear5(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
