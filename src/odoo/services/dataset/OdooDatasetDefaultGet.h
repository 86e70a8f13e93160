#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Fetches default values ("/web/dataset/default_get"; a default_get call on 7.0/8.0).
class OdooDatasetDefaultGet : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QJsonArray fields READ fields WRITE setFields NOTIFY fieldsChanged)
    Q_PROPERTY(QJsonArray records READ records WRITE setRecords NOTIFY recordsChanged)

public:
    using OdooService::OdooService;

    // Fetches the default values of fields of model; afterwards records
    // holds one record of them.
    Q_INVOKABLE void default_get(const QString& model, const QJsonArray& fields,
                                 const QJsonValue& context = QJsonValue::Null);

    QString model() const { return m_model; }
    void setModel(const QString& value);
    QJsonArray fields() const { return m_fields; }
    void setFields(const QJsonArray& value);
    QJsonArray records() const { return m_records; }
    void setRecords(const QJsonArray& value);

Q_SIGNALS:
    void modelChanged();
    void fieldsChanged();
    void recordsChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
    QJsonArray m_fields;
    QJsonArray m_records;
};
