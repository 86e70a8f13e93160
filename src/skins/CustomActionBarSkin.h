#pragma once

#include "platform/Skin.h"

#include <QColor>

// The action bar's skin (a platform::ActionBar host): no border graphic and
// a background of one rectangle over the bar's whole area, filled with the
// theme colour 0xA24689 at opacity 0, so that the application's background
// (the same colour) shows through while the whole bar still takes touches.
// The bar's title is white on that colour.
class CustomActionBarSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::CustomActionBarSkin";

    explicit CustomActionBarSkin(QWidget* parent = nullptr);
    ~CustomActionBarSkin() override;

    // The border graphic's class name; "" for none.
    QString borderClass() const { return m_borderClass; }
    // The background rectangle's fill.
    QColor backgroundFill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hostChanged(QWidget* previous, QWidget* current) override;

private:
    QString m_borderClass;
    QColor m_fill;
};
