#include "odoo/services/view/OdooViewLoad.h"

// The members of OdooViewLoad that take a form's widgets: a field widget
// goes into the engine's list as its OdooFieldInput, a button with the way
// it is shown and hidden.

#include "components/MobileInputBase.h"
#include "components/buttons/BaseButton.h"
#include "platform/Units.h"

void OdooViewLoad::addFieldWidget(MobileInputBase* widget, const QJsonObject& modifiers)
{
    if (!widget)
        return;
    m_widgets.append(FieldEntry{widget, widget, widget, modifiers});
    // A user's change may open, lock or show other fields.
    connect(widget, &MobileInputBase::change, this, &OdooViewLoad::applyModifiers, Qt::UniqueConnection);
}

void OdooViewLoad::addButton(BaseButton* button)
{
    if (!button)
        return;
    m_buttons.append(ButtonEntry{button, button, [button](bool shown) {
                                     button->setFixedHeight(shown ? platform::dpi(48) : 0);
                                     button->setVisible(shown);
                                 }});
}

QJsonValue OdooViewLoad::collectedValue(const MobileInputBase* widget)
{
    return widget ? widget->serverValue() : QJsonValue(QJsonValue::Undefined);
}
