/*
 * Pins down how the jsonv functions turn JSON values into truth values, numbers, text, members and
 * id/name pairs, largely by the conversion rules of JavaScript. Each _data() method fills a table,
 * and Qt Test runs the method of the same name once for each of its rows. Most inputs are built
 * from JSON text by js(); undefined, NaN and infinity have no JSON text and are made directly. The
 * tests share nothing but these constants, so they can run in any order.
 */
#include "platform/JsonValue.h"

#include <QJsonDocument>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The type has to be named, because a default-constructed QJsonValue is null, and several rows
// depend on the difference.
const QJsonValue kUndefined(QJsonValue::Undefined);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A JSON value from its JSON text ("[1,2]", "\"x\"", "null", ...).
QJsonValue js(const char* json)
{
    // The text is wrapped in an array because a JSON document is expected to have an array or
    // object at its top: "7" is parsed as "[7]" and at(0) takes the 7 out again. Text that doesn't
    // parse, or that holds two values such as "1,2", fails the assert in builds that have asserts
    // on.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json + "]");
    Q_ASSERT(doc.isArray() && doc.array().size() == 1);
    return doc.array().at(0);
}

} // namespace

class TestJsonValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void truthy_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("undefined") << kUndefined << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        // Negative zero equals zero and is false like it. NaN is false as well, although it
        // doesn't equal 0, so a mere comparison with 0 would not be enough.
        QTest::newRow("-0") << QJsonValue(-0.0) << false;
        QTest::newRow("NaN") << QJsonValue(kNaN) << false;
        QTest::newRow("0.1") << QJsonValue(0.1) << true;
        QTest::newRow("-1") << QJsonValue(-1) << true;
        // Text is judged only by being empty or not. "0" and "false" are therefore true, even
        // though looseEquals() finds "0" equal to false.
        QTest::newRow("empty text") << QJsonValue("") << false;
        QTest::newRow("text 0") << QJsonValue("0") << true;
        QTest::newRow("text false") << QJsonValue("false") << true;
        QTest::newRow("blank") << QJsonValue(" ") << true;
        // Arrays and objects are true even when empty, so truthy() can't tell whether a list has
        // elements.
        QTest::newRow("empty array") << js("[]") << true;
        QTest::newRow("empty object") << js("{}") << true;
        QTest::newRow("many2one pair") << js("[7, \"Agrolait\"]") << true;
    }
    void truthy()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(jsonv::truthy(value), expected);
    }

    void looseEquals_data()
    {
        QTest::addColumn<QJsonValue>("a");
        QTest::addColumn<QJsonValue>("b");
        QTest::addColumn<bool>("expected");
        // Between a number and a text, the text is converted to a number, so "1.0" and " 1 " both
        // count as 1.
        QTest::newRow("1 == \"1\"") << js("1") << js("\"1\"") << true;
        QTest::newRow("1 == \"1.0\"") << js("1") << js("\"1.0\"") << true;
        QTest::newRow("1 == \" 1 \"") << js("1") << js("\" 1 \"") << true;
        // Two texts are compared as they stand, without conversion. Both equal the number 1 but
        // not each other, so equality can't be carried over from one pair to the next.
        QTest::newRow("\"1\" != \"1.0\"") << js("\"1\"") << js("\"1.0\"") << false;
        // A boolean becomes 0 or 1 before the comparison. That makes true equal to 1 but not to 2,
        // so this is no test of truthiness.
        QTest::newRow("false == 0") << js("false") << js("0") << true;
        QTest::newRow("true == 1") << js("true") << js("1") << true;
        QTest::newRow("true != 2") << js("true") << js("2") << false;
        QTest::newRow("true == \"1\"") << js("true") << js("\"1\"") << true;
        QTest::newRow("false == \"\"") << js("false") << js("\"\"") << true;
        QTest::newRow("false == \"0\"") << js("false") << js("\"0\"") << true;
        // Here false becomes 0 and the text becomes NaN, which equals nothing.
        QTest::newRow("false != \"false\"") << js("false") << js("\"false\"") << false;
        QTest::newRow("\"\" == 0") << js("\"\"") << js("0") << true;
        QTest::newRow("\"abc\" != 0") << js("\"abc\"") << js("0") << false;
        // null and undefined equal each other but not false, 0 or empty text. toNumber() turns
        // null into 0, so this case must be decided before any conversion to numbers.
        QTest::newRow("null == undefined") << js("null") << kUndefined << true;
        QTest::newRow("undefined == undefined") << kUndefined << kUndefined << true;
        QTest::newRow("null != false") << js("null") << js("false") << false;
        QTest::newRow("null != 0") << js("null") << js("0") << false;
        QTest::newRow("null != \"\"") << js("null") << js("\"\"") << false;
        QTest::newRow("undefined != false") << kUndefined << js("false") << false;
        QTest::newRow("NaN != NaN") << QJsonValue(kNaN) << QJsonValue(kNaN) << false;
        QTest::newRow("0 == -0") << QJsonValue(0.0) << QJsonValue(-0.0) << true;
        // An array compared with a text, number or boolean is turned into text first: [] gives ""
        // and then 0, [5] gives "5" and then 5, and [1,2] gives "1,2".
        QTest::newRow("[] == \"\"") << js("[]") << js("\"\"") << true;
        QTest::newRow("[] == 0") << js("[]") << js("0") << true;
        QTest::newRow("[] == false") << js("[]") << js("false") << true;
        QTest::newRow("[5] == 5") << js("[5]") << js("5") << true;
        QTest::newRow("[1,2] == \"1,2\"") << js("[1,2]") << js("\"1,2\"") << true;
        QTest::newRow("{} == \"[object Object]\"") << js("{}") << js("\"[object Object]\"") << true;
        QTest::newRow("[] != null") << js("[]") << js("null") << false;
        // Two arrays or two objects are equal when their contents are, whereas JavaScript asks
        // whether they are the same object. Inside them nothing is converted: [1] and ["1"] differ
        // although 1 and "1" are loosely equal.
        QTest::newRow("arrays by value") << js("[1,\"a\",[null]]") << js("[1,\"a\",[null]]") << true;
        QTest::newRow("arrays strictly by element") << js("[1]") << js("[\"1\"]") << false;
        QTest::newRow("arrays of other length") << js("[1]") << js("[1,1]") << false;
        QTest::newRow("objects by value") << js("{\"a\":1,\"b\":[2]}") << js("{\"b\":[2],\"a\":1}") << true;
        QTest::newRow("objects differ") << js("{\"a\":1}") << js("{\"a\":2}") << false;
        QTest::newRow("objects with other keys") << js("{\"a\":1}") << js("{\"b\":1}") << false;
        QTest::newRow("array != object") << js("[]") << js("{}") << false;
        QTest::newRow("texts") << js("\"draft\"") << js("\"draft\"") << true;
        QTest::newRow("texts differ in case") << js("\"Draft\"") << js("\"draft\"") << false;
    }
    void looseEquals()
    {
        QFETCH(QJsonValue, a);
        QFETCH(QJsonValue, b);
        QFETCH(bool, expected);
        QCOMPARE(jsonv::looseEquals(a, b), expected);
        // The rows give each pair in one order only, so the swapped call checks that the order of
        // the arguments makes no difference.
        QCOMPARE(jsonv::looseEquals(b, a), expected);
    }

    void toNumber_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("\"12\"") << js("\"12\"") << 12.0;
        // White space around the number is ignored. The doubled backslash leaves \n for the JSON
        // parser, which turns it into a real line break.
        QTest::newRow("\" 12 \\n\"") << js("\" 12 \\n\"") << 12.0;
        QTest::newRow("\"-1.5e2\"") << js("\"-1.5e2\"") << -150.0;
        QTest::newRow("\"1.\"") << js("\"1.\"") << 1.0;
        QTest::newRow("\".5\"") << js("\".5\"") << 0.5;
        QTest::newRow("\"+5\"") << js("\"+5\"") << 5.0;
        // The prefixes select the base: 0x1f is 16 + 15 = 31, 0b101 is 4 + 1 = 5 and 0o17 is 8 + 7
        // = 15.
        QTest::newRow("\"0x1f\"") << js("\"0x1f\"") << 31.0;
        QTest::newRow("\"0b101\"") << js("\"0b101\"") << 5.0;
        QTest::newRow("\"0o17\"") << js("\"0o17\"") << 15.0;
        // A prefixed number takes no sign, and a prefix needs at least one digit after it.
        QTest::newRow("\"-0x10\"") << js("\"-0x10\"") << kNaN;
        QTest::newRow("\"0x\"") << js("\"0x\"") << kNaN;
        // Empty and blank texts count as 0, not NaN, so the result doesn't tell an empty field
        // from a zero.
        QTest::newRow("\"\"") << js("\"\"") << 0.0;
        QTest::newRow("\"   \"") << js("\"   \"") << 0.0;
        QTest::newRow("\"abc\"") << js("\"abc\"") << kNaN;
        // The whole text must be a number. Trailing letters, a decimal comma or an exponent
        // without digits give NaN, not the part that could be read.
        QTest::newRow("\"12abc\"") << js("\"12abc\"") << kNaN;
        QTest::newRow("\"1,5\"") << js("\"1,5\"") << kNaN;
        QTest::newRow("\"1e\"") << js("\"1e\"") << kNaN;
        QTest::newRow("\".\"") << js("\".\"") << kNaN;
        QTest::newRow("\"Infinity\"") << js("\"Infinity\"") << kInf;
        QTest::newRow("\"-Infinity\"") << js("\"-Infinity\"") << -kInf;
        QTest::newRow("\"inf\"") << js("\"inf\"") << kNaN;
        QTest::newRow("\"nan\"") << js("\"nan\"") << kNaN;
        // Values outside the range of a double are no error: too large gives infinity, too small
        // gives 0.
        QTest::newRow("\"1e400\"") << js("\"1e400\"") << kInf;
        QTest::newRow("\"1e-400\"") << js("\"1e-400\"") << 0.0;
        QTest::newRow("true") << js("true") << 1.0;
        QTest::newRow("false") << js("false") << 0.0;
        QTest::newRow("null") << js("null") << 0.0;
        // Undefined gives NaN where null gives 0, so a missing member and a null member lead to
        // different numbers.
        QTest::newRow("undefined") << kUndefined << kNaN;
        QTest::newRow("3.25") << js("3.25") << 3.25;
        // An array is converted by way of its text: [] and [null] both give "" and so 0, [[5]]
        // gives "5", and [1,2] gives "1,2", which is not a number.
        QTest::newRow("[]") << js("[]") << 0.0;
        QTest::newRow("[5]") << js("[5]") << 5.0;
        QTest::newRow("[\" 7 \"]") << js("[\" 7 \"]") << 7.0;
        QTest::newRow("[null]") << js("[null]") << 0.0;
        QTest::newRow("[[5]]") << js("[[5]]") << 5.0;
        QTest::newRow("[1,2]") << js("[1,2]") << kNaN;
        QTest::newRow("{}") << js("{}") << kNaN;
    }
    void toNumber()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        const double actual = jsonv::toNumber(value);
        // NaN is not equal to itself under ==, so rows that expect it are checked with isnan().
        if (std::isnan(expected))
            QVERIFY2(std::isnan(actual), qPrintable(QString::number(actual)));
        else
            QCOMPARE(actual, expected);
    }

    void toUInt32_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<quint32>("expected");
        // NaN and infinity have no remainder modulo 2^32, so they give 0.
        QTest::newRow("NaN") << QJsonValue(kNaN) << 0u;
        QTest::newRow("text abc") << js("\"abc\"") << 0u;
        QTest::newRow("infinity") << QJsonValue(kInf) << 0u;
        // The fraction is cut off toward zero, then the result is taken modulo 2^32. So -3.7
        // becomes -3, and 4294967296 - 3 is 4294967293.
        QTest::newRow("-1") << js("-1") << 4294967295u;
        QTest::newRow("3.7") << js("3.7") << 3u;
        QTest::newRow("-3.7") << js("-3.7") << 4294967293u;
        // Large values wrap round, 2^32 + 5 giving 5, whereas toInt() answers with its fallback
        // when a value doesn't fit.
        QTest::newRow("2^32") << js("4294967296") << 0u;
        QTest::newRow("2^32 + 5") << js("4294967301") << 5u;
        QTest::newRow("2^32 - 1") << js("4294967295") << 4294967295u;
        QTest::newRow("text \"42\"") << js("\"42\"") << 42u;
        QTest::newRow("true") << js("true") << 1u;
        QTest::newRow("null") << js("null") << 0u;
        QTest::newRow("undefined") << kUndefined << 0u;
    }
    void toUInt32()
    {
        QFETCH(QJsonValue, value);
        QFETCH(quint32, expected);
        QCOMPARE(jsonv::toUInt32(value), expected);
    }

    void toInt_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("expected");
        QTest::newRow("12") << js("12") << -1 << 12;
        QTest::newRow("\"12\"") << js("\"12\"") << -1 << 12;
        QTest::newRow("2.9") << js("2.9") << -1 << 2;
        // The cut is toward zero, giving -2; rounding down would give -3.
        QTest::newRow("-2.9") << js("-2.9") << -1 << -2;
        // false, null and empty text convert to 0, which is a valid result, so the fallback is not
        // used for them.
        QTest::newRow("false") << js("false") << -1 << 0;
        QTest::newRow("null") << js("null") << -1 << 0;
        QTest::newRow("\"\"") << js("\"\"") << -1 << 0;
        QTest::newRow("\"abc\"") << js("\"abc\"") << -1 << -1;
        // A fallback other than -1 shows that the caller's value is returned, not a fixed one.
        QTest::newRow("undefined") << kUndefined << 7 << 7;
        QTest::newRow("undefined, default fallback") << kUndefined << 0 << 0;
        QTest::newRow("{}") << js("{}") << -1 << -1;
        QTest::newRow("[5]") << js("[5]") << -1 << 5;
        // The largest int still comes through. One more gives the fallback and doesn't wrap to
        // -2147483648; the last row checks the same just below the smallest int.
        QTest::newRow("int max") << js("2147483647") << -1 << 2147483647;
        QTest::newRow("beyond int") << js("2147483648") << -1 << -1;
        QTest::newRow("below int") << js("-2147483649") << -1 << -1;
    }
    void toInt()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, fallback);
        QFETCH(int, expected);
        QCOMPARE(jsonv::toInt(value, fallback), expected);
    }

    void toText_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("false") << js("false") << "false";
        QTest::newRow("true") << js("true") << "true";
        QTest::newRow("null") << js("null") << "null";
        QTest::newRow("undefined") << kUndefined << "undefined";
        // Whole numbers carry no decimal point, and negative zero loses its sign.
        QTest::newRow("12.0") << QJsonValue(12.0) << "12";
        QTest::newRow("-0") << QJsonValue(-0.0) << "0";
        QTest::newRow("0.5") << QJsonValue(0.5) << "0.5";
        QTest::newRow("-123.456") << QJsonValue(-123.456) << "-123.456";
        // The text has as many digits as are needed to read the same double back. This sum is not
        // exactly 0.3, so it takes 17 of them.
        QTest::newRow("0.1 + 0.2") << QJsonValue(0.1 + 0.2) << "0.30000000000000004";
        // From 1e21 upward the exponent form is used, with one digit before the point: 123e20
        // becomes 1.23e+22. 1e20 is still written out in full.
        QTest::newRow("1e21") << QJsonValue(1e21) << "1e+21";
        QTest::newRow("123e20") << QJsonValue(123e20) << "1.23e+22";
        QTest::newRow("1e20") << QJsonValue(1e20) << "100000000000000000000";
        // The same switch for small numbers lies between these two rows.
        QTest::newRow("0.000001") << QJsonValue(0.000001) << "0.000001";
        QTest::newRow("1.5e-7") << QJsonValue(1.5e-7) << "1.5e-7";
        // This is 2^53 - 1. Up to here a double holds every whole number exactly, so no digit of
        // an id may be lost or rounded.
        QTest::newRow("large id") << QJsonValue(qint64(9007199254740991)) << "9007199254740991";
        QTest::newRow("NaN") << QJsonValue(kNaN) << "NaN";
        QTest::newRow("-Infinity") << QJsonValue(-kInf) << "-Infinity";
        QTest::newRow("text") << js("\"S00012\"") << "S00012";
        // Nested arrays are flattened into one comma-separated text. A null inside an array gives
        // nothing, unlike a null on its own: [2,null] becomes "2,", hence the two commas before
        // the a.
        QTest::newRow("array") << js("[1,[2,null],\"a\",false]") << "1,2,,a,false";
        QTest::newRow("empty array") << js("[]") << "";
        QTest::newRow("object") << js("{\"a\":1}") << "[object Object]";
    }
    void toText()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(jsonv::toText(value), expected);
    }

    void guardedAccess_data()
    {
        QTest::addColumn<QJsonValue>("container");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<QJsonValue>("byKey");
        QTest::addColumn<QJsonValue>("byIndex");
        const QJsonValue record = js("{\"name\":\"Agrolait\",\"parent_id\":false,\"child_ids\":[]}");
        const QJsonValue list = js("[10, null, \"x\"]");
        QTest::newRow("object member") << record << "name" << 0 << js("\"Agrolait\"") << kUndefined;
        // A member that is present but false must come back as false; only a member that is absent
        // gives undefined.
        QTest::newRow("object member false") << record << "parent_id" << 0 << js("false") << kUndefined;
        QTest::newRow("object lacks member") << record << "phone" << 0 << kUndefined << kUndefined;
        QTest::newRow("array element") << list << "name" << 0 << kUndefined << js("10");
        // A null element stays null, while an index outside 0 to 2 gives undefined, so callers can
        // tell the two apart.
        QTest::newRow("array null element") << list << "name" << 1 << kUndefined << js("null");
        QTest::newRow("array last element") << list << "name" << 2 << kUndefined << js("\"x\"");
        QTest::newRow("array past the end") << list << "name" << 3 << kUndefined << kUndefined;
        QTest::newRow("array negative index") << list << "name" << -1 << kUndefined << kUndefined;
        QTest::newRow("false") << js("false") << "name" << 0 << kUndefined << kUndefined;
        QTest::newRow("null") << js("null") << "name" << 0 << kUndefined << kUndefined;
        QTest::newRow("undefined") << kUndefined << "name" << 0 << kUndefined << kUndefined;
        // Text has no members or elements here, whereas JavaScript would give 3 for the length and
        // "a" for index 0.
        QTest::newRow("text") << js("\"abc\"") << "length" << 0 << kUndefined << kUndefined;
    }
    void guardedAccess()
    {
        QFETCH(QJsonValue, container);
        QFETCH(QString, key);
        QFETCH(int, index);
        QFETCH(QJsonValue, byKey);
        QFETCH(QJsonValue, byIndex);
        QCOMPARE(jsonv::get(container, key), byKey);
        // The type is compared on its own too, because the difference between null and undefined
        // is what many of these rows are about.
        QCOMPARE(jsonv::get(container, key).type(), byKey.type());
        QCOMPARE(jsonv::at(container, index), byIndex);
        QCOMPARE(jsonv::at(container, index).type(), byIndex.type());
        // A value of the wrong kind gives an empty object or array, so callers can loop over the
        // result without asking first.
        QCOMPARE(jsonv::toObject(container), container.isObject() ? container.toObject() : QJsonObject());
        QCOMPARE(jsonv::toArray(container), container.isArray() ? container.toArray() : QJsonArray());
    }

    void many2one_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("isPair");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("pair") << js("[7, \"Agrolait\"]") << true << 7 << "Agrolait";
        QTest::newRow("pair with empty name") << js("[3, \"\"]") << true << 3 << "";
        // Only the id decides whether two elements form a pair. A name that isn't text is accepted
        // and read as empty.
        QTest::newRow("pair without a text name") << js("[3, false]") << true << 3 << "";
        QTest::newRow("false") << js("false") << false << 0 << "";
        QTest::newRow("null") << js("null") << false << 0 << "";
        QTest::newRow("undefined") << kUndefined << false << 0 << "";
        QTest::newRow("bare id") << js("7") << false << 0 << "";
        QTest::newRow("empty array") << js("[]") << false << 0 << "";
        // A pair has exactly two elements, so both shorter and longer arrays are refused.
        QTest::newRow("one element") << js("[7]") << false << 0 << "";
        QTest::newRow("three elements") << js("[7, \"a\", 1]") << false << 0 << "";
        // The id must be a real number. Text is not converted here, although toNumber() would read
        // "7" as 7.
        QTest::newRow("id as text") << js("[\"7\", \"Agrolait\"]") << false << 0 << "";
        QTest::newRow("object") << js("{\"id\": 7}") << false << 0 << "";
    }
    void many2one()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, isPair);
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(jsonv::isM2OPair(value), isPair);
        // Anything that isn't a pair gives id 0 and an empty name, with no error.
        QCOMPARE(jsonv::m2oId(value), id);
        QCOMPARE(jsonv::m2oName(value), name);
    }
};

QTEST_GUILESS_MAIN(TestJsonValue)
#include "tst_platform_jsonvalue.moc"
