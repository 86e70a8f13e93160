#pragma once

#include "odoo/models/OdooField.h"
#include "odoo/services/view/OdooFieldInput.h"

#include <QJsonValue>
#include <functional>
#include <QPointer>
#include <QString>
#include <QWidget>

class HGradientRule;
class OdooViewLoad;
class IndicatorRequired;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
namespace platform {
class Popup;
}

// The base of every field widget: one field of one record with its label
// (`prompt`), value, help (`hint`), a required marker and a modified dot,
// and what the form engine needs to fill it, collect it and run its
// on_change.
//
// `data` holds the value, as a rule in the server's form (each widget says
// what it keeps). Setting it to a value that is not strictly equal to the
// stored one (another type, another value, another array or object content)
// stores it and emits dataChange(); subclasses override setData(), call the
// base first and then update their display. writeData() stores a value
// without dataChange (a widget's own value property changed).
//
// change() is emitted after the user changed the value through the editor or
// toggle, never after a fill or a programmatic write. A committed edit sets
// isModified, which sets the form loader's isDataModified.
//
// Parts, top to bottom: the prompt label with the required marker and the
// modified dot, the value row (the value label `textLabel`, and a lookup
// button or toggle that a subclass adds with setAccessory()), the hint
// label; a HGradientRule runs along the bottom edge, 10 units in from the
// sides, 1 unit above the bottom.
class MobileInputBase : public QWidget, public OdooFieldInput
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/view/OdooViewLoad.h")
    Q_PROPERTY(uint modifiedIndicatorColor READ modifiedIndicatorColor WRITE setModifiedIndicatorColor NOTIFY
                   modifiedIndicatorColorChanged)
    Q_PROPERTY(OdooViewLoad* oeViewLoader READ oeViewLoader WRITE setOeViewLoader)
    Q_PROPERTY(QJsonValue readonly READ readonly WRITE setReadonly)
    Q_PROPERTY(bool isRequired READ isRequired WRITE setIsRequired NOTIFY isRequiredChanged)
    Q_PROPERTY(bool isReadonly READ isReadonly WRITE setIsReadonly NOTIFY isReadonlyChanged)
    Q_PROPERTY(bool isModified READ isModified WRITE setIsModified NOTIFY isModifiedChanged)
    Q_PROPERTY(QJsonValue oeData READ oeData WRITE setOeData)
    Q_PROPERTY(OdooField* oeFieldInfo READ oeFieldInfo WRITE setOeFieldInfo)
    Q_PROPERTY(QJsonValue data READ data WRITE setData NOTIFY dataChange)
    Q_PROPERTY(QString oeName READ oeName WRITE setOeName NOTIFY oeNameChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt)

public:
    explicit MobileInputBase(QWidget* parent = nullptr);
    ~MobileInputBase() override;

    // Parts. The hint label, the modified dot and the required marker are
    // made when first set or asked for (most fields never show them); made
    // by a getter they are hidden.
    QLabel* hintLabel() const;
    QWidget* indicatorIsModified() const;
    IndicatorRequired* indicatorIsRequired() const;
    QLabel* promptLabel() const { return m_promptLabel; }
    QLabel* textLabel() const { return m_textLabel; }
    HGradientRule* bottomRule() const { return m_rule; }

    // The fill of the modified dot, an RGB colour (0xFFCC00 at first).
    uint modifiedIndicatorColor() const { return m_modifiedIndicatorColor; }
    void setModifiedIndicatorColor(uint rgb);

    // The loader of the enclosing form (the builder gives it to one2many
    // widgets, which hand it to their line dialogs). Not owned.
    OdooViewLoad* parentViewLoader() const;
    void setParentViewLoader(OdooViewLoad* loader);

    // The field node's on_change expression, "method(arg, ...)", or "".
    QString on_change() const { return m_on_change; }
    void setOn_change(const QString& expression) { m_on_change = expression; }

    // The form's loader: a widget that becomes modified sets its
    // isDataModified. Not owned.
    OdooViewLoad* oeViewLoader() const;
    void setOeViewLoader(OdooViewLoad* loader);

    // The field's readonly domain, evaluated by the loader at each fill;
    // Undefined while there is none.
    QJsonValue readonly() const override { return m_readonly; }
    void setReadonly(const QJsonValue& domain) { m_readonly = domain; }

    bool isRequired() const override { return m_isRequired; }
    void setIsRequired(bool required) override;

    // The widget refuses editing; each widget says how.
    bool isReadonly() const { return m_isReadonly; }
    void setIsReadonly(bool readonly) override;

    // Marked as a required field without a value (the prompt shows in
    // red) by the form's check before a save; the user's next change of
    // the value clears it.
    bool isInvalid() const { return m_isInvalid; }
    void setIsInvalid(bool invalid) override;

    // The user or an on_change reply changed the value since the last fill.
    bool isModified() const override { return m_isModified; }
    void setIsModified(bool modified) override;

    // The whole record the value came from.
    QJsonValue oeData() const override { return m_oeData; }
    void setOeData(const QJsonValue& record) override { m_oeData = record; }

    // The field descriptor; an empty one (owned by the widget) until set.
    // The descriptor given is not owned.
    OdooField* oeFieldInfo() const;
    void setOeFieldInfo(OdooField* field);

    QJsonValue data() const { return m_data; }
    void setData(const QJsonValue& value) override;

    QString oeName() const override { return m_oeName; }
    void setOeName(const QString& name);

    QString hint() const { return m_hint; }
    void setHint(const QString& hint);

    QString prompt() const { return m_prompt; }
    virtual void setPrompt(const QString& prompt);

    // The widget's value for a domain text (fillDomainValues): "" but for
    // the many2one widget.
    virtual QString getValue() const;

    // The form engine's questions (OdooFieldInput), answered for a widget
    // of no particular kind; the subclasses override what differs.
    // Saved: nothing.
    QJsonValue serverValue() const override;
    // As an on_change argument: the first element of a list value (a
    // selection's [key, label] pair gives its key), false for none.
    QJsonValue onChangeArgument() const override;
    // An on_change reply's value goes to setData.
    void fillOnChange(const QJsonValue& value) override;
    // For the modifiers: serverValue(), else data; nothing before any fill.
    QJsonValue modifierValue() const override;
    void setShownInForm(bool shown) override;

Q_SIGNALS:
    // The user changed the value (editor commit or toggle).
    void change();
    // data was set to a value not strictly equal to the one stored.
    void dataChange();
    void modifiedIndicatorColorChanged();
    void isRequiredChanged();
    void isReadonlyChanged();
    void isModifiedChanged();
    void oeNameChanged();

protected:
    // Stores value as data without dataChange.
    void writeData(const QJsonValue& value) { m_data = value; }
    // data as a text field sends it: a text as it is, false for none, any
    // other value as text.
    QJsonValue dataAsServerText() const;
    // The descriptor changed (set or replaced); subclasses that depend on
    // it (digits, selection, field type) update here.
    virtual void fieldInfoChanged();
    // Puts a control at the end of the value row (a lookup button, a toggle).
    void setAccessory(QWidget* accessory);
    // The value as an assistive tool reads it (the shown value, or what
    // stands for a hidden one): the description of the field widget, of
    // its value label and of its accessory.
    void setValueDescription(const QString& text);
    QHBoxLayout* valueRow() const { return m_valueRow; }
    // Emits change() on the next frame.
    void emitChangeLater();
    // Opens `open` on the next frame; the text and number widgets' tap.
    void openLater(std::function<void()> open);
    // Whether the field's editor may open now: the field is not read-only
    // and editor (null while none is made) is not open already.
    bool editorMayOpen(const platform::Popup* editor) const;
    // Opens a field's editor (a pop-up with a prompt and a hint) over the
    // application, modal, with the field's prompt and hint.
    template <typename Editor>
    void showEditor(Editor* editor)
    {
        editor->open(application(), true);
        editor->setPrompt(prompt());
        editor->setHint(hint());
    }

    // The main window the editors open over (null without one).
    static QWidget* application();

    // A press and release on the widget that did not move (a drag that
    // scrolls the form is no tap). Does nothing here.
    virtual void tapped();

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateAccessibleName();
    // Puts a part made on demand among the children where it would have
    // been made with the others: before `next`.
    void placeBefore(QWidget* part, QWidget* next);

    mutable QLabel* m_hintLabel;
    mutable QWidget* m_indicatorIsModified;
    mutable IndicatorRequired* m_indicatorIsRequired;
    QLabel* m_promptLabel;
    QLabel* m_textLabel;
    HGradientRule* m_rule;
    QVBoxLayout* m_column;
    QHBoxLayout* m_topRow;
    QHBoxLayout* m_valueRow;
    QPointer<QWidget> m_accessory;
    QPoint m_pressAt;
    bool m_pressed = false;

    uint m_modifiedIndicatorColor = 0xFFCC00;
    QPointer<QObject> m_parentViewLoader; // an OdooViewLoad
    QString m_on_change;
    QPointer<QObject> m_oeViewLoader; // an OdooViewLoad
    QJsonValue m_readonly = QJsonValue::Undefined;
    bool m_isRequired = false;
    bool m_isReadonly = false;
    bool m_isModified = false;
    bool m_isInvalid = false;
    QJsonValue m_oeData = QJsonValue::Undefined;
    OdooField* m_emptyField;
    QPointer<OdooField> m_oeFieldInfo;
    QJsonValue m_data = QJsonValue::Undefined;
    QString m_oeName;
    QString m_hint;
    QString m_prompt;
};
