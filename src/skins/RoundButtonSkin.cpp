#include "skins/RoundButtonSkin.h"

#include "platform/Animations.h"
#include "platform/Units.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>

RoundButtonSkin::RoundButtonSkin(QWidget* parent)
    : Skin(parent)
    , m_icon(new QLabel(this))
    , m_label(new QLabel(this))
    , m_face(faceFor(QStringLiteral("up")))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(platform::dpi(10), platform::dpi(10), platform::dpi(10), platform::dpi(10));
    layout->setSpacing(platform::dpi(6));
    layout->addStretch(1);
    layout->addWidget(m_icon);
    layout->addWidget(m_label);
    layout->addStretch(1);
    m_icon->setAlignment(Qt::AlignCenter);
    m_label->setAlignment(Qt::AlignCenter);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_label->setPalette(pal);
    m_icon->hide();
    m_label->hide();
    addPart(QStringLiteral("iconDisplay"), m_icon);
    addPart(QStringLiteral("labelDisplay"), m_label);
    setStates({QStringLiteral("up"), QStringLiteral("over"), QStringLiteral("down"), QStringLiteral("disabled")});
}

RoundButtonSkin::~RoundButtonSkin() = default;

void RoundButtonSkin::setFaceColor(const QColor& color)
{
    m_face = color;
    update();
}

QColor RoundButtonSkin::faceFor(const QString& state)
{
    if (state == QLatin1String("down"))
        return QColor(0x21, 0xB7, 0x99);
    if (state == QLatin1String("over"))
        return QColor(255, 255, 255, 70);
    return QColor(255, 255, 255, 30);
}

QSize RoundButtonSkin::sizeHint() const
{
    return Skin::sizeHint().expandedTo(QSize(platform::dpi(48), platform::dpi(48)));
}

QSize RoundButtonSkin::minimumSizeHint() const
{
    return Skin::minimumSizeHint().expandedTo(QSize(platform::dpi(44), platform::dpi(44)));
}

void RoundButtonSkin::applyState(const QString& state)
{
    setFaceColor(faceFor(state));
    const bool disabled = state == QLatin1String("disabled");
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (disabled && !effect) {
        effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else if (!disabled && effect) {
        setGraphicsEffect(nullptr);
    }
}

QAbstractAnimation* RoundButtonSkin::createTransition(const QString&, const QString& to)
{
    auto* fade = new QPropertyAnimation(this, "faceColor", this);
    fade->setDuration(platform::Animations::duration(120));
    fade->setStartValue(m_face);
    fade->setEndValue(faceFor(to));
    return fade;
}

void RoundButtonSkin::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_face);
    const qreal side = qMin(width(), height()) - 2;
    if (m_label->isVisible()) {
        // With a caption the face becomes a pill around icon and text.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), side / 2, side / 2);
        return;
    }
    const QRectF face((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.drawEllipse(face);
}
