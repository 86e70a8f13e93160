// The screen base: settings loads, session and store from the application
// object, default_context, the tablet test, the back button, the iOS padding.

#include "EngineFixtures.h"
#include "PlatformFixtures.h"

#include "Main.h"
#include "components/OdooView.h"
#include "components/buttons/NavBackButton.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

// Lets DeviceInfo serve as a test data column in tabletTest_data, where values are stored by meta
// type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(platform::DeviceInfo)

using testsupport::EngineApp;
using testsupport::runFrames;
using Policy = platform::View::DestructionPolicy;

namespace {

// A screen that notes what it finds when its own deferred step runs, and
// exposes the protected members of the base.
class ProbeView : public OdooView
{
    Q_OBJECT
public:
    // hideBarEarly hides the action bar during construction, before the navigator has the screen;
    // hideBarInOwnStep does so later, after the base's creation step. iosStatusBarPadding depends
    // on the difference.
    explicit ProbeView(QWidget* parent = nullptr, Policy policy = Policy::Auto, bool hideBarEarly = false)
        : OdooView(parent)
    {
        setDestructionPolicy(policy);
        if (hideBarEarly)
            setActionBarVisible(false);
        // Counts changes of the connection record, which the tests take as the number of settings
        // loads. Connecting here, in the constructor, means the first load is counted too.
        connect(this, &OdooView::oeConnectionChanged, this, [this] { ++loads; });
    }
    // Returns an address and not a copy, so a test can check that the screen uses the very store
    // of the application object.
    platform::KeyValueStore* store() { return &p(); }
    bool tablet() const { return isTablet(); }
    DateTimeFormatter& dateFormatter() { return df; }
    NumberFormatter& numberFormatter() { return nf; }

    QString addressSeenByOwnStep;
    bool hideBarInOwnStep = false;
    int loads = 0;

protected:
    // The base goes first and the probe's own work is queued after it. The queued step notes the
    // address the screen holds when it runs, which settingsLoadOneFrameAfterCreation expects to be
    // the loaded one.
    void onCreationComplete() override
    {
        OdooView::onCreationComplete();
        if (hideBarInOwnStep)
            setActionBarVisible(false);
        platform::callLater(this, [this] { addressSeenByOwnStep = oeConnection()->serveraddress(); });
    }
};

// An application object over a temporary store, with fakes for the
// credential store and push, and the engine's window.
struct Fixture
{
    testsupport::ScopedServiceFakes fakes;
    testsupport::TemporaryStore tmp;
    std::unique_ptr<Main> app;
    std::unique_ptr<EngineApp> ui;

    explicit Fixture(const QJsonObject& storeContent = {}, const platform::DeviceInfo& device = testsupport::linuxDevice())
    {
        // The order matters: the store file must be written before Main is given its path, and the
        // device must be in place before Main starts. Draining then runs what the start queued,
        // before the window is built.
        if (!storeContent.isEmpty())
            tmp.writeFile(QJsonDocument(storeContent).toJson());
        deviceScope = std::make_unique<testsupport::ScopedDevice>(device);
        app = std::make_unique<Main>(nullptr, tmp.path());
        app->start();
        drain();
        ui = std::make_unique<EngineApp>();
    }
    ~Fixture()
    {
        // The window and its screens go first, while the application object they use is still
        // alive. Calls left pending by that run next, and only then is the application object
        // destroyed.
        ui.reset();
        drain();
        app.reset();
        // The default locale and the locale chain belong to the whole process. A test that loaded
        // "fr_FR" would otherwise pass it on to the next one.
        QLocale::setDefault(QLocale::c());
        platform::resources::setLocaleChain({QStringLiteral("en_US")});
    }
    void drain()
    {
        // A pending call may queue another, so one round is not enough. The limit of 10 keeps
        // calls that go on queueing themselves from hanging the test.
        for (int i = 0; i < 10 && platform::pendingCalls() > 0; ++i)
            runFrames();
    }
    // Pushes a probe screen and finishes its transition, without running
    // the frame after it.
    ProbeView* push(Policy policy = Policy::Auto, bool hideBarEarly = false, bool hideBarInOwnStep = false)
    {
        ProbeView* made = nullptr;
        // The navigator supplies the parent, so the screen is built inside this callback and
        // handed out through made. hideBarInOwnStep is set here because onCreationComplete reads
        // it. No frame is run, so a caller can still look at the state before the settings load.
        ui->window().navigator()->pushView([&](QWidget* parent) -> platform::View* {
            made = new ProbeView(parent, policy, hideBarEarly);
            made->hideBarInOwnStep = hideBarInOwnStep;
            return made;
        });
        ui->window().navigator()->finishTransition();
        return made;
    }
    // Changes the file behind the running application's back. A screen shows the new content only
    // after it loads from disk again.
    void saveOnDisk(const QJsonObject& content) { tmp.writeFile(QJsonDocument(content).toJson()); }

    // Declared last and so destroyed first among the members. By then the destructor body has
    // already taken down the window and the application object.
    std::unique_ptr<testsupport::ScopedDevice> deviceScope;
};

// Version "7.0" differs from the "6.1" of a fresh record, so a test can tell a loaded record from
// a default one. An empty locale leaves the key out altogether, which is a case of its own.
QJsonObject savedConnection(const QString& address, const QString& locale = QString())
{
    QJsonObject record{{"serveraddress", address}, {"serverport", 8069}, {"version", "7.0"}, {"database", "demo"}};
    if (!locale.isEmpty())
        record.insert("locale", locale);
    return QJsonObject{{"oeConnection", record}};
}

// Only width and density vary; width divided by dpi gives the inches that the tablet test looks
// at.
platform::DeviceInfo withScreen(int widthPixels, double dpi)
{
    platform::DeviceInfo info = testsupport::androidDevice();
    info.screenWidth = widthPixels;
    info.dpi = dpi;
    return info;
}

} // namespace

class TestEngineOdooView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and carries out deferred deletions, so objects from one test
    // do not linger into the next.
    void cleanup() { testsupport::flushDeletes(); }

    void settingsLoadOneFrameAfterCreation()
    {
        Fixture f(savedConnection("erp.example.com", "fr_FR"));
        ProbeView* screen = f.push();
        QVERIFY(screen);
        // Before the first frame the screen already has a record, with default values, so callers
        // need no null check at this stage.
        OdooConnection* first = screen->oeConnection();
        QVERIFY(first);
        QCOMPARE(first->serveraddress(), QString());
        QCOMPARE(first->version(), QStringLiteral("6.1"));
        QCOMPARE(screen->title(), QString());

        runFrames();
        // A load puts a new record object in place and does not fill in the old one. Code that
        // kept the earlier pointer would go on seeing the old values.
        QVERIFY(screen->oeConnection() != first);
        QCOMPARE(screen->oeConnection()->serveraddress(), QStringLiteral("erp.example.com"));
        QCOMPARE(screen->oeConnection()->version(), QStringLiteral("7.0"));
        QCOMPARE(platform::resources::localeChain().value(0), QStringLiteral("fr_FR"));
        // The subclass's own deferred step ran after the load and saw it.
        runFrames();
        QCOMPARE(screen->addressSeenByOwnStep, QStringLiteral("erp.example.com"));
    }

    void nothingSavedGivesADefaultRecordAndKeepsTheLocaleChain()
    {
        Fixture f;
        platform::resources::setLocaleChain({QStringLiteral("de_DE")});
        ProbeView* screen = f.push();
        runFrames();
        // A load that finds nothing saved still announces a change. The new record says "en_US",
        // yet that default is not applied to the locale chain, which stays at "de_DE".
        QCOMPARE(screen->loads, 1);
        QCOMPARE(screen->oeConnection()->serveraddress(), QString());
        QCOMPARE(screen->oeConnection()->serverport(), 8069u);
        QCOMPARE(screen->oeConnection()->locale(), QStringLiteral("en_US"));
        QCOMPARE(platform::resources::localeChain().value(0), QStringLiteral("de_DE"));
    }

    void aSavedRecordWithoutLocaleSetsTheChainToEnUs()
    {
        Fixture f(savedConnection("erp.example.com"));
        platform::resources::setLocaleChain({QStringLiteral("de_DE")});
        ProbeView* screen = f.push();
        runFrames();
        QCOMPARE(screen->oeConnection()->locale(), QStringLiteral("en_US"));
        // Unlike the case with nothing saved, a record that exists but lacks a locale does replace
        // the chain, and leaves "en_US" as its only entry.
        QCOMPARE(platform::resources::localeChain(), QStringList{QStringLiteral("en_US")});
    }

    void theStoreIsReadFromTheDeviceAtEveryLoad()
    {
        Fixture f(savedConnection("first.example.com"));
        ProbeView* screen = f.push(Policy::Never);
        runFrames();
        QCOMPARE(screen->oeConnection()->serveraddress(), QStringLiteral("first.example.com"));
        QCOMPARE(screen->store(), &f.app->p());

        f.saveOnDisk(savedConnection("second.example.com"));
        // Emitting the signal by hand stands in for the application coming to the front. The
        // reload it causes is deferred: the old address is still there on the next line and the
        // new one follows after a frame.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(screen->oeConnection()->serveraddress(), QStringLiteral("first.example.com")); // next frame
        runFrames();
        QCOMPARE(screen->oeConnection()->serveraddress(), QStringLiteral("second.example.com"));
    }

    void activationReloadsCoveredScreensTooButShowingAgainDoesNot()
    {
        Fixture f(savedConnection("erp.example.com"));
        // The test goes on using this screen after another covers it and frames have run, so it is
        // pushed with Policy::Never to be kept.
        ProbeView* below = f.push(Policy::Never);
        runFrames();
        QCOMPARE(below->loads, 1);
        // A QPointer turns null when its object is deleted, so the later check on it proves that a
        // reload leaves the replaced record alive.
        QPointer<OdooConnection> held = below->oeConnection();

        ProbeView* above = f.push();
        runFrames();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        runFrames();
        // Each screen has loaded once on creation and once on activation, although only the upper
        // one is showing.
        QCOMPARE(below->loads, 2);
        QCOMPARE(above->loads, 2);
        // Whoever held the earlier record keeps it.
        QVERIFY(held);
        QVERIFY(below->oeConnection() != held.data());

        // Uncovers the lower screen. Two frames leave time for a deferred load to run, and the
        // count must still be 2.
        f.ui->window().navigator()->popView();
        f.ui->window().navigator()->finishTransition();
        runFrames(2);
        QCOMPARE(below->loads, 2);
    }

    void sessionAndStoreComeFromTheApplicationObject()
    {
        Fixture f;
        ProbeView* withoutSession = f.push();
        // With no session in the application object, the screen makes one that is not logged in
        // and is its parent, so the session is deleted with the screen.
        OdooSessionAuthenticate* own = withoutSession->oeAuth();
        QVERIFY(own);
        QVERIFY(!own->isLogin());
        QCOMPARE(own->parent(), withoutSession);
        QCOMPARE(withoutSession->store(), &f.app->p());

        auto* session = new OdooSessionAuthenticate;
        f.app->setOeAuth(session);
        ProbeView* withSession = f.push();
        QCOMPARE(withSession->oeAuth(), session);
        // A screen keeps the session it first handed out. Setting one on the application object
        // reaches screens created afterwards, not this one.
        QCOMPARE(withoutSession->oeAuth(), own);
    }

    void defaultContextReadsThroughToTheApplication()
    {
        Fixture f;
        ProbeView* screen = f.push();
        // Before a context is set, undefined and null are both accepted as meaning none.
        QVERIFY(screen->default_context().isUndefined() || screen->default_context().isNull());
        QSignalSpy changed(screen, &OdooView::default_contextChanged);
        f.app->setDefault_context(QJsonObject{{"lang", "fr_FR"}});
        // The value was set on the application object, yet the screen emits its own change signal,
        // so listeners need to watch the screen alone.
        QCOMPARE(changed.count(), 1);
        // A context set on the screen does not hide the application's: both the getter and the
        // property still return the one with "fr_FR".
        screen->setDefault_context(QJsonObject{{"lang", "de_DE"}, {"tz", "Europe/Berlin"}});
        QCOMPARE(screen->default_context(), QJsonValue(QJsonObject{{"lang", "fr_FR"}}));
        QCOMPARE(screen->property("default_context").toJsonValue(), QJsonValue(QJsonObject{{"lang", "fr_FR"}}));
    }

    void backButtonPopsAtOnce()
    {
        Fixture f;
        ProbeView* screen = f.push();
        QPointer<ProbeView> guard(screen);
        QVERIFY(screen->navigationContent().contains(screen->backBtn()));
        QVERIFY(f.ui->window().navigator()->isInActionBar(screen->backBtn()));
        // One view is there before the push, so the probe makes two. After the tap the length is 1
        // straight away, with no transition finished and no frame run in between.
        QCOMPARE(f.ui->window().navigator()->length(), 2);
        f.ui->tap(screen->backBtn());
        QCOMPARE(f.ui->window().navigator()->length(), 1);
    }

    void tabletTest_data()
    {
        QTest::addColumn<platform::DeviceInfo>("device");
        QTest::addColumn<bool>("tablet");
        // The limit is 6.9 inches and includes it: 1104 / 160 = 6.9 is a tablet, and so is 2208 /
        // 320. The phone gives 720 / 320 = 2.25. A screen of 0 by 0 dpi has no usable quotient and
        // must come out as false.
        QTest::newRow("6.9 inches") << withScreen(1104, 160) << true;
        QTest::newRow("6.89 inches") << withScreen(1102, 160) << false; // 6.8875
        QTest::newRow("6.9 at another density") << withScreen(2208, 320) << true;
        QTest::newRow("phone") << withScreen(720, 320) << false;
        QTest::newRow("no screen") << withScreen(0, 0) << false;
    }

    void tabletTest()
    {
        QFETCH(platform::DeviceInfo, device);
        QFETCH(bool, tablet);
        QCOMPARE(OdooView::isTabletScreen(device), tablet);
        Fixture f({}, device);
        // Starts the application's flag at the opposite value, so the final comparison holds only
        // if the screen wrote its result there.
        f.app->setIsTablet(!tablet);
        ProbeView* screen = f.push();
        // Making the screen one pixel wider forces a real size change, and the tablet test is
        // taken again on resize.
        screen->resize(screen->width() + 1, screen->height());
        QCOMPARE(screen->tablet(), tablet);
        QCOMPARE(f.app->isTablet(), tablet);
    }

    void tabletChangesAreNotifiedOnlyWhenTheyHappen()
    {
        Fixture f({}, withScreen(1104, 160));
        ProbeView* screen = f.push();
        QSignalSpy changed(screen, &OdooView::isTabletChanged);
        screen->resize(300, 300);
        screen->resize(310, 300);
        QVERIFY(screen->tablet());
        QCOMPARE(changed.count(), 0); // it was set while the navigator sized the screen
        // Replaces the tablet by a 2.25 inch phone while the screen is alive. The first resize
        // finds the change and signals it; the second finds the same answer and stays silent.
        // Being declared later, this scope ends before the fixture's own.
        testsupport::ScopedDevice phone(withScreen(720, 320));
        screen->resize(320, 300);
        screen->resize(330, 300);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!screen->tablet());
    }

    void iosStatusBarPadding()
    {
        Fixture f({}, testsupport::iosDevice(QStringLiteral("7.0.4")));
        QVERIFY(f.app->iosPaddingTop() != 0);
        ProbeView* shown = f.push();
        QCOMPARE(shown->paddingTop(), f.app->iosPaddingTop());
        // The bar is hidden only after the base's creation step, and the padding stays. Together
        // with hiddenEarly, which gets 0, this shows that the padding follows the bar's visibility
        // up to that step and is not worked out again for a later change.
        ProbeView* hiddenInOwnStep = f.push(Policy::Auto, false, true);
        QCOMPARE(hiddenInOwnStep->paddingTop(), f.app->iosPaddingTop());
        ProbeView* hiddenEarly = f.push(Policy::Auto, true);
        QCOMPARE(hiddenEarly->paddingTop(), 0.0);
    }

    void noPaddingOffIos()
    {
        Fixture f;
        ProbeView* screen = f.push();
        // The fixture uses a Linux device unless told otherwise. Both the padding value and the
        // actual widget margin must be 0.
        QCOMPARE(screen->paddingTop(), 0.0);
        QCOMPARE(screen->contentsMargins().top(), 0);
    }

    void formattersAreTheScreensOwn()
    {
        Fixture f;
        ProbeView* a = f.push();
        ProbeView* b = f.push(Policy::Never);
        a->numberFormatter().setFractionalDigits(0);
        a->dateFormatter().setDateTimePattern(QStringLiteral("yyyy"));
        // Setting 0 digits on one screen must leave the other at its two decimals: 1.5 gives
        // "1.50" there, while 2.4 gives "2" on the changed one. The date pattern is kept apart in
        // the same way and stays empty on the other screen.
        QCOMPARE(b->numberFormatter().format(1.5), QStringLiteral("1.50"));
        QCOMPARE(a->numberFormatter().format(2.4), QStringLiteral("2"));
        QCOMPARE(a->dateFormatter().format(QDateTime(QDate(2014, 3, 5), QTime(12, 0), QTimeZone::utc())),
                 QStringLiteral("2014"));
        QVERIFY(b->dateFormatter().dateTimePattern().isEmpty());
    }
};

// Supplies main() for this test program, with the QApplication that the screens and the emitted
// state changes rely on.
QTEST_MAIN(TestEngineOdooView)
#include "tst_engine_odooview.moc"
