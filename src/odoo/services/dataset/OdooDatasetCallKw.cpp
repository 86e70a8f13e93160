/*
 * Posts a method call with the caller's own arguments through the call_kw route and reports
 * progress in status. call_kw builds and sends the request, and onReply ends the "Loading..."
 * state with an empty text or the fault.
 */
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/OdooCallKw.h"
#include "odoo/OdooRequestIds.h"

void OdooDatasetCallKw::call_kw(const QString& model, const QString& method, const QJsonArray& args,
                                const QJsonValue& context)
{
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    setStatus(QStringLiteral("Loading..."));
    // QJsonObject drops a key whose value is undefined, so an undefined context is turned into
    // null to keep "context" among the kwargs.
    QJsonObject params = callKwParams(
        model, method, args,
        QJsonObject{{QStringLiteral("context"), context.isUndefined() ? QJsonValue(QJsonValue::Null) : context}});
    addSessionId(params);
    post(RequestKind::Write, callKwRoute(), OdooRequestId::kMethodCall, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

// Tests for the presence of "result", not its value: a method that returns false or null still
// counts as answered and clears the status.
void OdooDatasetCallKw::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));
}

void OdooDatasetCallKw::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
