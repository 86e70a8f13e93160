#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <functional>

class BaseButton;
class MobileInputBase;
class OdooFieldInput;
class OdooDataset;
class OdooFieldCollection;
class OdooViewArch;
class QTimer;

// One view of one model (a form view unless told otherwise), fetched from
// the server or, on 6.1, from the view cache of Main, turned into its field
// names, field descriptors and architecture tree.
//
// load() returns at once; the outcome is oeResult or oeError, with every
// member in place when it is emitted. A cache hit emits oeResult before
// load() returns, so owners connect first. Every reply with a result is
// written to the cache (on every version; 7.0 and 8.0 never read it), keyed
// by model, view id, view type and the toolbar flag, so that a view loaded
// without its toolbar never answers a load that asks for it.
//
// The form built from the view registers its field widgets and buttons here
// (addFieldWidget, addButton); updateData fills them from a record and
// evaluates their modifiers against it, getModifiedData collects the values
// to send back.
class OdooViewLoad : public OdooService
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooFieldCollection.h")
    Q_MOC_INCLUDE("odoo/models/OdooViewArch.h")
    Q_MOC_INCLUDE("odoo/services/dataset/OdooDataset.h")
    Q_PROPERTY(OdooViewArch* arch READ arch NOTIFY archChanged)
    Q_PROPERTY(bool isDataModified READ isDataModified WRITE setIsDataModified NOTIFY isDataModifiedChanged)
    Q_PROPERTY(QString model READ model NOTIFY modelChanged)
    Q_PROPERTY(quint32 view_id READ view_id NOTIFY view_idChanged)
    Q_PROPERTY(QString view_type READ view_type NOTIFY view_typeChanged)
    Q_PROPERTY(QJsonValue toolbar READ toolbar NOTIFY toolbarChanged)
    Q_PROPERTY(QJsonArray toolbarAction READ toolbarAction NOTIFY toolbarChanged)
    Q_PROPERTY(QJsonArray toolbarPrint READ toolbarPrint NOTIFY toolbarChanged)
    Q_PROPERTY(OdooDataset* oeDataset READ oeDataset WRITE setOeDataset NOTIFY oeDatasetChanged)
    Q_PROPERTY(QStringList fieldNames READ fieldNames NOTIFY fieldNamesChanged)
    Q_PROPERTY(OdooFieldCollection* fields READ fields CONSTANT)
    Q_PROPERTY(QStringList visibleFields READ visibleFields NOTIFY visibleFieldsChanged)

public:
    explicit OdooViewLoad(QObject* parent = nullptr);
    ~OdooViewLoad() override;

    // Asks for the view; status "Loading view...". On 6.1 with useCache a
    // cached view answers at once. The context sent is a copy of context (an
    // empty one when it is none) merged with the session's user context, the
    // user's winning. Nothing else is added: a screen that works for a list
    // passes the list's context itself.
    Q_INVOKABLE void load(const QString& model, quint32 view_id = 0, const QString& view_type = QStringLiteral("form"),
                          bool toolbar = true, bool useCache = true, const QJsonValue& context = QJsonValue::Undefined);

    // The root of the last view's tree; a reply without an architecture keeps
    // the tree before it.
    OdooViewArch* arch() const { return m_arch; }

    // Set by the field widgets of this loader when the user changes one;
    // only the owner resets it.
    bool isDataModified() const { return m_isDataModified; }
    void setIsDataModified(bool modified);

    QString model() const { return m_model; }
    quint32 view_id() const { return m_view_id; }
    QString view_type() const { return m_view_type; }

    // The reply's toolbar as the server sent it, and its "action" and
    // "print" entries (kept until a reply brings another toolbar).
    QJsonValue toolbar() const { return m_toolbar; }
    QJsonArray toolbarAction() const { return m_toolbarAction; }
    QJsonArray toolbarPrint() const { return m_toolbarPrint; }

    // The record set of the form this loader serves; set by its owner, read
    // by on_change. Not owned.
    OdooDataset* oeDataset() const;
    void setOeDataset(OdooDataset* dataset);

    // The view's field names in the order of the reply's "fields" (a JSON
    // object: the order of its keys in the reply's text; a view from the
    // cache keeps the order of the reply it came from), and one descriptor
    // per name, in the same order.
    QStringList fieldNames() const { return m_fieldNames; }
    OdooFieldCollection* fields() const { return m_fields; }

    // The names of the architecture's field nodes: for a form every field
    // node below the root's children, depth first, a node's own name before
    // those below it (fields standing directly under the root are not
    // listed); for a tree every child of the root with a name; nothing for
    // other view types.
    QStringList visibleFields() const { return m_visibleFields; }
    static QStringList collectVisibleFields(const QJsonValue& root, const QString& view_type);

    // For an owner that shows a view it got elsewhere (the form dialog): the
    // model the form's requests name, and the view's field names, visible
    // field names and tree (owned by the loader from then on; the tree
    // before it is deleted).
    void setModel(const QString& model);
    void setFieldNames(const QStringList& names);
    void setVisibleFields(const QStringList& names);
    void setArch(OdooViewArch* arch);

    // The view type under which a view goes into (and comes out of) the cache
    // of Main: the view type itself when the toolbar was asked for, else the
    // view type marked as toolbar-less.
    static QString cacheViewType(const QString& view_type, bool toolbar);

    // names in the order that order gives them, those it lacks after them
    // in their own order.
    static QStringList inReplyOrder(const QStringList& names, const QStringList& order);

    // The field widgets made for this loader's form, in the order they were
    // added, and its buttons. A processed reply empties both lists; the
    // widgets themselves belong to the form.
    QList<MobileInputBase*> visibleFieldsUI() const;
    QList<BaseButton*> availableButtons() const;

    // Registers a field widget with the modifiers of its view node (as
    // OdooDomain::modifiersOf gives them: "invisible", "readonly" and
    // "required", each a flag or a domain), which every fill evaluates
    // against the record.
    void addFieldWidget(MobileInputBase* widget, const QJsonObject& modifiers = QJsonObject());
    QJsonObject fieldModifiers(const MobileInputBase* widget) const;
    // Registers a form button. Its properties "oeStates" (the comma-separated
    // states it shows in) and "oeModifiers" (the node's modifiers, a JSON
    // text or a record) decide at each fill whether it shows.
    void addButton(BaseButton* button);

    // Shows record in the form; record itself is not changed.
    // Field widgets whose field is a member of record: oeData becomes the
    // record, data its value, isModified the modified flag. Widgets whose
    // field the record lacks keep their value. The record's members are
    // kept for formRecord (a fill adds to and replaces those of the fills
    // before), and then the modifiers of every widget and button are
    // evaluated again (applyModifiers).
    Q_INVOKABLE void updateData(const QJsonObject& record, bool modified = false);

    // A form built out of sight: reveal shows it. The form is shown at the
    // end of the first fill, so that it is laid out once and with its
    // values, or after kRevealDelayMs when no record comes sooner (a slow
    // or failed read leaves no form unseen). A later hold shows the form of
    // the one before first.
    static constexpr int kRevealDelayMs = 400;
    void holdUntilFilled(std::function<void()> reveal);
    // Shows a held form now (nothing when none is held).
    void revealForm();

    // The record as the form holds it now: the members of the records
    // filled in since the view was processed, each field with a widget
    // replaced by that widget's current value as a domain compares it (a
    // many2one its id, a selection its key, a date its server text, the
    // lines of an x2many the ids of its lines, a new line counting as 0).
    // A widget that was never filled adds nothing.
    QJsonObject formRecord() const;

    // Evaluates the modifiers of every widget and button against
    // formRecord(); fields the record lacks count as false. Runs at every
    // fill, after each user change of a widget of this loader, and after
    // each on_change reply.
    // Buttons: one without states, or whose states (each part trimmed)
    // include the record's state, is shown 48 units high, any other hidden
    // with height 0; on 7.0 and 8.0 an "invisible" modifier that holds for
    // the record hides it as well.
    // Field widgets (a flag stays what it is): readonly sets isReadonly (a
    // widget without a readonly modifier evaluates its own readonly domain,
    // when it has one), required sets isRequired, invisible hides the
    // widget.
    Q_INVOKABLE void applyModifiers();

    // The widgets of required fields (as the modifiers say for formRecord()
    // now) that are shown and hold no value: false, no text, no choice, no
    // date, no lines. Every widget is marked (isInvalid) by whether it is
    // one of them.
    QList<MobileInputBase*> checkRequired();

    // The values to send, keyed by field name: of the modified widgets, or of
    // every widget when all is set; a later widget of a name wins. Each
    // widget gives its serverValue() (see collectedValue); Undefined gives none.
    Q_INVOKABLE QJsonObject getModifiedData(bool all = false) const;

    // What a widget sends (its serverValue()), by its class and the classes
    // derived from it: MobileTextInput and
    // MobileImageInput their data as text (false while it holds no text),
    // MobileNumberInput its value (never NaN or an infinity: nothing then),
    // MobileM2OInput its selectedID (false for 0), MobileO2MInput its
    // oeO2MData command list, MobileSelectionInput its key as the server
    // typed it, MobileDateInput its server value ("yyyy-MM-dd" for a date
    // field, UTC "yyyy-MM-dd HH:mm:ss" for a datetime, false without one),
    // MobileSwitchInput its state. Undefined for a widget of none of them.
    static QJsonValue collectedValue(const MobileInputBase* widget);

Q_SIGNALS:
    void archChanged();
    void isDataModifiedChanged();
    void modelChanged();
    void view_idChanged();
    void view_typeChanged();
    void toolbarChanged();
    void oeDatasetChanged();
    void fieldNamesChanged();
    void visibleFieldsChanged();
    // A held form was shown.
    void formRevealed();

protected:
    // Takes in one reply (from the network or the cache): fields, tree,
    // toolbar. The reply's result may have its XML arch replaced by the
    // tree. Returns false when the arch was no readable XML.
    virtual bool processReply(QJsonObject& reply);
    // Empties the lists the next view fills (the widget lists included).
    virtual void clearView();

private:
    void onReply(const QJsonObject& reply);

    OdooViewArch* m_arch = nullptr;
    bool m_isDataModified = false;
    QString m_model;
    quint32 m_view_id = 0;
    QString m_view_type;
    bool m_toolbarFlag = true;
    QJsonValue m_toolbar = QJsonValue::Undefined;
    QJsonArray m_toolbarAction;
    QJsonArray m_toolbarPrint;
    QPointer<OdooDataset> m_oeDataset;
    // A field widget of the form (valid while guard is), as the engine asks
    // it, and the modifiers of its node.
    struct FieldEntry
    {
        QPointer<QObject> guard;
        MobileInputBase* widget = nullptr;
        OdooFieldInput* input = nullptr;
        QJsonObject modifiers;
    };
    QList<FieldEntry> m_widgets;
    // A button of the form (valid while guard is) and how it is shown or hidden.
    struct ButtonEntry
    {
        QPointer<QObject> guard;
        BaseButton* button = nullptr;
        std::function<void(bool shown)> show;
    };
    QList<ButtonEntry> m_buttons;
    QStringList m_fieldNames;
    OdooFieldCollection* m_fields;
    QStringList m_visibleFields;
    QJsonObject m_record;
    // The keys of the reply's fields, in the order of the reply's text.
    QStringList m_fieldOrder;
    std::function<void()> m_reveal;
    QTimer* m_revealTimer = nullptr;
};
