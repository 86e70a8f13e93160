/*
 * Turns selection keys into labels for display and keeps the key for saving. Fills, text
 * assignments and pop-up choices go through setData(), which hands usable values to choose(),
 * where the key, its text and the shown label are set together. A bare key needs the field's pairs
 * for its label, so it is looked up again when the field info changes. The pop-up answers through
 * editorClosed(), the path here that marks the widget modified.
 */
#include "components/MobileSelectionInput.h"

#include "components/buttons/LookupButton.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "odoo/models/OdooField.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

#include <QJsonArray>
#include <QLabel>
#include <cmath>

namespace {

// Accepts 3 and 3.0 but not 3.5; the finite test is needed because trunc() leaves infinity equal
// to itself.
bool isWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double n = value.toDouble();
    return std::isfinite(n) && std::trunc(n) == n;
}

} // namespace

MobileSelectionInput::MobileSelectionInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_lookupBtn(new LookupButton(this))
{
    m_lookupBtn->setObjectName(QStringLiteral("lookupBtn"));
    m_lookupBtn->setIcon(ButtonGlyphs::lookup());
    m_lookupBtn->setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.lookup")));
    setAccessory(m_lookupBtn);

    connect(m_lookupBtn, &BaseButton::clicked, this, [this] {
        if (!isReadonly())
            openLater([this] { openEditor(); });
    });
    connect(this, &MobileInputBase::isReadonlyChanged, this, [this] { m_lookupBtn->setEnabled(!isReadonly()); });
}

MobileSelectionInput::~MobileSelectionInput() = default;

// Even a const caller creates the pop-up here, hence the mutable member and the const_cast.
MobileSelectionInputCallout* MobileSelectionInput::callout() const
{
    // Made when first needed: a form holds many of these widgets, and most
    // are never opened.
    if (!m_callout) {
        m_callout = new MobileSelectionInputCallout(const_cast<MobileSelectionInput*>(this));
        m_callout->setObjectName(QStringLiteral("callout"));
    }
    return m_callout;
}

void MobileSelectionInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    if (!jsonv::truthy(value)) {
        choose(false, QString());
        return;
    }
    if (value.isString() || isWholeNumber(value)) {
        applyKey(value);
        return;
    }
    if (value.isArray()) {
        // The pair brings its own label, so the field's choices are not searched.
        choose(jsonv::at(value, 0), jsonv::toText(jsonv::at(value, 1)));
        return;
    }
    // A fractional number or an object names no key: nothing changes.
}

// Keys are compared as text, so "2" matches a pair [2, "High"]; m_key then becomes the pair's
// number 2, not the text.
void MobileSelectionInput::applyKey(const QJsonValue& key)
{
    const QString text = jsonv::toText(key);
    bool found = false;
    QJsonValue matchKey;
    QString matchLabel;
    for (const QJsonValue& pair : oeFieldInfo()->selection()) {
        const QJsonValue pairKey = jsonv::at(pair, 0);
        if (jsonv::toText(pairKey) == text) {
            found = true;
            matchKey = pairKey;
            matchLabel = jsonv::toText(jsonv::at(pair, 1));
        }
    }
    if (found)
        choose(matchKey, matchLabel);
    else
        choose(key, text);
}

void MobileSelectionInput::choose(const QJsonValue& key, const QString& label)
{
    // A falsy key inside a pair survives: [0, "Low"] keeps 0 with the text "0", while null becomes
    // false.
    m_key = jsonv::truthy(key) || key.isString() || key.isDouble() ? key : QJsonValue(false);
    m_selectedValue = m_key.isBool() ? QString() : jsonv::toText(m_key);
    textLabel()->setText(label);
    setValueDescription(label);
}

void MobileSelectionInput::setSelectedValue(const QString& key)
{
    m_selectedValue = key;
    setData(key);
}

QJsonValue MobileSelectionInput::value() const
{
    // Tests the text, not the key, so a choice whose key is an empty string also reads as false.
    if (m_selectedValue.isEmpty())
        return false;
    return m_key;
}

void MobileSelectionInput::fieldInfoChanged()
{
    // A key filled before the choices were known gets its label now.
    const QJsonValue current = data();
    // A chosen [key, label] pair is skipped, as it already has its label.
    if (jsonv::truthy(current) && (current.isString() || isWholeNumber(current)))
        applyKey(current);
}

void MobileSelectionInput::setPrompt(const QString& prompt)
{
    MobileInputBase::setPrompt(prompt);
    m_lookupBtn->setAccessibleName(
        prompt.isEmpty() ? platform::resources::getString(QStringLiteral("engine.button.lookup"))
                         : platform::resources::getString(QStringLiteral("engine.button.lookupfield")).arg(prompt));
}

void MobileSelectionInput::openEditor()
{
    if (!editorMayOpen(callout()))
        return;
    // Opening again before a close must not connect twice, or one commit would be handled twice.
    connect(callout(), &MobileSelectionInputCallout::closed, this, &MobileSelectionInput::editorClosed,
            Qt::UniqueConnection);
    showEditor(callout());
    callout()->setSelection(oeFieldInfo()->selection());
    callout()->limitToApplication(50);
}

void MobileSelectionInput::editorClosed(bool commit, const QVariant& data)
{
    disconnect(callout(), &MobileSelectionInputCallout::closed, this, &MobileSelectionInput::editorClosed);
    if (!commit)
        return;
    const QJsonArray pair = data.toJsonArray();
    // OK without a row arrives as an empty array and leaves the value alone.
    if (pair.isEmpty())
        return;
    // The value is set before the change is announced, so listeners read the new key. Choosing the
    // same row again still counts as a modification.
    setData(pair);
    setIsModified(true);
    emitChangeLater();
}

QJsonValue MobileSelectionInput::serverValue() const
{
    return value();
}
