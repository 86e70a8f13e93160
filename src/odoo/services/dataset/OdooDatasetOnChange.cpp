/*
 * Runs the server-side reaction to a changed form field, in two styles. on_change calls a method
 * named by the view, with positional arguments and a route chosen by server version; onchange
 * calls the model's general method with the whole record. hasNewApiOnChange tells a caller which
 * style the server supports. Both requests end in onReply, which handles the status alone.
 */
#include "odoo/services/dataset/OdooDatasetOnChange.h"
#include "odoo/OdooCallKw.h"
#include "odoo/OdooRequestIds.h"
#include "odoo/OdooVersions.h"

#include "odoo/models/OdooCompoundContext.h"

void OdooDatasetOnChange::on_change(const QString& model, const QString& method, quint32 id, const QJsonArray& args)
{
    setModel(model);
    setStatus(QStringLiteral("Loading..."));
    const ServerVersion version = serverVersion();
    const bool plainContexts = OdooVersions::wantsPlainContexts(version);
    // Id 0 stands for a record not yet saved and becomes an empty id list: id 7 with args ["a"]
    // gives [[7], "a"], id 0 gives [[], "a"].
    QJsonArray callArgs{id ? QJsonArray{double(id)} : QJsonArray()};
    // Each argument keeps its position, since the method takes them by order; a compound context
    // is replaced in place by its evaluated form.
    for (const QJsonValue& arg : args) {
        if (plainContexts && OdooCompoundContext::isCompound(arg))
            callArgs.append(OdooCompoundContext::evaluate(arg, sessionContext()));
        else
            callArgs.append(arg);
    }
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("method"), method},
        {QStringLiteral("args"), callArgs},
    };
    QString route = QStringLiteral("/web/dataset/onchange");
    // This replaces params as a whole, so the session id has to be added after it; added earlier,
    // it would be lost on this branch.
    if (OdooVersions::callsThroughCallKw(version)) {
        route = callKwRoute();
        params = callKwParams(model, method, callArgs);
    }
    addSessionId(params);
    post(RequestKind::Read, route, OdooRequestId::kOnChange, params, [this](const QJsonObject& reply) { onReply(reply); });
}

// Does not check the server version itself, so ask hasNewApiOnChange before calling.
void OdooDatasetOnChange::onchange(const QString& model, quint32 id, const QJsonObject& values, const QString& fieldName,
                                   const QJsonObject& fieldOnchange)
{
    setModel(model);
    setStatus(QStringLiteral("Loading..."));
    // The order is the method's signature. For an unsaved record and no particular field, id 0 and
    // "" give [[], values, false, fieldOnchange].
    const QJsonArray args{id ? QJsonArray{double(id)} : QJsonArray(), values,
                          fieldName.isEmpty() ? QJsonValue(false) : QJsonValue(fieldName), fieldOnchange};
    QJsonObject params = callKwParams(model, QStringLiteral("onchange"), args,
                                      QJsonObject{{QStringLiteral("context"), sessionContext()}});
    addSessionId(params);
    post(RequestKind::Read, callKwRoute(), OdooRequestId::kModelOnChange, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

bool OdooDatasetOnChange::hasNewApiOnChange() const
{
    return OdooVersions::hasModelOnChange(serverVersion());
}

// Serves both request styles: it looks at nothing inside "result", so it does not matter which of
// them was answered.
void OdooDatasetOnChange::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));
}

void OdooDatasetOnChange::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}
