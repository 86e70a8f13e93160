/*
 * Draws a toggle switch whose bands and labels slide along with the thumb. layoutContents() works
 * out the rectangles in design units and stores them in m_rects, which painting, widget placement
 * and layoutRect() read; moveSlidingContent() updates the two sliding entries when the host's
 * thumb position changes. The part widgets are made late, by ensureParts(), and stay hidden: they
 * hold geometry, text and style, while drawContents() does the painting. The skin itself paints
 * only the frame, and its child Contents paints the rest above it.
 */
#include "skins/OdooToggleSwitchSkin.h"

#include "components/ToggleSwitch.h"
#include "platform/Units.h"
#include "skins/LabelDisplayComponent.h"
#include "skins/OdooToggleSwitch_contentShadow.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
const QColor kOnBand(0xB4, 0x58, 0x9B);
const QColor kOffBand(0xCC, 0xCC, 0xCC);
const QColor kRimTop(0x47, 0x47, 0x47);
const QColor kRimBottom(0x6B, 0x6B, 0x6B);
const QColor kThumbFace(0x99, 0x99, 0x99);

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QPainterPath capsule(const QRectF& rect, qreal cornerEllipse)
{
    QPainterPath path;
    // cornerEllipse is a diameter but addRoundedRect() takes radii, so 20 gives corners of radius
    // 10.
    path.addRoundedRect(rect, cornerEllipse / 2, cornerEllipse / 2);
    return path;
}

// A part inside the contents layer: it has a place but draws nothing of its own.
QWidget* element(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->hide();
    return w;
}
} // namespace

// The isolated layer that holds every part but the frame and draws them in
// their stacking order.
class OdooToggleSwitchSkin::Contents : public QWidget
{
public:
    Contents(OdooToggleSwitchSkin* skin)
        : QWidget(skin)
        , m_skin(skin)
    {
        setObjectName(QStringLiteral("contents"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The parts are drawn into a transparent image first because drawContents() erases the
        // area under the thumb; done directly on the widget, that would erase the frame beneath
        // too. It also applies m_alpha once to the finished picture, so overlapping parts do not
        // show through each other when disabled.
        const qreal dpr = devicePixelRatioF();
        QImage layer((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            // The widget sits on whole pixels; the layout's origin may not.
            const QRectF r = m_skin->layoutRect(QStringLiteral("contents"));
            const qreal s = platform::Units::scale();
            // Adds back the fraction lost in the widget's position: at scale 1.5, contents
            // starting at 1 unit belong at 1.5 pixels, the widget sits at 1, and the drawing moves
            // by 0.5.
            lp.translate(r.x() * s - pos().x(), r.y() * s - pos().y());
            lp.scale(s, s);
            m_skin->drawContents(lp);
        }
        QPainter painter(this);
        painter.setOpacity(m_skin->m_alpha);
        painter.drawImage(QPointF(0, 0), layer);
    }

private:
    OdooToggleSwitchSkin* m_skin;
};

OdooToggleSwitchSkin::OdooToggleSwitchSkin(QWidget* parent)
    : OdooToggleSwitchSkin(QStringLiteral("YES"), QStringLiteral("NO"), parent)
{
}

OdooToggleSwitchSkin::OdooToggleSwitchSkin(const QString& selectedLabel, const QString& unselectedLabel,
                                           QWidget* parent)
    : Skin(parent)
    , m_selectedLabel(selectedLabel)
    , m_unselectedLabel(unselectedLabel)
{
    setStates({QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("disabled"),
               QStringLiteral("upAndSelected"), QStringLiteral("downAndSelected"),
               QStringLiteral("disabledAndSelected")});
    // Made at once, unlike the parts inside it, because applyState() and moveSlidingContent() use
    // it without a null check.
    m_contents = new Contents(this);
    addPart(QStringLiteral("contents"), m_contents);
    // Before any layout the bands and labels are at the off position.
    m_rects.insert(QStringLiteral("slidingContentBackground"), QRectF());
    m_rects.insert(QStringLiteral("slidingContentForeground"), QRectF());
}

OdooToggleSwitchSkin::~OdooToggleSwitchSkin() = default;

QWidget* OdooToggleSwitchSkin::track() const
{
    ensureParts();
    return m_track;
}

QWidget* OdooToggleSwitchSkin::thumb() const
{
    ensureParts();
    return m_thumb;
}

LabelDisplayComponent* OdooToggleSwitchSkin::selectedLabelDisplay() const
{
    ensureParts();
    return m_selectedLabelDisplay;
}

LabelDisplayComponent* OdooToggleSwitchSkin::unselectedLabelDisplay() const
{
    ensureParts();
    return m_unselectedLabelDisplay;
}

void OdooToggleSwitchSkin::ensureParts() const
{
    // m_track stands for the whole set, since createParts() makes all parts together. The cast
    // lets const getters, sizeHint() and painting create them on first need.
    if (!m_track)
        const_cast<OdooToggleSwitchSkin*>(this)->createParts();
}

void OdooToggleSwitchSkin::createParts()
{
    m_slidingContentBackground = element(QStringLiteral("slidingContentBackground"), m_contents);
    m_slidingContentOverlay = new OdooToggleSwitch_contentShadow(m_contents);
    m_slidingContentOverlay->setObjectName(QStringLiteral("slidingContentOverlay"));
    m_slidingContentOverlay->hide();
    m_slidingContentForeground = element(QStringLiteral("slidingContentForeground"), m_contents);
    m_selectedLabelDisplay = new LabelDisplayComponent(m_slidingContentForeground);
    m_selectedLabelDisplay->setObjectName(QStringLiteral("selectedLabelDisplay"));
    m_unselectedLabelDisplay = new LabelDisplayComponent(m_slidingContentForeground);
    m_unselectedLabelDisplay->setObjectName(QStringLiteral("unselectedLabelDisplay"));
    m_track = element(QStringLiteral("track"), m_contents);
    m_thumb = element(QStringLiteral("thumb"), m_contents);
    m_thumbEraseOverlay = element(QStringLiteral("thumbEraseOverlay"), m_thumb);
    m_thumbContent = element(QStringLiteral("thumbContent"), m_thumb);
    m_mask = element(QStringLiteral("mask"), m_contents);

    m_selectedLabelDisplay->setText(m_selectedLabel);
    m_unselectedLabelDisplay->setText(m_unselectedLabel);

    addPart(QStringLiteral("track"), m_track);
    addPart(QStringLiteral("thumb"), m_thumb);
    addPart(QStringLiteral("selectedLabelDisplay"), m_selectedLabelDisplay);
    addPart(QStringLiteral("unselectedLabelDisplay"), m_unselectedLabelDisplay);
    addPart(QStringLiteral("slidingContentBackground"), m_slidingContentBackground);
    addPart(QStringLiteral("slidingContentOverlay"), m_slidingContentOverlay);
    addPart(QStringLiteral("slidingContentForeground"), m_slidingContentForeground);
    addPart(QStringLiteral("mask"), m_mask);

    // Made after a layout pass: put where that pass would have put them,
    // and let the host place the thumb.
    if (m_rects.contains(QStringLiteral("track"))) {
        // The "track" entry is written only by layoutContents(), so its presence shows that a pass
        // has run; without it the first pass does the placing.
        placeParts();
        moveSlidingContent();
        Q_EMIT layoutCompleted();
    }
}

qreal OdooToggleSwitchSkin::labelWidth(const QString& text) const
{
    // As LabelDisplayComponent measures: its text field takes the switch's
    // text style.
    return std::ceil(QFontMetricsF(font()).horizontalAdvance(text));
}

QString OdooToggleSwitchSkin::shownLabel() const
{
    auto* h = qobject_cast<ToggleSwitch*>(hostComponent());
    return h && h->isSelected() ? m_selectedLabel : m_unselectedLabel;
}

QRectF OdooToggleSwitchSkin::layoutRect(const QString& part) const
{
    // The thumb has no entry in m_rects; its place follows the host's position at each call. With
    // a track 100 wide, a thumb 40 wide and position 0.5, x is (100 - 40) * 0.5 = 30. Other names
    // give the stored rectangle, or an empty one if there is none.
    if (part == QLatin1String("thumb")) {
        const QRectF track = m_rects.value(QStringLiteral("track"));
        const qreal x = track.x() + (track.width() - layoutThumbWidth) * thumbPosition();
        return QRectF(x, 0, layoutThumbWidth, layoutThumbHeight);
    }
    return m_rects.value(part);
}

QSizeF OdooToggleSwitchSkin::innerSize() const
{
    // Converts pixels to design units and never goes below the thumb's size, so the thumb's
    // travel, width less thumb width, cannot turn negative.
    const qreal s = platform::Units::scale();
    return QSizeF(qMax(width() / s - 2 * layoutBorderSize, layoutThumbWidth),
                  qMax(height() / s - 2 * layoutBorderSize, layoutThumbHeight));
}

qreal OdooToggleSwitchSkin::thumbPosition() const
{
    auto* h = qobject_cast<ToggleSwitch*>(hostComponent());
    return h ? h->thumbPosition() : 0.0;
}

QSize OdooToggleSwitchSkin::sizeHint() const
{
    const qreal s = platform::Units::scale();
    // A theme font for labels would make the text fields' style differ from
    // the switch's: measure the fields themselves then.
    if (!m_track && QApplication::font("QLabel") != QApplication::font())
        ensureParts();
    // Both ways of measuring give pixels, hence the division by the scale. The wider label counts,
    // so the hint does not change when the switch is toggled.
    const qreal labels = (m_track ? qMax(m_selectedLabelDisplay->preferredSize().width(),
                                         m_unselectedLabelDisplay->preferredSize().width())
                                  : qMax(labelWidth(m_selectedLabel), labelWidth(m_unselectedLabel)))
                       / s;
    // These are the same terms that layoutContents() subtracts to get boxWidth, so at this width
    // the label box is just as wide as the wider label. A term changed here must change there too.
    const qreal w = layoutThumbWidth + labels + layoutInnerPadding + layoutOuterPadding + 2 * layoutBorderSize;
    const qreal h = layoutThumbHeight + 2 * layoutBorderSize;
    return QSize(int(std::ceil(w * s)), int(std::ceil(h * s)));
}

QSize OdooToggleSwitchSkin::minimumSizeHint() const
{
    // Leaves room for the thumb and border only; at this width the label boxes have no room and
    // the labels are not drawn.
    const qreal s = platform::Units::scale();
    return QSize(int(std::ceil((layoutThumbWidth + 2 * layoutBorderSize) * s)),
                 int(std::ceil((layoutThumbHeight + 2 * layoutBorderSize) * s)));
}

void OdooToggleSwitchSkin::applyState(const QString& state)
{
    m_alpha = state.contains(QLatin1String("disabled")) ? 0.5 : 1.0;
    update();
    m_contents->update();
}

void OdooToggleSwitchSkin::hostChanged(QWidget* previous, QWidget* current)
{
    // Drops every connection from the former switch to this skin, so that it no longer moves the
    // bands.
    if (m_subscribed)
        disconnect(m_subscribed, nullptr, this, nullptr);
    m_subscribed = nullptr;
    Q_UNUSED(previous);
    if (auto* toggle = qobject_cast<ToggleSwitch*>(current)) {
        m_subscribed = toggle;
        connect(toggle, &ToggleSwitch::thumbPositionChanged, this, &OdooToggleSwitchSkin::moveSlidingContent);
    }
    moveSlidingContent();
}

void OdooToggleSwitchSkin::place(QWidget* part, const QRectF& rect)
{
    // Widgets land on whole pixels, whereas drawContents() uses the exact values in m_rects, so
    // the two can differ by a fraction of a pixel.
    const qreal s = platform::Units::scale();
    part->setGeometry(QRectF(rect.topLeft() * s, rect.size() * s).toRect());
}

void OdooToggleSwitchSkin::layoutContents()
{
    // Fills m_rects first, because placeParts() and moveSlidingContent() read the track's width
    // from it. "contents" and "frame" are relative to the skin, the label boxes to the sliding
    // foreground, and the other rectangles to the contents.
    const QSizeF inner = innerSize();
    const qreal W = inner.width();
    const qreal H = inner.height();
    const qreal tw = layoutThumbWidth;
    const qreal th = layoutThumbHeight;
    const qreal s = platform::Units::scale();

    // The capsule, centred vertically.
    const QRectF contents(layoutBorderSize, layoutBorderSize + (H - th) / 2, W, th);
    m_rects.insert(QStringLiteral("contents"), contents);
    m_contents->setGeometry(QRectF(contents.topLeft() * s, contents.size() * s).toAlignedRect());
    // The frame reaches one border beyond the contents on each side: with H 50, th 30 and a border
    // of 2, the contents start at y 12 and the frame at y 10 with height 34.
    m_rects.insert(QStringLiteral("frame"), QRectF(0, (H - th) / 2, W + 2 * layoutBorderSize,
                                                   th + 2 * layoutBorderSize));

    // layoutTrack, layoutSlidingContent, layoutMask
    m_rects.insert(QStringLiteral("track"), QRectF(0, 0, W, th));
    // For example, with W 100, tw 40, inner padding 6 and outer padding 4, boxWidth is 50. The off
    // label spans 46 to 96, right of a thumb resting at 0 to 40. The on label spans -56 to -6, out
    // of sight until the full slide of 60 brings it to 4 to 54, left of the thumb at 60.
    const qreal boxWidth = W - tw - layoutInnerPadding - layoutOuterPadding;
    m_rects.insert(QStringLiteral("selectedLabelDisplay"), QRectF(tw - W + layoutOuterPadding, 0, boxWidth, th));
    m_rects.insert(QStringLiteral("unselectedLabelDisplay"), QRectF(tw + layoutInnerPadding, 0, boxWidth, th));
    m_rects.insert(QStringLiteral("slidingContentOverlay"), QRectF(0, 0, W, th));
    m_rects.insert(QStringLiteral("mask"), QRectF(0, 0, W, th));
    placeParts();
    moveSlidingContent();
    update();
    m_contents->update();
}

void OdooToggleSwitchSkin::placeParts()
{
    if (!m_track)
        return;
    const qreal tw = layoutThumbWidth;
    const qreal th = layoutThumbHeight;
    const qreal W = m_rects.value(QStringLiteral("track")).width();
    const qreal s = platform::Units::scale();

    // layoutTrack, layoutThumb
    place(m_track, m_rects.value(QStringLiteral("track")));
    // Only the size is set here. The thumb's painted place comes from layoutRect(), and the
    // sliding parts get theirs from moveSlidingContent(), which therefore has to follow.
    m_thumb->resize(QSizeF(tw * s, th * s).toSize());
    m_thumbEraseOverlay->setGeometry(m_thumb->rect());
    m_thumbContent->setGeometry(m_thumb->rect());

    // layoutSlidingContent
    for (LabelDisplayComponent* display : {m_selectedLabelDisplay, m_unselectedLabelDisplay}) {
        const QRectF box = m_rects.value(display->objectName());
        // On a narrow switch the box width is negative. The widget gets 0 instead, while m_rects
        // keeps the negative value, by which drawContents() skips the label.
        place(display, QRectF(box.topLeft(), box.size().expandedTo(QSizeF(0, 0))));
        display->layoutIn(qMax<qreal>(0, box.width()) * s, box.height() * s);
    }
    m_slidingContentForeground->resize(QSizeF(W * s, th * s).toSize());
    m_slidingContentBackground->resize(QSizeF(W * s, th * s).toSize());
    place(m_slidingContentOverlay, m_rects.value(QStringLiteral("slidingContentOverlay")));

    // layoutMask
    place(m_mask, m_rects.value(QStringLiteral("mask")));
}

void OdooToggleSwitchSkin::moveSlidingContent()
{
    // Without a host the last offset stays. A call before the first layout works from an empty
    // track, and the layout pass later replaces the result.
    if (!hostComponent())
        return;
    const QRectF track = m_rects.value(QStringLiteral("track"));
    const qreal x = (track.width() - layoutThumbWidth) * thumbPosition() + track.x();
    const QRectF at(x, 0, track.width(), layoutThumbHeight);
    m_rects.insert(QStringLiteral("slidingContentBackground"), at);
    m_rects.insert(QStringLiteral("slidingContentForeground"), at);
    const qreal s = platform::Units::scale();
    if (m_track) {
        m_slidingContentBackground->move(QPointF(x * s, 0).toPoint());
        m_slidingContentForeground->move(QPointF(x * s, 0).toPoint());
    }
    m_contents->update();
}

void OdooToggleSwitchSkin::drawContents(QPainter& painter) const
{
    const qreal W = m_rects.value(QStringLiteral("track")).width();
    const qreal tw = layoutThumbWidth;
    const qreal th = layoutThumbHeight;
    const qreal ce = layoutCornerEllipseSize;
    const qreal sw = layoutStrokeWeight;
    const qreal s = platform::Units::scale();
    // True until the first layout pass; returning here also avoids creating the parts too early.
    if (W <= 0)
        return;
    // The labels' shortened texts and the shade are the parts'.
    ensureParts();

    // drawMask: everything is clipped to the capsule.
    painter.setClipPath(capsule(QRectF(0, 0, W, th), ce));

    // drawSlidingContent
    const QPointF slide = m_rects.value(QStringLiteral("slidingContentBackground")).topLeft();
    painter.save();
    painter.translate(slide);
    painter.setPen(Qt::NoPen);
    // The bands meet at tw / 2, the middle of the thumb, so the thumb hides the joint at every
    // position. With W 100 and tw 40, the on band spans -60 to 20 and the off band 20 to 100; slid
    // by 60 they span 0 to 80 and 80 to 160, and the clip cuts the excess.
    painter.fillRect(QRectF(tw - W, 0, W - tw / 2, th), kOnBand);
    painter.fillRect(QRectF(tw / 2, 0, W - tw / 2, th), kOffBand);
    painter.restore();

    // The shade does not slide.
    m_slidingContentOverlay->paintInto(painter, QRectF(0, 0, W, th));

    // The labels ride with the bands.
    painter.save();
    painter.translate(m_rects.value(QStringLiteral("slidingContentForeground")).topLeft());
    for (LabelDisplayComponent* display : {m_selectedLabelDisplay, m_unselectedLabelDisplay}) {
        const QRectF box = m_rects.value(display->objectName());
        const QRectF field = display->fieldRect();
        if (box.width() <= 0 || field.width() <= 0)
            continue;
        painter.setFont(display->textField()->font());
        painter.setPen(display->textField()->palette().color(QPalette::WindowText));
        // The box is in design units but fieldRect() is in pixels, so only the field is divided by
        // s. The scale(1 / s) below then undoes the layer's scale, because the font is already
        // sized for pixels and would otherwise be enlarged twice.
        const QRectF inBox(box.x() + field.x() / s, box.y() + field.y() / s, field.width() / s, field.height() / s);
        painter.save();
        painter.translate(inBox.topLeft());
        painter.scale(1 / s, 1 / s);
        painter.drawText(QRectF(0, 0, field.width(), field.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         display->shownText());
        painter.restore();
    }
    painter.restore();

    // drawTrack
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path is inset by half the stroke; otherwise the clip
    // would cut off the outer half.
    painter.setPen(QPen(withAlpha(Qt::black, 0.3), sw));
    painter.drawPath(capsule(QRectF(sw / 2, sw / 2, W - sw, th - sw), ce - sw / 2));

    // drawThumb: cut the thumb's capsule out of the layer, then its art.
    painter.save();
    painter.translate(layoutRect(QStringLiteral("thumb")).topLeft());
    painter.setPen(Qt::NoPen);
    // DestinationOut removes the bands, labels and outline under the thumb. Only the brush's alpha
    // matters, so opaque black clears fully. The mode must return to SourceOver before the rim is
    // drawn.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setBrush(Qt::black);
    painter.drawPath(capsule(QRectF(0, 0, tw, th), ce));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QLinearGradient rim(0, 0, 0, th);
    rim.setColorAt(0, kRimTop);
    rim.setColorAt(1, kRimBottom);
    painter.setBrush(rim);
    painter.drawPath(capsule(QRectF(0, 0, tw, th), ce));
    painter.setBrush(kThumbFace);
    // Covers the rim except for a ring sw wide: a 40 wide thumb with sw 2 gets a face 36 wide. The
    // corner diameter shrinks by 2 * sw to keep the curves concentric.
    painter.drawPath(capsule(QRectF(sw, sw, tw - 2 * sw, th - 2 * sw), ce - 2 * sw));
    painter.restore();
}

void OdooToggleSwitchSkin::paintEvent(QPaintEvent*)
{
    // The frame, beneath the contents.
    const qreal s = platform::Units::scale();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    painter.scale(s, s);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(Qt::white, 0.3));
    // Before the first layout there is no "frame" entry and nothing is drawn. When disabled, the
    // white at 0.3 comes out at 0.3 * 0.5 = 0.15.
    painter.drawPath(capsule(m_rects.value(QStringLiteral("frame")), layoutCornerEllipseSize + layoutBorderSize));
}
