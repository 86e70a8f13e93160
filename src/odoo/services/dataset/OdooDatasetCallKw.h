#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Calls any model method ("/web/dataset/call_kw").
class OdooDatasetCallKw : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    using OdooService::OdooService;

    // Calls method of model with the positional args (sent unchanged) and
    // kwargs {"context": context}. Not sent while busy.
    Q_INVOKABLE void call_kw(const QString& model, const QString& method, const QJsonArray& args,
                             const QJsonValue& context);

    QString model() const { return m_model; }
    void setModel(const QString& value);

Q_SIGNALS:
    void modelChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
};
