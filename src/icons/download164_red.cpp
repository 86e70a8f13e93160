/*
 * Hands VectorIcon the red download arrow, which has no dark or light namespace.
 */
#include "icons/download164_red.h"

namespace icons {

download164_red::download164_red(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons
