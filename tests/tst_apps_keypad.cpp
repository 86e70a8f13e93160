// The numeric keypad: key presses, the clear key, writes of text and value,
// and when valueChange is raised.

#include "components/KeypadInput.h"
#include "components/buttons/BaseButton.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

// Drives a KeypadInput alone, without shell or server, through its three ways in: key clicks,
// setText() and setValue(). Signal spies tell them apart: a click raises valueChange whatever the
// result, setText() raises textChanged but not valueChange, and setValue() raises valueChange only
// for a new value. Text and value are checked side by side, because the text can be rounded,
// grouped or no number at all.
class TestAppsKeypad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the separators. Expected texts such as "1,234.5" need a comma for grouping and a
        // point for decimals, which another system locale could swap.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void startsAtZeroWithTwelveKeys()
    {
        KeypadInput keypad;
        QCOMPARE(keypad.text(), QStringLiteral("0"));
        QCOMPARE(keypad.value(), 0.0);
        // Ten digits and the point. The twelfth key is the clear key, which adds no character and
        // is kept apart.
        QCOMPARE(keypad.characterKeys().size(), 11);
        QCOMPARE(keypad.clearBtn()->objectName(), QStringLiteral("clearBtn"));
        QStringList captions;
        for (BaseButton* key : keypad.characterKeys())
            captions << key->label();
        // Sorted, so the test does not depend on the order in which the keys are laid out.
        captions.sort();
        QCOMPARE(captions, (QStringList{".", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    }

    // Keys pressed in order from a given text ("C" is the clear key).
    void keyPresses_data()
    {
        // The start text is written with setText(), so a row can begin with text that the keys
        // alone cannot produce, such as one with a grouping comma.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("5 then 0") << "0" << QStringList{"5", "0"} << "50" << 50.0;
        QTest::newRow("a key replaces the lone zero") << "0" << QStringList{"7"} << "7" << 7.0;
        QTest::newRow("zero on zero stays zero") << "0" << QStringList{"0"} << "0" << 0.0;
        QTest::newRow("decimal point") << "0" << QStringList{"3", ".", "2", "5"} << "3.25" << 3.25;
        // The point replaces the lone zero just as a digit does, which gives ".5" and not "0.5";
        // it still reads as 0.5.
        QTest::newRow("point on zero drops the zero") << "0" << QStringList{".", "5"} << ".5" << 0.5;
        QTest::newRow("clear") << "0" << QStringList{"4", "2", "C"} << "0" << 0.0;
        QTest::newRow("keys after clear") << "0" << QStringList{"9", "C", "1"} << "1" << 1.0;
        // Keys extend the text and do no arithmetic, so "12.5" and "1" give "12.51".
        QTest::newRow("appended to a formatted value") << "12.5" << QStringList{"1"} << "12.51" << 12.51;
        QTest::newRow("grouped text reads as no number") << "1,234.5" << QStringList{"6"} << "1,234.56"
                                                         << std::nan("");
        QTest::newRow("two points read as no number") << "0" << QStringList{"1", ".", "2", "."} << "1.2."
                                                      << std::nan("");
    }

    void keyPresses()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(double, value);
        KeypadInput keypad;
        keypad.setText(start);
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        for (const QString& key : keys) {
            BaseButton* button = key == QLatin1String("C") ? keypad.clearBtn() : keypad.key(key);
            QVERIFY2(button, qPrintable(key));
            button->click();
        }
        QCOMPARE(keypad.text(), text);
        // NaN is not equal to itself, so rows that expect it are tested with isnan() and not by
        // comparison.
        if (std::isnan(value))
            QVERIFY(std::isnan(keypad.value()));
        else
            QCOMPARE(keypad.value(), value);
        // One valueChange per key press, changed text or not.
        QCOMPARE(changes.count(), int(keys.size()));
    }

    // The text is "0" before and after, so textChanged stays silent, while valueChange still
    // reports the press.
    void clearRaisesValueChangeOnZeroToo()
    {
        KeypadInput keypad;
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        QSignalSpy texts(&keypad, &KeypadInput::textChanged);
        keypad.clearBtn()->click();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(texts.count(), 0);
        QCOMPARE(keypad.text(), QStringLiteral("0"));
    }

    void writingText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "3.5" << 3.5;
        QTest::newRow("empty reads as zero") << "" << 0.0;
        QTest::newRow("grouping is no number") << "1,234" << std::nan("");
        // The whole text has to be a number; "12a" is not read as 12.
        QTest::newRow("letters are no number") << "12a" << std::nan("");
    }

    void writingText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        KeypadInput keypad;
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        QSignalSpy texts(&keypad, &KeypadInput::textChanged);
        keypad.setText(text);
        QCOMPARE(keypad.text(), text);
        if (std::isnan(value))
            QVERIFY(std::isnan(keypad.value()));
        else
            QCOMPARE(keypad.value(), value);
        // Text written by the program raises no valueChange, unlike a key press that leads to the
        // same text.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(texts.count(), 1);
        // The same text again notifies nothing.
        keypad.setText(text);
        QCOMPARE(texts.count(), 1);
    }

    void writingValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("grouped") << 1234.5 << "1,234.5";
        QTest::newRow("whole") << 7.0 << "7";
        // The text keeps two decimals at most, so the exact value has to be stored beside it.
        // Parsed back from the text, it would be 2.35.
        QTest::newRow("rounded text, exact value") << 2.345678 << "2.35";
        QTest::newRow("negative") << -3.25 << "-3.25";
    }

    void writingValue()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        KeypadInput keypad;
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        keypad.setValue(value);
        QCOMPARE(keypad.value(), value);
        QCOMPARE(keypad.text(), text);
        QCOMPARE(changes.count(), 1);
        keypad.setValue(value);
        QCOMPARE(changes.count(), 1);
    }

    void writingZeroAfterAValueResets()
    {
        KeypadInput keypad;
        keypad.setValue(12.5);
        // Attached after the first write, so the count below covers the write of zero alone.
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        keypad.setValue(0);
        QCOMPARE(keypad.text(), QStringLiteral("0"));
        QCOMPARE(changes.count(), 1);
        // The text is the lone zero again, so the key replaces it; otherwise the result would be
        // "04".
        keypad.key(QStringLiteral("4"))->click();
        QCOMPARE(keypad.text(), QStringLiteral("4"));
        QCOMPARE(keypad.value(), 4.0);
    }
};

// Supplies main() and the application object that the keypad's widgets need.
QTEST_MAIN(TestAppsKeypad)
#include "tst_apps_keypad.moc"
