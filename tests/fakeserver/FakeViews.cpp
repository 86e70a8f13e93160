// fields_view_get of the fake store: view selection, generated default views,
// inline x2many sub-views and the toolbar, as each version serves them.
#include "FakeModelStore.h"
#include "FakePyLiteral.h"
#include "FakeXml.h"

#include <QJsonDocument>

#include <QJsonArray>
#include <QSet>

namespace {

// Only children with these tags can be lifted out of a field node; any other child stays inside
// it.
const QStringList kSubViewTags = {QStringLiteral("form"), QStringLiteral("tree"), QStringLiteral("graph"),
                                  QStringLiteral("kanban"), QStringLiteral("calendar"), QStringLiteral("search")};

// The field nodes of one arch, not those of its sub-views.
void fieldNodes(FakeXmlNode& node, QList<FakeXmlNode*>& out, bool isRoot)
{
    // Text nodes carry no tag or attributes, so each walk over the tree steps over them first.
    if (node.isText)
        return;
    // The walk stops at a field node, so fields nested inside it are not reported for this arch.
    // The root is exempt, so its children are visited whatever its tag.
    if (!isRoot && node.tag == QLatin1String("field")) {
        out.append(&node);
        return;
    }
    for (FakeXmlNode& child : node.children)
        fieldNodes(child, out, false);
}

// 8.0 sets on_change="1" on the field nodes without an on_change of their own
// whose field has an @api.onchange method or is a dependency of a computed
// field that the same view shows (ir.ui.view add_on_change with
// BaseModel._has_onchange).
void addNewApiOnChange(const FakeModel& model, FakeXmlNode& root)
{
    // The list holds pointers into the tree. They stay valid because only attributes change below;
    // adding or removing children while the list is in use could leave them dangling.
    QList<FakeXmlNode*> nodes;
    fieldNodes(root, nodes, true);
    QSet<QString> shown;
    for (const FakeXmlNode* node : std::as_const(nodes))
        shown.insert(node->attr(QStringLiteral("name")));
    // Fields with an onchange method trigger unconditionally, while dependencies are added below
    // only for computed fields that have a node in this arch.
    QSet<QString> triggers(model.onchange80.begin(), model.onchange80.end());
    for (auto it = model.depends80.begin(); it != model.depends80.end(); ++it) {
        if (!shown.contains(it.key()))
            continue;
        // Only the first step of a dotted path is a field of this model: a shown field depending
        // on "partner_id.name" makes partner_id a trigger.
        for (const QString& path : it.value())
            triggers.insert(path.section(QLatin1Char('.'), 0, 0));
    }
    // An on_change that already has a value is kept, while an empty one counts as missing and may
    // be set to "1".
    for (FakeXmlNode* node : std::as_const(nodes)) {
        if (node->attr(QStringLiteral("on_change")).isEmpty() && triggers.contains(node->attr(QStringLiteral("name"))))
            node->setAttr(QStringLiteral("on_change"), QStringLiteral("1"));
    }
}

} // namespace


// The "modifiers" attribute the server puts on view nodes: the field's own
// readonly/required/invisible with their state exceptions, then the node's attrs,
// states and readonly/required/invisible attributes; false entries dropped.
static void transferModifiers(FakeXmlNode& node, const QJsonObject* field, const QJsonObject& context, bool inTree)
{
    QJsonObject modifiers;
    if (field) {
        // A state is an exception when it sets the attribute to the opposite of the field's
        // default. With readonly false and draft setting it to true, the result is
        // [["state","in",["draft"]]]; with readonly true and draft setting it to false, it is
        // [["state","not in",["draft"]]]. Without exceptions the plain boolean is stored.
        for (const QString& a : {QStringLiteral("invisible"), QStringLiteral("readonly"), QStringLiteral("required")}) {
            const bool def = field->value(a).toBool();
            QJsonArray exceptions;
            const QJsonObject states = field->value(QStringLiteral("states")).toObject();
            for (auto it = states.begin(); it != states.end(); ++it)
                for (const QJsonValue& m : it.value().toArray())
                    if (m.toArray().at(0).toString() == a && m.toArray().at(1).toBool() != def)
                        exceptions.append(it.key());
            if (!exceptions.isEmpty())
                modifiers.insert(a, QJsonArray{QJsonArray{"state", def ? "not in" : "in", exceptions}});
            else
                modifiers.insert(a, def);
        }
    }
    // Expressions on the node are evaluated with context as the only name supplied here.
    const QJsonObject names{{"context", context}};
    if (node.hasAttr(QStringLiteral("attrs"))) {
        bool ok = false;
        const QJsonValue attrs = FakePyLiteral::evaluate(node.attr(QStringLiteral("attrs")), names, &ok);
        // An attrs value that fails to evaluate or is not a dictionary is ignored. Otherwise each
        // of its keys replaces what the field definition gave, so an attrs readonly domain
        // displaces the one built from the field's states.
        if (ok && attrs.isObject()) {
            const QJsonObject o = attrs.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                modifiers.insert(it.key(), it.value());
        }
    }
    // The states attribute lists where the node is visible, so it becomes the inverse condition on
    // invisible: "draft,open" gives ["state","not in",["draft","open"]]. An existing domain gets
    // this as a further term, which domain notation joins with an implicit AND; a boolean or
    // missing value is replaced by a new domain.
    if (node.hasAttr(QStringLiteral("states"))) {
        const QJsonArray states = QJsonArray::fromStringList(node.attr(QStringLiteral("states")).split(QLatin1Char(',')));
        QJsonValue inv = modifiers.value(QStringLiteral("invisible"));
        if (inv.isArray()) {
            QJsonArray a = inv.toArray();
            a.append(QJsonArray{"state", "not in", states});
            modifiers.insert(QStringLiteral("invisible"), a);
        } else {
            modifiers.insert(QStringLiteral("invisible"), QJsonArray{QJsonArray{"state", "not in", states}});
        }
    }
    // These attributes come last because they must see the domains built above: a true value
    // overrides a domain, a false one leaves it in place.
    for (const QString& a : {QStringLiteral("invisible"), QStringLiteral("readonly"), QStringLiteral("required")}) {
        if (!node.hasAttr(a) || node.attr(a).isEmpty())
            continue;
        bool ok = false;
        const QJsonValue v = FakePyLiteral::evaluate(node.attr(a), names, &ok);
        // The result is reduced to a boolean: a number counts when it is not zero and a string
        // when it is not empty, while null or a failed evaluation gives false.
        const bool b = ok && v.isBool() ? v.toBool()
                     : ok && v.isDouble() ? v.toDouble() != 0
                     : ok && v.isString() ? !v.toString().isEmpty()
                     : ok && (v.isArray() || v.isObject()) ? true : false;
        // In a tree view, invisible on the node concerns the whole column and goes under its own
        // key, so a per-record invisible condition from attrs or states survives beside it.
        if (inTree && a == QLatin1String("invisible"))
            modifiers.insert(QStringLiteral("tree_invisible"), b);
        else if (b || !modifiers.value(a).isArray())
            modifiers.insert(a, b);
    }
    // Dropping false entries has to wait until here, since the steps above still replace or extend
    // them. Only these three keys are checked, so a tree_invisible of false stays in the output.
    for (const QString& a : {QStringLiteral("invisible"), QStringLiteral("readonly"), QStringLiteral("required")})
        if (modifiers.contains(a) && modifiers.value(a).isBool() && !modifiers.value(a).toBool())
            modifiers.remove(a);
    // A node left with no modifiers gets no attribute at all, rather than an empty object.
    if (!modifiers.isEmpty())
        node.setAttr(QStringLiteral("modifiers"), QString::fromUtf8(QJsonDocument(modifiers).toJson(QJsonDocument::Compact)));
}

// Collects the fields of an arch (not those of the sub-views), takes the inline
// sub-views out of their x2many field nodes and describes them.
static void lookDom(const FakeModelStore& store, const QString& modelName, FakeXmlNode& node,
                    QStringList& names, QHash<QString, QJsonObject>& subViews, bool isRoot,
                    const QJsonObject& context, bool inTree)
{
    if (node.isText)
        return;
    // The root tag decides this for the whole arch, so the value a caller passes for a root is
    // overwritten. An inline tree inside a form thus gets tree handling for its own nodes.
    if (isRoot)
        inTree = node.tag == QLatin1String("tree");
    if (!isRoot && node.tag == QLatin1String("field")) {
        const QString name = node.attr(QStringLiteral("name"));
        // Names keep document order and appear once, even if the arch shows the field several
        // times.
        if (!name.isEmpty() && !names.contains(name))
            names << name;
        // An unknown model or field gives an empty description and therefore no relation, in which
        // case the children are left where they are.
        const FakeModel* m = store.model(modelName);
        const QJsonObject d = m ? m->fields.value(name).toObject() : QJsonObject();
        const QString relation = d.value(QStringLiteral("relation")).toString();
        QJsonObject views;
        QList<FakeXmlNode> kept;
        for (FakeXmlNode& child : node.children) {
            if (!child.isText && kSubViewTags.contains(child.tag) && !relation.isEmpty()) {
                // The sub-view is walked as a root of its own against the related model, with
                // separate collections, so its field names don't mix with the parent's. This must
                // happen before the child is serialised below, because the walk adds modifiers and
                // removes deeper sub-views from it.
                QStringList subNames;
                QHash<QString, QJsonObject> subSub;
                lookDom(store, relation, child, subNames, subSub, true, context, false);
                // fieldsGet is not called with an empty name list; a sub-view without fields gets
                // an empty map.
                QJsonObject fields = subNames.isEmpty() ? QJsonObject() : store.fieldsGet(relation, subNames);
                // An id named in the arch but absent from the returned descriptions gets a fixed
                // one, so the client finds an entry for it.
                if (subNames.contains(QStringLiteral("id")) && !fields.contains(QStringLiteral("id")))
                    fields.insert(QStringLiteral("id"), QJsonObject{{"readonly", true}, {"type", "integer"}, {"string", "ID"}});
                // QJsonObject::value returns a copy, so the extended description has to be
                // inserted again to take effect.
                for (auto it = subSub.begin(); it != subSub.end(); ++it) {
                    QJsonObject f = fields.value(it.key()).toObject();
                    f.insert(QStringLiteral("views"), it.value());
                    fields.insert(it.key(), f);
                }
                // Sub-views are keyed by tag, so one field can offer both a tree and a form; a
                // second child with the same tag replaces the first.
                views.insert(child.tag, QJsonObject{{"arch", child.toXml()}, {"fields", fields}});
            } else {
                kept.append(child);
            }
        }
        // The children are swapped only after the loop, because it is still iterating over them.
        if (!views.isEmpty()) {
            node.children = kept;
            subViews.insert(name, views);
        }
        // The description is passed only when the model has the field. Otherwise null is passed,
        // and just the node's own attributes count.
        transferModifiers(node, m && m->fields.contains(name) ? &d : nullptr, context, inTree);
        return; // a field's own children are not fields of this view
    }
    for (FakeXmlNode& child : node.children)
        lookDom(store, modelName, child, names, subViews, false, context, inTree);
    // The root gets no modifiers. For 8.0 the on_change pass runs here, once the children are
    // done, and since each inline sub-view is also walked as a root, it gets its own pass with its
    // related model.
    if (!isRoot)
        transferModifiers(node, nullptr, context, inTree);
    else if (store.version() == FakeVersion::V80 && store.model(modelName))
        addNewApiOnChange(*store.model(modelName), node);
}

// Picks a stored arch or generates one, then lets lookDom rewrite the parsed tree in place while
// collecting field names and sub-views. The arch in the answer is serialised only after that. An
// unknown field in the main arch ends the call with a fault.
QJsonObject FakeModelStore::fieldsViewGet(const QString& modelName, int viewId, const QString& viewTypeIn,
                                          const QJsonObject& context, bool toolbar) const
{
    const FakeModel& m = requireModel(modelName);
    const QString viewType = viewTypeIn.isEmpty() ? QStringLiteral("form") : viewTypeIn;
    const FakeView* chosen = nullptr;
    // An explicit id is final: if it is unknown or belongs to another model, no other stored view
    // is tried and a default view is generated.
    if (viewId > 0) {
        const FakeView* v = view(viewId);
        if (v && v->model == modelName)
            chosen = v;
    } else {
        // Without an id, the context may name a view by external id, for example under
        // "tree_view_ref" for a tree. A reference without a dot, to another kind of record or to a
        // view of another model is passed over in favour of the first candidate.
        const QString ref = context.value(viewType + QStringLiteral("_view_ref")).toString();
        if (!ref.isEmpty() && ref.contains(QLatin1Char('.'))) {
            const auto [xm, xid] = xmlId(ref);
            const FakeView* v = xm == QLatin1String("ir.ui.view") ? view(xid) : nullptr;
            if (v && v->model == modelName)
                chosen = v;
        }
        if (!chosen) {
            const QList<FakeView> candidates = viewsOf(modelName, viewType);
            // The view is looked up again by id because the candidate list is local, and a pointer
            // into it would dangle after this block.
            if (!candidates.isEmpty())
                chosen = view(candidates.first().id);
        }
    }

    QString archText;
    QString name;
    if (chosen) {
        // A version-specific arch wins when it is filled in; otherwise the common one serves.
        archText = (m_version == FakeVersion::V61 && !chosen->arch61.isEmpty()) ? chosen->arch61
                 : (m_version == FakeVersion::V80 && !chosen->arch80.isEmpty()) ? chosen->arch80 : chosen->arch;
        name = chosen->name;
    } else {
        // generated default views
        const bool v80 = m_version == FakeVersion::V80;
        // When the model's recName is not one of its fields, 8.0 falls back to id and the others
        // to the first field. QJsonObject sorts its keys, so that is the first by name.
        QString rec = m.fields.contains(m.recName) ? m.recName : QString();
        if (rec.isEmpty())
            rec = v80 ? QStringLiteral("id") : (m.fields.isEmpty() ? QStringLiteral("id") : m.fields.keys().first());
        // The description ends up inside an XML attribute, so characters such as & and quotes must
        // be escaped before the arch is parsed.
        const QString desc = m.description.toHtmlEscaped();
        if (viewType == QLatin1String("form")) {
            QString body;
            // Fields come out in key order. For a char field "name" and a text field "note", 8.0
            // puts note on its own row between two newline nodes with colspan 4; the older form
            // lists both plainly with one newline after note, and leaves out x2many fields
            // entirely.
            for (auto it = m.fields.begin(); it != m.fields.end(); ++it) {
                const QString t = it.value().toObject().value(QStringLiteral("type")).toString();
                if (v80) {
                    if (t == QLatin1String("one2many") || t == QLatin1String("many2many")
                        || t == QLatin1String("text") || t == QLatin1String("html"))
                        body += QStringLiteral("<newline/><field name=\"%1\" colspan=\"4\"/><newline/>").arg(it.key());
                    else
                        body += QStringLiteral("<field name=\"%1\"/>").arg(it.key());
                } else {
                    if (t == QLatin1String("one2many") || t == QLatin1String("many2many"))
                        continue;
                    body += QStringLiteral("<field name=\"%1\"/>").arg(it.key());
                    if (t == QLatin1String("text"))
                        body += QStringLiteral("<newline/>");
                }
            }
            // The two-argument arg() fills both places in one pass, so a "%2" within the
            // description is not mistaken for a place marker.
            archText = v80 ? QStringLiteral("<form><sheet string=\"%1\"><group col=\"4\">%2</group><separator/></sheet></form>").arg(desc, body)
                           : QStringLiteral("<form string=\"%1\">%2</form>").arg(desc, body);
        } else if (viewType == QLatin1String("tree")) {
            archText = QStringLiteral("<tree string=\"%1\"><field name=\"%2\"/></tree>").arg(desc, rec);
        } else if (viewType == QLatin1String("search")) {
            if (v80) {
                archText = QStringLiteral("<search string=\"%1\"><field name=\"%2\"/></search>").arg(desc, rec);
            } else {
                QString body;
                // The conversion through QVariant matters because select may be a number or a
                // string: 1 counts as true and "0" as false, whereas QJsonValue::toBool accepts
                // only real booleans.
                for (auto it = m.fields.begin(); it != m.fields.end(); ++it)
                    if (it.value().toObject().value(QStringLiteral("select")).toVariant().toBool())
                        body += QStringLiteral("<field name=\"%1\"/>").arg(it.key());
                archText = QStringLiteral("<search string=\"%1\"><group>%2</group></search>").arg(desc, body);
            }
        } else {
            // Only form, tree and search have a generated default; for another type without a
            // stored view the call fails here.
            throw FakeFault::exceptOsv(QStringLiteral("Invalid Architecture!"),
                                       v80 ? QStringLiteral("No default view of type '%1' could be found !").arg(viewType)
                                           : QStringLiteral("There is no view of type '%1' defined for the structure!").arg(viewType));
        }
        name = QStringLiteral("default");
    }

    QString parseError;
    FakeXmlNode root = FakeXmlNode::parse(archText, &parseError);
    // An empty root tag is the sign of a failed parse, for stored and generated arches alike.
    if (root.tag.isEmpty())
        throw FakeFault::exceptOsv(QStringLiteral("Invalid XML"), parseError);
    QStringList names;
    QHash<QString, QJsonObject> subViews;
    lookDom(*this, modelName, root, names, subViews, true, context, false);
    // Checked before the descriptions are fetched. id is accepted even when the model doesn't list
    // it, and sub-view fields are not in this list, since lookDom collects them separately.
    for (const QString& n : names) {
        if (n != QLatin1String("id") && !m.fields.contains(n))
            throw FakeFault::exceptOsv(QStringLiteral("View error"),
                                       QStringLiteral("Can't find field '%1' in the following view parts composing the view of object model '%2':\n * %3\n\n"
                                                      "Either you wrongly customized this view, or some modules bringing those views are not compatible with your current data model")
                                           .arg(n, modelName, name));
    }
    QJsonObject fields = names.isEmpty() ? QJsonObject() : fieldsGet(modelName, names);
    if (names.contains(QStringLiteral("id")) && !fields.contains(QStringLiteral("id")))
        fields.insert(QStringLiteral("id"), QJsonObject{{"readonly", true}, {"type", "integer"}, {"string", "ID"}});
    // The inline views removed from the arch are returned here, under the "views" key of their
    // field's description.
    for (auto it = subViews.begin(); it != subViews.end(); ++it) {
        QJsonObject f = fields.value(it.key()).toObject();
        f.insert(QStringLiteral("views"), it.value());
        fields.insert(it.key(), f);
    }

    QJsonObject result;
    result.insert(QStringLiteral("model"), modelName);
    // The type comes from the root tag, not from the request, so a view chosen by id reports its
    // own kind.
    result.insert(QStringLiteral("type"), root.tag);
    result.insert(QStringLiteral("arch"), root.toXml());
    result.insert(QStringLiteral("name"), name);
    result.insert(QStringLiteral("field_parent"), false);
    result.insert(QStringLiteral("fields"), fields);
    // With a generated view, 8.0 leaves the key out, while the other versions send 0.
    if (chosen)
        result.insert(QStringLiteral("view_id"), chosen->id);
    else if (m_version != FakeVersion::V80)
        result.insert(QStringLiteral("view_id"), 0);

    if (toolbar) {
        // Takes the action by value, so stripping the report contents and copying name into string
        // affects only the toolbar entry.
        auto clean = [](QJsonObject a) {
            for (const char* k : {"report_sxw_content", "report_rml_content", "report_sxw", "report_rml",
                                  "report_sxw_content_data", "report_rml_content_data"})
                a.remove(QLatin1String(k));
            a.insert(QStringLiteral("string"), a.value(QStringLiteral("name")));
            return a;
        };
        const bool tree = viewType == QLatin1String("tree");
        auto collect = [&](const QString& key2, bool relate) {
            QJsonArray out;
            for (const QJsonValue& entry : irValuesActions(key2, modelName, 0)) {
                // The action itself is the third element of each entry.
                const QJsonObject a = entry.toArray().at(2).toObject();
                const bool multi = a.value(QStringLiteral("multi")).toBool();
                bool keep;
                // For print and action entries, 6.1 drops those marked multi in every view, and
                // later versions keep them only in trees. Relate entries are all kept before 8.0;
                // there a multi one appears only in a tree and any other only in a form.
                if (m_version == FakeVersion::V61)
                    keep = relate ? true : !multi;
                else if (!relate)
                    keep = tree || !multi;
                else if (m_version == FakeVersion::V70)
                    keep = true;
                else
                    keep = multi ? tree : viewType == QLatin1String("form");
                if (keep)
                    out.append(clean(a));
            }
            return out;
        };
        // All three keys are present even when their lists are empty.
        result.insert(QStringLiteral("toolbar"),
                      QJsonObject{{"print", collect(QStringLiteral("client_print_multi"), false)},
                                  {"action", collect(QStringLiteral("client_action_multi"), false)},
                                  {"relate", collect(QStringLiteral("client_action_relate"), true)}});
    }
    return result;
}
