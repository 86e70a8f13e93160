/*
 * Docks a pop-up at one side of its layer and slides it by animating its position. The docked and
 * hidden places are worked out anew from the layer's size, so a changed edge, width or inset only
 * needs placeInLayer() again. At most one slide is current, held in m_slide, and a new one first
 * stops the old. When a closing slide ends by itself, it calls finishClosing().
 */
#include "platform/Drawer.h"

#include "platform/Animations.h"
#include "platform/PopupLayer.h"
#include "platform/Units.h"

#include <QPropertyAnimation>

namespace platform {
namespace {
constexpr int kSlideMs = 250;
}

Drawer::Drawer(QWidget* parent)
    : Popup(parent)
    , m_width(dpi(250))
{
    setPlacement(Placement::Manual);
}

Drawer::~Drawer()
{
    // Stopped here, before the base classes are torn down, so that no finished handler can reach a
    // partly destroyed drawer.
    stopSlide();
}

Drawer::Edge Drawer::edge() const
{
    return m_edge;
}

void Drawer::setEdge(Edge edge)
{
    m_edge = edge;
    if (isOpen())
        placeInLayer();
}

int Drawer::drawerWidth() const
{
    return m_width;
}

void Drawer::setDrawerWidth(int pixels)
{
    m_width = qMax(0, pixels);
    if (isOpen())
        placeInLayer();
}

void Drawer::setVerticalInsets(int top, int bottom)
{
    m_insetTop = qMax(0, top);
    m_insetBottom = qMax(0, bottom);
    if (isOpen())
        placeInLayer();
}

bool Drawer::isSliding() const
{
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

// In a 400 x 800 layer, a width of 250 with a top inset of 50 on the right gives x 150, y 50 and
// size 250 x 750. A layer narrower than the drawer limits its width.
QRect Drawer::dockedGeometry() const
{
    const QSize area = layerSize();
    const int w = qMin(m_width, area.width());
    const int h = qMax(0, area.height() - m_insetTop - m_insetBottom);
    return QRect(onLeft() ? 0 : area.width() - w, m_insetTop, w, h);
}

void Drawer::placeInLayer()
{
    if (layerSize().isEmpty())
        return;
    const QRect docked = dockedGeometry();
    // During a slide the animation owns the position, so only the size and the target change;
    // setting the full geometry would make the drawer jump.
    if (isSliding()) {
        resize(docked.size());
        m_slide->setEndValue(m_slidingOut ? hiddenGeometry().topLeft() : docked.topLeft());
        return;
    }
    if (isOpen())
        setGeometry(docked);
}

void Drawer::animateOpen()
{
    stopSlide();
    const QRect docked = dockedGeometry();
    if (!Animations::enabled()) {
        setGeometry(docked);
        return;
    }
    setGeometry(hiddenGeometry());
    slideTo(docked.topLeft(), false);
}

// True promises that finishClosing() follows when the slide ends; false means that no slide was
// started.
bool Drawer::animateClose()
{
    stopSlide();
    if (!Animations::enabled() || !isVisible())
        return false;
    slideTo(hiddenGeometry().topLeft(), true);
    return true;
}

bool Drawer::onLeft() const
{
    const bool rtl = layer() ? layer()->isRightToLeft() : isRightToLeft();
    // Start in a left-to-right layout gives true != false, so left; in a right-to-left layout both
    // are true, so right.
    return (m_edge == Edge::Start) != rtl;
}

QRect Drawer::hiddenGeometry() const
{
    const QRect docked = dockedGeometry();
    const int x = onLeft() ? -docked.width() : layerSize().width();
    return QRect(QPoint(x, docked.y()), docked.size());
}

void Drawer::stopSlide()
{
    if (!m_slide)
        return;
    QPropertyAnimation* slide = m_slide;
    m_slide = nullptr;
    // Disconnected before stop(), so a slide cut short cannot run the handler and finish a closing
    // that was abandoned.
    slide->disconnect(this);
    slide->stop();
}

void Drawer::slideTo(const QPoint& end, bool closing)
{
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setEasingCurve(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    // Starts from the present position, so a drawer closed halfway through opening turns back from
    // there.
    slide->setStartValue(pos());
    slide->setEndValue(end);
    m_slide = slide;
    m_slidingOut = closing;
    connect(slide, &QAbstractAnimation::finished, this, [this, closing] {
        // Cleared first, so isSliding() is already false for whatever finishClosing() sets off.
        m_slide = nullptr;
        if (closing)
            finishClosing();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace platform
