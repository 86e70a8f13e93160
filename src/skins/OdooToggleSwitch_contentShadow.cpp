/*
 * Draws one SVG resource stretched over a rectangle, either as a widget's own painting or into a
 * painter supplied by a caller. Both routes end in paintInto, and the instances borrow one shared
 * renderer, so the drawing is parsed once.
 */
#include "skins/OdooToggleSwitch_contentShadow.h"

#include "platform/Units.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace {

// The drawing is the same for every switch: read once, kept with the
// application.
QSvgRenderer* sharedRenderer()
{
    // The guarded pointer turns null when the application deletes the renderer as its child, so a
    // later call builds a new one instead of returning a dangling pointer.
    static QPointer<QSvgRenderer> renderer;
    if (!renderer) {
        renderer = new QSvgRenderer(QString::fromLatin1(OdooToggleSwitch_contentShadow::resource),
                                    QCoreApplication::instance());
        renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    }
    return renderer;
}

} // namespace

OdooToggleSwitch_contentShadow::OdooToggleSwitch_contentShadow(QWidget* parent)
    : QWidget(parent)
    , m_renderer(sharedRenderer())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

OdooToggleSwitch_contentShadow::~OdooToggleSwitch_contentShadow() = default;

void OdooToggleSwitch_contentShadow::paintInto(QPainter& painter, const QRectF& bounds) const
{
    if (m_renderer->isValid() && !bounds.isEmpty())
        m_renderer->render(&painter, bounds);
}

QSize OdooToggleSwitch_contentShadow::sizeHint() const
{
    return QSize(platform::dpi(viewBox().width()), platform::dpi(viewBox().height()));
}

void OdooToggleSwitch_contentShadow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInto(painter, QRectF(rect()));
}
