#include "skins/OdooToggleSwitchSkin.h"

#include "components/ToggleSwitch.h"
#include "platform/Units.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kOnTrack(0x21, 0xB7, 0x99);
const QColor kOffTrack(0x9A, 0x9A, 0x9A);
const QColor kThumb(0xFA, 0xFA, 0xFA);
} // namespace

OdooToggleSwitchSkin::OdooToggleSwitchSkin(QWidget* parent)
    : OdooToggleSwitchSkin(QStringLiteral("YES"), QStringLiteral("NO"), parent)
{
}

OdooToggleSwitchSkin::OdooToggleSwitchSkin(const QString& selectedLabel, const QString& deselectedLabel,
                                           QWidget* parent)
    : Skin(parent)
    , m_selectedLabel(selectedLabel)
    , m_deselectedLabel(deselectedLabel)
{
    setStates({QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("disabled"),
               QStringLiteral("upAndSelected"), QStringLiteral("downAndSelected"),
               QStringLiteral("disabledAndSelected")});
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(qMax(9, platform::dpi(12)));
    setFont(f);
}

OdooToggleSwitchSkin::~OdooToggleSwitchSkin() = default;

ToggleSwitch* OdooToggleSwitchSkin::host() const
{
    return qobject_cast<ToggleSwitch*>(hostComponent());
}

QString OdooToggleSwitchSkin::shownLabel() const
{
    ToggleSwitch* h = host();
    return h && h->isSelected() ? m_selectedLabel : m_deselectedLabel;
}

QSize OdooToggleSwitchSkin::sizeHint() const
{
    const QFontMetrics fm(font());
    const int label = qMax(fm.horizontalAdvance(m_selectedLabel), fm.horizontalAdvance(m_deselectedLabel));
    const int height = platform::dpi(32);
    return QSize(label + height + platform::dpi(20), height);
}

void OdooToggleSwitchSkin::applyState(const QString& state)
{
    m_disabled = state.startsWith(QLatin1String("disabled"));
    update();
}

void OdooToggleSwitchSkin::hostChanged(QWidget*, QWidget*)
{
    update();
}

void OdooToggleSwitchSkin::paintEvent(QPaintEvent*)
{
    ToggleSwitch* h = host();
    const qreal position = h ? h->thumbPosition() : 0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_disabled)
        painter.setOpacity(0.5);

    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);

    // The track's colour blends from off to on with the thumb.
    auto mix = [](const QColor& a, const QColor& b, qreal t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(kOffTrack, kOnTrack, position));
    painter.drawPath(trackPath);

    const qreal inset = platform::dp(3);
    const qreal d = track.height() - 2 * inset;
    const qreal travel = track.width() - d - 2 * inset;
    const QRectF thumb(track.left() + inset + position * travel, track.top() + inset, d, d);

    // The labels ride with the thumb: the on label just before it, the off
    // label just after it, both clipped to the track.
    painter.save();
    painter.setClipPath(trackPath);
    painter.setPen(Qt::white);
    painter.setFont(font());
    const QRectF onRect(thumb.left() - travel - inset, track.top(), travel, track.height());
    const QRectF offRect(thumb.right() + inset, track.top(), travel, track.height());
    painter.drawText(onRect, Qt::AlignCenter, m_selectedLabel);
    painter.drawText(offRect, Qt::AlignCenter, m_deselectedLabel);
    painter.restore();

    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(kThumb);
    painter.drawEllipse(thumb);
}
