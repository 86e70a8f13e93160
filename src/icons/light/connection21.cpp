/*
 * Forwards the light signal arcs' path, size and parent to VectorIcon.
 */
#include "icons/light/connection21.h"

namespace icons::light {

connection21::connection21(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
