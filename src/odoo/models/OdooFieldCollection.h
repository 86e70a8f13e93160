#pragma once

#include "odoo/models/OdooField.h"

#include <QAbstractListModel>
#include <QHash>
#include <QJsonValue>
#include <QList>

// The field descriptors of a view, in the view's order: a list model that
// list views can show (roles name, label, type and field), and the lookups by
// field name. The collection owns its descriptors.
class OdooFieldCollection : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, LabelRole, TypeRole, FieldRole };

    explicit OdooFieldCollection(QObject* parent = nullptr);
    // Takes ownership of the given descriptors.
    explicit OdooFieldCollection(const QList<OdooField*>& fields, QObject* parent = nullptr);

    int count() const { return int(m_fields.size()); }
    OdooField* at(int index) const { return m_fields.value(index); }
    const QList<OdooField*>& fields() const { return m_fields; }

    // Appends field and takes ownership of it.
    void append(OdooField* field);
    // Removes and deletes every descriptor.
    void clear();

    // The first and the last descriptor named name; null when there is none.
    OdooField* first(const QString& name) const;
    OdooField* last(const QString& name) const;

    // The label of the first descriptor named name; "" when there is none.
    Q_INVOKABLE QString getLabel(const QString& name) const;
    // The type of the first descriptor named name; "" when there is none.
    Q_INVOKABLE QString getType(const QString& name) const;
    // The label of the first [value, label] pair, over the selections of the
    // descriptors named fieldName in order, whose value equals value, numbers
    // and texts compared loosely (2 equals "2"); "" when there is none.
    Q_INVOKABLE QString getSelectionLabel(const QJsonValue& value, const QString& fieldName = QStringLiteral("state")) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Named
    {
        OdooField* first = nullptr;
        OdooField* last = nullptr;
    };
    const Named* named(const QString& name) const;
    void adopt(OdooField* field);

    QList<OdooField*> m_fields;
    // The descriptors by name, made on the first lookup after a change of
    // the descriptors or of a name.
    mutable QHash<QString, Named> m_byName;
    mutable bool m_byNameValid = false;
};
