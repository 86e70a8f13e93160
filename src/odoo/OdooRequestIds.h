#pragma once

#include <QLatin1String>

// The JSON-RPC "id" of each kind of request.
//
// JSON-RPC pairs a reply with its request through this id. The client has
// one HTTP exchange per request and takes the reply from that exchange, so
// it never reads the id back; instead of a counter, each kind of request
// sends one fixed text. The ids the server logs show then stay the same from
// run to run and name the kind of request (the client's own log writes them
// beside the route too), and tests compare them to tell which request was
// sent. An id belongs to the operation, not to the route: where 7.0 and 8.0
// send an operation through call_kw in place of 6.1's own route, it keeps
// its id. The figures stay as they are, since logs and tests already hold
// them; a new kind of request takes a figure not used here.
namespace OdooRequestId {

// Sign-in: /web/session/authenticate.
inline constexpr QLatin1String kAuthenticate("r11");
// The server's installed modules: /web/session/modules.
inline constexpr QLatin1String kModules("r12");
// The menu tree: /web/menu/load (6.1, 7.0).
inline constexpr QLatin1String kMenuLoad("r15");
// The menu tree on 8.0: ir.ui.menu load_menus through call_kw.
inline constexpr QLatin1String kLoadMenus("r47");
// Domains and contexts evaluated by the server:
// /web/session/eval_domain_and_context.
inline constexpr QLatin1String kEvalDomainAndContext("r105");
// A view with its fields: /web/view/load, or fields_view_get.
inline constexpr QLatin1String kViewLoad("r107");
// The action of a menu: /web/menu/action.
inline constexpr QLatin1String kMenuAction("r193");
// A list's columns: /web/listview/load, or fields_view_get of the tree.
inline constexpr QLatin1String kListViewLoad("r200");
// A record written: save, create or unlink, by their own routes or by
// write, create and unlink through call_kw or /web/dataset/call.
inline constexpr QLatin1String kRecordWrite("r237");
// Records read: search_read, read, and the group reads (/web/group/read or
// read_group).
inline constexpr QLatin1String kRead("r261");
// A workflow signal: /web/dataset/exec_workflow.
inline constexpr QLatin1String kExecWorkflow("r401");
// A record's display name: name_get (or another method of that shape)
// through /web/dataset/call.
inline constexpr QLatin1String kNameGet("r426");
// A field's on_change method: /web/dataset/onchange, or through call_kw.
inline constexpr QLatin1String kOnChange("r451");
// A model's onchange (8.0), through call_kw.
inline constexpr QLatin1String kModelOnChange("r452");
// A new record's defaults: /web/dataset/default_get, or through call_kw.
inline constexpr QLatin1String kDefaultGet("r602");
// A search view: /web/searchview/load.
inline constexpr QLatin1String kSearchView("r727");
// A method run for the user: a button (/web/dataset/call_button) or any
// method by name (call_kw).
inline constexpr QLatin1String kMethodCall("r1335");
// An action by id: /web/action/load.
inline constexpr QLatin1String kActionLoad("r1437");

} // namespace OdooRequestId
