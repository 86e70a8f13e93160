/*
 * Sets up the light floppy disk through VectorIcon's constructor alone.
 */
#include "icons/light/save20.h"

namespace icons::light {

save20::save20(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
