#pragma once

#include "components/buttons/BaseButton.h"

// The commit button of the pop-ups. Captioned "OK" from the string bundle
// until its owner sets another label; no behaviour.
class OKButton : public BaseButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.buttons::OKButton";

    explicit OKButton(QWidget* parent = nullptr);
    ~OKButton() override;
};
