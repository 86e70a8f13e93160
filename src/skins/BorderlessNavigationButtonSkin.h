#pragma once

#include "platform/Skin.h"

#include <QPointer>

class QLabel;

// The scan button's skin: a transparent navigation-button look with the
// button's icon ("iconDisplay") and its label ("labelDisplay", left-aligned,
// without a shadow copy), and no border: the border graphic, the one of
// the state ("down" takes the down graphic, every other state the up one),
// is always laid out at 0 by 0 at (0, 0). Both border graphics are
// assets.mobile.BorderlessNavigationButtonSkin. States "disabled", "down",
// "over", "up".
class BorderlessNavigationButtonSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::BorderlessNavigationButtonSkin";

    explicit BorderlessNavigationButtonSkin(QWidget* parent = nullptr);
    ~BorderlessNavigationButtonSkin() override;

    // The class names of the up and the down border graphic.
    QString upBorderSkin() const { return m_upBorderSkin; }
    QString downBorderSkin() const { return m_downBorderSkin; }
    // The border graphic shown now (null when its class is unknown).
    QWidget* border() const { return m_border; }
    // Whether the border now is the down graphic.
    bool isDownBorder() const { return m_borderIsDown; }
    QLabel* labelDisplay() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void applyState(const QString& state) override;
    void layoutContents() override;

private:
    void chooseBorder(bool down);

    QLabel* m_icon;
    QLabel* m_label;
    QString m_upBorderSkin;
    QString m_downBorderSkin;
    QPointer<QWidget> m_border;
    QPointer<QWidget> m_upBorder;
    QPointer<QWidget> m_downBorder;
    bool m_borderIsDown = false;
};
