/*
 * Exercises the application object Main from start-up to its shared state, with replaceable device
 * data, fake services and a temporary store file. start() does the first part at once, namely
 * loading the store, and leaves the rest to queued calls that run when a test calls
 * platform::runFrame() or drainFrames(). Checks placed between those two calls therefore pin down
 * the order of start-up. cleanup() empties the queue after each test, because the queue and the
 * resolution are shared by the whole process. The last tests cover the choice and drawing of
 * splash pictures.
 */
#include "DynamicSplashScreen.h"
#include "Main.h"
#include "PlatformFixtures.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/PlaceholderView.h"
#include "platform/Units.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// Needed for the device column in platformTest_data().
Q_DECLARE_METATYPE(platform::DeviceInfo)

using testsupport::ScopedDevice;

namespace {

// Runs frames until the queue is empty, including calls queued by the calls it runs. A call that
// kept queuing itself again would keep this loop from ending.
void drainFrames()
{
    while (platform::pendingCalls() > 0)
        platform::runFrame();
}

platform::DeviceInfo phone(const QString& runtime, const QString& os, int height, double dpi)
{
    // Fields not passed in keep the values of the standard iOS device, so the rows differ only in
    // what they are about.
    platform::DeviceInfo info = testsupport::iosDevice();
    info.runtimeVersion = runtime;
    info.osDescription = os;
    info.screenHeight = height;
    info.dpi = dpi;
    return info;
}

platform::DeviceInfo withLanguage(const QString& language)
{
    platform::DeviceInfo info = testsupport::linuxDevice();
    info.language = language;
    return info;
}

QJsonObject storeFile(const testsupport::TemporaryStore& tmp)
{
    // Reads the file on disk and not the application's memory, which proves that a value was
    // really written. A missing or unreadable file gives an empty object, whose values are
    // undefined and fail the comparison.
    return QJsonDocument::fromJson(tmp.readFile()).object();
}

// Has no Q_OBJECT macro, so qobject_cast cannot tell it from its base class; the test that uses it
// relies on dynamic_cast.
class LoginScreenStandIn : public platform::View
{
public:
    using View::View;
};

} // namespace

class TestMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        platform::registerAllClasses();
        // Clears whatever registration may have queued, so that the first test starts with an
        // empty queue.
        drainFrames();
    }
    void cleanup()
    {
        // Runs after a failed test too, so calls left behind by one test do not fire in the middle
        // of the next.
        drainFrames();
        // Puts the resolution back to one pixel per design unit, whatever device the test worked
        // with.
        platform::Units::setApplicationDpi(160);
    }

    void platformTest_data()
    {
        QTest::addColumn<platform::DeviceInfo>("device");
        QTest::addColumn<bool>("isIos");
        QTest::addColumn<bool>("isAndroid");
        QTest::addColumn<bool>("isIos7");
        QTest::addColumn<double>("padding");
        // 320 dpi is the 2x class: 1918 pixels are 959 design units.
        QTest::newRow("iOS 6") << phone("IOS 13,0", "iPhone OS 6.1.3 iPhone4", 1920, 320) << true << false << false << 0.0;
        // 1918 pixels at 320 dpi are 959 units and give a padding of 20; two pixels more make 960
        // units and give 40. The two rows hold the limit from both sides.
        QTest::newRow("iOS 7, 959 high") << phone("IOS 13,0", "iPhone OS 7.0.4 iPhone5", 1918, 320) << true << false << true << 20.0;
        QTest::newRow("iOS 7, 960 high") << phone("IOS 13,0", "iPhone OS 7.0.4 iPhone5", 1920, 320) << true << false << true << 40.0;
        // The version has to be compared as a number: as text, "10.3" would sort before "7". The
        // runtime text is the same in the iOS 6 row, so it is the system description that decides.
        QTest::newRow("iOS 10") << phone("IOS 13,0", "iPhone OS 10.3 iPhone9", 1920, 320) << true << false << true << 40.0;
        // Without a version in the description the device still counts as iOS but not as iOS 7,
        // and gets no padding.
        QTest::newRow("iOS, no version word") << phone("IOS 13,0", "iPhone", 1920, 320) << true << false << false << 0.0;
        QTest::newRow("Android") << testsupport::androidDevice() << false << true << false << 0.0;
        QTest::newRow("desktop") << testsupport::linuxDevice() << false << false << false << 0.0;
        QTest::newRow("lower-case prefix is no iOS") << phone("ios 13", "iPhone OS 7.0", 1920, 320) << false << false << false << 0.0;
    }
    void platformTest()
    {
        QFETCH(platform::DeviceInfo, device);
        QFETCH(bool, isIos);
        QFETCH(bool, isAndroid);
        QFETCH(bool, isIos7);
        QFETCH(double, padding);
        // Locals are destroyed in reverse order, so the application goes first, before the window,
        // the store and the fakes it works with.
        testsupport::ScopedServiceFakes fakes;
        ScopedDevice scoped(device);
        testsupport::TemporaryStore tmp;
        platform::MainWindow window;
        Main app(nullptr, tmp.path());
        // The window is handed over before start(), and the padding worked out for the device must
        // reach it as well as the application's own property.
        app.setWindow(&window);
        app.start();
        QCOMPARE(app.isIos(), isIos);
        QCOMPARE(app.isAndroid(), isAndroid);
        QCOMPARE(app.isIos7(), isIos7);
        QCOMPARE(app.iosPaddingTop(), padding);
        QCOMPARE(window.topPadding(), padding);
    }

    void startLoadsTheStoreThenSeedsAndRegistersOnTheNextFrame()
    {
        testsupport::ScopedServiceFakes fakes;
        ScopedDevice scoped(withLanguage("en"));
        testsupport::TemporaryStore tmp;
        // The file is written before start(), which reads it. Its single entry must survive the
        // write that follows when the locale is seeded.
        QVERIFY(tmp.writeFile(R"({"mapBoundsLL": [1, 2]})"));
        Main app(nullptr, tmp.path());
        app.start();
        QCOMPARE(app.p().getProperty("mapBoundsLL"), QJsonValue(QJsonArray{1, 2}));
        // Right after start() the store is loaded, but no locale has been set and no push sender
        // registered.
        QVERIFY(!app.p().hasProperty("locale"));
        QVERIFY(fakes.push.registeredSenders().isEmpty());

        // Exactly one frame, and not drainFrames(), because both steps are promised for the very
        // next frame.
        platform::runFrame();
        QCOMPARE(app.p().getProperty("locale"), QJsonValue("en_US"));
        QCOMPARE(storeFile(tmp).value("locale"), QJsonValue("en_US"));
        // Saving the locale must not drop what the file held before.
        QCOMPARE(storeFile(tmp).value("mapBoundsLL"), QJsonValue(QJsonArray{1, 2}));
        QCOMPARE(fakes.push.registeredSenders(), QStringList{app.GOOGLE_PROJECT_ID()});
        QCOMPARE(app.GOOGLE_PROJECT_ID().size(), 12);
    }

    void localeSeeding_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en" << "en_US";
        // Case is ignored when a known two-letter code is looked up, and the code decides the
        // country: "pt" gives pt_BR.
        QTest::newRow("upper-case PT") << "PT" << "pt_BR";
        QTest::newRow("ar") << "ar" << "ar_AR";
        // A two-letter code without an entry of its own is kept as it is.
        QTest::newRow("unknown two letters") << "sv" << "sv";
        QTest::newRow("five characters with a hyphen") << "fr-CA" << "fr_CA";
        // Only the five-character form has its hyphen changed to an underscore; other lengths pass
        // through untouched.
        QTest::newRow("other length") << "zh-Hant-TW" << "zh-Hant-TW";
        QTest::newRow("empty") << "" << "";
    }
    void localeSeeding()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        // The conversion is checked directly first, then once more through a full start and the
        // stored file, so a failure shows which half is wrong.
        QCOMPARE(Main::localeForLanguage(language), locale);

        testsupport::ScopedServiceFakes fakes;
        ScopedDevice scoped(withLanguage(language));
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        app.start();
        drainFrames();
        QCOMPARE(storeFile(tmp).value("locale"), QJsonValue(locale));
    }

    void aSeededLocaleIsKept()
    {
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore tmp;
        {
            // The inner block plays the first run of the program. Its application is gone before
            // the second one opens the same file under another device language.
            ScopedDevice scoped(withLanguage("en"));
            Main app(nullptr, tmp.path());
            app.start();
            drainFrames();
        }
        ScopedDevice scoped(withLanguage("de"));
        Main app(nullptr, tmp.path());
        app.start();
        drainFrames();
        // The stored locale wins over the language of the device, so a choice once saved is not
        // overwritten at the next start.
        QCOMPARE(storeFile(tmp).value("locale"), QJsonValue("en_US"));
    }

    void pushTokenBecomesRegIdAndNotificationsChangeNothing()
    {
        testsupport::ScopedServiceFakes fakes;
        ScopedDevice scoped(testsupport::androidDevice());
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        app.start();
        // Registration for push messages happens in a queued call, so it has to run before a token
        // is delivered.
        drainFrames();
        // Created after start-up, so that it counts only the change caused by the token.
        QSignalSpy regId(&app, &Main::reg_idChanged);
        fakes.push.deliverToken("token-1");
        QCOMPARE(app.reg_id(), QString("token-1"));
        QCOMPARE(regId.count(), 1);

        // The file's exact bytes are kept, so any write caused by a notification that alters the
        // content would show.
        const QByteArray before = tmp.readFile();
        fakes.push.deliverNotificationInForeground(QJsonObject{{"message", "hi"}});
        fakes.push.deliverNotificationResumed(QJsonObject{{"message", "hi"}});
        fakes.push.deliverNotificationLaunched(QJsonObject{{"message", "hi"}});
        drainFrames();
        QCOMPARE(app.reg_id(), QString("token-1"));
        QVERIFY(app.isAndroid());
        QCOMPARE(tmp.readFile(), before);
        QCOMPARE(regId.count(), 1);
    }

    void readyOnceTheSavedPasswordIsPrimed()
    {
        testsupport::ScopedServiceFakes fakes;
        // The secret lies in the credential service and not in the store file, which holds only
        // the wish to have it saved.
        fakes.credentials.seed(OdooConnection::passwordKey, "s3cret");
        testsupport::TemporaryStore tmp;
        QVERIFY(tmp.writeFile(R"({"oeConnection": {"username": "admin", "storepassword": true, "locale": "en_US"}})"));
        Main app(nullptr, tmp.path());
        QSignalSpy ready(&app, &Main::ready);
        app.start();
        // start() does not announce readiness itself; that waits for the queued read of the
        // password.
        QCOMPARE(ready.count(), 0);
        QVERIFY(!app.isReady());
        drainFrames();
        QCOMPARE(ready.count(), 1);
        // fromStore() hands over a new object that the caller has to delete. Its password can be
        // read at once because it was fetched before ready was sent.
        std::unique_ptr<OdooConnection> record(OdooConnection::fromStore(app.p()));
        QCOMPARE(record->password(), QString("s3cret"));
    }

    void readyAlsoWhenTheSecretServiceFails()
    {
        testsupport::ScopedServiceFakes fakes;
        // A failing read still has to end in exactly one ready signal, since the first screen is
        // shown only after it.
        fakes.credentials.setFailReads(true);
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        QSignalSpy ready(&app, &Main::ready);
        app.start();
        drainFrames();
        QCOMPARE(ready.count(), 1);
    }

    void firstScreenIsShownWhenReady()
    {
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore tmp;
        platform::MainWindow window;
        Main app(nullptr, tmp.path());
        app.setWindow(&window);
        QCOMPARE(window.backgroundColor(), Main::backgroundColor);
        // Without a sign-in screen registered the placeholder stands in.
        auto& registry = platform::ClassRegistry::instance();
        // Taken out before start(), because the first screen is looked up in the registry by name
        // once the application is ready.
        registry.unregisterClass(app.firstView());
        app.start();
        // Nothing is on the navigator until the queued calls have run.
        QCOMPARE(window.navigator()->length(), 0);
        drainFrames();
        QVERIFY(qobject_cast<platform::PlaceholderView*>(window.navigator()->activeView()));

        registry.registerClass(app.firstView(), [](QWidget* parent) -> QObject* { return new LoginScreenStandIn(parent); });
        QVERIFY(app.showFirstView());
        QVERIFY(dynamic_cast<LoginScreenStandIn*>(window.navigator()->activeView()));
        // The new screen takes the place of the placeholder; a length of 2 would mean that it was
        // stacked on top.
        QCOMPARE(window.navigator()->length(), 1);
        registry.unregisterClass(app.firstView());

        // The render quality is empty until the window is shown and is set by showing it.
        QVERIFY(app.renderQuality().isEmpty());
        window.show();
        QCOMPARE(app.renderQuality(), QString("high"));
    }

    void viewCacheAnswersWithTheOldestEntry()
    {
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        // A miss gives JSON null and not undefined.
        QCOMPARE(app.getViewFromCache("res.partner", 0, "form"), QJsonValue(QJsonValue::Null));
        QSignalSpy changed(&app, &Main::cacheChanged);
        app.setViewToCache("res.partner", 0, "form", QJsonObject{{"n", 1}});
        // Same key as the line before. Both entries are kept, as the size of 4 shows, and the
        // lookup below still answers with the first, so storing again does not replace a cached
        // view. A changed view needs setCache() to clear the list.
        app.setViewToCache("res.partner", 0, "form", QJsonObject{{"n", 2}});
        // Model, id and view type together form the key: differing in the id or in the type alone
        // is enough for a separate entry.
        app.setViewToCache("res.partner", 7, "form", QJsonObject{{"n", 3}});
        app.setViewToCache("res.partner", 0, "tree", QJsonObject{{"n", 4}});
        QCOMPARE(changed.count(), 4);
        QCOMPARE(app.cache().size(), 4);
        QCOMPARE(app.getViewFromCache("res.partner", 0, "form"), QJsonValue(QJsonObject{{"n", 1}}));
        QCOMPARE(app.getViewFromCache("res.partner", 7, "form"), QJsonValue(QJsonObject{{"n", 3}}));
        QCOMPARE(app.getViewFromCache("res.partner", 0, "tree"), QJsonValue(QJsonObject{{"n", 4}}));
        QCOMPARE(app.getViewFromCache("sale.order", 0, "form"), QJsonValue(QJsonValue::Null));
        app.setCache({});
        QCOMPARE(app.getViewFromCache("res.partner", 0, "form"), QJsonValue(QJsonValue::Null));
    }

    void pendingMenuActionsAreAStack()
    {
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        app.pushPendingMenuAction(QJsonObject{{"id", 1}});
        app.pushPendingMenuAction(QJsonObject{{"id", 2}});
        // The action pushed last comes out first and is removed from the list.
        QCOMPARE(app.popPendingMenuAction(), QJsonValue(QJsonObject{{"id", 2}}));
        QCOMPARE(app.pendingMenuActions().size(), 1);
        app.setPendingMenuActions({});
        // An empty stack answers with undefined, unlike the view cache, which answers with null.
        QVERIFY(app.popPendingMenuAction().isUndefined());
    }

    void theSessionOutlivesTheScreenThatMadeIt()
    {
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        // A QPointer turns null when its object is deleted, so it can be checked after the block
        // without touching freed memory.
        QPointer<OdooSessionAuthenticate> session;
        {
            QObject screen;
            session = new OdooSessionAuthenticate(&screen);
            // The session is a child of the screen and would be deleted with it at the end of the
            // block. It survives only if setOeAuth() has taken it away from that parent.
            app.setOeAuth(session);
        }
        QVERIFY(session);
        QCOMPARE(app.oeAuth(), session.data());
        QCOMPARE(Main::instance(), &app);
    }

    void splashPicksAPictureForTheDisplay_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("iPhone 6 Plus") << 1242 << 2208 << 480.0 << QSize(1242, 2208);
        QTest::newRow("iPhone 5") << 640 << 1136 << 326.0 << QSize(640, 1136);
        // Width exceeds height here, so the choice has to respect orientation and not just the
        // number of pixels.
        QTest::newRow("iPad landscape") << 2048 << 1536 << 264.0 << QSize(2048, 1536);
        QTest::newRow("old iPhone") << 320 << 480 << 163.0 << QSize(320, 480);
        // A resolution of 0 and a size that matches no picture exactly must still lead to a usable
        // choice.
        QTest::newRow("desktop window") << 360 << 640 << 0.0 << QSize(320, 480);
    }
    void splashPicksAPictureForTheDisplay()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, dpi);
        QFETCH(QSize, picture);
        QCOMPARE(DynamicSplashScreen::sources().size(), 12);
        // chooseSource() returns an index into sources(), so the order of that list matters to its
        // callers.
        const auto& chosen = DynamicSplashScreen::sources().at(DynamicSplashScreen::chooseSource(width, height, dpi));
        QCOMPARE(QSize(chosen.width, chosen.height), picture);
    }

    void everySplashPictureDraws()
    {
        for (int i = 0; i < DynamicSplashScreen::sources().size(); ++i) {
            // The small target size differs in shape from the sources checked above; the result
            // must have exactly the requested size nonetheless.
            const QImage image = DynamicSplashScreen::render(i, QSize(90, 160)).toImage();
            QCOMPARE(image.size(), QSize(90, 160));
            // Background colour at the corner, the white mark in the middle.
            QCOMPARE(QColor(image.pixel(0, 0)), Main::backgroundColor);
            // The flag is part of both loop conditions, so the search stops at the first pure
            // white pixel.
            bool hasWhite = false;
            for (int y = 0; y < image.height() && !hasWhite; ++y)
                for (int x = 0; x < image.width() && !hasWhite; ++x)
                    hasWhite = QColor(image.pixel(x, y)) == QColor(Qt::white);
            QVERIFY2(hasWhite, qPrintable(DynamicSplashScreen::sources().at(i).resource));
        }
    }
};

// The tests create windows and views, so the program needs the QApplication this macro provides in
// a build with Qt Widgets.
QTEST_MAIN(TestMain)
#include "tst_main.moc"
