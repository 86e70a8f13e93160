/*
 * Passes two zeros to ChromeSkin and leaves the animation for each state change to chromeFade.
 */
#include "skins/NavigationDrawerSkin.h"

NavigationDrawerSkin::NavigationDrawerSkin(QWidget* parent)
    : ChromeSkin(0, 0, parent)
{
}

NavigationDrawerSkin::~NavigationDrawerSkin() = default;

QAbstractAnimation* NavigationDrawerSkin::createTransition(const QString& from, const QString& to)
{
    return chromeFade(from, to);
}
