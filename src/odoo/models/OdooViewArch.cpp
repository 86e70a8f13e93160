#include "odoo/models/OdooViewArch.h"

#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/JsonValue.h"

#include <QJsonArray>

namespace {

OdooField* lastNamed(const OdooFieldCollection* fields, const QString& name)
{
    if (!fields)
        return nullptr;
    OdooField* found = nullptr;
    for (OdooField* field : fields->fields()) {
        if (field && field->name() == name)
            found = field;
    }
    return found;
}

} // namespace

OdooViewArch::OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader,
                           QObject* parent)
    : QObject(parent)
    , m_parentLoader(parentLoader)
{
    if (!node.isObject())
        return; // a text entry
    const QJsonObject record = node.toObject();
    const QJsonValue attrs = record.value(QStringLiteral("attrs"));
    if (attrs.isObject())
        m_attrs = attrs.toObject();
    const QJsonValue children = record.value(QStringLiteral("children"));
    if (children.isArray()) {
        for (const QJsonValue& child : children.toArray())
            m_children.append(new OdooViewArch(child, fields, parentLoader, this));
    }
    const QJsonValue tag = record.value(QStringLiteral("tag"));
    if (!tag.isUndefined() && !tag.isNull()) {
        m_tag = jsonv::toText(tag);
        const QJsonValue name = m_attrs.value(QStringLiteral("name"));
        if (m_tag == FIELD && !name.isUndefined())
            m_field = lastNamed(fields, jsonv::toText(name));
    }
}

OdooViewArch::~OdooViewArch() = default;

OdooField* OdooViewArch::field() const
{
    return m_field.data();
}

OdooViewLoad* OdooViewArch::parentLoader() const
{
    return m_parentLoader.data();
}

OdooViewLoad* OdooViewArch::loader() const
{
    return m_loader.data();
}

void OdooViewArch::setLoader(OdooViewLoad* loader)
{
    if (m_loader == loader)
        return;
    m_loader = loader;
    Q_EMIT loaderChanged();
}

QString OdooViewArch::attr(const QString& name) const
{
    const QJsonValue value = m_attrs.value(name);
    return value.isString() ? value.toString() : QString();
}
