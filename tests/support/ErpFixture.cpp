/*
 * Assembles a fake server, an application object and a connection record for one version, with the
 * data set deciding what is loaded and who signs in. The constructor stops at the first failure
 * and keeps its message, so an empty error means that the requested steps were completed. The
 * network manager is installed as the platform's shared one until the destructor clears it.
 */
#include "ErpFixture.h"

#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Services.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

namespace testsupport {

void addVersionRows()
{
    QTest::addColumn<QString>("version");
    for (const char* v : {"6.1", "7.0", "8.0"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

ErpFixture::ErpFixture(const QString& version, SignIn signIn, DataSet dataSet) : m_version(version)
{
    m_network.setTransferTimeout(platform::kNetworkTransferTimeoutMs);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    platform::setNetwork(&m_network);
    m_app = std::make_unique<Main>(nullptr, m_store.path());

    const auto fakeVersion = FakeOdooServer::versionFromText(version);
    if (!fakeVersion) {
        m_error = QStringLiteral("unknown version %1").arg(version);
        return;
    }
    m_server = std::make_unique<FakeOdooServer>(*fakeVersion);
    QString error;
    if (dataSet == DataSet::Demo) {
        if (!m_server->loadDemo(&error)) {
            m_error = QStringLiteral("demo data: %1").arg(error);
            return;
        }
    } else if (!m_server->loadDataSet(QStringLiteral(ODOO_FIXTURES_DIR "/appcore"), &error)) {
        m_error = error;
        return;
    }
    // The user name doubles as the password below: "demo" for the demo data, "admin" for the
    // app-core set.
    const QString user = dataSet == DataSet::Demo ? QStringLiteral("demo") : QStringLiteral("admin");
    if (!m_server->listen()) {
        m_error = QStringLiteral("the fake server does not listen");
        return;
    }
    m_connection = new OdooConnection(m_app.get());
    m_connection->setServeraddress(QStringLiteral("127.0.0.1"));
    m_connection->setServerport(m_server->port());
    m_connection->setDatabase(m_server->databaseName());
    m_connection->setUsername(user);
    m_connection->setPassword(user);
    m_connection->setVersion(version);
    // A deliberate end, not a failure: m_error stays empty and session() returns null, while the
    // server and the connection are ready for use.
    if (signIn == SignIn::No)
        return;

    auto* session = new OdooSessionAuthenticate;
    session->setConnection(m_connection);
    QSignalSpy success(session, &OdooSessionAuthenticate::oeLoginSuccess);
    session->login(user, user);
    if (!success.wait(10000) || !session->isLogin()) {
        m_error = QStringLiteral("sign-in failed: %1").arg(session->status());
        // The session has no owner yet, as setOeAuth() has not been reached, so this path frees it
        // after copying its status into the message.
        delete session;
        return;
    }
    // Success can be signalled while the service is still busy, so its remaining work gets time to
    // end before the log is cleared.
    waitIdle(*session);
    m_app->setOeAuth(session);
    m_session = session;
    m_server->clearLog();
}

ErpFixture::~ErpFixture()
{
    m_app.reset();
    m_server.reset();
    platform::setNetwork(nullptr);
}

FakeRequestLogEntry ErpFixture::lastRequest(const QString& route) const
{
    // Needs a server, so it must not be called after an unknown version ended the constructor.
    const QList<FakeRequestLogEntry> found = m_server->requests(route);
    return found.isEmpty() ? FakeRequestLogEntry() : found.last();
}

bool waitIdle(OdooService& service, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !service.busy(); }, timeoutMs);
}

} // namespace testsupport
