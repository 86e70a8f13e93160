/*
 * Wraps the dial face art as an icon widget of 800 by 800.
 */
#include "components/charts/gauges/odooGaugeFaceSkin.h"

odooGaugeFaceSkin::odooGaugeFaceSkin(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(800, 800), parent)
{
}
