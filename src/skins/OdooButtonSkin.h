#pragma once

#include "skins/ButtonSkin.h"

// The skin of the form button OdooButton: the flat push-button skin (see
// ButtonSkin) whose fill turns 0xCCCCCC in "over" and 0x21B799 in "down"
// and keeps the skin's own colour in "up" and "disabled".
class OdooButtonSkin : public ButtonSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooButtonSkin";

    explicit OdooButtonSkin(QWidget* parent = nullptr);
    ~OdooButtonSkin() override;

protected:
    QColor overFill() const override;
};
