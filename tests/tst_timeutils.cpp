/*
 * Pins down how dates are read from text and how amounts of time are added to them. Where the
 * result depends on the user's zone or the current time, a test first sets both through scoped
 * helpers and only then calls TimeUtils. Full datetimes are compared as instants, while bare dates
 * are converted to the user's zone and compared there by calendar day. Additions are checked as
 * fixed spans of elapsed time, which is why month ends and daylight saving shift the results.
 */
#include "PlatformFixtures.h"
#include "TimeUtils.h"
#include "platform/DeviceInfo.h"

#include <QTest>
#include <QTimeZone>

namespace {
// Omitted time parts are zero, so utc(2014, 1, 1) is midnight UTC.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}
} // namespace

class TestTimeUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Month and day need two digits and hyphens between them; a text that fails this gives an
    // invalid QDateTime, not a guessed or current date.
    void textsWithoutADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "no date here";
        QTest::newRow("one-digit month") << "2013-5-04";
        QTest::newRow("slashes") << "2013/05/04";
    }
    void textsWithoutADate()
    {
        QFETCH(QString, text);
        QVERIFY(!TimeUtils::parseDate(text).isValid());
    }

    // Datetimes travel in UTC: the instant is the same in every zone.
    void datetimeIsThatUtcInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // The two Pacific zones lie at UTC+14 and UTC-11, so a text read as local time would miss
        // the expected instant by many hours.
        for (const QByteArray zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
            QTest::addRow("%s plain", zone.constData()) << zone << "2013-05-04 10:20:30" << utc(2013, 5, 4, 10, 20, 30);
            QTest::addRow("%s inside a text", zone.constData())
                << zone << "due 2013-05-04 23:59:59 (UTC)" << utc(2013, 5, 4, 23, 59, 59);
            // Out-of-range parts roll over instead of being refused: hour 24 on 31 December 2013
            // is midnight on 1 January 2014, and day 32 of January is 1 February.
            QTest::addRow("%s hour 24 carries", zone.constData()) << zone << "2013-12-31 24:00:00" << utc(2014, 1, 1);
            QTest::addRow("%s day 32 carries", zone.constData()) << zone << "2013-01-32 01:00:00" << utc(2013, 2, 1, 1);
        }
    }
    void datetimeIsThatUtcInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        testsupport::ScopedTimeZone tz(zone);
        const QDateTime parsed = TimeUtils::parseDate(text);
        QVERIFY(parsed.isValid());
        // Comparing milliseconds since the epoch leaves the zone in which the parsed value is
        // expressed out of the check.
        QCOMPARE(parsed.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // A date keeps its calendar date in the user's zone, whatever the zone
    // and the time of day; the time of day is the current one.
    void dateKeepsItsCalendarDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // These clocks put the zones on different days: at 00:30 UTC it is still 31 December in
        // Pago Pago, and at 12:00 UTC it is already 02:00 on 2 January in Kiritimati.
        const QList<QDateTime> clocks{utc(2020, 1, 1, 0, 30), utc(2020, 1, 1, 12), utc(2020, 1, 1, 23, 30)};
        for (const QByteArray zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Kolkata"}) {
            for (const QDateTime& now : clocks) {
                const QString tag = QString("%1 at %2").arg(QString(zone), now.toString("HH:mm"));
                QTest::newRow(qPrintable(tag)) << zone << now << "2013-05-04" << QDate(2013, 5, 4);
            }
            // Month 13 of 2013 is January 2014. In the rows below, 30 February 2013 runs two days
            // past the 28th to 2 March, and month 0 is December of the year before.
            QTest::addRow("%s month 13 carries", zone.constData()) << zone << clocks[1] << "2013-13-01" << QDate(2014, 1, 1);
            QTest::addRow("%s day 30 of February", zone.constData()) << zone << clocks[1] << "2013-02-30" << QDate(2013, 3, 2);
            QTest::addRow("%s month 0", zone.constData()) << zone << clocks[1] << "2013-00-10" << QDate(2012, 12, 10);
            QTest::addRow("%s inside a text", zone.constData()) << zone << clocks[2] << "from 2013-05-04 on" << QDate(2013, 5, 4);
        }
    }
    void dateKeepsItsCalendarDate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        testsupport::ScopedTimeZone tz(zone);
        testsupport::ScopedClock clock(now);
        const QTimeZone userZone(zone);
        const QDateTime parsed = TimeUtils::parseDate(text);
        QVERIFY(parsed.isValid());
        const QDateTime local = parsed.toTimeZone(userZone);
        QCOMPARE(local.date(), date);
        // The zones in the table have no daylight saving, so the local time in 2013 can be
        // compared directly with the one in 2020. In Kolkata a clock of 12:00 UTC must give 17:30.
        QCOMPARE(local.time(), now.toTimeZone(userZone).time());
    }

    void dateInAGapOfTheZoneStaysOnItsDate()
    {
        // Sao Paulo's clocks went from 00:00 to 01:00 on 4 November 2018: the
        // current time of day, 00:30, does not exist on that date. The date
        // must not move.
        testsupport::ScopedTimeZone tz(QByteArray("America/Sao_Paulo"));
        // 00:30 local on a day whose midnight does not exist (DST began at 00:00).
        testsupport::ScopedClock clock(QDateTime(QDate(2018, 1, 1), QTime(0, 30), QTimeZone("America/Sao_Paulo")));
        const QDateTime parsed = TimeUtils::parseDate("2018-11-04");
        QCOMPARE(parsed.toTimeZone(QTimeZone("America/Sao_Paulo")).date(), QDate(2018, 11, 4));
    }

    void dateAdd_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime base = utc(2013, 1, 31, 10, 0, 0);
        QTest::newRow("date -1, any case") << "DATE" << -1.0 << base << utc(2013, 1, 30, 10);
        // Fractions count: half of 24 hours moves 10:00 to 22:00.
        QTest::newRow("date 0.5") << "date" << 0.5 << base << utc(2013, 1, 31, 22);
        // Thirty days from 31 January pass the 28 days of February 2013 and end on 2 March; in
        // 2012, with 29 days, they end on 1 March.
        QTest::newRow("month: 30 days, no calendar") << "month" << 1.0 << base << utc(2013, 3, 2, 10);
        QTest::newRow("month in a leap year") << "Month" << 1.0 << utc(2012, 1, 31, 10) << utc(2012, 3, 1, 10);
        QTest::newRow("fullyear: 365 days") << "fullYear" << 1.0 << utc(2012, 3, 1) << utc(2013, 3, 1);
        QTest::newRow("hours") << "hours" << -3.0 << base << utc(2013, 1, 31, 7);
        QTest::newRow("minutes") << "MINUTES" << 90.0 << base << utc(2013, 1, 31, 11, 30);
        QTest::newRow("seconds") << "seconds" << 61.0 << base << utc(2013, 1, 31, 10, 1, 1);
        QTest::newRow("milliseconds carry") << "milliseconds" << 1500.0 << base << utc(2013, 1, 31, 10, 0, 1, 500);
        // Unlike the other units, this one is matched with its case, and an unknown unit returns
        // the date unchanged.
        QTest::newRow("Milliseconds is no unit") << "Milliseconds" << 1500.0 << base << base;
        QTest::newRow("week is no unit") << "week" << 1.0 << base << base;
        QTest::newRow("empty unit") << "" << 5.0 << base << base;
    }
    void dateAdd()
    {
        QFETCH(QString, unit);
        QFETCH(double, amount);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        // The copy shows that dateAdd leaves its argument alone.
        const QDateTime before = date;
        QCOMPARE(TimeUtils::dateAdd(unit, amount, date).toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(date, before);
    }

    void dateAddAcrossDaylightSavingMovesTheLocalTime()
    {
        const QTimeZone berlin("Europe/Berlin");
        const QDateTime saturdayNoon(QDate(2013, 3, 30), QTime(12, 0), berlin);
        const QDateTime next = TimeUtils::dateAdd("date", 1, saturdayNoon).toTimeZone(berlin);
        QCOMPARE(next.date(), QDate(2013, 3, 31));
        // Noon on Saturday is 11:00 UTC. Adding 24 hours gives 11:00 UTC on Sunday, which is 13:00
        // once summer time has begun.
        QCOMPARE(next.time(), QTime(13, 0));
    }

    void dateAddDefaultsToNow()
    {
        testsupport::ScopedClock clock(utc(2020, 6, 1, 8));
        QCOMPARE(TimeUtils::dateAdd("hours", 2).toMSecsSinceEpoch(), utc(2020, 6, 1, 10).toMSecsSinceEpoch());
        // Without arguments nothing is added, so the result is the current time itself.
        QCOMPARE(TimeUtils::dateAdd().toMSecsSinceEpoch(), utc(2020, 6, 1, 8).toMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TestTimeUtils)
#include "tst_timeutils.moc"
