#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Writes values into a record ("/web/dataset/save"; a write call on 7.0/8.0).
class OdooDatasetSave : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    using OdooService::OdooService;

    // Writes data (values by field name) into record id of model; status
    // "Saved" when the server says true, else "Oops, we have a problem...".
    // Not sent while busy.
    Q_INVOKABLE void save(const QString& model, quint32 id, const QJsonObject& data);

    QString model() const { return m_model; }
    void setModel(const QString& value);

Q_SIGNALS:
    void modelChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
};
