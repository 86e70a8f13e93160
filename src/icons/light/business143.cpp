/*
 * Gives VectorIcon the light line chart at catalogue tile size.
 */
#include "icons/light/business143.h"

namespace icons::light {

business143::business143(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
