/*
 * Paints a push button's background and lays out its icon and label parts. A state's fill arrives
 * either at once through applyState() or step by step through the animation from
 * createTransition(). Both go through setFillColor(), which stores m_fill and asks for a repaint,
 * and paintEvent() draws whatever m_fill holds at that moment.
 */
#include "platform/PlainButtonSkin.h"

#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

namespace platform {

PlainButtonSkin::PlainButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_fill(fillFor(QStringLiteral("up")))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(dpi(12), dpi(8), dpi(12), dpi(8));
    layout->setSpacing(dpi(6));
    // Equal stretches on both sides keep the icon and label centred as one group.
    layout->addStretch(1);
    layout->addWidget(m_icon);
    layout->addWidget(m_label);
    layout->addStretch(1);
    m_label->setAlignment(Qt::AlignCenter);
    m_icon->hide();
    m_label->hide();
    setMinimumHeight(dpi(sizes::kControlHeight));
    addPart(QStringLiteral("iconDisplay"), m_icon);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("up"), QStringLiteral("over"), QStringLiteral("down"), QStringLiteral("disabled")});
}

QColor PlainButtonSkin::fillColor() const
{
    return m_fill;
}

void PlainButtonSkin::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

QColor PlainButtonSkin::fillFor(const QString& state)
{
    if (state == QLatin1String("down"))
        return QColor(0x21B799);
    if (state == QLatin1String("over"))
        return QColor(0xCCCCCC);
    // "disabled" and unknown states share the grey of "up"; applyState() sets "disabled" apart by
    // its lighter text.
    return QColor(0xE6E6E6);
}

void PlainButtonSkin::applyState(const QString& state)
{
    setFillColor(fillFor(state));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, state == QLatin1String("disabled") ? QColor(0x999999) : QColor(0x222222));
    m_label->setPalette(pal);
}

QAbstractAnimation* PlainButtonSkin::createTransition(const QString&, const QString& to)
{
    // Starts from the current fill, so a fade that interrupts another goes on without a jump. The
    // animation finds fillColor by name, so it must stay a writable property.
    auto* fade = new QPropertyAnimation(this, "fillColor", this);
    fade->setDuration(120);
    fade->setStartValue(m_fill);
    fade->setEndValue(fillFor(to));
    return fade;
}

void PlainButtonSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const qreal radius = dp(4);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace platform
