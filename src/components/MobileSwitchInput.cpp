#include "components/MobileSwitchInput.h"

#include "components/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>

MobileSwitchInput::MobileSwitchInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_toggleSwitch(new ToggleSwitch(this))
{
    m_toggleSwitch->setObjectName(QStringLiteral("toggleSwitch"));
    textLabel()->hide();
    valueRow()->addStretch(1); // the toggle sits at the end of the row
    setAccessory(m_toggleSwitch);
    connect(m_toggleSwitch, &ToggleSwitch::clicked, this, &MobileSwitchInput::flipped);
    connect(this, &MobileInputBase::isReadonlyChanged, this,
            [this] { m_toggleSwitch->setEnabled(!isReadonly()); });
}

MobileSwitchInput::~MobileSwitchInput() = default;

void MobileSwitchInput::setData(const QJsonValue& value)
{
    MobileInputBase::setData(value);
    setSelected(value.isBool() ? value.toBool() : false);
}

void MobileSwitchInput::setSelected(bool selected)
{
    // An equal state also skips writeData, so data keeps what setData stored: null on a switch
    // that is off stays null, while null on one that is on becomes false.
    if (selected == m_selected)
        return;
    m_selected = selected;
    writeData(selected);
    m_toggleSwitch->setSelected(selected);
    Q_EMIT selectedChanged();
}

void MobileSwitchInput::setPrompt(const QString& prompt)
{
    MobileInputBase::setPrompt(prompt);
    m_toggleSwitch->setAccessibleName(prompt);
}

void MobileSwitchInput::flipped()
{
    if (isReadonly()) {
        // Not reachable through a disabled toggle; put it back all the same.
        m_toggleSwitch->setSelected(m_selected);
        return;
    }
    // The toggle holds the new state and m_selected still the old one, so setSelected sees a
    // difference and selectedChanged goes out before change().
    setData(m_toggleSwitch->isSelected());
    setIsModified(true);
    Q_EMIT change();
}

QJsonValue MobileSwitchInput::serverValue() const
{
    return selected();
}
