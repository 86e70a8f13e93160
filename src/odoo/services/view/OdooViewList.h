#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>
#include <QStringList>

class OdooFieldCollection;

// A model's list view: its field descriptors and its visible columns
// ("/web/listview/load" on 6.1, fields_view_get of a "tree" view on 7.0 and
// 8.0). The home screen reads the model name as the "model" member of the
// reply's "result".
class OdooViewList : public OdooService
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooFieldCollection.h")
    Q_PROPERTY(QStringList fieldNames READ fieldNames NOTIFY fieldNamesChanged)
    Q_PROPERTY(OdooFieldCollection* fields READ fields CONSTANT)
    Q_PROPERTY(QStringList visibleFields READ visibleFields NOTIFY visibleFieldsChanged)
    Q_PROPERTY(QJsonObject toolbar READ toolbar WRITE setToolbar NOTIFY toolbarChanged)

public:
    explicit OdooViewList(QObject* parent = nullptr);

    // Reads the list view view_id of model (0: the model's default one).
    // view_type counts on 6.1 only; 7.0 and 8.0 always ask for "tree".
    Q_INVOKABLE void load(const QString& model, quint32 view_id = 0, const QString& view_type = QStringLiteral("tree"),
                          bool toolbar = true, const QJsonValue& context = false);

    // The names of every field the view describes (in name order: the
    // server's object carries no order).
    QStringList fieldNames() const { return m_fieldNames; }
    // One descriptor per name of fieldNames, with name, type, label and
    // selection.
    OdooFieldCollection* fields() const { return m_fields; }
    // The view's columns, in the view's order.
    QStringList visibleFields() const { return m_visibleFields; }
    QJsonObject toolbar() const { return m_toolbar; }
    void setToolbar(const QJsonObject& toolbar);

    // The names of the field elements directly under the root of a view's
    // XML architecture, in document order (as far as the text is readable).
    static QStringList columnsOfArch(const QString& arch);
    // The "name" attributes of the children of the root of a 6.1
    // architecture tree, in order.
    static QStringList columnsOfTree(const QJsonObject& arch);

Q_SIGNALS:
    void fieldNamesChanged();
    void visibleFieldsChanged();
    void toolbarChanged();

private:
    void onReply(const QJsonObject& reply);

    QStringList m_fieldNames;
    OdooFieldCollection* m_fields = nullptr;
    QStringList m_visibleFields;
    QJsonObject m_toolbar;
};
