/*
 * Keeps field descriptors in the view's order for list views and answers lookups by name from an
 * index made on demand. Descriptors come in through the list constructor or append(); both use
 * adopt(), which makes the collection their parent and marks the index stale. The next lookup
 * rebuilds it in named(), on which first(), last(), getLabel() and getType() rest.
 * getSelectionLabel() walks the list itself, because it may need more than one descriptor of a
 * name.
 */
#include "odoo/models/OdooFieldCollection.h"

#include "platform/JsonValue.h"

OdooFieldCollection::OdooFieldCollection(QObject* parent) : QAbstractListModel(parent) {}

OdooFieldCollection::OdooFieldCollection(const QList<OdooField*>& fields, QObject* parent)
    : QAbstractListModel(parent)
{
    // Null entries are dropped, as in append(), so the loops over m_fields can use its entries
    // unchecked.
    for (OdooField* field : fields) {
        if (field) {
            adopt(field);
            m_fields.append(field);
        }
    }
}

void OdooFieldCollection::adopt(OdooField* field)
{
    field->setParent(this);
    m_byNameValid = false;
    // A rename moves a descriptor to another key, so it makes the index stale just as a new
    // descriptor does.
    connect(field, &OdooField::nameChanged, this, [this] { m_byNameValid = false; });
}

void OdooFieldCollection::append(OdooField* field)
{
    if (!field)
        return;
    // The new row's number is the count before the append: with 3 descriptors, row 3 is announced.
    beginInsertRows(QModelIndex(), count(), count());
    adopt(field);
    m_fields.append(field);
    endInsertRows();
    Q_EMIT countChanged();
}

void OdooFieldCollection::clear()
{
    if (m_fields.isEmpty())
        return;
    beginResetModel();
    // The list and the index are emptied inside the reset and the descriptors deleted after it, so
    // a view that reads the model on the reset finds no rows rather than dangling pointers.
    const QList<OdooField*> old = std::exchange(m_fields, {});
    m_byName.clear();
    m_byNameValid = false;
    endResetModel();
    qDeleteAll(old);
    Q_EMIT countChanged();
}

const OdooFieldCollection::Named* OdooFieldCollection::named(const QString& name) const
{
    if (!m_byNameValid) {
        m_byName.clear();
        m_byName.reserve(m_fields.size());
        for (OdooField* field : m_fields) {
            // A new name starts with two null pointers. For the names a, b, a the entry of "a"
            // ends with first at row 0 and last at row 2; for "b" both are row 1.
            Named& entry = m_byName[field->name()];
            if (!entry.first)
                entry.first = field;
            entry.last = field;
        }
        m_byNameValid = true;
    }
    const auto it = m_byName.constFind(name);
    return it == m_byName.cend() ? nullptr : &it.value();
}

OdooField* OdooFieldCollection::first(const QString& name) const
{
    const Named* entry = named(name);
    return entry ? entry->first : nullptr;
}

OdooField* OdooFieldCollection::last(const QString& name) const
{
    const Named* entry = named(name);
    return entry ? entry->last : nullptr;
}

QString OdooFieldCollection::getLabel(const QString& name) const
{
    const OdooField* field = first(name);
    return field ? field->label() : QString();
}

QString OdooFieldCollection::getType(const QString& name) const
{
    const OdooField* field = first(name);
    return field ? field->type() : QString();
}

QString OdooFieldCollection::getSelectionLabel(const QJsonValue& value, const QString& fieldName) const
{
    for (const OdooField* field : m_fields) {
        if (field->name() != fieldName)
            continue;
        for (const QJsonValue& pair : field->selection()) {
            if (jsonv::looseEquals(jsonv::at(pair, 0), value)) {
                const QJsonValue label = jsonv::at(pair, 1);
                // The first matching pair ends the search, even when it has no label.
                return label.isUndefined() || label.isNull() ? QString() : jsonv::toText(label);
            }
        }
    }
    return QString();
}

int OdooFieldCollection::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant OdooFieldCollection::data(const QModelIndex& index, int role) const
{
    const OdooField* field = index.isValid() ? at(index.row()) : nullptr;
    if (!field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole: return field->label();
    case NameRole: return field->name();
    case TypeRole: return field->type();
    case FieldRole: return QVariant::fromValue(const_cast<OdooField*>(field));
    default: return QVariant();
    }
}

QHash<int, QByteArray> OdooFieldCollection::roleNames() const
{
    return {{NameRole, "name"}, {LabelRole, "label"}, {TypeRole, "type"}, {FieldRole, "field"}};
}
