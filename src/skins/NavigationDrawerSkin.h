#pragma once

#include "skins/ChromeSkin.h"

// The skin of the navigation drawer: the surfaces' chrome (see ChromeSkin)
// with square corners, the content group filling it and no arrow part.
// The four changes between an open and a closed state of the same enabling
// ("normal" and "closed", "disabled" and "disabledAndClosed") fade the
// chrome in or out.
class NavigationDrawerSkin : public ChromeSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::NavigationDrawerSkin";

    explicit NavigationDrawerSkin(QWidget* parent = nullptr);
    ~NavigationDrawerSkin() override;

protected:
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
};
