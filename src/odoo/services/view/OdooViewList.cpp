/*
 * Loads a model's list view and turns the reply into field names, field descriptors and column
 * names. load() sends one request, its route and parameters chosen by the server version, and the
 * reply comes back to onReply(), which empties the three lists, fills them from the result and
 * then signals the names and the columns. An error reply therefore ends with empty lists, a fault
 * status and the same two signals. The columns are read from a tree or from XML text, whichever
 * the reply carries.
 */
#include "odoo/services/view/OdooViewList.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"

#include "odoo/OdooRequestIds.h"
#include "odoo/models/OdooFieldCollection.h"
#include "platform/JsonValue.h"

#include <QXmlStreamReader>

OdooViewList::OdooViewList(QObject* parent) : OdooService(parent), m_fields(new OdooFieldCollection(this)) {}

void OdooViewList::load(const QString& model, quint32 view_id, const QString& view_type, bool toolbar,
                        const QJsonValue& context)
{
    setStatus(QStringLiteral("Loading view..."));
    const QJsonValue viewId = view_id > 0 ? QJsonValue(double(view_id)) : QJsonValue(false);
    const QJsonValue givenContext = jsonv::truthy(context) ? context : QJsonValue(false);
    QJsonObject params;
    QString route;
    if (OdooVersions::callsThroughCallKw(serverVersion())) {
        // The arguments are positional: view id, view type, context, toolbar. With view_id 0 the
        // first is false, with 12 it is the number 12.
        route = callKwRoute();
        params = callKwParams(model, QStringLiteral("fields_view_get"),
                              QJsonArray{viewId, QStringLiteral("tree"), sessionContext(), toolbar});
    } else {
        route = QStringLiteral("/web/listview/load");
        params.insert(QStringLiteral("model"), model);
        params.insert(QStringLiteral("view_id"), viewId);
        params.insert(QStringLiteral("view_type"), view_type);
        params.insert(QStringLiteral("toolbar"), toolbar);
    }
    putContext(params, givenContext);
    addSessionId(params);
    post(RequestKind::Read, route, OdooRequestId::kListViewLoad, params, [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooViewList::onReply(const QJsonObject& reply)
{
    m_fieldNames.clear();
    // The collection is emptied, not replaced: the fields property is CONSTANT, so nobody would be
    // told of another object.
    m_fields->clear();
    m_visibleFields.clear();
    if (reply.contains(QLatin1String("result")))
        setStatus(QString());
    else if (reply.contains(QLatin1String("error")))
        setStatus(faultText(reply));

    if (reply.contains(QLatin1String("result"))) {
        const QJsonValue result = reply.value(QLatin1String("result"));
        const QJsonObject fields = jsonv::toObject(jsonv::get(result, QStringLiteral("fields")));
        // QJsonObject walks its keys in sorted order; m_fieldNames and m_fields are filled
        // together and share their indexes.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QJsonObject description = it.value().toObject();
            m_fieldNames.append(it.key());
            auto* field = new OdooField(it.key(), description.value(QLatin1String("string")).toString(),
                                        description.value(QLatin1String("type")).toString());
            if (description.contains(QLatin1String("selection")))
                field->setSelection(description.value(QLatin1String("selection")).toArray());
            m_fields->append(field);
        }
        const QJsonValue arch = jsonv::get(result, QStringLiteral("arch"));
        if (arch.isObject() && arch.toObject().contains(QLatin1String("children")))
            m_visibleFields = columnsOfTree(arch.toObject());
        else if (arch.isString())
            m_visibleFields = columnsOfArch(arch.toString());
        // Without a toolbar in the reply the one before it stays; a toolbar that is no object,
        // such as false, becomes an empty one.
        const QJsonValue toolbar = jsonv::get(result, QStringLiteral("toolbar"));
        if (!toolbar.isUndefined())
            setToolbar(toolbar.toObject());
    }
    Q_EMIT fieldNamesChanged();
    Q_EMIT visibleFieldsChanged();
}

QStringList OdooViewList::columnsOfTree(const QJsonObject& arch)
{
    QStringList columns;
    for (const QJsonValue& child : arch.value(QLatin1String("children")).toArray()) {
        const QJsonValue name = jsonv::get(jsonv::get(child, QStringLiteral("attrs")), QStringLiteral("name"));
        if (name.isString())
            columns.append(name.toString());
    }
    return columns;
}

QStringList OdooViewList::columnsOfArch(const QString& arch)
{
    QStringList columns;
    QXmlStreamReader xml(arch);
    int depth = 0;
    // atEnd() also turns true on a parse error, so text that breaks off keeps the columns read
    // before the break.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The root is at depth 1. A field directly under it is at depth 2 and counts; a field
            // inside a group is at depth 3 and does not.
            if (depth == 2 && xml.name() == u"field")
                columns.append(xml.attributes().value(QLatin1String("name")).toString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return columns;
}

void OdooViewList::setToolbar(const QJsonObject& toolbar)
{
    m_toolbar = toolbar;
    Q_EMIT toolbarChanged();
}
