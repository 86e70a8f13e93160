/*
 * Passes the light bar chart's path and tile size to VectorIcon.
 */
#include "icons/light/business146.h"

namespace icons::light {

business146::business146(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
