/*
 * Asks the server for its modules, adding no parameters of its own.
 */
#include "odoo/OdooRequestIds.h"
#include "odoo/services/session/OdooSessionModules.h"

void OdooSessionModules::getModules()
{
    QJsonObject params;
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/session/modules"), OdooRequestId::kModules, params);
}
