/*
 * Checks XML2JSON::parse in both its forms, one taking a string and an error pointer, the other a
 * QXmlStreamReader, against hand-written JSON. Each _data slot fills a table, and the slot of the
 * same name without the suffix runs once per row. Results and expectations both go through text(),
 * so spacing and key order in the literals don't matter. The later tests cover refused input, the
 * nesting limit and the position the reader is left in.
 */
#include "XML2JSON.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The brackets are needed because QJsonDocument::fromJson takes only an array or object at the
// top, while an expected tree may be a bare string: "" is parsed as [""] and element 0 is
// returned. The size check also catches a literal holding two values.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// A document can't hold a bare string either, so the value is wrapped in a one-element array.
// QJsonObject keeps its keys sorted, so equal trees give equal bytes, and a failed comparison
// prints both trees.
QByteArray text(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// levels nested <group>s, the innermost one holding a field node.
QString nestedGroups(int levels)
{
    // The element depth is levels + 1 because of the field: levels 2 gives two groups around one
    // field, three nested elements.
    return QStringLiteral("<group>").repeated(levels - 1) + QStringLiteral("<group><field name=\"x\"/></group>")
           + QStringLiteral("</group>").repeated(levels - 1);
}

// The levels of records nested through "children", counted without recursion.
int recordLevels(const QJsonValue& tree)
{
    int levels = 0;
    // Follows the first child only, which is enough for the single chain nestedGroups builds. A
    // null value or a text child ends the loop.
    QJsonValue node = tree;
    while (node.isObject()) {
        ++levels;
        const QJsonArray children = node.toObject().value("children").toArray();
        node = children.isEmpty() ? QJsonValue() : children.first();
    }
    return levels;
}

} // namespace

class TestEngineXml2Json : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QByteArray>("expected");

        // Only records below the root carry "tag"; the root's is left out.
        QTest::newRow("root has no tag")
            << R"(<form string="Order"><field name="name"/></form>)"
            << QByteArray(R"({"attrs": {"string": "Order"}, "children": [
                   {"tag": "field", "attrs": {"name": "name"}, "children": [], "_content": ""}]})");
        // With neither attributes nor content an element shrinks to "", while the field keeps a
        // full record because it has an attribute.
        QTest::newRow("bare element is an empty text")
            << R"(<form><separator/><newline/><field name="a"/></form>)"
            << QByteArray(R"({"attrs": {}, "children": ["", "",
                   {"tag": "field", "attrs": {"name": "a"}, "children": [], "_content": ""}]})");
        // "_content" appears on the fields, which have no children, and not on the groups around
        // them.
        QTest::newRow("nested groups keep order")
            << R"(<form><group col="4"><field name="a"/><group><field name="b"/></group><field name="c"/></group></form>)"
            << QByteArray(R"({"attrs": {}, "children": [{"tag": "group", "attrs": {"col": "4"}, "children": [
                   {"tag": "field", "attrs": {"name": "a"}, "children": [], "_content": ""},
                   {"tag": "group", "attrs": {}, "children": [
                       {"tag": "field", "attrs": {"name": "b"}, "children": [], "_content": ""}]},
                   {"tag": "field", "attrs": {"name": "c"}, "children": [], "_content": ""}]}]})");
        // Without attributes the element becomes its text alone. With attributes it becomes a flat
        // object, the attributes beside "_content", with no "tag", "attrs" or "children".
        QTest::newRow("element holding one text")
            << R"(<form><label>Total</label><p class="oe_grey">Some help</p></form>)"
            << QByteArray(R"({"attrs": {}, "children": ["Total", {"_content": "Some help", "class": "oe_grey"}]})");
        // Text next to an element loses its words but keeps its place: each run becomes "", so the
        // field stays at index 1 of three.
        QTest::newRow("text beside other content")
            << R"(<form><div>Amount <field name="x"/> due</div></form>)"
            << QByteArray(R"({"attrs": {}, "children": [{"tag": "div", "attrs": {}, "children": ["",
                   {"tag": "field", "attrs": {"name": "x"}, "children": [], "_content": ""}, ""]}]})");
        QTest::newRow("white space, comments and instructions dropped")
            << "<?xml version=\"1.0\"?>\n<form>\n  <!-- header -->\n  <?php nothing ?>\n  <sheet>\n    <field name=\"a\"/>\n  </sheet>\n</form>\n"
            << QByteArray(R"({"attrs": {}, "children": [{"tag": "sheet", "attrs": {}, "children": [
                   {"tag": "field", "attrs": {"name": "a"}, "children": [], "_content": ""}]}]})");
        // The comment splits the text into "  Fish & " and "Chips  ". Trimming must wait until the
        // pieces are joined, or the result would be "Fish &Chips".
        QTest::newRow("text trimmed, entities and comment joined")
            << "<form><h1>  Fish &amp; <!-- x -->Chips  </h1></form>"
            << QByteArray(R"({"attrs": {}, "children": ["Fish & Chips"]})");
        QTest::newRow("CDATA is text")
            << "<form><p><![CDATA[a < b]]></p></form>"
            << QByteArray(R"({"attrs": {}, "children": ["a < b"]})");
        // (moc reads single quotes inside raw strings as character literals)
        QTest::newRow("attribute texts as sent")
            << "<form><field name=\"state\" modifiers=\"{&quot;readonly&quot;: true}\""
               " attrs=\"{\'invisible\': [(\'x\',\'=\',1)]}\"/></form>"
            << QByteArray("{\"attrs\": {}, \"children\": [{\"tag\": \"field\", \"attrs\": {\"name\": \"state\","
                          " \"modifiers\": \"{\\\"readonly\\\": true}\", \"attrs\": \"{\'invisible\': [(\'x\',\'=\',1)]}\"},"
                          " \"children\": [], \"_content\": \"\"}]}");
        // The h1 has no attributes, but its child is an element and not text, so it stays a
        // record.
        QTest::newRow("element holding an element with one text")
            << R"(<form><group><h1><field name="name"/></h1></group></form>)"
            << QByteArray(R"({"attrs": {}, "children": [{"tag": "group", "attrs": {}, "children": [
                   {"tag": "h1", "attrs": {}, "children": [
                       {"tag": "field", "attrs": {"name": "name"}, "children": [], "_content": ""}]}]}]})");
        // The shrinking applies to the root too, so a successful parse can return a plain string.
        QTest::newRow("empty root without attributes") << "<form/>" << QByteArray(R"("")");
        QTest::newRow("empty root with attributes")
            << R"(<tree string="Lines"/>)"
            << QByteArray(R"({"attrs": {"string": "Lines"}, "children": [], "_content": ""})");
    }
    void parse()
    {
        QFETCH(QString, xml);
        QFETCH(QByteArray, expected);
        // Starts non-empty so that the test fails unless a successful parse clears it.
        QString error = QStringLiteral("not cleared");
        const QJsonValue tree = XML2JSON::parse(xml, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(text(tree), text(js(expected)));
    }

    void malformed_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("unclosed") << "<form><group></form>";
        QTest::newRow("no element") << "  just text ";
        QTest::newRow("empty") << "";
        // The first form is complete by itself, so the string form has to read on past the root to
        // notice the second.
        QTest::newRow("garbage after root") << "<form/><form/>";
    }
    void malformed()
    {
        QFETCH(QString, xml);
        QString error;
        const QJsonValue tree = XML2JSON::parse(xml, &error);
        // Undefined marks failure; an empty string wouldn't do, being the valid result for an
        // empty root.
        QVERIFY(tree.isUndefined());
        QVERIFY(!error.isEmpty());
    }

    // Nesting deeper than the limit is an error with a message, never a
    // stack overflow (a release build overflowed at 8,000 levels).
    void depthLimit_data()
    {
        QTest::addColumn<int>("levels"); // nested elements, the field included
        QTest::addColumn<bool>("accepted");
        // 256 is the last depth accepted and 257 the first refused; the larger rows show that
        // refusal holds far beyond the limit.
        QTest::newRow("256") << 256 << true;
        QTest::newRow("257") << 257 << false;
        QTest::newRow("8000") << 8000 << false;
        QTest::newRow("200000") << 200000 << false;
    }
    void depthLimit()
    {
        QFETCH(int, levels);
        QFETCH(bool, accepted);
        // The field is the innermost level, so 256 levels means 255 groups plus the field.
        const QString xml = nestedGroups(levels - 1);
        QString error;
        const QJsonValue tree = XML2JSON::parse(xml, &error);
        if (accepted) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The root record and every group below it; the field node is a record too.
            QCOMPARE(recordLevels(tree), levels);
        } else {
            QVERIFY(tree.isUndefined());
            QVERIFY2(error.contains("nested deeper than 256 levels"), qPrintable(error));
        }

        // The reader form, on an element below the document's root.
        QXmlStreamReader reader(QStringLiteral("<data>") + xml + QStringLiteral("</data>"));
        // The first call stops on data, the second on the outermost group, which is the element to
        // convert.
        QVERIFY(reader.readNextStartElement());
        QVERIFY(reader.readNextStartElement());
        const QJsonValue read = XML2JSON::parse(reader);
        // The data wrapper puts the innermost element of the 256 row at document depth 257, yet it
        // must be accepted: levels count from the element handed over, not from the document's
        // root.
        QCOMPARE(read.isUndefined(), !accepted);
        // This form has no error argument, so a refusal shows in the reader's own error state.
        QCOMPARE(reader.hasError(), !accepted);
    }

    // The reader form converts the element the reader stands on, not the
    // whole document, and leaves the reader after it.
    void readerStandsOnElement()
    {
        QXmlStreamReader reader(QStringLiteral(
            R"(<data><form string="A"><field name="a"/></form><tree string="B"/></data>)"));
        QVERIFY(reader.readNextStartElement()); // data
        QVERIFY(reader.readNextStartElement()); // form
        const QJsonValue form = XML2JSON::parse(reader);
        QCOMPARE(text(form), text(js(R"({"attrs": {"string": "A"}, "children": [
                     {"tag": "field", "attrs": {"name": "a"}, "children": [], "_content": ""}]})")));
        // Standing on form's end tag is what lets the next readNextStartElement reach the sibling
        // tree. Left any further on, the reader would skip it.
        QVERIFY(reader.isEndElement());
        QCOMPARE(reader.name(), QStringLiteral("form"));
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name(), QStringLiteral("tree"));
        // A second conversion with the same reader must give a tree of its own, with nothing
        // carried over from the first.
        QCOMPARE(text(XML2JSON::parse(reader)),
                 text(js(R"({"attrs": {"string": "B"}, "children": [], "_content": ""})")));
    }
};

QTEST_GUILESS_MAIN(TestEngineXml2Json)
#include "tst_engine_xml2json.moc"
