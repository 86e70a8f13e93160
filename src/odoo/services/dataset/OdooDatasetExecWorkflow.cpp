/*
 * Sends a workflow signal for one record and mirrors the request's progress in status.
 * exec_workflow records the model, id and signal, then posts them; onReply clears the status or
 * shows the fault. As a write it is subject to the canSend check, which comes before any property
 * changes.
 */
#include "odoo/OdooRequestIds.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/OdooVersions.h"

void OdooDatasetExecWorkflow::exec_workflow(const QString& model, const QString& signal, quint32 id)
{
    if (!canSend(RequestKind::Write))
        return;
    setModel(model);
    setOeID(id);
    setSignal(signal);
    setStatus(QStringLiteral("Loading..."));
    // The id is a plain number here, not a list as in the method calls: id 7 goes out as "id": 7.
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("signal"), signal},
        {QStringLiteral("id"), double(id)},
    };
    addSessionId(params);
    // With a shaper set, a bare result is wrapped before onReply sees it, so readers of the reply
    // find one form on each server version.
    ReplyShaper shape;
    if (OdooVersions::answersBareResults(serverVersion()))
        shape = &OdooService::wrapResult;
    post(RequestKind::Write, QStringLiteral("/web/dataset/exec_workflow"), OdooRequestId::kExecWorkflow, params,
         [this](const QJsonObject& reply) { onReply(reply); }, {}, shape);
}

// What the signal returned is not examined; a "result" member of any value, false included, clears
// the status.
void OdooDatasetExecWorkflow::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));
}

void OdooDatasetExecWorkflow::setModel(const QString& value)
{
    if (m_model == value)
        return;
    m_model = value;
    Q_EMIT modelChanged();
}

void OdooDatasetExecWorkflow::setOeID(quint32 value)
{
    if (m_oeID == value)
        return;
    m_oeID = value;
    Q_EMIT oeIDChanged();
}
