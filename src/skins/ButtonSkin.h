#pragma once

#include "platform/Skin.h"

#include <QColor>

class QLabel;

// The flat push-button skin (a platform::Button host): a rectangle with a
// solid fill, the button's icon ("iconDisplay") and its label
// ("labelDisplay"). States "disabled", "down", "over", "up", starting in
// "disabled" until the host sets one. Only the fill changes: 0x21B799 in
// "down", the skin's own colour (backgroundColor) in every other state, so
// a disabled button looks like an idle one. Subclasses change the "down"
// and "over" fills.
class ButtonSkin : public platform::Skin
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)

public:
    static constexpr const char* className = "co.velmarik.skins::ButtonSkin";

    explicit ButtonSkin(QWidget* parent = nullptr);
    ~ButtonSkin() override;

    // The fill drawn now.
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);

    // The skin's own fill, shown in "up" and "disabled" (and wherever a
    // state does not change it).
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    // The fill of a state.
    QColor fillFor(const QString& state) const;

    QLabel* iconDisplay() const { return m_icon; }
    QLabel* labelDisplay() const { return m_label; }

    QSize sizeHint() const override;

protected:
    ButtonSkin(const QColor& background, const QColor& labelColor, QWidget* parent);

    // The fills of "down" and "over"; invalid: the skin's own colour.
    virtual QColor downFill() const;
    virtual QColor overFill() const;

    void applyState(const QString& state) override;
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the rectangle with the state's fill; subclasses add their own.
    virtual void paintFace(QPainter& painter);

private:
    QLabel* m_icon;
    QLabel* m_label;
    QColor m_background;
    QColor m_fill;
};
