/*
 * Turns a label into something to tap: a left press is remembered, and its release inside the
 * label ends in click(), which emits clicked(). Pictures are rendered once from SVG into a pixmap.
 */
#include "views/TapLabel.h"

#include "platform/Accessibility.h"
#include "platform/Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

TapLabel::TapLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    platform::setAccessibleRole(this, QAccessible::Link);
}

TapLabel* TapLabel::picture(const QString& resource, const QSize& size, const QString& accessibleName,
                            QWidget* parent)
{
    auto* label = new TapLabel(QString(), parent);
    const QSize pixels(platform::dpi(size.width()), platform::dpi(size.height()));
    const qreal ratio = label->devicePixelRatioF();
    // Sized in device pixels to stay sharp: 40x40 at ratio 2 gives an 80x80 pixmap, still shown at
    // 40x40.
    QPixmap drawn(pixels * ratio);
    // A new pixmap's content is undefined until filled.
    drawn.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    drawn.setDevicePixelRatio(ratio);
    label->setPixmap(drawn);
    label->setFixedSize(pixels);
    label->setAccessibleName(accessibleName);
    return label;
}

void TapLabel::click()
{
    Q_EMIT clicked();
}

void TapLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TapLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // Comes last, so a slot may safely change the label's state.
    if (tapped)
        click();
}
