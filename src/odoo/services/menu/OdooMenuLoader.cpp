/*
 * Requests the menu tree on one of two routes, chosen by the server version; both replies end in
 * onReply. There the lists are emptied and refilled root by root, with appendSubtree flattening
 * each root's descendants behind it. setMenuIcons later writes icon data into the root records and
 * finds their flat copies through the positions onReply recorded. A reload does not merge the
 * stored icons again, so icons have to be set after menuResult.
 */
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"

#include "odoo/OdooRequestIds.h"
#include "platform/JsonValue.h"

void OdooMenuLoader::getMenu()
{
    setStatus(QStringLiteral("Loading menu..."));
    const ServerVersion version = serverVersion();
    if (!OdooVersions::hasMenuRoutes(version)) {
        const QJsonObject context = sessionContext();
        QJsonObject params = callKwParams(QStringLiteral("ir.ui.menu"), QStringLiteral("load_menus"), QJsonObject(),
                                          QJsonObject{{QStringLiteral("context"), context}});
        params.insert(QStringLiteral("context"), context);
        post(RequestKind::Read, callKwRoute() + QStringLiteral("/ir.ui.menu/load_menus"), OdooRequestId::kLoadMenus,
             params, [this](const QJsonObject& reply) { onReply(reply); });
        return;
    }
    QJsonObject params;
    if (OdooVersions::sendsSessionContext(version)) {
        // The menu names in the user's language.
        params.insert(QStringLiteral("context"), sessionContext());
    }
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/menu/load"), OdooRequestId::kMenuLoad, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooMenuLoader::onReply(const QJsonObject& reply)
{
    setStatus(QString());
    // Emptied before the reply is checked, so a reply without a usable tree leaves empty lists,
    // announced by notify but without menuResult.
    m_menuAC = QJsonArray();
    m_flatMenuAC = QJsonArray();
    m_rootMenuIds = QJsonArray();
    m_rootPositions.clear();
    auto notify = [this] {
        Q_EMIT menuACChanged();
        Q_EMIT flatMenuACChanged();
        Q_EMIT rootMenuIdsChanged();
    };
    if (!reply.contains(QLatin1String("result"))) {
        notify();
        return;
    }
    QJsonValue tree = reply.value(QLatin1String("result"));
    if (!OdooVersions::answersBareResults(serverVersion()))
        tree = jsonv::get(tree, QStringLiteral("data"));
    const QJsonValue roots = jsonv::get(tree, QStringLiteral("children"));
    if (!roots.isArray()) {
        notify();
        return;
    }
    for (const QJsonValue& root : roots.toArray()) {
        m_menuAC.append(root);
        m_rootMenuIds.append(jsonv::get(root, QStringLiteral("id")));
        // Taken before appendSubtree, so it is the index the root is about to get: a first root
        // with two leaf children fills 0 to 2, and the second root gets 3.
        m_rootPositions.append(m_flatMenuAC.size());
        appendSubtree(root);
    }
    notify();
    Q_EMIT menuResult();
}

void OdooMenuLoader::appendSubtree(const QJsonValue& menu)
{
    m_flatMenuAC.append(menu);
    for (const QJsonValue& child : jsonv::toArray(jsonv::get(menu, QStringLiteral("children"))))
        appendSubtree(child);
}

QJsonArray OdooMenuLoader::openChildren(const QJsonValue& menu)
{
    return jsonv::toArray(jsonv::get(menu, QStringLiteral("children")));
}

void OdooMenuLoader::setMenuIcons(const QJsonArray& icons)
{
    m_menuIcons = icons;
    for (qsizetype i = 0; i < m_menuAC.size(); ++i) {
        QJsonObject root = m_menuAC.at(i).toObject();
        const QJsonValue id = root.value(QLatin1String("id"));
        for (const QJsonValue& icon : icons) {
            // A root without an id takes no icon, whatever looseEquals makes of two missing ids.
            if (!jsonv::looseEquals(jsonv::get(icon, QStringLiteral("id")), id) || id.isUndefined())
                continue;
            root.insert(QStringLiteral("web_icon_data"), jsonv::get(icon, QStringLiteral("web_icon_data")));
            root.insert(QStringLiteral("web_icon_hover_data"), jsonv::get(icon, QStringLiteral("web_icon_hover_data")));
            // root is a copy, so the change has to be written back into both lists.
            m_menuAC.replace(i, root);
            if (i < m_rootPositions.size())
                m_flatMenuAC.replace(m_rootPositions.at(i), root);
            // The first icon record with a matching id wins.
            break;
        }
    }
    Q_EMIT menuIconsChanged();
    Q_EMIT menuACChanged();
    Q_EMIT flatMenuACChanged();
    Q_EMIT menuIconUpdated();
}
