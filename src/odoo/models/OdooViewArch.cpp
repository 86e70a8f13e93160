/*
 * Builds the node tree of a view from its plain JSON form and reads the on_change attributes in
 * it. The constructors make the nodes top down, linking field nodes to their descriptors, while
 * treeDepth() measures a plain tree without building it. parseOnChange() and isNewApiOnChange()
 * interpret a single attribute text; onChangeSpec() gathers the attributes of the whole tree and
 * of the sub-views held by the descriptors. Descriptors and loaders are held through QPointer, so
 * their accessors give null once the object is deleted.
 */
#include "odoo/models/OdooViewArch.h"

#include "XML2JSON.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetOnChange.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/JsonValue.h"

#include <QJsonArray>

// The reading of the tree. The members that build widgets and carry values
// between them and the on_change requests are in the widget library
// (components/OdooFormBuilder.cpp).

namespace {

OdooField* lastNamed(const OdooFieldCollection* fields, const QString& name)
{
    return fields ? fields->last(name) : nullptr;
}

// The field nodes of a plain node tree ({tag, attrs, children}) into the
// map of field names to their on_change texts, under prefix; a field's own children are sub-views of
// another model and are not walked.
void plainOnChangeSpec(const QJsonValue& node, const QString& prefix, QJsonObject& fieldOnChange, int depth = 0)
{
    if (!node.isObject() || depth > OdooViewArch::maxDepth)
        return;
    const QJsonObject record = node.toObject();
    const QJsonObject attrs = jsonv::toObject(record.value(QStringLiteral("attrs")));
    if (jsonv::toText(record.value(QStringLiteral("tag"))) == OdooViewArch::FIELD) {
        const QString name = jsonv::toText(attrs.value(QStringLiteral("name")));
        const QJsonValue onChange = attrs.value(QStringLiteral("on_change"));
        // A missing key and an empty text both read as "" here, so a later node may replace an
        // empty entry but not a filled one. With the texts "", "m(a)" and "n(b)" for one name,
        // "m(a)" stays. An on_change that is not a text counts as "".
        if (!name.isEmpty() && fieldOnChange.value(prefix + name).toString().isEmpty())
            fieldOnChange.insert(prefix + name, onChange.isString() ? onChange.toString() : QString());
        return;
    }
    for (const QJsonValue& child : jsonv::toArray(record.value(QStringLiteral("children"))))
        plainOnChangeSpec(child, prefix, fieldOnChange, depth + 1);
}

} // namespace

OdooViewArch::OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader,
                           QObject* parent)
    : OdooViewArch(node, fields, parentLoader, parent, 1)
{
}

OdooViewArch::OdooViewArch(const QJsonValue& node, const OdooFieldCollection* fields, OdooViewLoad* parentLoader,
                           QObject* parent, int depth)
    : QObject(parent)
    , m_parentLoader(parentLoader)
{
    if (!node.isObject())
        return; // a text entry
    const QJsonObject record = node.toObject();
    const QJsonValue attrs = record.value(QStringLiteral("attrs"));
    if (attrs.isObject())
        m_attrs = attrs.toObject();
    const QJsonValue children = record.value(QStringLiteral("children"));
    // A node at level maxDepth is still made, but its children are not, which bounds the recursion
    // of this constructor. Text entries among the children become empty nodes, so the children
    // keep their positions.
    if (children.isArray() && depth < maxDepth) {
        for (const QJsonValue& child : children.toArray())
            m_children.append(new OdooViewArch(child, fields, parentLoader, this, depth + 1));
    }
    const QJsonValue tag = record.value(QStringLiteral("tag"));
    if (!tag.isUndefined() && !tag.isNull()) {
        m_tag = jsonv::toText(tag);
        // m_attrs has to be filled by now, as the descriptor is looked up by its "name".
        const QJsonValue name = m_attrs.value(QStringLiteral("name"));
        if (m_tag == FIELD && !name.isUndefined())
            m_field = lastNamed(fields, jsonv::toText(name));
    }
}

OdooViewArch::~OdooViewArch() = default;

int OdooViewArch::treeDepth(const QJsonValue& node, int limit)
{
    int deepest = 0;
    // Each entry pairs a value with its level. Taking from the end visits the last child first,
    // which does not matter for a maximum. The explicit list keeps a very deep tree from using up
    // the call stack.
    QList<QPair<QJsonValue, int>> pending{{node, 1}};
    while (!pending.isEmpty()) {
        const auto [value, level] = pending.takeLast();
        if (!value.isObject())
            continue;
        deepest = qMax(deepest, level);
        // A child is queued only after its parent's level was counted, so the maximum grows by one
        // at a time and the early return gives limit + 1: with a limit of 256, a tree of 1000
        // levels returns 257.
        if (deepest > limit)
            return deepest;
        const QJsonValue children = value.toObject().value(QStringLiteral("children"));
        if (!children.isArray())
            continue;
        for (const QJsonValue& child : children.toArray())
            pending.append({child, level + 1});
    }
    return deepest;
}

OdooField* OdooViewArch::field() const
{
    return m_field.data();
}

OdooViewLoad* OdooViewArch::parentLoader() const
{
    return m_parentLoader.data();
}

OdooViewLoad* OdooViewArch::loader() const
{
    return m_loader.data();
}

void OdooViewArch::setLoader(OdooViewLoad* loader)
{
    // Setting the same loader again emits nothing, so loaderChanged() always means a different
    // pointer.
    if (m_loader == loader)
        return;
    m_loader = loader;
    Q_EMIT loaderChanged();
}

QString OdooViewArch::attr(const QString& name) const
{
    const QJsonValue value = m_attrs.value(name);
    return value.isString() ? value.toString() : QString();
}

OdooViewArch::OnChangeCall OdooViewArch::parseOnChange(const QString& expression)
{
    OnChangeCall call;
    const qsizetype open = expression.indexOf(QLatin1Char('('));
    if (open < 0) {
        call.method = expression.trimmed();
        return call;
    }
    call.method = expression.left(open).trimmed();
    // For "m(a, b.get('x'), c)" args starts as "a, b.get('x'), c)". The cut at the next "(" leaves
    // "a, b.get", which gives the words "a" and "b.get"; what follows the cut, c included, is
    // dropped.
    QString args = expression.mid(open + 1);
    const qsizetype second = args.indexOf(QLatin1Char('('));
    if (second >= 0)
        args.truncate(second);
    const qsizetype close = args.indexOf(QLatin1Char(')'));
    if (close >= 0)
        args.remove(close, 1);
    // Splitting an empty text would give one empty word, so "m()" must return here to have no
    // arguments. Empty words between commas are kept: "m(a,,b)" gives three, which holds b in
    // third place.
    if (args.trimmed().isEmpty())
        return call;
    for (const QString& word : args.split(QLatin1Char(',')))
        call.words.append(word.trimmed());
    return call;
}

QJsonValue OdooViewArch::compoundContext() const
{
    // A missing or deleted loader, or a dataset of another class, gives false, the value that
    // stands for an argument that finds nothing.
    const auto* dataset = m_parentLoader ? qobject_cast<const OdooDataset*>(m_parentLoader->oeDataset()) : nullptr;
    if (!dataset)
        return false;
    const QString ref = QStringLiteral("__ref");
    const QString evalContext = QStringLiteral("__eval_context");
    const QString contexts = QStringLiteral("__contexts");
    const QString compound = QStringLiteral("compound_context");
    const OdooSessionAuthenticate* session = dataset->session();
    const QJsonValue userContext = session ? session->context() : QJsonValue(QJsonObject());
    // e combines the user's context with the record's values, in that order, and serves as the
    // evaluation context of both parts below. The first part refers to it directly, the second
    // through one more compound level. A session context that is no object is replaced by an empty
    // one, so the list keeps two entries.
    const QJsonObject e{
        {ref, compound},
        {evalContext, QJsonValue::Null},
        {contexts, QJsonArray{userContext.isObject() ? userContext : QJsonValue(QJsonObject()),
                              dataset->getRecordAsContext(0)}},
    };
    return QJsonObject{
        {ref, compound},
        {evalContext, QJsonValue::Null},
        {contexts,
         QJsonArray{
             QJsonObject{{ref, compound}, {contexts, QJsonObject()}, {evalContext, e}},
             QJsonObject{{ref, compound},
                         {contexts, QJsonObject()},
                         {evalContext, QJsonObject{{ref, compound},
                                                   {evalContext, QJsonValue::Null},
                                                   {contexts, QJsonArray{QJsonObject{{evalContext, e}}, QJsonObject()}}}}},
         }},
    };
}

bool OdooViewArch::isNewApiOnChange(const QString& expression)
{
    const QString text = expression.trimmed();
    return text == QLatin1String("1") || text == QLatin1String("true");
}

QJsonObject OdooViewArch::onChangeSpec() const
{
    QJsonObject fieldOnChange;
    QList<const OdooViewArch*> pending{this};
    QList<const OdooViewArch*> fieldNodes;
    // Depth first, in the order of the nodes.
    while (!pending.isEmpty()) {
        const OdooViewArch* node = pending.takeFirst();
        if (node->m_tag == FIELD) {
            fieldNodes.append(node);
            continue;
        }
        // Children go to the front in reverse, so the first child is taken next: for children A
        // and B, A and all nodes queued from it come before B. This order decides which on_change
        // wins for a repeated name.
        for (qsizetype i = node->m_children.size() - 1; i >= 0; --i)
            pending.prepend(node->m_children.at(i));
    }
    for (const OdooViewArch* node : std::as_const(fieldNodes)) {
        const QString name = node->attr(QStringLiteral("name"));
        if (name.isEmpty())
            continue;
        if (fieldOnChange.value(name).toString().isEmpty())
            fieldOnChange.insert(name, node->attr(QStringLiteral("on_change")));
    }
    // Sub-views come in a second pass, after the tree's own names. Their keys have the field's
    // name in front, such as "line_ids.product_id", so they do not collide with a plain
    // "product_id" of the form.
    for (const OdooViewArch* node : std::as_const(fieldNodes)) {
        const OdooField* descriptor = node->field();
        if (!descriptor)
            continue;
        const QJsonObject views = jsonv::toObject(descriptor->views());
        // QJsonObject iterates in key order, so when a "form" and a "tree" view both give an
        // on_change for one sub-field, the form's is kept.
        for (auto it = views.begin(); it != views.end(); ++it) {
            const QJsonValue arch = jsonv::get(it.value(), QStringLiteral("arch"));
            // An arch given as text is XML and is parsed first; any other value is passed on as a
            // node tree, and plainOnChangeSpec() ignores it unless it is an object.
            const QJsonValue tree = arch.isString() ? XML2JSON::parse(arch.toString()) : arch;
            plainOnChangeSpec(tree, descriptor->name() + QLatin1Char('.'), fieldOnChange);
        }
    }
    return fieldOnChange;
}

bool OdooViewArch::hasNewApiOnChange() const
{
    // False as long as this node has no on_change service.
    return m_onChange && m_onChange->hasNewApiOnChange();
}
