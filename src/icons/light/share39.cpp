/*
 * Builds the light share sign from its resource constant through VectorIcon.
 */
#include "icons/light/share39.h"

namespace icons::light {

share39::share39(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
