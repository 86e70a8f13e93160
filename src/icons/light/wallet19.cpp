/*
 * Supplies VectorIcon with the light wallet's path and tile size.
 */
#include "icons/light/wallet19.h"

namespace icons::light {

wallet19::wallet19(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
