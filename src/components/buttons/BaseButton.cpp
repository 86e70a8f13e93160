#include "components/buttons/BaseButton.h"

BaseButton::BaseButton(QWidget* parent)
    : BaseButton(QString(), parent)
{
}

BaseButton::BaseButton(const QString& label, QWidget* parent)
    : platform::Button(label, parent)
{
}

BaseButton::~BaseButton() = default;
