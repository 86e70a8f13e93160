#pragma once

// The application as it starts, for the sign-in and settings screens: the
// application object over a temporary store with in-memory credentials, the
// main window with every class registered and animations off, and a fake
// ERP server of one version serving the demo data set. The screens that
// the sign-in screen opens besides settings (home, about, privacy) are
// stand-in screens named after those classes, so that tests see what was
// pushed without running them.

#include "FakeOdooServer.h"
#include "PlatformFixtures.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <memory>

class Main;
namespace platform {
class MainWindow;
class Navigator;
class View;
} // namespace platform

namespace testsupport {

class LoginShell
{
public:
    explicit LoginShell(const QString& version = QStringLiteral("6.1"),
                        const platform::DeviceInfo& device = linuxDevice());
    ~LoginShell();
    LoginShell(const LoginShell&) = delete;
    LoginShell& operator=(const LoginShell&) = delete;

    // Empty when the fixture is ready; otherwise what went wrong.
    QString error() const { return m_error; }

    FakeOdooServer& server() { return *m_server; }
    Main& app() { return *m_app; }
    platform::MainWindow& window() { return *m_window; }
    platform::Navigator& navigator();
    platform::InMemoryCredentialStore& credentials() { return m_fakes.credentials; }
    TemporaryStore& storeFiles() { return m_store; }

    // A connection record for the fake server (127.0.0.1, its port, its
    // database, user "demo", the given version) with the members given in
    // `overrides` replacing its own; saved as the store file would hold it.
    QJsonObject serverRecord(const QJsonObject& overrides = {}) const;
    // Writes the store file with `record` under "oeConnection" and, when
    // `password` is given, primes the credential store with it as an
    // earlier run would have left it. Before start().
    void saveRecord(const QJsonObject& record, const QString& password = QString());

    // Starts the application: the window is shown and the first screen is
    // made once the credential store has answered. Does not run the
    // screen's own frames. readyTimeoutMs: how long to wait beyond those
    // frames for a credential store that answers later (a real one).
    bool start(int readyTimeoutMs = 0);

    // The active screen, and its class name as the registry knows it (the
    // stand-ins carry the name of the class they stand for).
    platform::View* activeView();
    QString activeName();
    template<class T> T* active() { return qobject_cast<T*>(activeView()); }

    // What the store file holds under "oeConnection" (Undefined when absent).
    QJsonValue storedRecord() const;
    // The password the credential store's backing store holds.
    std::optional<QString> storedPassword() const;

    // A loopback port on which nothing listens.
    static quint16 closedPort();

private:
    ScopedServiceFakes m_fakes;
    TemporaryStore m_store;
    ScopedDevice m_device;
    QNetworkAccessManager m_network;
    std::unique_ptr<Main> m_app;
    std::unique_ptr<platform::MainWindow> m_window;
    std::unique_ptr<FakeOdooServer> m_server;
    QString m_version;
    QString m_error;
};

// The names of the stand-in screens.
extern const char* const homeViewName;
extern const char* const aboutViewName;
extern const char* const privacyViewName;

} // namespace testsupport
