/*
 * Builds field descriptors from the server's JSON and keeps their values as observable properties.
 * fromDescription() passes the texts it can read at once to the constructor and sends the other
 * members through the setters, so a member the description lacks keeps the initial value from the
 * class. The setters follow one pattern: an equal value is ignored, a new one is stored first and
 * announced after, so a slot that reads the property back sees the new value.
 */
#include "odoo/models/OdooField.h"

#include "platform/JsonValue.h"

OdooField::OdooField(QObject* parent) : QObject(parent) {}

OdooField::OdooField(const QString& name, const QString& label, const QString& type, const QString& help,
                     const QString& relation, QObject* parent)
    : QObject(parent), m_name(name), m_label(label), m_type(type), m_help(help), m_relation(relation)
{
}

// The new descriptor belongs to parent; with a null parent the caller owns it until it hands it
// over, for instance to OdooFieldCollection::append(), which reparents it.
OdooField* OdooField::fromDescription(const QString& name, const QJsonObject& d, QObject* parent)
{
    // toString() gives an empty text for a value that is absent or not a text, so a description
    // with "help": false ends with an empty help.
    auto* field = new OdooField(name, d.value(QLatin1String("string")).toString(),
                                d.value(QLatin1String("type")).toString(), d.value(QLatin1String("help")).toString(),
                                d.value(QLatin1String("relation")).toString(), parent);
    // Tells an absent member from one that is present but null or false. Without the test, an
    // absent "domain" would be handled like a given one.
    auto has = [&](const char* key) { return d.contains(QLatin1String(key)); };
    if (has("context"))
        field->setContext(d.value(QLatin1String("context")));
    if (has("domain"))
        field->setDomain(d.value(QLatin1String("domain")));
    // Flags are read by their truth because toBool() gives false for whatever is not a JSON
    // boolean, the number 1 included.
    if (has("readonly"))
        field->setReadonly(jsonv::truthy(d.value(QLatin1String("readonly"))));
    if (has("required"))
        field->setRequired(jsonv::truthy(d.value(QLatin1String("required"))));
    if (has("select"))
        field->setSelect(jsonv::truthy(d.value(QLatin1String("select"))));
    if (has("selectable"))
        field->setSelectable(jsonv::truthy(d.value(QLatin1String("selectable"))));
    if (has("size"))
        field->setSize(jsonv::toUInt32(d.value(QLatin1String("size"))));
    if (has("views"))
        field->setViews(d.value(QLatin1String("views")));
    if (has("states"))
        field->setStates(d.value(QLatin1String("states")));
    if (has("digits"))
        field->setDigits(d.value(QLatin1String("digits")));
    // A "selection" that is not a list becomes an empty array, so readers can loop over the
    // choices without checking the type.
    if (has("selection"))
        field->setSelection(d.value(QLatin1String("selection")).toArray());
    if (has("third_table"))
        field->setThirdTable(d.value(QLatin1String("third_table")).toString());
    if (has("related_columns"))
        field->setRelatedColumns(d.value(QLatin1String("related_columns")));
    if (has("relation_field"))
        field->setRelationField(d.value(QLatin1String("relation_field")).toString());
    return field;
}

void OdooField::setName(const QString& value)
{
    // The equality test also ends loops: when two objects copy this property to each other, the
    // second write finds the same text and emits nothing.
    if (m_name == value)
        return;
    m_name = value;
    Q_EMIT nameChanged();
}

void OdooField::setLabel(const QString& value)
{
    if (m_label == value)
        return;
    m_label = value;
    Q_EMIT labelChanged();
}

void OdooField::setType(const QString& value)
{
    if (m_type == value)
        return;
    m_type = value;
    Q_EMIT typeChanged();
}

void OdooField::setHelp(const QString& value)
{
    if (m_help == value)
        return;
    m_help = value;
    Q_EMIT helpChanged();
}

void OdooField::setContext(const QJsonValue& value)
{
    // QJsonValue compares type and content, so null differs from the initial undefined: setting
    // null on a fresh descriptor is a change and emits the signal.
    if (m_context == value)
        return;
    m_context = value;
    Q_EMIT contextChanged();
}

void OdooField::setDomain(const QJsonValue& value)
{
    if (m_domain == value)
        return;
    m_domain = value;
    Q_EMIT domainChanged();
}

void OdooField::setReadonly(bool value)
{
    if (m_readonly == value)
        return;
    m_readonly = value;
    Q_EMIT readonlyChanged();
}

void OdooField::setRelation(const QString& value)
{
    if (m_relation == value)
        return;
    m_relation = value;
    Q_EMIT relationChanged();
}

void OdooField::setRequired(bool value)
{
    if (m_required == value)
        return;
    m_required = value;
    Q_EMIT requiredChanged();
}

void OdooField::setSelect(bool value)
{
    if (m_select == value)
        return;
    m_select = value;
    Q_EMIT selectChanged();
}

void OdooField::setSelectable(bool value)
{
    if (m_selectable == value)
        return;
    m_selectable = value;
    Q_EMIT selectableChanged();
}

void OdooField::setSize(quint32 value)
{
    if (m_size == value)
        return;
    m_size = value;
    Q_EMIT sizeChanged();
}

void OdooField::setViews(const QJsonValue& value)
{
    if (m_views == value)
        return;
    m_views = value;
    Q_EMIT viewsChanged();
}

void OdooField::setStates(const QJsonValue& value)
{
    if (m_states == value)
        return;
    m_states = value;
    Q_EMIT statesChanged();
}

void OdooField::setDigits(const QJsonValue& value)
{
    if (m_digits == value)
        return;
    m_digits = value;
    Q_EMIT digitsChanged();
}

void OdooField::setSelection(const QJsonArray& value)
{
    // The lists are compared element by element and in order, so the same choices in another order
    // count as a change.
    if (m_selection == value)
        return;
    m_selection = value;
    Q_EMIT selectionChanged();
}

void OdooField::setThirdTable(const QString& value)
{
    if (m_third_table == value)
        return;
    m_third_table = value;
    // The signal keeps the underscore of the property name, since the NOTIFY entry in the class
    // refers to it by exactly this name.
    Q_EMIT third_tableChanged();
}

void OdooField::setRelatedColumns(const QJsonValue& value)
{
    if (m_related_columns == value)
        return;
    m_related_columns = value;
    Q_EMIT related_columnsChanged();
}

void OdooField::setRelationField(const QString& value)
{
    if (m_relation_field == value)
        return;
    m_relation_field = value;
    Q_EMIT relation_fieldChanged();
}
