/*
 * Draws and measures the button from one stored fill colour, and hands sizing and painting to
 * BaseButton once the instance has a skin of its own. State changes arrive through downChanged and
 * event(), and both lead to followState(), which picks a target colour and either sets it at once
 * or fades to it. setFill() stores the colour and asks for the repaint.
 */
#include "components/buttons/LookupButton.h"

#include "platform/Animations.h"
#include "platform/PlainButtonSkin.h"
#include "platform/Units.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVariantAnimation>

namespace {
// The plain skin's margins around its icon, and its least height.
QMargins faceMargins()
{
    return QMargins(platform::dpi(12), platform::dpi(8), platform::dpi(12), platform::dpi(8));
}
} // namespace

LookupButton::LookupButton(QWidget* parent)
    : BaseButton(parent)
{
    ignoreThemeSkin();
    // Fill and target start equal, so a followState() call without a state change returns early
    // and starts no fade.
    m_fill = m_target = platform::PlainButtonSkin::fillFor(currentSkinState());
    connect(this, &platform::Button::downChanged, this, &LookupButton::followState);
}

LookupButton::~LookupButton() = default;

QSize LookupButton::sizeHint() const
{
    if (existingSkin() || !skinClass().isEmpty())
        return BaseButton::sizeHint();
    const QMargins m = faceMargins();
    const QSize glyph = icon().isNull() ? QSize(0, 0) : iconSize();
    // In units, a 24 by 24 icon gives 48 by 40, as 8 + 24 + 8 just meets the least height; a 32 by
    // 32 icon gives 56 by 48, and no icon 24 by 40.
    return QSize(m.left() + glyph.width() + m.right(),
                 qMax(platform::dpi(40), m.top() + glyph.height() + m.bottom()));
}

QSize LookupButton::minimumSizeHint() const
{
    if (existingSkin() || !skinClass().isEmpty())
        return BaseButton::minimumSizeHint();
    return sizeHint();
}

void LookupButton::paintEvent(QPaintEvent* event)
{
    if (skin()) {
        BaseButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    const qreal radius = platform::dp(4);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, false);

    if (icon().isNull())
        return;
    QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF());
    QStyleOption option;
    option.initFrom(this);
    if (!isEnabled())
        pixmap = style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    style()->drawItemPixmap(&painter, rect().marginsRemoved(faceMargins()), Qt::AlignCenter, pixmap);
}

bool LookupButton::event(QEvent* event)
{
    // The base class handles the event first, so followState() reads the state as the base leaves
    // it.
    const bool handled = BaseButton::event(event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::EnabledChange:
        followState();
        break;
    default:
        break;
    }
    return handled;
}

void LookupButton::followState()
{
    if (existingSkin())
        return;
    const QColor target = platform::PlainButtonSkin::fillFor(currentSkinState());
    // Compared with the target, not with the fill: during a fade the fill lies between two
    // colours, and a repeated event for the same state must not restart it.
    if (target == m_target)
        return;
    m_target = target;
    if (!platform::Animations::enabled()) {
        // A fade still running would overwrite the colour set below with its next value.
        if (m_fade)
            m_fade->stop();
        setFill(target);
        return;
    }
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        m_fade->setDuration(120);
        connect(m_fade, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setFill(value.value<QColor>()); });
    }
    m_fade->stop();
    // Starts from the colour on screen, so a state change in the middle of a fade turns round
    // without a jump.
    m_fade->setStartValue(m_fill);
    m_fade->setEndValue(target);
    m_fade->start();
}

void LookupButton::setFill(const QColor& color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    update();
}
