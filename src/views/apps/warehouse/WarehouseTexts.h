#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QLocale>
#include <QString>

class DateTimeFormatter;

// Text helpers shared by the warehouse screens.
namespace warehouse {

// The bundle text of key.
QString uiText(const char* key);

// The last piece of a many2one's display name split at " / " (a location's
// own name out of its full path); "" for false.
QString lastPathPiece(const QJsonValue& m2o);

// The locale's medium date form: its long form without the weekday and
// with the month's short name ("MMM d, yyyy" in en_US, "d MMM yyyy" in
// en_GB).
QString mediumDatePattern(const QLocale& locale);

// moment written by formatter with the date in the medium form (the time as
// the formatter's time style gives it); "" for an invalid moment.
QString formatMediumDate(const DateTimeFormatter& formatter, const QDateTime& moment);

} // namespace warehouse
