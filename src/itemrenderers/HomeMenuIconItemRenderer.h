#pragma once

#include "itemrenderers/IconItemRenderer.h"

// A row of a menu list: the menu's name and its 48 by 48 icon as the server
// sends it (Base64 image bytes), scaled to fit without distortion.
//
// The icon comes from the first member the item has of web_icon_hover_data
// and web_icon_data: an empty or false member means no icon (the icon area
// shrinks to nothing), and so does an item with neither or bytes that are
// no image.
class HomeMenuIconItemRenderer : public IconItemRenderer
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::HomeMenuIconItemRenderer";
    static constexpr int kIconSize = 48;

    explicit HomeMenuIconItemRenderer(QWidget* parent = nullptr);

    // The icon of an item by the rule above; null for none.
    static QPixmap iconOf(const QJsonValue& item);

    void updateTexts() override;

protected:
    QString labelFor(const QJsonValue& item) const override;
};
