#include "views/charts/RankingChartView.h"

#include "TimeUtils.h"
#include "components/Card.h"
#include "components/MobileDateInput.h"
#include "components/MobileNumberInput.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"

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
    m_startDate->setSelectedDate(TimeUtils::dateAdd(QStringLiteral("fullyear"), -1, today));
    m_limitInput->setFractionalDigits(0);
    m_limitInput->setData(kDefaultTopN);

    setFilterContent({m_startDate, m_endDate, m_limitInput});
    followService(m_oeGroup);
    connect(m_oeGroup, &OdooService::oeResult, this, [this] { showRanking(); });
}

RankingChartView::~RankingChartView() = default;

void RankingChartView::onCreationComplete()
{
    OdooChartView::onCreationComplete();
    refreshLater();
}

QString RankingChartView::serverDay(const MobileDateInput* input) const
{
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
    return jsonv::toUInt32(QJsonValue(m_limitInput->value()));
}

QJsonArray RankingChartView::fixedDomain() const
{
    return {};
}

QJsonArray RankingChartView::periodDomain() const
{
    QJsonArray domain = fixedDomain();
    domain.append(QJsonArray{QStringLiteral("date"), QStringLiteral(">="), periodStart()});
    domain.append(QJsonArray{QStringLiteral("date"), QStringLiteral("<="), periodEnd()});
    return domain;
}

QString RankingChartView::periodText()
{
    df.setDateTimePattern(QStringLiteral("dd MMM yyyy"));
    return df.format(m_startDate->selectedDate()) + QStringLiteral(" - ") + df.format(m_endDate->selectedDate());
}

void RankingChartView::refreshData()
{
    setCurrentState(QStringLiteral("chart"));
    const QString& d = m_settings.groupField;
    const QString& v = m_settings.valueField;
    m_oeGroup->read(m_settings.model, QJsonArray{d, v}, periodDomain(), QJsonArray{d}, v + QStringLiteral(" desc"),
                    topN());
    mainChartCard()->setSubtitle(periodText());
}

QJsonArray RankingChartView::shownRows(const OdooGroupRead* read)
{
    if (!read)
        return {};
    return read->limit() == 0 ? read->records() : read->aggregateRecords();
}

QString RankingChartView::groupLabel(const QJsonValue& row, const QString& field)
{
    const QJsonValue value = jsonv::get(row, field);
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
    if (!jsonv::truthy(value))
        return false;
    return value;
}

double RankingChartView::rowValue(const QJsonValue& row, const QString& field)
{
    const double v = jsonv::toNumber(jsonv::get(row, field));
    return std::isfinite(v) ? v : 0;
}
