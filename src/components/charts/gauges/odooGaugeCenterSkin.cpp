/*
 * Wraps the cap art as an icon widget; DialGauge uses only its resource path.
 */
#include "components/charts/gauges/odooGaugeCenterSkin.h"

odooGaugeCenterSkin::odooGaugeCenterSkin(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(800, 800), parent)
{
}
