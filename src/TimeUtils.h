#pragma once

#include <QDateTime>
#include <QString>

// The server's date texts and date arithmetic in fixed-length units.
//
// Server dates travel as "yyyy-MM-dd" texts (a calendar date, no zone) and
// datetimes as "yyyy-MM-dd HH:mm:ss" texts in UTC. The user's zone is
// platform::timeZone() and the current moment platform::now().
class TimeUtils
{
public:
    // The first date or datetime found anywhere in text, or an invalid
    // QDateTime when text is empty or holds none.
    // - "yyyy-MM-dd HH:mm:ss": that UTC instant (screens show it in the
    //   user's zone).
    // - "yyyy-MM-dd" alone: a moment in the user's zone whose calendar date
    //   is the one given (in every zone) and whose time of day is the
    //   current time of day.
    // The numbers are not checked: a month or day out of range carries over
    // into the next month or year ("2013-13-01" is 1 January 2014).
    static QDateTime parseDate(const QString& text);

    // date moved by amount (negative or fractional) times a fixed length,
    // unit compared without regard to case: "fullyear" 365 days, "month" 30
    // days, "date" 1 day, "hours", "minutes", "seconds". "milliseconds"
    // (lower case only) adds amount milliseconds. Any other unit gives the
    // date unchanged. No calendar arithmetic: one "month" after 31 January
    // is 2 March (1 March in a leap year). An invalid date gives now().
    static QDateTime dateAdd(const QString& unit = QString(), double amount = 0, const QDateTime& date = QDateTime());
};
