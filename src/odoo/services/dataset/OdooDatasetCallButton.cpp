/*
 * Sends a button press on one record to "/web/dataset/call_button" and turns the reply into status
 * text. callButton takes the values it needs from the form's context, builds the arguments to suit
 * the server version and posts them; onReply then clears the status or shows the fault. The
 * setters emit their signals on a real change, so pressing the same button on the same record
 * twice leaves model and oeID silent.
 */
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/OdooVersions.h"

#include "odoo/OdooRequestIds.h"
#include "odoo/models/OdooCompoundContext.h"
#include "platform/JsonValue.h"

void OdooDatasetCallButton::callButton(const QString& model, const QString& method, quint32 id,
                                       const QJsonValue& context)
{
    // Checked before the setters, so a refused press leaves model, oeID and status describing the
    // request already running.
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    setOeID(id);
    setStatus(QStringLiteral("Loading..."));
    // The ids form a list inside the argument list: id 7 gives [[7]], and with a context appended
    // [[7], context]. That puts the context at position 1, the number sent as context_id.
    QJsonArray args{QJsonArray{double(id)}};
    const QJsonValue activeId = jsonv::get(context, QStringLiteral("active_id"));
    const QJsonValue activeModel = jsonv::get(context, QStringLiteral("active_model"));
    const ServerVersion version = serverVersion();
    const bool plainContexts = OdooVersions::wantsPlainContexts(version);
    // Both values are needed to build the compound context; with one of them absent, args keeps
    // the ids alone.
    if (!activeId.isUndefined() && !activeModel.isUndefined()) {
        const OdooCompoundContext compound(jsonv::toUInt32(activeId), jsonv::toText(activeModel));
        if (plainContexts)
            args.append(OdooCompoundContext::evaluate(compound.toJson(), sessionContext()));
        else
            args.append(compound.toJson());
    }
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("method"), method},
        {QStringLiteral("domain_id"), QJsonValue::Null},
        {QStringLiteral("context_id"), 1},
        {QStringLiteral("args"), args},
    };
    addSessionId(params);
    // Stays empty for servers whose replies already have the nested form, so those replies are
    // passed on without reshaping.
    ReplyShaper shape;
    if (OdooVersions::answersBareResults(version))
        shape = &OdooService::wrapResult;
    post(RequestKind::Write, QStringLiteral("/web/dataset/call_button"), OdooRequestId::kMethodCall, params,
         [this](const QJsonObject& reply) { onReply(reply); }, {}, shape);
}

void OdooDatasetCallButton::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));
}

void OdooDatasetCallButton::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}

void OdooDatasetCallButton::setOeID(quint32 value)
{
    if (m_oeID == value)
        return;
    m_oeID = value;
    Q_EMIT oeIDChanged();
}
