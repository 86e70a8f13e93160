#pragma once

// A fake ERP server of one version serving the app-core fixture data set
// (tests/fixtures/appcore), with the application object, a connection record
// pointing at the server and, unless asked otherwise, a signed-in session
// made the application's current one, so services made afterwards work
// under it. Every fixture has its own network manager (its own cookie jar).

#include "FakeOdooServer.h"
#include "PlatformFixtures.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <memory>

class Main;
class OdooConnection;
class OdooService;
class OdooSessionAuthenticate;

namespace testsupport {

// A QTest column "version" with the rows "6.1", "7.0" and "8.0".
void addVersionRows();

class ErpFixture
{
public:
    enum class SignIn { Yes, No };
    explicit ErpFixture(const QString& version, SignIn signIn = SignIn::Yes)
        : ErpFixture(version, signIn, DataSet::AppCore)
    {
    }
    ~ErpFixture();
    ErpFixture(const ErpFixture&) = delete;
    ErpFixture& operator=(const ErpFixture&) = delete;

    // Empty when the fixture is ready; otherwise what went wrong.
    QString error() const { return m_error; }

    QString version() const { return m_version; }
    FakeOdooServer& server() { return *m_server; }
    Main& app() { return *m_app; }
    OdooConnection* connection() { return m_connection; }
    OdooSessionAuthenticate* session() { return m_session; }
    QNetworkAccessManager& network() { return m_network; }

    // The last request the server received on route; an empty entry when none.
    FakeRequestLogEntry lastRequest(const QString& route) const;
    // The params of that request.
    QJsonObject lastParams(const QString& route) const { return lastRequest(route).params; }
    // The requests the server received on route, oldest first.
    QList<FakeRequestLogEntry> requests(const QString& route) const { return m_server->requests(route); }

protected:
    // The app-core fixture data set (user "admin"), or the demo data set
    // with its handlers (user "demo").
    enum class DataSet { AppCore, Demo };
    ErpFixture(const QString& version, SignIn signIn, DataSet dataSet);

private:
    ScopedServiceFakes m_fakes;
    TemporaryStore m_store;
    QNetworkAccessManager m_network;
    std::unique_ptr<Main> m_app;
    std::unique_ptr<FakeOdooServer> m_server;
    OdooConnection* m_connection = nullptr;
    OdooSessionAuthenticate* m_session = nullptr;
    QString m_version;
    QString m_error;
};

// Waits (with the event loop) until service is no longer busy; false on timeout.
bool waitIdle(OdooService& service, int timeoutMs = 10000);

} // namespace testsupport
