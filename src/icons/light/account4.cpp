/*
 * Builds the light person icon from its resource constant through VectorIcon.
 */
#include "icons/light/account4.h"

namespace icons::light {

account4::account4(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
