#pragma once

#include "components/buttons/BaseButton.h"

// A filter button of the filter pop-up: a tap flips `selected` and emits
// toggleButtonClick(). While selected its skin shows the selected form of
// its state ("upAndSelected", "overAndSelected", ...) when the skin has
// one (the theme's FlatToggleButtonSkin), else "down". It is accessible as
// a check box named by its label.
class OdooToggleButton : public BaseButton
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected NOTIFY selectedChanged)

public:
    static constexpr const char* className = "co.velmarik.components.buttons::OdooToggleButton";

    explicit OdooToggleButton(QWidget* parent = nullptr);
    explicit OdooToggleButton(const QString& label, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    // Changes the state without toggleButtonClick.
    void setSelected(bool selected);

Q_SIGNALS:
    void selectedChanged();
    // The user tapped the button (selected has flipped).
    void toggleButtonClick();

protected:
    QString currentSkinState() const override;

private:
    bool m_selected = false;
};
