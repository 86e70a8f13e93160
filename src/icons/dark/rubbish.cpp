/*
 * Passes the dark waste bin's resource path and size to VectorIcon.
 */
#include "icons/dark/rubbish.h"

namespace icons::dark {

rubbish::rubbish(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
