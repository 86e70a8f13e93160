#include "odoo/services/menu/OdooMenuAction.h"
#include "odoo/OdooVersions.h"

#include "odoo/OdooRequestIds.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/JsonValue.h"

OdooMenuAction::OdooMenuAction(QObject* parent) : OdooService(parent) {}

void OdooMenuAction::load(quint32 menu_id)
{
    setStatus(QStringLiteral("Loading menu action..."));
    if (!OdooVersions::hasMenuRoutes(serverVersion())) {
        loadThroughValues(menu_id);
        return;
    }
    QJsonObject params{{QStringLiteral("menu_id"), double(menu_id)}};
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/menu/action"), OdooRequestId::kMenuAction, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

// Walks the [id, name, action] triples and skips entries of another shape. An action without a
// help member leaves helpString alone, while one with an empty or false help clears it. With
// several actions the last one that has the member decides.
void OdooMenuAction::takeHelp(const QJsonValue& actions)
{
    for (const QJsonValue& entry : jsonv::toArray(actions)) {
        if (!entry.isArray() || entry.toArray().size() != 3)
            continue;
        const QJsonValue action = entry.toArray().at(2);
        const QJsonValue help = jsonv::get(action, QStringLiteral("help"));
        if (help.isUndefined())
            continue;
        setHelpString(jsonv::truthy(help) ? jsonv::toText(help) : QString());
    }
}

// A reply without "result" ends here, so menuLoad is not emitted for it.
void OdooMenuAction::onReply(const QJsonObject& reply)
{
    if (!reply.contains(QLatin1String("result")))
        return;
    const QJsonValue result = reply.value(QLatin1String("result"));
    takeHelp(jsonv::get(result, QStringLiteral("action")));
    // A menuLoad handler may delete this object, for instance by closing the view that owns it;
    // the guarded pointer then turns null and the status is not touched.
    QPointer<OdooMenuAction> self(this);
    Q_EMIT menuLoad();
    if (self)
        setStatus(QString());
}

// First step of the 8.0 route. The readers are created on the first call and reused, so their
// signals are connected once and a repeated load does not run the slots twice.
void OdooMenuAction::loadThroughValues(quint32 menu_id)
{
    if (!m_valuesReader) {
        m_valuesReader = new OdooDataset(this);
        m_actionReader = new OdooDataset(this);
        for (OdooDataset* reader : {m_valuesReader, m_actionReader}) {
            connect(reader, &OdooService::oeError, this, [this, reader] { onReaderFailed(reader, false, QString()); });
            connect(reader, &OdooService::fault, this,
                    [this, reader](const QString& message) { onReaderFailed(reader, true, message); });
        }
        connect(m_valuesReader, &OdooService::oeResult, this, &OdooMenuAction::onValuesRead);
        connect(m_actionReader, &OdooService::oeResult, this, &OdooMenuAction::onActionRead);
    }
    // Copied on every load, not just at creation, so that the readers follow a change of session
    // or connection made since the last load.
    for (OdooDataset* reader : {m_valuesReader, m_actionReader}) {
        reader->setSession(session());
        reader->setConnection(connection());
        reader->setSession_id(session_id());
    }
    setBusy(true);
    // Forgets the previous load's record, so that its id and name cannot end up in this result.
    m_valuesRecord = QJsonValue::Undefined;
    // The conditions are joined by "and": the record must bind an opening action to exactly this
    // ir.ui.menu record.
    const QJsonArray domain{
        QJsonArray{QStringLiteral("key"), QStringLiteral("="), QStringLiteral("action")},
        QJsonArray{QStringLiteral("key2"), QStringLiteral("="), QStringLiteral("tree_but_open")},
        QJsonArray{QStringLiteral("model"), QStringLiteral("="), QStringLiteral("ir.ui.menu")},
        QJsonArray{QStringLiteral("res_id"), QStringLiteral("="), double(menu_id)},
    };
    m_valuesReader->search_read(QStringLiteral("ir.values"), QJsonArray{QStringLiteral("value"), QStringLiteral("name")},
                                domain, 0, 0, QString(), QString(), sessionContext());
}

void OdooMenuAction::onValuesRead()
{
    const QJsonArray found = m_valuesReader->records();
    const QString value = jsonv::toText(jsonv::get(found.isEmpty() ? QJsonValue() : found.first(), QStringLiteral("value")));
    // The value has the form "model,id". For "ir.actions.act_window,42" the comma is at index 21,
    // and the text from index 22 on gives the id 42.
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (found.isEmpty() || comma < 0) {
        // No action behind the menu: the 6.1 route answers an empty list.
        setLastResultObject(QJsonObject{{QStringLiteral("action"), QJsonArray()}});
        setBusy(false);
        QPointer<OdooMenuAction> self(this);
        Q_EMIT menuLoad();
        if (self)
            setStatus(QString());
        return;
    }
    // Kept for onActionRead, which takes the id and name of the triple from this record and not
    // from the action itself.
    m_valuesRecord = found.first();
    const double actionId = value.mid(comma + 1).trimmed().toDouble();
    m_actionReader->search_read(QStringLiteral("ir.actions.actions"),
                                QJsonArray{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("help"),
                                           QStringLiteral("type")},
                                QJsonArray{QJsonArray{QStringLiteral("id"), QStringLiteral("="), actionId}}, 0, 0,
                                QString(), QString(), sessionContext());
}

// Last step of the 8.0 route. If the action record was not found, the list stays empty and
// menuLoad still follows, as for a menu without an action.
void OdooMenuAction::onActionRead()
{
    const QJsonArray found = m_actionReader->records();
    QJsonArray actions;
    if (!found.isEmpty()) {
        actions.append(QJsonArray{jsonv::get(m_valuesRecord, QStringLiteral("id")),
                                  jsonv::get(m_valuesRecord, QStringLiteral("name")), found.first()});
    }
    const QJsonObject result{{QStringLiteral("action"), actions}};
    takeHelp(actions);
    // Result and busy flag are settled before menuLoad, because handlers read lastResultObject
    // from inside the signal.
    setLastResultObject(result);
    setBusy(false);
    QPointer<OdooMenuAction> self(this);
    Q_EMIT menuLoad();
    if (self)
        setStatus(QString());
}

// Ends the chain when either reader fails and passes the failure on as this object's own. noReply
// is true for a reader's fault, which carries a message, and false for its oeError, where the
// error object is copied first so that oeError handlers find it here.
void OdooMenuAction::onReaderFailed(OdooDataset* reader, bool noReply, const QString& message)
{
    setBusy(false);
    if (noReply) {
        setStatus(reader->status());
        Q_EMIT fault(message);
        return;
    }
    setStatus(reader->status());
    setLastResultObject(reader->lastResultObject());
    Q_EMIT oeError();
    setStatus(QStringLiteral("Error:") + faultText(reader->lastResultObject().toObject()));
}

void OdooMenuAction::setHelpString(const QString& help)
{
    if (m_helpString == help)
        return;
    m_helpString = help;
    Q_EMIT helpStringChanged();
}
