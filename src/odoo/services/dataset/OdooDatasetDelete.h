#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Deletes a record ("/web/dataset/call", method "unlink").
class OdooDatasetDelete : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    using OdooService::OdooService;

    // Deletes record id of model; status "Removed" when the server says
    // true, else "Oops, we have a problem...". Not sent while busy.
    Q_INVOKABLE void unlink(const QString& model, quint32 id);

    QString model() const { return m_model; }
    void setModel(const QString& value);

Q_SIGNALS:
    void modelChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
};
