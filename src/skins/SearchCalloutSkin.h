#pragma once

#include "skins/ChromeSkin.h"

// The skin of the search and filter pop-ups: the surfaces' chrome (see
// ChromeSkin) with square corners and the content group filling it. No
// transitions.
class SearchCalloutSkin : public ChromeSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::SearchCalloutSkin";

    explicit SearchCalloutSkin(QWidget* parent = nullptr);
    ~SearchCalloutSkin() override;

    bool isFrameVisible() const { return isChromeVisible(); }
};
