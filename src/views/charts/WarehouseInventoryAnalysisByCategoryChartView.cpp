/*
 * Draws two linked horizontal bar charts of warehouse stock: one bar per product category by
 * value, and the products of a tapped category by quantity. Model, field names and domain come
 * from the server version and are looked up anew on each use, so the ranking, the product read and
 * the product bars must all go through `valuation()` to agree. A tap passes from the series
 * through a bounds check and a deferred call into a second grouped read, whose result fills the
 * second chart.
 */
#include "views/charts/WarehouseInventoryAnalysisByCategoryChartView.h"

#include "components/Card.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "platform/CallLater.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>

using platform::dpi;
using platform::resources::getString;

namespace {

const QString kCategory = QStringLiteral("product_categ_id");
const QString kProduct = QStringLiteral("product_id");

// The chart takes ownership of `series` and the returned view takes ownership of the chart, so
// callers keep plain pointers that are valid only as long as the view lives.
QChartView* barView(QHorizontalBarSeries* series, const QString& name)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->addSeries(series);
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::white);
    view->setMinimumHeight(dpi(300));
    return view;
}

} // namespace

// Each series must be declared before its chart view in the class, because members are initialised
// in declaration order and `barView` uses the series pointer at once. The source named here is
// only a starting value, which `refreshData` replaces.
WarehouseInventoryAnalysisByCategoryChartView::WarehouseInventoryAnalysisByCategoryChartView(QWidget* parent)
    : RankingChartView({QStringLiteral("report.stock.inventory"), QStringLiteral("value"), kCategory, kDefaultFilterBlur},
                       parent)
    , m_barSeries(new QHorizontalBarSeries)
    , m_barChart(barView(m_barSeries, QStringLiteral("barChart")))
    , m_productsCard(new Card)
    , m_barSeries2(new QHorizontalBarSeries)
    , m_barChart2(barView(m_barSeries2, QStringLiteral("barChart2")))
{
    m_barSeries->setObjectName(QStringLiteral("barSeries"));
    m_barSeries2->setObjectName(QStringLiteral("barSeries2"));
    m_productsCard->setObjectName(QStringLiteral("productsCard"));

    mainChartCard()->setTitle(getString(QStringLiteral("charts.stock.title")));
    mainChartCard()->setContent({m_barChart});
    m_productsCard->setTitle(getString(QStringLiteral("charts.stock.products")));
    m_productsCard->setContent({m_barChart2});
    addCard(m_productsCard);

    followService(oeGroup2());
    connect(oeGroup2(), &OdooService::oeResult, this, &WarehouseInventoryAnalysisByCategoryChartView::showProducts);
    // Qt reports the bar's position within the series, which `pointIndexOfBar` turns into the
    // ranking row index that the handler expects.
    connect(m_barSeries, &QAbstractBarSeries::clicked, this,
            [this](int index, QBarSet*) { barChart_itemClickHandler(pointIndexOfBar(m_barSeries, index)); });
}

WarehouseInventoryAnalysisByCategoryChartView::~WarehouseInventoryAnalysisByCategoryChartView() = default;

OdooVersions::StockValuation WarehouseInventoryAnalysisByCategoryChartView::valuation() const
{
    return OdooVersions::stockValuation(oeGroup()->serverVersion());
}

void WarehouseInventoryAnalysisByCategoryChartView::refreshData()
{
    // The source has to be set before the base class refreshes, so that the read uses this server
    // version's model and value field.
    const OdooVersions::StockValuation source = valuation();
    setSource(source.model, source.value);
    RankingChartView::refreshData();
}

QJsonArray WarehouseInventoryAnalysisByCategoryChartView::fixedDomain() const
{
    return valuation().domain;
}

void WarehouseInventoryAnalysisByCategoryChartView::showRanking()
{
    QList<ChartPoint> points;
    for (const QJsonValue& row : shownRows(oeGroup()))
        points.append({groupLabel(row, kCategory), rowValue(row, settings().valueField)});
    fillBars(m_barChart->chart(), m_barSeries, points, Qt::AlignBottom);
}

void WarehouseInventoryAnalysisByCategoryChartView::showProducts()
{
    QList<ChartPoint> points;
    for (const QJsonValue& row : shownRows(oeGroup2()))
        points.append({groupLabel(row, kProduct), rowValue(row, valuation().quantity)});
    fillBars(m_barChart2->chart(), m_barSeries2, points, Qt::AlignBottom);
}

void WarehouseInventoryAnalysisByCategoryChartView::barChart_itemClickHandler(int index)
{
    const QJsonArray rows = shownRows(oeGroup());
    if (index < 0 || index >= rows.size())
        return;
    showRanking();
    platform::callLater(this, [this, index] { getProducts(index); });
}

void WarehouseInventoryAnalysisByCategoryChartView::getProducts(int index)
{
    // The rows are fetched and checked again because the ranking may have changed since the tap:
    // index 4 was valid with six rows, but returns here without reading if only three remain.
    const QJsonArray rows = shownRows(oeGroup());
    if (index < 0 || index >= rows.size())
        return;
    QJsonArray domain = periodDomain();
    domain.append(groupTerm(oeGroup(), index, kCategory));
    m_productsCard->setSubtitle(groupLabel(rows.at(index), kCategory));
    // `showProducts` looks up `source.quantity` in the rows by name, so that field must stay in
    // this list; it also decides which products come first.
    const OdooVersions::StockValuation source = valuation();
    oeGroup2()->read(source.model, QJsonArray{kProduct, source.quantity, source.value}, domain, QJsonArray{kProduct},
                     source.quantity + QStringLiteral(" desc"), topN());
}
