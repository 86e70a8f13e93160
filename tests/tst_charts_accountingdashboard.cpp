/*
 * Opens the accounting dashboard in a test shell whose server answers from a demo store, then
 * checks the requests sent, the merged rows and the chart bars. The expected figures are summed
 * here from the store's raw entries, so the view's own grouping and merging are checked against a
 * second calculation. Tests that need other data change the store before openDashboard, because
 * opening the screen already runs the whole chain of reads. After a tap or a refresh they drain
 * the view's services before they look at rows again.
 */
#include "DashboardTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/buttons/BaseButton.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "views/charts/AccountingDashboardChartView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QMap>
#include <QSignalSpy>
#include <algorithm>

using dashtest::GroupRequest;
using dashtest::near;
using shelltest::ShellApp;

namespace {

const QString kScreen = QStringLiteral("views.charts.AccountingDashboardChartView");
const QString kReport = QStringLiteral("account.entries.report");

// Listed in the order the chain uses them: types, year pair, month pair. The tests hand this list
// to drain, so a service that the view gains has to be added here to be waited for.
QList<OdooService*> servicesOf(AccountingDashboardChartView* v)
{
    return {v->oeAccountType(), v->oeYearIncome(), v->oeYearExpense(), v->oeMonthIncome(), v->oeMonthExpense()};
}

// Returns null when the screen cannot be pushed or its first reads do not drain, so callers must
// check the pointer before using it. On success the year and month rows are in place.
AccountingDashboardChartView* openDashboard(ShellApp& shell)
{
    auto* view = dashtest::pushChart<AccountingDashboardChartView>(shell, kScreen);
    if (!view || !dashtest::drain(servicesOf(view)))
        return nullptr;
    return view;
}

// Builds the one-term domain that picks entries by account type: {4} becomes [["user_type", "in",
// [4]]]. An empty list keeps its term, which is what noAccountTypes expects to be sent.
QJsonArray typeTerms(const QJsonArray& ids)
{
    return QJsonArray{QJsonArray{"user_type", "in", ids}};
}

// income and expense by key ("year", or "date" as a month label) of the
// store's entries, in key order: [income (shown positive), expense].
struct Sums
{
    QMap<QString, double> income;
    QMap<QString, double> expense;
};

// Adds up the raw entries without going through the view or read_group. The key "date" sums by
// month, other keys by year; an empty year takes the entries of all years. An entry of type 4
// dated 2025-03-15 with balance -300 adds 300 to income under "2025-03", or under "2025" when
// summing by year.
Sums storeSums(ShellApp& shell, const QString& key, const QString& year = QString())
{
    Sums sums;
    for (const QJsonObject& row : dashtest::allRecords(shell, kReport, {"date", "balance", "user_type"})) {
        // The entries' date is a calendar date in every version.
        const QDate d = QDate::fromString(row.value("date").toString().left(10), Qt::ISODate);
        if (!year.isEmpty() && QString::number(d.year()) != year)
            continue;
        const int type = jsonv::m2oId(row.value("user_type"));
        QString k = QString::number(d.year());
        // The month is padded to two digits so that the map's text order is also calendar order:
        // "2025-02" sorts before "2025-10".
        if (key == "date")
            k = QString("%1-%2").arg(d.year()).arg(d.month(), 2, 10, QChar('0'));
        // Income is booked as a negative balance, hence the subtraction. The ids 4 and 5 are the
        // demo store's income and expense types, the same ones chainRequests expects in incomeIds
        // and expenseIds. A key enters a map only when an entry of that type exists, and
        // expectedRows relies on this to tell an absent expense from one that sums to 0.
        if (type == 4)
            sums.income[k] -= row.value("balance").toDouble();
        else if (type == 5)
            sums.expense[k] += row.value("balance").toDouble();
    }
    return sums;
}

// Turns "2025-03" into "March 2025". The day is added because the ISO format needs a full date.
QString monthLabel(const QString& yearMonth)
{
    return QLocale(QStringLiteral("en_US")).toString(QDate::fromString(yearMonth + "-01", Qt::ISODate), "MMMM yyyy");
}

// The rows the screen must show for sums: years in year order; months
// with the expense keys first, in order, then the income-only keys.
QList<std::tuple<QString, double, double>> expectedRows(const Sums& sums, bool months)
{
    QList<std::tuple<QString, double, double>> out;
    if (!months) {
        // A year may be in one map or in both, so the keys are joined, stripped of duplicates and
        // sorted again. The lookups below give 0.0 for the side that has no entry.
        QStringList keys = sums.expense.keys() + sums.income.keys();
        keys.removeDuplicates();
        std::sort(keys.begin(), keys.end());
        for (const QString& k : keys)
            out.append({k, sums.income.value(k), sums.expense.value(k)});
        return out;
    }
    // With expense in January and March and income in January and February, the rows come out as
    // January, March, February: the income-only month goes last although it is earlier in the
    // year.
    for (auto it = sums.expense.begin(); it != sums.expense.end(); ++it)
        out.append({months ? monthLabel(it.key()) : it.key(), sums.income.value(it.key()), it.value()});
    for (auto it = sums.income.begin(); it != sums.income.end(); ++it) {
        if (!sums.expense.contains(it.key()))
            out.append({months ? monthLabel(it.key()) : it.key(), it.value(), 0.0});
    }
    return out;
}

// Checks the rows and the two bar sets of their chart together, so that a row and its bars cannot
// drift apart. Set 0 must hold income and set 1 expense. A failed check returns from this helper
// only; the failure is recorded, but the calling test runs on.
void compareRows(const QJsonArray& rows, const QString& key, const QList<std::tuple<QString, double, double>>& expected,
                 QBarSeries* series)
{
    // The sizes are compared first because the loop indexes the expected list and both bar sets by
    // the row number.
    QCOMPARE(rows.size(), expected.size());
    QBarSet* income = series->barSets().at(0);
    QBarSet* expense = series->barSets().at(1);
    QCOMPARE(income->count(), int(expected.size()));
    QCOMPARE(expense->count(), int(expected.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows.at(i).toObject();
        const auto& [label, in, out] = expected.at(i);
        QCOMPARE(row.value(key).toString(), label);
        // The amounts are sums of doubles added up separately on each side, so they are compared
        // with near and not for exact equality.
        QVERIFY2(near(row.value("balance_income").toDouble(), in), qPrintable(label));
        // An income-only row may lack balance_expense altogether; the missing value reads as 0,
        // which matches the 0.0 expected for it.
        QVERIFY2(near(row.value("balance_expense").toDouble(), out), qPrintable(label));
        QCOMPARE(row.value("balance").toDouble(), 0.0);
        QVERIFY(near(income->at(int(i)), in));
        QVERIFY(near(expense->at(int(i)), out));
    }
}

// Copies the bar values out. The set itself belongs to the live chart, so a test that compares
// before and after needs a copy, not the pointer.
QList<double> setValues(const QBarSet* set)
{
    QList<double> out;
    for (int i = 0; i < set->count(); ++i)
        out << set->at(i);
    return out;
}

} // namespace

// Most tests run once per server version and build their own ShellApp; mergePair needs neither,
// since it calls a static function on plain JSON.
class TestChartsAccountingDashboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // monthLabel expects US English month names, so the default locale is set to match
        // whatever the machine uses.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    // Shared by the other data functions, which call it to repeat their test for each version. Qt
    // Test does not run it as a test because its name ends in _data.
    void versions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }

    // The screen fits a phone's and a desktop's window: every card with its
    // buttons, chart and gauge inside, no sideways scrolling, no label or
    // chart text cut short.
    void fitsPhoneAndDesktop_data() { versions_data(); }
    void fitsPhoneAndDesktop()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        auto* view = openDashboard(shell);
        QVERIFY(view);
        // The same open view is resized from phone to desktop, so the second pass also covers a
        // change of layout while the charts are filled.
        for (const QSize& size : {QSize(360, 640), QSize(1280, 800)}) {
            shell.window.resize(size);
            SCREENCHECK_NONE(dashtest::layoutFaults(shell, view));
        }
    }

    // The account types, then the yearly income and expense, then the last
    // year's months, each exactly as the version takes it.
    void chainRequests_data() { versions_data(); }
    void chainRequests()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        QCOMPARE(view->title(), QString("Accounting Dashboard"));

        const QList<QJsonObject> types = dashtest::searchReads(shell, "account.account.type");
        // A single read serves both sides; the view then sorts the types it gets into incomeIds
        // and expenseIds.
        QCOMPARE(types.size(), 1);
        QCOMPARE(types.first().value("fields").toArray(), (QJsonArray{"id", "code", "name"}));
        QCOMPARE(types.first().value("domain").toArray(),
                 (QJsonArray{QJsonArray{"code", "in", QJsonArray{"expense", "Expense", "income", "Income"}}}));
        QVERIFY(!types.first().contains("limit"));
        QCOMPARE(types.first().value("offset"), QJsonValue(0));
        QCOMPARE(types.first().value("sort"), QJsonValue(""));
        QCOMPARE(view->incomeIds(), QList<int>{4});
        QCOMPARE(view->expenseIds(), QList<int>{5});
        QCOMPARE(view->distinctTypes().size(), 2);
        QCOMPARE(view->mainChartCard()->subtitle(), QString("Account types: Expense, Income"));

        const QList<GroupRequest> reads = dashtest::groupReads(shell, kReport);
        // The order is part of the check: income by year, expense by year, then income and expense
        // by month. The month pair comes last because its date range is taken from the last of the
        // merged year rows.
        QCOMPARE(reads.size(), 4);
        // 8.0 has no year column: it groups "date:year".
        const QJsonArray fields = version == "8.0" ? QJsonArray{"date", "balance"} : QJsonArray{"year", "balance"};
        const QJsonArray byYear{version == "8.0" ? "date:year" : "year"};
        QCOMPARE(reads.at(0).params, dashtest::groupParams(shell, kReport, fields, typeTerms({4}), byYear));
        QCOMPARE(reads.at(1).params, dashtest::groupParams(shell, kReport, fields, typeTerms({5}), byYear));
        const QString last = view->ac().last().toObject().value("year").toString();
        // monthIdx is the position in ac() of the year whose months are shown, so with three years
        // it would be 2 here.
        QCOMPARE(view->monthIdx(), int(view->ac().size()) - 1);
        // The year as its days (a date column in every version).
        const QJsonArray yearDays{QJsonArray{"date", ">=", last + "-01-01"}, QJsonArray{"date", "<=", last + "-12-31"}};
        // The account type term stands first and the two date bounds follow. The filter in
        // failures reads the type ids from that first place, so a change of order here affects it
        // too.
        QCOMPARE(reads.at(2).params, dashtest::groupParams(shell, kReport, {"date", "balance"},
                                                           dashtest::joined(typeTerms({4}), yearDays), {"date"}));
        QCOMPARE(reads.at(3).params, dashtest::groupParams(shell, kReport, {"date", "balance"},
                                                           dashtest::joined(typeTerms({5}), yearDays), {"date"}));
        QCOMPARE(view->monthCard()->subtitle(), last);
    }

    // The years and the months of the chosen year are the store's sums:
    // income negated, expense as booked, rows with expense first; a tap on
    // a year column shows that year's months.
    void seriesAgainstTheDemoSums_data() { versions_data(); }
    void seriesAgainstTheDemoSums()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const QList<std::tuple<QString, double, double>> years = expectedRows(storeSums(shell, "year"), false);
        // Two years are the least that can show a switch, since the tap below must lead to another
        // year than the one shown at first.
        QVERIFY(years.size() >= 2);
        compareRows(view->ac(), "year", years, view->yearSeries());
        const QString last = std::get<0>(years.last());
        compareRows(view->acMonth(), "date", expectedRows(storeSums(shell, "date", last), true), view->monthSeries());

        // Emitting the series' own signal stands in for the tap. Index 0 is the earliest year, as
        // the rows are in year order.
        Q_EMIT view->yearSeries()->clicked(0, view->yearSeries()->barSets().at(0));
        // Right after the tap the index still names the last year. It moves to 0 once the new
        // months have been read, so the year over the month chart belongs to the bars below it.
        QCOMPARE(view->monthIdx(), int(years.size()) - 1);
        QVERIFY(dashtest::drain(servicesOf(view)));
        QCOMPARE(view->monthIdx(), 0);
        const QString first = std::get<0>(years.first());
        compareRows(view->acMonth(), "date", expectedRows(storeSums(shell, "date", first), true), view->monthSeries());
        QCOMPARE(view->monthCard()->subtitle(), first);
    }

    // Years with income and no expense, before and after the others: the
    // year rows stand in year order and the months shown are the latest
    // year's.
    void incomeOnlyYears_data() { versions_data(); }
    void incomeOnlyYears()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The new years are taken from the expense years so that they lie just outside them: with
        // expense in 2025 and 2026, latest is 2027 and earliest 2024.
        const QStringList demoYears = storeSums(shell, "year").expense.keys();
        QVERIFY(!demoYears.isEmpty());
        const int latest = demoYears.last().toInt() + 1;
        const int earliest = demoYears.first().toInt() - 1;
        // Copies of an income entry, moved to those years.
        const QList<int> incomeEntries = shell.server().store().search(kReport, QJsonArray{QJsonArray{"user_type", "=", 4}});
        QVERIFY(!incomeEntries.isEmpty());
        // Both balances are negative because income is booked that way: -300 is stored with a
        // credit of 300 and must be shown as 300.
        for (const auto& [year, balance] : {std::pair{latest, -300.0}, std::pair{earliest, -40.0}}) {
            const QDate d(year, 3, 15);
            QJsonObject entry = shell.server().store().record(kReport, incomeEntries.first());
            // Without this the copy would carry the id of the entry it was made from.
            entry.remove("id");
            entry.insert("date", d.toString(Qt::ISODate));
            // Where the entries have text columns for year, month and day, these must agree with
            // the new date: the year read may group by "year" while the month read selects by
            // "date".
            if (entry.contains("year")) {
                entry.insert("year", QString::number(year));
                entry.insert("month", "03");
                entry.insert("day", d.toString(Qt::ISODate));
            }
            // The copied period and fiscal year belong to the original date, so the links are
            // cleared.
            entry.insert("period_id", false);
            entry.insert("fiscalyear_id", false);
            entry.insert("debit", 0.0);
            entry.insert("credit", -balance);
            entry.insert("balance", balance);
            shell.server().store().putRecord(kReport, entry);
        }
        const Sums sums = storeSums(shell, "year");
        // Guards the premise: if either year had expense, the test would no longer cover the
        // income-only case.
        QVERIFY(!sums.expense.contains(QString::number(latest)));
        QVERIFY(!sums.expense.contains(QString::number(earliest)));

        // Opened only now because the first chain of reads must already find the added entries.
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const QList<std::tuple<QString, double, double>> years = expectedRows(sums, false);
        QCOMPARE(std::get<0>(years.first()), QString::number(earliest));
        QCOMPARE(std::get<0>(years.last()), QString::number(latest));
        compareRows(view->ac(), "year", years, view->yearSeries());
        // The earliest year is also income-only and a plain merge appends both such years at the
        // end. The last row is the latest year only because the year rows are put in order before
        // the months are chosen.
        QCOMPARE(view->monthIdx(), int(years.size()) - 1);
        QCOMPARE(view->monthCard()->subtitle(), QString::number(latest));
        compareRows(view->acMonth(), "date", expectedRows(storeSums(shell, "date", QString::number(latest)), true),
                    view->monthSeries());
    }

    // The merge of a pair by key: expense rows in order, income joined to
    // its key or appended after them.
    void mergePair_data()
    {
        QTest::addColumn<QJsonArray>("income");
        QTest::addColumn<QJsonArray>("expense");
        QTest::addColumn<QJsonArray>("rows");
        // row has the shape of a grouped read's result and merged that of a joined row, where
        // balance is set to 0 and the amounts move to balance_income and balance_expense.
        auto row = [](const QString& year, double balance) { return QJsonObject{{"year", year}, {"balance", balance}}; };
        auto merged = [](const QString& year, double in, double out) {
            return QJsonObject{{"year", year}, {"balance", 0}, {"balance_income", in}, {"balance_expense", out}};
        };
        QTest::newRow("both")
            << QJsonArray{row("2025", -900), row("2026", -1200)} << QJsonArray{row("2025", 400), row("2026", 700)}
            << QJsonArray{merged("2025", 900, 400), merged("2026", 1200, 700)};
        // The appended row has no balance_expense key at all, while an expense-only row does get a
        // balance_income of 0. 2024 also stays behind 2025: the merge does not sort, so the year
        // order seen in ac() has to come from a later step.
        QTest::newRow("income only is appended, without expense")
            << QJsonArray{row("2024", -50), row("2025", -900)} << QJsonArray{row("2025", 400)}
            << QJsonArray{merged("2025", 900, 400), QJsonObject{{"year", "2024"}, {"balance", 0}, {"balance_income", 50}}};
        QTest::newRow("expense only has income 0")
            << QJsonArray{} << QJsonArray{row("2026", 300)} << QJsonArray{merged("2026", 0, 300)};
        // Only income is negated. A positive income balance of 20 becomes -20, while an expense of
        // -5 stays -5; neither is forced to be positive.
        QTest::newRow("refunds turn the signs")
            << QJsonArray{row("2026", 20)} << QJsonArray{row("2026", -5)} << QJsonArray{merged("2026", -20, -5)};
        // A balance of false and a missing balance must both count as 0, one on each side of this
        // pair.
        QTest::newRow("no balance counts 0")
            << QJsonArray{QJsonObject{{"year", "2026"}, {"balance", false}}} << QJsonArray{QJsonObject{{"year", "2026"}}}
            << QJsonArray{merged("2026", 0, 0)};
        QTest::newRow("nothing") << QJsonArray{} << QJsonArray{} << QJsonArray{};
    }

    void mergePair()
    {
        QFETCH(QJsonArray, income);
        QFETCH(QJsonArray, expense);
        QFETCH(QJsonArray, rows);
        QCOMPARE(AccountingDashboardChartView::mergePair(income, expense, "year"), rows);
    }

    // Without account types of the four codes the id lists are empty and
    // the grouped reads go out with them; no year, no month read.
    void noAccountTypes_data() { versions_data(); }
    void noAccountTypes()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // Only the codes change. The entries still point to types 4 and 5, so the charts are empty
        // because the type lookup finds nothing, not because the store has no figures.
        shell.server().store().write("account.account.type", {4, 5}, QJsonObject{{"code", "other"}});
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        QVERIFY(view->incomeIds().isEmpty());
        QVERIFY(view->expenseIds().isEmpty());
        const QList<GroupRequest> reads = dashtest::groupReads(shell, kReport);
        QCOMPARE(reads.size(), 2);
        // The term goes out as "in" with an empty list and is not dropped; without it the read
        // would cover the entries of all account types.
        QCOMPARE(reads.at(0).domain, typeTerms({}));
        QCOMPARE(reads.at(1).domain, typeTerms({}));
        QVERIFY(view->ac().isEmpty());
        QVERIFY(view->acMonth().isEmpty());
        // With no year row there is no valid position, and -1 stands for that.
        QCOMPARE(view->monthIdx(), -1);
    }

    // A failed read ends the chain; the charts keep what they show and the
    // busy indicator the reason; the next refresh reads everything again.
    void failures_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("failing");
        // Three versions by three failing reads give nine rows, named like "7.0 month income".
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            for (const char* failing : {"year expense", "month income", "month expense"})
                QTest::addRow("%s %s", version, failing) << version << failing;
        }
    }

    // Runs in two halves: first one chosen read fails and the screen must stay as it was, then the
    // server answers again and a confirmed filter panel must bring the same rows back.
    void failures()
    {
        QFETCH(QString, version);
        QFETCH(QString, failing);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        // Taken before the failure is set up, as the reference for both halves of the test. One
        // bar set of each chart is copied too, because the rows could stay while the bars were
        // cleared.
        const QJsonArray years = view->ac();
        const QJsonArray months = view->acMonth();
        const QList<double> yearBars = setValues(view->yearSeries()->barSets().at(0));
        const QList<double> monthBars = setValues(view->monthSeries()->barSets().at(1));

        // The function returns true for the reads that are to fail. The type term is the first in
        // the domain and its third element is the id list, so [5] marks an expense read and the
        // others count as income.
        dashtest::failGroupReads(shell, kReport, [&](const QJsonArray& domain, const QJsonArray& groupby) {
            const bool expense = domain.at(0).toArray().at(2) == QJsonValue(QJsonArray{5});
            // Looking for "year" inside the name matches both "year" and the "date:year" that 8.0
            // groups by.
            if (failing == "year expense")
                return groupby.at(0).toString().contains("year") && expense;
            if (groupby != QJsonArray{"date"})
                return false;
            return failing == "month income" ? !expense : expense;
        });
        const int before = int(dashtest::groupReads(shell, kReport).size());
        // The year pair is read again by a refresh. For the month cases picking the first year is
        // enough, as it reads that year's month pair without touching the year rows.
        if (failing == "year expense")
            view->toolbar()->refreshBtn()->click();
        else
            view->colYearChart_itemClickHandler(0);
        QVERIFY(dashtest::drain(servicesOf(view)));
        // The two reads of a pair go out one after the other. A failing month income stops the
        // chain after 1 read; a failing expense comes second, so 2 have gone out. For the year
        // case this also shows that no month read followed.
        QCOMPARE(int(dashtest::groupReads(shell, kReport).size()), before + (failing == "month income" ? 1 : 2));
        QCOMPARE(view->ac(), years);
        QCOMPARE(view->acMonth(), months);
        // The old months keep their own year over them.
        QCOMPARE(view->monthCard()->subtitle(), years.last().toObject().value("year").toString());
        QCOMPARE(setValues(view->yearSeries()->barSets().at(0)), yearBars);
        QCOMPARE(setValues(view->monthSeries()->barSets().at(1)), monthBars);
        QVERIFY(!view->busyIndicator()->isHidden());
        QVERIFY(view->busyIndicator()->status().contains("The report is being rebuilt"));

        // Registers read_group again, now answering from the store, so that the reads that failed
        // before can succeed. The positional arguments are the domain, the fields and the
        // grouping, in that order.
        shell.server().registerMethod(kReport, "read_group", [](FakeCall& c) -> QJsonValue {
            QStringList fields;
            for (const QJsonValue& f : c.args.at(1).toArray())
                fields << f.toString();
            return c.store.readGroup(c.model, c.args.at(0).toArray(), fields, c.args.at(2), 0, -1, c.context,
                                     QString(), true);
        });
        // Counted before the confirm so that the check below sees just the type reads it causes.
        const int typeReads = int(dashtest::searchReads(shell, "account.account.type").size());
        view->toolbar()->filterBtn()->click();
        view->confirmBtn()->click();
        // The click alone leaves the state at "filter"; running one frame brings it to "chart".
        // This is checked before draining, so closing the panel does not depend on the server's
        // answers.
        QCOMPARE(view->currentState(), QString("filter"));
        platform::runFrame();
        // Confirm closes the panel at once and reads everything again.
        QCOMPARE(view->currentState(), QString("chart"));
        QVERIFY(dashtest::drain(servicesOf(view)));
        // One more type read shows that the chain started from its first step and did not resume
        // at the read that failed.
        QCOMPARE(int(dashtest::searchReads(shell, "account.account.type").size()), typeReads + 1);
        QCOMPARE(view->ac(), years);
        // The full chain ends on the last year again, so the months equal those saved at the start
        // even where the failed step had asked for the first year.
        QCOMPARE(view->acMonth(), months);
        QVERIFY(view->busyIndicator()->isHidden());
    }

    // A refresh while the year pair is being read: the older pair's merge
    // finds the newer pair's first read under way and does nothing; the
    // rows are built once, from the newer pair.
    void refreshDuringAPair_data() { versions_data(); }
    void refreshDuringAPair()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        AccountingDashboardChartView* view = openDashboard(shell);
        QVERIFY(view);
        const QJsonArray years = view->ac();
        // Grouped reads take a route of their own in 6.1, and the delay has to be set on the route
        // that the version uses.
        const QString route = version == "6.1" ? "/web/group/read" : "/web/dataset/call_kw";
        shell.server().setReplyDelay(route, 400);

        // Created after the screen has opened, so the rows built by the first load are not
        // counted.
        QSignalSpy built(view, &AccountingDashboardChartView::acChanged);
        const int before = int(dashtest::groupReads(shell, kReport).size());
        view->toolbar()->refreshBtn()->click();
        // The expense read is the second of the pair, so once it is busy the older income read is
        // done and the older merge is still to come. That is the moment the second refresh has to
        // hit; the reply delay keeps it open long enough.
        QTRY_VERIFY_WITH_TIMEOUT(view->oeYearExpense()->busy(), 5000);
        view->toolbar()->refreshBtn()->click();
        // The delayed replies add up over several reads, hence a time limit of its own.
        QVERIFY(dashtest::drain(servicesOf(view), 15000));
        // Both pairs were read in full, and the rows built once.
        const QList<GroupRequest> reads = dashtest::groupReads(shell, kReport).mid(before);
        // Two refreshes with an income and an expense read each make 4. The month reads are in the
        // list as well, so they are filtered out by their grouping.
        QCOMPARE(std::count_if(reads.begin(), reads.end(),
                               [](const GroupRequest& r) { return r.groupby.at(0).toString().contains("year"); }),
                 4);
        // A count of 2 would mean that the older pair had built rows too.
        QCOMPARE(built.count(), 1);
        QCOMPARE(view->ac(), years);
    }
};

// Unlike a test of plain JSON, this one shows windows and charts and needs a GUI application.
QTEST_MAIN(TestChartsAccountingDashboard)
#include "tst_charts_accountingdashboard.moc"
