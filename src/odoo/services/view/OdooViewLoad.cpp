/*
 * Loads one view of a model, from the application's cache or from the server, and then feeds
 * records to the form's widgets and evaluates their modifiers. Both ways of loading end in
 * processReply(), which rebuilds the descriptors, visible names, tree and toolbar; onReply() alone
 * writes to the cache. The field order travels beside the JSON in m_fieldOrder, which must be set
 * before processReply() uses and clears it. updateData() merges a record into m_record, and
 * applyModifiers() works on formRecord(), that record overlaid with the widgets' present values.
 * Widgets and buttons are reached through guards, as they can go away before their entries.
 */
#include "odoo/services/view/OdooViewLoad.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"

// The loading of a view, and the form's field widgets as the engine sees
// them (OdooFieldInput). Taking a widget or a button into the lists is in
// the widget library (components/OdooFormFields.cpp).

#include "OdooObjectUtils.h"
#include "XML2JSON.h"
#include "odoo/OdooRequestIds.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/view/OdooFieldInput.h"
#include "platform/AppState.h"
#include "platform/JsonValue.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <utility>

namespace {

const QString kResult = QStringLiteral("result");
const QString kArch = QStringLiteral("arch");

// A result whose arch is XML text with the text replaced by its tree; an
// arch that is no readable XML stays text (errorMessage says why).
QJsonObject withArchTree(const QJsonObject& reply, QString* errorMessage)
{
    const QJsonValue result = reply.value(kResult);
    if (!result.isObject())
        return reply;
    QJsonObject view = result.toObject();
    const QJsonValue arch = view.value(kArch);
    // An arch that is already a tree passes through unchanged, so a reply can be shaped twice:
    // once on arrival and again in processReply().
    if (!arch.isString())
        return reply;
    const QJsonValue tree = XML2JSON::parse(arch.toString(), errorMessage);
    if (tree.isUndefined())
        return reply;
    view.insert(kArch, tree);
    QJsonObject shaped = reply;
    shaped.insert(kResult, view);
    return shaped;
}

// Appends the names of the field nodes below node, depth first and in document order; node itself
// is not added and repeated names are kept. The recursion has no limit of its own: processReply()
// checks the depth of the tree before it gets here.
void collectFormFields(const QJsonValue& node, QStringList& names)
{
    for (const QJsonValue& child : jsonv::toArray(jsonv::get(node, QStringLiteral("children")))) {
        if (!child.isObject())
            continue;
        const QJsonObject record = child.toObject();
        const QJsonValue name = jsonv::get(record.value(QStringLiteral("attrs")), QStringLiteral("name"));
        if (jsonv::toText(record.value(QStringLiteral("tag"))) == OdooViewArch::FIELD && !name.isUndefined())
            names.append(jsonv::toText(name));
        if (record.value(QStringLiteral("children")).isArray())
            collectFormFields(record, names);
    }
}


// A reading of JSON text that only follows the keys of objects, for the
// order in which the text gives them (a parsed object sorts its keys).
class KeyOrderReader
{
public:
    explicit KeyOrderReader(const QString& text)
        : m_text(text)
    {
    }

    // The keys of the object found by following path (member names) from
    // the top, in the order of the text; empty when there is none.
    QStringList keysAt(const QStringList& path)
    {
        // Starting over from the top lets one reader answer several paths.
        m_pos = 0;
        return follow(path, 0);
    }

private:
    // Reads the object at m_pos; depth is the number of path members already followed. For the
    // path result, fields and the text {"id": 1, "result": {"fields": {"name": {}, "age": {}}}} it
    // skips id at depth 0, enters result, enters fields at depth 2 and gathers name, age there.
    // Text it cannot follow gives an empty list, which leaves the fields in sorted order.
    QStringList follow(const QStringList& path, int depth)
    {
        skipBlanks();
        if (!at(QLatin1Char('{')))
            return {};
        ++m_pos;
        QStringList keys;
        while (true) {
            skipBlanks();
            if (at(QLatin1Char('}')) || m_pos >= m_text.size())
                break;
            QString key;
            if (!readString(&key))
                return {};
            skipBlanks();
            if (!at(QLatin1Char(':')))
                return {};
            ++m_pos;
            // At the end of the path this test is off, so a field that happens to be named like a
            // path member is gathered as any other key.
            if (depth < path.size() && key == path.at(depth))
                return follow(path, depth + 1);
            keys.append(key);
            if (!skipValue(0))
                return {};
            skipBlanks();
            if (at(QLatin1Char(',')))
                ++m_pos;
        }
        // An object that ended before the whole path was followed has the wrong keys, so they are
        // dropped.
        return depth == path.size() ? keys : QStringList();
    }

    bool at(QChar c) const { return m_pos < m_text.size() && m_text.at(m_pos) == c; }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Leaves m_pos just after the closing quote. With a null out the string is only skipped, which
    // saves the parsing for values and inner keys.
    bool readString(QString* out)
    {
        if (!at(QLatin1Char('"')))
            return false;
        const qsizetype start = m_pos;
        ++m_pos;
        bool escaped = false;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            // The character after a backslash never ends the string: in "a\"b" the middle quote is
            // passed over and the last one closes.
            if (escaped) {
                escaped = false;
            } else if (c == QLatin1Char('\\')) {
                escaped = true;
            } else if (c == QLatin1Char('"')) {
                if (out) {
                    // The key itself, escapes and all, read by the parser.
                    const QJsonDocument doc = QJsonDocument::fromJson(
                        QStringLiteral("[%1]").arg(m_text.mid(start, m_pos - start)).toUtf8());
                    *out = doc.array().at(0).toString();
                }
                return true;
            }
        }
        return false;
    }

    // Moves m_pos past one value of whatever kind, using recursion for nested ones. The limit of
    // 512 keeps a deeply nested text from exhausting the stack; reaching it ends the whole reading
    // with no keys.
    bool skipValue(int depth)
    {
        if (depth > 512)
            return false;
        skipBlanks();
        if (m_pos >= m_text.size())
            return false;
        const QChar c = m_text.at(m_pos);
        if (c == QLatin1Char('"'))
            return readString(nullptr);
        if (c == QLatin1Char('{') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
            ++m_pos;
            while (true) {
                skipBlanks();
                if (at(close)) {
                    ++m_pos;
                    return true;
                }
                if (m_pos >= m_text.size())
                    return false;
                // Members of an object have a key and a colon to pass before their value; elements
                // of an array start with the value.
                if (c == QLatin1Char('{')) {
                    if (!readString(nullptr))
                        return false;
                    skipBlanks();
                    if (!at(QLatin1Char(':')))
                        return false;
                    ++m_pos;
                }
                if (!skipValue(depth + 1))
                    return false;
                skipBlanks();
                if (at(QLatin1Char(',')))
                    ++m_pos;
            }
        }
        // A number, true, false or null.
        while (m_pos < m_text.size() && !QStringLiteral(",]} \t\r\n").contains(m_text.at(m_pos)))
            ++m_pos;
        return true;
    }

    // A reference, not a copy: the text must outlive the reader.
    const QString& m_text;
    qsizetype m_pos = 0;
};

// The order of the fields of the views loaded before, by cache key: a
// cached view is a parsed one.
QHash<QString, QStringList>& fieldOrders()
{
    // One table for the whole process, shared by every OdooViewLoad. A view with no entry here
    // yields an empty order, and its fields then come out sorted by name.
    static QHash<QString, QStringList> orders;
    return orders;
}

QString orderKey(const QString& model, quint32 view_id, const QString& cacheViewType)
{
    // The line breaks keep the parts apart: without them model "x1" with view 2 and model "x" with
    // view 12 would both begin with "x12".
    return model + QLatin1Char('\n') + QString::number(view_id) + QLatin1Char('\n') + cacheViewType;
}

} // namespace

OdooViewLoad::OdooViewLoad(QObject* parent)
    : OdooService(parent)
    , m_fields(new OdooFieldCollection(this))
{
    // The reply as text, for the order of its fields.
    connect(this, &OdooService::result, this, [this](const QString& text) {
        // This has to run before the reply is processed, since the parsed object handed to
        // onReply() no longer knows the order.
        m_fieldOrder = KeyOrderReader(text).keysAt({kResult, QStringLiteral("fields")});
    });
}

OdooViewLoad::~OdooViewLoad() = default;

void OdooViewLoad::load(const QString& model, quint32 view_id, const QString& view_type, bool toolbar, bool useCache,
                        const QJsonValue& context)
{
    // The request's parameters are kept in members because onReply() builds the cache key from
    // them when the reply arrives. Their signals go out before anything is loaded, so a handler
    // may still see the previous view's fields.
    if (m_model != model) {
        m_model = model;
        Q_EMIT modelChanged();
    }
    if (m_view_id != view_id) {
        m_view_id = view_id;
        Q_EMIT view_idChanged();
    }
    if (m_view_type != view_type) {
        m_view_type = view_type;
        Q_EMIT view_typeChanged();
    }
    m_toolbarFlag = toolbar;
    setStatus(QStringLiteral("Loading view..."));

    const ServerVersion version = serverVersion();
    platform::AppState* app = platform::appState();
    // The cache serves only versions that pass servesViewTrees(), and only when there is an
    // application state. A cached value that is no object counts as a miss and the request is
    // sent.
    if (useCache && OdooVersions::servesViewTrees(version) && app) {
        const QJsonValue cached = app->getViewFromCache(model, view_id, cacheViewType(view_type, toolbar));
        if (cached.isObject()) {
            abandonRequest(); // a reply still on its way answers an older question
            m_fieldOrder = fieldOrders().value(orderKey(model, view_id, cacheViewType(view_type, toolbar)));
            setBusy(true);
            // The cached result is wrapped like a server reply so that processReply() handles both
            // alike. All of this happens before load() returns: whoever waits for oeResult must be
            // connected before calling it, and finds the service no longer busy.
            QJsonObject reply{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {kResult, cached}};
            setLastResultObject(cached);
            processReply(reply);
            setBusy(false);
            setLastResultObject(reply);
            Q_EMIT oeResult();
            return;
        }
    }

    // Only the caller's context and the user's: a list's context reaches the
    // loads of that list and of the records it opens because their screens
    // pass it, never the loads of other screens.
    QJsonValue merged = (context.isUndefined() || context.isNull()) ? QJsonValue(QJsonObject()) : context;
    OdooObjectUtils::mergeContext(merged, sessionContext());

    const QJsonValue viewId = view_id > 0 ? QJsonValue(double(view_id)) : QJsonValue(false);
    QJsonObject params;
    QString endpoint;
    // In this branch the view's parameters are positional arguments, so their order matters; the
    // other branch sends them by name.
    if (OdooVersions::callsThroughCallKw(version)) {
        endpoint = callKwRoute();
        params = callKwParams(model, QStringLiteral("fields_view_get"),
                              QJsonArray{viewId, view_type, sessionContext(), toolbar});
    } else {
        endpoint = QStringLiteral("/web/view/load");
        params = QJsonObject{
            {QStringLiteral("model"), model},
            {QStringLiteral("view_id"), viewId},
            {QStringLiteral("view_type"), view_type},
            {QStringLiteral("toolbar"), toolbar},
        };
    }
    addSessionId(params);
    putContext(params, merged);
    // The last callback replaces XML text by its tree. It drops the parse error, because text that
    // does not read stays text and processReply() parses it once more to get the message.
    post(
        RequestKind::Read, endpoint, OdooRequestId::kViewLoad, params, [this](const QJsonObject& reply) { onReply(reply); },
        {},
        [](const QJsonObject& reply) { return withArchTree(reply, nullptr); });
}

void OdooViewLoad::onReply(const QJsonObject& reply)
{
    // processReply() changes its argument, so work on a copy; what is cached afterwards is the
    // result with its tree, not the XML text.
    QJsonObject processed = reply;
    const bool readable = processReply(processed);
    const QJsonValue result = processed.value(kResult);
    // An unreadable view is not stored, so the next load asks the server again; neither is an
    // error reply, which has no result. m_fieldNames is stored as the order because m_fieldOrder
    // is already cleared by now.
    if (readable && !result.isUndefined()) {
        if (platform::AppState* app = platform::appState()) {
            app->setViewToCache(m_model, m_view_id, cacheViewType(m_view_type, m_toolbarFlag), result);
            fieldOrders().insert(orderKey(m_model, m_view_id, cacheViewType(m_view_type, m_toolbarFlag)), m_fieldNames);
        }
    }
}

// Rebuilds the view from reply and puts the tree in place of an XML arch there. Returns false only
// when the arch could not be used; a reply without a result object returns true, with the lists
// emptied and the former tree and toolbar kept.
bool OdooViewLoad::processReply(QJsonObject& reply)
{
    setStatus(QString());
    clearView();

    const QJsonValue resultValue = reply.value(kResult);
    if (!resultValue.isObject()) {
        Q_EMIT fieldNamesChanged();
        Q_EMIT visibleFieldsChanged();
        return true;
    }
    QJsonObject result = resultValue.toObject();

    const QJsonValue fields = result.value(QStringLiteral("fields"));
    if (fields.isObject()) {
        const QJsonObject descriptions = fields.toObject();
        // keys() is sorted, so the reply's order is put back here. The descriptors are appended by
        // walking m_fieldNames, which gives both the same indexes.
        m_fieldNames = inReplyOrder(descriptions.keys(), m_fieldOrder);
        for (const QString& name : std::as_const(m_fieldNames))
            m_fields->append(OdooField::fromDescription(name, descriptions.value(name).toObject()));
    }
    // Used up: the order belongs to this reply and must not shape the next one.
    m_fieldOrder.clear();
    Q_EMIT fieldNamesChanged();

    bool readable = true;
    if (result.contains(kArch)) {
        QString error;
        reply = withArchTree(reply, &error);
        result = reply.value(kResult).toObject();
        const QJsonValue tree = result.value(kArch);
        // This must come before collectVisibleFields(), which recurses through a form's tree. A
        // tree of exactly maxDepth levels is still accepted.
        if (!tree.isString() && OdooViewArch::treeDepth(tree) > OdooViewArch::maxDepth)
            error = QStringLiteral("The view is nested deeper than %1 levels.").arg(OdooViewArch::maxDepth);
        if (tree.isString() || !error.isEmpty()) {
            // XML that does not read, or a tree too deep to walk: no tree
            // rather than the last view's.
            readable = false;
            setStatus(error);
            delete m_arch;
            m_arch = nullptr;
        } else {
            // The descriptors are complete at this point, as the new OdooViewArch is given
            // m_fields. It also gets this object as parent, so the last tree goes away with the
            // service.
            m_visibleFields = collectVisibleFields(tree, m_view_type);
            delete m_arch;
            m_arch = new OdooViewArch(tree, m_fields, nullptr, this);
        }
        Q_EMIT archChanged();
    }
    Q_EMIT visibleFieldsChanged();

    // A toolbar, or an action or print list within it, that the reply does not mention leaves the
    // former value in place.
    const QJsonValue toolbar = result.value(QStringLiteral("toolbar"));
    if (!toolbar.isUndefined()) {
        m_toolbar = toolbar;
        const QJsonValue action = jsonv::get(toolbar, QStringLiteral("action"));
        if (!action.isUndefined())
            m_toolbarAction = jsonv::toArray(action);
        const QJsonValue print = jsonv::get(toolbar, QStringLiteral("print"));
        if (!print.isUndefined())
            m_toolbarPrint = jsonv::toArray(print);
        Q_EMIT toolbarChanged();
    }
    return readable;
}

// Drops what belongs to the view and record on display, m_record included, so that old values
// cannot enter the modifiers of the next form. The tree and the toolbar are left to
// processReply().
void OdooViewLoad::clearView()
{
    m_fieldNames.clear();
    m_fields->clear();
    m_visibleFields.clear();
    m_widgets.clear();
    m_buttons.clear();
    m_record = QJsonObject();
}

void OdooViewLoad::setIsDataModified(bool modified)
{
    if (m_isDataModified == modified)
        return;
    m_isDataModified = modified;
    Q_EMIT isDataModifiedChanged();
}

OdooDataset* OdooViewLoad::oeDataset() const
{
    return m_oeDataset.data();
}

// Unlike setArch(), this sets no parent and deletes nothing: the dataset's ownership stays with
// whoever has it.
void OdooViewLoad::setOeDataset(OdooDataset* dataset)
{
    if (m_oeDataset == dataset)
        return;
    m_oeDataset = dataset;
    Q_EMIT oeDatasetChanged();
}

// For a form, names are gathered at every level below the root's children, so a field in a group
// in a sheet is found. For a tree, only the root's direct children with a name count. Any other
// view type gives an empty list.
QStringList OdooViewLoad::collectVisibleFields(const QJsonValue& root, const QString& view_type)
{
    QStringList names;
    if (view_type == QLatin1String("form")) {
        for (const QJsonValue& child : jsonv::toArray(jsonv::get(root, QStringLiteral("children"))))
            collectFormFields(child, names);
    } else if (view_type == QLatin1String("tree")) {
        for (const QJsonValue& child : jsonv::toArray(jsonv::get(root, QStringLiteral("children")))) {
            const QJsonValue name = jsonv::get(jsonv::get(child, QStringLiteral("attrs")), QStringLiteral("name"));
            if (!name.isUndefined())
                names.append(jsonv::toText(name));
        }
    }
    return names;
}

void OdooViewLoad::setModel(const QString& model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void OdooViewLoad::setFieldNames(const QStringList& names)
{
    m_fieldNames = names;
    Q_EMIT fieldNamesChanged();
}

void OdooViewLoad::setVisibleFields(const QStringList& names)
{
    m_visibleFields = names;
    Q_EMIT visibleFieldsChanged();
}

// Takes ownership: the former tree is deleted and the new one gets this object as parent. The
// equality test comes first because setting the present tree again would otherwise delete it. Null
// removes the tree.
void OdooViewLoad::setArch(OdooViewArch* arch)
{
    if (m_arch == arch)
        return;
    delete m_arch;
    m_arch = arch;
    if (arch)
        arch->setParent(this);
    Q_EMIT archChanged();
}

// Arranges names by order and puts those that order lacks at the end. With names age, name, zip
// and order name, gone, age, name the result is name, age, zip: gone is unknown and the second
// name is a repeat. An empty order returns names as they came.
QStringList OdooViewLoad::inReplyOrder(const QStringList& names, const QStringList& order)
{
    QStringList ordered;
    for (const QString& name : order) {
        if (names.contains(name) && !ordered.contains(name))
            ordered.append(name);
    }
    for (const QString& name : names) {
        if (!ordered.contains(name))
            ordered.append(name);
    }
    return ordered;
}

// Keeps views loaded with and without a toolbar apart in the cache: "form" stays "form" with one
// and becomes "form#notoolbar" without, so a caller that wants the toolbar never gets an entry
// stored without it.
QString OdooViewLoad::cacheViewType(const QString& view_type, bool toolbar)
{
    return toolbar ? view_type : view_type + QStringLiteral("#notoolbar");
}

QList<MobileInputBase*> OdooViewLoad::visibleFieldsUI() const
{
    QList<MobileInputBase*> widgets;
    for (const FieldEntry& entry : m_widgets) {
        // A cleared guard means the widget is gone, and the plain pointer beside it must then not
        // be handed out.
        if (entry.guard)
            widgets.append(entry.widget);
    }
    return widgets;
}

QList<BaseButton*> OdooViewLoad::availableButtons() const
{
    QList<BaseButton*> buttons;
    for (const ButtonEntry& entry : m_buttons) {
        if (entry.guard)
            buttons.append(entry.button);
    }
    return buttons;
}

QJsonObject OdooViewLoad::fieldModifiers(const MobileInputBase* widget) const
{
    for (const FieldEntry& entry : m_widgets) {
        // The guard is tested as well as the address, since a new widget can be created at the
        // address of a destroyed one and would get its modifiers. An unknown widget gives an empty
        // object, just like one without modifiers.
        if (entry.guard && entry.widget == widget)
            return entry.modifiers;
    }
    return QJsonObject();
}

namespace {

// A node's modifiers kept as a text (the server's JSON) or as a record.
QJsonObject modifiersRecord(const QVariant& value)
{
    // canConvert() also accepts types that merely convert to an object, so the exact type is
    // compared too; a text has to reach the parsing below.
    if (value.canConvert<QJsonObject>() && value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().toObject();
    const QString text = value.toString();
    if (text.trimmed().isEmpty())
        return QJsonObject();
    // modifiersOf() takes a node's attributes, so the text is wrapped as their "modifiers" member.
    return OdooDomain::modifiersOf(QJsonObject{{QStringLiteral("modifiers"), text}});
}

} // namespace

// Merges record into the one shown: with state and name known, a record holding only name changes
// name and keeps state. Widgets whose field is not in record are left alone, their modified flag
// too. The modifiers are applied once all widgets are filled, since a domain may read any field,
// and only then is a held form revealed.
void OdooViewLoad::updateData(const QJsonObject& record, bool modified)
{
    for (auto it = record.begin(); it != record.end(); ++it)
        m_record.insert(it.key(), it.value());

    // A copy of the entries: filling a widget may make the form change.
    const QList<FieldEntry> entries = m_widgets;
    for (const FieldEntry& entry : entries) {
        OdooFieldInput* widget = entry.guard ? entry.input : nullptr;
        if (!widget || !record.contains(widget->oeName()))
            continue;
        // The widget gets the whole record before its own value. The modified flag is set last, so
        // it has the final say over setData(), and the guard is tested again in case filling
        // destroyed the widget.
        widget->setOeData(record);
        widget->setData(record.value(widget->oeName()));
        if (entry.guard)
            widget->setIsModified(modified);
    }
    applyModifiers();
    revealForm();
}

// Keeps reveal until updateData() has filled the form or kRevealDelayMs has passed, whichever
// comes first. A callback still held from before is run at once rather than lost; an empty reveal
// does no more than that.
void OdooViewLoad::holdUntilFilled(std::function<void()> reveal)
{
    revealForm();
    if (!reveal)
        return;
    m_reveal = std::move(reveal);
    if (!m_revealTimer) {
        m_revealTimer = new QTimer(this);
        m_revealTimer->setSingleShot(true);
        connect(m_revealTimer, &QTimer::timeout, this, &OdooViewLoad::revealForm);
    }
    m_revealTimer->start(kRevealDelayMs);
}

void OdooViewLoad::revealForm()
{
    if (m_revealTimer)
        m_revealTimer->stop();
    // m_reveal is emptied before the call, so a callback that leads back here or holds a new one
    // is not run twice. With nothing held, formRevealed is not emitted.
    if (std::function<void()> reveal = std::exchange(m_reveal, nullptr)) {
        reveal();
        Q_EMIT formRevealed();
    }
}

// The last record received, overlaid with what the widgets hold now, so modifiers follow edits
// that are not saved yet. A widget whose value is undefined leaves the record's own value
// standing.
QJsonObject OdooViewLoad::formRecord() const
{
    QJsonObject record = m_record;
    for (const FieldEntry& entry : m_widgets) {
        const OdooFieldInput* widget = entry.guard ? entry.input : nullptr;
        if (!widget || widget->oeName().isEmpty())
            continue;
        const QJsonValue value = widget->modifierValue();
        if (!value.isUndefined())
            record.insert(widget->oeName(), value);
    }
    return record;
}

// Evaluates the modifiers of buttons and fields against one snapshot of the form. Both lists are
// copied first, because showing or changing a widget may alter them. A field modifier that is
// absent leaves the widget's property as it is; it does not reset it.
void OdooViewLoad::applyModifiers()
{
    const QJsonObject record = formRecord();
    const bool buttonModifiers = OdooVersions::buttonsCarryModifiers(serverVersion());
    const QJsonValue state = record.value(QStringLiteral("state"));
    const QList<ButtonEntry> buttons = m_buttons;
    for (const ButtonEntry& entry : buttons) {
        QObject* button = entry.guard.data();
        if (!button)
            continue;
        // oeStates is a comma-separated list. "draft, open" shows the button in state open and
        // hides it in state done; an empty list shows it in any state, and a filled one hides it
        // when the record has no state text.
        const QString states = button->property("oeStates").toString();
        bool shown = states.trimmed().isEmpty();
        if (!shown && state.isString()) {
            for (const QString& part : states.split(QLatin1Char(','))) {
                if (part.trimmed() == state.toString()) {
                    shown = true;
                    break;
                }
            }
        }
        // The invisible modifier can only hide a button further; it cannot bring back one that its
        // states have hidden.
        if (shown && buttonModifiers) {
            const QJsonObject modifiers = modifiersRecord(button->property("oeModifiers"));
            const QJsonValue invisible = modifiers.value(QStringLiteral("invisible"));
            if (!invisible.isUndefined() && OdooDomain::evaluateModifier(invisible, record))
                shown = false;
        }
        entry.show(shown);
    }

    const QList<FieldEntry> entries = m_widgets;
    for (const FieldEntry& entry : entries) {
        OdooFieldInput* widget = entry.guard ? entry.input : nullptr;
        if (!widget)
            continue;
        // The node's modifier takes precedence; the widget's own readonly is evaluated only when
        // the node has none and it is a domain.
        const QJsonValue readonly = entry.modifiers.value(QStringLiteral("readonly"));
        if (!readonly.isUndefined())
            widget->setIsReadonly(OdooDomain::evaluateModifier(readonly, record));
        else if (OdooDomain::isDomain(widget->readonly()))
            widget->setIsReadonly(OdooDomain::evaluateModifier(widget->readonly(), record));
        const QJsonValue required = entry.modifiers.value(QStringLiteral("required"));
        // The guard is tested again before each further setter, because the one before may have
        // led to the widget's destruction.
        if (!required.isUndefined() && entry.guard)
            widget->setIsRequired(OdooDomain::evaluateModifier(required, record));
        const QJsonValue invisible = entry.modifiers.value(QStringLiteral("invisible"));
        if (!invisible.isUndefined() && entry.guard)
            widget->setShownInForm(!OdooDomain::evaluateModifier(invisible, record));
    }
}

// Returns the required, visible widgets that have no value, in the order of m_widgets. The
// modifiers are applied first, since a field may have become required through the latest edit.
QList<MobileInputBase*> OdooViewLoad::checkRequired()
{
    applyModifiers();
    const QJsonObject record = formRecord();
    QList<MobileInputBase*> missing;
    for (const FieldEntry& entry : std::as_const(m_widgets)) {
        OdooFieldInput* widget = entry.guard ? entry.input : nullptr;
        if (!widget)
            continue;
        const QJsonValue invisible = entry.modifiers.value(QStringLiteral("invisible"));
        const bool shown = invisible.isUndefined() || !OdooDomain::evaluateModifier(invisible, record);
        bool empty = false;
        if (widget->isRequired() && shown) {
            const QJsonValue value = widget->modifierValue();
            // Undefined, null, false, blank text and an empty array count as empty. The number 0
            // does not, so a required quantity of 0 passes.
            empty = value.isUndefined() || value.isNull() || (value.isBool() && !value.toBool())
                    || (value.isString() && value.toString().trimmed().isEmpty())
                    || (value.isArray() && value.toArray().isEmpty());
        }
        // Set on every live widget, so that a mark from an earlier check disappears once the field
        // is filled or no longer required.
        widget->setIsInvalid(empty);
        if (empty)
            missing.append(entry.widget);
    }
    return missing;
}

// Gathers serverValue(), not the modifierValue() used for domains, from the modified widgets, or
// from all live ones when all is true. Undefined values are left out, so a field missing from the
// result is one that is not to be written.
QJsonObject OdooViewLoad::getModifiedData(bool all) const
{
    QJsonObject values;
    for (const FieldEntry& entry : m_widgets) {
        const OdooFieldInput* widget = entry.guard ? entry.input : nullptr;
        if (!widget || (!all && !widget->isModified()))
            continue;
        const QJsonValue value = widget->serverValue();
        if (!value.isUndefined())
            values.insert(widget->oeName(), value);
    }
    return values;
}
