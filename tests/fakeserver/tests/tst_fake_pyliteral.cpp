// The Python-literal reader behind actions' and views' domain and context texts.
#include "FakePyLiteral.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Runs the Python-literal reader over tables that pair a Python text with the JSON it must turn
// into. literal() takes texts without names, evaluate() takes expressions over a given set of
// names, and repr() goes the other way, from JSON to Python text. json() builds the expected
// value: it wraps the text in brackets, because fromJson() accepts just an object or array at the
// top, and then takes element 0. A text that fails to parse gives an undefined value, so the
// comparison fails.
static QJsonValue json(const QString& text)
{
    return QJsonDocument::fromJson(("[" + text + "]").toUtf8()).array().at(0);
}

class TstFakePyLiteral : public QObject
{
    Q_OBJECT
private slots:
    void literal_data()
    {
        QTest::addColumn<QString>("python");
        QTest::addColumn<QString>("expected"); // JSON, or "error"
        // Tuples and lists both become JSON arrays: (1, 2) and [1, 2] are the same once read.
        QTest::newRow("domain of tuples") << "[('state','=','draft'), ('id', 'in', (1, 2))]" << R"([["state","=","draft"],["id","in",[1,2]]])";
        QTest::newRow("prefix operators") << "['|', ('a','=',1), '!', ('b','=',False)]" << R"(["|",["a","=",1],"!",["b","=",false]])";
        QTest::newRow("context dict") << "{'default_type': 'out', 'search_default_x': 1}" << R"({"default_type":"out","search_default_x":1})";
        QTest::newRow("True False None") << "[True, False, None]" << "[true,false,null]";
        QTest::newRow("numbers") << "[-1, 2.5, 10L, 1e3]" << "[-1,2.5,10,1000]";
        // After C++ unescaping, the Python text holds a backslash and an n, and so does the JSON
        // text; both readers must turn them into one newline character.
        QTest::newRow("double quotes, u prefix, escapes") << "[u\"it's\", 'a\\'b', 'l\\n']" << "[\"it's\",\"a'b\",\"l\\n\"]";
        QTest::newRow("trailing commas") << "{'a': [1,2,],}" << R"({"a":[1,2]})";
        QTest::newRow("nested empty") << "{'a': {}, 'b': [], 'c': ()}" << R"({"a":{},"b":[],"c":[]})";
        QTest::newRow("int keys as text") << "{1: 'x'}" << R"({"1":"x"})";
        QTest::newRow("multi-line") << "[\n ('a', '=', 1),\n ('b', '=', 2)\n]" << R"([["a","=",1],["b","=",2]])";
        // The same text succeeds in evaluate(), where uid has a value; here an unknown name must
        // clear ok.
        QTest::newRow("name is no literal") << "[('user_id','=',uid)]" << "error";
        QTest::newRow("call is no literal") << "{'a': context.get('x')}" << "error";
        QTest::newRow("unclosed") << "[('a','=',1)" << "error";
        QTest::newRow("empty") << "" << "error";
        QTest::newRow("garbage after") << "[] x" << "error";
    }
    void literal()
    {
        QFETCH(QString, python);
        QFETCH(QString, expected);
        bool ok = false;
        const QJsonValue v = FakePyLiteral::literal(python, &ok);
        // On a failing row the flag alone counts; the returned value is not looked at.
        if (expected == "error") {
            QVERIFY(!ok);
            return;
        }
        QVERIFY(ok);
        QCOMPARE(v, json(expected));
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("python");
        QTest::addColumn<QString>("expected");
        QTest::newRow("uid") << "[('user_id','=',uid)]" << R"([["user_id","=",7]])";
        QTest::newRow("active_id") << "{'search_default_partner_id': active_id}" << R"({"search_default_partner_id":42})";
        QTest::newRow("context.get with default") << "{'a': context.get('lang', 'x'), 'b': context.get('nope', 3)}" << R"({"a":"fr_FR","b":3})";
        QTest::newRow("context.get without default") << "[context.get('nope')]" << "[null]";
        QTest::newRow("subscript") << "[context['lang']]" << R"(["fr_FR"])";
        // With uid 7 the first condition holds and gives 1; 7 > 7 does not, so the second gives 2.
        QTest::newRow("conditional") << "[1 if uid == 7 else 2, 1 if uid > 7 else 2]" << "[1,2]";
        // As in Python, and/or yield an operand, not a boolean: 7 and 'y' is 'y', False or 'z' is
        // 'z'; not 7 is false.
        QTest::newRow("and or not") << "[uid and 'y', False or 'z', not uid]" << R"(["y","z",false])";
        QTest::newRow("in") << "['fr_FR' in [context.get('lang')], 3 not in [1,2]]" << "[true,true]";
        QTest::newRow("arithmetic") << "[uid + 1, uid * 2 - 4, 'a' + 'b']" << R"([8,10,"ab"])";
        QTest::newRow("string formatting") << "['%s-%s' % ('a', uid)]" << R"(["a-7"])";
    }
    void evaluate()
    {
        QFETCH(QString, python);
        QFETCH(QString, expected);
        const QJsonObject names{{"uid", 7}, {"active_id", 42}, {"context", QJsonObject{{"lang", "fr_FR"}}}};
        bool ok = false;
        QString error;
        const QJsonValue v = FakePyLiteral::evaluate(python, names, &ok, &error);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(v, json(expected));
    }

    void evaluateErrors()
    {
        // Starts as true, so the first call has to clear it.
        bool ok = true;
        QString error;
        FakePyLiteral::evaluate("[('a','=',active_id)]", {}, &ok, &error);
        QVERIFY(!ok);
        QVERIFY(error.startsWith("NameError"));
        // A subscript on a missing key is an error, while context.get() on one gives null.
        FakePyLiteral::evaluate("[context['x']]", QJsonObject{{"context", QJsonObject()}}, &ok, &error);
        QVERIFY(!ok);
        QVERIFY(error.startsWith("KeyError"));
    }

    void repr()
    {
        QCOMPARE(FakePyLiteral::repr(json(R"([["a","=",false],{"k":null,"n":1.5}])")), QString("[['a', '=', False], {'k': None, 'n': 1.5}]"));
        // The quote is escaped inside single quotes, where Python's own repr would switch to
        // double quotes.
        QCOMPARE(FakePyLiteral::repr(QString("it's")), QString("'it\\'s'"));
    }
};

QTEST_MAIN(TstFakePyLiteral)
#include "tst_fake_pyliteral.moc"
