/*
 * Gives VectorIcon the dark printer's SVG path and its square view box.
 */
#include "icons/dark/printer88.h"

namespace icons::dark {

printer88::printer88(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
