/*
 * Checks the main window together with the parts it builds on: the choice of a DPI class, the
 * scaling of design units, the single-instance rule, the pop-up layer above the navigator, the
 * first screen, the window name and the start option for quitting. The DPI setting, the window
 * instance and the process environment are shared by the whole process, so tests that change them
 * put them back or let the window's destruction do so. Cases with several inputs are tables whose
 * rows feed the test function of the same name.
 */
#include "platform/ActionBar.h"
#include "platform/Animations.h"
#include "ClassTables.h"
#include "platform/DeviceInfo.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/PlaceholderView.h"
#include "platform/Popup.h"
#include "platform/PopupLayer.h"
#include "platform/StartOptions.h"
#include "platform/Units.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWindow>
#include <QTest>
#include <memory>

using platform::MainWindow;
using platform::Units;

class TestPlatformMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without animations, opened pop-ups and views can be checked right after the call.
    void initTestCase() { platform::Animations::setEnabled(false); }
    // The application DPI is static and would carry over into the next test. Restoring it here
    // also covers a test that stopped early at a failed check.
    void cleanup() { Units::setApplicationDpi(160); }

    void thereIsOneMainWindowAtATime()
    {
        QCOMPARE(MainWindow::instance(), nullptr);
        // Held by a pointer so that the window can be destroyed in the middle of the test, which
        // is what has to clear instance() again.
        auto window = std::make_unique<MainWindow>();
        QCOMPARE(MainWindow::instance(), window.get());
        window.reset();
        QCOMPARE(MainWindow::instance(), nullptr);
    }

    // The rows pin down the lower edge of each class: 199.9 still gives 160, 200 gives 240, 280
    // gives 320 and 400 gives 480. Densities below the lowest class are raised to it, as 120
    // becomes 160. The desktop flag overrides the density, so 330 gives 160 there and not 320.
    void dpiClassOfAScreen_data()
    {
        QTest::addColumn<qreal>("screenDpi");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<int>("expected");
        QTest::newRow("low density phone") << qreal(120) << false << 160;
        QTest::newRow("just below 200") << qreal(199.9) << false << 160;
        QTest::newRow("200") << qreal(200) << false << 240;
        QTest::newRow("hdpi") << qreal(240) << false << 240;
        QTest::newRow("280") << qreal(280) << false << 320;
        QTest::newRow("xhdpi") << qreal(326) << false << 320;
        QTest::newRow("400") << qreal(400) << false << 480;
        QTest::newRow("xxhdpi") << qreal(480) << false << 480;
        QTest::newRow("dense desktop screen") << qreal(330) << true << 160;
    }

    void dpiClassOfAScreen()
    {
        QFETCH(qreal, screenDpi);
        QFETCH(bool, desktop);
        QFETCH(int, expected);
        QCOMPARE(Units::dpiClassFor(screenDpi, desktop), expected);
    }

    // Here the desktop flag has to come from the runtime version text. "IOS" at 326 goes by
    // density and gives 320, while "LNX" at 330 is taken as a desktop and gives 160.
    void dpiClassOfADevice_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<double>("screenDpi");
        QTest::addColumn<int>("expected");
        QTest::newRow("iPhone retina") << "IOS 7.0" << 326.0 << 320;
        QTest::newRow("Android hdpi") << "AND 4.4" << 240.0 << 240;
        QTest::newRow("Android mdpi") << "AND 4.4" << 160.0 << 160;
        QTest::newRow("dense Linux desktop") << "LNX 6.4.2" << 330.0 << 160;
    }

    void dpiClassOfADevice()
    {
        QFETCH(QString, runtime);
        QFETCH(double, screenDpi);
        QFETCH(int, expected);
        platform::DeviceInfo device;
        device.runtimeVersion = runtime;
        device.dpi = screenDpi;
        QCOMPARE(Units::dpiClassFor(device), expected);
    }

    // The factor is the application DPI divided by 160. At 240 it is 1.5, so dp(0.5) gives 0.75
    // and dpi(250) gives 375; at 160 the units stay as they are.
    void designUnitsScaleWithTheApplicationDpi_data()
    {
        QTest::addColumn<int>("applicationDpi");
        QTest::addColumn<qreal>("half");
        QTest::addColumn<int>("drawer");
        QTest::newRow("160") << 160 << qreal(0.5) << 250;
        QTest::newRow("240") << 240 << qreal(0.75) << 375;
        QTest::newRow("320") << 320 << qreal(1.0) << 500;
        QTest::newRow("480") << 480 << qreal(1.5) << 750;
    }

    void designUnitsScaleWithTheApplicationDpi()
    {
        QFETCH(int, applicationDpi);
        QFETCH(qreal, half);
        QFETCH(int, drawer);
        Units::setApplicationDpi(applicationDpi);
        QCOMPARE(Units::applicationDpi(), applicationDpi);
        QCOMPARE(platform::dp(0.5), half);
        QCOMPARE(platform::dpi(250), drawer);
    }

    void topPaddingAndBackground()
    {
        // Set to a class other than 160, so that scaled and unscaled padding give different
        // numbers below.
        Units::setApplicationDpi(240);
        MainWindow window;
        window.resize(360, 640);
        window.setBackgroundColor(QColor(0xA24689));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.backgroundColor(), QColor(0xA24689));
        // Nothing else paints the empty action bar: the background shows.
        const QImage image = window.grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, 5), QColor(0xA24689));

        QCOMPARE(window.navigator()->y(), 0);
        window.setTopPadding(20);
        QCOMPARE(window.topPadding(), qreal(20));
        // topPadding() keeps the design value 20, while the navigator moves by 20 * 240 / 160 = 30
        // pixels. The comparison is retried because the layout may be applied only once events are
        // processed.
        QTRY_COMPARE(window.navigator()->y(), 30);
        QCOMPARE(window.popupLayer()->geometry(), window.rect()); // pop-ups still cover everything
    }

    void popupsWithoutAnOwnerOpenOverTheMainWindow()
    {
        MainWindow window;
        window.show();
        // Declared after the window, so it is destroyed first. Opening makes it a child of the
        // pop-up layer, and a window destroyed earlier would delete this stack object as its
        // child.
        platform::Popup popup;
        popup.open(nullptr);
        QVERIFY(popup.isOpen());
        QCOMPARE(popup.parentWidget(), window.popupLayer());
        const QObjectList children = window.children();
        // Qt paints siblings in the order of the child list, so the later entry lies on top. The
        // layer has to come after the navigator to cover it.
        QVERIFY(children.indexOf(window.popupLayer()) > children.indexOf(window.navigator()));
        popup.close();
    }

    void startsWithThePlaceholderScreen()
    {
        // The first view is looked up by its class name, so the classes have to be registered
        // before setFirstView.
        platform::registerAllClasses();
        MainWindow window;
        QVERIFY(window.navigator()->setFirstView(platform::PlaceholderView::className));
        window.show();
        QVERIFY(qobject_cast<platform::PlaceholderView*>(window.navigator()->activeView()));
        QVERIFY(window.navigator()->activeView()->isVisible());
        QCOMPARE(window.navigator()->actionBar()->titleDisplay()->text(), QString("Odoo Mobile"));
    }

    // The window manager (WM_NAME, taken from the widget's own title) and
    // the task switcher show the application's name, not the program file's.
    void windowIsNamedByTheApplication()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The test sets no name itself; the three places are compared separately because the
        // widget's title and the native window's title are different properties.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Odoo Mobile"));
        QCOMPARE(window.windowTitle(), QString("Odoo Mobile"));
        QVERIFY(window.windowHandle());
        QCOMPARE(window.windowHandle()->title(), QString("Odoo Mobile"));
    }

    // -1 means no usable time was given, which covers a missing, negative or non-numeric value.
    // The first argument is the program name, and an empty environment column means that the
    // variable is not set. With both sources present, the argument's 10 beats the environment's
    // 75.
    void quitAfterOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << QStringList{"odoo-mobile"} << QString() << -1;
        QTest::newRow("separate value") << QStringList{"odoo-mobile", "--quit-after", "250"} << QString() << 250;
        QTest::newRow("joined value") << QStringList{"odoo-mobile", "--quit-after=40"} << QString() << 40;
        QTest::newRow("not a number") << QStringList{"odoo-mobile", "--quit-after", "soon"} << QString() << -1;
        QTest::newRow("negative") << QStringList{"odoo-mobile", "--quit-after", "-5"} << QString() << -1;
        QTest::newRow("missing value") << QStringList{"odoo-mobile", "--quit-after"} << QString() << -1;
        QTest::newRow("environment") << QStringList{"odoo-mobile"} << QString("75") << 75;
        QTest::newRow("argument wins") << QStringList{"odoo-mobile", "--quit-after=10"} << QString("75") << 10;
    }

    void quitAfterOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, expected);
        // Clearing the variable matters for rows without one: it could come from the shell that
        // started the test, or from an earlier row whose failed comparison returned before the
        // last line.
        if (environment.isEmpty())
            qunsetenv("ODOO_QUIT_AFTER_MS");
        else
            qputenv("ODOO_QUIT_AFTER_MS", environment.toUtf8());
        QCOMPARE(platform::quitAfterMs(arguments), expected);
        qunsetenv("ODOO_QUIT_AFTER_MS");
    }
};

QTEST_MAIN(TestPlatformMainWindow)
#include "tst_platform_mainwindow.moc"
