/*
 * Turns each click of the button into an odooButtonClick event on its parent container; a button
 * without a parent raises nothing.
 */
#include "odoo/OdooButton.h"

#include "odoo/OdooButtonClickEvent.h"

OdooButton::OdooButton(QWidget* parent)
    : BaseButton(parent)
{
    QFont f = font();
    f.setWeight(QFont::Normal);
    setFont(f);
    connect(this, &platform::Button::clicked, this, &OdooButton::raiseClick);
}

OdooButton::~OdooButton() = default;

void OdooButton::raiseClick()
{
    if (QWidget* container = parentWidget())
        OdooButtonClickEvent::dispatch(this, container);
}
