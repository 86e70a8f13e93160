/*
 * Shows order totals for today, month to date and year to date beside an earlier period, one gauge
 * per pair, above a table of the latest orders. Seven reads feed it: a plain search fills the
 * table and six grouped reads each fill one held total and its label. Activation starts a
 * repeating timer and asks for a refresh at once; deactivation removes the timer. A refresh sends
 * the reads that are not already out, and each answer is taken up on its own, in whatever order it
 * arrives. The gauges are computed from the held totals, so any new total can redraw them without
 * waiting for the others.
 */
#include "views/charts/SalesOrderMonitorChartView.h"

#include "TimeUtils.h"
#include "components/Card.h"
#include "components/ChartToolbar.h"
#include "components/buttons/BaseButton.h"
#include "components/charts/gauges/DialGauge.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

using platform::dpi;
using platform::resources::getString;

namespace {

const QString kModel = QStringLiteral("sale.order");
const QString kDateOrder = QStringLiteral("date_order");
// Asked for in refreshData and looked up again in takeTotal and cellText, so the request and the
// reading of the rows share one spelling.
const QString kAmount = QStringLiteral("amount_total");
const QString kCompany = QStringLiteral("company_id");

// Only the state "cancel" is left out, so drafts and quotations count in the totals and appear in
// the table. The result is a whole domain, a list holding one term, to which span appends more.
QJsonArray notCancelled()
{
    return QJsonArray{QJsonArray{QStringLiteral("state"), QStringLiteral("not in"), QJsonArray{QStringLiteral("cancel")}}};
}

// The orders of the user's days from..to, both included.
QJsonArray span(OdooService::ServerVersion version, const QDate& from, const QDate& to)
{
    QJsonArray domain = notCancelled();
    // Terms listed side by side in an Odoo domain are all required, so the date terms narrow the
    // condition on the state. How a local day maps to stored times depends on the server version,
    // hence the version argument.
    for (const QJsonValue& term : OdooVersions::localDaysTerms(version, kModel, kDateOrder, from, to))
        domain.append(term);
    return domain;
}

// The label is returned without a parent; the caller has to put it into a layout of a widget,
// which then owns it.
QLabel* makeLabel(const QString& name, int pixelSize, bool bold)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    // With plain text, characters such as "<" in a caption are shown as they are instead of being
    // read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(dpi(pixelSize));
    font.setBold(bold);
    label->setFont(font);
    // The three columns share the width: a long text wraps instead of
    // widening its column.
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    return label;
}

} // namespace

// Derives the dates from one moment, so they all belong to the same day. For 10 May 2025 the month
// runs from 1 May and the year from 1 January 2025, and their counterparts run from 1 May and 1
// January 2024, both up to 10 May 2024.
SalesOrderMonitorChartView::Periods SalesOrderMonitorChartView::periodsAt(const QDateTime& now)
{
    // The day is taken in the platform's time zone, not in that of the argument: 23:30 UTC on 31
    // March is already 1 April at UTC+2, which also moves the start of the month.
    const QDate today = now.toTimeZone(platform::timeZone()).date();
    Periods p;
    p.today = today;
    // Day arithmetic crosses month and year borders: on 1 January this is 31 December of the year
    // before.
    p.yesterday = today.addDays(-1);
    p.monthStart = QDate(today.year(), today.month(), 1);
    p.yearStart = QDate(today.year(), 1, 1);
    p.monthStartYearBack = QDate(today.year() - 1, today.month(), 1);
    // A calendar date: a day the month lacks a year back runs on into the
    // next month, so 29 February gives 1 March.
    p.sameDayYearBack = QDate(today.year() - 1, today.month(), 1).addDays(today.day() - 1);
    p.yearStartYearBack = QDate(today.year() - 1, 1, 1);
    return p;
}

SalesOrderMonitorChartView::SalesOrderMonitorChartView(QWidget* parent)
    : OdooChartView(parent)
    , m_oeSaleOrderLatest(new OdooDataset(this))
    , m_oeSaleOrderToday(new OdooGroupRead(this))
    , m_oeSaleOrderYesterday(new OdooGroupRead(this))
    , m_oeSaleOrderMTD(new OdooGroupRead(this))
    , m_oeSaleOrderMTDx(new OdooGroupRead(this))
    , m_oeSaleOrderYTD(new OdooGroupRead(this))
    , m_oeSaleOrderYTDx(new OdooGroupRead(this))
    , m_todayDisplay(makeLabel(QStringLiteral("todayDisplay"), 17, true))
    , m_yesterdayDisplay(makeLabel(QStringLiteral("yesterdayDisplay"), 14, false))
    , m_mtdDisplay(makeLabel(QStringLiteral("mtdDisplay"), 17, true))
    , m_mtdxDisplay(makeLabel(QStringLiteral("mtdxDisplay"), 14, false))
    , m_ytdDisplay(makeLabel(QStringLiteral("ytdDisplay"), 17, true))
    , m_ytdxDisplay(makeLabel(QStringLiteral("ytdxDisplay"), 14, false))
    , m_todayGauge(new DialGauge)
    , m_mtdGauge(new DialGauge)
    , m_ytdGauge(new DialGauge)
    , m_grid(new QTableWidget(0, ColumnCount))
{
    m_oeSaleOrderLatest->setObjectName(QStringLiteral("oeSaleOrderLatest"));
    m_oeSaleOrderToday->setObjectName(QStringLiteral("oeSaleOrderToday"));
    m_oeSaleOrderYesterday->setObjectName(QStringLiteral("oeSaleOrderYesterday"));
    m_oeSaleOrderMTD->setObjectName(QStringLiteral("oeSaleOrderMTD"));
    m_oeSaleOrderMTDx->setObjectName(QStringLiteral("oeSaleOrderMTDx"));
    m_oeSaleOrderYTD->setObjectName(QStringLiteral("oeSaleOrderYTD"));
    m_oeSaleOrderYTDx->setObjectName(QStringLiteral("oeSaleOrderYTDx"));
    m_todayGauge->setObjectName(QStringLiteral("todayGauge"));
    m_mtdGauge->setObjectName(QStringLiteral("mtdGauge"));
    m_ytdGauge->setObjectName(QStringLiteral("ytdGauge"));
    m_grid->setObjectName(QStringLiteral("grid"));

    // Only the title and the way back of the frame.
    toolbar()->refreshBtn()->hide();
    toolbar()->filterBtn()->hide();
    mainChartCard()->hide();

    // Has to come before the loop below, which formats the first zeros; the totals are later
    // written with the same two decimals.
    nf.setFractionalDigits(2);
    m_gridDates.setDateTimePattern(mediumDatePattern(QLocale()));
    // Until a read answers, its label shows a formatted zero, and the gauges likewise start at 0.
    for (QLabel* label : {m_todayDisplay, m_yesterdayDisplay, m_mtdDisplay, m_mtdxDisplay, m_ytdDisplay,
                          m_ytdxDisplay})
        label->setText(nf.format(0));
    for (DialGauge* g : {m_todayGauge, m_mtdGauge, m_ytdGauge}) {
        g->setRatioScale();
        g->setValue(0);
        g->setMinimumSize(dpi(96), dpi(96));
        // The width hint is ignored, so the gauges follow the equal column stretch set below; the
        // minimum size keeps them from shrinking away.
        g->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    m_todayGauge->setLabel(getString(QStringLiteral("dashboards.monitor.gaugeToday")));
    m_mtdGauge->setLabel(getString(QStringLiteral("dashboards.monitor.gaugeMtd")));
    m_ytdGauge->setLabel(getString(QStringLiteral("dashboards.monitor.gaugeYtd")));

    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("figures"));
    auto* grid = new QGridLayout(figures);
    grid->setContentsMargins(dpi(4), dpi(8), dpi(4), dpi(8));
    grid->setHorizontalSpacing(dpi(4));
    // One entry per grid column, placed from top to bottom: gauge, caption and figure of the
    // current period, caption and figure of the earlier one.
    const struct
    {
        DialGauge* gauge;
        const char* current;
        QLabel* currentDisplay;
        const char* earlier;
        QLabel* earlierDisplay;
    } columns[] = {
        {m_todayGauge, "dashboards.monitor.today", m_todayDisplay, "dashboards.monitor.yesterday", m_yesterdayDisplay},
        {m_mtdGauge, "dashboards.monitor.mtd", m_mtdDisplay, "dashboards.monitor.mtdx", m_mtdxDisplay},
        {m_ytdGauge, "dashboards.monitor.ytd", m_ytdDisplay, "dashboards.monitor.ytdx", m_ytdxDisplay},
    };
    int column = 0;
    for (const auto& c : columns) {
        // The gauges and labels were created without a parent; adding them to the layout of
        // figures makes that widget their parent.
        grid->addWidget(c.gauge, 0, column);
        QLabel* caption = makeLabel(QString(), 12, false);
        caption->setText(getString(QString::fromLatin1(c.current)));
        grid->addWidget(caption, 1, column);
        grid->addWidget(c.currentDisplay, 2, column);
        QLabel* earlierCaption = makeLabel(QString(), 12, false);
        earlierCaption->setText(getString(QString::fromLatin1(c.earlier)));
        grid->addWidget(earlierCaption, 3, column);
        grid->addWidget(c.earlierDisplay, 4, column);
        grid->setColumnStretch(column, 1);
        ++column;
    }

    // The order must match the Column values, because showLatest writes a cell at the index of its
    // column and cellText picks the field by the same value.
    m_grid->setHorizontalHeaderLabels({
        getString(QStringLiteral("dashboards.monitor.column.name")),
        getString(QStringLiteral("dashboards.monitor.column.date")),
        getString(QStringLiteral("dashboards.monitor.column.customer")),
        getString(QStringLiteral("dashboards.monitor.column.salesperson")),
        getString(QStringLiteral("dashboards.monitor.column.amount")),
        getString(QStringLiteral("dashboards.monitor.column.status")),
        getString(QStringLiteral("dashboards.monitor.column.picked")),
        getString(QStringLiteral("dashboards.monitor.column.invoiced")),
    });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumHeight(dpi(300));
    m_grid->setAccessibleName(getString(QStringLiteral("dashboards.monitor.latest")));
    QLabel* latest = makeLabel(QStringLiteral("latestTitle"), 14, true);
    latest->setText(getString(QStringLiteral("dashboards.monitor.latest")));
    // Overrides the centring that makeLabel applies, since this is a heading over the table and
    // not a figure in a column.
    latest->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("monitorContent"));
    content->setAutoFillBackground(true);
    auto* column0 = new QVBoxLayout(content);
    column0->addWidget(figures);
    column0->addWidget(latest);
    column0->addWidget(m_grid, 1);
    // The content goes in at index 0, ahead of what the layout already holds, with stretch 1. This
    // needs the chart area to have a QVBoxLayout; with another kind of layout the content is not
    // placed.
    if (auto* cards = qobject_cast<QVBoxLayout*>(chartArea()->layout()))
        cards->insertWidget(0, content, 1);

    for (OdooService* s : services())
        followService(s);

    connect(m_oeSaleOrderLatest, &OdooService::oeResult, this, &SalesOrderMonitorChartView::showLatest);
    // Ties each grouped read to the member that keeps its total and the label that shows it. A
    // read paired with the wrong member would feed the wrong gauge, as updateGauges looks only at
    // the members.
    const struct
    {
        OdooGroupRead* read;
        double* held;
        QLabel* display;
    } totals[] = {
        {m_oeSaleOrderToday, &m_todaySales, m_todayDisplay},
        {m_oeSaleOrderYesterday, &m_yesterdaySales, m_yesterdayDisplay},
        {m_oeSaleOrderMTD, &m_mtdSales, m_mtdDisplay},
        {m_oeSaleOrderMTDx, &m_mtdxSales, m_mtdxDisplay},
        {m_oeSaleOrderYTD, &m_ytdSales, m_ytdDisplay},
        {m_oeSaleOrderYTDx, &m_ytdxSales, m_ytdxDisplay},
    };
    for (const auto& t : totals) {
        // Copied into locals because the array ends with the constructor while the lambda lives
        // on. The pointer to the total stays valid, since it points into this object, which is
        // also the connection's context, so the connection ends with it.
        OdooGroupRead* read = t.read;
        double* held = t.held;
        QLabel* display = t.display;
        connect(read, &OdooService::oeResult, this, [this, read, held, display] { takeTotal(read, *held, display); });
    }

    connect(this, &platform::View::viewActivate, this, &SalesOrderMonitorChartView::onActivate);
    connect(this, &platform::View::viewDeactivate, this, &SalesOrderMonitorChartView::onDeactivate);
}

SalesOrderMonitorChartView::~SalesOrderMonitorChartView() = default;

// The one list of the view's reads: the constructor follows each service in it and reading()
// checks each for being busy. A read added to the class but not here would be missed by both.
QList<OdooService*> SalesOrderMonitorChartView::services() const
{
    return {m_oeSaleOrderLatest, m_oeSaleOrderToday, m_oeSaleOrderYesterday, m_oeSaleOrderMTD,
            m_oeSaleOrderMTDx,   m_oeSaleOrderYTD,   m_oeSaleOrderYTDx};
}

bool SalesOrderMonitorChartView::reading() const
{
    for (OdooService* s : services()) {
        if (s->busy())
            return true;
    }
    return false;
}

void SalesOrderMonitorChartView::onActivate()
{
    for (DialGauge* g : {m_todayGauge, m_mtdGauge, m_ytdGauge})
        g->setPrecision(2);
    // A second activation without a deactivation in between keeps the running timer, so there are
    // never two of them ticking.
    if (!m_t) {
        m_t = new QTimer(this);
        m_t->setObjectName(QStringLiteral("t"));
        m_t->setInterval(kRefreshIntervalMs);
        m_t->setSingleShot(false);
        connect(m_t, &QTimer::timeout, this, &SalesOrderMonitorChartView::refreshLater);
        m_t->start();
    }
    // The timer first fires after a full interval, so this asks for the first figures right away.
    refreshLater();
}

void SalesOrderMonitorChartView::onDeactivate()
{
    if (m_t) {
        m_t->stop();
        // onActivate builds a new timer only when m_t tests as null, so m_t has to be a pointer
        // that clears itself when its object is deleted, as QPointer does.
        delete m_t.data();
    }
}

void SalesOrderMonitorChartView::refreshData()
{
    // A refresh queued by the last tick before the screen was covered.
    if (!isActive())
        return;
    // A read still out is not sent again; the others go: one slow read
    // must not stop every other figure.
    const OdooService::ServerVersion version = m_oeSaleOrderLatest->serverVersion();
    if (!m_oeSaleOrderLatest->busy()) {
        QJsonArray latest{QStringLiteral("name"), kDateOrder,  QStringLiteral("partner_id"), QStringLiteral("user_id"),
                          kAmount,                QStringLiteral("state")};
        // The field is requested only where the version has it. showLatest hides the column by the
        // same test, so the two have to stay in step.
        if (OdooVersions::hasPickedRate(version))
            latest.append(QStringLiteral("picked_rate"));
        latest.append(QStringLiteral("invoiced_rate"));
        // Newest orders first; the name settles the order between orders with the same time, so
        // rows do not swap places from one refresh to the next.
        m_oeSaleOrderLatest->search_read(kModel, latest, notCancelled(), kLatestLimit, 0,
                                         QStringLiteral("date_order desc, name desc"));
    }
    // Computed once for all six grouped reads, so a refresh running across midnight cannot mix the
    // periods of two days.
    const Periods p = periodsAt(platform::now());
    const QJsonArray fields{kCompany, kAmount};
    const QJsonArray byCompanyAndDay{kCompany, kDateOrder};
    const QJsonArray byCompany{kCompany};
    // Applies the busy rule to each grouped read separately. A read that is skipped keeps its
    // former total on show until its own answer arrives.
    auto send = [&](OdooGroupRead* read, const QJsonArray& domain, const QJsonArray& groupBy) {
        if (!read->busy())
            read->read(kModel, fields, domain, groupBy);
    };
    send(m_oeSaleOrderToday, span(version, p.today, p.today), byCompanyAndDay);
    send(m_oeSaleOrderYesterday, span(version, p.yesterday, p.yesterday), byCompanyAndDay);
    send(m_oeSaleOrderMTD, span(version, p.monthStart, p.today), byCompany);
    // The earlier period stops at the same day a year back, not at the end of its month or year,
    // so a part of a month is compared with an equally long part. On 29 February 2024 it runs from
    // 1 February to 1 March 2023, 29 days on both sides.
    send(m_oeSaleOrderMTDx, span(version, p.monthStartYearBack, p.sameDayYearBack), byCompany);
    send(m_oeSaleOrderYTD, span(version, p.yearStart, p.today), byCompany);
    send(m_oeSaleOrderYTDx, span(version, p.yearStartYearBack, p.sameDayYearBack), byCompany);
}

// Runs for each answer of a grouped read and takes the amount of the first row. An answer without
// rows returns early, leaving the total, the label and the gauges unchanged.
void SalesOrderMonitorChartView::takeTotal(OdooGroupRead* read, double& held, QLabel* display)
{
    const QJsonArray rows = read->records();
    if (rows.isEmpty())
        return;
    const double amount = jsonv::toNumber(jsonv::get(rows.at(0), kAmount));
    // A missing or unreadable amount may come out as NaN, which would spread into the gauge's
    // ratio; it is held as 0 instead.
    held = std::isfinite(amount) ? amount : 0;
    display->setText(nf.format(held));
    updateGauges();
    // Emitted last, so a listener finds the total, the label and the gauges already updated.
    Q_EMIT totalsChanged();
}

// Sets all three gauges from the held totals, whichever read has answered. Between the two answers
// of a pair, the gauge compares the new total with the one still held for the other period.
void SalesOrderMonitorChartView::updateGauges()
{
    m_todayGauge->setRatio(m_todaySales, m_yesterdaySales);
    m_mtdGauge->setRatio(m_mtdSales, m_mtdxSales);
    m_ytdGauge->setRatio(m_ytdSales, m_ytdxSales);
}

// Shortens the locale's long date format by dropping the weekday and abbreviating the month:
// "dddd, MMMM d, yyyy" becomes "MMM d, yyyy". If nothing is left, a fixed day, month, year pattern
// is used.
QString SalesOrderMonitorChartView::mediumDatePattern(const QLocale& locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekdayFirst(QStringLiteral("d{4}[,.]?\\s*"));
    static const QRegularExpression weekdayLast(QStringLiteral("[,\\s]*d{4}"));
    pattern.remove(weekdayFirst);
    pattern.remove(weekdayLast);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    pattern = pattern.trimmed();
    return pattern.isEmpty() ? QStringLiteral("d MMM yyyy") : pattern;
}

QString SalesOrderMonitorChartView::cellText(const QJsonValue& record, Column column) const
{
    // Gives text only for a real JSON number. Odoo sends false for an empty field, and such a
    // value leaves the cell blank instead of showing a zero.
    const auto number = [&](const QString& field, int digits) {
        const double v = jsonv::toNumber(jsonv::get(record, field));
        if (!std::isfinite(v) || !jsonv::get(record, field).isDouble())
            return QString();
        // The digits are changed on a copy, because the shared formatter must keep its two
        // decimals for the totals.
        NumberFormatter format = nf;
        format.setFractionalDigits(digits);
        return format.format(v);
    };
    switch (column) {
    case NameColumn: {
        const QJsonValue name = jsonv::get(record, QStringLiteral("name"));
        return jsonv::truthy(name) ? jsonv::toText(name) : QString();
    }
    case DateColumn: {
        const QJsonValue date = jsonv::get(record, kDateOrder);
        // An order without a date carries false here, not a string, and gets an empty cell.
        if (!date.isString())
            return QString();
        return m_gridDates.format(TimeUtils::parseDate(date.toString()));
    }
    case CustomerColumn:
        return jsonv::m2oName(jsonv::get(record, QStringLiteral("partner_id")));
    case SalespersonColumn:
        return jsonv::m2oName(jsonv::get(record, QStringLiteral("user_id")));
    case AmountColumn:
        return number(kAmount, 2);
    // The state is shown as the server sends it, for example "draft"; no translated label is
    // looked up.
    case StatusColumn: {
        const QJsonValue state = jsonv::get(record, QStringLiteral("state"));
        return jsonv::truthy(state) ? jsonv::toText(state) : QString();
    }
    case PickedColumn:
        return number(QStringLiteral("picked_rate"), 0);
    case InvoicedColumn:
        return number(QStringLiteral("invoiced_rate"), 0);
    // This is the number of columns, not a column. The loop in showLatest stops before it.
    case ColumnCount:
        break;
    }
    return QString();
}

void SalesOrderMonitorChartView::showLatest()
{
    const QJsonArray records = m_oeSaleOrderLatest->records();
    // A version without the picked rate has no such column, rather than
    // one of zeros.
    m_grid->setColumnHidden(PickedColumn, !OdooVersions::hasPickedRate(m_oeSaleOrderLatest->serverVersion()));
    // Sets the table to exactly the rows received: surplus rows are removed with their items, and
    // an empty answer empties the table.
    m_grid->setRowCount(int(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        for (int c = 0; c < ColumnCount; ++c) {
            // Cells left from the previous answer are reused; only cells of new rows have no item
            // yet. setItem hands the new item to the table, which deletes it.
            auto* item = m_grid->item(row, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_grid->setItem(row, c, item);
            }
            item->setText(cellText(records.at(row), Column(c)));
            // Amounts and rates are aligned right so that their digits line up from row to row.
            const bool numeric = c == AmountColumn || c == PickedColumn || c == InvoicedColumn;
            item->setTextAlignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
    }
}
