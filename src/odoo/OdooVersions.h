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
    // 6.1's web client has a route per call (/web/dataset/get, create, save,
    // default_get, onchange, /web/group/read, /web/view/load,
    // /web/listview/load); 7.0 and 8.0 call the model's method through
    // /web/dataset/call_kw instead.
    static bool callsThroughCallKw(Version version);
    // 7.0 and 8.0 refuse 6.1's compound contexts: the app evaluates them and
    // sends the plain object.
    static bool wantsPlainContexts(Version version);
    // A request's context: 7.0 and 8.0 bind an object or nothing; 6.1 also
    // takes null.
    static bool takesContextObjectsOnly(Version version);
    // 7.0 and 8.0 give an action's context as the server's text.
    static bool givesActionContextAsText(Version version);
    // 6.1 wraps what its routes answer (call_button, exec_workflow, action
    // load: {"result": ...}; the menu tree: {"data": ...}); 7.0 and 8.0
    // answer the value itself.
    static bool answersBareResults(Version version);
    // 8.0 takes the session from its cookie only: a session_id parameter is
    // an unexpected argument there.
    static bool sendsSessionIdParam(Version version);
    // 8.0 has no /web/menu/load and /web/menu/action: the menus come from
    // ir.ui.menu load_menus, a menu's action from its ir.values binding.
    static bool hasMenuRoutes(Version version);
    // Only 6.1 serves search views through /web/searchview/load.
    static bool hasSearchViewRoute(Version version);
    // Only 6.1 serves views as JSON trees, the form the app's view cache keeps.
    static bool servesViewTrees(Version version);
    // 7.0 and 8.0 views give buttons their modifiers.
    static bool buttonsCarryModifiers(Version version);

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
