/*
 * Sets up the light shop tile by passing its path to VectorIcon.
 */
#include "icons/light/commercial23.h"

namespace icons::light {

commercial23::commercial23(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
