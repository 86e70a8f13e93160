/*
 * Reads one record by its id and publishes it both as a list and as a single object. get chooses
 * between two routes by server version, and since their replies differ in form, the choice travels
 * with the request to onReply. That method unpacks the rows, then updates records and resultObject
 * in that order.
 */
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/OdooVersions.h"

#include "odoo/OdooRequestIds.h"
#include "platform/JsonValue.h"

void OdooDatasetGet::get(const QString& model, const QJsonArray& fields, quint32 id)
{
    setModel(model);
    setFields(fields);
    setOeID(id);
    setStatus(QStringLiteral("Loading data..."));
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("fields"), fields},
    };
    // Decides the route and the way the reply is unpacked. The lambda captures it by value, so a
    // reply is read in the form its own request asked for.
    const bool listResult = !OdooVersions::callsThroughCallKw(serverVersion());
    QString route;
    if (listResult) {
        route = QStringLiteral("/web/dataset/get");
        params.insert(QStringLiteral("ids"), QJsonArray{double(id)});
    } else {
        // No "/web/dataset/get": a search_read of the one id.
        route = QStringLiteral("/web/dataset/search_read");
        // A domain is a list of conditions, so the single condition is nested: id 7 gives [["id",
        // "=", 7]].
        params.insert(QStringLiteral("domain"), QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), double(id)}});
        // Without it 7.0 reads with no user context at all.
        putContext(params, sessionContext());
    }
    addSessionId(params);
    post(RequestKind::Read, route, OdooRequestId::kRead, params,
         [this, listResult](const QJsonObject& reply) { onReply(reply, listResult); });
}

void OdooDatasetGet::onReply(const QJsonObject& reply, bool listResult)
{
    if (reply.contains(QLatin1String("result"))) {
        setStatus(QString());
        const QJsonValue result = reply.value(QLatin1String("result"));
        // One route answers with the rows themselves, [{"id": 7}]; the other puts them in an
        // object, {"records": [{"id": 7}]}. Both end as [{"id": 7}].
        const QJsonArray records = listResult ? jsonv::toArray(result)
                                              : jsonv::toArray(jsonv::get(result, QStringLiteral("records")));
        setRecords(records);
        // When no record matches, records becomes empty but resultObject keeps the record of an
        // earlier read, so check records before relying on it. A slot on recordsChanged also still
        // sees the earlier resultObject, which is replaced afterwards.
        if (!records.isEmpty())
            setResultObject(records.first().toObject());
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooDatasetGet::setModel(const QString& model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void OdooDatasetGet::setFields(const QJsonArray& fields)
{
    if (m_fields == fields)
        return;
    m_fields = fields;
    Q_EMIT fieldsChanged();
}

void OdooDatasetGet::setOeID(quint32 id)
{
    if (m_oeID == id)
        return;
    m_oeID = id;
    Q_EMIT oeIDChanged();
}

// Has no equality check, unlike the setters above: each reply with a result emits the signal, even
// when a reread brings the same rows.
void OdooDatasetGet::setRecords(const QJsonArray& records)
{
    m_records = records;
    Q_EMIT recordsChanged();
}

void OdooDatasetGet::setResultObject(const QJsonObject& record)
{
    m_resultObject = record;
    Q_EMIT resultObjectChanged();
}
