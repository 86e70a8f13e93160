#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class MobileInputBase;
class OdooDatasetOnChange;
class OdooField;
class OdooFieldCollection;
class OdooViewLoad;
class QWidget;

// One node of a view's architecture tree, built with every node below it
// from the plain node tree ({tag, attrs, children}: what server 6.1 sends and
// what XML2JSON makes of the XML of 7.0 and 8.0) together with the view's
// field descriptors, so that each field node carries its field's descriptor.
//
// A text entry of the tree (and the empty text XML2JSON gives for a bare
// element) becomes a node without tag, attributes or children.
//
// The tree is a plain structure: the form builder walks children() and reads
// tag(), attrs() and field() to make a form's widgets, and records on each
// node it builds from the loader it builds for (setLoader). Each node owns
// its children.
//
// The form builder: getView() makes the widgets of a node's children, one
// field widget per field node (created by class name from the widget table,
// fieldWidgetClass), one OdooButton per button node, a title or a rule per
// separator and one OdooPagePanel per notebook page. Containers, groups,
// sheets, headers, footers and HTML-like elements are walked in place;
// inline views of x2many fields are not. Each node runs the on_change of
// the field widgets it built: after a user change it calls the server's
// on_change method with arguments taken from the form and writes the reply
// into the form.
class OdooViewArch : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/models/OdooField.h")
    Q_MOC_INCLUDE("odoo/services/view/OdooViewLoad.h")
    Q_PROPERTY(QJsonObject attrs READ attrs NOTIFY attrsChanged)
    Q_PROPERTY(QList<OdooViewArch*> children READ children NOTIFY childrenChanged)
    Q_PROPERTY(QString tag READ tag NOTIFY tagChanged)
    Q_PROPERTY(OdooField* field READ field NOTIFY fieldChanged)
    Q_PROPERTY(OdooViewLoad* parent READ parentLoader CONSTANT)
    Q_PROPERTY(OdooViewLoad* loader READ loader WRITE setLoader NOTIFY loaderChanged)

public:
    static inline const QString BUTTON = QStringLiteral("button");
    static inline const QString FIELD = QStringLiteral("field");
    static inline const QString GROUP = QStringLiteral("group");
    static inline const QString NOTEBOOK = QStringLiteral("notebook");
    static inline const QString PAGE = QStringLiteral("page");
    static inline const QString FORM = QStringLiteral("form");
    static inline const QString FILTER = QStringLiteral("filter");
    static inline const QString SEPARATOR = QStringLiteral("separator");
    static inline const QString NEWLINE = QStringLiteral("newline");
    static inline const QString HEADER = QStringLiteral("header");
    static inline const QString SHEET = QStringLiteral("sheet");
    static inline const QString DIV = QStringLiteral("div");

    // Builds the node of `node` and, recursively, all nodes below it. For a
    // field node with a name, field() is the descriptor of that name in
    // fields (the last one when names repeat), or null. fields is not owned;
    // field() follows a descriptor only while it lives. parentLoader is the
    // loader of the form that encloses this tree (the trees of a form
    // dialog have one), given to every node.
    // Nodes deeper than maxDepth (the root is level 1) are not built: their
    // parent at level maxDepth has no children. Loaders refuse such trees
    // beforehand (treeDepth).
    OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader = nullptr,
                 QObject* parent = nullptr);
    ~OdooViewArch() override;

    // The deepest level of a plain node tree that a view may have.
    static constexpr int maxDepth = 256;
    // The levels of records nested through "children" in a plain node tree
    // (0 for a text entry, 1 for a record without child records), counted
    // without recursion and no further than limit + 1.
    static int treeDepth(const QJsonValue& node, int limit = maxDepth);

    QJsonObject attrs() const { return m_attrs; }
    // One attribute as text ("" when absent; a 6.1 literal domain is not text).
    QString attr(const QString& name) const;
    QList<OdooViewArch*> children() const { return m_children; }
    // "" for a text entry and for a root converted by XML2JSON.
    QString tag() const { return m_tag; }
    // Null when the node is no field node or its descriptor is gone.
    OdooField* field() const;

    // The loader of the enclosing form; null but in a form dialog's tree.
    OdooViewLoad* parentLoader() const;
    // The loader the form builder last built this node's children for.
    OdooViewLoad* loader() const;
    void setLoader(OdooViewLoad* loader);

    // Builds the widgets of this node's children: fields, buttons and
    // separators into rowContainer when one is given, else into container;
    // notebook page panels always into container. Every field widget is
    // appended to the loader's visibleFieldsUI, every button to its
    // availableButtons. `node` has no effect (callers pass this node or its
    // parent). Each call builds a new set of widgets.
    //
    // A field widget gets: oeViewLoader (loader); its on_change text, and
    // this node listening for its change(), when the node has one; the
    // node's modifiers (modifiersOf), applied for a record not read yet;
    // oeFieldInfo, prompt (the descriptor's label), oeName, hint (its help);
    // parentViewLoader for a one2many field; for a many2one field the
    // node's domain: a list as superDomain, a domain expression as
    // superDomain_string. A field node whose name has no descriptor builds
    // nothing.
    void getView(OdooViewLoad* loader, OdooViewArch* node, QWidget* container, QWidget* rowContainer = nullptr);
    // getView() for a whole form: container and rowContainer are kept
    // hidden while the widgets are made and shown again afterwards, so the
    // form is laid out once, whole, rather than widget by widget as each
    // widget comes into a shown container.
    void buildForm(OdooViewLoad* loader, QWidget* container, QWidget* rowContainer = nullptr);

    // The registered class name of the field widget for a field type.
    static QString fieldWidgetClass(const QString& fieldType);

    // A parsed on_change attribute, "method(word, word, ...)": the method
    // (the text before the first "("; "" means nothing is sent) and the
    // argument words (the text after the first "(" up to a second "(", its
    // first ")" removed, split at "," and trimmed; none without "(").
    struct OnChangeCall
    {
        QString method;
        QStringList words;
    };
    static OnChangeCall parseOnChange(const QString& expression);

    // The arguments of an on_change call, one per word, never fewer, so
    // that the later arguments keep their places:
    // - a field name of the form: the value of the widget of that name
    //   (source when it has the name, else the first one): for a many2one
    //   its selectedID; for a one2many or many2many its lines as commands
    //   (MobileO2MInput::onChangeValue); otherwise the first element of a
    //   list value (a selection's [key, label] pair gives its key), false
    //   for none;
    // - "parent.<name>": the same for the enclosing form (parentLoader);
    // - "context": the compound context of the enclosing form's record when
    //   parentLoader has its record set (oeDataset);
    // - a literal (True, False, None, a number, a quoted text): its value;
    // - another word with a ".": its part before the first "." as text;
    // - anything else, and every word above that finds nothing: false.
    QJsonArray onChangeArguments(const QStringList& words, const MobileInputBase* source = nullptr) const;

    // An on_change attribute that 8.0 sets on the fields feeding its new-API
    // onchange methods and computed fields ("1", or "true"): no method name,
    // the model's onchange runs the field's methods. Such a field calls
    // onchange on 8.0 and nothing on the versions before it.
    static bool isNewApiOnChange(const QString& expression);

    // The field_onchange argument of 8.0's onchange: every field node of
    // this tree, by name, with its on_change attribute ("" for none; the
    // first node of a name that has one wins), and the fields of the x2many
    // fields' sub-views as "<field>.<sub-field>".
    QJsonObject onChangeSpec() const;

    // The values argument of 8.0's onchange: every field of the loader's
    // form by name with its value as an on_change argument (source's value
    // for its own name), and "id", the record's id or false. In a line's
    // dialog (a parentLoader whose form has the one2many field of the
    // loader's model), the enclosing record's values, without that field,
    // go under the field's relation_field, as 8.0's web client sends them.
    QJsonObject onChangeValues(const MobileInputBase* source = nullptr) const;

    // For a new record just filled with its defaults: on 8.0, when the tree
    // has a field with a new-API on_change, calls onchange once without a
    // field name (every field's onchange runs) and applies the reply.
    void newRecordOnChange();

Q_SIGNALS:
    void attrsChanged();
    void childrenChanged();
    void tagChanged();
    void fieldChanged();
    void loaderChanged();

private:
    OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader,
                 QObject* parent, int depth);
    void buildField(OdooViewLoad* loader, OdooViewArch* child, QWidget* target);
    void buildButton(OdooViewLoad* loader, OdooViewArch* child, QWidget* target);
    void buildSeparator(OdooViewArch* child, QWidget* target);
    void buildNotebook(OdooViewLoad* loader, OdooViewArch* child, QWidget* container);
    QJsonValue wordValue(const QString& word, const MobileInputBase* source) const;
    QJsonValue compoundContext() const;
    void fieldChanged(MobileInputBase* widget);
    void sendNextOnChange();
    bool sendNewApiOnChange(const MobileInputBase* widget);
    void ensureOnChangeService();
    bool hasNewApiOnChange() const;
    void onChangeAnswered(bool result);
    void applyOnChangeResult(const QJsonValue& result);

    QJsonObject m_attrs;
    QList<OdooViewArch*> m_children;
    QString m_tag;
    QPointer<OdooField> m_field;
    QPointer<OdooViewLoad> m_parentLoader;
    QPointer<OdooViewLoad> m_loader;
    // The on_change requests of the widgets this node built, one at a time,
    // in the order of the changes.
    OdooDatasetOnChange* m_onChange = nullptr;
    QList<QPointer<MobileInputBase>> m_onChangeQueue;
    bool m_onChangeBusy = false;
    bool m_newRecordOnChange = false;
};
