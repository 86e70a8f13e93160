/*
 * Posts the three arrays unchanged, after addSessionId has worked on the params, and passes no
 * reply callback, so the outcome comes through the base service alone.
 */
#include "odoo/OdooRequestIds.h"
#include "odoo/services/session/OdooSessionEvalDomainContext.h"

void OdooSessionEvalDomainContext::evalDomainAndContext(const QJsonArray& domains, const QJsonArray& contexts,
                                                        const QJsonArray& group_by_seq)
{
    QJsonObject params{
        {QStringLiteral("domains"), domains},
        {QStringLiteral("contexts"), contexts},
        {QStringLiteral("group_by_seq"), group_by_seq},
    };
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/session/eval_domain_and_context"), OdooRequestId::kEvalDomainAndContext, params);
}
