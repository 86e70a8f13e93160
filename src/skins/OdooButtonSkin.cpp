#include "skins/OdooButtonSkin.h"

#include "platform/Animations.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

OdooButtonSkin::OdooButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_background(0xE6, 0xE6, 0xE6)
    , m_fill(m_background)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(platform::dpi(12), platform::dpi(8), platform::dpi(12), platform::dpi(8));
    layout->setSpacing(platform::dpi(6));
    layout->addStretch(1);
    layout->addWidget(m_icon);
    layout->addWidget(m_label);
    layout->addStretch(1);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    m_icon->hide();
    m_label->hide();
    addPart(QStringLiteral("iconDisplay"), m_icon);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("disabled"), QStringLiteral("up"), QStringLiteral("over"), QStringLiteral("down")});
}

OdooButtonSkin::~OdooButtonSkin() = default;

void OdooButtonSkin::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void OdooButtonSkin::setBackgroundColor(const QColor& color)
{
    m_background = color;
    const QString state = currentState();
    if (state.isEmpty() || state == QLatin1String("up") || state == QLatin1String("disabled"))
        setFillColor(color);
}

QColor OdooButtonSkin::fillFor(const QString& state) const
{
    if (state == QLatin1String("over"))
        return QColor(0xCC, 0xCC, 0xCC);
    if (state == QLatin1String("down"))
        return QColor(0x21, 0xB7, 0x99);
    return m_background;
}

QSize OdooButtonSkin::sizeHint() const
{
    return Skin::sizeHint().expandedTo(QSize(0, platform::dpi(40)));
}

void OdooButtonSkin::applyState(const QString& state)
{
    setFillColor(fillFor(state));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, state == QLatin1String("disabled") ? QColor(0x99, 0x99, 0x99)
                                                                          : QColor(0x22, 0x22, 0x22));
    m_label->setPalette(pal);
}

QAbstractAnimation* OdooButtonSkin::createTransition(const QString&, const QString& to)
{
    auto* fade = new QPropertyAnimation(this, "fillColor", this);
    fade->setDuration(platform::Animations::duration(120));
    fade->setStartValue(m_fill);
    fade->setEndValue(fillFor(to));
    return fade;
}

void OdooButtonSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRect(rect());
}
