/*
 * Paints a toggle button as a stack of rounded rectangles whose values sit in one hash, m_layers,
 * keyed by name. A state change rewrites the fill, highlight and shadow entries and adds or
 * removes the state strokes; a layout pass writes the corner radii; painting then walks
 * layerOrder() and draws what is present. State changes have to carry the radii over, since layout
 * rewrites the fixed layers only when the host's radius changes. The tint is not stored:
 * tintedColor() works it out from the host each time it is asked.
 */
#include "skins/FlatToggleButtonSkin.h"

#include "platform/Units.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {
// A QHash has no order of its own, so these two lists fix the painting order, bottom first.
const QStringList kFixedBelow = {QStringLiteral("shadow"), QStringLiteral("fill"), QStringLiteral("lowlight"),
                                 QStringLiteral("highlight")};
const QStringList kStateLayerOrder = {QStringLiteral("highlightStroke"), QStringLiteral("hldownstroke1"),
                                      QStringLiteral("hldownstroke2")};

// The starting values of a layer, before any state or host style is applied. The three state
// strokes leave the radius at 0 because layoutContents() gives them the stored one. An unknown
// name gives a default Layer: invalid colour, opacity 1, radius 0.
FlatToggleButtonSkin::Layer baseLayer(const QString& name)
{
    FlatToggleButtonSkin::Layer l;
    if (name == QLatin1String("shadow")) {
        l.gradient = true;
        l.stop0 = QColor(0, 0, 0, 3);
        l.stop1 = QColor(0, 0, 0, 18);
        l.radius = 3;
    } else if (name == QLatin1String("fill")) {
        l.color = QColor(0xE6, 0xE6, 0xE6);
        l.opacity = 0.85;
        l.radius = 2;
    } else if (name == QLatin1String("lowlight")) {
        l.gradient = true;
        l.stop0 = QColor(0, 0, 0, 0);
        l.stop1 = QColor(0, 0, 0, 14);
        l.radius = 2;
    } else if (name == QLatin1String("highlight")) {
        l.color = Qt::white;
        l.opacity = 0.33;
        l.radius = 1;
    } else if (name == QLatin1String("highlightStroke")) {
        l.color = Qt::white;
        l.opacity = 0.12;
        l.stroke = true;
    } else if (name == QLatin1String("hldownstroke1")) {
        l.color = Qt::black;
        l.opacity = 0.25;
        l.stroke = true;
    } else if (name == QLatin1String("hldownstroke2")) {
        l.color = Qt::black;
        l.opacity = 0.07;
        l.stroke = true;
    } else if (name == QLatin1String("border")) {
        l.color = QColor(0x69, 0x69, 0x69);
        l.opacity = 0.85;
        l.stroke = true;
        l.radius = 2;
    }
    return l;
}

bool contains(const QString& state, const char* word)
{
    return state.contains(QLatin1String(word));
}
} // namespace

FlatToggleButtonSkin::FlatToggleButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_label(new QLabel(this))
{
    for (const QString& name : kFixedBelow)
        m_layers.insert(name, baseLayer(name));
    m_layers.insert(QStringLiteral("border"), baseLayer(QStringLiteral("border")));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("up"), QStringLiteral("over"), QStringLiteral("down"), QStringLiteral("disabled"),
               QStringLiteral("upAndSelected"), QStringLiteral("overAndSelected"),
               QStringLiteral("downAndSelected"), QStringLiteral("disabledAndSelected")});
    // Set up: the chrome tint is on, for every part but the label.
    m_exclusions = {QStringLiteral("labelDisplay")};
    m_tint = true;
}

FlatToggleButtonSkin::~FlatToggleButtonSkin() = default;

// "up" and names not listed belong to no group. A disabled selected button also counts as
// "selectedUpStates", while selected over and down ones join "overStates" and "downStates"
// instead.
QStringList FlatToggleButtonSkin::stateGroups(const QString& state)
{
    if (state == QLatin1String("over"))
        return {QStringLiteral("overStates")};
    if (state == QLatin1String("down"))
        return {QStringLiteral("downStates")};
    if (state == QLatin1String("disabled"))
        return {QStringLiteral("disabledStates")};
    if (state == QLatin1String("upAndSelected"))
        return {QStringLiteral("selectedStates"), QStringLiteral("selectedUpStates")};
    if (state == QLatin1String("overAndSelected"))
        return {QStringLiteral("selectedStates"), QStringLiteral("overStates")};
    if (state == QLatin1String("downAndSelected"))
        return {QStringLiteral("selectedStates"), QStringLiteral("downStates")};
    if (state == QLatin1String("disabledAndSelected"))
        return {QStringLiteral("selectedStates"), QStringLiteral("selectedUpStates"),
                QStringLiteral("disabledStates")};
    return {};
}

bool FlatToggleButtonSkin::hasLayer(const QString& name) const
{
    return m_layers.contains(name);
}

QStringList FlatToggleButtonSkin::layerOrder() const
{
    QStringList order = kFixedBelow;
    for (const QString& name : kStateLayerOrder) {
        if (m_layers.contains(name))
            order << name;
    }
    order << QStringLiteral("border") << QStringLiteral("labelDisplay");
    return order;
}

// Multiplying can only darken or keep a channel: a white layer takes the chrome colour itself,
// black stays black, and 0xE6 under a chrome channel of 0x80 gives about 0x73. The layer keeps its
// own alpha; the chrome colour's is ignored.
QColor FlatToggleButtonSkin::tintedColor(const QString& name) const
{
    QColor color = name == QLatin1String("labelDisplay") ? m_label->palette().color(QPalette::WindowText)
                                                          : m_layers.value(name).color;
    if (!m_tint || m_exclusions.contains(name) || !hostComponent())
        return color;
    const QColor chrome = hostComponent()->property("chromeColor").value<QColor>();
    // A host without the property gives an invalid colour, which leaves the layer's colour as it
    // is.
    if (!chrome.isValid() || !color.isValid())
        return color;
    // Multiplies each channel by the chrome colour's.
    return QColor::fromRgbF(color.redF() * chrome.redF(), color.greenF() * chrome.greenF(),
                            color.blueF() * chrome.blueF(), color.alphaF());
}

// Leaves strokes that stay present untouched, so they keep the radius the last layout pass gave
// them.
void FlatToggleButtonSkin::setStateLayers(const QStringList& present)
{
    for (const QString& name : kStateLayerOrder) {
        if (!present.contains(name))
            m_layers.remove(name);
        else if (!m_layers.contains(name))
            m_layers.insert(name, baseLayer(name)); // takes the stored radius at the next layout pass
    }
}

void FlatToggleButtonSkin::applyState(const QString& state)
{
    const bool down = contains(state, "down");
    const bool selected = contains(state, "Selected");
    const bool over = contains(state, "over");
    const bool disabled = contains(state, "disabled");

    if (down)
        setStateLayers({QStringLiteral("hldownstroke1"), QStringLiteral("hldownstroke2")});
    else if (selected)
        setStateLayers(kStateLayerOrder);
    else
        setStateLayers({QStringLiteral("highlightStroke")});

    // Start from the base values so that nothing of the previous state remains, such as the white
    // shadow stops of a press.
    Layer fill = baseLayer(QStringLiteral("fill"));
    Layer highlight = baseLayer(QStringLiteral("highlight"));
    Layer shadow = baseLayer(QStringLiteral("shadow"));
    // Keep the radii in use. baseLayer() would bring back 2, 1 and 3, and layoutContents() would
    // not correct them while the host's radius equals the stored one.
    fill.radius = m_layers.value(QStringLiteral("fill")).radius;
    highlight.radius = m_layers.value(QStringLiteral("highlight")).radius;
    shadow.radius = m_layers.value(QStringLiteral("shadow")).radius;
    if (down) {
        fill.color = QColor(0xAA, 0xAA, 0xAA);
        highlight.opacity = 0.12;
        QColor white0(Qt::white);
        white0.setAlphaF(0);
        QColor white5(Qt::white);
        white5.setAlphaF(0.5);
        shadow.stop0 = white0;
        shadow.stop1 = white5;
    } else if (over || selected) {
        fill.color = QColor(0xBB, 0xBD, 0xBD);
        highlight.opacity = 0.22;
        if (state == QLatin1String("overAndSelected"))
            fill.opacity = 1;
    }
    m_layers.insert(QStringLiteral("fill"), fill);
    m_layers.insert(QStringLiteral("highlight"), highlight);
    m_layers.insert(QStringLiteral("shadow"), shadow);
    // Kept apart from the layers' own opacities and multiplied in when painting: a disabled fill
    // is drawn at 0.5 * 0.85 = 0.425.
    m_opacity = disabled ? 0.5 : 1.0;
    update();
}

void FlatToggleButtonSkin::hostChanged(QWidget*, QWidget*)
{
    update();
}

void FlatToggleButtonSkin::layoutContents()
{
    if (QWidget* host = hostComponent()) {
        const QVariant style = host->property("cornerRadius");
        bool ok = false;
        const qreal radius = style.toReal(&ok);
        // The stored radius is 2 at first while the base radii run from 1 to 3, so a first host
        // value of 2 changes nothing and the shadow stays at 3; a value of 6 sets all five layers
        // to 6. A missing or non-numeric style keeps the last radius.
        if (style.isValid() && ok && radius != m_cornerRadius) {
            m_cornerRadius = radius;
            for (const char* name : {"shadow", "fill", "lowlight", "highlight", "border"})
                m_layers[QString::fromLatin1(name)].radius = radius;
        }
    }
    // Run on every pass, since a stroke added after the last one still has radius 0. The
    // contains() check matters: operator[] would create a missing stroke, and layerOrder() would
    // then report it as present.
    for (const QString& name : kStateLayerOrder) {
        if (m_layers.contains(name))
            m_layers[name].radius = m_cornerRadius;
    }
    placeLabel();
    update();
}

void FlatToggleButtonSkin::placeLabel()
{
    const int pad = platform::dpi(6);
    m_label->setGeometry(rect().adjusted(pad, 0, -pad, 0));
}

QSize FlatToggleButtonSkin::minimumSizeHint() const
{
    return QSize(platform::dpi(21), platform::dpi(21));
}

// At one pixel per unit, a 40 by 16 text asks for 52 by 28, while a 5 by 5 one gives 17 by 17 and
// is raised to 21 by 21.
QSize FlatToggleButtonSkin::sizeHint() const
{
    const QSize text = m_label->sizeHint();
    return QSize(text.width() + platform::dpi(12), text.height() + platform::dpi(12))
        .expandedTo(minimumSizeHint());
}

void FlatToggleButtonSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF r = QRectF(rect());
    const qreal one = platform::dp(1);
    // Insets grow inwards in steps of one unit: hldownstroke1 covers units 2 to 3 from the edge
    // and hldownstroke2 covers 3 to 4, so the two strokes sit side by side.
    auto insetFor = [&](const QString& name) -> qreal {
        if (name == QLatin1String("shadow"))
            return 0;
        if (name == QLatin1String("highlight") || name == QLatin1String("highlightStroke")
            || name == QLatin1String("hldownstroke1"))
            return 2 * one;
        if (name == QLatin1String("hldownstroke2"))
            return 3 * one;
        return one;
    };
    for (const QString& name : layerOrder()) {
        if (name == QLatin1String("labelDisplay"))
            continue;
        const Layer l = m_layers.value(name);
        const qreal inset = insetFor(name);
        QRectF box = r.adjusted(inset, inset, -inset, -inset);
        if (name == QLatin1String("highlight"))
            box.setHeight(box.height() / 2);
        const qreal radius = platform::dp(l.radius);
        painter.save();
        painter.setOpacity(m_opacity * l.opacity);
        if (l.gradient) {
            QLinearGradient g(box.topLeft(), box.bottomLeft());
            g.setColorAt(0, l.stop0);
            g.setColorAt(1, l.stop1);
            painter.setPen(Qt::NoPen);
            painter.setBrush(g);
        } else if (l.stroke) {
            painter.setPen(QPen(tintedColor(name), one));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so moving the path in by half its width keeps the
            // stroke inside the box.
            box.adjust(one / 2, one / 2, -one / 2, -one / 2);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tintedColor(name));
        }
        painter.drawRoundedRect(box, radius, radius);
        painter.restore();
    }
}
