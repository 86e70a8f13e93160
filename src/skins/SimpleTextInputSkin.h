#pragma once

#include "platform/Skin.h"

// A text input's skin: the input's own background with, over it, a faint
// underline across the whole width, 2 units high, its top edge 2 units above
// the bottom edge, filled with 0x8F8F8F at opacity 0.2.
class SimpleTextInputSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::SimpleTextInputSkin";

    explicit SimpleTextInputSkin(QWidget* parent = nullptr);
    ~SimpleTextInputSkin() override;

    // The underline's rectangle, in pixels of the skin.
    QRectF underline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A text input's skin that adds nothing to the input's own background.
class BorderlessTextInputSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::BorderlessTextInputSkin";

    explicit BorderlessTextInputSkin(QWidget* parent = nullptr);
    ~BorderlessTextInputSkin() override;
};
