/*
 * Declares a service that sends one workflow signal at a time and remembers the model, record id
 * and signal it was last used with.
 */
#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Sends a workflow signal ("/web/dataset/exec_workflow").
class OdooDatasetExecWorkflow : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(quint32 oeID READ oeID WRITE setOeID NOTIFY oeIDChanged)

public:
    using OdooService::OdooService;

    // Sends the workflow signal for record id of model. Not sent while busy.
    Q_INVOKABLE void exec_workflow(const QString& model, const QString& signal, quint32 id);

    QString signal() const { return m_signal; }
    // Not a property and without a change signal, so bindings cannot follow it. exec_workflow
    // overwrites it with its own argument, so a value set beforehand has no effect on what is
    // sent.
    void setSignal(const QString& signal) { m_signal = signal; }

    QString model() const { return m_model; }
    void setModel(const QString& value);
    quint32 oeID() const { return m_oeID; }
    void setOeID(quint32 value);

Q_SIGNALS:
    void modelChanged();
    void oeIDChanged();

private:
    void onReply(const QJsonObject& reply);
    QString m_signal;
    QString m_model;
    quint32 m_oeID = 0;
};
