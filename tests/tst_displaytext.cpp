/*
 * Checks the text that displayText makes of a JSON value, first without and then with a number
 * formatter. The rows of plain_data and formatted_data pair a value with its expected text, and
 * the slot of the same name compares them. The two modes differ for numbers, most visibly for
 * zero, which is empty without a formatter and "0,00" with a German one.
 */
#include "DisplayText.h"
#include "components/NumberFormatter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <limits>

namespace {

// A value as the server writes it in JSON.
QJsonValue json(const char* text)
{
    // The brackets make a valid document of bare values such as false or 12, which are then taken
    // out as the first element.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

} // namespace

class TestDisplayText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a formatter, in whatever locale the test runs in (the
    // numbers keep "." and no grouping under de_DE too).
    void plain_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("false") << json("false") << "";
        QTest::newRow("null") << json("null") << "";
        // Looking up a key that is not there gives an undefined value, a third kind of "nothing"
        // beside false and null.
        QTest::newRow("missing member") << QJsonObject().value(QStringLiteral("name")) << "";
        QTest::newRow("empty text") << json("\"\"") << "";
        QTest::newRow("zero") << json("0") << "";
        QTest::newRow("text") << json("\"WH/OUT/00007\"") << "WH/OUT/00007";
        QTest::newRow("markup stays text") << json("\"Cable <5m> & plug\"") << "Cable <5m> & plug";
        // The text is not trimmed: one blank stays one blank.
        QTest::newRow("blank text") << json("\" \"") << " ";
        QTest::newRow("year") << json("2013") << "2013";
        QTest::newRow("big number, no grouping") << json("1234567") << "1234567";
        QTest::newRow("fraction with a point") << json("1234.5") << "1234.5";
        QTest::newRow("negative") << json("-0.25") << "-0.25";
        // A list of exactly two with a text in second place shows that text and drops the id.
        QTest::newRow("pair") << json("[12, \"Stock / Shelf 2\"]") << "Stock / Shelf 2";
        QTest::newRow("pair with an empty name") << json("[12, \"\"]") << "";
        // The second element is not text, so the result is empty and the id 12 is not shown in its
        // place.
        QTest::newRow("pair without a text name") << json("[12, false]") << "";
        // Three elements do not count as a pair, so the elements are joined with commas.
        QTest::newRow("list that is no pair") << json("[3, 4, 5]") << "3,4,5";
        QTest::newRow("one-element list") << json("[7]") << "7";
        // Unlike false, which stands for an unset value, true has a text of its own.
        QTest::newRow("true") << json("true") << "true";
    }
    void plain()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(displayText(value), expected);
    }

    // With a formatter every number goes through it, zero included, and
    // nothing else does.
    void formatted_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de: grouping and comma") << "de_DE" << json("1234.5") << "1.234,50";
        // The same value is empty in plain_data; a formatter turns it into a figure.
        QTest::newRow("de: zero is a number") << "de_DE" << json("0") << "0,00";
        QTest::newRow("de: negative") << "de_DE" << json("-0.25") << "-0,25";
        QTest::newRow("de: false stays empty") << "de_DE" << json("false") << "";
        // The type decides, not the look: a text of digits passes unchanged, without German
        // separators.
        QTest::newRow("de: a text is not read") << "de_DE" << json("\"1234.5\"") << "1234.5";
        QTest::newRow("de: pair") << "de_DE" << json("[3, \"Muster GmbH\"]") << "Muster GmbH";
        QTest::newRow("en: grouping and point") << "en_US" << json("1234.5") << "1,234.50";
    }
    void formatted()
    {
        QFETCH(QString, locale);
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        NumberFormatter nf;
        nf.setLocale(QLocale(locale));
        // The lambda holds the formatter by reference, which is enough because it is used during
        // this call.
        QCOMPARE(displayText(value, [&nf](double d) { return nf.format(d); }), expected);
    }

    // A value JSON cannot carry but a reply shaped in the client can.
    void notANumber()
    {
        // NaN is unequal to every number, zero included, so a check for zero alone would let it
        // through.
        const QJsonValue nan(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(displayText(nan), QString());
        NumberFormatter nf;
        // The one number a formatter does not get to show: the result is empty in both modes.
        QCOMPARE(displayText(nan, [&nf](double d) { return nf.format(d); }), QString());
    }
};

QTEST_GUILESS_MAIN(TestDisplayText)
#include "tst_displaytext.moc"
