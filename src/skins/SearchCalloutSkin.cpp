/*
 * The two zeros given to ChromeSkin are all the setup here.
 */
#include "skins/SearchCalloutSkin.h"

SearchCalloutSkin::SearchCalloutSkin(QWidget* parent)
    : ChromeSkin(0, 0, parent)
{
}

SearchCalloutSkin::~SearchCalloutSkin() = default;
