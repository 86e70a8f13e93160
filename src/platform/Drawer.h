#pragma once

#include "platform/Popup.h"

#include <QPointer>

class QPropertyAnimation;

namespace platform {

// A pop-up docked at the start or end edge of the window (the left or right
// edge, by the layout direction): a given width, the window's full height
// less the vertical insets. It slides in when it opens and out when it
// closes (at once while animations are off).
class Drawer : public Popup
{
    Q_OBJECT

public:
    enum class Edge { Start, End };
    Q_ENUM(Edge)

    explicit Drawer(QWidget* parent = nullptr);
    ~Drawer() override;

    Edge edge() const;
    void setEdge(Edge edge);
    int drawerWidth() const;
    void setDrawerWidth(int pixels);
    // Space left free above and below the drawer.
    void setVerticalInsets(int top, int bottom);

    bool isSliding() const;
    // Where the drawer sits while open, in the window's coordinates.
    QRect dockedGeometry() const;

protected:
    void placeInLayer() override;
    void animateOpen() override;
    bool animateClose() override;

private:
    bool onLeft() const;
    QRect hiddenGeometry() const;
    void stopSlide();
    void slideTo(const QPoint& end, bool closing);

    Edge m_edge = Edge::Start;
    int m_width;
    int m_insetTop = 0;
    int m_insetBottom = 0;
    QPointer<QPropertyAnimation> m_slide;
    bool m_slidingOut = false;
};

} // namespace platform
