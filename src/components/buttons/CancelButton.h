#pragma once

#include "components/buttons/BaseButton.h"

// The cancel button of the pop-ups. Captioned "Cancel" from the string
// bundle until its owner sets another label; no behaviour.
class CancelButton : public BaseButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.buttons::CancelButton";

    explicit CancelButton(QWidget* parent = nullptr);
    ~CancelButton() override;
};
