#pragma once

#include "skins/ButtonSkin.h"

// The skin of the toolbar buttons (OdooButtonAction, OdooButtonReport): a
// first rectangle (a faint rule along the bottom edge) under a second
// rectangle whose fill is clear while idle or disabled, 0xCCCCCC in "over"
// and the theme colour 0xA24689 in "down"; the icon and the label over them.
class ToolbarButtonSkin : public ButtonSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::ToolbarButtonSkin";

    explicit ToolbarButtonSkin(QWidget* parent = nullptr);
    ~ToolbarButtonSkin() override;

protected:
    QColor downFill() const override;
    QColor overFill() const override;
    void paintFace(QPainter& painter) override;
};
