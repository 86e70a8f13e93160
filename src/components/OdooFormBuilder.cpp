/*
 * Turns a parsed form description into widgets and keeps on_change traffic running between those
 * widgets and the server. getView walks the tree and hands each field and button it builds to the
 * loader, whose list of fields is what the on_change half later reads from and writes to. A change
 * in a field that has an on_change joins a queue; sending collects the current values through the
 * loader, and the answer is written back before the queue moves on. getView has to run first,
 * because it sets the loader that these requests depend on.
 */
#include "odoo/models/OdooViewArch.h"

// The form builder: the members of OdooViewArch that make a form's widgets
// and carry values between them and the on_change requests.

#include "PyLiteral.h"
#include "components/FieldWidgetClasses.h"
#include "components/HGradientRule.h"
#include "components/MobileInputBase.h"
#include "components/OdooPagePanel.h"
#include "odoo/OdooButton.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/models/OdooField.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetOnChange.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/ClassRegistry.h"
#include "platform/JsonValue.h"
#include "platform/Toast.h"
#include "platform/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace {

// A widget's state before any record: flags as they stand, domains for a
// record that holds nothing yet. Every fill evaluates them again.
void applyInitialModifiers(MobileInputBase* widget, const QJsonObject& modifiers)
{
    // The empty object stands in for the record, so a condition on a field finds no value to
    // compare with. A modifier that is absent leaves the widget's own default alone.
    const QJsonObject none;
    if (modifiers.contains(QLatin1String("readonly")))
        widget->setIsReadonly(OdooDomain::evaluateModifier(modifiers.value(QLatin1String("readonly")), none));
    if (modifiers.contains(QLatin1String("required")))
        widget->setIsRequired(OdooDomain::evaluateModifier(modifiers.value(QLatin1String("required")), none));
    // (Shown without a container, a widget would be a window of its own.)
    if (modifiers.contains(QLatin1String("invisible")) && widget->parentWidget())
        widget->setVisible(!OdooDomain::evaluateModifier(modifiers.value(QLatin1String("invisible")), none));
}

// Elements that hold a form's content without a look of their own: their
// children are built in place.
const QSet<QString>& walkedTags()
{
    // Built once, on first use. A tag that is neither here nor handled by name in getView is
    // skipped together with everything beneath it, so a new wrapper element must be added here for
    // its fields to appear.
    static const QSet<QString> tags{
        OdooViewArch::HEADER, OdooViewArch::SHEET, OdooViewArch::DIV, OdooViewArch::GROUP,
        // the button row of a 7.0/8.0 dialog form
        QStringLiteral("footer"),
        // HTML-like elements of 7.0/8.0 sheets (the title field sits in h1)
        QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("label"), QStringLiteral("span"),
        QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("i"),
        QStringLiteral("em"), QStringLiteral("strong"), QStringLiteral("small"), QStringLiteral("address"),
        QStringLiteral("section"), QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("code"),
        QStringLiteral("font"), QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"),
        QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"),
        QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"),
    };
    return tags;
}

// Places a widget in a target by one of two routes: a page panel's group takes it through the
// panel's addItem, anything else through the target's layout. With either argument null nothing is
// placed.
void addTo(QWidget* target, QWidget* widget)
{
    if (!target || !widget)
        return;
    // A page's group: the panel's scroller stands between the two.
    for (QWidget* above = target->parentWidget(); above; above = above->parentWidget()) {
        if (auto* panel = qobject_cast<OdooPagePanel*>(above)) {
            // Only the nearest panel above counts, and only when the target is its group itself.
            // For a widget deeper inside the group the search stops and the ordinary layout below
            // is used.
            if (panel->group() == target) {
                panel->addItem(widget);
                return;
            }
            break;
        }
    }
    QLayout* layout = target->layout();
    if (!layout) {
        // Constructing the layout with the target installs it there, so later calls find this
        // column and append to it, which keeps the widgets in the order of the view.
        auto* column = new QVBoxLayout(target);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        layout = column;
    }
    layout->addWidget(widget);
}

// Writes a JSON value into a property of the type the class declares
// (QJsonArray, QJsonValue, QVariantList or QString); false when the object
// has no such property.
bool setJsonProperty(QObject* object, const char* name, const QJsonValue& value)
{
    const int index = object->metaObject()->indexOfProperty(name);
    if (index < 0)
        return false;
    const QMetaProperty property = object->metaObject()->property(index);
    // The declared type decides the conversion. A value of another kind becomes empty, not an
    // error: an array written to a QString property gives a null string, and a string written to a
    // QJsonArray property gives an empty array.
    const int type = property.metaType().id();
    QVariant v;
    if (type == QMetaType::QJsonArray)
        v = QVariant::fromValue(value.toArray());
    else if (type == QMetaType::QJsonValue)
        v = QVariant::fromValue(value);
    else if (type == QMetaType::QJsonObject)
        v = QVariant::fromValue(value.toObject());
    else if (type == QMetaType::QString)
        v = value.isString() ? value.toString() : QString();
    else
        v = value.toVariant();
    // The result of the write is passed on, so a property that exists but cannot be written gives
    // false as well.
    return property.write(object, v);
}

// Finds the field widget of a given name among the loader's fields, or null. A form may show the
// same field twice; the widget that changed is then preferred, since it holds the newest value,
// and otherwise the first in the list is taken.
const MobileInputBase* namedWidget(const OdooViewLoad* loader, const QString& name, const MobileInputBase* source)
{
    if (!loader)
        return nullptr;
    // Membership in the list is checked so that a source belonging to another loader, or no longer
    // listed, is not used. The cast is needed only because the list holds non-const pointers.
    if (source && source->oeName() == name && loader->visibleFieldsUI().contains(const_cast<MobileInputBase*>(source)))
        return source;
    for (const MobileInputBase* widget : loader->visibleFieldsUI()) {
        if (widget->oeName() == name)
            return widget;
    }
    return nullptr;
}

} // namespace

QString OdooViewArch::fieldWidgetClass(const QString& fieldType)
{
    return fieldWidgetClassFor(fieldType);
}

// Builds the children of this node; the node argument is not read. Fields, buttons and separators
// go to rowContainer when there is one, while notebook pages go to container. Wrapper elements
// recurse with the same two targets, so nesting in the view adds no nesting of widgets.
void OdooViewArch::getView(OdooViewLoad* loader, OdooViewArch* node, QWidget* container, QWidget* rowContainer)
{
    Q_UNUSED(node);
    // Set on each node the walk enters, since a nested node handles the changes of the fields it
    // builds and needs the loader for that.
    setLoader(loader);
    QWidget* rows = rowContainer ? rowContainer : container;
    for (OdooViewArch* child : std::as_const(m_children)) {
        const QString& tag = child->m_tag;
        if (tag.isEmpty())
            continue; // a text
        if (walkedTags().contains(tag))
            child->getView(loader, child, container, rowContainer);
        else if (tag == SEPARATOR)
            buildSeparator(child, rows);
        else if (tag == BUTTON)
            buildButton(loader, child, rows);
        else if (tag == FIELD)
            buildField(loader, child, rows);
        else if (tag == NOTEBOOK)
            buildNotebook(loader, child, container);
    }
}

void OdooViewArch::buildForm(OdooViewLoad* loader, QWidget* container, QWidget* rowContainer)
{
    // Built out of sight; shown once filled (see holdUntilFilled), so that
    // the form is laid out once and with its values.
    QList<QPointer<QWidget>> hidden;
    for (QWidget* target : {container, rowContainer}) {
        // isHidden looks at the widget's own flag, so a target that was already hidden is left out
        // of the list and stays hidden afterwards. The contains test covers the same widget being
        // passed as both targets.
        if (target && !target->isHidden() && !hidden.contains(target)) {
            target->hide();
            hidden.append(target);
        }
    }
    getView(loader, this, container, rowContainer);
    // Holds its own copy of the list, with guarded pointers, because it may run after this method
    // has returned and a container may be gone by then.
    auto reveal = [hidden] {
        for (const QPointer<QWidget>& target : hidden) {
            if (target)
                target->show();
        }
    };
    // Without a loader no fill will come to trigger the reveal, so the containers are shown at
    // once.
    if (loader && !hidden.isEmpty())
        loader->holdUntilFilled(reveal);
    else
        reveal();
}

// A separator with a title becomes a bold heading, one without a title a thin rule.
void OdooViewArch::buildSeparator(OdooViewArch* child, QWidget* target)
{
    if (!target)
        return;
    const QString title = child->attr(QStringLiteral("string"));
    if (title.isEmpty()) {
        auto* rule = new HGradientRule;
        rule->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        addTo(target, rule);
        return;
    }
    auto* label = new QLabel(title);
    label->setObjectName(QStringLiteral("separator"));
    // Plain text keeps a title containing markup characters, such as "A < B", from being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(platform::dpi(18));
    label->setFont(f);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setContentsMargins(platform::dpi(10), platform::dpi(12), platform::dpi(10), platform::dpi(4));
    addTo(target, label);
}

void OdooViewArch::buildButton(OdooViewLoad* loader, OdooViewArch* child, QWidget* target)
{
    if (!target)
        return;
    auto* button = new OdooButton;
    button->setMinimumWidth(platform::dpi(200));
    button->setOeName(child->attr(QStringLiteral("name")));
    button->setOeType(child->attr(QStringLiteral("type")));
    button->setOeStates(child->attr(QStringLiteral("states")));
    button->setOeSpecial(child->attr(QStringLiteral("special")));
    QString label = child->attr(QStringLiteral("string"));
    // Only the first underscore, the mark of a keyboard shortcut in these labels, is removed:
    // "_Confirm" becomes "Confirm", and "_Set_Draft" becomes "Set_Draft".
    const qsizetype underscore = label.indexOf(QLatin1Char('_'));
    if (underscore >= 0)
        label.remove(underscore, 1);
    button->setLabel(label);
    // Modifiers may come as JSON text or as an object already parsed. The button takes text, so an
    // object is written back to compact JSON; any other kind leaves the button without modifiers.
    const QJsonValue modifiers = child->m_attrs.value(QStringLiteral("modifiers"));
    if (modifiers.isString())
        button->setOeModifiers(modifiers.toString());
    else if (modifiers.isObject())
        button->setOeModifiers(QString::fromUtf8(QJsonDocument(modifiers.toObject()).toJson(QJsonDocument::Compact)));
    addTo(target, button);
    if (loader)
        loader->addButton(button);
}

// Creates the widget for a field's type, fills in its description, places it and registers it with
// the loader. It is called on the node that contains the field, so that node, not the field's own,
// receives the changes.
void OdooViewArch::buildField(OdooViewLoad* loader, OdooViewArch* child, QWidget* target)
{
    OdooField* descriptor = child->field();
    if (!descriptor || !target)
        return; // a field the view does not describe
    const QString widgetClass = fieldWidgetClass(descriptor->type());
    MobileInputBase* widget = platform::ClassRegistry::instance().createAs<MobileInputBase>(widgetClass);
    if (!widget)
        widget = new MobileInputBase; // the class is not registered
    widget->setOeViewLoader(loader);

    const QString onChange = child->attr(QStringLiteral("on_change"));
    if (!onChange.isEmpty()) {
        widget->setOn_change(onChange);
        QPointer<MobileInputBase> guarded(widget);
        // The node is the context object, so the connection ends when the node is destroyed. A
        // field without an on_change is never connected and sends no request.
        connect(widget, &MobileInputBase::change, this, [this, guarded] {
            if (guarded)
                fieldChanged(guarded);
        });
    }

    const QJsonObject modifiers = OdooDomain::modifiersOf(child->m_attrs);
    const QJsonValue readonly = modifiers.value(QStringLiteral("readonly"));
    // A condition is handed to the widget as well as being evaluated below; a plain true or false
    // is only evaluated.
    if (OdooDomain::isDomain(readonly))
        widget->setReadonly(readonly);

    widget->setOeFieldInfo(descriptor);
    widget->setPrompt(descriptor->label());
    widget->setOeName(descriptor->name());
    widget->setHint(descriptor->help());
    // Stretches the widget across the form but keeps the vertical policy its class chose.
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());

    const QString type = descriptor->type();
    if (type == QLatin1String("one2many"))
        widget->setParentViewLoader(loader);
    if (type == QLatin1String("many2one")) {
        const QJsonValue domain = child->m_attrs.value(QStringLiteral("domain"));
        if (domain.isArray()) {
            // A parsed domain goes to superDomain, an unparsed expression to superDomain_string. A
            // widget class lacking the property is left as it is, since setJsonProperty then just
            // returns false.
            setJsonProperty(widget, "superDomain", domain);
        } else if (domain.isObject()) {
            // A 6.1 expression: its text, as the server debugs it or keeps it.
            QString text = jsonv::toText(domain.toObject().value(QStringLiteral("__debug")));
            // The raw value is tested, not the converted text: only a string under __debug is
            // used, and anything else falls back to the domain_string attribute.
            if (!domain.toObject().value(QStringLiteral("__debug")).isString())
                text = child->attr(QStringLiteral("domain_string"));
            if (!text.isEmpty())
                setJsonProperty(widget, "superDomain_string", text);
        } else if (domain.isString() && !domain.toString().trimmed().isEmpty()) {
            // 7.0 and 8.0 send the expression as it stands.
            setJsonProperty(widget, "superDomain_string", domain.toString());
        }
    }

    // Placing comes before the modifiers, because the invisible one is applied only to a widget
    // that has a parent. Registration comes last, with the same modifiers, for the evaluations
    // that follow each fill.
    addTo(target, widget);
    applyInitialModifiers(widget, modifiers);
    if (loader)
        loader->addFieldWidget(widget, modifiers);
}

// Gives each page its own titled panel, one below another in the container. Children of the
// notebook that are not pages are skipped.
void OdooViewArch::buildNotebook(OdooViewLoad* loader, OdooViewArch* child, QWidget* container)
{
    if (!container)
        return;
    for (OdooViewArch* page : std::as_const(child->m_children)) {
        if (page->m_tag != PAGE)
            continue;
        auto* panel = new OdooPagePanel;
        panel->setTitle(page->attr(QStringLiteral("string")));
        addTo(container, panel);
        panel->followWidthOf(container);
        // The panel's group becomes the only target, so a notebook nested in this page puts its
        // panels in that group too.
        page->getView(loader, page, panel->group(), nullptr);
    }
}

// Gives exactly one value per word, in order. The server method takes its arguments by position,
// so a word that cannot be resolved still has to fill its place.
QJsonArray OdooViewArch::onChangeArguments(const QStringList& words, const MobileInputBase* source) const
{
    QJsonArray args;
    for (const QString& word : words)
        args.append(wordValue(word, source));
    return args;
}

// Resolves one argument word by trying, in turn, a field of this form, a field of the parent form,
// the context and a literal. The order matters: a field that happens to be named "context" wins
// over the context itself.
QJsonValue OdooViewArch::wordValue(const QString& word, const MobileInputBase* source) const
{
    if (const MobileInputBase* widget = namedWidget(m_loader, word, source))
        return widget->onChangeArgument();
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    // For "parent.partner_id" the field partner_id is looked up in the parent loader. With no
    // parent form or no such field the argument is false, and no later rule is tried.
    if (dot >= 0 && word.left(dot) == QLatin1String("parent")) {
        const MobileInputBase* widget = namedWidget(m_parentLoader, word.mid(dot + 1), nullptr);
        return widget ? widget->onChangeArgument() : QJsonValue(false);
    }
    if (word == QLatin1String("context"))
        return compoundContext();
    const QJsonValue literal = PyLiteral::parse(word);
    // Literals are tried before the dot rule below, which would cut a number like 1.5 down to the
    // text "1". Lists and dictionaries are not accepted as literals here.
    if (!literal.isUndefined() && !literal.isArray() && !literal.isObject())
        return literal;
    // Any other dotted word is sent as the text before its first dot: "time.strftime" gives
    // "time".
    if (dot >= 0)
        return word.left(dot);
    return false;
}

// Collects the values of the loader's fields by name, adds the record id, and for a line's dialog
// nests the enclosing record's values. Without a loader the object is empty.
QJsonObject OdooViewArch::onChangeValues(const MobileInputBase* source) const
{
    QJsonObject values;
    if (!m_loader)
        return values;
    for (const MobileInputBase* widget : m_loader->visibleFieldsUI()) {
        const QString name = widget->oeName();
        // The first widget of a name supplies the value unless the changed one comes later. With
        // two qty widgets holding 5 and 7, the result is 5, but 7 when the second is the source.
        if (name.isEmpty() || (values.contains(name) && widget != source))
            continue;
        values.insert(name, widget->onChangeArgument());
    }
    // The id is taken from the first widget whose record data has a nonzero one. A new record has
    // none and sends false. It is inserted after the fields, so it replaces the value of a field
    // widget named "id".
    quint32 id = 0;
    for (const MobileInputBase* widget : m_loader->visibleFieldsUI()) {
        id = jsonv::toUInt32(jsonv::get(widget->oeData(), QStringLiteral("id")));
        if (id)
            break;
    }
    values.insert(QStringLiteral("id"), id ? QJsonValue(double(id)) : QJsonValue(false));

    // A line's dialog: the enclosing record, under the line's field that
    // points at it.
    const OdooViewArch* root = m_loader->arch() ? m_loader->arch() : this;
    OdooViewLoad* parent = root->parentLoader();
    if (parent && parent != m_loader && parent->arch()) {
        for (const MobileInputBase* widget : parent->visibleFieldsUI()) {
            const OdooField* field = widget->oeFieldInfo();
            if (!field || field->type() != QLatin1String("one2many") || field->relation() != m_loader->model()
                || field->relation_field().isEmpty())
                continue;
            // For a line edited inside an order, the order's values go under the line's order_id.
            // The recursion continues upwards when the parent is itself a dialog.
            QJsonObject parentValues = parent->arch()->onChangeValues(nullptr);
            // The list that contains this line is left out, so the line's parent does not carry
            // the lines again. Only the first matching one2many is used.
            parentValues.remove(widget->oeName());
            values.insert(field->relation_field(), parentValues);
            break;
        }
    }
    return values;
}

// Asks for the onchange of a record just started, with no field as its cause. It does so only when
// at least one field of the form itself uses the new style; names with a dot do not count.
void OdooViewArch::newRecordOnChange()
{
    const QJsonObject fieldOnChange = onChangeSpec();
    bool listed = false;
    for (auto it = fieldOnChange.begin(); it != fieldOnChange.end() && !listed; ++it)
        listed = !it.key().contains(QLatin1Char('.')) && isNewApiOnChange(it.value().toString());
    if (!listed || !m_loader)
        return;
    ensureOnChangeService();
    if (!hasNewApiOnChange())
        return;
    // A flag and not a queue entry, since no widget belongs to this request. If a request is out,
    // the flag waits and is taken before the queued fields.
    m_newRecordOnChange = true;
    if (!m_onChangeBusy)
        sendNextOnChange();
}

void OdooViewArch::ensureOnChangeService()
{
    if (m_onChange)
        return;
    // Created once, as a child of this node. All three outcomes must reach onChangeAnswered,
    // because the busy flag is cleared there; an outcome left unconnected would hold up later
    // changes.
    m_onChange = new OdooDatasetOnChange(this);
    connect(m_onChange, &OdooService::oeResult, this, [this] { onChangeAnswered(true); });
    connect(m_onChange, &OdooService::oeError, this, [this] { onChangeAnswered(false); });
    connect(m_onChange, &OdooService::fault, this, [this] { onChangeAnswered(false); });
}

// Returns true only when a request has gone out. On false the busy flag is untouched, so the
// caller can go on to the next entry. A null widget means a new record and sends an empty field
// name.
bool OdooViewArch::sendNewApiOnChange(const MobileInputBase* widget)
{
    ensureOnChangeService();
    if (!m_loader || !hasNewApiOnChange())
        return false;
    // The on_change map covers the whole form: the loader's tree when it
    // has one.
    const OdooViewArch* root = m_loader->arch() ? m_loader->arch() : this;
    const QJsonObject values = onChangeValues(widget);
    const quint32 id = jsonv::toUInt32(values.value(QStringLiteral("id")));
    // Set before the call, so that an answer arriving during the call could still clear it.
    m_onChangeBusy = true;
    m_onChange->onchange(m_loader->model(), id, values, widget ? widget->oeName() : QString(), root->onChangeSpec());
    return true;
}

// Drops a change whose on_change names no method and is not of the new style. The others are
// queued without their values, which are read at sending time: two edits made while waiting both
// send the latest value.
void OdooViewArch::fieldChanged(MobileInputBase* widget)
{
    if (!isNewApiOnChange(widget->on_change()) && parseOnChange(widget->on_change()).method.isEmpty())
        return;
    m_onChangeQueue.append(widget);
    if (!m_onChangeBusy)
        sendNextOnChange();
}

void OdooViewArch::sendNextOnChange()
{
    if (m_newRecordOnChange) {
        // Cleared before the attempt, so a request that cannot be sent is not tried again on every
        // later pass.
        m_newRecordOnChange = false;
        if (sendNewApiOnChange(nullptr))
            return;
    }
    // Takes entries until one leads to a request, then returns; the rest wait for the answer.
    // Widgets destroyed while queued are skipped, and without a loader the queue is simply
    // emptied.
    while (!m_onChangeQueue.isEmpty()) {
        const QPointer<MobileInputBase> widget = m_onChangeQueue.takeFirst();
        if (!widget || !m_loader)
            continue;
        // "1" names no method: 8.0 runs the field's onchange methods in the
        // model's onchange, the versions before it have none to run.
        if (isNewApiOnChange(widget->on_change())) {
            if (sendNewApiOnChange(widget))
                return;
            continue;
        }
        const OnChangeCall call = parseOnChange(widget->on_change());
        if (call.method.isEmpty())
            continue;
        ensureOnChangeService();
        // The record being edited; none while it is new.
        const quint32 id = jsonv::toUInt32(jsonv::get(widget->oeData(), QStringLiteral("id")));
        m_onChangeBusy = true;
        m_onChange->on_change(m_loader->model(), call.method, id, onChangeArguments(call.words, widget));
        return;
    }
}

// A failed request changes no field but still moves the queue on, so one error does not stop the
// changes behind it.
void OdooViewArch::onChangeAnswered(bool result)
{
    m_onChangeBusy = false;
    if (result)
        applyOnChangeResult(jsonv::get(m_onChange->lastResultObject(), QStringLiteral("result")));
    sendNextOnChange();
}

// Writes a reply back to the form in a fixed order: values, then modifiers, then domains, then the
// warning. A reply that is not an object changes nothing.
void OdooViewArch::applyOnChangeResult(const QJsonValue& result)
{
    if (!m_loader || !result.isObject())
        return;
    const QJsonObject reply = result.toObject();
    // A write may make a widget go (a many2one's name request, a list
    // reloading): each one is checked before it is written.
    QList<QPointer<MobileInputBase>> widgets;
    for (MobileInputBase* widget : m_loader->visibleFieldsUI())
        widgets.append(widget);

    const QJsonObject values = jsonv::toObject(reply.value(QStringLiteral("value")));
    for (auto it = values.begin(); it != values.end(); ++it) {
        // The loop does not stop at the first match, so a field shown twice is updated in both
        // places. Names without a widget are ignored.
        for (const QPointer<MobileInputBase>& widget : widgets) {
            if (!widget || widget->oeName() != it.key())
                continue;
            widget->fillOnChange(it.value());
            // Checked again because the fill just above may have destroyed the widget. The flag
            // marks the value as changed although the user did not type it.
            if (widget)
                widget->setIsModified(true);
        }
    }
    // The new values may open, lock, show or hide other fields.
    if (m_loader)
        m_loader->applyModifiers();

    // A domain for a many2one field replaces the field's own for its picker.
    const QJsonObject domains = jsonv::toObject(reply.value(QStringLiteral("domain")));
    for (auto it = domains.begin(); it != domains.end(); ++it) {
        // Only a domain that arrives as an array is applied; with any other kind the field keeps
        // the domain it had.
        if (!it.value().isArray())
            continue;
        for (MobileInputBase* widget : m_loader->visibleFieldsUI()) {
            // The text form is cleared once the array is written, so the view's own expression
            // does not remain beside the new domain. Widgets without a superDomain property are
            // passed over.
            if (widget->oeName() == it.key() && setJsonProperty(widget, "superDomain", it.value()))
                setJsonProperty(widget, "superDomain_string", QString());
        }
    }

    // A warning shows as its title and message in a long toast.
    const QJsonObject warning = jsonv::toObject(reply.value(QStringLiteral("warning")));
    QStringList lines;
    for (const QString& key : {QStringLiteral("title"), QStringLiteral("message")}) {
        const QJsonValue part = warning.value(key);
        // Blank parts are left out, so a warning with only a message shows as one line, and one
        // with neither part shows no toast.
        if (part.isString() && !part.toString().trimmed().isEmpty())
            lines.append(part.toString().trimmed());
    }
    if (!lines.isEmpty())
        platform::Toast::show(lines.join(QLatin1Char('\n')), platform::Toast::Long);
}
