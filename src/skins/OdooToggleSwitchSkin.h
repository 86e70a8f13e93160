#pragma once

#include "platform/Skin.h"

class ToggleSwitch;

// The skin of the field widgets' toggle switch (a ToggleSwitch host): a
// rounded track with a round thumb and two labels that slide with the
// thumb: "YES" on the side shown while the switch is on, "NO" on the side
// shown while it is off. Subclasses change the two labels.
class OdooToggleSwitchSkin : public platform::Skin
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.skins::OdooToggleSwitchSkin";

    explicit OdooToggleSwitchSkin(QWidget* parent = nullptr);
    ~OdooToggleSwitchSkin() override;

    // The label of the on side and of the off side.
    QString selectedLabel() const { return m_selectedLabel; }
    QString deselectedLabel() const { return m_deselectedLabel; }
    // The label the switch shows now (by the host's state).
    QString shownLabel() const;

    QSize sizeHint() const override;

protected:
    OdooToggleSwitchSkin(const QString& selectedLabel, const QString& deselectedLabel, QWidget* parent);

    void applyState(const QString& state) override;
    void hostChanged(QWidget* previous, QWidget* current) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ToggleSwitch* host() const;

    QString m_selectedLabel;
    QString m_deselectedLabel;
    bool m_disabled = false;
};
