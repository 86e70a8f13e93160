#pragma once

#include "platform/SkinnableWidget.h"

class QPropertyAnimation;

// An on/off switch drawn by its skin (OdooToggleSwitchSkin by default; a
// host may give an instance another skin class). `selected` is its state;
// `thumbPosition` goes from 0 (off) to 1 (on) and slides to the new state
// when it changes (at once while animations are off).
//
// A tap, Space or Return, or click() flips it and emits clicked();
// setSelected() changes it without clicked(). selectedChanged() follows
// every change. A disabled switch does not flip.
//
// Skin states: "up", "down", "disabled", "upAndSelected",
// "downAndSelected", "disabledAndSelected". When the skin has the parts
// "track" and "thumb", the switch places the thumb along the track: its left
// edge at the track's x plus (track width - thumb width) * thumbPosition,
// its top at 0. Its labels' text style (font and colour) is the switch's own.
class ToggleSwitch : public platform::SkinnableWidget
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(qreal thumbPosition READ thumbPosition WRITE setThumbPosition NOTIFY thumbPositionChanged)

public:
    static constexpr const char* className = "co.velmarik.components::ToggleSwitch";

    explicit ToggleSwitch(QWidget* parent = nullptr);
    ~ToggleSwitch() override;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    qreal thumbPosition() const { return m_thumb; }
    void setThumbPosition(qreal position);

    bool isDown() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // A tap: flips the switch when it is enabled.
    void click();

Q_SIGNALS:
    void selectedChanged(bool selected);
    // The user flipped the switch (isSelected() is the new state).
    void clicked();
    void thumbPositionChanged();

protected:
    QString currentSkinState() const override;
    void attachSkin(platform::Skin* skin) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void slideThumb();
    void placeThumb();
    void setDown(bool down);

    bool m_selected = false;
    bool m_down = false;
    qreal m_thumb = 0;
    QPropertyAnimation* m_slide;
};
