/*
 * Builds a running demo environment for one server version: network manager and application object
 * first, then a fake server holding the demo data, a connection record aimed at it, and a
 * signed-in session. A step that fails stores its reason in m_error and ends the constructor,
 * leaving later members unset, so the error has to be read before the rest is used.
 */
#include "DemoErpFixture.h"

#include "ErpFixture.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Services.h"

#include <QNetworkRequest>
#include <QSignalSpy>

namespace testsupport {

DemoErpFixture::DemoErpFixture(const QString& version)
    : m_version(version)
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
    if (!m_server->loadDemo(&error)) {
        m_error = QStringLiteral("demo data: %1").arg(error);
        return;
    }
    if (!m_server->listen()) {
        m_error = QStringLiteral("the fake server does not listen");
        return;
    }
    m_connection = new OdooConnection(m_app.get());
    m_connection->setServeraddress(QStringLiteral("127.0.0.1"));
    m_connection->setServerport(m_server->port());
    m_connection->setDatabase(m_server->databaseName());
    m_connection->setUsername(QStringLiteral("demo"));
    m_connection->setPassword(QStringLiteral("demo"));
    m_connection->setVersion(version);

    auto* session = new OdooSessionAuthenticate;
    session->setConnection(m_connection);
    // wait() reports only signals that arrive while it runs the event loop, here for up to 10
    // seconds, so the spy is connected before login() starts.
    QSignalSpy success(session, &OdooSessionAuthenticate::oeLoginSuccess);
    session->login(QStringLiteral("demo"), QStringLiteral("demo"));
    if (!success.wait(10000) || !session->isLogin()) {
        m_error = QStringLiteral("sign-in failed: %1").arg(session->status());
        delete session;
        return;
    }
    waitIdle(*session);
    m_app->setOeAuth(session);
    m_session = session;
    // Drops the sign-in traffic, so the log starts with the test's own requests.
    m_server->clearLog();
}

DemoErpFixture::~DemoErpFixture()
{
    // The application goes first, while the server and the network manager it was set up with
    // still exist.
    m_app.reset();
    m_server.reset();
    platform::setNetwork(nullptr);
}

} // namespace testsupport
