#pragma once

#include "components/buttons/BaseButton.h"

#include <QJsonValue>
#include <QString>

// A form button, built from a button node of a form view. It knows what the
// button stands for on the server and leaves what a click does to the
// screen or pop-up that holds the form: a click raises "odooButtonClick"
// (OdooButtonClickEvent) on the button's parent container, from where it
// bubbles up to that owner, which reads oeType and oeName.
//
// Whether it is shown is decided by the form's loader at each fill (states,
// modifiers). Its look is OdooButtonSkin (the theme's entry for the class),
// with the optional parts "iconDisplay" and "labelDisplay".
class OdooButton : public BaseButton
{
    Q_OBJECT
    Q_PROPERTY(QString oeName READ oeName WRITE setOeName)
    Q_PROPERTY(QString oeType READ oeType WRITE setOeType)
    Q_PROPERTY(QString oeStates READ oeStates WRITE setOeStates)
    Q_PROPERTY(QString oeModifiers READ oeModifiers WRITE setOeModifiers)
    Q_PROPERTY(QString oeSpecial READ oeSpecial WRITE setOeSpecial)
    Q_PROPERTY(QJsonValue data READ data WRITE setData)

public:
    static constexpr const char* className = "co.velmarik.odoo::OdooButton";

    explicit OdooButton(QWidget* parent = nullptr);
    ~OdooButton() override;

    // The node's name: a method name ("object"), an action id ("action") or
    // a workflow signal (no type).
    QString oeName() const { return m_oeName; }
    void setOeName(const QString& name) { m_oeName = name; }

    // The node's type: "object", "action", or "" for a workflow signal.
    QString oeType() const { return m_oeType; }
    void setOeType(const QString& type) { m_oeType = type; }

    // The node's states: the comma-separated record states it is shown in.
    QString oeStates() const { return m_oeStates; }
    void setOeStates(const QString& states) { m_oeStates = states; }

    // The node's modifiers, as the JSON text the view gives.
    QString oeModifiers() const { return m_oeModifiers; }
    void setOeModifiers(const QString& modifiers) { m_oeModifiers = modifiers; }

    // The node's special attribute: "cancel" for a dialog form's button
    // that closes the dialog and runs nothing on the server.
    QString oeSpecial() const { return m_oeSpecial; }
    void setOeSpecial(const QString& special) { m_oeSpecial = special; }

    // Free for the owner; empty after the build.
    QJsonValue data() const { return m_data; }
    void setData(const QJsonValue& data) { m_data = data; }

private:
    void raiseClick();

    QString m_oeName;
    QString m_oeType;
    QString m_oeStates;
    QString m_oeModifiers;
    QString m_oeSpecial;
    QJsonValue m_data = QJsonValue::Undefined;
};
