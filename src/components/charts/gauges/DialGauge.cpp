/*
 * Paints a dial gauge in an 800-unit square that paintEvent() scales to the widget, so coordinates
 * and font sizes here are in view units. The value, scale and label setters store the new state
 * before they ask for a repaint and signal. NaN is the one stored form of "no value", and
 * hasValue() guards the text, the needle and the band colour against it. Bands, ticks and needle
 * all get their angles from angleOf(), which keeps them in line with each other.
 */
#include "components/charts/gauges/DialGauge.h"

#include "components/charts/gauges/odooGaugeCenterSkin.h"
#include "components/charts/gauges/odooGaugeFaceSkin.h"
#include "components/charts/gauges/odooGaugeNeedleSkin.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

using platform::dpi;

namespace {

constexpr double kViewBox = 800;
constexpr double kPivot = 400;
constexpr double kBandRadius = 305;
constexpr double kBandWidth = 22;
constexpr double kMajorInner = 322;
constexpr double kMinorInner = 340;
constexpr double kTickOuter = 356;
constexpr double kTickLabelRadius = 262;
constexpr double kValueTextY = 560;
constexpr double kLabelY = 650;

QPointF onDial(double radius, double angleDegrees)
{
    // Angle 0 points up and grows clockwise, and y grows downwards. Radius 356 at -135 degrees
    // gives about (148, 652), the outer end of the first tick at the lower left.
    const double a = qDegreesToRadians(angleDegrees);
    return {kPivot + radius * std::sin(a), kPivot - radius * std::cos(a)};
}

// Decimals enough to tell the ticks of interval apart (at most 3).
int decimalsFor(double interval)
{
    int digits = 0;
    double scaled = std::abs(interval);
    // An interval of 0.25 becomes 2.5 and then 25, so it needs 2 decimals; 10 needs none. The
    // tolerance lets a product that is whole but for rounding count as whole.
    while (digits < 3 && std::abs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10;
        ++digits;
    }
    return digits;
}

} // namespace

DialGauge::DialGauge(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An empty resource picks the default art. These calls leave all three renderers non-null, as
    // paintEvent() needs.
    loadArt(m_face, m_facePath, QString(), odooGaugeFaceSkin::resource);
    loadArt(m_needle, m_needlePath, QString(), odooGaugeNeedleSkin::resource);
    loadArt(m_center, m_centerPath, QString(), odooGaugeCenterSkin::resource);
    updateAccessibleText();
}

DialGauge::~DialGauge() = default;

std::optional<double> DialGauge::ratio(double current, double comparison)
{
    if (!std::isfinite(current) || !std::isfinite(comparison) || comparison == 0)
        return std::nullopt;
    const double quotient = current / comparison;
    if (!std::isfinite(quotient))
        return std::nullopt;
    return quotient;
}

void DialGauge::setValue(double value)
{
    if (!std::isfinite(value))
        value = qQNaN();
    // NaN never equals itself, so without the first test clearing an empty gauge would signal a
    // change each time.
    const bool same = (std::isnan(value) && std::isnan(m_value)) || value == m_value;
    if (same)
        return;
    m_value = value;
    updateAccessibleText();
    update();
    Q_EMIT valueChanged();
}

void DialGauge::clearValue()
{
    setValue(qQNaN());
}

void DialGauge::setRatio(double current, double comparison)
{
    const std::optional<double> r = ratio(current, comparison);
    setValue(r ? *r : qQNaN());
}

bool DialGauge::hasValue() const
{
    return std::isfinite(m_value);
}

QString DialGauge::valueText() const
{
    if (!hasValue())
        return platform::resources::getString(QStringLiteral("dashboards.gauge.noValue"));
    return m_format.format(m_value);
}

void DialGauge::setMinimum(double minimum)
{
    // A minimum above the maximum is accepted and turns the scale round; code that needs ordered
    // bounds sorts the two itself.
    if (!std::isfinite(minimum) || minimum == m_minimum)
        return;
    m_minimum = minimum;
    update();
    Q_EMIT scaleChanged();
}

void DialGauge::setMaximum(double maximum)
{
    if (!std::isfinite(maximum) || maximum == m_maximum)
        return;
    m_maximum = maximum;
    update();
    Q_EMIT scaleChanged();
}

void DialGauge::setMajorTickInterval(double interval)
{
    // 0 passes and switches off the minor ticks along with the major ones.
    if (!std::isfinite(interval) || interval < 0 || interval == m_majorTickInterval)
        return;
    m_majorTickInterval = interval;
    update();
    Q_EMIT scaleChanged();
}

void DialGauge::setMinorTicks(int count)
{
    count = qMax(0, count);
    if (count == m_minorTicks)
        return;
    m_minorTicks = count;
    update();
    Q_EMIT scaleChanged();
}

void DialGauge::setAlertBands(const QList<AlertBand>& bands)
{
    if (bands == m_bands)
        return;
    m_bands = bands;
    update();
    Q_EMIT scaleChanged();
}

void DialGauge::setRatioScale()
{
    // Each setter signals its own change, so from the default scale scaleChanged fires three
    // times, and a listener may see a half-set scale.
    setMinimum(0);
    setMaximum(2);
    setMajorTickInterval(0.5);
    setMinorTicks(4);
    setAlertBands({{0, 0.8, kAlertLow}, {0.8, 1, kAlertNear}, {1, 2, kAlertGood}});
}

QColor DialGauge::alertColorAt(double value) const
{
    if (!std::isfinite(value))
        return {};
    // The first match wins, so list order matters where bands overlap. On the ratio scale 0.8
    // misses the low band, whose end is excluded, and is amber.
    for (const AlertBand& band : m_bands) {
        if (value >= band.from && value < band.to)
            return band.color;
    }
    // The top of the scale belongs to the band that ends there.
    for (const AlertBand& band : m_bands) {
        // On the ratio scale 2 fails the first loop, as no band runs past it, and turns green
        // here. The last test leaves out empty bands.
        if (value == band.to && band.to >= m_maximum && band.from < band.to)
            return band.color;
    }
    return {};
}

QColor DialGauge::currentAlertColor() const
{
    if (!hasValue())
        return {};
    const double low = qMin(m_minimum, m_maximum);
    const double high = qMax(m_minimum, m_maximum);
    return alertColorAt(qBound(low, m_value, high));
}

void DialGauge::setPrecision(int digits)
{
    if (digits == m_format.fractionalDigits())
        return;
    // The number stays the same, but valueText() changes and shares the valueChanged signal.
    m_format.setFractionalDigits(digits);
    updateAccessibleText();
    update();
    Q_EMIT valueChanged();
}

void DialGauge::setNumberFormat(const NumberFormatter& format)
{
    m_format = format;
    updateAccessibleText();
    update();
    Q_EMIT valueChanged();
}

void DialGauge::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    updateAccessibleText();
    update();
    Q_EMIT labelChanged();
}

double DialGauge::angleOf(double value) const
{
    const double span = m_maximum - m_minimum;
    if (!std::isfinite(value) || span == 0)
        return kStartAngle;
    // On 0 to 100 a value of 25 has share 0.25 and angle -135 + 0.25 * 270 = -67.5. With the
    // bounds reversed both differences change sign, so the share still runs from 0 at the minimum
    // to 1 at the maximum.
    const double share = qBound(0.0, (value - m_minimum) / span, 1.0);
    return kStartAngle + share * (kEndAngle - kStartAngle);
}

double DialGauge::needleAngle() const
{
    return hasValue() ? angleOf(m_value) : kStartAngle;
}

void DialGauge::loadArt(std::unique_ptr<QSvgRenderer>& renderer, QString& path, const QString& resource,
                        const char* fallback)
{
    path = resource.isEmpty() ? QString::fromLatin1(fallback) : resource;
    // A path that fails to load leaves a renderer that is not valid, and paintEvent() skips it.
    renderer = std::make_unique<QSvgRenderer>(path);
    renderer->setAspectRatioMode(Qt::KeepAspectRatio);
}

void DialGauge::setFaceSkin(const QString& resource)
{
    loadArt(m_face, m_facePath, resource, odooGaugeFaceSkin::resource);
    update();
}

void DialGauge::setNeedleSkin(const QString& resource)
{
    loadArt(m_needle, m_needlePath, resource, odooGaugeNeedleSkin::resource);
    update();
}

void DialGauge::setCenterSkin(const QString& resource)
{
    loadArt(m_center, m_centerPath, resource, odooGaugeCenterSkin::resource);
    update();
}

QSize DialGauge::sizeHint() const
{
    return QSize(dpi(180), dpi(180));
}

QSize DialGauge::minimumSizeHint() const
{
    return QSize(dpi(100), dpi(100));
}

int DialGauge::heightForWidth(int width) const
{
    return width;
}

void DialGauge::updateAccessibleText()
{
    setAccessibleName(m_label);
    setAccessibleDescription(valueText());
}

void DialGauge::paintEvent(QPaintEvent*)
{
    const int side = qMin(width(), height());
    if (side <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate((width() - side) / 2.0, (height() - side) / 2.0);
    p.scale(side / kViewBox, side / kViewBox);
    const QRectF box(0, 0, kViewBox, kViewBox);

    if (m_face->isValid())
        m_face->render(&p, box);

    const double low = qMin(m_minimum, m_maximum);
    const double high = qMax(m_minimum, m_maximum);

    // Alert bands along the scale.
    const QRectF bandRect(kPivot - kBandRadius, kPivot - kBandRadius, 2 * kBandRadius, 2 * kBandRadius);
    for (const AlertBand& band : std::as_const(m_bands)) {
        const double from = qBound(low, band.from, high);
        const double to = qBound(low, band.to, high);
        if (!(to > from) || !band.color.isValid())
            continue;
        QPen pen(band.color, kBandWidth);
        // Qt's default square cap would run half the pen width past each end, over the next band.
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        const double a0 = angleOf(from);
        const double a1 = angleOf(to);
        // drawArc counts sixteenths of a degree anticlockwise from three o'clock, while dial
        // angles run clockwise from the top. On the ratio scale the amber band has a0 = -27 and a1
        // = 0, so it starts at 117 * 16 = 1872 and spans -432.
        p.drawArc(bandRect, int(std::lround((90 - a0) * 16)), int(std::lround(-(a1 - a0) * 16)));
    }

    // Ticks and their labels.
    if (m_majorTickInterval > 0 && high > low) {
        const double steps = (high - low) / m_majorTickInterval;
        // The small addend saves a last tick lost to rounding: 0.3 / 0.1 comes out just under 3.
        // The cap of 1000 bounds the loop and keeps the conversion to int in range.
        const int count = steps > 1000 ? 1000 : int(std::floor(steps + 1e-9));
        NumberFormatter tickFormat = m_format;
        tickFormat.setFractionalDigits(decimalsFor(m_majorTickInterval));
        QFont font = p.font();
        font.setPixelSize(38);
        p.setFont(font);
        const QPen major(QColor(0xF2, 0xF2, 0xF2), 7, Qt::SolidLine, Qt::FlatCap);
        const QPen minor(QColor(0xBD, 0xBD, 0xBD), 3, Qt::SolidLine, Qt::FlatCap);
        for (int i = 0; i <= count; ++i) {
            const double v = low + i * m_majorTickInterval;
            const double angle = angleOf(v);
            p.setPen(major);
            p.drawLine(onDial(kMajorInner, angle), onDial(kTickOuter, angle));
            const QPointF at = onDial(kTickLabelRadius, angle);
            p.drawText(QRectF(at.x() - 80, at.y() - 24, 160, 48), Qt::AlignCenter, tickFormat.format(v));
            p.setPen(minor);
            for (int j = 1; j <= m_minorTicks; ++j) {
                // Four minor ticks cut an interval of 0.5 into five steps of 0.1. Past the last
                // major tick they stop at the upper bound: on 0 to 25 by 10, 22 and 24 are drawn
                // and 26 is not.
                const double mv = v + j * m_majorTickInterval / (m_minorTicks + 1);
                if (mv > high)
                    break;
                const double ma = angleOf(mv);
                p.drawLine(onDial(kMinorInner, ma), onDial(kTickOuter, ma));
            }
        }
    }

    // The value and the label.
    QFont valueFont = p.font();
    valueFont.setPixelSize(70);
    valueFont.setBold(true);
    p.setFont(valueFont);
    const QColor band = currentAlertColor();
    p.setPen(band.isValid() ? band : QColor(Qt::white));
    p.drawText(QRectF(100, kValueTextY - 50, 600, 100), Qt::AlignCenter, valueText());
    if (!m_label.isEmpty()) {
        QFont labelFont = p.font();
        labelFont.setPixelSize(40);
        // The font is copied from the bold value font, so bold has to be taken off.
        labelFont.setBold(false);
        p.setFont(labelFont);
        p.setPen(QColor(0xDD, 0xDD, 0xDD));
        const QString text = QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, 440);
        p.drawText(QRectF(180, kLabelY - 35, 440, 70), Qt::AlignCenter, text);
    }

    // The needle about its pivot, then the cap over it.
    if (m_needle->isValid()) {
        p.save();
        // Moving the pivot to the origin makes it the centre of the turn; save and restore keep
        // the cap from turning too.
        p.translate(kPivot, kPivot);
        p.rotate(needleAngle());
        p.translate(-kPivot, -kPivot);
        m_needle->render(&p, box);
        p.restore();
    }
    if (m_center->isValid())
        m_center->render(&p, box);
}
