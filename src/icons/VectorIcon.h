#pragma once

#include <QSvgWidget>

namespace icons {

// A vector picture drawn from an SVG resource. Its natural size is the
// picture's view box in design units; shown at another size the drawing scales to fit,
// keeping its proportions.
class VectorIcon : public QSvgWidget
{
    Q_OBJECT

public:
    VectorIcon(const QString& resource, const QSize& viewBox, QWidget* parent = nullptr);

    QSize viewBox() const { return m_viewBox; }
    QSize sizeHint() const override;

private:
    QSize m_viewBox;
};

} // namespace icons
