#pragma once

#include <QLabel>

namespace platform {

// A one-line plain-text label that asks for no width of its own: it takes
// the room its layout leaves and, when its text is longer, shows the text's
// start and an ellipsis. text() stays the whole text, and so does its
// accessible name.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
