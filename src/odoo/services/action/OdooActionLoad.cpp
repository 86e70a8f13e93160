#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/OdooRequestIds.h"
#include "odoo/OdooVersions.h"

#include "platform/JsonValue.h"

void OdooActionLoad::load(quint32 action_id)
{
    setAction_id(action_id);
    setStatus(QStringLiteral("Loading..."));
    QJsonObject params{{QStringLiteral("action_id"), double(action_id)}};
    // 7.0 reads the action with the context sent alone (6.1 merges the
    // session's in itself): the action's name comes in the user's language.
    if (OdooVersions::sendsSessionContext(serverVersion()))
        putContext(params, sessionContext());
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/action/load"), OdooRequestId::kActionLoad, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

QJsonValue OdooActionLoad::action() const
{
    return m_action;
}

void OdooActionLoad::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        const QJsonValue result = reply.value(QLatin1String("result"));
        m_action = OdooVersions::answersBareResults(serverVersion()) ? result
                                                                      : jsonv::get(result, QStringLiteral("result"));
        setStatus(QString());
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooActionLoad::setAction_id(quint32 id)
{
    if (m_action_id == id)
        return;
    m_action_id = id;
    Q_EMIT action_idChanged();
}
