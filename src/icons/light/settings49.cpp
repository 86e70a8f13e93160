/*
 * Hands VectorIcon the light gear's resource path, size and parent.
 */
#include "icons/light/settings49.h"

namespace icons::light {

settings49::settings49(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
