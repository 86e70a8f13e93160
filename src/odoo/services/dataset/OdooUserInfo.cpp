/*
 * Passes the session's uid to get, or 0 without a session.
 */
#include "odoo/services/dataset/OdooUserInfo.h"

#include "odoo/services/session/OdooSessionAuthenticate.h"

void OdooUserInfo::getUserInfo()
{
    get(QStringLiteral("res.users"), QJsonArray(), session() ? session()->uid() : 0);
}
