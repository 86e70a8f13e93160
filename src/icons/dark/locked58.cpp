/*
 * Gives VectorIcon the closed padlock's SVG path and its square view box.
 */
#include "icons/dark/locked58.h"

namespace icons::dark {

locked58::locked58(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
