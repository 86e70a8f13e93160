#pragma once

#include <QColor>
#include <QWidget>

// A thin horizontal rule: 1 unit high, one solid fill, as wide as its
// container makes it. Drawn under every field widget and used by the form
// builder as a separator without a title.
class HGradientRule : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    static constexpr const char* className = "co.velmarik.components::HGradientRule";

    explicit HGradientRule(QWidget* parent = nullptr);
    ~HGradientRule() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = QColor(0xCC, 0xCC, 0xCC);
};
