/*
 * Draws a rounded surface behind a content group, coloured by the host's backgroundColor and
 * backgroundAlpha properties. Two child rectangles, a fill and an outline, ask the skin for its
 * colour and radius whenever they paint. Host property changes arrive through an event filter and
 * cause a new layout, which refreshes the rectangles. Closed states hide the chrome; chromeFade()
 * animates its opacity between open and closed, and applyState() sets the settled look. Dimming
 * for "disabled" is a separate effect on the whole skin.
 */
#include "skins/ChromeSkin.h"

#include "platform/Animations.h"
#include "platform/Units.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
bool isClosed(const QString& state)
{
    return state == QLatin1String("closed") || state == QLatin1String("disabledAndClosed");
}
} // namespace

// One rectangle of the chrome: the background (filled with the skin's
// bgFill) or the outline over it.
class ChromeSkin::Rect : public QWidget
{
public:
    Rect(ChromeSkin* skin, bool outline, QWidget* parent)
        : QWidget(parent)
        , m_skin(skin)
        , m_outline(outline)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor fill = m_skin->backgroundFill();
        // Invalid means there is nothing to draw: the chrome is closed, there is no host, or the
        // host has no colour.
        if (!fill.isValid())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = platform::dp(m_skin->cornerRadius());
        if (m_outline) {
            // Keeps the surface apart from a background of its own colour.
            QColor line(0, 0, 0);
            // The outline fades along with the fill: a fill at alpha 0.5 gets a line at 0.09.
            line.setAlphaF(0.18 * fill.alphaF());
            painter.setPen(QPen(line, 1));
            painter.setBrush(Qt::NoBrush);
            // Half a pixel inward centres the 1 pixel pen on the edge pixels, so the line is
            // neither cut off nor smeared over two rows.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    ChromeSkin* m_skin;
    bool m_outline;
};

ChromeSkin::ChromeSkin(uint radius, int contentInset, QWidget* parent)
    : Skin(parent)
    , m_chrome(new QWidget(this))
    , m_background(new Rect(this, false, m_chrome))
    , m_second(new Rect(this, true, m_chrome))
    , m_contentGroup(new QWidget(m_chrome))
    , m_radius(radius)
{
    m_chrome->setObjectName(QStringLiteral("chrome"));
    m_background->setObjectName(QStringLiteral("background"));
    // The surface keeps its size while the chrome is hidden.
    QSizePolicy policy = m_chrome->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_chrome->setSizePolicy(policy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_chrome);
    m_chromeLayout = new QVBoxLayout(m_chrome);
    const int inset = platform::dpi(contentInset);
    m_chromeLayout->setContentsMargins(inset, inset, inset, inset);
    m_chromeLayout->setSpacing(0);
    m_chromeLayout->addWidget(m_contentGroup);
    auto* groupLayout = new QVBoxLayout(m_contentGroup);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    // The order matters: the outline goes to the bottom first, then the background goes below it.
    // From back to front this gives background, outline, content group.
    m_second->lower();
    m_background->lower();
    addPart(QStringLiteral("chrome"), m_chrome);
    addPart(QStringLiteral("background"), m_background);
    addPart(QStringLiteral("contentGroup"), m_contentGroup);
    setStates({QStringLiteral("normal"), QStringLiteral("disabled"), QStringLiteral("closed"),
               QStringLiteral("disabledAndClosed")});
}

ChromeSkin::~ChromeSkin() = default;

QWidget* ChromeSkin::background() const
{
    return m_background;
}

QWidget* ChromeSkin::secondRect() const
{
    return m_second;
}

void ChromeSkin::setRadius(uint radius)
{
    if (radius == m_radius)
        return;
    const uint old = m_radius;
    // Stored before the signal, so listeners that read the radius get the new one.
    m_radius = radius;
    update();
    Q_EMIT propertyChange(QStringLiteral("radius"), old, radius);
}

QString ChromeSkin::stateGroup(const QString& state)
{
    // Both closed states share one group; an open state has none and gives an empty string.
    return isClosed(state) ? QStringLiteral("closedGroup") : QString();
}

QColor ChromeSkin::hostFill() const
{
    QWidget* host = hostComponent();
    if (!host)
        return {};
    QColor color = host->property("backgroundColor").value<QColor>();
    if (!color.isValid())
        return {};
    const QVariant alpha = host->property("backgroundAlpha");
    // backgroundAlpha replaces any alpha within the colour itself. Left unset it means opaque;
    // values out of range are clamped, so 1.5 becomes 1.
    color.setAlphaF(alpha.isValid() ? qBound(0.0, alpha.toReal(), 1.0) : 1.0);
    return color;
}

QColor ChromeSkin::backgroundFill() const
{
    if (!m_chromeVisible)
        return {};
    return hostFill();
}

qreal ChromeSkin::skinOpacity() const
{
    return m_fade ? m_fade->opacity() : 1.0;
}

void ChromeSkin::setChromeOpacity(qreal opacity)
{
    m_chromeOpacity = qBound(0.0, opacity, 1.0);
    // At full opacity the effect is removed rather than set to 1, which spares the chrome from
    // being rendered through an offscreen pixmap.
    if (m_chromeOpacity >= 1.0) {
        if (m_chromeFade) {
            m_chrome->setGraphicsEffect(nullptr); // deletes the effect
            // The effect was deleted by the call above, so the pointer must not keep its address.
            m_chromeFade = nullptr;
        }
        return;
    }
    if (!m_chromeFade) {
        m_chromeFade = new QGraphicsOpacityEffect(m_chrome);
        m_chrome->setGraphicsEffect(m_chromeFade);
    }
    m_chromeFade->setOpacity(m_chromeOpacity);
}

void ChromeSkin::applyState(const QString& state)
{
    m_chromeVisible = !isClosed(state);
    m_chrome->setVisible(m_chromeVisible);
    // Drops whatever opacity a fade left behind; a closed chrome is hidden by visibility, not by
    // opacity.
    setChromeOpacity(1.0);
    // "disabledAndClosed" is not dimmed. This effect sits on the skin and the fade's on the
    // chrome, because a widget holds just one graphics effect.
    const bool dimmed = state == QLatin1String("disabled");
    if (dimmed && !m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        m_fade->setOpacity(0.5);
        setGraphicsEffect(m_fade);
    } else if (!dimmed && m_fade) {
        setGraphicsEffect(nullptr); // deletes the effect
        m_fade = nullptr;
    }
    updateBackground();
    update();
}

QAbstractAnimation* ChromeSkin::chromeFade(const QString& from, const QString& to)
{
    // "normal" <-> "closed" and "disabled" <-> "disabledAndClosed".
    const bool closing = !isClosed(from) && isClosed(to);
    const bool opening = isClosed(from) && !isClosed(to);
    const bool sameEnabling = from.startsWith(QLatin1String("disabled")) == to.startsWith(QLatin1String("disabled"));
    // Fades only when open turns to closed or back with the same enabling. "normal" to
    // "disabledAndClosed" changes both, so it gets no fade.
    if ((!closing && !opening) || !sameEnabling)
        return nullptr;
    // The chrome must be visible during the fade either way; while this flag is false
    // backgroundFill() is invalid and the rectangles paint nothing.
    m_chromeVisible = true;
    m_chrome->setVisible(true);
    auto* fade = new QPropertyAnimation(this, "chromeOpacity", this);
    fade->setDuration(platform::Animations::duration(150));
    // Closing starts from the present opacity, so a half opened chrome does not flash to full
    // first. Opening starts from 0.
    fade->setStartValue(opening ? 0.0 : m_chromeOpacity);
    fade->setEndValue(opening ? 1.0 : 0.0);
    return fade;
}

void ChromeSkin::hostChanged(QWidget* previous, QWidget* current)
{
    // The filter moves with the host, so a former host no longer triggers layouts here.
    if (previous)
        previous->removeEventFilter(this);
    if (current)
        current->installEventFilter(this);
    layoutNow();
}

bool ChromeSkin::eventFilter(QObject* watched, QEvent* event)
{
    // Styles set as dynamic properties show at once.
    if (watched == hostComponent() && event->type() == QEvent::DynamicPropertyChange)
        layoutNow();
    return Skin::eventFilter(watched, event);
}

void ChromeSkin::updateBackground()
{
    // Reads the host directly, not backgroundFill(), so the rectangles' visibility follows the
    // host's colour even while the chrome is closed.
    m_bgFill = hostFill();
    m_background->setVisible(m_bgFill.isValid());
    m_second->setVisible(m_bgFill.isValid());
    m_background->update();
}

void ChromeSkin::layoutContents()
{
    updateBackground();
    // The chrome fills the skin.
    m_background->setGeometry(rect());
    // The rectangles are in no layout and are sized by hand. They are children of the chrome,
    // which fills the skin from (0, 0), so the skin's rect() fits them unchanged.
    m_second->setGeometry(rect());
}
