/*
 * Renders one SVG resource at whatever size the caller gives, through paintInto, which serves both
 * the widget's own paint event and callers with their own painter.
 */
#include "skins/OdooToggleSwitch_contentShadow.h"

#include "platform/Units.h"

#include <QPainter>
#include <QSvgRenderer>

OdooToggleSwitch_contentShadow::OdooToggleSwitch_contentShadow(QWidget* parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(QString::fromLatin1(resource), this))
{
    // Lets the drawing stretch to bounds of other proportions than 142 to 56.
    m_renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

OdooToggleSwitch_contentShadow::~OdooToggleSwitch_contentShadow() = default;

void OdooToggleSwitch_contentShadow::paintInto(QPainter& painter, const QRectF& bounds) const
{
    // An unloadable resource or empty bounds draws nothing.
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
