#include "odoo/services/view/OdooViewLoad.h"

#include "Main.h"
#include "OdooObjectUtils.h"
#include "XML2JSON.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "platform/JsonValue.h"

namespace {

const QString kResult = QStringLiteral("result");
const QString kArch = QStringLiteral("arch");

// A result whose arch is XML text with the text replaced by its tree; an
// arch that is no readable XML stays text (errorMessage says why).
QJsonObject withArchTree(const QJsonObject& reply, QString* errorMessage)
{
    const QJsonValue result = reply.value(kResult);
    if (!result.isObject())
        return reply;
    QJsonObject view = result.toObject();
    const QJsonValue arch = view.value(kArch);
    if (!arch.isString())
        return reply;
    const QJsonValue tree = XML2JSON::parse(arch.toString(), errorMessage);
    if (tree.isUndefined())
        return reply;
    view.insert(kArch, tree);
    QJsonObject shaped = reply;
    shaped.insert(kResult, view);
    return shaped;
}

void collectFormFields(const QJsonValue& node, QStringList& names)
{
    for (const QJsonValue& child : jsonv::toArray(jsonv::get(node, QStringLiteral("children")))) {
        if (!child.isObject())
            continue;
        const QJsonObject record = child.toObject();
        const QJsonValue name = jsonv::get(record.value(QStringLiteral("attrs")), QStringLiteral("name"));
        if (jsonv::toText(record.value(QStringLiteral("tag"))) == OdooViewArch::FIELD && !name.isUndefined())
            names.append(jsonv::toText(name));
        if (record.value(QStringLiteral("children")).isArray())
            collectFormFields(record, names);
    }
}

} // namespace

OdooViewLoad::OdooViewLoad(QObject* parent)
    : OdooService(parent)
    , m_fields(new OdooFieldCollection(this))
{
}

OdooViewLoad::~OdooViewLoad() = default;

void OdooViewLoad::load(const QString& model, quint32 view_id, const QString& view_type, bool toolbar, bool useCache,
                        const QJsonValue& context)
{
    if (m_model != model) {
        m_model = model;
        Q_EMIT modelChanged();
    }
    if (m_view_id != view_id) {
        m_view_id = view_id;
        Q_EMIT view_idChanged();
    }
    if (m_view_type != view_type) {
        m_view_type = view_type;
        Q_EMIT view_typeChanged();
    }
    m_toolbarFlag = toolbar;
    setStatus(QStringLiteral("Loading view..."));

    const ServerVersion version = serverVersion();
    Main* app = Main::instance();
    if (useCache && version == ServerVersion::V61 && app) {
        const QJsonValue cached = app->getViewFromCache(model, view_id, cacheViewType(view_type, toolbar));
        if (cached.isObject()) {
            abandonRequest(); // a reply still on its way answers an older question
            setBusy(true);
            QJsonObject reply{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {kResult, cached}};
            setLastResultObject(cached);
            processReply(reply);
            setBusy(false);
            setLastResultObject(reply);
            Q_EMIT oeResult();
            return;
        }
    }

    QJsonValue merged = (context.isUndefined() || context.isNull()) ? QJsonValue(QJsonObject()) : context;
    if (app)
        OdooObjectUtils::mergeContext(merged, app->default_context());
    OdooObjectUtils::mergeContext(merged, sessionContext());

    const QJsonValue viewId = view_id > 0 ? QJsonValue(double(view_id)) : QJsonValue(false);
    QJsonObject params;
    QString endpoint;
    if (version == ServerVersion::V70 || version == ServerVersion::V80) {
        endpoint = QStringLiteral("/web/dataset/call_kw");
        params = QJsonObject{
            {QStringLiteral("model"), model},
            {QStringLiteral("method"), QStringLiteral("fields_view_get")},
            {QStringLiteral("args"), QJsonArray{viewId, view_type, sessionContext(), toolbar}},
            {QStringLiteral("kwargs"), QJsonObject()},
        };
    } else {
        endpoint = QStringLiteral("/web/view/load");
        params = QJsonObject{
            {QStringLiteral("model"), model},
            {QStringLiteral("view_id"), viewId},
            {QStringLiteral("view_type"), view_type},
            {QStringLiteral("toolbar"), toolbar},
        };
    }
    addSessionId(params);
    putContext(params, merged);
    post(
        RequestKind::Read, endpoint, QStringLiteral("r107"), params, [this](const QJsonObject& reply) { onReply(reply); },
        {},
        [](const QJsonObject& reply) { return withArchTree(reply, nullptr); });
}

void OdooViewLoad::onReply(const QJsonObject& reply)
{
    QJsonObject processed = reply;
    const bool readable = processReply(processed);
    const QJsonValue result = processed.value(kResult);
    if (readable && !result.isUndefined()) {
        if (Main* app = Main::instance())
            app->setViewToCache(m_model, m_view_id, cacheViewType(m_view_type, m_toolbarFlag), result);
    }
}

bool OdooViewLoad::processReply(QJsonObject& reply)
{
    setStatus(QString());
    clearView();

    const QJsonValue resultValue = reply.value(kResult);
    if (!resultValue.isObject()) {
        Q_EMIT fieldNamesChanged();
        Q_EMIT visibleFieldsChanged();
        return true;
    }
    QJsonObject result = resultValue.toObject();

    const QJsonValue fields = result.value(QStringLiteral("fields"));
    if (fields.isObject()) {
        const QJsonObject descriptions = fields.toObject();
        for (auto it = descriptions.begin(); it != descriptions.end(); ++it) {
            m_fieldNames.append(it.key());
            m_fields->append(OdooField::fromDescription(it.key(), it.value().toObject()));
        }
    }
    Q_EMIT fieldNamesChanged();

    bool readable = true;
    if (result.contains(kArch)) {
        QString error;
        reply = withArchTree(reply, &error);
        result = reply.value(kResult).toObject();
        const QJsonValue tree = result.value(kArch);
        if (tree.isString()) {
            // XML that does not read: no tree rather than the last view's.
            readable = false;
            setStatus(error);
            delete m_arch;
            m_arch = nullptr;
        } else {
            m_visibleFields = collectVisibleFields(tree, m_view_type);
            delete m_arch;
            m_arch = new OdooViewArch(tree, m_fields, nullptr, this);
        }
        Q_EMIT archChanged();
    }
    Q_EMIT visibleFieldsChanged();

    const QJsonValue toolbar = result.value(QStringLiteral("toolbar"));
    if (!toolbar.isUndefined()) {
        m_toolbar = toolbar;
        const QJsonValue action = jsonv::get(toolbar, QStringLiteral("action"));
        if (!action.isUndefined())
            m_toolbarAction = jsonv::toArray(action);
        const QJsonValue print = jsonv::get(toolbar, QStringLiteral("print"));
        if (!print.isUndefined())
            m_toolbarPrint = jsonv::toArray(print);
        Q_EMIT toolbarChanged();
    }
    return readable;
}

void OdooViewLoad::clearView()
{
    m_fieldNames.clear();
    m_fields->clear();
    m_visibleFields.clear();
}

void OdooViewLoad::setIsDataModified(bool modified)
{
    if (m_isDataModified == modified)
        return;
    m_isDataModified = modified;
    Q_EMIT isDataModifiedChanged();
}

void OdooViewLoad::setOeDataset(QObject* dataset)
{
    if (m_oeDataset == dataset)
        return;
    m_oeDataset = dataset;
    Q_EMIT oeDatasetChanged();
}

QStringList OdooViewLoad::collectVisibleFields(const QJsonValue& root, const QString& view_type)
{
    QStringList names;
    if (view_type == QLatin1String("form")) {
        for (const QJsonValue& child : jsonv::toArray(jsonv::get(root, QStringLiteral("children"))))
            collectFormFields(child, names);
    } else if (view_type == QLatin1String("tree")) {
        for (const QJsonValue& child : jsonv::toArray(jsonv::get(root, QStringLiteral("children")))) {
            const QJsonValue name = jsonv::get(jsonv::get(child, QStringLiteral("attrs")), QStringLiteral("name"));
            if (!name.isUndefined())
                names.append(jsonv::toText(name));
        }
    }
    return names;
}

QString OdooViewLoad::cacheViewType(const QString& view_type, bool toolbar)
{
    return toolbar ? view_type : view_type + QStringLiteral("#notoolbar");
}
