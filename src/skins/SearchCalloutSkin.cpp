#include "skins/SearchCalloutSkin.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVBoxLayout>

SearchCalloutSkin::SearchCalloutSkin(QWidget* parent)
    : Skin(parent)
    , m_contentGroup(new QWidget(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_contentGroup);
    m_opacity->setOpacity(1.0);
    m_opacity->setEnabled(false);
    setGraphicsEffect(m_opacity);
    addPart(QStringLiteral("contentGroup"), m_contentGroup);
    setStates({QStringLiteral("normal"), QStringLiteral("disabled"), QStringLiteral("closed"),
               QStringLiteral("disabledAndClosed")});
}

QColor SearchCalloutSkin::backgroundFill() const
{
    QWidget* host = hostComponent();
    if (!host || !m_frameVisible)
        return QColor();
    QColor color = host->property("backgroundColor").value<QColor>();
    if (!color.isValid())
        return QColor();
    const QVariant alpha = host->property("backgroundAlpha");
    color.setAlphaF(alpha.isValid() ? qBound(0.0, alpha.toDouble(), 1.0) : 1.0);
    return color;
}

void SearchCalloutSkin::applyState(const QString& state)
{
    const bool disabled = state == QLatin1String("disabled") || state == QLatin1String("disabledAndClosed");
    m_frameVisible = state == QLatin1String("normal") || state == QLatin1String("disabled");
    m_opacity->setOpacity(disabled ? 0.5 : 1.0);
    m_opacity->setEnabled(disabled);
    update();
}

void SearchCalloutSkin::paintEvent(QPaintEvent*)
{
    const QColor fill = backgroundFill();
    if (fill.isValid())
        QPainter(this).fillRect(rect(), fill);
}
