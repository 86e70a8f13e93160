/*
 * Hands the wordmark's resource path and size to the icon base class.
 */
#include "assets/odoo_logo_rgb.h"

namespace assets {

odoo_logo_rgb::odoo_logo_rgb(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(800, 600), parent)
{
}

} // namespace assets
