/*
 * Assembles the whole application around a fake server and a temporary store, and takes it apart
 * again. The constructor prepares everything but shows nothing; saveRecord() then writes what the
 * application is to find, and start() shows the window and runs frames until the application is
 * ready. The constructor and start() report trouble through m_error, so a test checks error()
 * before it goes on. The network, the animation switch and the default locale are process-wide,
 * and the destructor resets them for the next test.
 */
#include "LoginShellFixture.h"

#include "EngineFixtures.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "platform/Animations.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Services.h"
#include "platform/View.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QTest>

namespace testsupport {

const char* const homeViewName = "co.velmarik.views::HomeView";
const char* const aboutViewName = "co.velmarik.views::AboutView";
const char* const privacyViewName = "co.velmarik.views::PrivacyPolicyView";

namespace {

void registerStandIns()
{
    for (const char* name : {homeViewName, aboutViewName, privacyViewName}) {
        const QString className = QString::fromLatin1(name);
        platform::ClassRegistry::instance().registerClass(className, [className](QWidget* parent) -> QObject* {
            auto* view = new platform::View(parent);
            view->setObjectName(className);
            return view;
        });
    }
}

} // namespace

LoginShell::LoginShell(const QString& version, const platform::DeviceInfo& device)
    : m_device(device), m_version(version)
{
    platform::registerAllClasses();
    registerStandIns();
    platform::Animations::setEnabled(false);
    m_network.setTransferTimeout(platform::kNetworkTransferTimeoutMs);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The global now points at a member of this object, so the destructor has to clear it before
    // m_network goes.
    platform::setNetwork(&m_network);

    const auto fakeVersion = FakeOdooServer::versionFromText(version);
    if (!fakeVersion) {
        m_error = QStringLiteral("unknown version %1").arg(version);
        // From here on an early return leaves m_app and m_window null, and for an unknown version
        // m_server too; app(), window() and server() must not be used then.
        return;
    }
    m_server = std::make_unique<FakeOdooServer>(*fakeVersion);
    QString error;
    if (!m_server->loadDemo(&error)) {
        m_error = QStringLiteral("demo data: %1").arg(error);
        return;
    }
    if (!m_server->listen()) {
        m_error = QStringLiteral("the fake server does not listen");
        return;
    }
    m_app = std::make_unique<Main>(nullptr, m_store.path());
    m_window = std::make_unique<platform::MainWindow>();
    m_window->resize(360, 640);
    m_app->setWindow(m_window.get());
}

LoginShell::~LoginShell()
{
    // The application before its window (it watches the window's events),
    // then the screens, then the server.
    m_app.reset();
    m_window.reset();
    flushDeletes();
    // A call that runs may queue another, so frames are repeated while calls are pending, but at
    // most five times, so that calls which keep requeueing themselves cannot hang the teardown.
    for (int i = 0; i < 5 && platform::pendingCalls() > 0; ++i)
        platform::runFrame();
    m_server.reset();
    platform::setNetwork(nullptr);
    platform::Animations::setEnabled(true);
    QLocale::setDefault(QLocale::c());
}

platform::Navigator& LoginShell::navigator()
{
    return *m_window->navigator();
}

QJsonObject LoginShell::serverRecord(const QJsonObject& overrides) const
{
    QJsonObject record{
        {"reg_id", ""},
        {"demo", false},
        {"version", m_version},
        {"serveraddress", "127.0.0.1"},
        {"serverport", m_server ? m_server->port() : 0},
        {"serverprotocol", "http"},
        {"database", m_server ? m_server->databaseName() : QString()},
        {"username", "demo"},
        {"storepassword", false},
        {"print_net_address", ""},
        {"print_net_port", 9100},
        {"locale", "en_US"},
        {"isIos", false},
        {"isAndroid", false},
    };
    // An override replaces the member of the same name or adds a new one. {"username", ""} leaves
    // the key in place with an empty text; no override can take a key out.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

void LoginShell::saveRecord(const QJsonObject& record, const QString& password)
{
    m_store.writeFile(QJsonDocument(QJsonObject{{"oeConnection", record}}).toJson());
    // Null and empty differ here: the default QString() seeds nothing, while an empty but non-null
    // text is stored as the password.
    if (!password.isNull())
        m_fakes.credentials.seed(OdooConnection::passwordKey, password);
}

bool LoginShell::start(int readyTimeoutMs)
{
    if (!m_error.isEmpty())
        return false;
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        m_error = QStringLiteral("the window was not exposed");
        return false;
    }
    m_app->start();
    // The credential store answers on the next frame; the first screen is
    // made then.
    for (int i = 0; i < 3 && !m_app->isReady(); ++i)
        platform::runFrame();
    // A real credential store answers when its service does.
    QElapsedTimer waited;
    waited.start();
    // With the default timeout of 0 this loop is not entered, as elapsed() is never below 0. With
    // 30000 it polls about every 10 ms, and qWait() lets the event loop deliver the store's reply.
    while (!m_app->isReady() && waited.elapsed() < readyTimeoutMs) {
        QTest::qWait(10);
        platform::runFrame();
    }
    if (!m_app->isReady()) {
        m_error = QStringLiteral("the application did not become ready");
        return false;
    }
    return true;
}

platform::View* LoginShell::activeView()
{
    return m_window ? m_window->navigator()->activeView() : nullptr;
}

QString LoginShell::activeName()
{
    platform::View* view = activeView();
    if (!view)
        return QString();
    // Only a name with "::" counts as a registry name. A LoginView whose object name is empty or a
    // plain word is reported by its class name with the package prefix put before it.
    if (!view->objectName().isEmpty() && view->objectName().contains(QLatin1String("::")))
        return view->objectName();
    const QString type = QString::fromLatin1(view->metaObject()->className());
    return QStringLiteral("co.velmarik.views::") + type;
}

QJsonValue LoginShell::storedRecord() const
{
    // A file that is empty or not valid JSON parses to an empty object and so also ends as
    // Undefined.
    const QJsonObject file = QJsonDocument::fromJson(m_store.readFile()).object();
    return file.contains(QLatin1String("oeConnection")) ? file.value(QLatin1String("oeConnection"))
                                                          : QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> LoginShell::storedPassword() const
{
    // This asks the in-memory store of the fixture, even when a test has made another credential
    // store the current one.
    return m_fakes.credentials.stored(OdooConnection::passwordKey);
}

quint16 LoginShell::closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe closes on return, and nothing reserves
    // the number afterwards.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace testsupport
