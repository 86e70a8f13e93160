/*
 * Answers every version question by comparing the version passed in, with no stored state, so
 * calls need no order. Nearly all the answers depend on their arguments alone; localDaysTerms also
 * reads the device's time zone. Where a test names only 7.0 and 8.0, or only 8.0, Other falls on
 * the same side as 6.1. Some answers build on others: localDaysTerms on isDateTime, listViewType
 * on listsOpenActionView, and the partner fields on partnerAddressApart. Questions with the same
 * set of versions still have a test each, so one answer can change without moving the rest.
 */
#include "odoo/OdooVersions.h"

#include "platform/DeviceInfo.h"

#include <QTimeZone>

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

// When this holds, OdooCompoundContext::evaluate gives the plain object to send.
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

// Tests for 8.0 alone, so Other sends the parameter as 6.1 and 7.0 do.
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

// ---- Shell: menus, lists and the signed-in user

bool OdooVersions::menusNameTheirAction(Version version)
{
    // Not the opposite of hasMenuRoutes: 7.0 answers true to both, as it still has the menu routes
    // while its entries already name their action.
    return version == V::V70 || version == V::V80;
}

bool OdooVersions::listsOpenActionView(Version version)
{
    return version == V::V70 || version == V::V80;
}

QString OdooVersions::listViewType(Version version)
{
    // Derived from listsOpenActionView, so the type sent and the choice of view id cannot drift
    // apart.
    return listsOpenActionView(version) ? QStringLiteral("list") : QStringLiteral("tree");
}

bool OdooVersions::hasRequests(Version version)
{
    return version == V::V61;
}

QString OdooVersions::employeePhotoField(Version version)
{
    return version == V::V70 || version == V::V80 ? QStringLiteral("image_small") : QStringLiteral("photo");
}

bool OdooVersions::showsUserAlias(Version version)
{
    return version == V::V70 || version == V::V80;
}

// ---- Charts and dashboards

bool OdooVersions::isDateTime(Version version, const QString& model, const QString& field)
{
    // Only these two names can answer true. A chart on another datetime field needs its name added
    // here first, or localDaysTerms bounds it by calendar days.
    if (field != QLatin1String("date") && field != QLatin1String("date_order"))
        return false;
    // The stock reports' dates were always datetimes; 8.0 turned the order
    // dates and the sales and purchase reports' dates into datetimes too.
    if (model == QLatin1String("report.stock.inventory") || model == QLatin1String("stock.history"))
        return field == QLatin1String("date");
    // The stock models have returned by now, so their "date" is a datetime on 6.1 and 7.0 as well.
    // Moving this test above them would turn those into plain dates.
    if (version != V::V80)
        return false;
    if (model == QLatin1String("sale.order"))
        return field == QLatin1String("date_order");
    return (model == QLatin1String("sale.report") || model == QLatin1String("purchase.report"))
        && field == QLatin1String("date");
}

QJsonArray OdooVersions::localDaysTerms(Version version, const QString& model, const QString& field,
                                        const QDate& first, const QDate& last)
{
    // One invalid day drops both bounds, not just its own. The empty list adds no condition, so
    // the caller's domain then keeps records of any date.
    if (!first.isValid() || !last.isValid())
        return {};
    // A first day later than the last is not swapped; in either form the two terms then exclude
    // each other and no record matches.
    if (!isDateTime(version, model, field)) {
        return QJsonArray{QJsonArray{field, QStringLiteral(">="), first.toString(Qt::ISODate)},
                          QJsonArray{field, QStringLiteral("<="), last.toString(Qt::ISODate)}};
    }
    const QTimeZone zone = platform::timeZone();
    // startOfDay gives the first moment that exists on that day in the zone, which is later than
    // 00:00 where a clock change skips midnight.
    const auto utc = [&](const QDate& day) {
        return day.startOfDay(zone).toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    // For 5 March 2024 alone in a zone two hours ahead of UTC, the terms are >= "2024-03-04
    // 22:00:00" and < "2024-03-05 22:00:00". The day is added before the conversion, not as 24
    // hours after it, so days of 23 or 25 hours are still covered exactly.
    return QJsonArray{QJsonArray{field, QStringLiteral(">="), utc(first)},
                      QJsonArray{field, QStringLiteral("<"), utc(last.addDays(1))}};
}

OdooVersions::YearGrouping OdooVersions::yearGrouping(Version version)
{
    // On 8.0 the two members differ: "date" is the field to read, but the rows carry the label
    // under "date:year".
    if (version == V::V80)
        return {QStringLiteral("date"), QStringLiteral("date:year")};
    return {QStringLiteral("year"), QStringLiteral("year")};
}

QJsonArray OdooVersions::unsoldSaleStates(Version version)
{
    QJsonArray states{QStringLiteral("draft"), QStringLiteral("cancel")};
    if (version == V::V70)
        states.append(QStringLiteral("sent"));
    return states;
}

bool OdooVersions::hasPickedRate(Version version)
{
    return version != V::V80;
}

OdooVersions::StockValuation OdooVersions::stockValuation(Version version)
{
    // The members are filled by position: model, quantity, value, domain. The field names belong
    // to their model, so the four must change together.
    if (version == V::V80) {
        return {QStringLiteral("stock.history"), QStringLiteral("quantity"), QStringLiteral("inventory_value"),
                QJsonArray{QJsonArray{QStringLiteral("location_id.usage"), QStringLiteral("="),
                                      QStringLiteral("internal")}}};
    }
    return {QStringLiteral("report.stock.inventory"), QStringLiteral("product_qty"), QStringLiteral("value"),
            QJsonArray{QJsonArray{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("done")},
                       QJsonArray{QStringLiteral("location_type"), QStringLiteral("="), QStringLiteral("internal")}}};
}

// ---- Stock: pickings, moves, inventories

QJsonArray OdooVersions::pickingKindLeaf(Version version, const QString& kind)
{
    if (version != V::V80)
        return {QStringLiteral("type"), QStringLiteral("="), kind};
    // On 8.0 "in" gives ["picking_type_code", "=", "incoming"], on 7.0 ["type", "=", "in"].
    // "internal" has the same name in both, so it passes through, as does any unknown kind.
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
    // Goes with startsNewInventory: a new 8.0 inventory has to be started before it is found under
    // "confirm".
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

QJsonArray OdooVersions::quotationPurchaseStates(Version version)
{
    // Unlike unsoldSaleStates, which adds "sent" on 7.0 only, this keeps it on 8.0 too.
    if (version == V::V70 || version == V::V80)
        return {QStringLiteral("draft"), QStringLiteral("sent")};
    return {QStringLiteral("draft")};
}

QJsonArray OdooVersions::partnerProfileFields(Version version)
{
    QJsonArray fields;
    for (const char* name : {"id", "name", "parent_id", "ref", "title", "user_id", "partner_latitude", "partner_longitude",
                             "city", "email", "phone", "mobile", "website", "last_reconciliation_date", "debit",
                             "debit_limit", "credit", "credit_limit"})
        fields.append(QString::fromLatin1(name));
    fields.append(partnerCountryField(version));
    // Gives 20 names when the address is apart and 22 otherwise. The three names left out in the
    // first case are those partnerAddressFields reads from the address.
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
    // Names Other explicitly, so an unrecognised version gets the 6.1 fields in
    // partnerProfileFields and partnerCountryField too.
    return version == V::V61 || version == V::Other;
}

QJsonArray OdooVersions::partnerAddressFields()
{
    // partner_id is read along with the values so that each address row can be matched to its
    // partner.
    return {QStringLiteral("partner_id"), QStringLiteral("type"), QStringLiteral("street"), QStringLiteral("state_id"),
            QStringLiteral("fax")};
}
