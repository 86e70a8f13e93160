/*
 * Adds only construction and destruction; the rest is inherited from NavigationDrawerSkin.
 */
#include "skins/ToolbarDrawerSkin.h"

ToolbarDrawerSkin::ToolbarDrawerSkin(QWidget* parent)
    : NavigationDrawerSkin(parent)
{
}

ToolbarDrawerSkin::~ToolbarDrawerSkin() = default;
