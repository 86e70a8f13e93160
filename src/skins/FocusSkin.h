#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QParallelAnimationGroup;
class QPropertyAnimation;

namespace platform {
class SkinnableWidget;
}

// The focus ring of a skinnable control: a rectangle ("focusGroup") the
// size of the control, drawn in the theme colour and brought in by an
// effect `efx` that runs together `animateEffect` (the ring closes in from
// a few units outside onto the control's edge) and `fadeEffect` (the ring
// fades in).
//
// Setting `target` stores the control and, when the control already has a
// skin, follows that skin's layout passes (a connection that does not keep
// the ring alive); on every layout pass the ring takes the target's size,
// whatever size its parent gives it. Each time the ring is added to the
// display while `efx` is not playing, it starts `efx` on the next frame,
// unless it is playing by then.
class FocusSkin : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal ringInset READ ringInset WRITE setRingInset)

public:
    static constexpr const char* className = "co.velmarik.skins::FocusSkin";

    explicit FocusSkin(QWidget* parent = nullptr);
    ~FocusSkin() override;

    platform::SkinnableWidget* target() const { return m_target; }
    void setTarget(platform::SkinnableWidget* target);

    QWidget* focusGroup() const { return m_focusGroup; }
    QParallelAnimationGroup* efx() const { return m_efx; }
    QPropertyAnimation* animateEffect() const { return m_animate; }
    QPropertyAnimation* fadeEffect() const { return m_fade; }
    // How many times efx has been started.
    int effectStarts() const { return m_starts; }
    // The layout passes run so far.
    int layoutPasses() const { return m_layoutPasses; }

    // How far outside the control's edge the ring is drawn now, in design units.
    qreal ringInset() const { return m_inset; }
    void setRingInset(qreal inset);

    // Lays the ring out at the target's size.
    void layoutNow();

protected:
    void playEffect();
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Ring;

    QPointer<platform::SkinnableWidget> m_target;
    QWidget* m_focusGroup;
    QGraphicsOpacityEffect* m_opacity;
    QParallelAnimationGroup* m_efx;
    QPropertyAnimation* m_animate;
    QPropertyAnimation* m_fade;
    qreal m_inset = 0;
    int m_starts = 0;
    int m_layoutPasses = 0;
    bool m_inLayout = false;

    friend class BorderlessFocusSkin;
};

// The focus ring without a frame of its own around the control's edge (the
// ring lies inside it); it plays its effect once, when it is created, and
// not again when it is added to the display again.
class BorderlessFocusSkin : public FocusSkin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::BorderlessFocusSkin";

    explicit BorderlessFocusSkin(QWidget* parent = nullptr);
    ~BorderlessFocusSkin() override;

protected:
    void showEvent(QShowEvent* event) override;
};
