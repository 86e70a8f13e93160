#pragma once

#include "odoo/services/session/OdooSession.h"

#include <QJsonArray>

// The server's evaluation of domains, contexts and group-bys together
// ("/web/session/eval_domain_and_context", server 6.1), for turning the
// filters of a search view into a list's domain, context and grouping. The
// outcome is read from lastResultObject after oeResult.
class OdooSessionEvalDomainContext : public OdooSession
{
    Q_OBJECT

public:
    using OdooSession::OdooSession;

    Q_INVOKABLE void evalDomainAndContext(const QJsonArray& domains, const QJsonArray& contexts,
                                          const QJsonArray& group_by_seq);
};
