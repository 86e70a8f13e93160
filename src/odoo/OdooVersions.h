#pragma once

#include "odoo/services/OdooService.h"

#include <QDate>
#include <QJsonArray>
#include <QString>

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

    // ---- Shell: menus, lists and the signed-in user

    // 7.0 and 8.0 menu entries name their action ("ir.actions.act_window,42",
    // false for a menu without one), which the app then loads; 6.1 asks
    // /web/menu/action for a menu's action.
    static bool menusNameTheirAction(Version version);
    // The list an action opens: 6.1 loads the model's "tree" view; 7.0 and
    // 8.0 load the action's own view_id (0: the model's default) as "list".
    static bool listsOpenActionView(Version version);
    static QString listViewType(Version version);
    // res.request, the home screen's requests, exists on 6.1 only.
    static bool hasRequests(Version version);
    // The hr.employee picture: photo on 6.1, the small image on 7.0/8.0.
    static QString employeePhotoField(Version version);
    // 7.0 and 8.0 users carry a mail alias (alias_user_id): the app shows its
    // name, and the server and database beside it; 6.1 shows the user's name.
    static bool showsUserAlias(Version version);

    // ---- Charts and dashboards

    // Whether model's field holds a datetime (a UTC instant) in that
    // version rather than a calendar date. Covers the report and order
    // dates the charts bound or group: sale.order date_order, the dates of
    // sale.report, purchase.report, account.entries.report,
    // report.stock.inventory and stock.history.
    static bool isDateTime(Version version, const QString& model, const QString& field);

    // The domain terms that keep the records whose field falls on one of the
    // user's local days first..last (both included). A date is compared
    // with the two days ("yyyy-MM-dd", >= and <=); a datetime with the UTC
    // instants at which first and the day after last begin in the user's
    // zone (>= and <), so that the last day counts whole and a day means
    // the user's day, not the UTC one.
    static QJsonArray localDaysTerms(Version version, const QString& model, const QString& field,
                                     const QDate& first, const QDate& last);

    // Grouping a report by year: the field to read, the group-by to send,
    // and the key under which the reply's rows carry the year's label
    // ("2026"). 6.1/7.0 reports have a "year" column; 8.0 has none and
    // groups "date:year" instead.
    struct YearGrouping
    {
        QString field;
        QString groupBy;
    };
    static YearGrouping yearGrouping(Version version);

    // The sale.report states that are not sales: draft and cancelled
    // quotations, and on 7.0 the quotations sent to the customer as well.
    // (8.0 reports the order lines' states, where draft and cancel are
    // still the ones that are not sold.)
    static QJsonArray unsoldSaleStates(Version version);

    // Whether sale.order has picked_rate (gone in 8.0, with no field that
    // stands for it).
    static bool hasPickedRate(Version version);

    // The stock valuation the warehouse inventory analysis reads: on
    // 6.1/7.0 report.stock.inventory (done moves of internal locations,
    // quantity product_qty, value value); on 8.0 stock.history, whose
    // rows are the internal locations' quant moves, with quantity and the
    // inventory_value its read_group computes.
    struct StockValuation
    {
        QString model;
        QString quantity;
        QString value;
        QJsonArray domain;
    };
    static StockValuation stockValuation(Version version);

    // ---- Stock: pickings, moves, inventories

    // The leaf that keeps the pickings of one kind ("in", "out" or
    // "internal"): the picking's own `type` on 6.1/7.0; 8.0 has picking
    // types instead, whose codes are incoming, outgoing and internal.
    static QJsonArray pickingKindLeaf(Version version, const QString& kind);
    // The states of the pickings that can be processed: 6.1/7.0 process
    // confirmed and assigned pickings; the 8.0 transfer takes assigned and
    // partially available ones only.
    static QJsonArray processablePickingStates(Version version);
    // The picking's partner: a res.partner.address on 6.1, the partner on
    // 7.0/8.0.
    static QString pickingPartnerField(Version version);
    // A move's quantity in the move's own unit: 8.0 keeps it in
    // product_uom_qty and holds product_qty in the product's unit.
    static QString moveQtyField(Version version);
    // The product's picture: product_image on 6.1, the medium size of
    // image on 7.0/8.0.
    static QString productImageField(Version version);
    // The unit of an inventory line (8.0 renamed it).
    static QString inventoryLineUomField(Version version);
    // The state of the inventories being counted: 8.0 counts after "Start
    // Inventory", in state confirm; 6.1/7.0 count in draft.
    static QString inventoryCountingState(Version version);
    // Whether a new inventory is started before counting: 8.0 counts once
    // prepare_inventory has run, and fills a new inventory with every
    // product on hand unless its filter is "partial" (a manual selection of
    // products, as the app counts them).
    static bool startsNewInventory(Version version);

    // How a picking's quantities are processed: do_partial of stock.picking
    // on 6.1/7.0, each move with its product's cost and the company's
    // currency (incoming average-cost products are valued by them); 8.0 has
    // no do_partial and transfers through the stock.transfer_details wizard.
    enum class PickingProcess { DoPartial, TransferWizard };
    static PickingProcess pickingProcess(Version version);

    // ---- Purchase, products and customers

    // Where a new purchase order's destination (location_id, required, with
    // no default in any version) comes from: 6.1 and 7.0 fill it from the
    // warehouse (onchange_warehouse_id(warehouse_id)), 8.0 from the incoming
    // picking type it defaults (onchange_picking_type_id(picking_type_id)).
    enum class PurchaseDestination { FromWarehouse, FromPickingType };
    static PurchaseDestination purchaseDestination(Version version);

    // The states of the purchase orders that are still requests for
    // quotation: draft, and on 7.0 and 8.0 also sent to the supplier.
    static QJsonArray quotationPurchaseStates(Version version);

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
