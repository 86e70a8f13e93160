#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// Writes moments as text in the user's time zone (platform::timeZone()) and
// a locale (the application's, QLocale(), at the moment of the call, unless
// one is set). By default it uses the locale's short date and time forms; a
// screen or widget sets a pattern (Qt's date-time format, "dd MMM yyyy") or
// other styles, which then stay.
class DateTimeFormatter
{
public:
    enum class Style { None, Short, Long };

    DateTimeFormatter() = default;

    QString dateTimePattern() const { return m_pattern; }
    // A pattern wins over the styles; "" returns to the styles.
    void setDateTimePattern(const QString& pattern) { m_pattern = pattern; }
    Style dateStyle() const { return m_dateStyle; }
    void setDateStyle(Style style) { m_dateStyle = style; }
    Style timeStyle() const { return m_timeStyle; }
    void setTimeStyle(Style style) { m_timeStyle = style; }

    QLocale locale() const;
    void setLocale(const QLocale& locale) { m_locale = locale; }
    void resetLocale() { m_locale.reset(); }

    // The moment in the user's time zone, as text; "" for an invalid one.
    QString format(const QDateTime& moment) const;

private:
    QString m_pattern;
    Style m_dateStyle = Style::Short;
    Style m_timeStyle = Style::Short;
    std::optional<QLocale> m_locale;
};
