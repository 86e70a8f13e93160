#pragma once

#include "components/MobileInputBase.h"

class ToggleSwitch;

// The server-protocol switch of the settings screen: a toggle switch
// (`toggleSwitch`, drawn by OdooToggleSwitchHTTPSkin: "HTTPS" while on, "HTTP" while off) in place of the value
// label; on stands for "https", off for "http". The user's flip sets data
// to the new state, marks the widget modified and emits change() at once;
// the toggle is disabled while isReadonly. The form loader never collects
// it.
//
// `selected` is the state; after a fill it is the value when that is a
// flag, false for anything else. Setting it always writes the value and the
// toggle and notifies nothing.
class MobileSwitchHTTPInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ selected WRITE setSelected)

public:
    static constexpr const char* className = "co.velmarik.components::MobileSwitchHTTPInput";

    explicit MobileSwitchHTTPInput(QWidget* parent = nullptr);
    ~MobileSwitchHTTPInput() override;

    void setData(const QJsonValue& value) override;

    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    ToggleSwitch* toggleSwitch() const { return m_toggleSwitch; }

    void setPrompt(const QString& prompt) override;

private:
    void flipped();

    bool m_selected = false;
    ToggleSwitch* m_toggleSwitch;
};
