/*
 * Holds the filter inputs and the main read of a ranking screen, plus the helpers that turn
 * grouped rows into labels, numbers and domain terms. refreshData sends the read with the inputs
 * of that moment; its result sets the subtitle and hands over to the subclass's showRanking.
 * Subclasses then use shownRows for what is drawn and groupTerm for what a tapped row stands for,
 * and both must agree on where the folded row lies.
 */
#include "views/charts/RankingChartView.h"

#include "TimeUtils.h"
#include "components/Card.h"
#include "components/MobileDateInput.h"
#include "components/MobileNumberInput.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"

#include <QTimeZone>
#include <cmath>

using platform::resources::getString;

RankingChartView::RankingChartView(const Settings& settings, QWidget* parent)
    : OdooChartView(parent)
    , m_settings(settings)
    , m_startDate(new MobileDateInput(this))
    , m_endDate(new MobileDateInput(this))
    , m_limitInput(new MobileNumberInput(this))
    , m_oeGroup(new OdooGroupRead(this))
    , m_oeGroup2(new OdooGroupRead(this))
{
    setFilterBlur(settings.filterBlur);
    m_startDate->setObjectName(QStringLiteral("startDate"));
    m_endDate->setObjectName(QStringLiteral("endDate"));
    m_limitInput->setObjectName(QStringLiteral("limitInput"));
    m_oeGroup->setObjectName(QStringLiteral("oeGroup"));
    m_oeGroup2->setObjectName(QStringLiteral("oeGroup2"));
    m_startDate->setPrompt(getString(QStringLiteral("charts.filter.startDate")));
    m_endDate->setPrompt(getString(QStringLiteral("charts.filter.endDate")));
    m_limitInput->setPrompt(getString(QStringLiteral("charts.filter.limit")));

    const QDateTime today = platform::now();
    m_endDate->setSelectedDate(today);
    // The first period runs from the same day a year ago to today, both taken from one reading of
    // the clock.
    m_startDate->setSelectedDate(TimeUtils::dateAdd(QStringLiteral("fullyear"), -1, today));
    m_limitInput->setFractionalDigits(0);
    m_limitInput->setData(kDefaultTopN);

    setFilterContent({m_startDate, m_endDate, m_limitInput});
    followService(m_oeGroup);
    connect(m_oeGroup, &OdooService::oeResult, this, [this] {
        // The period goes over the figures with them: a failed read keeps
        // the old subtitle with the old figures.
        mainChartCard()->setSubtitle(m_readPeriodText);
        showRanking();
    });
}

RankingChartView::~RankingChartView() = default;

void RankingChartView::onCreationComplete()
{
    // The base class finishes its own set-up first; the first read is then put off rather than
    // sent from here.
    OdooChartView::onCreationComplete();
    refreshLater();
}

QString RankingChartView::serverDay(const MobileDateInput* input) const
{
    // Works on a copy of df, so the display pattern and locale of the shared formatter stay as
    // they are. The C locale keeps the digits plain whatever the user's language.
    DateTimeFormatter server = df;
    server.setLocale(QLocale::c());
    server.setDateTimePattern(QStringLiteral("yyyy-MM-dd"));
    return server.format(input->selectedDate());
}

QString RankingChartView::periodStart() const
{
    return serverDay(m_startDate);
}

QString RankingChartView::periodEnd() const
{
    return serverDay(m_endDate);
}

quint32 RankingChartView::topN() const
{
    // A result of 0 is a real choice, not a missing one: shownRows then gives every group.
    return jsonv::toUInt32(QJsonValue(m_limitInput->value()));
}

QJsonArray RankingChartView::fixedDomain() const
{
    return {};
}

QDate RankingChartView::localDay(const MobileDateInput* input)
{
    // The selected moment is moved to the user's time zone before its date is taken; near midnight
    // the day could otherwise be the one before or after.
    return input->selectedDate().toTimeZone(platform::timeZone()).date();
}

QJsonArray RankingChartView::periodDomain() const
{
    // The fixed terms come first and the date terms follow. The server version is asked for on
    // each call because the form of the date terms depends on it.
    QJsonArray domain = fixedDomain();
    for (const QJsonValue& term : OdooVersions::localDaysTerms(m_oeGroup->serverVersion(), m_settings.model,
                                                               QStringLiteral("date"), localDay(m_startDate),
                                                               localDay(m_endDate)))
        domain.append(term);
    return domain;
}

void RankingChartView::setSource(const QString& model, const QString& valueField)
{
    // Only later reads see the new names; figures already shown stay until the next refresh. The
    // grouping field is unchanged.
    m_settings.model = model;
    m_settings.valueField = valueField;
}

QString RankingChartView::periodText()
{
    // This sets the pattern on the shared df itself, which is why the method is not const.
    df.setDateTimePattern(QStringLiteral("dd MMM yyyy"));
    return df.format(m_startDate->selectedDate()) + QStringLiteral(" - ") + df.format(m_endDate->selectedDate());
}

void RankingChartView::refreshData()
{
    setCurrentState(QStringLiteral("chart"));
    const QString& d = m_settings.groupField;
    const QString& v = m_settings.valueField;
    // Kept with the read, because the user may change the dates before the reply comes and the
    // subtitle must name the period of the figures.
    m_readPeriodText = periodText();
    m_oeGroup->read(m_settings.model, QJsonArray{d, v}, periodDomain(), QJsonArray{d}, v + QStringLiteral(" desc"),
                    topN());
}

QJsonArray RankingChartView::shownRows(const OdooGroupRead* read)
{
    if (!read)
        return {};
    // The test uses the limit the read was sent with, not the input's present value, so the rows
    // match the reply they came from.
    return read->limit() == 0 ? read->records() : read->aggregateRecords();
}

QString RankingChartView::groupLabel(const QJsonValue& row, const QString& field)
{
    const QJsonValue value = jsonv::get(row, field);
    // The order of the tests matters: a proper pair gives its name, any other array its second
    // element, and only then is an empty value told apart from plain text or a number.
    if (jsonv::isM2OPair(value))
        return jsonv::m2oName(value);
    if (value.isArray())
        return jsonv::toText(jsonv::at(value, 1));
    if (!jsonv::truthy(value))
        return getString(QStringLiteral("charts.group.none"));
    return jsonv::toText(value);
}

QJsonValue RankingChartView::groupKey(const QJsonValue& row, const QString& field)
{
    const QJsonValue value = jsonv::get(row, field);
    if (jsonv::isM2OPair(value))
        return jsonv::m2oId(value);
    // False stands for a group without a value, so that its term compares the field with false.
    if (!jsonv::truthy(value))
        return false;
    return value;
}

QJsonArray RankingChartView::groupTerm(const OdooGroupRead* read, int index, const QString& field)
{
    const QJsonArray rows = shownRows(read);
    if (!read || index < 0 || index >= rows.size())
        return {};
    const QJsonArray records = read->records();
    const qsizetype limit = qsizetype(read->limit());
    // With a limit of 5 and 8 groups, index 5 is the folded row and stands for records 5, 6 and 7.
    // With 6 groups only one lies past the limit, so index 5 is that group itself and gets an "="
    // term.
    const bool othersRow = limit > 0 && index == limit && records.size() > limit + 1;
    if (!othersRow)
        return QJsonArray{field, QStringLiteral("="), groupKey(rows.at(index), field)};
    QJsonArray ids;
    for (qsizetype i = limit; i < records.size(); ++i) {
        const QJsonValue key = groupKey(records.at(i), field);
        // Each key goes in once, even when several folded groups share it.
        if (!ids.contains(key))
            ids.append(key);
    }
    return QJsonArray{field, QStringLiteral("in"), ids};
}

double RankingChartView::rowValue(const QJsonValue& row, const QString& field)
{
    const double v = jsonv::toNumber(jsonv::get(row, field));
    // A missing or unreadable number becomes 0, so that no NaN or infinity reaches the charts.
    return std::isfinite(v) ? v : 0;
}
