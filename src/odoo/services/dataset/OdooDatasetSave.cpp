#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"
#include "odoo/OdooRequestIds.h"

void OdooDatasetSave::save(const QString& model, quint32 id, const QJsonObject& data)
{
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    setStatus(QStringLiteral("Saving..."));
    if (OdooVersions::callsThroughCallKw(serverVersion())) {
        QJsonObject params = callKwParams(model, QStringLiteral("write"), QJsonArray{QJsonArray{double(id)}, data},
                                          QJsonObject{{QStringLiteral("context"), sessionContext()}});
        addSessionId(params);
        post(RequestKind::Write, callKwRoute(), OdooRequestId::kRecordWrite, params,
             [this](const QJsonObject& reply) { onReply(reply); }, {}, &OdooService::wrapResult);
        return;
    }
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("data"), data},
        {QStringLiteral("id"), double(id)},
    };
    addSessionId(params);
    post(RequestKind::Write, QStringLiteral("/web/dataset/save"), OdooRequestId::kRecordWrite, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooDatasetSave::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        // {"result": {"result": true}} gives "Saved". A "result" that is not an object reads as an
        // empty one and so counts as a problem, as does a number 1, since the comparison is with
        // the boolean.
        const QJsonValue written = reply.value(QLatin1String("result")).toObject().value(QLatin1String("result"));
        setStatus(written == QJsonValue(true) ? QStringLiteral("Saved") : QStringLiteral("Oops, we have a problem..."));
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

void OdooDatasetSave::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
