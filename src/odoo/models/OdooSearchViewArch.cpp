/*
 * Turns a search view's plain node tree into a tree of objects, one per entry, each owned by its
 * parent node through QObject. The public constructor starts at level 1 and the private one calls
 * itself for the children, passing the same descriptors down. Attributes are read before the tag,
 * since finding a field node's descriptor needs the "name" attribute.
 */
#include "odoo/models/OdooSearchViewArch.h"

#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "platform/JsonValue.h"

#include <QJsonArray>

OdooSearchViewArch::OdooSearchViewArch(const QJsonValue& node, const OdooFieldCollection* fields, QObject* parent)
    : OdooSearchViewArch(node, fields, parent, 1)
{
}

OdooSearchViewArch::OdooSearchViewArch(const QJsonValue& node, const OdooFieldCollection* fields, QObject* parent,
                                       int depth)
    : QObject(parent)
{
    if (!node.isObject())
        return;
    const QJsonObject record = node.toObject();
    const QJsonValue attrs = record.value(QStringLiteral("attrs"));
    if (attrs.isObject())
        m_attrs = attrs.toObject();
    const QJsonValue children = record.value(QStringLiteral("children"));
    if (children.isArray()) {
        // Set before the depth check, so a node at level maxDepth with a "children" list reports
        // hasChildren() although its children() is empty.
        m_hasChildren = true;
        if (depth < OdooViewArch::maxDepth) {
            for (const QJsonValue& child : children.toArray())
                m_children.append(new OdooSearchViewArch(child, fields, this, depth + 1));
        }
    }
    const QJsonValue tag = record.value(QStringLiteral("tag"));
    if (!tag.isUndefined() && !tag.isNull()) {
        m_tag = jsonv::toText(tag);
        const QJsonValue name = m_attrs.value(QStringLiteral("name"));
        if (m_tag == FIELD && !name.isUndefined() && fields) {
            const QString fieldName = jsonv::toText(name);
            // The first descriptor of the name wins here, whereas OdooViewArch takes the last one
            // when names repeat.
            for (OdooField* field : fields->fields()) {
                if (field && field->name() == fieldName) {
                    m_field = field;
                    break;
                }
            }
        }
    }
}

OdooSearchViewArch::~OdooSearchViewArch() = default;

OdooField* OdooSearchViewArch::field() const
{
    return m_field.data();
}

QString OdooSearchViewArch::attr(const QString& name) const
{
    const QJsonValue value = m_attrs.value(name);
    return value.isString() ? value.toString() : QString();
}
