/*
 * Creates a record on the server and publishes its new id. create resets the last id, merges the
 * contexts and picks one of two request forms by server version; both replies arrive at onReply in
 * the same nested form, so it needs no version check. Status runs from "Saving..." to "Saved", an
 * empty text or the fault.
 */
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"

#include "odoo/OdooRequestIds.h"
#include "platform/JsonValue.h"

void OdooDatasetCreate::create(const QString& model, const QJsonObject& data, const QJsonValue& context)
{
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    // Follows the canSend check, so a refused call does not wipe the id of the create before it.
    setLastCreatedID(0);
    setStatus(QStringLiteral("Saving..."));
    // A context such as false, null or {} has nothing to merge, so the session's context goes out
    // alone.
    const QJsonObject createContext = jsonv::truthy(context) ? mergedWithSessionContext(context) : sessionContext();
    if (OdooVersions::callsThroughCallKw(serverVersion())) {
        QJsonObject params = callKwParams(model, QStringLiteral("create"), QJsonArray{data},
                                          QJsonObject{{QStringLiteral("context"), createContext}});
        addSessionId(params);
        // wrapResult puts the bare id one level deeper, where onReply looks for it.
        post(RequestKind::Write, callKwRoute(), OdooRequestId::kRecordWrite, params,
             [this](const QJsonObject& reply) { onReply(reply); }, {}, &OdooService::wrapResult);
        return;
    }
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("data"), data},
        {QStringLiteral("context"), createContext},
    };
    addSessionId(params);
    post(RequestKind::Write, QStringLiteral("/web/dataset/create"), OdooRequestId::kRecordWrite, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooDatasetCreate::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        // The id sits two levels down: {"result": {"result": 42}} sets lastCreatedID to 42. With
        // the inner member absent the value is undefined and takes the branch without an id.
        const QJsonValue id = reply.value(QLatin1String("result")).toObject().value(QLatin1String("result"));
        if (jsonv::truthy(id)) {
            // Status is set before the id, so a slot on lastCreatedIDChanged already reads
            // "Saved".
            setStatus(QStringLiteral("Saved"));
            setLastCreatedID(jsonv::toUInt32(id));
        } else {
            setStatus(QString());
        }
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooDatasetCreate::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}

// Since create resets to 0 first, two successful creates emit 0 to 42, 42 to 0 and 0 to 43; slots
// must expect the 0 in between.
void OdooDatasetCreate::setLastCreatedID(quint32 value)
{
    if (m_lastCreatedID == value)
        return;
    m_lastCreatedID = value;
    Q_EMIT lastCreatedIDChanged();
}
