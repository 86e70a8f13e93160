#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Runs a form button of type "object" ("/web/dataset/call_button").
class OdooDatasetCallButton : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(quint32 oeID READ oeID WRITE setOeID NOTIFY oeIDChanged)

public:
    using OdooService::OdooService;

    // Runs the button's object method on record id of model. When context
    // has both active_id and active_model, they go along as the method's
    // context (a compound context on 6.1, the evaluated context on 7.0 and
    // 8.0, which refuse compound ones); nothing else of context is sent. The
    // action the method returns, or false, is the "result" member of the
    // reply's "result" (7.0/8.0 replies are given that 6.1 form). Not sent
    // while busy.
    Q_INVOKABLE void callButton(const QString& model, const QString& method, quint32 id,
                                const QJsonValue& context = false);

    QString model() const { return m_model; }
    void setModel(const QString& value);
    quint32 oeID() const { return m_oeID; }
    void setOeID(quint32 value);

Q_SIGNALS:
    void modelChanged();
    void oeIDChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_model;
    quint32 m_oeID = 0;
};
