/*
 * Builds the fixed list of task apps and narrows it to one model on request. The constructor loads
 * the whole list into the base collection, which keeps it apart from the rows shown. Choosing a
 * model later installs a filter there and reapplies it, so the list itself is never cut down.
 */
#include "data/ACCustomAppData.h"

namespace {

CatalogueEntry app(const char* category, const char* name, const char* label, const char* labelId,
                   const char* description, const char* tile)
{
    const QString id = QString::fromUtf8(labelId);
    // Two values are derived: label id "customapp.map" gives description_id
    // "customapp.map.description", and tile "map102" gives icon "co.velmarik.icons.light.map102".
    return CatalogueEntry(QJsonObject{
        {QStringLiteral("category"), QString::fromUtf8(category)},
        {QStringLiteral("object"), QString()},
        {QStringLiteral("name"), QString::fromUtf8(name)},
        {QStringLiteral("label"), QString::fromUtf8(label)},
        {QStringLiteral("label_id"), id},
        {QStringLiteral("description"), QString::fromUtf8(description)},
        {QStringLiteral("description_id"), id + QStringLiteral(".description")},
        {QStringLiteral("icon"), QStringLiteral("co.velmarik.icons.light.") + QString::fromUtf8(tile)},
    });
}

} // namespace

ACCustomAppData::ACCustomAppData(QObject* parent)
    : CatalogueCollection(parent)
{
    setItems(entries());
}

QList<CatalogueEntry> ACCustomAppData::entries()
{
    return {
        app("purchase", "views.apps.PurchaseOrderAppView", "Purchase Order", "customapp.purchaseorder", "",
            "shopping174"),
        app("sale", "views.apps.MapView", "Map", "customapp.map", "", "map102"),
        app("sale", "views.apps.POSAppView", "Point of Sale", "customapp.pointofsale", "", "commercial23"),
        app("stock", "views.apps.WarehouseManagementAppView", "Warehouse Management",
            "customapp.warehousemanagement", "", "delivery36"),
        app("stock", "views.apps.PhysicalInventoryAppView", "Physical Inventory",
            "customapp.physicalinventory", "", "delivery36"),
    };
}

void ACCustomAppData::setObject(const QString& object)
{
    // Compared before the assignment, since afterwards the two would always match.
    const bool changed = object != m_object;
    m_object = object;
    if (!object.isEmpty()) {
        // Captures the model by value because the stored filter outlives this call's reference.
        setFilterFunction([object](const CatalogueEntry& e) {
            return e.has(QStringLiteral("object")) && e.object() == object;
        });
        refresh();
    }
    // Emitted last, so listeners find the rows already refiltered; repeating a model refilters
    // silently.
    if (changed)
        Q_EMIT objectChanged(object);
}
