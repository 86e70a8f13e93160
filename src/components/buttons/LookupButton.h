#pragma once

#include "components/buttons/BaseButton.h"

#include <QColor>

class QVariantAnimation;

// The lookup button at the end of a picker field's value row (date,
// selection, many2one): an icon-only BaseButton that draws its face
// itself, as the platform's plain button skin draws it (a rounded fill by
// state, the icon at its icon size in the middle of the 12 by 8 unit
// margins, greyed while disabled; the fill fades between states while
// animations are on), so that a form of many fields makes one widget per
// button instead of a skin with two label parts. It takes a skin only when
// the instance is given a skin class of its own. Its text is not drawn.
class LookupButton : public BaseButton
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor)

public:
    explicit LookupButton(QWidget* parent = nullptr);
    ~LookupButton() override;

    // The fill drawn now.
    QColor fillColor() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Moves the fill to the one of the current state.
    void followState();
    void setFill(const QColor& color);

    QColor m_fill;
    QColor m_target;
    QVariantAnimation* m_fade = nullptr;
};
