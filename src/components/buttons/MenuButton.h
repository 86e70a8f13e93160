#pragma once

#include "components/buttons/BaseButton.h"

// The action bar button that opens the navigation drawer. A look of its own
// (three bars, no caption), no behaviour.
class MenuButton : public BaseButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.buttons::MenuButton";

    explicit MenuButton(QWidget* parent = nullptr);
    ~MenuButton() override;
};
