#pragma once

#include "platform/Skin.h"

#include <QColor>

class QLabel;

// The skin of the form button OdooButton: a filled background rectangle with
// the button's icon ("iconDisplay") and label ("labelDisplay"). States "up",
// "over", "down" and "disabled", starting in "disabled". The fill is the
// skin's own colour (backgroundColor) in "up" and "disabled", 0xCCCCCC in
// "over" and 0x21B799 in "down".
class OdooButtonSkin : public platform::Skin
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    static constexpr const char* className = "co.velmarik.skins::OdooButtonSkin";

    explicit OdooButtonSkin(QWidget* parent = nullptr);
    ~OdooButtonSkin() override;

    // The fill drawn now.
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);

    // The skin's own fill, shown in "up" and "disabled".
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    // The fill of a state.
    QColor fillFor(const QString& state) const;

    QSize sizeHint() const override;

protected:
    void applyState(const QString& state) override;
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_label;
    QColor m_background;
    QColor m_fill;
};
