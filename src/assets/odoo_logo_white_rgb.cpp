/*
 * Hands the white wordmark's resource path and size to the icon base class.
 */
#include "assets/odoo_logo_white_rgb.h"

namespace assets {

odoo_logo_white_rgb::odoo_logo_white_rgb(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(634, 338), parent)
{
}

} // namespace assets
