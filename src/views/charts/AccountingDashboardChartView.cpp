/*
 * Reads account types, then yearly and monthly balances, and draws each pair as income and expense
 * bars. Each result starts the next step: the types give the id lists, an income read starts its
 * expense read, and the expense result queues the merge that builds the rows. m_ac is the state
 * shared between the two charts: column indexes of the year chart are indexes into it, and the
 * month reads look up their year in it through m_monthIdx. The id lists must be filled before
 * either pair is read.
 */
#include "views/charts/AccountingDashboardChartView.h"

#include "DisplayText.h"
#include "components/Card.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "views/charts/DashboardCharts.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <limits>

using platform::resources::getString;

namespace {

const QString kModel = QStringLiteral("account.entries.report");
const QString kBalance = QStringLiteral("balance");
// The next two names are fields that mergePair adds to the rows. The server is asked only for the
// plain balance.
const QString kIncome = QStringLiteral("balance_income");
const QString kExpense = QStringLiteral("balance_expense");
const QString kYear = QStringLiteral("year");
const QString kDate = QStringLiteral("date");

// NaN and infinity count as 0, so one unusable amount cannot upset the minimum and maximum that
// set the axis range.
double numberOf(const QJsonValue& value)
{
    const double v = jsonv::toNumber(value);
    return std::isfinite(v) ? v : 0;
}

QJsonArray idList(const QList<int>& ids)
{
    QJsonArray out;
    for (int id : ids)
        out.append(id);
    return out;
}

} // namespace

AccountingDashboardChartView::AccountingDashboardChartView(QWidget* parent)
    : OdooChartView(parent)
    , m_oeAccountType(new OdooDataset(this))
    , m_oeYearIncome(new OdooGroupRead(this))
    , m_oeYearExpense(new OdooGroupRead(this))
    , m_oeMonthIncome(new OdooGroupRead(this))
    , m_oeMonthExpense(new OdooGroupRead(this))
    , m_colYearChart(nullptr)
    , m_yearSeries(new QBarSeries)
    , m_yearIncome(new QBarSet(getString(QStringLiteral("dashboards.accounting.income"))))
    , m_yearExpense(new QBarSet(getString(QStringLiteral("dashboards.accounting.expense"))))
    , m_colMonthChart(nullptr)
    , m_monthSeries(new QBarSeries)
    , m_monthIncome(new QBarSet(getString(QStringLiteral("dashboards.accounting.income"))))
    , m_monthExpense(new QBarSet(getString(QStringLiteral("dashboards.accounting.expense"))))
    , m_monthCard(new Card)
{
    m_oeAccountType->setObjectName(QStringLiteral("oeAccountType"));
    m_oeYearIncome->setObjectName(QStringLiteral("oeYearIncome"));
    m_oeYearExpense->setObjectName(QStringLiteral("oeYearExpense"));
    m_oeMonthIncome->setObjectName(QStringLiteral("oeMonthIncome"));
    m_oeMonthExpense->setObjectName(QStringLiteral("oeMonthExpense"));
    m_monthCard->setObjectName(QStringLiteral("monthCard"));

    for (QBarSet* set : {m_yearIncome, m_monthIncome})
        set->setColor(QColor(0x21, 0xB7, 0x99));
    for (QBarSet* set : {m_yearExpense, m_monthExpense})
        set->setColor(QColor(0xD9, 0x36, 0x3E));
    m_yearSeries->append(m_yearIncome);
    m_yearSeries->append(m_yearExpense);
    m_monthSeries->append(m_monthIncome);
    m_monthSeries->append(m_monthExpense);

    // The series are added before the axes are made, because setCategories and setValueAxis attach
    // a new axis only to the series the chart holds at that moment.
    auto* years = new QChart;
    years->addSeries(m_yearSeries);
    m_colYearChart = dashboards::makeChartView(years, QStringLiteral("colYearChart"), true, 260);
    auto* months = new QChart;
    months->addSeries(m_monthSeries);
    m_colMonthChart = dashboards::makeChartView(months, QStringLiteral("colMonthChart"), true, 260);
    for (QChart* chart : {years, months}) {
        dashboards::setCategories(chart, {}, Qt::AlignBottom);
        dashboards::setValueAxis(chart, 0, 0, Qt::AlignLeft);
    }

    mainChartCard()->setTitle(getString(QStringLiteral("dashboards.accounting.yearTitle")));
    mainChartCard()->setContent({m_colYearChart});
    m_monthCard->setTitle(getString(QStringLiteral("dashboards.accounting.monthTitle")));
    m_monthCard->setContent({m_colMonthChart});
    addCard(m_monthCard);

    for (OdooService* s : std::initializer_list<OdooService*>{m_oeAccountType, m_oeYearIncome, m_oeYearExpense,
                                                               m_oeMonthIncome, m_oeMonthExpense})
        followService(s);

    connect(m_oeAccountType, &OdooService::oeResult, this, &AccountingDashboardChartView::takeAccountTypes);
    connect(m_oeYearIncome, &OdooService::oeResult, this, [this] {
        readYears(m_oeYearExpense, m_expenseIds);
    });
    connect(m_oeYearExpense, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { mergeYears(); }); });
    connect(m_oeMonthIncome, &OdooService::oeResult, this, [this] {
        // The year rows may have been rebuilt since the choice.
        if (m_monthIdx < 0 || m_monthIdx >= m_ac.size())
            return;
        readMonths(m_oeMonthExpense, m_expenseIds, jsonv::get(m_ac.at(m_monthIdx), kYear));
    });
    connect(m_oeMonthExpense, &OdooService::oeResult, this,
            [this] { platform::callLater(this, [this] { mergeMonths(); }); });
    connect(m_yearSeries, &QBarSeries::clicked, this,
            [this](int index, QBarSet*) { colYearChart_itemClickHandler(index); });
}

AccountingDashboardChartView::~AccountingDashboardChartView() = default;

void AccountingDashboardChartView::onCreationComplete()
{
    OdooChartView::onCreationComplete();
    refreshLater();
}

QJsonArray AccountingDashboardChartView::typeDomain(const QList<int>& ids) const
{
    // Ids 3 and 7 give [["user_type", "in", [3, 7]]]. An empty list still makes a term, one that
    // matches no entry, so the chain of reads goes on when one side has no account types.
    return QJsonArray{QJsonArray{QStringLiteral("user_type"), QStringLiteral("in"), idList(ids)}};
}

void AccountingDashboardChartView::readYears(OdooGroupRead* read, const QList<int>& ids)
{
    // The field asked for and the term grouped by may differ between server versions. yearRows
    // later finds the year under the groupBy term, so both must come from the same yearGrouping.
    const OdooVersions::YearGrouping byYear = OdooVersions::yearGrouping(read->serverVersion());
    read->read(kModel, QJsonArray{byYear.field, kBalance}, typeDomain(ids), QJsonArray{byYear.groupBy});
}

void AccountingDashboardChartView::readMonths(OdooGroupRead* read, const QList<int>& ids, const QJsonValue& year)
{
    // The year as a range of days: 8.0 has no year column to compare.
    bool ok = false;
    const int number = displayText(year).toInt(&ok);
    // A year that is not a whole number, such as that of a group without a date, sends no read,
    // and the month chart keeps its earlier rows.
    if (!ok)
        return;
    // The day terms are appended beside the account type term, so an entry has to meet both: for
    // 2024 it needs a matching type and a date from 1 January to 31 December 2024.
    QJsonArray domain = typeDomain(ids);
    for (const QJsonValue& term : OdooVersions::localDaysTerms(read->serverVersion(), kModel, kDate,
                                                               QDate(number, 1, 1), QDate(number, 12, 31)))
        domain.append(term);
    read->read(kModel, QJsonArray{kDate, kBalance}, domain, QJsonArray{kDate});
}

QJsonArray AccountingDashboardChartView::yearRows(const QJsonArray& rows) const
{
    // The income read's version stands for both reads of the pair. If the group key were
    // "date:year", a row with "date:year" 2023 would gain "year" 2023 and keep its other fields.
    // Merging, sorting and drawing can then rely on the one key "year".
    const QString key = OdooVersions::yearGrouping(m_oeYearIncome->serverVersion()).groupBy;
    if (key == kYear)
        return rows;
    QJsonArray out;
    for (const QJsonValue& value : rows) {
        QJsonObject row = value.toObject();
        row.insert(kYear, row.value(key));
        out.append(row);
    }
    return out;
}

void AccountingDashboardChartView::refreshData()
{
    setCurrentState(QStringLiteral("chart"));
    // Both spellings are listed because "in" compares with regard to case. takeAccountTypes sorts
    // the ids by these same four codes, so a code added here has no effect until it is added there
    // too.
    const QJsonArray codes{QStringLiteral("expense"), QStringLiteral("Expense"), QStringLiteral("income"),
                           QStringLiteral("Income")};
    m_oeAccountType->search_read(QStringLiteral("account.account.type"),
                                 QJsonArray{QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name")},
                                 QJsonArray{QJsonArray{QStringLiteral("code"), QStringLiteral("in"), codes}}, 0, 0);
}

void AccountingDashboardChartView::takeAccountTypes()
{
    // This list serves the subtitle and distinctTypes only; the names are joined in the order they
    // were read.
    QJsonArray distinct;
    QStringList names;
    for (const QJsonValue& type : m_oeAccountType->records()) {
        const QString name = displayText(jsonv::get(type, QStringLiteral("name")));
        if (names.contains(name))
            continue;
        names << name;
        distinct.append(type);
    }
    m_distinctTypes = distinct;
    mainChartCard()->setSubtitle(getString(QStringLiteral("dashboards.accounting.types"))
                                     .arg(names.join(QStringLiteral(", "))));

    // The ids are collected from all records, not from the distinct ones: two types named "Income"
    // with ids 4 and 9 both count towards the balances. The lists are cleared first so that a
    // refresh does not add to the previous ids, and the income read goes out only once both lists
    // are complete.
    platform::callLater(this, [this] {
        m_incomeIds.clear();
        m_expenseIds.clear();
        for (const QJsonValue& type : m_oeAccountType->records()) {
            const QString code = displayText(jsonv::get(type, QStringLiteral("code")));
            const QJsonValue id = jsonv::get(type, QStringLiteral("id"));
            // Only a numeric id can go into the domain, so a type without one is passed over.
            if (!id.isDouble())
                continue;
            if (code == u"expense" || code == u"Expense")
                m_expenseIds << jsonv::toInt(id);
            if (code == u"income" || code == u"Income")
                m_incomeIds << jsonv::toInt(id);
        }
        readYears(m_oeYearIncome, m_incomeIds);
    });
}

QJsonArray AccountingDashboardChartView::mergePair(const QJsonArray& income, const QJsonArray& expense,
                                                   const QString& key)
{
    QJsonArray rows;
    for (const QJsonValue& value : expense) {
        QJsonObject row = value.toObject();
        // The balance has to be copied before it is set to 0 below. An expense row with balance
        // 120 becomes balance_expense 120, balance_income 0 and balance 0.
        row.insert(kExpense, numberOf(row.value(kBalance)));
        row.insert(kIncome, 0);
        row.insert(kBalance, 0);
        rows.append(row);
    }
    for (const QJsonValue& value : income) {
        const QJsonObject in = value.toObject();
        // Credits arrive as negative balances, so -500 becomes an income of 500.
        const double amount = -numberOf(in.value(kBalance));
        const QJsonValue keyValue = in.value(key);
        qsizetype found = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // QJsonValue compares type as well as content: the text "2023" and the number 2023 are
            // different keys and would end in two rows. Both reads of a pair must therefore
            // deliver their key in the same form.
            if (rows.at(i).toObject().value(key) == keyValue) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            QJsonObject row = rows.at(found).toObject();
            // insert overwrites rather than adds, which relies on the income read having one row
            // per key, as a grouped read gives.
            row.insert(kIncome, amount);
            rows.replace(found, row);
        } else {
            QJsonObject row = in;
            row.insert(kIncome, amount);
            row.insert(kBalance, 0);
            rows.append(row);
        }
    }
    return rows;
}

QJsonArray AccountingDashboardChartView::sortedByYear(const QJsonArray& rows)
{
    QList<QJsonObject> list;
    for (const QJsonValue& row : rows)
        list.append(row.toObject());
    // Minus infinity puts a row without a readable year ahead of 2019 or any other finite year.
    // The last row, which mergeYears chooses, thus has a year whenever some row has one.
    auto yearOf = [](const QJsonObject& row) {
        bool ok = false;
        const double year = displayText(row.value(kYear)).toDouble(&ok);
        return ok ? year : -std::numeric_limits<double>::infinity();
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return yearOf(a) < yearOf(b); });
    QJsonArray out;
    for (const QJsonObject& row : list)
        out.append(row);
    return out;
}

void AccountingDashboardChartView::showRows(QChartView* view, QBarSeries*, QBarSet* income, QBarSet* expense,
                                            const QJsonArray& rows, const QString& key)
{
    QStringList labels;
    QList<double> incomes;
    QList<double> expenses;
    // Both limits start at 0 so that the zero line stays within the range: amounts of 300 and 450
    // give 0 to 450, and a further -50 gives -50 to 450.
    double low = 0;
    double high = 0;
    for (const QJsonValue& row : rows) {
        labels << displayText(jsonv::get(row, key));
        const double in = numberOf(jsonv::get(row, kIncome));
        const double out = numberOf(jsonv::get(row, kExpense));
        incomes << in;
        expenses << out;
        low = std::min({low, in, out});
        high = std::max({high, in, out});
    }
    // Both sets get one value per row, in row order and matching the labels, so the index of a
    // clicked column is also the index of its row.
    dashboards::setValues(income, incomes);
    dashboards::setValues(expense, expenses);
    dashboards::setCategories(view->chart(), labels, Qt::AlignBottom);
    dashboards::setValueAxis(view->chart(), low, high, Qt::AlignLeft);
}

void AccountingDashboardChartView::mergeYears()
{
    if (m_oeYearIncome->busy() || m_oeYearExpense->busy())
        return;
    // Years with income and no expense come last out of the merge: the
    // last row must be the latest year.
    m_ac = sortedByYear(
        mergePair(yearRows(m_oeYearIncome->records()), yearRows(m_oeYearExpense->records()), kYear));
    showRows(m_colYearChart, m_yearSeries, m_yearIncome, m_yearExpense, m_ac, kYear);
    Q_EMIT acChanged();
    if (!m_ac.isEmpty()) {
        // The rows may be replaced before this runs, so emptiness and the last index are worked
        // out then and not captured now. Four rows choose index 3.
        platform::callLater(this, [this] {
            if (!m_ac.isEmpty())
                getMonthly(int(m_ac.size() - 1));
        });
    }
}

void AccountingDashboardChartView::getMonthly(int index)
{
    if (index < 0 || index >= m_ac.size())
        return;
    // The index is stored before the read goes out, because the income result finds its year
    // through it. Choosing the same row again emits no signal but still reads, so a refresh brings
    // new months for an unchanged index.
    if (m_monthIdx != index) {
        m_monthIdx = index;
        Q_EMIT monthIdxChanged();
    }
    const QJsonValue year = jsonv::get(m_ac.at(index), kYear);
    m_monthYearText = displayText(year);
    readMonths(m_oeMonthIncome, m_incomeIds, year);
}

void AccountingDashboardChartView::colYearChart_itemClickHandler(int index)
{
    // getMonthly checks the index again on the next frame, since the rows can shrink in between.
    if (index < 0 || index >= m_ac.size())
        return;
    platform::callLater(this, [this, index] { getMonthly(index); });
}

void AccountingDashboardChartView::mergeMonths()
{
    if (m_oeMonthIncome->busy() || m_oeMonthExpense->busy())
        return;
    // The months are grouped by the plain field "date", so their rows already carry the merge key
    // and need no step like yearRows.
    m_acMonth = mergePair(m_oeMonthIncome->records(), m_oeMonthExpense->records(), kDate);
    m_monthCard->setSubtitle(m_monthYearText);
    showRows(m_colMonthChart, m_monthSeries, m_monthIncome, m_monthExpense, m_acMonth, kDate);
    Q_EMIT acMonthChanged();
}
