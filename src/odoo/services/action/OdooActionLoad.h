#pragma once

#include "odoo/services/OdooService.h"

// Reads one action by id ("/web/action/load"). The action, as the server
// returns it: on 7.0 and 8.0 the reply's "result" is the action record, on
// 6.1 it is the "result" member of the reply's "result" (action() gives it
// on every version). On 7.0 and 8.0 the request carries the session's user
// context.
class OdooActionLoad : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(quint32 action_id READ action_id WRITE setAction_id NOTIFY action_idChanged)

public:
    using OdooService::OdooService;

    Q_INVOKABLE void load(quint32 action_id);

    // The action of the last reply (false when the server found none);
    // Undefined before a reply with "result".
    QJsonValue action() const;

    quint32 action_id() const { return m_action_id; }
    void setAction_id(quint32 id);

Q_SIGNALS:
    void action_idChanged();

private:
    void onReply(const QJsonObject& reply);

    quint32 m_action_id = 0;
    QJsonValue m_action = QJsonValue::Undefined;
};
