/*
 * Loads the search view of a model and keeps it as field names, a field collection and an arch
 * tree. load sends the request and onReply rebuilds these from the reply. The fields are filled
 * before the arch, because the arch object is constructed with the collection.
 */
#include "odoo/services/view/OdooSearchView.h"
#include "odoo/OdooVersions.h"

#include "odoo/OdooRequestIds.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooSearchViewArch.h"
#include "odoo/models/OdooViewArch.h"
#include "platform/JsonValue.h"

OdooSearchView::OdooSearchView(QObject* parent)
    : OdooService(parent)
    , m_fields(new OdooFieldCollection(this))
{
}

OdooSearchView::~OdooSearchView() = default;

void OdooSearchView::load(const QString& model, quint32 view_id, const QJsonValue& context)
{
    if (m_model != model) {
        m_model = model;
        Q_EMIT modelChanged();
    }
    setStatus(QStringLiteral("Loading view..."));
    if (!OdooVersions::hasSearchViewRoute(serverVersion()))
        return;
    // A view_id of 0 and an Undefined context both go out as false; a view_id of 12 goes as the
    // number 12.
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("view_id"), view_id > 0 ? QJsonValue(double(view_id)) : QJsonValue(false)},
        {QStringLiteral("context"), context.isUndefined() ? QJsonValue(false) : context},
    };
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/searchview/load"), OdooRequestId::kSearchView, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooSearchView::onReply(const QJsonObject& reply)
{
    setStatus(QString());
    m_fieldNames.clear();
    m_fields->clear();

    const QJsonValue view = jsonv::get(reply.value(QLatin1String("result")), QStringLiteral("fields_view"));
    if (view.isObject()) {
        const QJsonObject fieldsView = view.toObject();
        const QJsonValue fields = fieldsView.value(QLatin1String("fields"));
        if (fields.isObject()) {
            const QJsonObject descriptions = fields.toObject();
            // QJsonObject iterates in key order, so the names come out sorted, not in the order
            // the server wrote them.
            for (auto it = descriptions.begin(); it != descriptions.end(); ++it) {
                m_fieldNames.append(it.key());
                m_fields->append(OdooField::fromDescription(it.key(), it.value().toObject()));
            }
        }
        const QJsonValue arch = fieldsView.value(QLatin1String("arch"));
        // Measured before the arch object is built; a tree of exactly maxDepth levels is still
        // accepted.
        if (arch.isObject() && OdooViewArch::treeDepth(arch) > OdooViewArch::maxDepth) {
            // A tree too deep to walk: no tree rather than the last view's.
            setStatus(QStringLiteral("The view is nested deeper than %1 levels.").arg(OdooViewArch::maxDepth));
            delete m_arch;
            // Nulled before archChanged, so a handler reading the arch does not get the deleted
            // object.
            m_arch = nullptr;
            Q_EMIT archChanged();
        } else if (arch.isObject()) {
            delete m_arch;
            m_arch = new OdooSearchViewArch(arch, m_fields, this);
            Q_EMIT archChanged();
        }
    }
    // Emitted for a reply without a view too, since the names were cleared above.
    Q_EMIT fieldNamesChanged();
}
