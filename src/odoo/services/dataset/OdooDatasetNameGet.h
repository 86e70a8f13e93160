#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Fetches a record's display name ("/web/dataset/call").
class OdooDatasetNameGet : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    using OdooService::OdooService;

    // Fetches the display name of record id; the reply's "result" is a
    // list of [id, name] pairs. The many2one widgets pass context_id 1.
    // The context argument is empty on 6.1 (the server merges the
    // session's in) and the session's user context on 7.0 and 8.0.
    Q_INVOKABLE void name_get(const QString& model, quint32 id, quint32 context_id, quint32 domain_id = 0,
                              const QString& method = QStringLiteral("name_get"));

    QString model() const { return m_model; }
    void setModel(const QString& value);

Q_SIGNALS:
    void modelChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
};
