#pragma once

#include <QWidget>

class QSvgRenderer;

// The shade laid over a toggle switch's coloured bands: a vector drawing on
// a 142 by 56 view box, stretched to whatever size it is given.
class OdooToggleSwitch_contentShadow : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooToggleSwitch_contentShadow";
    static constexpr const char* resource = ":/skins/OdooToggleSwitch_contentShadow.svg";

    explicit OdooToggleSwitch_contentShadow(QWidget* parent = nullptr);
    ~OdooToggleSwitch_contentShadow() override;

    static QSize viewBox() { return QSize(142, 56); }
    // Draws the shade stretched over `bounds`.
    void paintInto(QPainter& painter, const QRectF& bounds) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer;
};
