/*
 * Paints a rounded track, a fill covering a share of its width and a line of text beneath. The
 * setters store a changed value and schedule a repaint, and paintEvent() works out the picture
 * from the stored values and the current size.
 */
#include "views/apps/warehouse/WMProgressIndicator.h"

#include "platform/Units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kBarColor = 0xA24689;
constexpr QRgb kTrackColor = 0xCCCCCC;

} // namespace

WMProgressIndicator::WMProgressIndicator(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

WMProgressIndicator::~WMProgressIndicator() = default;

void WMProgressIndicator::setPercent(double percent)
{
    // NaN is unequal even to itself, so without the isnan pair setting NaN twice would repaint and
    // signal again.
    if (percent == m_percent || (std::isnan(percent) && std::isnan(m_percent)))
        return;
    m_percent = percent;
    update();
    Q_EMIT percentChanged();
}

void WMProgressIndicator::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

QSize WMProgressIndicator::sizeHint() const
{
    return {platform::dpi(200), platform::dpi(8) + fontMetrics().height() + platform::dpi(6)};
}

QSize WMProgressIndicator::minimumSizeHint() const
{
    return {platform::dpi(40), sizeHint().height()};
}

void WMProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int barHeight = platform::dpi(8);
    const QRectF track(0, 0, width(), barHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kTrackColor));
    painter.drawRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
    // Limited here and not in the setter, so percent() still returns the value as given. 25 fills
    // 50 of 200 pixels, 150 fills them all, and -5 or infinity fills none.
    const double share = std::isfinite(m_percent) ? std::clamp(m_percent / 100.0, 0.0, 1.0) : 0.0;
    if (share > 0) {
        painter.setBrush(QColor(kBarColor));
        painter.drawRoundedRect(QRectF(0, 0, width() * share, barHeight), barHeight / 2.0, barHeight / 2.0);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(0, barHeight + platform::dpi(2), width(), height() - barHeight - platform::dpi(2)),
                     Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}
