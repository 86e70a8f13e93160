#pragma once

#include "components/MobileInputBase.h"

class ToggleSwitch;

// The boolean field widget: a toggle switch (`toggleSwitch`, drawn by
// OdooToggleSwitchSkin: "YES" while on, "NO" while off) in place of the value label. The user's flip sets data
// to the new state, marks the widget modified and emits change() at once;
// the toggle is disabled while isReadonly.
//
// `selected` is the state; after a fill it is the value when that is a
// flag, false for anything else.
class MobileSwitchInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    static constexpr const char* className = "co.velmarik.components::MobileSwitchInput";

    explicit MobileSwitchInput(QWidget* parent = nullptr);
    ~MobileSwitchInput() override;

    void setData(const QJsonValue& value) override;

    bool selected() const { return m_selected; }
    // A different flag is stored, written as the value (without
    // dataChange), shown on the toggle and notified.
    void setSelected(bool selected);

    ToggleSwitch* toggleSwitch() const { return m_toggleSwitch; }

    void setPrompt(const QString& prompt) override;

    // Whether the switch is on.
    QJsonValue serverValue() const override;

Q_SIGNALS:
    void selectedChanged();

private:
    void flipped();

    bool m_selected = false;
    ToggleSwitch* m_toggleSwitch;
};
