#pragma once

#include <QJsonValue>
#include <QString>

// What the form engine asks of a field widget of a form: its name, the
// record it was filled from, its value as the server takes it, as an
// on_change argument and as the view's modifiers compare it, and its flags.
// The form loader and the on_change requests ask only this; the field
// widgets (MobileInputBase and its subclasses) answer it, each class for its
// own kind of value, a subclass with the answers of its base unless it
// overrides them.
class OdooFieldInput
{
public:
    virtual QString oeName() const = 0;
    // The record the widget was last filled from.
    virtual QJsonValue oeData() const = 0;
    virtual void setOeData(const QJsonValue& record) = 0;
    // Fills the widget with a value of a read record.
    virtual void setData(const QJsonValue& value) = 0;

    // The value the form sends for the field when it saves; Undefined sends
    // nothing.
    virtual QJsonValue serverValue() const = 0;
    // The value as an on_change argument and in 8.0's onchange values.
    virtual QJsonValue onChangeArgument() const = 0;
    // Takes a value of an on_change reply.
    virtual void fillOnChange(const QJsonValue& value) = 0;
    // The value the view's modifier domains and the required check compare;
    // Undefined while the widget holds no value.
    virtual QJsonValue modifierValue() const = 0;

    virtual bool isModified() const = 0;
    virtual void setIsModified(bool modified) = 0;
    // The field's own readonly domain (a 6.1 field attribute), Undefined for none.
    virtual QJsonValue readonly() const = 0;
    virtual void setIsReadonly(bool readonly) = 0;
    virtual bool isRequired() const = 0;
    virtual void setIsRequired(bool required) = 0;
    virtual void setIsInvalid(bool invalid) = 0;
    // Shows or hides the widget in its form (a widget outside any container
    // stays as it is).
    virtual void setShownInForm(bool shown) = 0;

protected:
    ~OdooFieldInput() = default;
};
