/*
 * Holds the chosen record of a many2one field as an id in m_selectedID and shows its display name.
 * Values from the form enter through setData. A bare id goes on to setSelectedID, which requests
 * the name; the answer returns through nameAnswered and enters setData again as a pair. A pick in
 * the picker arrives through pickerClosed and picked, and takes the same two setters. m_nameWanted
 * is the id whose name is awaited, 0 when none is, and it decides whether an answer is used.
 */
#include "components/MobileM2OInput.h"

#include "StringUtils.h"
#include "components/buttons/LookupButton.h"
#include "components/callouts/MobileM2OInputCallout.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetNameGet.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

#include <QLabel>
#include <cmath>

namespace {

// A whole number above 0 that fits an id.
bool isId(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double n = value.toDouble();
    return std::isfinite(n) && std::trunc(n) == n && n > 0 && n <= 4294967295.0;
}

} // namespace

MobileM2OInput::MobileM2OInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_lookupBtn(new LookupButton(this))
    , m_oeNameGet(new OdooDatasetNameGet(this))
{
    m_lookupBtn->setObjectName(QStringLiteral("lookupBtn"));
    m_lookupBtn->setIcon(ButtonGlyphs::lookup());
    m_lookupBtn->setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.lookup")));
    setAccessory(m_lookupBtn);

    // The picker opens on a later frame, when the widget may have become readonly, so openPicker
    // tests isReadonly again.
    connect(m_lookupBtn, &BaseButton::clicked, this, [this] {
        if (!isReadonly())
            platform::callLater(this, [this] { openPicker(); });
    });
    connect(this, &MobileInputBase::isReadonlyChanged, this, [this] { m_lookupBtn->setEnabled(!isReadonly()); });
    connect(m_oeNameGet, &OdooService::oeResult, this, &MobileM2OInput::nameAnswered);
    // After a failed request the id stays chosen and the label keeps its text; just the wait for a
    // name ends.
    connect(m_oeNameGet, &OdooService::oeError, this, [this] { m_nameWanted = 0; });
    connect(m_oeNameGet, &OdooService::fault, this, [this] { m_nameWanted = 0; });
}

MobileM2OInput::~MobileM2OInput() = default;

MobileM2OInputCallout* MobileM2OInput::callout() const
{
    return m_callout.data();
}

void MobileM2OInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    if (!jsonv::truthy(value)) {
        m_nameWanted = 0;
        // Stored without setSelectedID, so that a cleared value coming from the form does not mark
        // the widget modified or raise a change.
        storeSelectedID(0);
        showName(QString());
        return;
    }
    if (value.isArray() && value.toArray().size() == 2) {
        const QJsonValue id = jsonv::at(value, 0);
        if (isId(id)) {
            m_nameWanted = 0; // the pair names the record
            storeSelectedID(jsonv::toUInt32(id));
        }
        const QJsonValue name = jsonv::at(value, 1);
        showName(name.isString() ? name.toString() : QString());
        return;
    }
    // With 7 as the value, m_selectedID and m_nameWanted both become 7 and the old label stays
    // until the answer [[7, "Name"]] comes back here as a pair.
    if (isId(value))
        setSelectedID(jsonv::toUInt32(value));
}

void MobileM2OInput::setSelectedID(quint32 id)
{
    storeSelectedID(id);
    if (id > 0)
        requestName(id);
    else
        m_nameWanted = 0;
    // Reached even when id equals the current one: storeSelectedID then skips its signal, but the
    // widget is still marked modified and the change is raised.
    setIsModified(true);
    emitChangeLater();
}

void MobileM2OInput::storeSelectedID(quint32 id)
{
    if (m_selectedID == id)
        return;
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

void MobileM2OInput::requestName(quint32 id)
{
    m_nameWanted = id;
    m_oeNameGet->name_get(relatedModel(), id, 1);
}

void MobileM2OInput::nameAnswered()
{
    // Taken and reset first, so one request accepts one answer. A pair or an empty value set in
    // the meantime has already made this 0, and the answer is ignored.
    const quint32 wanted = m_nameWanted;
    m_nameWanted = 0;
    if (wanted == 0 || wanted != m_selectedID)
        return; // a name for an earlier choice
    const QJsonValue result = jsonv::get(m_oeNameGet->lastResultObject(), QStringLiteral("result"));
    if (!result.isArray() || result.toArray().isEmpty())
        return;
    const QJsonValue pair = result.toArray().first();
    if (!pair.isArray())
        return;
    setData(pair);
}

void MobileM2OInput::showName(const QString& name)
{
    textLabel()->setText(name);
    setValueDescription(name);
}

QString MobileM2OInput::getValue() const
{
    if (m_selectedID == 0)
        return QStringLiteral("false");
    return QString::number(m_selectedID);
}

void MobileM2OInput::setPrompt(const QString& prompt)
{
    MobileInputBase::setPrompt(prompt);
    m_lookupBtn->setAccessibleName(
        prompt.isEmpty() ? platform::resources::getString(QStringLiteral("engine.button.lookup"))
                         : platform::resources::getString(QStringLiteral("engine.button.lookupfield")).arg(prompt));
}

QString MobileM2OInput::relatedModel() const
{
    return oeFieldInfo()->relation();
}

QString MobileM2OInput::filledDomainText() const
{
    if (m_superDomain_string.isEmpty())
        return QString();
    const OdooViewLoad* loader = oeViewLoader();
    if (!loader)
        return m_superDomain_string;
    return StringUtils::fillDomainValues(m_superDomain_string, loader->visibleFieldsUI());
}

QString MobileM2OInput::pickerDomainText() const
{
    return filledDomainText();
}

void MobileM2OInput::openPicker()
{
    // Two quick taps queue two calls; the second finds m_callout set and leaves the open picker
    // alone.
    if (isReadonly() || m_callout)
        return;
    auto* picker = new MobileM2OInputCallout(this);
    m_callout = picker;
    connect(picker, &MobileM2OInputCallout::closed, this, &MobileM2OInput::pickerClosed);
    showEditor(picker);
    picker->limitToApplication(50);
    // The model and both domain forms are in place before initSearch runs in the deferred call
    // below.
    picker->oeDataset()->setModel(relatedModel());
    picker->oeDataset()->setSuperDomain(m_superDomain);
    picker->oeDataset()->setSuperDomain_stringData(pickerDomainText());
    platform::callLater(picker, [picker] { picker->initSearch(); });
}

void MobileM2OInput::pickerClosed(bool commit, const QVariant& data)
{
    MobileM2OInputCallout* picker = m_callout;
    // Cleared before picked runs, so handlers already see the picker as closed. Deletion is
    // deferred because this slot runs inside the picker's own signal.
    m_callout = nullptr;
    if (picker) {
        disconnect(picker, nullptr, this, nullptr);
        picker->deleteLater();
    }
    if (commit)
        picked(data.toJsonObject());
}

void MobileM2OInput::picked(const QJsonObject& record)
{
    const QJsonValue id = record.value(QStringLiteral("id"));
    if (!isId(id))
        return; // OK without a row: the choice stays
    // The order matters: setSelectedID starts a name request and raises the change, then the pair
    // supplies the name and resets m_nameWanted, so the answer to that request is dropped.
    setSelectedID(jsonv::toUInt32(id));
    setData(QJsonArray{id, record.value(QStringLiteral("name"))});
}

QJsonValue MobileM2OInput::serverValue() const
{
    // QJsonValue has no unsigned constructor; a double holds any quint32 exactly.
    return selectedID() ? QJsonValue(double(selectedID())) : QJsonValue(false);
}

QJsonValue MobileM2OInput::onChangeArgument() const
{
    return serverValue();
}

QJsonValue MobileM2OInput::modifierValue() const
{
    if (selectedID())
        return double(selectedID());
    return data().isUndefined() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(false);
}
