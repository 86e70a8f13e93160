/*
 * Holds one on/off state in three places: m_selected, the widget's data and the toggle. A fill and
 * a user's flip both run through setData into setSelected, which writes all three.
 */
#include "components/MobileSwitchHTTPInput.h"

#include "components/ToggleSwitch.h"
#include "skins/OdooToggleSwitchHTTPSkin.h"

#include <QHBoxLayout>
#include <QLabel>

MobileSwitchHTTPInput::MobileSwitchHTTPInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_toggleSwitch(new ToggleSwitch(this))
{
    m_toggleSwitch->setObjectName(QStringLiteral("toggleSwitch"));
    m_toggleSwitch->setSkinClass(QString::fromLatin1(OdooToggleSwitchHTTPSkin::className));
    textLabel()->hide();
    valueRow()->addStretch(1); // the toggle sits at the end of the row
    setAccessory(m_toggleSwitch);
    connect(m_toggleSwitch, &ToggleSwitch::clicked, this, &MobileSwitchHTTPInput::flipped);
    connect(this, &MobileInputBase::isReadonlyChanged, this,
            [this] { m_toggleSwitch->setEnabled(!isReadonly()); });
}

MobileSwitchHTTPInput::~MobileSwitchHTTPInput() = default;

void MobileSwitchHTTPInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    // Only a real flag can switch it on; even the text "https" gives off.
    setSelected(value.isBool() ? value.toBool() : false);
}

void MobileSwitchHTTPInput::setSelected(bool selected)
{
    m_selected = selected;
    // Replaces the value the base has just stored, so a fill with null leaves false in data.
    writeData(selected);
    m_toggleSwitch->setSelected(selected);
}

void MobileSwitchHTTPInput::setPrompt(const QString& prompt)
{
    MobileInputBase::setPrompt(prompt);
    m_toggleSwitch->setAccessibleName(prompt);
}

void MobileSwitchHTTPInput::flipped()
{
    if (isReadonly()) {
        // Not reachable through a disabled toggle; put it back all the same.
        m_toggleSwitch->setSelected(m_selected);
        return;
    }
    // Relies on the toggle having already flipped when clicked arrives. The data is written before
    // change(), so a listener reads the new state.
    setData(m_toggleSwitch->isSelected());
    setIsModified(true);
    Q_EMIT change();
}
