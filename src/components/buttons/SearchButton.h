#pragma once

#include "components/buttons/BaseButton.h"

// The action bar button that opens the search pop-up. A look of its own (a
// magnifier, no caption), no behaviour.
class SearchButton : public BaseButton
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.buttons::SearchButton";

    explicit SearchButton(QWidget* parent = nullptr);
    ~SearchButton() override;
};
