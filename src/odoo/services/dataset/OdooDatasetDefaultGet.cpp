/*
 * Fetches a model's default values and offers them as a one-record list. default_get stores what
 * was asked for, then sends either a call_kw request or the older route's request, depending on
 * the server version. Both replies go through onReply, which fills records or shows the fault.
 */
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"
#include "odoo/OdooRequestIds.h"

void OdooDatasetDefaultGet::default_get(const QString& model, const QJsonArray& fields, const QJsonValue& context)
{
    // There is no canSend check here, unlike in the writing services: model, fields and status
    // take the new values at each call, before the request is posted.
    setModel(model);
    setFields(fields);
    setStatus(QStringLiteral("Loading data..."));
    if (OdooVersions::callsThroughCallKw(serverVersion())) {
        // 6.1 merges the request's context into the session's, which
        // call_kw does not.
        QJsonObject params = callKwParams(model, QStringLiteral("default_get"), QJsonArray{fields},
                                          QJsonObject{{QStringLiteral("context"), mergedWithSessionContext(context)}});
        addSessionId(params);
        post(RequestKind::Read, callKwRoute(), OdooRequestId::kDefaultGet, params,
             [this](const QJsonObject& reply) { onReply(reply); });
        return;
    }
    // This route gets the caller's context unmerged. An undefined one becomes null, because
    // QJsonObject would otherwise leave the key out.
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("fields"), fields},
        {QStringLiteral("context"), context.isUndefined() ? QJsonValue(QJsonValue::Null) : context},
    };
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/dataset/default_get"), OdooRequestId::kDefaultGet, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooDatasetDefaultGet::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        setStatus(QString());
        // The reply holds a single object of field values, and wrapping it gives records the list
        // form: {"state": "draft"} becomes [{"state": "draft"}]. On an error, records keeps the
        // defaults of the last successful fetch.
        setRecords(QJsonArray{reply.value(QLatin1String("result"))});
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooDatasetDefaultGet::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}

void OdooDatasetDefaultGet::setFields(const QJsonArray& value)
{
    if (m_fields == value)
        return;
    m_fields = value;
    Q_EMIT fieldsChanged();
}

// Compares by content, so fetching identical defaults again emits no recordsChanged; code waiting
// for the end of a fetch cannot rely on that signal.
void OdooDatasetDefaultGet::setRecords(const QJsonArray& value)
{
    if (m_records == value)
        return;
    m_records = value;
    Q_EMIT recordsChanged();
}
