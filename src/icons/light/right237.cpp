/*
 * Passes its path as a literal, so changing resource alone has no effect here.
 */
#include "icons/light/right237.h"

namespace icons::light {

right237::right237(QWidget* parent)
    : VectorIcon(QStringLiteral(":/icons/light/right237.svg"), QSize(24, 24), parent)
{
}

} // namespace icons::light
