#include "skins/NavigationDrawerSkin.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
constexpr int kFadeMs = 150;

bool isOpenState(const QString& state)
{
    return state == QLatin1String("normal") || state == QLatin1String("disabled");
}
} // namespace

NavigationDrawerSkin::NavigationDrawerSkin(QWidget* parent)
    : Skin(parent)
    , m_contentGroup(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_contentGroup);
    auto* groupLayout = new QVBoxLayout(m_contentGroup);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    addPart(QStringLiteral("contentGroup"), m_contentGroup);
    setStates({QStringLiteral("normal"), QStringLiteral("disabled"), QStringLiteral("closed"),
               QStringLiteral("disabledAndClosed")});
}

NavigationDrawerSkin::~NavigationDrawerSkin() = default;

QColor NavigationDrawerSkin::backgroundFill() const
{
    QWidget* host = hostComponent();
    if (!host || !m_chromeVisible)
        return {};
    QColor color = host->property("backgroundColor").value<QColor>();
    if (!color.isValid())
        return {};
    const QVariant alpha = host->property("backgroundAlpha");
    const qreal a = alpha.isValid() ? qBound(0.0, alpha.toReal(), 1.0) : 1.0;
    color.setAlphaF(a * qBound(0.0, m_chromeOpacity, 1.0));
    return color;
}

qreal NavigationDrawerSkin::skinOpacity() const
{
    return m_fade ? m_fade->opacity() : 1.0;
}

void NavigationDrawerSkin::setChromeOpacity(qreal opacity)
{
    m_chromeOpacity = opacity;
    update();
}

void NavigationDrawerSkin::applyState(const QString& state)
{
    m_chromeVisible = isOpenState(state);
    m_chromeOpacity = m_chromeVisible ? 1.0 : 0.0;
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

QAbstractAnimation* NavigationDrawerSkin::createTransition(const QString& from, const QString& to)
{
    // normal <-> closed and disabled <-> disabledAndClosed fade the chrome;
    // the changes between enabled and disabled are instant.
    const bool fromOpen = isOpenState(from);
    const bool toOpen = isOpenState(to);
    if (fromOpen == toOpen || from.startsWith(QLatin1String("disabled")) != to.startsWith(QLatin1String("disabled")))
        return nullptr;
    m_chromeVisible = true;
    auto* fade = new QPropertyAnimation(this, "chromeOpacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(m_chromeOpacity);
    fade->setEndValue(toOpen ? 1.0 : 0.0);
    return fade;
}

void NavigationDrawerSkin::hostChanged(QWidget* previous, QWidget* current)
{
    if (previous)
        previous->removeEventFilter(this);
    if (current)
        current->installEventFilter(this);
    update();
}

bool NavigationDrawerSkin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hostComponent() && event->type() == QEvent::DynamicPropertyChange)
        update();
    return Skin::eventFilter(watched, event);
}

void NavigationDrawerSkin::paintEvent(QPaintEvent*)
{
    const QColor fill = backgroundFill();
    if (!fill.isValid())
        return;
    QPainter(this).fillRect(rect(), fill);
}
