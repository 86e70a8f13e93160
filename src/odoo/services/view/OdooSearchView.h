#pragma once

#include "odoo/services/OdooService.h"

#include <QPointer>
#include <QStringList>

class OdooFieldCollection;
class OdooSearchViewArch;

// The search view of a model ("/web/searchview/load", server 6.1 only; the
// route does not exist on 7.0 and 8.0, where load() sends nothing and emits
// nothing). The reply's fields and tree are in place when oeResult (or
// oeError) is emitted. A tree nested deeper than OdooViewArch::maxDepth
// gives no tree and a status that says so.
class OdooSearchView : public OdooService
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooFieldCollection.h")
    Q_MOC_INCLUDE("odoo/models/OdooSearchViewArch.h")
    Q_PROPERTY(OdooSearchViewArch* arch READ arch NOTIFY archChanged)
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)
    Q_PROPERTY(QStringList fieldNames READ fieldNames NOTIFY fieldNamesChanged)
    Q_PROPERTY(OdooFieldCollection* fields READ fields CONSTANT)

public:
    explicit OdooSearchView(QObject* parent = nullptr);
    ~OdooSearchView() override;

    // Asks for the search view of model; status "Loading view...". view_id
    // is sent when above 0 (else false), context as given (false by
    // default).
    Q_INVOKABLE void load(const QString& model, quint32 view_id = 0, const QJsonValue& context = false);

    // The root of the last tree received; null until a reply brings one. A
    // reply without an architecture keeps the tree before it.
    OdooSearchViewArch* arch() const { return m_arch; }
    QString model() const { return m_model; }
    // The view's field names, in the order of the reply's "fields" (a JSON
    // object: the order of its keys).
    QStringList fieldNames() const { return m_fieldNames; }
    // One descriptor per field name, in the same order.
    OdooFieldCollection* fields() const { return m_fields; }

Q_SIGNALS:
    void archChanged();
    void modelChanged();
    void fieldNamesChanged();

private:
    void onReply(const QJsonObject& reply);

    OdooSearchViewArch* m_arch = nullptr;
    QString m_model;
    QStringList m_fieldNames;
    OdooFieldCollection* m_fields;
};
