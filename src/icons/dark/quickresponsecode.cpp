/*
 * Gives VectorIcon the QR code's SVG path and its view box.
 */
#include "icons/dark/quickresponsecode.h"

namespace icons::dark {

// The view box is 48 by 48, so sizeHint() starts from twice the side length of the 24 by 24 icons.
quickresponsecode::quickresponsecode(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(48, 48), parent)
{
}

} // namespace icons::dark
