/*
 * Checks the sales order monitor against a fake Odoo server: which reads a refresh sends, what
 * labels, gauges and grid make of the answers, and when the refresh timer runs. A refresh is one
 * read of the latest orders and six grouped sums. It is started by showing the screen or by
 * tick(), is sent on the next frame, and is followed to its answers by drain(). Request counts add
 * up over the life of a ShellApp, so later checks in a test build on earlier ones. Expected
 * figures are summed from the store's own records, and days depend on a clock and zone that a test
 * can pin.
 */
#include "DashboardTestSupport.h"
#include "PlatformFixtures.h"
#include "components/charts/gauges/DialGauge.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "views/charts/SalesOrderMonitorChartView.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>

using dashtest::GroupRequest;
using dashtest::near;
using shelltest::ShellApp;
using Monitor = SalesOrderMonitorChartView;

namespace {

// The name under which the view is pushed; the class must have been registered by initTestCase()
// before.
const QString kScreen = QStringLiteral("views.charts.SalesOrderMonitorChartView");

// The condition that every expected request starts with. It excludes only the state "cancel", so
// drafts count as sales.
QJsonArray notCancelled()
{
    return QJsonArray{QJsonArray{"state", "not in", QJsonArray{"cancel"}}};
}

// The user's days from..to as a request bounds them: the two dates on a
// date field; on 8.0's datetime the UTC instants at which the first day and
// the day after the last begin in the user's zone.
QJsonArray between(ShellApp& shell, const QDate& from, const QDate& to)
{
    // On a plain date field both ends are included, so a single day becomes ">= d" and "<= d".
    if (!dashtest::isDateTimeField(shell, "sale.order", "date_order"))
        return dashtest::joined(notCancelled(), {QJsonArray{"date_order", ">=", from.toString(Qt::ISODate)},
                                                 QJsonArray{"date_order", "<=", to.toString(Qt::ISODate)}});
    // Example for 18 June 2025 in Brussels, two hours ahead of UTC: the bounds are ">= 2025-06-17
    // 22:00:00" and "< 2025-06-18 22:00:00".
    const QTimeZone zone = platform::timeZone();
    const auto utc = [&](const QDate& d) { return d.startOfDay(zone).toUTC().toString("yyyy-MM-dd HH:mm:ss"); };
    // The upper bound is the start of the next day and is itself excluded, so the last second is
    // covered. Taking it from the calendar, not by adding 24 hours, keeps it right on days when
    // the clocks change.
    return dashtest::joined(notCancelled(), {QJsonArray{"date_order", ">=", utc(from)},
                                             QJsonArray{"date_order", "<", utc(to.addDays(1))}});
}

// A period of one day: both ends are the same date, and between() turns it into the form the field
// needs.
QJsonArray onDay(ShellApp& shell, const QDate& d)
{
    return between(shell, d, d);
}

// An order date on the user's day: noon there, as a UTC instant on 8.0.
QString orderDate(ShellApp& shell, const QDate& day)
{
    if (!dashtest::isDateTimeField(shell, "sale.order", "date_order"))
        return day.toString(Qt::ISODate);
    // Noon lies hours away from both midnights, so the order falls on the wanted day in the user's
    // zone even when a clock change shifts that day's start.
    return QDateTime(day, QTime(12, 0), platform::timeZone()).toUTC().toString("yyyy-MM-dd HH:mm:ss");
}

// Pushes the monitor and runs its first refresh to the end.
Monitor* openMonitor(ShellApp& shell)
{
    // Returns null if the screen could not be pushed or its reads did not finish, so callers must
    // check the result before using it. On success one latest read and six sums have been
    // answered.
    auto* view = dashtest::pushChart<Monitor>(shell, kScreen);
    if (!view || !dashtest::drain(view->services()))
        return nullptr;
    return view;
}

// Counts the reads of the latest orders sent since the shell was made, answered or not. It is
// never reset, so tests compare running totals.
int latestReads(ShellApp& shell)
{
    return int(dashtest::searchReads(shell, "sale.order").size());
}

// Counts the grouped sums in the same running way; a full refresh adds six.
int sumReads(ShellApp& shell)
{
    return int(dashtest::groupReads(shell, "sale.order").size());
}

// Fires the timer by hand so that tests need not wait a second. QTimer::timeout is a private
// signal that outside code cannot emit, so it is invoked by name. A failed check ends only this
// helper, not the calling test.
void tick(Monitor* view)
{
    QVERIFY(view->t());
    QVERIFY(QMetaObject::invokeMethod(view->t(), "timeout"));
}

// The data set's sum of amount_total over the orders, not cancelled, dated
// on the user's days from..to.
double dataSum(ShellApp& shell, const QDate& from, const QDate& to)
{
    // Adds up the records one by one, comparing calendar days in the user's zone. It uses neither
    // between() nor a server-side sum, so it can confirm both. A period without orders gives 0.
    double sum = 0;
    for (const QJsonObject& order : dashtest::allRecords(shell, "sale.order", {"date_order", "state", "amount_total"})) {
        const QDate day = dashtest::userDay(shell, "sale.order", "date_order", order);
        if (order.value("state").toString() != "cancel" && day >= from && day <= to)
            sum += order.value("amount_total").toDouble();
    }
    return sum;
}

QString money(double v)
{
    return QLocale(QStringLiteral("en_US")).toString(v, 'f', 2);
}

// An empty screen whose only use is to cover the monitor in refreshTimer().
class OtherScreen : public platform::View
{
public:
    using platform::View::View;
};

} // namespace

// Tests that depend on a particular day hold a ScopedClock for their own length; the others run on
// the clock as they find it.
class TestChartsMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Month names, digit grouping and decimals in the expected texts are those of en_US.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    // The seven reads of a refresh, exactly as each version takes them,
    // with the days taken from the clock in the user's zone: month and year
    // boundaries, the leap day, and a day whose "24 hours ago" is two
    // calendar days back.
    void requests_data()
    {
        // The row gives the clock and the zone, and then the seven dates that bound the six sums.
        // The dates are written out, not computed, so that an error in the date arithmetic cannot
        // hide in the expectation.
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("yesterday");
        QTest::addColumn<QDate>("monthStart");
        QTest::addColumn<QDate>("yearStart");
        QTest::addColumn<QDate>("monthStartYearBack");
        QTest::addColumn<QDate>("sameDayYearBack");
        QTest::addColumn<QDate>("yearStartYearBack");
        const QTimeZone utc = QTimeZone::utc();
        const QTimeZone brussels("Europe/Brussels");
        // Seven cases for each of three versions make 21 rows; the version is part of the row name
        // because names must tell them apart.
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s mid-month", version)
                << version << QDateTime(QDate(2025, 6, 18), QTime(10, 0), utc) << QByteArray("UTC")
                << QDate(2025, 6, 18) << QDate(2025, 6, 17) << QDate(2025, 6, 1) << QDate(2025, 1, 1)
                << QDate(2024, 6, 1) << QDate(2024, 6, 18) << QDate(2024, 1, 1);
            // On the first of a month, yesterday belongs to the month before, and the month so far
            // is a single day.
            QTest::addRow("%s first of the month", version)
                << version << QDateTime(QDate(2025, 7, 1), QTime(9, 0), utc) << QByteArray("UTC")
                << QDate(2025, 7, 1) << QDate(2025, 6, 30) << QDate(2025, 7, 1) << QDate(2025, 1, 1)
                << QDate(2024, 7, 1) << QDate(2024, 7, 1) << QDate(2024, 1, 1);
            // Here the month and the year both start today, so both running periods are one day
            // long, while yesterday lies in the old year.
            QTest::addRow("%s new year's day", version)
                << version << QDateTime(QDate(2026, 1, 1), QTime(8, 0), utc) << QByteArray("UTC")
                << QDate(2026, 1, 1) << QDate(2025, 12, 31) << QDate(2026, 1, 1) << QDate(2026, 1, 1)
                << QDate(2025, 1, 1) << QDate(2025, 1, 1) << QDate(2025, 1, 1);
            // 29 February 2024 has no counterpart in 2023. The same day a year back is taken as 1
            // March 2023, not 28 February, so the earlier month period runs from 1 February to 1
            // March 2023.
            QTest::addRow("%s leap day", version)
                << version << QDateTime(QDate(2024, 2, 29), QTime(12, 0), utc) << QByteArray("UTC")
                << QDate(2024, 2, 29) << QDate(2024, 2, 28) << QDate(2024, 2, 1) << QDate(2024, 1, 1)
                << QDate(2023, 2, 1) << QDate(2023, 3, 1) << QDate(2023, 1, 1);
            // 1 March 2024 also maps to 1 March 2023, so the leap day and the day after it are
            // compared with the same day. Yesterday is the leap day itself.
            QTest::addRow("%s after the leap day", version)
                << version << QDateTime(QDate(2024, 3, 1), QTime(7, 0), utc) << QByteArray("UTC")
                << QDate(2024, 3, 1) << QDate(2024, 2, 29) << QDate(2024, 3, 1) << QDate(2024, 1, 1)
                << QDate(2023, 3, 1) << QDate(2023, 3, 1) << QDate(2023, 1, 1);
            // 22:30 UTC on 31 March is already 1 April in Brussels.
            QTest::addRow("%s new month in the user's zone", version)
                << version << QDateTime(QDate(2025, 3, 31), QTime(22, 30), utc) << QByteArray("Europe/Brussels")
                << QDate(2025, 4, 1) << QDate(2025, 3, 31) << QDate(2025, 4, 1) << QDate(2025, 1, 1)
                << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 1, 1);
            // The clocks went forward on 30 March: 24 hours before 00:30 on
            // the 31st is 23:30 on the 29th, but yesterday is the 30th.
            QTest::addRow("%s after the clocks went forward", version)
                << version << QDateTime(QDate(2025, 3, 31), QTime(0, 30), brussels) << QByteArray("Europe/Brussels")
                << QDate(2025, 3, 31) << QDate(2025, 3, 30) << QDate(2025, 3, 1) << QDate(2025, 1, 1)
                << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QDate(2024, 1, 1);
        }
    }

    void requests()
    {
        QFETCH(QString, version);
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        QFETCH(QDate, yesterday);
        QFETCH(QDate, monthStart);
        QFETCH(QDate, yearStart);
        QFETCH(QDate, monthStartYearBack);
        QFETCH(QDate, sameDayYearBack);
        QFETCH(QDate, yearStartYearBack);
        // Zone and clock are set before the shell and the view exist, because the first refresh
        // takes its days from them. Both last until the end of the test.
        testsupport::ScopedTimeZone userZone(zone);
        testsupport::ScopedClock clock(now);
        // From here on the store, the view and the expected requests share the pinned time.
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        QCOMPARE(view->title(), QString("Sales Order Monitor"));

        const QList<QJsonObject> latest = dashtest::searchReads(shell, "sale.order");
        QCOMPARE(latest.size(), 1);
        // 8.0 has no picked rate: it is not asked for.
        QJsonArray latestFields{"name", "date_order", "partner_id", "user_id", "amount_total", "state"};
        // The fields are compared as a whole array, so the order counts: the picked rate has to
        // sit just before the invoiced rate.
        if (version != "8.0")
            latestFields.append("picked_rate");
        latestFields.append("invoiced_rate");
        QCOMPARE(latest.first().value("fields").toArray(), latestFields);
        QCOMPARE(latest.first().value("domain").toArray(), notCancelled());
        QCOMPARE(latest.first().value("limit"), QJsonValue(10));
        QCOMPARE(latest.first().value("offset"), QJsonValue(0));
        // Orders of the same date are ranked by name, which keeps the ten rows in a fixed order.
        QCOMPARE(latest.first().value("sort"), QJsonValue("date_order desc, name desc"));

        const QList<GroupRequest> sums = dashtest::groupReads(shell, "sale.order");
        QCOMPARE(sums.size(), 6);
        const QJsonArray fields{"company_id", "amount_total"};
        // Only the two single-day sums are grouped by date as well; the longer periods are grouped
        // by company alone and yield one total per company.
        const QJsonArray byDay{"company_id", "date_order"};
        const QJsonArray byCompany{"company_id"};
        // Listed in the order of sending, since the loop compares by position: today, yesterday,
        // month so far, the same a year back, year so far, the same a year back.
        const QList<QJsonObject> expected{
            dashtest::groupParams(shell, "sale.order", fields, onDay(shell, today), byDay),
            dashtest::groupParams(shell, "sale.order", fields, onDay(shell, yesterday), byDay),
            dashtest::groupParams(shell, "sale.order", fields, between(shell, monthStart, today), byCompany),
            dashtest::groupParams(shell, "sale.order", fields, between(shell, monthStartYearBack, sameDayYearBack),
                                  byCompany),
            dashtest::groupParams(shell, "sale.order", fields, between(shell, yearStart, today), byCompany),
            dashtest::groupParams(shell, "sale.order", fields, between(shell, yearStartYearBack, sameDayYearBack),
                                  byCompany),
        };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(sums.at(i).params, expected.at(i));
    }

    // The six labels and held totals are the store's sums (the one
    // company's), the gauges their ratios, the grid the ten latest orders.
    void valuesAgainstTheDemoSums_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    // Runs one refresh and compares every figure on the screen with sums and records read directly
    // from the store.
    void valuesAgainstTheDemoSums()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        // The periods come from the monitor's own function, so this test is about the sums.
        // Whether the dates themselves are right is checked by requests() against dates written
        // out by hand.
        const Monitor::Periods p = Monitor::periodsAt(platform::now());
        // Pairs the number the view holds with the label that shows it and the sum from the store,
        // so both the value and its text are checked for each period.
        const struct
        {
            double held;
            QLabel* label;
            double expected;
        } figures[] = {
            {view->todaySales(), view->todayDisplay(), dataSum(shell, p.today, p.today)},
            {view->yesterdaySales(), view->yesterdayDisplay(), dataSum(shell, p.yesterday, p.yesterday)},
            {view->mtdSales(), view->mtdDisplay(), dataSum(shell, p.monthStart, p.today)},
            {view->mtdxSales(), view->mtdxDisplay(), dataSum(shell, p.monthStartYearBack, p.sameDayYearBack)},
            {view->ytdSales(), view->ytdDisplay(), dataSum(shell, p.yearStart, p.today)},
            {view->ytdxSales(), view->ytdxDisplay(), dataSum(shell, p.yearStartYearBack, p.sameDayYearBack)},
        };
        for (const auto& f : figures) {
            // Sums of doubles can differ in the last digits depending on the order of adding,
            // hence near() for the number and an exact comparison only for the rounded text.
            QVERIFY2(near(f.held, f.expected), qPrintable(f.label->objectName()));
            QCOMPARE(f.label->text(), money(f.expected));
        }
        // The demo data has orders today and yesterday.
        QVERIFY(view->todaySales() > 0);
        // Yesterday's total must not be 0, as the next check divides by it.
        QVERIFY(view->yesterdaySales() > 0);
        QVERIFY(near(view->todayGauge()->value(), view->todaySales() / view->yesterdaySales()));
        QCOMPARE(view->todayGauge()->precision(), 2);
        for (DialGauge* gauge : {view->mtdGauge(), view->ytdGauge()}) {
            const double current = gauge == view->mtdGauge() ? view->mtdSales() : view->ytdSales();
            const double earlier = gauge == view->mtdGauge() ? view->mtdxSales() : view->ytdxSales();
            // Without sales in the earlier period there is no ratio, and the gauge shows a dash in
            // place of a number. Which branch is taken depends on the data.
            if (earlier == 0)
                QCOMPARE(gauge->valueText(), QString("\u2013"));
            else
                QVERIFY(near(gauge->value(), current / earlier));
        }

        // Asks the store with the same filter, limit and sort as the request, so row n of the grid
        // must show the n-th id.
        const QList<int> ids =
            shell.server().store().search("sale.order", notCancelled(), 0, 10, "date_order desc, name desc", {});
        QCOMPARE(view->grid()->rowCount(), int(ids.size()));
        QCOMPARE(view->grid()->rowCount(), 10);
        for (int row = 0; row < ids.size(); ++row) {
            const QJsonObject order = shell.server().store().record("sale.order", ids.at(row));
            QCOMPARE(view->grid()->item(row, Monitor::NameColumn)->text(), order.value("name").toString());
            QCOMPARE(view->grid()->item(row, Monitor::AmountColumn)->text(), money(order.value("amount_total").toDouble()));
            QCOMPARE(view->grid()->item(row, Monitor::StatusColumn)->text(), order.value("state").toString());
            // The store may hold a UTC instant, so the day is first worked out in the user's zone
            // and only then formatted.
            const QDate date = dashtest::userDay(shell, "sale.order", "date_order", order);
            QCOMPARE(view->grid()->item(row, Monitor::DateColumn)->text(),
                     QLocale(QStringLiteral("en_US")).toString(date, "MMM d, yyyy"));
            // The picked rate where the version has one; 8.0 shows no such
            // column rather than one of zeros.
            if (order.contains("picked_rate"))
                QCOMPARE(view->grid()->item(row, Monitor::PickedColumn)->text(),
                         QString::number(order.value("picked_rate").toDouble(), 'f', 0));
        }
        // The column is hidden, not removed, so the column numbers in Monitor stay the same for
        // all versions.
        QCOMPARE(view->grid()->isColumnHidden(Monitor::PickedColumn), version == "8.0");
        // Confirms that the store really differs between versions here, since the loop above
        // simply skips the column when the field is absent.
        QCOMPARE(shell.server().store().record("sale.order", ids.first()).contains("picked_rate"), version != "8.0");
        QVERIFY(!view->grid()->item(0, Monitor::CustomerColumn)->text().isEmpty());
        QVERIFY(!view->grid()->item(0, Monitor::SalespersonColumn)->text().isEmpty());
    }

    // A day with orders after a day without: yesterday stays 0 and the
    // today gauge has no comparison: it shows no value, never NaN.
    void zeroComparison()
    {
        ShellApp shell("6.1");
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The search starts at the store's own current day and goes back.
        QDate day = shell.server().store().today();
        // Stops at the first day that has sales while the day before has none, and gives up after
        // 400 steps. The check that follows catches a search that found nothing.
        for (int i = 0; i < 400 && (dataSum(shell, day, day) == 0 || dataSum(shell, day.addDays(-1), day.addDays(-1)) != 0);
             ++i)
            day = day.addDays(-1);
        QVERIFY2(dataSum(shell, day, day) > 0, "the demo data has a day with orders after one without");
        // Pins the clock to noon of the day found, before the view is made, so that its first
        // refresh treats this day as today.
        testsupport::ScopedClock clock(QDateTime(day, QTime(12, 0), platform::timeZone()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        QVERIFY(view->todaySales() > 0);
        QCOMPARE(view->yesterdaySales(), 0.0);
        QCOMPARE(view->yesterdayDisplay()->text(), QString("0.00"));
        // A division by a zero total would give infinity, or NaN for 0 / 0. The gauge must have no
        // value at all and show the dash.
        QVERIFY(!view->todayGauge()->hasValue());
        QCOMPARE(view->todayGauge()->valueText(), QString("\u2013"));
    }

    // The refresh timer: one timer of 1 s while the screen is shown, each
    // tick reading on the next frame, no tick sending while a read is under
    // way, none running while covered; shown again, one timer again.
    void refreshTimer()
    {
        ShellApp shell("6.1");
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // Uses pushChart() and not openMonitor(), because the state before the first frame is part
        // of what is checked.
        auto* view = dashtest::pushChart<Monitor>(shell, kScreen);
        QVERIFY(view);
        QVERIFY(view->t());
        QCOMPARE(view->t()->interval(), 1000);
        QVERIFY(!view->t()->isSingleShot());
        QVERIFY(view->t()->isActive());
        // The first refresh on the next frame.
        QCOMPARE(latestReads(shell) + sumReads(shell), 0);
        platform::runFrame();
        // The frame has sent the reads and no answer has been handled yet, so the view counts as
        // reading.
        QVERIFY(view->reading());

        // A tick while the reads are under way sends nothing.
        tick(view);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        // Still one refresh in total: the tick that came during the reads was dropped, not kept
        // for later.
        QCOMPARE(latestReads(shell), 1);
        QCOMPARE(sumReads(shell), 6);

        // A tick after the answers reads again, one frame later.
        tick(view);
        // The tick only schedules the refresh; the count stays at 1 until a frame has run.
        QCOMPARE(latestReads(shell), 1);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        QCOMPARE(latestReads(shell), 2);
        QCOMPARE(sumReads(shell), 12);

        // Covered: the timer is gone, and a tick queued just before sends
        // nothing.
        QPointer<QTimer> first = view->t();
        // Leaves a refresh waiting for the next frame at the moment the screen is covered. The
        // counts below must stay at 2 and 12, so the waiting refresh is given up.
        tick(view);
        shell.push<OtherScreen>();
        QVERIFY(!view->isActive());
        QVERIFY(!view->t());
        // A QPointer turns null when its object is destroyed, so this shows that the old timer was
        // deleted and not merely stopped.
        QVERIFY(!first);
        QVERIFY(dashtest::drain(view->services()));
        // Longer than the timer's interval of 1000 ms, so a timer still running somewhere would
        // have fired by now.
        QTest::qWait(1200);
        QVERIFY(dashtest::drain(view->services()));
        QCOMPARE(latestReads(shell), 2);
        QCOMPARE(sumReads(shell), 12);

        // Shown again: one new timer and a refresh.
        QVERIFY(shell.navigator()->popView());
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->activeView(), view);
        QVERIFY(view->t());
        QVERIFY(view->t()->isActive());
        // Looks the timers up by object name among the view's children: showing the screen again
        // must not add a second one beside the first.
        QCOMPARE(view->findChildren<QTimer*>("t").size(), 1);
        QVERIFY(dashtest::drain(view->services()));
        QCOMPARE(latestReads(shell), 3);

        // The real timer ticks on its own.
        QTRY_COMPARE_WITH_TIMEOUT(latestReads(shell), 4, 5000);
    }

    // A read that never answers is not sent again, and it holds back no
    // other read: the sums go out at every tick and follow the server.
    void stalledReadHoldsBackNoOther()
    {
        ShellApp shell("6.1");
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        QCOMPARE(latestReads(shell), 1);
        QCOMPARE(sumReads(shell), 6);

        // Only the read of the latest orders uses this path; the grouped sums are still answered.
        shell.server().setFailure("/web/dataset/search_read", FakeOdooServer::Failure::NeverAnswer);
        tick(view);
        platform::runFrame();
        QVERIFY(view->oeSaleOrderLatest()->busy());
        // The first service is the stalled read and would not finish, so mid(1) waits for the
        // others only.
        QVERIFY(dashtest::drain(view->services().mid(1)));
        QCOMPARE(latestReads(shell), 2);
        QCOMPARE(sumReads(shell), 12);

        // The day is taken in the user's zone, as the UTC date can be a different one around
        // midnight.
        const QDate today = platform::now().toTimeZone(platform::timeZone()).date();
        const double before = dataSum(shell, today, today);
        // A draft dated today counts, so today's total has to rise by exactly 77.25 while the
        // stalled read stays open.
        shell.server().store().create("sale.order", QJsonObject{{"name", "SO902"},
                                                                {"date_order", orderDate(shell, today)},
                                                                {"partner_id", 5},
                                                                {"partner_invoice_id", 5},
                                                                {"partner_shipping_id", 5},
                                                                {"state", "draft"},
                                                                {"company_id", 1},
                                                                {"amount_total", 77.25}});
        const double after = dataSum(shell, today, today);
        // Makes sure the new order is counted by dataSum() itself before the view is compared with
        // it.
        QVERIFY(near(after, before + 77.25));
        for (int i = 0; i < 2; ++i) {
            tick(view);
            platform::runFrame();
            QVERIFY(dashtest::drain(view->services().mid(1)));
        }
        // The stalled read went out once; the sums went out at every tick.
        QCOMPARE(latestReads(shell), 2);
        // 12 sums were sent before, and two ticks with six each make 24.
        QCOMPARE(sumReads(shell), 24);
        QVERIFY(view->oeSaleOrderLatest()->busy());
        QVERIFY(near(view->todaySales(), after));
        QCOMPARE(view->todayDisplay()->text(), money(after));
    }

    // A new day: the labels keep the earlier day's figures until a read of
    // the new day yields a row; then they follow it.
    void dayChange()
    {
        ShellApp shell("8.0");
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        const QDate demoToday = shell.server().store().today();
        // One second before midnight in the user's zone, so a small step of the clock changes the
        // day.
        testsupport::ScopedClock clock(QDateTime(demoToday, QTime(23, 59, 59), platform::timeZone()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        const double today = view->todaySales();
        const QString shown = view->todayDisplay()->text();
        QVERIFY(today > 0);

        clock.advance(2000); // past midnight: no order yet on the new day
        tick(view);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        // Numbers 0 to 5 belong to the first refresh, so number 6 is the first sum of the second
        // one, the one for today. It must already ask for the new day.
        QCOMPARE(dashtest::groupReads(shell, "sale.order").at(6).domain, onDay(shell, demoToday.addDays(1)));
        // An answer without rows leaves the held total alone and does not set it to 0. The old
        // figure stays on the screen until the new day has sales.
        QCOMPARE(view->todaySales(), today);
        QCOMPARE(view->todayDisplay()->text(), shown);
        // Yesterday is the day that had the orders.
        QCOMPARE(view->yesterdaySales(), today);

        shell.server().store().create("sale.order", QJsonObject{{"name", "SO900"},
                                                                {"date_order", orderDate(shell, demoToday.addDays(1))},
                                                                {"partner_id", 5},
                                                                {"partner_invoice_id", 5},
                                                                {"partner_shipping_id", 5},
                                                                {"user_id", 1},
                                                                {"state", "draft"},
                                                                {"company_id", 1},
                                                                {"amount_total", 250.5}});
        // With an order on the new day the answer has a row, and label, gauge and grid move on
        // together.
        tick(view);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        QCOMPARE(view->todaySales(), 250.5);
        QCOMPARE(view->todayDisplay()->text(), QString("250.50"));
        // The variable holds the total of the day before, which is now yesterday's figure and so
        // the divisor.
        QVERIFY(near(view->todayGauge()->value(), 250.5 / today));
        QCOMPARE(view->grid()->item(0, Monitor::NameColumn)->text(), QString("SO900"));
    }

    // Failed reads leave what they feed as it was; the next tick sends them
    // again.
    void failures()
    {
        ShellApp shell("6.1");
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        Monitor* view = openMonitor(shell);
        QVERIFY(view);
        // Remembers what is shown after a good refresh, to compare with after the failed one.
        const QStringList labels{view->todayDisplay()->text(), view->mtdDisplay()->text(), view->ytdDisplay()->text()};
        const QString gauge = view->todayGauge()->valueText();
        const QString firstOrder = view->grid()->item(0, Monitor::NameColumn)->text();

        // The lambda holds this flag by reference, so setting it to false later ends the failures
        // without a new call. The flag has to live as long as reads are sent.
        bool failing = true;
        dashtest::failGroupReads(shell, "sale.order", [&](const QJsonArray&, const QJsonArray&) { return failing; });
        // The count of 1 makes only the next read of the latest orders fail; the one after it is
        // answered normally.
        shell.server().setFailure("/web/dataset/search_read", FakeOdooServer::Failure::Http500, 1);
        // This order would change the sums and the top row if any read came through, so unchanged
        // texts prove that failed answers were not used.
        shell.server().store().create("sale.order", QJsonObject{{"name", "SO901"},
                                                                {"date_order", orderDate(shell, platform::now().toTimeZone(platform::timeZone()).date())},
                                                                {"partner_id", 5},
                                                                {"partner_invoice_id", 5},
                                                                {"partner_shipping_id", 5},
                                                                {"state", "draft"},
                                                                {"company_id", 1},
                                                                {"amount_total", 1000.0}});
        tick(view);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        // The failed sums were sent and are counted too: six from the first refresh and six from
        // this one.
        QCOMPARE(sumReads(shell), 12);
        QCOMPARE((QStringList{view->todayDisplay()->text(), view->mtdDisplay()->text(), view->ytdDisplay()->text()}),
                 labels);
        QCOMPARE(view->todayGauge()->valueText(), gauge);
        QCOMPARE(view->grid()->item(0, Monitor::NameColumn)->text(), firstOrder);

        failing = false;
        tick(view);
        platform::runFrame();
        QVERIFY(dashtest::drain(view->services()));
        QCOMPARE(sumReads(shell), 18);
        // The new order leads the grid: it is dated today, and among orders of one date the higher
        // name comes first.
        QCOMPARE(view->grid()->item(0, Monitor::NameColumn)->text(), QString("SO901"));
        QVERIFY(view->todayDisplay()->text() != labels.first());
    }

    // The grid's cells: the order date in the user's zone in the medium
    // date form, empty cells for a missing customer or salesperson.
    void cells_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        // A complete record in the form the server sends it: links are pairs of id and name, and
        // the cell shows the name.
        const QJsonObject order{{"name", "SO042"},
                                {"date_order", "2025-06-18"},
                                {"partner_id", QJsonArray{7, "Garden Gnome BV"}},
                                {"user_id", QJsonArray{1, "Demo User"}},
                                {"amount_total", 1234.5},
                                {"state", "progress"},
                                {"picked_rate", 33.3},
                                {"invoiced_rate", 0}};
        QTest::newRow("name") << order << int(Monitor::NameColumn) << "SO042";
        QTest::newRow("date") << order << int(Monitor::DateColumn) << "Jun 18, 2025";
        QTest::newRow("customer") << order << int(Monitor::CustomerColumn) << "Garden Gnome BV";
        QTest::newRow("salesperson") << order << int(Monitor::SalespersonColumn) << "Demo User";
        QTest::newRow("amount") << order << int(Monitor::AmountColumn) << "1,234.50";
        QTest::newRow("status") << order << int(Monitor::StatusColumn) << "progress";
        // The rate is shown without decimals, so 33.3 becomes "33".
        QTest::newRow("picked") << order << int(Monitor::PickedColumn) << "33";
        QTest::newRow("invoiced") << order << int(Monitor::InvoicedColumn) << "0";
        // The server sends false for an empty field. Such a cell stays empty and does not show
        // "0.00", whereas a real 0, as in the invoiced rate above, is shown as "0".
        QJsonObject bare = order;
        bare.insert("partner_id", false);
        bare.insert("user_id", false);
        bare.insert("amount_total", false);
        // A value with a time is a UTC instant: 22:30 on 18 June is 00:30 on 19 June in Brussels.
        // The plain date in the first record is not shifted.
        bare.insert("date_order", "2025-06-18 22:30:00");
        QTest::newRow("no customer") << bare << int(Monitor::CustomerColumn) << "";
        QTest::newRow("no salesperson") << bare << int(Monitor::SalespersonColumn) << "";
        QTest::newRow("no amount") << bare << int(Monitor::AmountColumn) << "";
        QTest::newRow("datetime in the user's zone") << bare << int(Monitor::DateColumn) << "Jun 19, 2025";
    }

    void cells()
    {
        QFETCH(QJsonObject, record);
        QFETCH(int, column);
        QFETCH(QString, text);
        // The expected date of the datetime row holds only in this zone, so it is fixed for the
        // length of the test.
        testsupport::ScopedTimeZone zone(QByteArray("Europe/Brussels"));
        // No shell or server is involved: cellText() works from the record it is given.
        Monitor view;
        QCOMPARE(view.cellText(record, Monitor::Column(column)), text);
    }
};

// Supplies main() with a QApplication; the .moc include that follows is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestChartsMonitor)
#include "tst_charts_monitor.moc"
