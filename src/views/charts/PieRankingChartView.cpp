/*
 * Draws a ranking as a pie with a list beside it, and turns a tap on a wedge into two more reads,
 * a history drawn as columns and a second ranking drawn as another pie. The base class sends the
 * first read and calls showRanking when it answers, while showHistory and showSecond run on the
 * results of oeGroup2 and m_oeGroup3. Wedges, list rows and drill-downs share one index into
 * shownRows(oeGroup()), so they must keep the same rows in the same order. Each pie's pulled-out
 * index is kept in a member and applied again on each redraw.
 */
#include "views/charts/PieRankingChartView.h"

#include "components/Card.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QBarSeries>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>

using platform::dpi;
using platform::resources::getString;

namespace {

// The new view owns the chart, and the chart owns the series added to it, so the caller need not
// delete either.
QChartView* chartView(QChart* chart, const QString& name)
{
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::white);
    view->setMinimumHeight(dpi(280));
    return view;
}

} // namespace

PieRankingChartView::PieRankingChartView(const Settings& settings, const QString& secondField, QWidget* parent)
    : RankingChartView(settings, parent)
    , m_secondField(secondField)
    , m_oeGroup3(new OdooGroupRead(this))
    , m_pieSeries(new QPieSeries)
    , m_pieChart(nullptr)
    , m_list(new ItemList)
    , m_historyCard(new Card)
    , m_lineSeries(new QBarSeries)
    , m_lineChart(nullptr)
    , m_secondCard(new Card)
    , m_pieSeries3(new QPieSeries)
    , m_pieChart3(nullptr)
{
    m_oeGroup3->setObjectName(QStringLiteral("oeGroup3"));
    m_pieSeries->setObjectName(QStringLiteral("pieSeries"));
    m_lineSeries->setObjectName(QStringLiteral("lineSeries"));
    m_pieSeries3->setObjectName(QStringLiteral("pieSeries3"));
    m_list->setObjectName(QStringLiteral("list"));
    m_historyCard->setObjectName(QStringLiteral("historyCard"));
    m_secondCard->setObjectName(QStringLiteral("secondCard"));

    auto* pie = new QChart;
    pie->addSeries(m_pieSeries);
    m_pieChart = chartView(pie, QStringLiteral("pieChart"));
    auto* history = new QChart;
    history->addSeries(m_lineSeries);
    m_lineChart = chartView(history, QStringLiteral("lineChart"));
    auto* second = new QChart;
    second->addSeries(m_pieSeries3);
    m_pieChart3 = chartView(second, QStringLiteral("pieChart3"));

    m_list->setMinimumHeight(dpi(160));
    // The list takes its text from the same function as the wedges, so a row and its wedge read
    // alike.
    m_list->setLabelFunction([this](const QJsonValue& row) { return getPieLabel(row); });
    // An empty factory asks for the default rows; a subclass can call setListRenderer again to
    // replace them.
    setListRenderer({});

    mainChartCard()->setTitle(getString(QStringLiteral("charts.ranking.title")));
    mainChartCard()->setContent({m_pieChart, m_list});
    m_historyCard->setTitle(getString(QStringLiteral("charts.ranking.history")));
    m_historyCard->setContent({m_lineChart});
    m_secondCard->setTitle(getString(QStringLiteral("charts.ranking.second")));
    m_secondCard->setContent({m_pieChart3});
    addCard(m_historyCard);
    addCard(m_secondCard);

    // The base class already follows oeGroup, so only the two drill-down services are added here.
    followService(oeGroup2());
    followService(m_oeGroup3);
    connect(oeGroup2(), &OdooService::oeResult, this, &PieRankingChartView::showHistory);
    connect(m_oeGroup3, &OdooService::oeResult, this, &PieRankingChartView::showSecond);
    // The signal gives a slice, but the handlers work by row index. A slice no longer in the
    // series gives -1, which the handler's range check drops.
    connect(m_pieSeries, &QPieSeries::clicked, this,
            [this](QPieSlice* slice) { pieChart_itemClickHandler(int(m_pieSeries->slices().indexOf(slice))); });
    connect(m_pieSeries3, &QPieSeries::clicked, this,
            [this](QPieSlice* slice) { pieChart3_itemClickHandler(int(m_pieSeries3->slices().indexOf(slice))); });
}

PieRankingChartView::~PieRankingChartView() = default;

void PieRankingChartView::setListRenderer(ItemList::RendererFactory factory)
{
    // The default factory keeps its own copy of the value field's name. After a later setSource
    // the rows go on reading the old field until this method is called again.
    if (!factory) {
        const QString value = settings().valueField;
        factory = [value](QWidget* parent) -> IconItemRenderer* {
            auto* row = new IconItemRenderer(parent);
            row->setMessageFunction(
                [value](const QJsonValue& item) { return valueLabelFunction(rowValue(item, value)); });
            return row;
        };
    }
    m_list->setItemRenderer(factory);
}

QString PieRankingChartView::getPieLabel(const QJsonValue& row) const
{
    return groupLabel(row, settings().groupField);
}

QString PieRankingChartView::getPieLabel3(const QJsonValue& row) const
{
    return groupLabel(row, m_secondField);
}

void PieRankingChartView::showRanking()
{
    // Wedge i, list row i and drill-down index i all mean rows[i], so this one array feeds both
    // the pie and the list.
    const QJsonArray rows = shownRows(oeGroup());
    QList<ChartPoint> points;
    for (const QJsonValue& row : rows)
        points.append({getPieLabel(row), rowValue(row, settings().valueField)});
    fillPie(m_pieSeries, points);
    // The wedge pulled out by the last tap stays out at its index.
    const QList<QPieSlice*> slices = m_pieSeries->slices();
    // With m_exploded at -1, its value before the first tap, no index matches and every wedge
    // stays in.
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setExplodeDistanceFactor(kExplode);
        slices.at(i)->setExploded(i == m_exploded);
    }
    fitPieLabels(m_pieSeries);
    m_list->setDataProvider(rows);
}

void PieRankingChartView::showHistory()
{
    // The points keep the order of the records, without sorting or folding, so the columns follow
    // the sequence of the reply.
    QList<ChartPoint> points;
    for (const QJsonValue& row : oeGroup2()->records())
        points.append({jsonv::toText(jsonv::get(row, QStringLiteral("date"))), rowValue(row, settings().valueField)});
    fillBars(m_lineChart->chart(), m_lineSeries, points, Qt::AlignLeft);
}

void PieRankingChartView::showSecond()
{
    QList<ChartPoint> points;
    // shownRows folds by the limit m_oeGroup3 was read with, so this pie has its own folded row,
    // independent of the first pie's.
    for (const QJsonValue& row : shownRows(m_oeGroup3))
        points.append({getPieLabel3(row), rowValue(row, settings().valueField)});
    fillPie(m_pieSeries3, points);
    const QList<QPieSlice*> slices = m_pieSeries3->slices();
    // m_exploded3 outlives a reply, so a new second ranking also opens with the wedge at that
    // index pulled out.
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setExplodeDistanceFactor(kExplode);
        slices.at(i)->setExploded(i == m_exploded3);
    }
    fitPieLabels(m_pieSeries3);
}

void PieRankingChartView::pullOut(QPieSeries* series, int index)
{
    const QList<QPieSlice*> slices = series->slices();
    // This check comes before slices.at(index) below, which needs an index inside the list.
    if (index < 0 || index >= slices.size())
        return;
    for (int i = 0; i < slices.size(); ++i) {
        slices.at(i)->setExplodeDistanceFactor(kExplode);
        slices.at(i)->setExploded(i == index);
    }
    // The wedge's start angle is measured from the same zero as the pie's;
    // turning the pie back by it makes the wedge begin at 0.
    const qreal start = series->pieStartAngle() - slices.at(index)->startAngle();
    // With wedges of 50, 30 and 20 percent and the pie starting at 0, wedge 1 starts at 180, so
    // the pie's start becomes -180 and its end 180, and the wedge begins at 0. A following tap on
    // wedge 2, which now starts at 108, gives -180 - 108 = -288. Adding 360 for the end keeps the
    // circle full.
    series->setPieStartAngle(start);
    series->setPieEndAngle(start + 360);
    // The turn moves the wedges to new angles, so their labels are fitted again.
    fitPieLabels(series);
}

void PieRankingChartView::pieChart_itemClickHandler(int index)
{
    if (index < 0 || index >= m_pieSeries->count())
        return;
    // The index is stored before the redraw, because showRanking reads m_exploded to decide which
    // wedge stays out.
    m_exploded = index;
    pullOut(m_pieSeries, index);
    showRanking();
    // The reads wait until the pulled-out wedge has been drawn. The index is checked again inside
    // them through drillDomain, since the rows may have changed by then.
    platform::callLater(this, [this, index] {
        getGroup2(index);
        getGroup3(index);
    });
}

void PieRankingChartView::pieChart3_itemClickHandler(int index)
{
    if (index < 0 || index >= m_pieSeries3->count())
        return;
    // This pie has no drill-down of its own, so the tap ends with the redraw and sends no read.
    m_exploded3 = index;
    pullOut(m_pieSeries3, index);
    showSecond();
}

// An empty array means that index names no shown row. A valid domain has at least the group's
// term, so callers can take empty as the sign to send nothing.
QJsonArray PieRankingChartView::drillDomain(int index) const
{
    const QJsonArray term = groupTerm(oeGroup(), index, settings().groupField);
    if (term.isEmpty())
        return {};
    // The period comes from the date inputs as they stand now, which can differ from the period of
    // the ranking on screen.
    QJsonArray domain = periodDomain();
    domain.append(term);
    return domain;
}

void PieRankingChartView::getGroup2(int index)
{
    const QJsonArray domain = drillDomain(index);
    if (domain.isEmpty())
        return;
    const QString& v = settings().valueField;
    // A domain that is not empty proves that index lies within the shown rows, so at(index) is
    // valid here. The subtitle changes when the read is sent, not when it answers.
    m_historyCard->setSubtitle(getPieLabel(shownRows(oeGroup()).at(index)));
    oeGroup2()->read(settings().model, QJsonArray{QStringLiteral("date"), v}, domain,
                     QJsonArray{QStringLiteral("date")});
}

void PieRankingChartView::getGroup3(int index)
{
    const QJsonArray domain = drillDomain(index);
    if (domain.isEmpty())
        return;
    const QString& v = settings().valueField;
    m_secondCard->setSubtitle(getPieLabel(shownRows(oeGroup()).at(index)));
    // Ranked like the main read, by value from high to low with the top N of the limit input, but
    // grouped by the second field within the tapped group.
    m_oeGroup3->read(settings().model, QJsonArray{m_secondField, v}, domain, QJsonArray{m_secondField},
                     v + QStringLiteral(" desc"), topN());
}
