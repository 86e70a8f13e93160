/*
 * Gives VectorIcon the poll columns' SVG path and their square view box.
 */
#include "icons/dark/poll.h"

namespace icons::dark {

poll::poll(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
