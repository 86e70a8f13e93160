#include "skins/CommonAlertSkin.h"

#include "platform/Units.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

CommonAlertSkin::CommonAlertSkin(QWidget* parent)
    : Skin(parent)
    , m_contentGroup(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    const int pad = platform::dpi(12);
    layout->setContentsMargins(pad, pad, pad, pad);
    layout->setSpacing(0);
    layout->addWidget(m_contentGroup);
    auto* groupLayout = new QVBoxLayout(m_contentGroup);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    addPart(QStringLiteral("contentGroup"), m_contentGroup);
    setStates({QStringLiteral("normal"), QStringLiteral("disabled"), QStringLiteral("closed"),
               QStringLiteral("disabledAndClosed")});
}

CommonAlertSkin::~CommonAlertSkin() = default;

QColor CommonAlertSkin::backgroundFill() const
{
    QWidget* host = hostComponent();
    if (!host || !m_chromeVisible)
        return {};
    QColor color = host->property("backgroundColor").value<QColor>();
    if (!color.isValid())
        return {};
    const QVariant alpha = host->property("backgroundAlpha");
    if (alpha.isValid())
        color.setAlphaF(qBound(0.0, alpha.toReal(), 1.0));
    return color;
}

qreal CommonAlertSkin::skinOpacity() const
{
    return m_fade ? m_fade->opacity() : 1.0;
}

void CommonAlertSkin::applyState(const QString& state)
{
    m_chromeVisible = state == QLatin1String("normal") || state == QLatin1String("disabled");
    const bool disabled = state.startsWith(QLatin1String("disabled"));
    if (disabled && !m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        m_fade->setOpacity(0.5);
        setGraphicsEffect(m_fade);
    } else if (!disabled && m_fade) {
        setGraphicsEffect(nullptr); // deletes the effect
        m_fade = nullptr;
    }
    update();
}

void CommonAlertSkin::hostChanged(QWidget* previous, QWidget* current)
{
    if (previous)
        previous->removeEventFilter(this);
    if (current)
        current->installEventFilter(this);
    update();
}

bool CommonAlertSkin::eventFilter(QObject* watched, QEvent* event)
{
    // The host's styles are dynamic or declared properties; repaint on a change.
    if (watched == hostComponent() && event->type() == QEvent::DynamicPropertyChange)
        update();
    return Skin::eventFilter(watched, event);
}

void CommonAlertSkin::paintEvent(QPaintEvent*)
{
    const QColor fill = backgroundFill();
    if (!fill.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A faint outline keeps the chrome apart from a background of its colour.
    QColor outline(0, 0, 0, 46);
    outline.setAlphaF(outline.alphaF() * fill.alphaF());
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    const qreal radius = platform::dp(cornerRadius());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
