#pragma once

#include "components/buttons/BaseButton.h"

// The back button of the action bar. It has a look of its own (a back
// arrow, no caption) and no behaviour: the screen that places it pops
// itself when it is tapped.
class NavBackButton : public BaseButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.buttons::NavBackButton";

    explicit NavBackButton(QWidget* parent = nullptr);
    ~NavBackButton() override;
};
