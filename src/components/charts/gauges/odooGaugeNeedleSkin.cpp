/*
 * Wraps the needle art, unrotated, as an icon widget of its own.
 */
#include "components/charts/gauges/odooGaugeNeedleSkin.h"

odooGaugeNeedleSkin::odooGaugeNeedleSkin(QWidget* parent)
    : icons::VectorIcon(QString::fromLatin1(resource), QSize(800, 800), parent)
{
}
