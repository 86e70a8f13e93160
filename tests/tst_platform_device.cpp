/*
 * Checks the device facts, language tags, clock and time zone that the platform layer reports,
 * first against Qt's own answers and then with test values installed. Installed values live
 * outside the test object and are seen by later tests, so each scope must end before the real
 * value is checked again. The screen facts come from the primary screen, which is why the tests
 * run on a QGuiApplication.
 */
#include "BuildSettings.h"
#include "PlatformFixtures.h"
#include "platform/DeviceInfo.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <QTest>

using platform::DeviceInfo;

class TestDevice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopGivesTheRealFacts()
    {
        const DeviceInfo info = platform::desktopDevice();

        // Neither "IOS" nor "AND": the app must not take a desktop for a phone.
        const QRegularExpression runtime(QStringLiteral("^(LNX|WIN|MAC) %1$")
                                             .arg(QRegularExpression::escape(QString::fromLatin1(qVersion()))));
        QVERIFY2(runtime.match(info.runtimeVersion).hasMatch(), qPrintable(info.runtimeVersion));
        QCOMPARE(info.osDescription, QSysInfo::prettyProductName());
        QVERIFY(!info.osDescription.isEmpty());
        QCOMPARE(info.language, platform::languageTag(QLocale::system()));

        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // QScreen::size() counts device-independent pixels, so the ratio turns it into physical
        // ones: 1280x720 at a ratio of 1.5 gives 1920x1080.
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        QVERIFY(!pixels.isEmpty());
        QCOMPARE(info.screenWidth, pixels.width());
        QCOMPARE(info.screenHeight, pixels.height());
        QCOMPARE(info.dpi, screen->physicalDotsPerInch());
        QVERIFY(info.dpi > 0);

        QCOMPARE(info.appName, QString::fromUtf8(BuildSettings::appName));
        QCOMPARE(info.appVersion, QString::fromUtf8(BuildSettings::appVersion));
        QVERIFY2(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(info.appVersion).hasMatch(), qPrintable(info.appVersion));
    }

    void languageTag_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("tag");
        QTest::newRow("en_US") << QLocale("en_US") << "en-US";
        QTest::newRow("pt_BR") << QLocale("pt_BR") << "pt-BR";
        QTest::newRow("de_CH") << QLocale("de_CH") << "de-CH";
        QTest::newRow("zh_TW") << QLocale("zh_TW") << "zh-TW";
        QTest::newRow("ja_JP") << QLocale("ja_JP") << "ja-JP";
        // The C locale names no country and must give plain "en", not "C".
        QTest::newRow("C") << QLocale::c() << "en";
    }
    void languageTag()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, tag);
        QCOMPARE(platform::languageTag(locale), tag);
    }

    void installedFactsReplaceTheRealOnesUntilRestored()
    {
        const DeviceInfo real = platform::device();
        QCOMPARE(real, platform::desktopDevice());
        {
            testsupport::ScopedDevice ios(testsupport::iosDevice("6.1.3"));
            QVERIFY(platform::device().runtimeVersion.startsWith("IOS"));
            // The third word of the description is the version passed to iosDevice(). With fewer
            // words, value(2) gives an empty string and the comparison fails without a crash.
            QCOMPARE(platform::device().osDescription.split(' ').value(2), QStringLiteral("6.1.3"));
            {
                testsupport::ScopedDevice android(testsupport::androidDevice());
                QVERIFY(platform::device().runtimeVersion.startsWith("AND"));
            }
            // Scopes nest: the end of the inner one brings back the iOS facts installed around it,
            // not the real ones.
            QVERIFY(platform::device().runtimeVersion.startsWith("IOS"));
        }
        QCOMPARE(platform::device(), real);
    }

    void installedClockStandsUntilRestored()
    {
        const QDateTime start(QDate(2014, 3, 1), QTime(23, 59, 30));
        {
            testsupport::ScopedClock clock(start);
            QCOMPARE(platform::now(), start);
            // The step is in milliseconds: 45 s after 23:59:30 is 00:00:15 on the next day, so the
            // date must roll over too.
            clock.advance(45 * 1000);
            QCOMPARE(platform::now(), QDateTime(QDate(2014, 3, 2), QTime(0, 0, 15)));
        }
        // The real clock moves on between the two calls, so a few seconds of difference are
        // allowed.
        QVERIFY(qAbs(platform::now().secsTo(QDateTime::currentDateTime())) < 5);

        platform::setClock([start] { return start; });
        QCOMPARE(platform::now(), start);
        // An empty function removes the installed clock and brings back the real time.
        platform::setClock({});
        QVERIFY(qAbs(platform::now().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void timeZoneIsTheSystemsUnlessSet()
    {
        QCOMPARE(platform::timeZone(), QTimeZone::systemTimeZone());
        const QTimeZone plusNine(9 * 3600);
        {
            testsupport::ScopedTimeZone zone(plusNine);
            QCOMPARE(platform::timeZone(), plusNine);
            // The real clock tells the time in that zone.
            const QDateTime now = platform::now();
            QCOMPARE(now.timeZone(), plusNine);
            QCOMPARE(now.offsetFromUtc(), 9 * 3600);
            // secsTo() compares moments, not clock faces, so local time merely relabelled as +9
            // would be hours off in other zones.
            QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())) < 5);
        }
        QCOMPARE(platform::timeZone(), QTimeZone::systemTimeZone());
    }
};

QTEST_MAIN(TestDevice)
#include "tst_platform_device.moc"
