#include "components/MobileTextInput.h"

#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/models/OdooField.h"
#include "platform/Accessibility.h"
#include "platform/JsonValue.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

MobileTextInput::MobileTextInput(QWidget* parent)
    : MobileInputBase(parent)
{
    setFocusPolicy(Qt::TabFocus);
    platform::setAccessibleRole(this, QAccessible::Button);
}

MobileTextInput::~MobileTextInput() = default;

void MobileTextInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    if (value.isBool() && !value.toBool()) {
        setText(QString());
        writeData(value); // no text: the value stays false, not ""
    } else {
        setText(jsonv::toText(value));
    }
}

void MobileTextInput::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    showText();
    writeData(text);
    Q_EMIT textChanged();
}

void MobileTextInput::setDisplayAsPassword(bool password)
{
    m_displayAsPassword = password;
    if (password)
        textLabel()->setText(m_passwordPrompt);
}

bool MobileTextInput::isMultiline() const
{
    return oeFieldInfo()->type() == QLatin1String("text");
}

MobileTextInputCallout* MobileTextInput::callout() const
{
    return m_callout;
}

void MobileTextInput::click()
{
    openLater([this] { openEditor(); });
    Q_EMIT clicked();
}

void MobileTextInput::tapped()
{
    click();
}

void MobileTextInput::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        click();
        return;
    }
    MobileInputBase::keyPressEvent(event);
}

void MobileTextInput::openEditor()
{
    if (!editorMayOpen(m_callout))
        return;
    if (m_callout)
        m_callout->deleteLater();
    m_callout = new MobileTextInputCallout(this);
    m_callout->setMultiline(isMultiline());
    connect(m_callout, &MobileTextInputCallout::closed, this, &MobileTextInput::editorClosed);
    showEditor(m_callout.data());
    m_callout->setText(m_text);
    m_callout->setDisplayAsPassword(m_displayAsPassword);
    m_callout->setSoftKeyboardType(m_softKeyboardType);
}

void MobileTextInput::editorClosed(bool commit, const QVariant& data)
{
    // One editor commits at most once: later closed signals from it no longer arrive here.
    if (auto* editor = qobject_cast<MobileTextInputCallout*>(sender()))
        disconnect(editor, &MobileTextInputCallout::closed, this, &MobileTextInput::editorClosed);
    if (!commit)
        return;
    const QString typed = data.toString();
    // setText returns early on equal text, so data is written here; committing "" over a false
    // turns data into "".
    if (typed == m_text)
        writeData(typed);
    setText(typed);
    setIsModified(true);
    emitChangeLater();
}

void MobileTextInput::showText()
{
    if (!m_displayAsPassword)
        textLabel()->setText(m_text);
    else
        textLabel()->setText(m_text.isEmpty() ? m_passwordPrompt : passwordSetText);
    setValueDescription(m_displayAsPassword ? textLabel()->text() : m_text);
}

QJsonValue MobileTextInput::serverValue() const
{
    return dataAsServerText();
}
