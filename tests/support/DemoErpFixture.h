#pragma once

// A fake ERP server of one version serving the demo data set, with the
// application object, a connection record pointing at the server and a
// signed-in session (user "demo") made the application's current one.
// Like ErpFixture, with the demo company's views, records and handlers.

#include "FakeOdooServer.h"
#include "PlatformFixtures.h"

#include <QNetworkAccessManager>
#include <QString>
#include <memory>

class Main;
class OdooConnection;
class OdooSessionAuthenticate;

namespace testsupport {

class DemoErpFixture
{
public:
    explicit DemoErpFixture(const QString& version);
    ~DemoErpFixture();
    DemoErpFixture(const DemoErpFixture&) = delete;
    DemoErpFixture& operator=(const DemoErpFixture&) = delete;

    // Empty when the fixture is ready; otherwise what went wrong.
    QString error() const { return m_error; }

    QString version() const { return m_version; }
    FakeOdooServer& server() { return *m_server; }
    Main& app() { return *m_app; }
    OdooConnection* connection() { return m_connection; }
    OdooSessionAuthenticate* session() { return m_session; }

    // The requests the server received on route, oldest first.
    QList<FakeRequestLogEntry> requests(const QString& route) const { return m_server->requests(route); }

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

} // namespace testsupport
