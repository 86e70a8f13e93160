#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Runs an on_change method ("/web/dataset/onchange"; a call of the method on 7.0/8.0).
class OdooDatasetOnChange : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)

public:
    using OdooService::OdooService;

    // Calls a field's on_change method with the arguments [[id], args...],
    // for a record not yet created (id 0) [[], args...]; the new values are the "value" member of the reply's "result". On 7.0
    // and 8.0, which refuse compound contexts, a compound context among args
    // goes out evaluated against the session's context.
    Q_INVOKABLE void on_change(const QString& model, const QString& method, quint32 id, const QJsonArray& args);

    // Calls the model's onchange(ids, values, field_name, field_onchange)
    // of 8.0 through call_kw with the session's context: ids [id] ([] for
    // id 0), values the whole record as the form holds it, fieldName the
    // changed field (an empty name goes out as false: every field's
    // onchange), fieldOnchange every field of the view with its on_change
    // attribute. The reply's "result" has the members of an on_change reply.
    void onchange(const QString& model, quint32 id, const QJsonObject& values, const QString& fieldName,
                  const QJsonObject& fieldOnchange);
    // Whether the server has onchange (8.0).
    bool hasNewApiOnChange() const;

    QString model() const { return m_model; }
    void setModel(const QString& value);

Q_SIGNALS:
    void modelChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
};
