#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Creates a record ("/web/dataset/create"; a create call on 7.0/8.0).
class OdooDatasetCreate : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(quint32 lastCreatedID READ lastCreatedID WRITE setLastCreatedID NOTIFY lastCreatedIDChanged)

public:
    using OdooService::OdooService;

    // Creates a record of model from data, under the session's context with
    // context merged in (the session's own context is not changed). Afterwards
    // lastCreatedID holds the new id; it is 0 from the sending on, so a
    // failed create never shows an earlier record's id. Not sent while busy.
    Q_INVOKABLE void create(const QString& model, const QJsonObject& data, const QJsonValue& context = false);

    QString model() const { return m_model; }
    void setModel(const QString& value);
    quint32 lastCreatedID() const { return m_lastCreatedID; }
    void setLastCreatedID(quint32 value);

Q_SIGNALS:
    void modelChanged();
    void lastCreatedIDChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
    quint32 m_lastCreatedID = 0;
};
