#pragma once

#include "odoo/services/OdooService.h"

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
};
