#pragma once

#include "platform/Skin.h"

#include <QColor>
#include <QMargins>

class QGraphicsBlurEffect;
class QLabel;

// A skin for BaseButton hosts: the button's icon ("iconDisplay"; no label)
// on two ellipses, a soft shadow (the first ellipse, blurred) and the face
// (the second ellipse, with a solid fill). States "disabled", "down",
// "over", "up", starting in "disabled"; "over" and "disabled" look like
// "up". In "down" the face turns 0x21B799 and shifts to (3, 3), the blur
// goes to 3 by 3 and the icon box is inset 2 units from the left and top
// and 8 from the right and bottom. Lengths are design units.
class RoundButtonSkin : public platform::Skin
{
    Q_OBJECT
    Q_PROPERTY(QColor faceColor READ faceColor WRITE setFaceColor)

public:
    static constexpr const char* className = "co.velmarik.skins::RoundButtonSkin";

    explicit RoundButtonSkin(QWidget* parent = nullptr);
    ~RoundButtonSkin() override;

    QColor faceColor() const { return m_face; }
    void setFaceColor(const QColor& color);

    // The face's fill in a state.
    static QColor faceFor(const QString& state);

    // What the state sets now: the face's offset, the blur and the icon's
    // constraints (left, top, right, bottom insets), in design units.
    QPointF faceOffset() const { return m_faceOffset; }
    qreal blur() const;
    QMargins iconConstraints() const { return m_iconConstraints; }
    QWidget* shadowEllipse() const;
    QWidget* faceEllipse() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void applyState(const QString& state) override;
    void layoutContents() override;

private:
    class Ellipse;

    Ellipse* m_shadow;
    Ellipse* m_faceEllipse;
    QLabel* m_icon;
    QGraphicsBlurEffect* m_blur;
    QColor m_face;
    QPointF m_faceOffset;
    QMargins m_iconConstraints;
};
