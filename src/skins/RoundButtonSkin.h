#pragma once

#include "platform/Skin.h"

#include <QColor>

class QLabel;

// A skin for BaseButton hosts: a round face with the button's icon in the
// middle ("iconDisplay") and an optional caption beside it
// ("labelDisplay"). States "up", "over", "down", "disabled"; the face's fill
// follows the state and fades between them.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void applyState(const QString& state) override;
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_label;
    QColor m_face;
};
