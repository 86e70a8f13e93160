// The string bundle along a locale chain. Besides the app's own translations
// this test has fixture ones (tests/fixtures/i18n/): "fixture" texts in
// de_DE, fr_FR and en_US, and an "otherarea" file with a text in de_DE only.

#include "platform/Resources.h"

#include <QTest>

namespace resources = platform::resources;

// The locale chain belongs to the process and outlives each test function. Qt Test runs the slots
// in the order they are declared, so the first one has to stay first to see the chain untouched.
class TestResources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, while no chain has been set in this process.
    void englishServesBeforeAnyChainIsSet()
    {
        // The fallback alone is the starting chain, so texts can be fetched before any locale has
        // been chosen.
        QCOMPARE(resources::localeChain(), QStringList{"en_US"});
        QCOMPARE(resources::getString("fixture.everywhere"), QStringLiteral("English"));
    }

    void chainEndsWithTheFallback_data()
    {
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QStringList>("chain");
        QTest::newRow("two locales") << QStringList{"de_DE", "fr_FR"} << QStringList{"de_DE", "fr_FR", "en_US"};
        // A hyphen is turned into an underscore, so both spellings name the same locale.
        QTest::newRow("hyphenated") << QStringList{"fr-FR"} << QStringList{"fr_FR", "en_US"};
        QTest::newRow("empty") << QStringList{} << QStringList{"en_US"};
        QTest::newRow("blank entry") << QStringList{"", "de_DE"} << QStringList{"de_DE", "en_US"};
        // The entries become equal only after the hyphen is replaced, so duplicates have to be
        // looked for after that step.
        QTest::newRow("repeated") << QStringList{"de_DE", "de-DE"} << QStringList{"de_DE", "en_US"};
        // English keeps the place it was given and is not appended a second time.
        QTest::newRow("English first") << QStringList{"en_US", "fr_FR"} << QStringList{"en_US", "fr_FR"};
    }
    void chainEndsWithTheFallback()
    {
        QFETCH(QStringList, requested);
        QFETCH(QStringList, chain);
        resources::setLocaleChain(requested);
        QCOMPARE(resources::localeChain(), chain);
    }

    // Rows run in order, each after the chain of the row before it.
    void textsComeFromTheFirstLocaleThatHasThem_data()
    {
        QTest::addColumn<QStringList>("chain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QStringList deFr{"de_DE", "fr_FR"};
        QTest::newRow("de, fr: in all") << deFr << "fixture.everywhere" << "Deutsch";
        // de_DE lacks this key, so the search moves on to fr_FR and stops there, before English.
        QTest::newRow("de, fr: not in de") << deFr << "fixture.frenchandenglish" << "Seulement en français et en anglais";
        QTest::newRow("de, fr: English only") << deFr << "fixture.englishonly" << "Only in English";
        // One locale's texts may be spread over several files, and a key is found in whichever
        // file has it.
        QTest::newRow("de, fr: another area's file") << deFr << "fixture.otherarea" << "Aus einem anderen Bereich";
        // A key found nowhere comes back as its own name.
        QTest::newRow("de, fr: nowhere") << deFr << "fixture.nowhere" << "fixture.nowhere";
        QTest::newRow("fr: de is gone") << QStringList{"fr_FR"} << "fixture.everywhere" << "Français";
        // An earlier row found this key through de_DE. With that locale out of the chain, its text
        // must not linger from the earlier load.
        QTest::newRow("fr: de's other area is gone") << QStringList{"fr_FR"} << "fixture.otherarea" << "fixture.otherarea";
        QTest::newRow("fr-FR") << QStringList{"fr-FR"} << "fixture.everywhere" << "Français";
        QTest::newRow("English first") << QStringList{"en_US", "de_DE"} << "fixture.everywhere" << "English";
        QTest::newRow("English first, then de") << QStringList{"en_US", "de_DE"} << "fixture.otherarea" << "Aus einem anderen Bereich";
        // A locale without texts is passed over, and the search falls through to en_US.
        QTest::newRow("locale without texts") << QStringList{"xx_XX"} << "fixture.everywhere" << "English";
        QTest::newRow("the app's own texts") << QStringList{"de_DE"} << "platform.keychain.noservice" << "no secret service is available";
    }
    void textsComeFromTheFirstLocaleThatHasThem()
    {
        QFETCH(QStringList, chain);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Replaces the whole chain of the previous row instead of adding to it.
        resources::setLocaleChain(chain);
        QCOMPARE(resources::getString(key), text);
    }
};

// Looking up texts needs no window, so a QCoreApplication is enough and no display is required.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_platform_resources.moc"
