#include "odoo/OdooVersions.h"

using V = OdooVersions::Version;

// ---- Call paths

bool OdooVersions::sendsSessionContext(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::omitsNullResult(Version version)
{
    return version == V::V80;
}

bool OdooVersions::hasModelOnChange(Version version)
{
    return version == V::V80;
}

bool OdooVersions::callsThroughCallKw(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::wantsPlainContexts(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::takesContextObjectsOnly(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::givesActionContextAsText(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::answersBareResults(Version version)
{
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::sendsSessionIdParam(Version version)
{
    return version != V::V80;
}

bool OdooVersions::hasMenuRoutes(Version version)
{
    return version != V::V80;
}

bool OdooVersions::hasSearchViewRoute(Version version)
{
    return version == V::V61;
}

bool OdooVersions::servesViewTrees(Version version)
{
    return version == V::V61;
}

bool OdooVersions::buttonsCarryModifiers(Version version)
{
    return version == V::V70 || version == V::V80;
}

// ---- Charts and dashboards

// ---- Stock: pickings, moves, inventories

QJsonArray OdooVersions::pickingKindLeaf(Version version, const QString& kind)
{
    if (version != V::V80)
        return {QStringLiteral("type"), QStringLiteral("="), kind};
    const QString code = kind == QLatin1String("in")    ? QStringLiteral("incoming")
                       : kind == QLatin1String("out")   ? QStringLiteral("outgoing")
                                                        : kind;
    return {QStringLiteral("picking_type_code"), QStringLiteral("="), code};
}

QJsonArray OdooVersions::processablePickingStates(Version version)
{
    if (version == V::V80)
        return {QStringLiteral("assigned"), QStringLiteral("partially_available")};
    return {QStringLiteral("assigned"), QStringLiteral("confirmed")};
}

QString OdooVersions::pickingPartnerField(Version version)
{
    return version == V::V70 || version == V::V80 ? QStringLiteral("partner_id") : QStringLiteral("address_id");
}

QString OdooVersions::moveQtyField(Version version)
{
    return version == V::V80 ? QStringLiteral("product_uom_qty") : QStringLiteral("product_qty");
}

QString OdooVersions::productImageField(Version version)
{
    return version == V::V70 || version == V::V80 ? QStringLiteral("image_medium") : QStringLiteral("product_image");
}

QString OdooVersions::inventoryLineUomField(Version version)
{
    return version == V::V80 ? QStringLiteral("product_uom_id") : QStringLiteral("product_uom");
}

QString OdooVersions::inventoryCountingState(Version version)
{
    return version == V::V80 ? QStringLiteral("confirm") : QStringLiteral("draft");
}

bool OdooVersions::startsNewInventory(Version version)
{
    return version == V::V80;
}

OdooVersions::PickingProcess OdooVersions::pickingProcess(Version version)
{
    return version == V::V80 ? PickingProcess::TransferWizard : PickingProcess::DoPartial;
}

// ---- Purchase, products and customers

OdooVersions::PurchaseDestination OdooVersions::purchaseDestination(Version version)
{
    return version == V::V80 ? PurchaseDestination::FromPickingType : PurchaseDestination::FromWarehouse;
}

QJsonArray OdooVersions::partnerProfileFields(Version version)
{
    QJsonArray fields;
    for (const char* name : {"id", "name", "parent_id", "ref", "title", "user_id", "partner_latitude", "partner_longitude",
                             "city", "email", "phone", "mobile", "website", "last_reconciliation_date", "debit",
                             "debit_limit", "credit", "credit_limit"})
        fields.append(QString::fromLatin1(name));
    fields.append(partnerCountryField(version));
    if (partnerAddressApart(version)) {
        fields.append(QStringLiteral("subname"));
    } else {
        for (const char* name : {"street", "state_id", "fax"})
            fields.append(QString::fromLatin1(name));
    }
    return fields;
}

QString OdooVersions::partnerCountryField(Version version)
{
    return partnerAddressApart(version) ? QStringLiteral("country") : QStringLiteral("country_id");
}

bool OdooVersions::partnerAddressApart(Version version)
{
    return version == V::V61 || version == V::Other;
}

QJsonArray OdooVersions::partnerAddressFields()
{
    return {QStringLiteral("partner_id"), QStringLiteral("type"), QStringLiteral("street"), QStringLiteral("state_id"),
            QStringLiteral("fax")};
}
