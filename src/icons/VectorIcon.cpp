/*
 * Shared base of the icon widgets: each subclass passes its SVG resource and view box, and this
 * class handles scaling, mouse input and the natural size.
 */
#include "icons/VectorIcon.h"

#include "platform/Units.h"

#include <QSvgRenderer>

namespace icons {

VectorIcon::VectorIcon(const QString& resource, const QSize& viewBox, QWidget* parent)
    : QSvgWidget(resource, parent)
    , m_viewBox(viewBox)
{
    // Without this the renderer would stretch the drawing to fill a widget of other proportions.
    renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    // Clicks pass through to the widget beneath, so an icon placed on a button does not swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Converts the design units through platform::dpi() on each call, for width and height separately.
QSize VectorIcon::sizeHint() const
{
    return QSize(platform::dpi(m_viewBox.width()), platform::dpi(m_viewBox.height()));
}

} // namespace icons
