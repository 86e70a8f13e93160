/*
 * Holds a fixed list of chart views, each a catalogue entry built from a JSON object. The
 * constructor loads the whole list into the collection, and setObject() then narrows it with a
 * filter function on the entry's object.
 */
#include "data/ACChartData.h"

#include <QJsonArray>

namespace {

// tile is only the tail of the icon name; the shared prefix is put in front here. An entry without
// a description still carries the key, with an empty text.
CatalogueEntry chart(const char* category, const char* object, const char* name, const char* label,
                     const char* tile, const char* description = "")
{
    return CatalogueEntry(QJsonObject{
        {QStringLiteral("category"), QString::fromUtf8(category)},
        {QStringLiteral("object"), QString::fromUtf8(object)},
        {QStringLiteral("name"), QString::fromUtf8(name)},
        {QStringLiteral("label"), QString::fromUtf8(label)},
        {QStringLiteral("description"), QString::fromUtf8(description)},
        {QStringLiteral("icon"), QStringLiteral("co.velmarik.icons.light.") + QString::fromUtf8(tile)},
    });
}

} // namespace

ACChartData::ACChartData(QObject* parent)
    : CatalogueCollection(parent)
{
    setItems(entries());
}

QList<CatalogueEntry> ACChartData::entries()
{
    QList<CatalogueEntry> list{
        chart("purchase", "purchase.order", "views.charts.PurchaseRankSupplierByValueChartView",
              "Purchase by Supplier", "business146"),
        chart("purchase", "purchase.order", "views.charts.PurchaseRankProductByValueChartView",
              "Purchase by Product", "business146"),
        chart("purchase", "purchase.order", "views.charts.PurchaseRankProductCategoryByValueChartView",
              "Purchase by Product Category", "business146"),
        chart("sale", "sale.order", "views.charts.SalesDashboardChartView", "Sales Dashboard", "speedometer24"),
        chart("sale", "sale.order", "views.charts.SalesOrderMonitorChartView", "Sales Order Monitor",
              "speedometer24", "Optimized for large displays such as tablets or TVs"),
        chart("sale", "sale.order", "views.charts.SalesRankCustomerByRevenueChartView", "Sales Rank by Customer",
              "business146"),
        chart("sale", "sale.order", "views.charts.SalesRankProductByRevenueChartView", "Sales Rank by Product",
              "business146"),
        chart("sale", "sale.order", "views.charts.SalesRankProductCategoryByRevenueChartView",
              "Sales Rank by Product Category", "business146"),
        chart("sale", "sale.order", "views.charts.SalesRankSalesmanByRevenueChartView", "Sales Rank by Salesman",
              "business146"),
        chart("stock", "", "views.charts.WarehouseInventoryAnalysisByCategoryChartView",
              "Product Category Inventory Analysis", "horizontal25"),
        chart("stock", "product.product", "views.charts.WarehouseInventoryAnalysisChartView",
              "Stock Level Inventory Analysis", "business143"),
        chart("accounting", "", "views.charts.AccountingDashboardChartView", "Accounting Dashboard",
              "speedometer24"),
        chart("accounting", "", "views.charts.AccountingMoveAnalyticChartView", "Account Move Analytics",
              "business143"),
    };
    // Index 10, counted from 0, is the Stock Level Inventory Analysis entry, so adding, removing
    // or moving a row above it means changing both uses of the index. The fields are copied out,
    // extended and wrapped in a new entry that takes the old one's place.
    QJsonObject stockLevel = list[10].fields();
    stockLevel.insert(QStringLiteral("p_out"), QJsonArray{QStringLiteral("id")});
    stockLevel.insert(QStringLiteral("p_in"), QJsonArray{QStringLiteral("productInput")});
    list[10] = CatalogueEntry(stockLevel);
    return list;
}

void ACChartData::setObject(const QString& object)
{
    const bool changed = object != m_object;
    m_object = object;
    // An empty object is stored and signalled, but the filter function is left as it was.
    if (!object.isEmpty()) {
        // The lambda holds its own copy of object, since the filter outlives this call. Entries
        // whose object is empty, such as the accounting views, cannot match here and drop out.
        setFilterFunction([object](const CatalogueEntry& e) {
            return e.has(QStringLiteral("object")) && e.object() == object;
        });
        refresh();
    }
    // The signal comes after the refresh and only for a different object, while the filter is set
    // again even for the same one.
    if (changed)
        Q_EMIT objectChanged(object);
}
