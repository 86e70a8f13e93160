/*
 * Paints a button as one filled rectangle behind an icon and a label, with the fill chosen by
 * state. A state's fill is either set at once or reached by a short fade; both go through the fill
 * colour setter, which repaints. The skin's own colour stands in wherever a state names none.
 */
#include "skins/ButtonSkin.h"

#include "platform/Animations.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

ButtonSkin::ButtonSkin(QWidget* parent)
    : ButtonSkin(QColor(0xE6, 0xE6, 0xE6), QColor(0x22, 0x22, 0x22), parent)
{
}

ButtonSkin::ButtonSkin(const QColor& background, const QColor& labelColor, QWidget* parent)
    : Skin(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_background(background)
    , m_fill(background)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(platform::dpi(12), platform::dpi(8), platform::dpi(12), platform::dpi(8));
    layout->setSpacing(platform::dpi(6));
    // Equal stretches at both ends keep icon and label centred together.
    layout->addStretch(1);
    layout->addWidget(m_icon);
    layout->addWidget(m_label);
    layout->addStretch(1);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, labelColor);
    m_label->setPalette(pal);
    m_icon->hide();
    m_label->hide();
    addPart(QStringLiteral("iconDisplay"), m_icon);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("disabled"), QStringLiteral("down"), QStringLiteral("over"), QStringLiteral("up")});
}

ButtonSkin::~ButtonSkin() = default;

void ButtonSkin::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void ButtonSkin::setBackgroundColor(const QColor& color)
{
    m_background = color;
    // During a transition the fill is left alone, since the animation is writing it.
    if (!isTransitionRunning())
        setFillColor(fillFor(currentState()));
}

QColor ButtonSkin::downFill() const
{
    return QColor(0x21, 0xB7, 0x99);
}

QColor ButtonSkin::overFill() const
{
    return {};
}

QColor ButtonSkin::fillFor(const QString& state) const
{
    QColor fill;
    if (state == QLatin1String("down"))
        fill = downFill();
    else if (state == QLatin1String("over"))
        fill = overFill();
    // Here "over" yields an invalid colour, so it falls back to the background like "up" and
    // "disabled".
    return fill.isValid() ? fill : m_background;
}

QSize ButtonSkin::sizeHint() const
{
    // Zero width leaves the width as it was; only the height is raised, to 80 pixels at 320 dpi.
    return Skin::sizeHint().expandedTo(QSize(0, platform::dpi(platform::sizes::kControlHeight)));
}

void ButtonSkin::applyState(const QString& state)
{
    setFillColor(fillFor(state));
}

QAbstractAnimation* ButtonSkin::createTransition(const QString&, const QString& to)
{
    // No fade is needed when the target is already showing, as from "disabled" to "up". Comparing
    // and starting with the fill drawn now, not the old state's, avoids a colour jump if a fade
    // was cut short.
    if (fillFor(to) == m_fill)
        return nullptr;
    auto* fade = new QPropertyAnimation(this, "fillColor", this);
    fade->setDuration(platform::Animations::duration(120));
    fade->setStartValue(m_fill);
    fade->setEndValue(fillFor(to));
    return fade;
}

void ButtonSkin::paintFace(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRect(rect());
}

void ButtonSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
}
