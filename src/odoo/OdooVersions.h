#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// How the server versions differ, for everything the app sends: the call
// paths, and each version's data model (which field holds what, how a date
// is bounded or grouped, how a document is processed). Services and screens
// ask here what to send; no other file tests a server version.
//
// Every answer takes the connection's version (OdooService::serverVersion());
// Other takes the 6.1 answers, like the request forms.
class OdooVersions
{
public:
    using Version = OdooService::ServerVersion;

    // ---- Call paths

    // 7.0 and 8.0 hand a method the context sent, as it is (6.1 merges the
    // session's context in itself), so a call sends the user's context.
    static bool sendsSessionContext(Version version);
    // 8.0 leaves a null result out of its reply.
    static bool omitsNullResult(Version version);
    // 8.0 models answer onchange(ids, values, field, field_onchange).
    static bool hasModelOnChange(Version version);

    // ---- Charts and dashboards

    // ---- Stock: pickings, moves, inventories

    // ---- Purchase, products and customers

    // Where a new purchase order's destination (location_id, required, with
    // no default in any version) comes from: 6.1 and 7.0 fill it from the
    // warehouse (onchange_warehouse_id(warehouse_id)), 8.0 from the incoming
    // picking type it defaults (onchange_picking_type_id(picking_type_id)).
    enum class PurchaseDestination { FromWarehouse, FromPickingType };
    static PurchaseDestination purchaseDestination(Version version);

    // The res.partner fields the customer profile reads. 6.1 keeps street,
    // fax and state on the partner's res.partner.address (see
    // partnerAddressApart) and the country in the related `country`; 7.0
    // and 8.0 have them on the partner (state_id, country_id) and no
    // contact name (subname).
    static QJsonArray partnerProfileFields(Version version);
    // The partner's field holding its country (a many2one).
    static QString partnerCountryField(Version version);
    // 6.1: street, fax and state are read from res.partner.address (one
    // per partner, its partner_id), not from the partner.
    static bool partnerAddressApart(Version version);
    // The res.partner.address fields that stand in for the partner's own on
    // 6.1 (the map's street, the profile's street, state and fax).
    static QJsonArray partnerAddressFields();
};
