/*
 * Gives VectorIcon the boxed plus, where add186 has the bare sign.
 */
#include "icons/dark/insert4.h"

namespace icons::dark {

insert4::insert4(QWidget* parent)
    : VectorIcon(QString::fromLatin1(resource), QSize(24, 24), parent)
{
}

} // namespace icons::dark
