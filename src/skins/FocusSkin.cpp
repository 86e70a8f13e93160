/*
 * Draws a ring along a control's edge and animates it in. Size changes end in layoutNow(), which
 * takes the target's size and stretches the ring child over it. The effect drives two values side
 * by side: ringInset, whose setter repaints the ring, and the opacity of the ring's graphics
 * effect. In the base class a show event starts it; the borderless variant starts it from its
 * constructor instead.
 */
#include "skins/FocusSkin.h"

#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "platform/Skin.h"
#include "platform/SkinnableWidget.h"
#include "platform/Units.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

class FocusSkin::Ring : public QWidget
{
public:
    Ring(FocusSkin* skin)
        : QWidget(skin)
        , m_skin(skin)
    {
        setObjectName(QStringLiteral("focusGroup"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal pen = platform::dp(2);
        // The half pen keeps the stroke's outer side at ringInset: at 0 it covers 0 to 2 units
        // inside the edge, at 2 it covers 2 to 4.
        const qreal inset = platform::dp(m_skin->ringInset()) + pen / 2;
        painter.setPen(QPen(QColor(0xA2, 0x46, 0x89), pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    FocusSkin* m_skin;
};

// The initialisers depend on the members' declaration order: m_opacity needs m_focusGroup, and
// both animations need m_efx.
FocusSkin::FocusSkin(QWidget* parent)
    : QWidget(parent)
    , m_focusGroup(new Ring(this))
    , m_opacity(new QGraphicsOpacityEffect(m_focusGroup))
    , m_efx(new QParallelAnimationGroup(this))
    , m_animate(new QPropertyAnimation(this, "ringInset", m_efx))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", m_efx))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusGroup->setGraphicsEffect(m_opacity);
    m_animate->setObjectName(QStringLiteral("animateEffect"));
    m_animate->setStartValue(-4.0);
    m_animate->setEndValue(0.0);
    m_fade->setObjectName(QStringLiteral("fadeEffect"));
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_efx->setObjectName(QStringLiteral("efx"));
    m_efx->addAnimation(m_animate);
    m_efx->addAnimation(m_fade);
    const int ms = platform::Animations::duration(250);
    m_animate->setDuration(ms);
    m_fade->setDuration(ms);
}

FocusSkin::~FocusSkin() = default;

void FocusSkin::setTarget(platform::SkinnableWidget* target)
{
    // Dropping the old connection first also keeps a repeated call with the same target from
    // connecting twice.
    if (m_target) {
        if (platform::Skin* old = m_target->existingSkin())
            disconnect(old, &platform::Skin::layoutCompleted, this, &FocusSkin::layoutNow);
    }
    m_target = target;
    if (!target)
        return;
    if (platform::Skin* s = target->existingSkin())
        connect(s, &platform::Skin::layoutCompleted, this, &FocusSkin::layoutNow);
    layoutNow();
}

void FocusSkin::setRingInset(qreal inset)
{
    m_inset = inset;
    m_focusGroup->update();
}

void FocusSkin::layoutNow()
{
    ++m_layoutPasses;
    // resize() can call resizeEvent() at once, and the flag keeps that from starting a second
    // pass.
    m_inLayout = true;
    if (m_target)
        resize(m_target->size());
    m_focusGroup->setGeometry(rect());
    m_inLayout = false;
}

void FocusSkin::playEffect()
{
    ++m_starts;
    const int ms = platform::Animations::duration(250);
    m_animate->setDuration(ms);
    m_fade->setDuration(ms);
    m_efx->start();
}

void FocusSkin::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_efx->state() == QAbstractAnimation::Running)
        return;
    platform::callLater(this, [this] {
        if (m_efx->state() != QAbstractAnimation::Running)
            playEffect();
    });
}

void FocusSkin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The ring is as large as its target, whatever its parent makes it.
    if (!m_inLayout)
        layoutNow();
}

BorderlessFocusSkin::BorderlessFocusSkin(QWidget* parent)
    : FocusSkin(parent)
{
    // Set before playEffect(), so the one run goes from 4 to 2 units inside the edge.
    m_animate->setStartValue(4.0);
    m_animate->setEndValue(2.0);
    playEffect();
}

BorderlessFocusSkin::~BorderlessFocusSkin() = default;

void BorderlessFocusSkin::showEvent(QShowEvent* event)
{
    // Goes past FocusSkin::showEvent(), which would start the effect again.
    QWidget::showEvent(event);
}
