/*
 * Moves the moment into the platform's time zone, then writes it through the pattern or, without
 * one, from the date and time styles.
 */
#include "components/DateTimeFormatter.h"

#include "platform/DeviceInfo.h"

QLocale DateTimeFormatter::locale() const
{
    return m_locale.value_or(QLocale());
}

QString DateTimeFormatter::format(const QDateTime& moment) const
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toTimeZone(platform::timeZone());
    const QLocale l = locale();
    if (!m_pattern.isEmpty())
        return l.toString(local, m_pattern);
    auto type = [](Style s) { return s == Style::Long ? QLocale::LongFormat : QLocale::ShortFormat; };
    // Joining a list leaves no stray space when one style is None; with both None the result is
    // empty.
    QStringList parts;
    if (m_dateStyle != Style::None)
        parts << l.toString(local.date(), type(m_dateStyle));
    if (m_timeStyle != Style::None)
        parts << l.toString(local.time(), type(m_timeStyle));
    return parts.join(QLatin1Char(' '));
}
