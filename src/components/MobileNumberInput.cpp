/*
 * Shows a number as formatted text and edits it in a callout. setData keeps the raw value, derives
 * m_value from it and redraws the label, which is drawn from data() rather than from m_value. Taps
 * and keys queue openEditor through openLater, and a committed number comes back through
 * editorClosed into setData.
 */
#include "components/MobileNumberInput.h"

#include "components/callouts/MobileNumberInputCallout.h"
#include "odoo/models/OdooField.h"
#include "platform/Accessibility.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <utility>

namespace {

// The number a value stands for; 0 where it is no finite number.
double numberOf(const QJsonValue& value)
{
    const double n = jsonv::toNumber(value);
    return std::isfinite(n) ? n : 0;
}

} // namespace

MobileNumberInput::MobileNumberInput(QWidget* parent)
    : MobileInputBase(parent)
{
    setFocusPolicy(Qt::TabFocus);
    platform::setAccessibleRole(this, QAccessible::Button);
    m_formatter.setFractionalDigits(int(m_fractionalDigits));
    textLabel()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value stays 48 units clear of the right edge.
    valueRow()->setContentsMargins(0, 0, qMax(0, platform::dpi(48) - platform::dpi(10)), 0);
}

MobileNumberInput::~MobileNumberInput() = default;

void MobileNumberInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    m_value = numberOf(value);
    showValue();
}

void MobileNumberInput::setFractionalDigits(uint digits)
{
    m_fractionalDigits = qMin(digits, 20u);
    m_formatter.setFractionalDigits(int(m_fractionalDigits));
    showValue();
}

void MobileNumberInput::setValue(double value)
{
    m_value = value;
}

void MobileNumberInput::fieldInfoChanged()
{
    OdooField* field = oeFieldInfo();
    const QJsonValue digits = field->digits();
    // The second element is the number of decimals: [16, 3] gives 3. A negative count becomes 0
    // before the cast, since uint(-1) would wrap to a huge number and end up as 20 decimals.
    if (jsonv::toArray(digits).size() >= 2 && jsonv::at(digits, 1).isDouble())
        setFractionalDigits(uint(qMax(0, jsonv::toInt(jsonv::at(digits, 1)))));
    else if (field->type() == QLatin1String("float"))
        setFractionalDigits(2);
}

MobileNumberInputCallout* MobileNumberInput::callout() const
{
    return m_callout;
}

void MobileNumberInput::click()
{
    openLater([this] { openEditor(); });
    Q_EMIT clicked();
}

void MobileNumberInput::tapped()
{
    click();
}

void MobileNumberInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        click();
        return;
    }
    const QString typed = event->text();
    if (!isReadonly() && !typed.isEmpty() && typed.at(0).isPrint() && !(m_callout && m_callout->isOpen())) {
        // Read before the text is appended: the first character queues the opening and later ones
        // just join it. Typing 1 and 2 before the editor appears gives "12" and a single
        // openEditor call.
        const bool queued = !m_typed.isEmpty();
        m_typed += typed;
        if (!queued)
            openLater([this] { openEditor(); });
        return;
    }
    MobileInputBase::keyPressEvent(event);
}

void MobileNumberInput::openEditor()
{
    // Emptied before the check below can return. Text left behind by a refused opening would make
    // the next key look already queued, and no editor would be requested.
    const QString typed = std::exchange(m_typed, QString());
    if (!editorMayOpen(m_callout))
        return;
    if (m_callout)
        m_callout->deleteLater();
    m_callout = new MobileNumberInputCallout(this);
    connect(m_callout, &MobileNumberInputCallout::closed, this, &MobileNumberInput::editorClosed);
    showEditor(m_callout.data());
    // The editor shows the number itself, every decimal of it, in the form
    // the user types it; no number shows an empty input.
    const QJsonValue current = data();
    const bool isNumber = current.isDouble() || (current.isString() && std::isfinite(jsonv::toNumber(current)));
    m_callout->setText(isNumber ? m_callout->formatter().editText(jsonv::toNumber(current)) : QString());
    if (!typed.isEmpty())
        m_callout->typeAhead(typed);
}

void MobileNumberInput::editorClosed(bool commit, const QVariant& data)
{
    // Uses the sender, as m_callout may already point to a newer editor. Once disconnected, a
    // repeated closed signal from the same editor commits nothing.
    if (auto* editor = qobject_cast<MobileNumberInputCallout*>(sender()))
        disconnect(editor, &MobileNumberInputCallout::closed, this, &MobileNumberInput::editorClosed);
    if (!commit)
        return;
    const double number = data.toDouble();
    if (!std::isfinite(number))
        return;
    // Comes before the change is raised, so that handlers find the new number in data, value and
    // label alike.
    setData(QJsonValue(number));
    setIsModified(true);
    emitChangeLater();
}

void MobileNumberInput::showValue()
{
    const QJsonValue current = data();
    // An unset or null value leaves the label empty, whereas false is a value and is shown as a
    // formatted 0.
    if (current.isUndefined() || current.isNull())
        textLabel()->clear();
    else
        textLabel()->setText(m_formatter.format(numberOf(current)));
    setValueDescription(textLabel()->text());
}

QJsonValue MobileNumberInput::serverValue() const
{
    // setData turns non-finite numbers into 0, so m_value can be non-finite only after setValue.
    if (!std::isfinite(value()))
        return QJsonValue(QJsonValue::Undefined);
    return value();
}
