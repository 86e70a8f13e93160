#pragma once

#include "odoo/services/OdooService.h"

class OdooDataset;

// The window action behind a leaf menu. 6.1 and 7.0: "/web/menu/action"
// (menuLoad; lastResultObject then holds {"action": [[id, name, action],
// ...]}). 8.0 has no such route: the action is found through ir.values and
// read from ir.actions.actions, and menuLoad follows with the same shape
// (the action record holding id, name, help and type).
class OdooMenuAction : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString helpString READ helpString WRITE setHelpString NOTIFY helpStringChanged)

public:
    explicit OdooMenuAction(QObject* parent = nullptr);

    Q_INVOKABLE void load(quint32 menu_id);

    // The help text of the last leaf menu's action; "" when it has none.
    QString helpString() const { return m_helpString; }
    void setHelpString(const QString& help);

Q_SIGNALS:
    void helpStringChanged();
    void menuLoad();

private:
    void onReply(const QJsonObject& reply);
    void takeHelp(const QJsonValue& actions);
    // 8.0
    void loadThroughValues(quint32 menu_id);
    void onValuesRead();
    void onActionRead();
    void onReaderFailed(OdooDataset* reader, bool noReply, const QString& message);

    QString m_helpString;
    OdooDataset* m_valuesReader = nullptr;
    OdooDataset* m_actionReader = nullptr;
    QJsonValue m_valuesRecord;
};
