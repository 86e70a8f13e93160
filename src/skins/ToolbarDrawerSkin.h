#pragma once

#include "skins/NavigationDrawerSkin.h"

// The skin of the record form's toolbar drawer: the navigation drawer's skin
// under its own name (a background rectangle in the host's styles
// "backgroundColor" and "backgroundAlpha", square corners, no arrow, the
// content group "contentGroup"; states "normal", "disabled", "closed",
// "disabledAndClosed").
class ToolbarDrawerSkin : public NavigationDrawerSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::ToolbarDrawerSkin";

    explicit ToolbarDrawerSkin(QWidget* parent = nullptr);
    ~ToolbarDrawerSkin() override;
};
