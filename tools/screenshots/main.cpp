// odoo-screenshots: signs in to a demo server, opens each screen of the app
// in turn and writes what the window shows at a phone's and a desktop's
// size as PNG files, for a reviewer to look at all screens at once.
//
//   odoo-screenshots --demo-port N [--demo-version 6.1|7.0|8.0] --out DIR
//
// Meant for the offscreen platform (scripts/screenshots sets it). Files are
// named <number>-<screen>-<width>x<height>.png. Exits 1 when the sign-in
// fails, 0 otherwise; a screen that cannot be opened is reported and left out.
#include "Main.h"
#include "data/ACChartData.h"
#include "data/ACCustomAppData.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "views/FAQView.h"
#include "views/PrivacyPolicyView.h"
#include "components/ScreenNames.h"
#include "views/SettingsView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {

// Logical window sizes in the order they are shot. The first entry is also the size the window
// returns to after each shot, so it is the one screens are opened and loaded at.
const QList<QSize> kSizes{{360, 640}, {1280, 800}};

// Lets the event loop run for at least ms, then until no deferred call is
// queued and done() holds (at most timeoutMs in all).
void runFor(int ms, const std::function<bool()>& done = {}, int timeoutMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Layout requests posted by the handlers that just ran are delivered now, so the check
        // below sees a window that is already laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // All three conditions must hold in the same pass: a deferred call queued by the last
        // handler keeps the loop going even when done() is already true.
        if (timer.elapsed() >= ms && platform::pendingCalls() == 0 && (!done || done()))
            return;
        QThread::msleep(5);
    }
}

// Keeps one running number over all shots, so the files sort in the order the screens were
// visited. The window is held by reference and must outlive this object.
class Shooter
{
public:
    Shooter(platform::MainWindow& window, const QString& folder)
        : m_window(window)
        , m_folder(folder)
    {
    }

    // Writes the window at each size as <number>-<name>-WxH.png.
    void shoot(const QString& name)
    {
        // Raised once per call, not per size, so both files of a screen share a number. A screen
        // that fails to open never gets here and leaves no gap.
        ++m_number;
        for (const QSize& size : kSizes) {
            m_window.resize(size);
            runFor(400);
            // The number is padded to two digits: the first shot, signin, gives
            // 01-signin-360x640.png and 01-signin-1280x800.png.
            const QString file = QDir(m_folder).filePath(
                QStringLiteral("%1-%2-%3x%4.png").arg(m_number, 2, 10, QLatin1Char('0')).arg(name).arg(size.width()).arg(size.height()));
            if (!m_window.grab().save(file))
                std::fprintf(stderr, "odoo-screenshots: could not write %s\n", qPrintable(file));
            else
                std::printf("%s\n", qPrintable(file));
        }
        // Without this the next screen would be opened and loaded at the desktop size.
        m_window.resize(kSizes.first());
    }

    // Pushes a screen, lets it load, shoots it and goes back.
    void screen(const QString& name, const QString& className, const QVariant& data = {},
                const std::function<void(platform::View*)>& after = {})
    {
        platform::Navigator* nav = m_window.navigator();
        // Taken before the push, so the loop at the end also removes views that the pushed screen
        // or the callback put on top.
        const int depth = nav->length();
        if (!nav->pushView(className, data)) {
            std::fprintf(stderr, "odoo-screenshots: %s cannot be opened\n", qPrintable(className));
            return;
        }
        nav->finishTransition();
        runFor(1500);
        // The callback gets whichever view is active once loading is over, and its effects have
        // time to settle before the shot.
        if (after) {
            after(nav->activeView());
            runFor(1200);
        }
        shoot(name);
        while (nav->length() > depth) {
            nav->popView();
            nav->finishTransition();
            runFor(100);
        }
    }

private:
    platform::MainWindow& m_window;
    QString m_folder;
    int m_number = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    // Must precede the QApplication, which picks its platform plugin while it is constructed. A
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a PNG of each screen at 360x640 and 1280x800."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("dir"), QStringLiteral("screenshots"));
    // Read by SettingsView::demoAccountFromOptions.
    const QCommandLineOption portOption(QStringLiteral("demo-port"), QStringLiteral("The demo server's port."),
                                        QStringLiteral("port"));
    // The demo options are declared although their values are not read here, because process()
    // ends the program on an option it does not know.
    const QCommandLineOption versionOption(QStringLiteral("demo-version"), QStringLiteral("The demo server's version."),
                                           QStringLiteral("version"));
    const QCommandLineOption serverOption(QStringLiteral("demo-server"), QStringLiteral("The demo server's address."),
                                          QStringLiteral("address"));
    parser.addOptions({outOption, portOption, versionOption, serverOption});
    parser.process(application);
    const QString folder = parser.value(outOption);
    // mkpath also succeeds when the folder already exists. On failure the run ends with status 2
    // before any window is made.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "odoo-screenshots: cannot make %s\n", qPrintable(folder));
        return 2;
    }

    platform::registerAllClasses();
    platform::Animations::setEnabled(false);
    const SettingsView::DemoAccount account =
        SettingsView::demoAccountFromOptions(application.arguments(), SettingsView::demoAccount());

    // Deleted with its contents when main returns, so no store file carries over to the next run.
    // Declared before app, it outlives it, as does the window.
    QTemporaryDir store;
    platform::MainWindow window;
    Main app(nullptr, store.filePath(QStringLiteral("store.json")));
    app.setWindow(&window);
    window.resize(kSizes.first());
    window.show();
    app.start();
    Shooter shooter(window, folder);
    // If no view becomes active within 8 seconds, the shot is taken anyway.
    runFor(1500, [&] { return window.navigator()->activeView() != nullptr; });
    shooter.shoot(QStringLiteral("signin"));

    auto* connection = new OdooConnection(&app);
    connection->setServeraddress(account.server);
    connection->setServerport(account.port);
    connection->setDatabase(account.database);
    connection->setUsername(account.login);
    connection->setPassword(account.password);
    connection->setVersion(account.version);
    auto* session = new OdooSessionAuthenticate(&app);
    session->setConnection(connection);
    bool signedIn = false;
    // Connected before login() so that the signal cannot be missed.
    QObject::connect(session, &OdooSessionAuthenticate::oeLoginSuccess, session, [&] { signedIn = true; });
    session->login(account.login, account.password);
    // Ends on success or as soon as the session stops being busy, so a refused login need not use
    // up the 15 seconds. Only signedIn tells the two apart afterwards.
    runFor(0, [&] { return signedIn || !session->busy(); }, 15000);
    if (!signedIn) {
        std::fprintf(stderr, "odoo-screenshots: sign-in to %s:%u failed: %s\n", qPrintable(account.server), account.port,
                     qPrintable(session->status()));
        return 1;
    }
    app.setOeAuth(session);

    platform::Navigator* nav = window.navigator();
    // Pushed directly rather than through screen(), which would pop it again: home stays on the
    // stack and every later screen returns to it.
    nav->pushView(QString::fromLatin1(screens::HomeView));
    nav->finishTransition();
    runFor(2500);
    shooter.shoot(QStringLiteral("home"));

    // A record form: the first sale order of the server.
    OdooDataset orders;
    orders.search_read(QStringLiteral("sale.order"), QJsonArray{QStringLiteral("id"), QStringLiteral("name")}, QJsonArray(), 1, 0);
    runFor(0, [&] { return !orders.busy(); });
    // With no sale order, or no answer in time, the form is left out and the next screen takes its
    // number.
    if (!orders.records().isEmpty())
        shooter.screen(QStringLiteral("form-sale-order"), QString::fromLatin1(screens::FormView),
                       QVariant::fromValue(QJsonArray{QStringLiteral("sale.order"), orders.records().first()}));

    shooter.screen(QStringLiteral("settings"), QString::fromLatin1(screens::SettingsView));
    shooter.screen(QStringLiteral("about"), QString::fromLatin1(screens::AboutView));
    shooter.screen(QStringLiteral("faq"), QString::fromLatin1(FAQView::className));
    shooter.screen(QStringLiteral("privacy"), QString::fromLatin1(PrivacyPolicyView::className));
    shooter.screen(QStringLiteral("charts"), QString::fromLatin1(screens::ChartAnalyticsView));
    shooter.screen(QStringLiteral("apps"), QString::fromLatin1(screens::CustomAppsView));

    // Keeps what follows the last dot: a.b.C gives C, and a name without a dot is returned whole.
    const auto shortName = [](const QString& className) { return className.section(QLatin1Char('.'), -1); };
    for (const CatalogueEntry& entry : ACChartData::entries()) {
        // The view receives a two-element array, the entry's fields and a JSON null, where the
        // sale order form above gets a model name and a record.
        shooter.screen(QStringLiteral("chart-") + shortName(entry.name()), entry.name(),
                       QVariant::fromValue(QJsonArray{entry.fields(), QJsonValue()}));
    }
    for (const CatalogueEntry& entry : ACCustomAppData::entries()) {
        shooter.screen(QStringLiteral("app-") + shortName(entry.name()), entry.name(),
                       QVariant::fromValue(QJsonArray{entry.fields(), QJsonValue()}));
    }
    shooter.screen(QStringLiteral("app-PurchaseOrderNew"),
                   QStringLiteral("views.apps.PurchaseOrderApp::PurchaseOrderDetailView"));

    window.close();
    return 0;
}
