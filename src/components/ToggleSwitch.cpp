/*
 * Keeps an on/off state and moves a thumb to match it. Taps and keys go through click() to
 * setSelected(), which renews the skin state and starts slideThumb(); the animation then writes
 * the thumbPosition property step by step, and placeThumb() moves the skin's part along. Without a
 * skin, paintEvent() draws the switch from the same m_selected and m_thumb.
 */
#include "components/ToggleSwitch.h"

#include "platform/Accessibility.h"
#include "platform/Animations.h"
#include "platform/Skin.h"
#include "platform/Units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : SkinnableWidget(parent)
    , m_slide(new QPropertyAnimation(this, "thumbPosition", this))
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    platform::setAccessibleRole(this, QAccessible::CheckBox);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(qMax(9, platform::dpi(12)));
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

ToggleSwitch::~ToggleSwitch() = default;

void ToggleSwitch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    // The new state is stored first, because currentSkinState(), slideThumb() and the listeners of
    // the signal read it.
    m_selected = selected;
    invalidateSkinState();
    slideThumb();
    Q_EMIT selectedChanged(selected);
}

void ToggleSwitch::setThumbPosition(qreal position)
{
    position = qBound(0.0, position, 1.0);
    // qFuzzyCompare() is relative and does not work against 0, so both values are shifted from
    // 0..1 to 1..2.
    if (qFuzzyCompare(position + 1, m_thumb + 1))
        return;
    m_thumb = position;
    update();
    placeThumb();
    Q_EMIT thumbPositionChanged();
}

QSize ToggleSwitch::sizeHint() const
{
    if (platform::Skin* s = skin())
        return s->sizeHint();
    return QSize(platform::dpi(96), platform::dpi(32));
}

QSize ToggleSwitch::minimumSizeHint() const
{
    if (platform::Skin* s = skin())
        return s->minimumSizeHint();
    return QSize(platform::dpi(48), platform::dpi(32));
}

void ToggleSwitch::attachSkin(platform::Skin* skin)
{
    connect(skin, &platform::Skin::layoutCompleted, this, &ToggleSwitch::placeThumb);
    placeThumb();
}

void ToggleSwitch::placeThumb()
{
    platform::Skin* s = skin();
    if (!s)
        return;
    // Parts a skin has not made yet are placed when it makes them (it lays
    // them out again then).
    QWidget* thumb = s->existingPart(QStringLiteral("thumb"));
    QWidget* track = s->existingPart(QStringLiteral("track"));
    if (!thumb || !track)
        return;
    // With a track at x 0 of width 96 and a thumb 32 wide, position 0.5 gives 0 + 64 * 0.5 = 32.
    const qreal x = track->x() + (track->width() - thumb->width()) * m_thumb;
    thumb->move(qRound(x), 0);
}

void ToggleSwitch::click()
{
    if (!isEnabled())
        return;
    setSelected(!m_selected);
    Q_EMIT clicked();
}

QString ToggleSwitch::currentSkinState() const
{
    QString base = !isEnabled() ? QStringLiteral("disabled") : m_down ? QStringLiteral("down") : QStringLiteral("up");
    if (m_selected)
        base += QStringLiteral("AndSelected");
    return base;
}

void ToggleSwitch::slideThumb()
{
    const qreal target = m_selected ? 1.0 : 0.0;
    // A slide still under way is stopped, and the next one starts from the current m_thumb, so a
    // quick second flip turns round without a jump.
    m_slide->stop();
    const int ms = platform::Animations::duration(150);
    if (ms <= 0 || !isVisible()) {
        setThumbPosition(target);
        return;
    }
    m_slide->setDuration(ms);
    m_slide->setStartValue(m_thumb);
    m_slide->setEndValue(target);
    m_slide->start();
}

void ToggleSwitch::setDown(bool down)
{
    if (down == m_down)
        return;
    m_down = down;
    invalidateSkinState();
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    if (skin())
        return;
    // Without a skin: a plain track and thumb.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? palette().highlight() : palette().mid());
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 4;
    painter.setBrush(palette().base());
    // For a widget of 96 by 32 the track is 94 by 30 and d is 26, so the thumb's left edge runs
    // from 3 to 67, leaving a gap of 2 at either end.
    painter.drawEllipse(QRectF(track.left() + 2 + m_thumb * (track.width() - d - 4), track.top() + 2, d, d));
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setDown(true);
}

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_down) {
        event->ignore();
        return;
    }
    setDown(false);
    // A release outside the switch cancels the tap.
    if (rect().contains(event->position().toPoint()))
        click();
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Auto-repeat is left out, or a held key would flip the switch again and again.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
        && !event->isAutoRepeat()) {
        click();
        return;
    }
    SkinnableWidget::keyPressEvent(event);
}

void ToggleSwitch::changeEvent(QEvent* event)
{
    // A press under way when the switch is disabled ends here; the later release then finds m_down
    // false and is ignored.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setDown(false);
    SkinnableWidget::changeEvent(event);
}
