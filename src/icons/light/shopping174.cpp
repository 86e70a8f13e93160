/*
 * Gives VectorIcon the light shopping cart at catalogue tile size.
 */
#include "icons/light/shopping174.h"

namespace icons::light {

shopping174::shopping174(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(96, 96), parent)
{
}

} // namespace icons::light
