/*
 * Supplies VectorIcon with the light printer's resource path and size.
 */
#include "icons/light/printer88.h"

namespace icons::light {

printer88::printer88(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::light
