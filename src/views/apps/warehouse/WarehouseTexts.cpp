/*
 * Turns bundle keys, many2one values and moments into display strings and keeps no state between
 * calls. formatMediumDate takes its date part from mediumDatePattern, adds a time part and formats
 * through the caller's formatter settings.
 */
#include "views/apps/warehouse/WarehouseTexts.h"

#include "components/DateTimeFormatter.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"

#include <QRegularExpression>

namespace warehouse {

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

QString lastPathPiece(const QJsonValue& m2o)
{
    if (!jsonv::truthy(m2o))
        return {};
    const QString name = jsonv::m2oName(m2o);
    // split returns at least one piece, even for an empty name, so last() has an element to read.
    return name.split(QStringLiteral(" / ")).last();
}

QString mediumDatePattern(const QLocale& locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The weekday with the separator that follows it (or, at the end, the
    // one before it).
    static const QRegularExpression weekdayFirst(QStringLiteral("dddd[^A-Za-z']*"));
    static const QRegularExpression weekdayLast(QStringLiteral("[^A-Za-z']*dddd"));
    // "dddd, MMMM d, yyyy" loses "dddd, " here and ends as "MMM d, yyyy" after the month is
    // shortened.
    if (pattern.startsWith(QLatin1String("dddd")))
        pattern.remove(weekdayFirst);
    else
        pattern.remove(weekdayLast);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    pattern = pattern.trimmed();
    // A pattern with nothing left beside the weekday falls back to the short date form.
    return pattern.isEmpty() ? locale.dateFormat(QLocale::ShortFormat) : pattern;
}

QString formatMediumDate(const DateTimeFormatter& formatter, const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    const QLocale locale = formatter.locale();
    QString pattern = mediumDatePattern(locale);
    switch (formatter.timeStyle()) {
    case DateTimeFormatter::Style::None:
        break;
    case DateTimeFormatter::Style::Short:
        pattern += QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat);
        break;
    case DateTimeFormatter::Style::Long:
        pattern += QLatin1Char(' ') + locale.timeFormat(QLocale::LongFormat);
        break;
    }
    // The pattern is set on a copy, so the caller's formatter keeps its own.
    DateTimeFormatter medium = formatter;
    medium.setDateTimePattern(pattern);
    return medium.format(moment);
}

} // namespace warehouse
