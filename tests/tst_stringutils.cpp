/*
 * Checks the text helpers in StringUtils and the literal reader PyLiteral against tables of inputs
 * and expected results. The tests cover plain replacement, putting widget values into domain
 * strings, and turning Python-style literals into QJsonValue. Expected values are mostly written
 * as JSON and read by Qt's own parser, so the code under test has no part in building them.
 * Accepted literals go through StringUtils::JSONParse or straight to PyLiteral::parse, while
 * rejected ones go through both and must fail in each.
 */
#include "PyLiteral.h"
#include "StringUtils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Wraps the text in an array because a bare value such as 1 may not be accepted as a whole
// document: "1" becomes "[1]", whose first element is returned. Malformed text gives an empty
// array and so Undefined, which makes a typing error in an expected value look like a parse
// failure.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// A stand-in for a form's field widget: a name and a value.
struct Widget
{
    // The tests fill this struct by position with braces, so the name must stay ahead of the
    // value.
    QString name;
    QJsonValue value;
    QString oeName() const { return name; }
    QJsonValue getValue() const { return value; }
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot it is named after, which then runs once per row, so the two must be renamed together.
class TestStringUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a-b-c" << "-" << "+" << "a+b+c";
        QTest::newRow("left to right, no overlap") << "aaaa" << "aa" << "b" << "bb";
        // Inserted text must not be searched again: the "aa" put in for "a" itself contains "a",
        // and rescanning it would never finish.
        QTest::newRow("replacement holds the search") << "ab" << "a" << "aa" << "aab";
        QTest::newRow("absent") << "abc" << "x" << "y" << "abc";
        QTest::newRow("empty search") << "abc" << "" << "y" << "abc";
        QTest::newRow("removal") << "a'b'c" << "'" << "" << "abc";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(StringUtils::replaceAll(text, search, replacement), expected);
    }

    void fillDomainValues_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("expected");
        const QString many2oneDomain = "[('partner_id','=',partner_id),('state','=',state)]";
        QTest::newRow("empty domain") << "" << "";
        QTest::newRow("names no widget") << "[('a','=',other)]" << "[('a','=',other)]";
        // A name counts only after a comma, so the quoted partner_id stays and the bare one
        // becomes 7.
        QTest::newRow("value in place of the name") << "[('partner_id','=',partner_id)]" << "[('partner_id','=',7)]";
        QTest::newRow("blanks after the comma are kept")
            << "[('partner_id', '=', partner_id)]" << "[('partner_id', '=', 7)]";
        QTest::newRow("line break and tab after the comma") << "[('p','=',\n\tpartner_id)]" << "[('p','=',\n\t7)]";
        QTest::newRow("empty value leaves the comma") << "[('x','=',state)]" << "[('x','=',)]";
        // The next character decides where a name ends: an underscore continues it, so nothing
        // changes here, while the dot in a later row ends it and partner_id.id becomes 7.id.
        QTest::newRow("a longer name is not the name") << "[('a','=',partner_id_invoice)]"
                                                       << "[('a','=',partner_id_invoice)]";
        QTest::newRow("a name that ends a longer one") << "[('a','=',my_partner_id)]" << "[('a','=',my_partner_id)]";
        QTest::newRow("the quoted field name stays") << "[('partner_id','=',1)]" << "[('partner_id','=',1)]";
        // The first partner_id has no comma before it and stays; the second is replaced although
        // no character follows it.
        QTest::newRow("at the end of the text") << "partner_id,partner_id" << "partner_id,7";
        QTest::newRow("every occurrence") << "['|',('id','=',partner_id),('parent_id','=', partner_id)]"
                                          << "['|',('id','=',7),('parent_id','=', 7)]";
        QTest::newRow("followed by a dot") << "[('a','=',partner_id.id)]" << "[('a','=',7.id)]";
        QTest::newRow("both widgets, in order") << many2oneDomain << "[('partner_id','=',7),('state','=',)]";
    }
    void fillDomainValues()
    {
        QFETCH(QString, domain);
        QFETCH(QString, expected);
        Widget partner{"partner_id", 7};
        Widget state{"state", ""};
        // The null entry sits between the two widgets on purpose: it must be skipped, and the rows
        // that expect state to be filled would fail if the loop stopped there.
        QList<Widget*> widgets{&partner, nullptr, &state};
        QCOMPARE(StringUtils::fillDomainValues(domain, widgets), expected);
    }

    void laterWidgetsWorkOnTheTextAsEarlierOnesLeftIt()
    {
        // The first widget's value makes a name the second widget matches.
        Widget a{"a", "b"};
        Widget b{"b", 3};
        // The text goes from "[x,a]" to "[x,b]" and then to "[x,3]". With the list in the other
        // order, b would find nothing to match and the result would be "[x,b]".
        QCOMPARE(StringUtils::fillDomainValues("[x,a]", QList<Widget*>{&a, &b}), QString("[x,3]"));
    }

    void jsonParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("expected");
        // Where swapping the quotes gives JSON, the result is that JSON's.
        QTest::newRow("single-quoted object") << "{'a': 'x', 'b': [1, 2.5, 'y']}" << json(R"({"a":"x","b":[1,2.5,"y"]})");
        QTest::newRow("double quotes already") << R"({"a": "x"})" << json(R"({"a":"x"})");
        QTest::newRow("tuple domain") << "[('state','=','draft')]" << json(R"([["state","=","draft"]])");
        QTest::newRow("list domain") << "[['state','=','draft']]" << json(R"([["state","=","draft"]])");
        QTest::newRow("bare text") << "'abc'" << QJsonValue("abc");
        QTest::newRow("number") << "12" << QJsonValue(12);
        // The Python reading, also where swapping quotes would give JSON.
        QTest::newRow("escaped quote") << "['a\\'b']" << json("[\"a'b\"]");
        // With swapped quotes this would read as four elements, "x", "=", "a" and "b"; the right
        // answer has three, the last containing the quotes and comma.
        QTest::newRow("a quoted comma") << "['x', '=', 'a\", \"b']" << QJsonValue(QJsonArray{"x", "=", "a\", \"b"});
        QTest::newRow("Python constants") << "{'active': True, 'x': False, 'y': None}"
                                          << json(R"({"active":true,"x":false,"y":null})");
        QTest::newRow("quote inside a text") << "{'name': \"it's\"}" << json("{\"name\":\"it's\"}");
        QTest::newRow("double quotes inside") << "{'name': 'say \"hi\"'}" << json("{\"name\":\"say \\\"hi\\\"\"}");
        QTest::newRow("unicode prefix") << "{u'lang': u'fr_FR'}" << json(R"({"lang":"fr_FR"})");
        QTest::newRow("trailing commas") << "{'a': [1, 2,], }" << json(R"({"a":[1,2]})");
        QTest::newRow("numeric key") << "{1: 'a'}" << json(R"({"1":"a"})");
        QTest::newRow("negative and exponent") << "[-1, 2e3, -0.5]" << json("[-1,2000,-0.5]");
        QTest::newRow("escapes") << "['a\\nb', 'tab\\t', '\\u00e9']" << json("[\"a\\nb\",\"tab\\t\",\"\u00e9\"]");
    }
    void jsonParse()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, expected);
        // Starts non-empty so that the check below proves a successful parse clears an old
        // message.
        QString error = "stale";
        QCOMPARE(StringUtils::JSONParse(text, &error), expected);
        QVERIFY(error.isEmpty());
    }

    void tuples_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("tuple") << "(1, 'a')" << json(R"([1,"a"])");
        // The comma makes the tuple, not the parentheses: (1,) is a list of one, while (1) further
        // down is just the number.
        QTest::newRow("one-tuple") << "(1,)" << json("[1]");
        QTest::newRow("empty tuple") << "()" << json("[]");
        QTest::newRow("parentheses only group") << "(1)" << json("1");
        QTest::newRow("nested") << "['|', ('a', 'in', (1, 2)), ('b', '!=', False)]"
                                << json(R"(["|",["a","in",[1,2]],["b","!=",false]])");
    }
    void tuples()
    {
        QFETCH(QString, text);
        QFETCH(QJsonValue, expected);
        QCOMPARE(PyLiteral::parse(text), expected);
    }

    void unreadableTextsGiveAnErrorValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a name") << "{'default_partner_id': active_id}";
        QTest::newRow("an expression") << "[('date','<',time.strftime('%Y-%m-%d'))]";
        QTest::newRow("unterminated text") << "{'a': 'b";
        QTest::newRow("unterminated list") << "[1, 2";
        QTest::newRow("missing colon") << "{'a' 1}";
        QTest::newRow("garbage after the value") << "[1] x";
        QTest::newRow("empty") << "";
        QTest::newRow("list as key") << "{[1]: 2}";
        QTest::newRow("truncated escape") << "['\\u00']";
        // Nesting this deep must come back as an ordinary error; a parser recursing once per
        // bracket without a limit could exhaust the stack. Parentheses get their own row because
        // they can mean either grouping or a tuple.
        QTest::newRow("very deep") << QString(100000, '[');
        QTest::newRow("very deep tuples") << QString(100000, '(');
    }
    void unreadableTextsGiveAnErrorValue()
    {
        QFETCH(QString, text);
        QString error;
        // Failure is Undefined rather than null, since null is the valid result for None.
        QCOMPARE(StringUtils::JSONParse(text, &error), QJsonValue(QJsonValue::Undefined));
        QVERIFY(!error.isEmpty());
        QString pyError;
        QCOMPARE(PyLiteral::parse(text, &pyError), QJsonValue(QJsonValue::Undefined));
        QVERIFY(!pyError.isEmpty());
    }
};

// Supplies a main that creates no application object, so a test added here cannot rely on one. The
// .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestStringUtils)
#include "tst_stringutils.moc"
