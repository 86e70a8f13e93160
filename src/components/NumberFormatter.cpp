/*
 * Turns doubles into locale text and back. The conversions adjust the grouping options on a copy
 * of the locale, so the one that was set keeps its own.
 */
#include "components/NumberFormatter.h"

#include <cmath>

void NumberFormatter::setFractionalDigits(int digits)
{
    // Out-of-range counts are clamped, not refused: -3 becomes 0 and 25 becomes 20.
    m_fractionalDigits = qBound(0, digits, 20);
}

QLocale NumberFormatter::locale() const
{
    return m_locale.value_or(QLocale());
}

// With 2 decimals, -0.004 scales to 0.4, under the 0.5 limit, and comes out as 0.00 without a
// sign.
QString NumberFormatter::format(double value) const
{
    if (!std::isfinite(value))
        return {};
    QLocale l = locale();
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    // A value that rounds to zero is written as 0, never as -0.
    if (std::abs(value) * std::pow(10.0, m_fractionalDigits) < 0.5)
        value = 0;
    return l.toString(value, 'f', m_fractionalDigits);
}

QString NumberFormatter::editText(double value) const
{
    if (!std::isfinite(value))
        return {};
    QLocale l = locale();
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> NumberFormatter::parse(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QLocale l = locale();
    // Grouping is accepted where the locale puts it, never required.
    l.setNumberOptions(l.numberOptions() & ~QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = l.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
