/*
 * Paints a round button from two stacked ellipse widgets and an icon label, and changes its look
 * by state. applyState stores the state's face offset and icon insets, sets the fill and the blur
 * directly, then runs layoutContents, which turns the stored values into pixel geometry. A resize
 * can therefore lay the parts out again without knowing the state.
 */
#include "skins/RoundButtonSkin.h"

#include "platform/Units.h"

#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QPainter>

namespace {
constexpr qreal kBaseBlur = 2;
constexpr qreal kDownBlur = 3;
const QPointF kBaseOffset(0, 0);
const QPointF kDownOffset(3, 3);
// Margins run left, top, right, bottom. In a 48 unit square the icon box is 41 units wide at rest
// (48 - 2 - 5) and 38 when pressed (48 - 2 - 8); its top left corner stays put while its centre
// moves up and left.
const QMargins kBaseIcon(2, 2, 5, 5);
const QMargins kDownIcon(2, 2, 8, 8);
constexpr int kShadowShift = 3;
} // namespace

class RoundButtonSkin::Ellipse : public QWidget
{
public:
    Ellipse(const QColor& color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // The blur needs a margin to spread into.
        const qreal m = platform::dp(kDownBlur);
        // The inset is the larger of the two blur radii, so the ellipse keeps its size when the
        // state changes the blur.
        painter.drawEllipse(QRectF(rect()).adjusted(m, m, -m, -m));
    }

private:
    QColor m_color;
};

// Creation order is stacking order: shadow, face, icon. The blur is built after the shadow because
// it takes the shadow as its parent.
RoundButtonSkin::RoundButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_shadow(new Ellipse(QColor(0, 0, 0, 60), this))
    , m_faceEllipse(new Ellipse(faceFor(QStringLiteral("up")), this))
    , m_icon(new QLabel(this))
    , m_blur(new QGraphicsBlurEffect(m_shadow))
    , m_face(faceFor(QStringLiteral("up")))
    , m_faceOffset(kBaseOffset)
    , m_iconConstraints(kBaseIcon)
{
    m_shadow->setObjectName(QStringLiteral("shadowEllipse"));
    m_faceEllipse->setObjectName(QStringLiteral("faceEllipse"));
    m_blur->setBlurRadius(platform::dp(kBaseBlur));
    m_shadow->setGraphicsEffect(m_blur);
    m_icon->setAlignment(Qt::AlignCenter);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->hide();
    addPart(QStringLiteral("iconDisplay"), m_icon);
    setStates({QStringLiteral("disabled"), QStringLiteral("down"), QStringLiteral("over"), QStringLiteral("up")});
}

RoundButtonSkin::~RoundButtonSkin() = default;

QWidget* RoundButtonSkin::shadowEllipse() const
{
    return m_shadow;
}

QWidget* RoundButtonSkin::faceEllipse() const
{
    return m_faceEllipse;
}

void RoundButtonSkin::setFaceColor(const QColor& color)
{
    // A colour set from outside lasts until the next applyState, which writes the state's own fill
    // over it.
    m_face = color;
    m_faceEllipse->setColor(color);
}

QColor RoundButtonSkin::faceFor(const QString& state)
{
    if (state == QLatin1String("down"))
        return QColor(0x21, 0xB7, 0x99);
    return QColor(255, 255, 255, 30);
}

qreal RoundButtonSkin::blur() const
{
    // The effect holds its radius in pixels, so dividing by the scale gives back design units.
    return m_blur->blurRadius() / platform::Units::scale();
}

QSize RoundButtonSkin::sizeHint() const
{
    return QSize(platform::dpi(48), platform::dpi(48));
}

QSize RoundButtonSkin::minimumSizeHint() const
{
    return QSize(platform::dpi(platform::sizes::kTouchTarget), platform::dpi(platform::sizes::kTouchTarget));
}

void RoundButtonSkin::applyState(const QString& state)
{
    const bool down = state == QLatin1String("down");
    setFaceColor(faceFor(state));
    m_blur->setBlurRadius(platform::dp(down ? kDownBlur : kBaseBlur));
    m_faceOffset = down ? kDownOffset : kBaseOffset;
    m_iconConstraints = down ? kDownIcon : kBaseIcon;
    // The new offset and insets are read only by the layout, so without this call the parts would
    // stay where the previous state put them.
    layoutContents();
}

void RoundButtonSkin::layoutContents()
{
    // The ellipses share a square centred in the skin; the shadow sits a
    // little below and right of the face at rest, which the pressed face
    // moves onto.
    const int side = qMin(width(), height());
    // At one pixel per unit, a 60 by 48 skin gives side 48, origin (6, 0) and ellipses of 45. The
    // shadow lies at (9, 3); the face lies at (6, 0) at rest and at (9, 3) when pressed, covering
    // the shadow exactly.
    const QPoint origin((width() - side) / 2, (height() - side) / 2);
    const int shift = platform::dpi(kShadowShift);
    const int ellipse = qMax(0, side - shift);
    m_shadow->setGeometry(QRect(origin + QPoint(shift, shift), QSize(ellipse, ellipse)));
    const QPoint offset(platform::dpi(int(m_faceOffset.x())), platform::dpi(int(m_faceOffset.y())));
    m_faceEllipse->setGeometry(QRect(origin + offset, QSize(ellipse, ellipse)));
    const QMargins c(platform::dpi(m_iconConstraints.left()), platform::dpi(m_iconConstraints.top()),
                     platform::dpi(m_iconConstraints.right()), platform::dpi(m_iconConstraints.bottom()));
    m_icon->setGeometry(QRect(origin, QSize(side, side)).marginsRemoved(c));
    m_icon->raise();
}
