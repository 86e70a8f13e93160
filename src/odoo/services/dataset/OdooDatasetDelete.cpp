/*
 * Deletes one record by calling the model's unlink method over the generic call route. unlink
 * sends the request, and onReply judges the outcome by the returned value, so a reply without an
 * error can still end in a failure text.
 */
#include "odoo/OdooRequestIds.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"

void OdooDatasetDelete::unlink(const QString& model, quint32 id)
{
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    setStatus(QStringLiteral("Removing..."));
    // QJsonValue has no constructor for quint32, hence the cast; a double holds each 32-bit id
    // exactly. Id 7 goes out as args [[7]].
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("method"), QStringLiteral("unlink")},
        {QStringLiteral("args"), QJsonArray{QJsonArray{double(id)}}},
    };
    addSessionId(params);
    post(RequestKind::Write, QStringLiteral("/web/dataset/call"), OdooRequestId::kRecordWrite, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooDatasetDelete::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        // A strict comparison with JSON true: false, null, 1 or an object all lead to the "Oops"
        // text.
        const bool removed = reply.value(QLatin1String("result")) == QJsonValue(true);
        setStatus(removed ? QStringLiteral("Removed") : QStringLiteral("Oops, we have a problem..."));
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooDatasetDelete::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
