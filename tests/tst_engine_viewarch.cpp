/*
 * Checks how a view's description becomes a tree of nodes, without any server. Input arrives
 * either as XML text run through XML2JSON::parse or as a ready JSON tree, and both go into the
 * OdooViewArch constructor together with a collection of field descriptors. The tests then walk
 * the nodes or flatten them to JSON with describe() and compare the printed text. The descriptor
 * collection is filled before a tree is built from it and is declared first, so it outlives the
 * tree. Limits on depth, the loader pointer handed down the tree and the search view's own node
 * class are covered too.
 */
#include "XML2JSON.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooSearchViewArch.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Stops the whole run when a fixture cannot be opened, because QVERIFY cannot be used in a
// function that returns a value. ODOO_FIXTURES_DIR has to be a string literal, since it is joined
// to "/views/" by the preprocessor.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ODOO_FIXTURES_DIR "/views/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The brackets let a fragment of any JSON kind be parsed, since a document's root has to be an
// array or an object: "text" in quotes becomes ["text"], and element 0 is the value wanted.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// The descriptors of a "fields" reply member, in its order.
void fillFields(OdooFieldCollection& fields, const QJsonObject& description)
{
    // QJsonObject iterates by sorted key, so the descriptors are appended in key order, whatever
    // order the fixture file lists them in.
    for (auto it = description.begin(); it != description.end(); ++it)
        fields.append(OdooField::fromDescription(it.key(), it.value().toObject()));
}

// What a node tree holds, for comparing two trees whole: tag, attributes,
// the name and type of the field descriptor, children.
QJsonValue describe(const OdooViewArch* node)
{
    QJsonArray children;
    for (const OdooViewArch* child : node->children())
        children.append(describe(child));
    QJsonObject d{{"tag", node->tag()}, {"attrs", node->attrs()}, {"children", children}};
    // The key is left out when there is no descriptor, so an expected tree without "field" also
    // asserts that the node has none.
    if (node->field())
        d.insert("field", node->field()->name() + ":" + node->field()->type());
    return d;
}

// Wrapping in an array lets any value be printed. Object keys come out sorted, so two equal trees
// give equal text however they were put together, and indenting keeps a mismatch readable.
QByteArray text(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Indented);
}

} // namespace

class TestEngineViewArch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One view as 6.1 sends it (a tree) and as 7.0/8.0 send it (XML) gives
    // the same nodes; only the XML root carries no tag.
    void sameNodesFromTreeAndXml()
    {
        OdooFieldCollection fields;
        fillFields(fields, js(fixture("partner_fields.json")).toObject());

        QString error;
        const QJsonValue fromXml = XML2JSON::parse(QString::fromUtf8(fixture("partner_form.xml")), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OdooViewArch xmlTree(fromXml, &fields);
        OdooViewArch jsonTree(js(fixture("partner_form_61.json")), &fields);

        QCOMPARE(jsonTree.tag(), OdooViewArch::FORM);
        QCOMPARE(xmlTree.tag(), QString());
        QCOMPARE(xmlTree.attrs(), jsonTree.attrs());
        // Pins the fixture's shape, so that two equally empty trees could not pass the comparison
        // below.
        QCOMPARE(xmlTree.children().size(), 2);
        QJsonObject a = describe(&xmlTree).toObject();
        QJsonObject b = describe(&jsonTree).toObject();
        // The root tags differ by design, as the two checks above show, so they are taken out
        // before the rest is compared.
        a.remove("tag");
        b.remove("tag");
        QCOMPARE(text(a), text(b));
    }

    void fieldNodesCarryTheirDescriptor()
    {
        OdooFieldCollection fields;
        fillFields(fields, js(fixture("partner_fields.json")).toObject());
        OdooViewArch root(js(fixture("partner_form_61.json")), &fields);

        // The positions used from here on follow the fixture: header, then sheet, with the
        // notebook as the sheet's third child. Reordering partner_form_61.json means changing
        // these indexes.
        const OdooViewArch* header = root.children().at(0);
        QCOMPARE(header->tag(), OdooViewArch::HEADER);
        const OdooViewArch* button = header->children().at(0);
        QCOMPARE(button->tag(), OdooViewArch::BUTTON);
        QCOMPARE(button->attr("states"), QStringLiteral("draft,open"));
        QCOMPARE(button->field(), nullptr);
        const OdooViewArch* state = header->children().at(1);
        QVERIFY(state->field());
        QCOMPARE(state->field()->type(), QStringLiteral("selection"));
        QCOMPARE(state->field()->label(), QStringLiteral("Status"));

        const OdooViewArch* sheet = root.children().at(1);
        QCOMPARE(sheet->tag(), OdooViewArch::SHEET);
        const OdooViewArch* notebook = sheet->children().at(2);
        QCOMPARE(notebook->tag(), OdooViewArch::NOTEBOOK);
        const OdooViewArch* page = notebook->children().at(1);
        QCOMPARE(page->tag(), OdooViewArch::PAGE);
        QCOMPARE(page->attr("string"), QStringLiteral("Sales & Purchases"));
        QCOMPARE(page->children().at(0)->tag(), OdooViewArch::SEPARATOR);
        // A field the descriptors do not name gets none.
        const OdooViewArch* unknown = page->children().at(3);
        QCOMPARE(unknown->tag(), OdooViewArch::FIELD);
        QCOMPARE(unknown->field(), nullptr);

        // Descriptors that go away leave the nodes without one.
        fields.clear();
        // The node itself is still owned by root, so state stays valid; only its link to the
        // descriptor must have gone, giving null instead of a pointer to a deleted object.
        QCOMPARE(state->field(), nullptr);
    }

    void nodes_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QByteArray>("expected");
        // The separator has no attributes and no content, and its node comes out with an empty
        // tag; the field after it is still resolved to name:char.
        QTest::newRow("bare separator builds a node without tag")
            << "<form><separator/><field name=\"name\"/></form>"
            << QByteArray(R"({"tag": "", "attrs": {}, "children": [{"tag": "", "attrs": {}, "children": []},
                   {"tag": "field", "attrs": {"name": "name"}, "children": [], "field": "name:char"}]})");
        QTest::newRow("separator with a title")
            << "<form><separator string=\"Notes\"/></form>"
            << QByteArray(R"({"tag": "", "attrs": {}, "children": [
                   {"tag": "separator", "attrs": {"string": "Notes"}, "children": []}]})");
        // h1 and p end as nodes with no tag, attributes or children, so the class "help" is lost
        // as well. The div keeps its tag because it holds an element, and its text "Due " becomes
        // an empty node in front of the field.
        QTest::newRow("texts and text elements")
            << "<form><h1>Title</h1><p class=\"help\">Help</p><div>Due <field name=\"date\"/></div></form>"
            << QByteArray(R"({"tag": "", "attrs": {}, "children": [
                   {"tag": "", "attrs": {}, "children": []},
                   {"tag": "", "attrs": {}, "children": []},
                   {"tag": "div", "attrs": {}, "children": [{"tag": "", "attrs": {}, "children": []},
                       {"tag": "field", "attrs": {"name": "date"}, "children": [], "field": "date:date"}]}]})");
        QTest::newRow("a repeated name takes the last descriptor")
            << "<form><field name=\"twice\"/></form>"
            << QByteArray(R"({"tag": "", "attrs": {}, "children": [
                   {"tag": "field", "attrs": {"name": "twice"}, "children": [], "field": "twice:integer"}]})");
        // The node keeps its tag and its string attribute; with no name there is nothing to look a
        // descriptor up by.
        QTest::newRow("field without name")
            << "<form><field string=\"x\"/></form>"
            << QByteArray(R"({"tag": "", "attrs": {}, "children": [
                   {"tag": "field", "attrs": {"string": "x"}, "children": []}]})");
    }
    void nodes()
    {
        QFETCH(QString, xml);
        QFETCH(QByteArray, expected);
        OdooFieldCollection fields;
        fields.append(new OdooField(QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("char")));
        fields.append(new OdooField(QStringLiteral("date"), QStringLiteral("Date"), QStringLiteral("date")));
        fields.append(new OdooField(QStringLiteral("twice"), QStringLiteral("First"), QStringLiteral("char")));
        fields.append(new OdooField(QStringLiteral("twice"), QStringLiteral("Second"), QStringLiteral("integer")));
        OdooViewArch root(XML2JSON::parse(xml), &fields);
        QCOMPARE(text(describe(&root)), text(js(expected)));
    }

    // 6.1 may send a field's domain as a list; it stays one.
    void literalDomainStaysAList()
    {
        OdooViewArch root(js(R"({"tag": "form", "attrs": {}, "children": [{"tag": "field",
            "attrs": {"name": "partner_id", "domain": [["customer", "=", true]], "domain_string": "[('customer','=',True)]"},
            "children": []}]})"), nullptr);
        const OdooViewArch* field = root.children().at(0);
        QCOMPARE(field->attrs().value("domain"), js(R"([["customer", "=", true]])"));
        // attrs() hands out the raw value, while attr() gives text, so a list reads as an empty
        // string there.
        QCOMPARE(field->attr("domain"), QString());
        QCOMPARE(field->field(), nullptr);
    }

    // A tree handed over directly (not through a loader, which refuses it)
    // is built no deeper than the limit.
    void deepTreeIsCutAtTheLimit()
    {
        // Built from the inside out: one field, then 399 groups around it, makes 400 levels. Each
        // group also holds a text, placed second so that the first child is still the way down.
        QJsonObject node{{"tag", "field"}, {"attrs", QJsonObject{{"name", "name"}}}, {"children", QJsonArray()}};
        for (int i = 0; i < 399; ++i)
            node = QJsonObject{{"tag", "group"}, {"attrs", QJsonObject()}, {"children", QJsonArray{node, "text"}}};
        QCOMPARE(OdooViewArch::treeDepth(node), 257); // counted no further than one past the limit
        // A higher limit as second argument lets the count run to the end: 399 groups and the
        // field make 400.
        QCOMPARE(OdooViewArch::treeDepth(node, 1000), 400);
        QCOMPARE(OdooViewArch::treeDepth(QJsonValue("text")), 0);

        OdooViewArch root(node, nullptr);
        // Starts at 1 for the root and adds one per step down the first children.
        int levels = 1;
        const OdooViewArch* deepest = &root;
        while (!deepest->children().isEmpty()) {
            deepest = deepest->children().first();
            ++levels;
        }
        QCOMPARE(levels, 256);
        // The cut leaves a group at the bottom, as the field sits at level 400 and is not reached.
        QCOMPARE(deepest->tag(), QStringLiteral("group"));
    }

    // The loader of an enclosing form reaches every node of a dialog's tree.
    void parentLoaderOnEveryNode()
    {
        OdooViewLoad enclosing;
        OdooViewArch root(js(fixture("partner_form_61.json")), nullptr, &enclosing);
        // A queue of nodes still to visit: each node is taken from the front and its children are
        // put at the back, which covers the tree without recursion.
        QList<const OdooViewArch*> pending{&root};
        int nodes = 0;
        while (!pending.isEmpty()) {
            const OdooViewArch* node = pending.takeFirst();
            QCOMPARE(node->parentLoader(), &enclosing);
            QCOMPARE(node->loader(), nullptr);
            for (const OdooViewArch* child : node->children())
                pending.append(child);
            ++nodes;
        }
        // Without the count, a tree that lost its children would pass the loop after the root
        // alone.
        QCOMPARE(nodes, 22);
        OdooViewArch plain(js(fixture("partner_form_61.json")), nullptr);
        QCOMPARE(plain.children().first()->parentLoader(), nullptr);
    }

    void searchTree()
    {
        OdooFieldCollection fields;
        fields.append(new OdooField(QStringLiteral("name"), QStringLiteral("Name"), QStringLiteral("char")));
        const QJsonValue node = js(R"({"tag": "search", "attrs": {"string": "Partners"}, "children": [
            {"tag": "filter", "attrs": {"string": "Customers", "domain": "[('customer','=',1)]"}, "children": []},
            {"tag": "separator", "attrs": {"orientation": "vertical"}},
            {"tag": "field", "attrs": {"name": "name"}, "children": []},
            {"tag": "newline", "attrs": {}, "children": []},
            {"tag": "group", "attrs": {"string": "Group By"}, "children": [
                {"tag": "filter", "attrs": {"string": "Salesperson", "context": "{'group_by': 'user_id'}"}, "children": []}]}]})");
        OdooSearchViewArch root(node, &fields);
        QCOMPARE(root.tag(), OdooSearchViewArch::SEARCH);
        QCOMPARE(root.attr("string"), QStringLiteral("Partners"));
        QCOMPARE(root.children().size(), 5);
        QCOMPARE(root.children().at(0)->tag(), OdooSearchViewArch::FILTER);
        // hasChildren() is true for this filter although its list is empty, and false for the
        // separator, which has no "children" key at all. It tells whether the key was sent, not
        // whether there are nodes below.
        QVERIFY(root.children().at(0)->hasChildren());
        QVERIFY(!root.children().at(1)->hasChildren());
        QCOMPARE(root.children().at(1)->tag(), OdooSearchViewArch::SEPARATOR);
        QVERIFY(root.children().at(2)->field());
        QCOMPARE(root.children().at(2)->field()->label(), QStringLiteral("Name"));
        QCOMPARE(root.children().at(3)->tag(), OdooSearchViewArch::NEWLINE);
        const OdooSearchViewArch* group = root.children().at(4);
        QCOMPARE(group->tag(), OdooSearchViewArch::GROUP);
        QCOMPARE(group->children().at(0)->attr("string"), QStringLiteral("Salesperson"));
    }
};

QTEST_GUILESS_MAIN(TestEngineViewArch)
#include "tst_engine_viewarch.moc"
