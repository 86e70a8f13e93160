#pragma once

#include "platform/Skin.h"

#include <QColor>

class QLabel;

namespace platform {

// The platform's default push-button skin: a rounded rectangle whose fill
// follows the state ("up", "over", "down", "disabled"), an icon part
// "iconDisplay" and a label part "labelDisplay". State changes fade the fill.
class PlainButtonSkin : public Skin
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)

public:
    explicit PlainButtonSkin(QWidget* parent = nullptr);

    QColor fillColor() const;
    void setFillColor(const QColor& color);

    // The fill of each state.
    static QColor fillFor(const QString& state);

protected:
    void applyState(const QString& state) override;
    QAbstractAnimation* createTransition(const QString& from, const QString& to) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_label;
    QColor m_fill;
};

} // namespace platform
