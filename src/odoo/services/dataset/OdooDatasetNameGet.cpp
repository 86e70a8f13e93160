/*
 * Asks the server for a record's display name through the generic call route. name_get builds the
 * two arguments, ids and context, to suit the server version and posts them. onReply updates just
 * the status; the returned pairs are not stored in this class.
 */
#include "odoo/services/dataset/OdooDatasetNameGet.h"
#include "odoo/OdooRequestIds.h"
#include "odoo/OdooVersions.h"

void OdooDatasetNameGet::name_get(const QString& model, quint32 id, quint32 context_id, quint32 domain_id,
                                  const QString& method)
{
    setModel(model);
    setStatus(QStringLiteral("Loading..."));
    // 6.1 merges the session's context into the argument at context_id;
    // 7.0 and 8.0 hand the method the argument as it is.
    const bool plainContexts = OdooVersions::sendsSessionContext(serverVersion());
    // The second argument is present even when empty, so context_id 1 has something to point at:
    // id 7 gives [[7], {}] where the server does the merging and [[7], session context] elsewhere.
    // A domain_id left at its default goes out as the number 0, not as null.
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("method"), method},
        {QStringLiteral("domain_id"), double(domain_id)},
        {QStringLiteral("context_id"), double(context_id)},
        {QStringLiteral("args"), QJsonArray{QJsonArray{double(id)}, plainContexts ? sessionContext() : QJsonObject()}},
    };
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/dataset/call"), OdooRequestId::kNameGet, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

// An empty list of pairs also counts as a result and clears the status.
void OdooDatasetNameGet::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));
}

void OdooDatasetNameGet::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
