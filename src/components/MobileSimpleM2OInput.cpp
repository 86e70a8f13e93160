/*
 * Ties a many2one chooser to a model name that lives only in its own loader, which both model()
 * and relatedModel() read. Ids pass on to the base class, while a text starts a search whose reply
 * reaches nameFound and selects the id found. A pick from the list stores its id and name together
 * and raises change itself.
 */
#include "components/MobileSimpleM2OInput.h"

#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/JsonValue.h"

#include <cmath>

MobileSimpleM2OInput::MobileSimpleM2OInput(QWidget* parent)
    : MobileM2OInput(parent)
    , m_oeGetIDFromName(new OdooDataset(this))
    , m_loader(new OdooViewLoad(this))
{
    setOeViewLoader(m_loader);
    connect(m_oeGetIDFromName, &OdooService::oeResult, this, &MobileSimpleM2OInput::nameFound);
}

MobileSimpleM2OInput::~MobileSimpleM2OInput() = default;

QString MobileSimpleM2OInput::model() const
{
    return m_loader->model();
}

void MobileSimpleM2OInput::setModel(const QString& model)
{
    // Compared before load hands the loader the new name; afterwards the two would no longer
    // differ.
    const bool changed = model != m_loader->model();
    m_loader->load(model, 0, QStringLiteral("tree"), false, false);
    if (changed)
        Q_EMIT modelChanged();
}

QString MobileSimpleM2OInput::relatedModel() const
{
    return m_loader->model();
}

QString MobileSimpleM2OInput::pickerDomainText() const
{
    return QString();
}

void MobileSimpleM2OInput::setSelectedID(quint32 id)
{
    if (id == selectedID())
        return;
    MobileM2OInput::setSelectedID(id);
}

void MobileSimpleM2OInput::setData(const QJsonValue& value)
{
    if (value.isString() && !value.toString().isEmpty()) {
        // The text is stored at once through MobileInputBase, passing over MobileM2OInput; the id
        // follows when the reply arrives. An empty text skips the search.
        MobileInputBase::setData(value);
        m_oeGetIDFromName->search_read(m_loader->model(), QJsonArray{QStringLiteral("id"), QStringLiteral("name")},
                                       QJsonArray{QJsonArray{QStringLiteral("name"), QStringLiteral("="), value}}, 1);
        return;
    }
    MobileM2OInput::setData(value);
}

void MobileSimpleM2OInput::nameFound()
{
    const QJsonValue first = jsonv::at(m_oeGetIDFromName->records(), 0);
    const QJsonValue id = jsonv::get(first, QStringLiteral("id"));
    // Without a record the id is undefined and converts to 0, so the test below stops there, as it
    // does for false or a negative id.
    const double n = id.toDouble();
    if (!id.isDouble() || !std::isfinite(n) || n <= 0)
        return;
    setSelectedID(jsonv::toUInt32(id));
}

void MobileSimpleM2OInput::picked(const QJsonObject& record)
{
    const QJsonValue id = record.value(QStringLiteral("id"));
    // An empty record means that no row was selected.
    if (record.isEmpty() || !id.isDouble() || id.toDouble() <= 0) {
        storeSelectedID(0);
        MobileInputBase::setData(QJsonValue::Null);
        showName(QString());
    } else {
        storeSelectedID(jsonv::toUInt32(id));
        MobileM2OInput::setData(QJsonArray{id, record.value(QStringLiteral("name"))});
    }
    setIsModified(true);
    emitChangeLater();
}
