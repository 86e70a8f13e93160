#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// The read of one record by id. After a reply with records, records holds
// them and resultObject is the first.
class OdooDatasetGet : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QJsonArray fields READ fields WRITE setFields NOTIFY fieldsChanged)
    Q_PROPERTY(quint32 oeID READ oeID WRITE setOeID NOTIFY oeIDChanged)
    Q_PROPERTY(QJsonArray records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(QJsonObject resultObject READ resultObject WRITE setResultObject NOTIFY resultObjectChanged)

public:
    using OdooService::OdooService;

    // Reads the record id of model (an empty fields list reads every field).
    // 6.1: "/web/dataset/get"; 7.0 and 8.0: "/web/dataset/search_read" with
    // the domain [["id", "=", id]] and the session's user context.
    Q_INVOKABLE void get(const QString& model, const QJsonArray& fields, quint32 id);

    QString model() const { return m_model; }
    void setModel(const QString& model);
    QJsonArray fields() const { return m_fields; }
    void setFields(const QJsonArray& fields);
    quint32 oeID() const { return m_oeID; }
    void setOeID(quint32 id);
    QJsonArray records() const { return m_records; }
    void setRecords(const QJsonArray& records);
    QJsonObject resultObject() const { return m_resultObject; }
    void setResultObject(const QJsonObject& record);

Q_SIGNALS:
    void modelChanged();
    void fieldsChanged();
    void oeIDChanged();
    void recordsChanged();
    void resultObjectChanged();

private:
    void onReply(const QJsonObject& reply, bool listResult);

    QString m_model;
    QJsonArray m_fields;
    quint32 m_oeID = 0;
    QJsonArray m_records;
    QJsonObject m_resultObject;
};
