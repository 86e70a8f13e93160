/*
 * Turns date texts into moments and shifts moments by fixed lengths. Parsing looks for a full
 * datetime before a bare date and builds both through the same carrying calendar helper, the first
 * in UTC and the second in the user's zone. Shifting works on milliseconds throughout, and falls
 * back to the current moment when it gets no valid date.
 */
#include "TimeUtils.h"

#include "platform/DeviceInfo.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace {

// A calendar date from unchecked numbers: months and days out of range carry
// over, as the server's texts are read without validation.
QDate carriedDate(int year, int month, int day)
{
    // Starts from 1 January and moves months first, then days: 2014-02-30 goes to 1 February, then
    // 29 days on to 2 March 2014. QDate has no year 0, so "0000-00-00" gives an invalid date.
    const QDate first(year, 1, 1);
    if (!first.isValid())
        return QDate();
    return first.addMonths(month - 1).addDays(day - 1);
}

} // namespace

QDateTime TimeUtils::parseDate(const QString& text)
{
    if (text.isEmpty())
        return QDateTime();
    static const QRegularExpression dateTimeRe(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})"));
    static const QRegularExpression dateRe(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));

    // Must come before the bare date pattern, which would also match the front of a datetime and
    // lose its time.
    const QRegularExpressionMatch dt = dateTimeRe.match(text);
    if (dt.hasMatch()) {
        const QDate date = carriedDate(dt.captured(1).toInt(), dt.captured(2).toInt(), dt.captured(3).toInt());
        if (!date.isValid())
            return QDateTime();
        // Added to midnight as seconds because QTime refuses values out of range: "2014-01-01
        // 24:00:00" becomes midnight of 2 January.
        const qint64 secs = dt.captured(4).toLongLong() * 3600 + dt.captured(5).toLongLong() * 60
                            + dt.captured(6).toLongLong();
        return QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(secs);
    }

    const QRegularExpressionMatch d = dateRe.match(text);
    if (!d.hasMatch())
        return QDateTime();
    const QDate date = carriedDate(d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt());
    if (!date.isValid())
        return QDateTime();
    const QTimeZone zone = platform::timeZone();
    const QTime timeOfDay = platform::now().toTimeZone(zone).time();
    QDateTime result(date, timeOfDay, zone);
    if (!result.isValid() || result.date() != date) {
        // The time of day falls into a gap of the zone on that date and was
        // moved across midnight: keep the date.
        result = QDateTime(date, QTime(12, 0), zone);
    }
    return result;
}

QDateTime TimeUtils::dateAdd(const QString& unit, double amount, const QDateTime& date)
{
    const QDateTime base = date.isValid() ? date : platform::now();
    // Compared before the lower-casing below, so "Milliseconds" matches nothing and returns the
    // base.
    if (unit == QLatin1String("milliseconds"))
        return base.addMSecs(qint64(std::trunc(amount)));

    const QString u = unit.toLower();
    double length = 0;
    if (u == u"fullyear")
        length = 31536000000.0;
    else if (u == u"month")
        length = 2592000000.0;
    else if (u == u"date")
        length = 86400000.0;
    else if (u == u"hours")
        length = 3600000.0;
    else if (u == u"minutes")
        length = 60000.0;
    else if (u == u"seconds")
        length = 1000.0;
    else
        return base;
    // The product is truncated, not the amount, so 1.5 "seconds" moves by 1500 ms. Truncation goes
    // towards zero for negative amounts too.
    const double delta = std::trunc(amount * length);
    // Converting NaN or an infinity to qint64 is undefined, so such a product leaves the date as
    // it was.
    if (!std::isfinite(delta))
        return base;
    return base.addMSecs(qint64(delta));
}
