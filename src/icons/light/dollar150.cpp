/*
 * Builds the light dollar coin tile from its resource constant.
 */
#include "icons/light/dollar150.h"

namespace icons::light {

dollar150::dollar150(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
