// The numeric keypad: key presses, the clear key, writes of text and value,
// and when valueChange is raised.

#include "components/KeypadInput.h"
#include "components/buttons/BaseButton.h"
#include "platform/Toast.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

// Each test builds its own keypad, drives it by clicks, setText() or setValue(), and compares
// text, value and signal counts. The default QLocale is shared by the whole process, so a test
// that switches it sets en_US again as its last step; writingValue, which expects "1,234.5",
// relies on that.
class TestAppsKeypad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Captions and texts follow the default locale, so it is fixed here rather than taken from
        // the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void startsAtZeroWithTwelveKeys()
    {
        KeypadInput keypad;
        QCOMPARE(keypad.text(), QStringLiteral("0"));
        QCOMPARE(keypad.value(), 0.0);
        // characterKeys() leaves the clear key out: ten digits and the point make eleven, the
        // clear key the twelfth.
        QCOMPARE(keypad.characterKeys().size(), 11);
        QCOMPARE(keypad.clearBtn()->objectName(), QStringLiteral("clearBtn"));
        QStringList captions;
        for (BaseButton* key : keypad.characterKeys())
            captions << key->label();
        // Sorting frees the comparison from the order of the keys; "." comes before the digits by
        // its code.
        captions.sort();
        QCOMPARE(captions, (QStringList{".", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
        // The point key carries the locale's decimal separator.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // A second keypad is built after the switch, so its point key gets its caption under
        // de_DE.
        KeypadInput german;
        QCOMPARE(german.findChild<BaseButton*>("keyPoint")->label(), QString(","));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Keys pressed in order from a value written first ("C" is the clear
    // key, "P" the point key), in locales with a decimal point, a decimal
    // comma and no grouping: the text is what the keypad shows and reads
    // back, the value never NaN; a key that would make no number is refused
    // with a message and raises nothing.
    void keyPresses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The number of keys in the row that must be refused. keyPresses expects one valueChange
        // for each of the others.
        QTest::addColumn<int>("refusals");
        QTest::newRow("5 then 0") << "en_US" << 0.0 << QStringList{"5", "0"} << "50" << 50.0 << 0;
        QTest::newRow("a key replaces the lone zero") << "en_US" << 0.0 << QStringList{"7"} << "7" << 7.0 << 0;
        // The key counts as taken although the text stays "0": with no refusal, one valueChange is
        // expected.
        QTest::newRow("zero on zero stays zero") << "en_US" << 0.0 << QStringList{"0"} << "0" << 0.0 << 0;
        QTest::newRow("clear") << "en_US" << 0.0 << QStringList{"4", "2", "C"} << "0" << 0.0 << 0;
        QTest::newRow("keys after clear") << "en_US" << 0.0 << QStringList{"9", "C", "1"} << "1" << 1.0 << 0;
        for (const char* locale : {"en_US", "de_DE", "C"}) {
            const QLocale l{QString::fromLatin1(locale)};
            const QString p = l.decimalPoint();
            QTest::addRow("%s decimal point", locale)
                << locale << 0.0 << QStringList{"3", "P", "2", "5"} << "3" + p + "25" << 3.25 << 0;
            QTest::addRow("%s point on zero keeps the zero", locale)
                << locale << 0.0 << QStringList{"P", "5"} << "0" + p + "5" << 0.5 << 0;
            // A key extends the text shown, not the number: 12.5 shows as "12.5", and "1" makes it
            // "12.51".
            QTest::addRow("%s appended to a written value", locale)
                << locale << 12.5 << QStringList{"1"} << "12" + p + "51" << 12.51 << 0;
            // The text is regrouped after the key: in en_US "1,500" and "6" give "15,006", while
            // the C locale shows "15006".
            QTest::addRow("%s appended to a grouped value", locale)
                << locale << 1500.0 << QStringList{"6"} << l.toString(15006) << 15006.0 << 0;
            QTest::addRow("%s decimals of a grouped value", locale)
                << locale << 1234.5 << QStringList{"6"} << l.toString(1234) + p + "56" << 1234.56 << 0;
            QTest::addRow("%s a fourth whole digit", locale)
                << locale << 0.0 << QStringList{"1", "2", "3", "4"} << l.toString(1234) << 1234.0 << 0;
            // The second point leaves "1.2" as it is, so the "3" after it still lands in the
            // decimals. Five keys less one refusal make four valueChange signals.
            QTest::addRow("%s a second point is refused", locale)
                << locale << 0.0 << QStringList{"1", "P", "2", "P", "3"} << "1" + p + "23" << 1.23 << 1;
            // The digit joins the text, so the number moves away from zero, from -3.25 to -3.255.
            // Typed decimals are not cut to two, unlike the text that setValue() writes.
            QTest::addRow("%s after a negative value", locale)
                << locale << -3.25 << QStringList{"5"} << l.negativeSign() + "3" + p + "255" << -3.255 << 0;
        }
        // The start has 15 whole digits. A sixteenth is refused, so text and value stay as written
        // and no valueChange follows.
        QTest::newRow("more whole digits than a double holds")
            << "en_US" << 123456789012345.0 << QStringList{"6"} << "123,456,789,012,345" << 123456789012345.0 << 1;
    }

    void keyPresses()
    {
        QFETCH(QString, locale);
        QFETCH(double, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, refusals);
        // This comes before the keypad is built, because the point key takes its caption from the
        // default locale.
        QLocale::setDefault(QLocale(locale));
        KeypadInput keypad;
        // key() finds a button by its caption, so the locale's separator ("," in de_DE) must lead
        // to the button named keyPoint.
        QCOMPARE(keypad.key(QLocale().decimalPoint()), keypad.findChild<BaseButton*>("keyPoint"));
        keypad.setValue(start);
        // The spies start after setValue(start), so the counts below hold the clicks alone.
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        QSignalSpy refused(&keypad, &KeypadInput::refused);
        for (const QString& key : keys) {
            // "P" is looked up by object name, which spares the rows the locale's separator; other
            // strings are captions. The key "C" has nothing to do with the locale "C".
            BaseButton* button = key == QLatin1String("C")   ? keypad.clearBtn()
                                 : key == QLatin1String("P") ? keypad.findChild<BaseButton*>("keyPoint")
                                                             : keypad.key(key);
            // A caption without a button ends the test here and names the key, before the pointer
            // is used.
            QVERIFY2(button, qPrintable(key));
            button->click();
            // Checked after each click, so a half-typed text must hold a number too, as after "3"
            // and "P".
            QVERIFY(!std::isnan(keypad.value()));
            // What it shows reads back as what it holds.
            QCOMPARE(QLocale().toDouble(keypad.text()), keypad.value());
        }
        QCOMPARE(keypad.text(), text);
        // QCOMPARE on doubles allows a tiny relative difference, so a typed 12.51 need not match
        // to the last bit.
        QCOMPARE(keypad.value(), value);
        QCOMPARE(refused.count(), refusals);
        // first() and last() need a non-empty spy, hence the guard.
        if (refusals > 0) {
            QVERIFY(refused.first().first().toString().contains("not a number"));
            QCOMPARE(platform::Toast::currentText(), refused.last().first().toString());
        }
        // One valueChange per key taken.
        QCOMPARE(changes.count(), int(keys.size()) - refusals);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void clearRaisesValueChangeOnZeroToo()
    {
        KeypadInput keypad;
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        QSignalSpy texts(&keypad, &KeypadInput::textChanged);
        // The keypad already stands at zero: the press itself raises valueChange, while
        // textChanged needs a different text.
        keypad.clearBtn()->click();
        QCOMPARE(changes.count(), 1);
        QCOMPARE(texts.count(), 0);
        QCOMPARE(keypad.text(), QStringLiteral("0"));
    }

    // A text written is read in the locale; one that is no number there is
    // refused with a message, and text and value stay.
    void writingText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // NaN marks a text that must be refused; writingText branches on it.
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "en_US" << "3.5" << 3.5;
        QTest::newRow("empty reads as zero") << "en_US" << "" << 0.0;
        QTest::newRow("grouped") << "en_US" << "1,234" << 1234.0;
        QTest::newRow("decimal comma") << "de_DE" << "5,4" << 5.4;
        QTest::newRow("grouped with points") << "de_DE" << "1.234,5" << 1234.5;
        QTest::newRow("C") << "C" << "2.75" << 2.75;
        QTest::newRow("letters are no number") << "en_US" << "12a" << std::nan("");
        // In de_DE the point groups digits. "3.5" is wrongly grouped and must be refused, not read
        // as 35.
        QTest::newRow("a point is no decimal in de_DE") << "de_DE" << "3.5" << std::nan("");
        QTest::newRow("a comma is no decimal in en_US") << "en_US" << "5,4" << std::nan("");
        QTest::newRow("two separators") << "de_DE" << "1,2,3" << std::nan("");
    }

    void writingText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        KeypadInput keypad;
        // No accepted row reads as 8, so the value tells whether the write was taken.
        keypad.setValue(8);
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        QSignalSpy texts(&keypad, &KeypadInput::textChanged);
        QSignalSpy refused(&keypad, &KeypadInput::refused);
        keypad.setText(text);
        // NaN is unequal to itself, so == could not pick out these rows.
        if (std::isnan(value)) {
            QCOMPARE(keypad.text(), QString("8"));
            QCOMPARE(keypad.value(), 8.0);
            QCOMPARE(texts.count(), 0);
            QCOMPARE(refused.count(), 1);
            QVERIFY(refused.first().first().toString().contains(text));
        } else {
            // An accepted text is kept as written: "1,234" keeps its comma, and "" stays empty
            // while the value is 0.
            QCOMPARE(keypad.text(), text);
            QCOMPARE(keypad.value(), value);
            QCOMPARE(texts.count(), 1);
            QCOMPARE(refused.count(), 0);
            // The same text again notifies nothing.
            keypad.setText(text);
            QCOMPARE(texts.count(), 1);
        }
        // Holds for both branches: setText() raises textChanged at most, whereas a changing
        // setValue() raises valueChange.
        QCOMPARE(changes.count(), 0);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // What the keypad writes it reads back, in every locale.
    void writtenValuesReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* locale : {"en_US", "de_DE", "C", "fr_FR", "de_CH"})
            QTest::newRow(locale) << locale;
    }

    void writtenValuesReadBack()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // These values have at most two decimals. The written text is rounded to two, so 2.345678
        // would read back as 2.35.
        for (double v : {0.0, 5.4, 1500.0, 1234.5, -3.25, 987654.32}) {
            KeypadInput keypad;
            keypad.setValue(v);
            QCOMPARE(KeypadInput::readNumber(keypad.text()), v);
            keypad.setText(KeypadInput::format(v));
            QCOMPARE(keypad.value(), v);
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // A value that is no number is not taken.
    void nanValueIsNotTaken()
    {
        KeypadInput keypad;
        keypad.setValue(4);
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        keypad.setValue(std::nan(""));
        // Infinity is not NaN, so a check for NaN alone would let it through; it must leave the 4
        // as well.
        keypad.setValue(std::numeric_limits<double>::infinity());
        QCOMPARE(keypad.value(), 4.0);
        QCOMPARE(keypad.text(), QString("4"));
        QCOMPARE(changes.count(), 0);
    }

    void writingValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.5") << 12.5 << "12.5";
        QTest::newRow("grouped") << 1234.5 << "1,234.5";
        QTest::newRow("whole") << 7.0 << "7";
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
        // The value is not taken back from the rounded text: 2.345678 shows as "2.35" and is still
        // held in full.
        QCOMPARE(keypad.value(), value);
        QCOMPARE(keypad.text(), text);
        QCOMPARE(changes.count(), 1);
        // An equal value raises nothing, in contrast to the clear key, which raises valueChange at
        // zero too.
        keypad.setValue(value);
        QCOMPARE(changes.count(), 1);
    }

    void writingZeroAfterAValueResets()
    {
        KeypadInput keypad;
        keypad.setValue(12.5);
        QSignalSpy changes(&keypad, &KeypadInput::valueChange);
        keypad.setValue(0);
        QCOMPARE(keypad.text(), QStringLiteral("0"));
        QCOMPARE(changes.count(), 1);
        // The written zero acts like the opening zero: the key replaces it, giving "4" and not
        // "04".
        keypad.key(QStringLiteral("4"))->click();
        QCOMPARE(keypad.text(), QStringLiteral("4"));
        QCOMPARE(keypad.value(), 4.0);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAppsKeypad)
#include "tst_apps_keypad.moc"
