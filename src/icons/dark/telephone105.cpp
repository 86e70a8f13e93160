/*
 * Sets up the dark telephone handset through VectorIcon's constructor alone.
 */
#include "icons/dark/telephone105.h"

namespace icons::dark {

telephone105::telephone105(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
