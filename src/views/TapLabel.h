#pragma once

#include <QLabel>

// A label (a text or a picture) that acts on a tap: the privacy link and the
// input icons of the sign-in screen, the label beside the demo switch. It
// is reachable through accessibility as a link that answers the press
// action.
class TapLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TapLabel(const QString& text = QString(), QWidget* parent = nullptr);
    // A picture drawn from an SVG resource at `size` design units.
    static TapLabel* picture(const QString& resource, const QSize& size, const QString& accessibleName,
                             QWidget* parent);

public Q_SLOTS:
    // A tap: emits clicked().
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
