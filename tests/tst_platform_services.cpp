/*
 * Checks the process-wide services for credentials, push, sharing and network: which default each
 * accessor makes, how an installed replacement takes over, and how the default comes back once
 * that is removed or destroyed. The accessors share global state, so whatever a test installs has
 * to be out again when it ends. The default network manager is run against a small local HTTP
 * server, and the desktop push client is watched through a message handler that records log
 * output.
 */
#include "PlatformFixtures.h"
#include "platform/CredentialStore.h"
#include "platform/Logging.h"
#include "platform/PushClient.h"
#include "platform/Services.h"
#include "platform/ShareService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

namespace {

// An HTTP server on 127.0.0.1 that answers every request with a redirect to
// /elsewhere and counts the requests it got.
class RedirectingServer : public QTcpServer
{
public:
    RedirectingServer()
    {
        // The server works in the test's own thread, so it answers only while the test runs the
        // event loop, as in finished.wait() or qWait().
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied.
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_received += socket->readAll();
                    // A request may arrive in pieces. Nothing is answered before the blank line
                    // that ends the headers has come in.
                    if (!m_received.contains("\r\n\r\n"))
                        return;
                    // The target is this same server, so a client that followed the redirect would
                    // show up here as a second request.
                    const QByteArray location = "http://127.0.0.1:" + QByteArray::number(serverPort()) + "/elsewhere";
                    socket->write("HTTP/1.1 302 Found\r\nLocation: " + location
                                  + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
                // The signal comes from the socket itself, so it is deleted later rather than
                // inside its own signal.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Every HTTP/1.1 request line ends with this text, so counting it counts the requests over all
    // connections.
    int requests() const { return int(m_received.count("HTTP/1.1\r\n")); }
    QByteArray received() const { return m_received; }

private:
    QByteArray m_received;
};

struct LogEntry
{
    QtMsgType type;
    // A copy, since the context's pointer need not outlive the handler call.
    QByteArray category;
    QString message;
};

// A message handler is a plain function and cannot capture anything, so it reaches the current
// test's list through this pointer. While it is null, messages are dropped.
QList<LogEntry>* g_log = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_log)
        g_log->append({type, QByteArray(context.category ? context.category : ""), message});
}

} // namespace

class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsAreTheDesktopOnesMadeOnce()
    {
        auto* store = qobject_cast<platform::KeychainCredentialStore*>(&platform::credentialStore());
        QVERIFY(store);
        QCOMPARE(store->service(), QStringLiteral("odoo-mobile"));
        // The same address on a second call shows that the default is made once and kept.
        QCOMPARE(&platform::credentialStore(), store);
        QVERIFY(qobject_cast<platform::DesktopPushClient*>(&platform::pushClient()));
        QCOMPARE(&platform::pushClient(), &platform::pushClient());
        QVERIFY(qobject_cast<platform::DesktopShareService*>(&platform::shareService()));
        QCOMPARE(&platform::shareService(), &platform::shareService());
        // Owned by the application object, so they go with it.
        QCOMPARE(store->parent(), QCoreApplication::instance());
        QCOMPARE(platform::network().parent(), QCoreApplication::instance());
    }

    void installedFakesServeUntilRemoved()
    {
        // The defaults' addresses are taken before the fakes go in, so the end of the test can
        // tell the old objects from newly made ones.
        platform::CredentialStore* defaultStore = &platform::credentialStore();
        platform::PushClient* defaultPush = &platform::pushClient();
        platform::ShareService* defaultShare = &platform::shareService();
        {
            // The fakes are installed for as long as this object lives. The closing brace destroys
            // it, and the previous defaults serve again.
            testsupport::ScopedServiceFakes fakes;
            QCOMPARE(&platform::credentialStore(), &fakes.credentials);
            QCOMPARE(&platform::pushClient(), &fakes.push);
            QCOMPARE(&platform::shareService(), &fakes.share);
        }
        QCOMPARE(&platform::credentialStore(), defaultStore);
        QCOMPARE(&platform::pushClient(), defaultPush);
        QCOMPARE(&platform::shareService(), defaultShare);
    }

    void destroyedServiceIsForgotten()
    {
        platform::CredentialStore* defaultStore = &platform::credentialStore();
        auto fake = std::make_unique<platform::InMemoryCredentialStore>();
        // The setter takes a plain pointer and the test keeps ownership, so the service can vanish
        // without anyone calling the setter again.
        platform::setCredentialStore(fake.get());
        QCOMPARE(&platform::credentialStore(), fake.get());
        // The accessor has to notice the destruction by itself, or its next call would return a
        // reference to a dead object.
        fake.reset();
        QCOMPARE(&platform::credentialStore(), defaultStore);

        auto manager = std::make_unique<QNetworkAccessManager>();
        QNetworkAccessManager* defaultManager = &platform::network();
        platform::setNetwork(manager.get());
        QCOMPARE(&platform::network(), manager.get());
        manager.reset();
        QCOMPARE(&platform::network(), defaultManager);
    }

    void networkTimesOutAndDoesNotFollowRedirects()
    {
        QNetworkAccessManager& manager = platform::network();
        QCOMPARE(&platform::network(), &manager);
        // In milliseconds, so 30 seconds. Qt sets no transfer timeout by default, and a stalled
        // request could then hang for good.
        QCOMPARE(manager.transferTimeout(), 30000);

        RedirectingServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/web/webclient/version_info").arg(server.serverPort())));
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        // Attaching the spy after get() is early enough, because the reply finishes from the event
        // loop.
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        // The 302 itself is the final answer handed to the caller, who has to decide what to do
        // with it.
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(reply->url(), request.url());
        // Gives a followed redirect time to reach the server before the requests are counted.
        QTest::qWait(50);
        QCOMPARE(server.requests(), 1);
        QVERIFY(!server.received().contains("/elsewhere"));
    }

    void desktopPushRegistersWithoutTokenAndLogsOnlyForDebugging()
    {
        platform::DesktopPushClient push;
        QSignalSpy token(&push, &platform::PushClient::tokenReceived);
        QList<LogEntry> log;
        g_log = &log;
        const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
        // The accessor returns a const category, while setEnabled() is not const. The old setting
        // is kept so it can be put back.
        auto& category = const_cast<QLoggingCategory&>(lcPlatform());
        const bool debugWasOn = category.isDebugEnabled();
        category.setEnabled(QtDebugMsg, true);

        push.registerDevice("123456789012");
        // Long enough for a late token or a second message to turn up, either of which would fail
        // the counts below.
        QTest::qWait(200);

        // Everything global is put back before the first check. A failed QCOMPARE returns at once
        // and would leave the handler writing to a list that no longer exists.
        category.setEnabled(QtDebugMsg, debugWasOn);
        qInstallMessageHandler(previous);
        g_log = nullptr;

        QCOMPARE(token.count(), 0);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().type, QtDebugMsg);
        QCOMPARE(log.first().category, QByteArray("odoo.platform"));
        QVERIFY2(log.first().message.contains("123456789012"), qPrintable(log.first().message));
    }

    void fakePushDeliversEachEventOnItsOwnSignal_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("in the foreground") << 0;
        QTest::newRow("resumed") << 1;
        QTest::newRow("launched") << 2;
    }
    void fakePushDeliversEachEventOnItsOwnSignal()
    {
        QFETCH(int, event);
        platform::FakePushClient push;
        push.registerDevice("123456789012");
        push.registerDevice("000000000000");
        // Each registration is recorded in order; a later sender does not replace an earlier one.
        QCOMPARE(push.registeredSenders(), (QStringList{"123456789012", "000000000000"}));

        QSignalSpy token(&push, &platform::PushClient::tokenReceived);
        QSignalSpy foreground(&push, &platform::PushClient::notificationInForeground);
        QSignalSpy resumed(&push, &platform::PushClient::resumedFromNotification);
        QSignalSpy launched(&push, &platform::PushClient::launchedFromNotification);
        const QJsonObject note{{"message", "Order SO042 confirmed"}};
        if (event == 0)
            push.deliverNotificationInForeground(note);
        else if (event == 1)
            push.deliverNotificationResumed(note);
        else
            push.deliverNotificationLaunched(note);
        // Same order as the event numbers in the rows, so spies[event] is the one that has to
        // fire. For "resumed", number 1, the counts must be 0, 1, 0.
        QSignalSpy* spies[] = {&foreground, &resumed, &launched};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(spies[i]->count(), i == event ? 1 : 0);
        QCOMPARE(spies[event]->at(0).at(0).toJsonObject(), note);
        // This spy starts after the two registrations, so the zero says that delivering a
        // notification brings no token. One comes with deliverToken() below.
        QCOMPARE(token.count(), 0);

        push.deliverToken("device-token-1");
        QCOMPARE(token.count(), 1);
        QCOMPARE(token.at(0).at(0).toString(), QStringLiteral("device-token-1"));
    }

    void fakeShareRecordsCalls()
    {
        testsupport::ScopedServiceFakes fakes;
        // Called through the accessor, so this also shows that the installed fake is the one
        // reached.
        platform::shareService().share("Quotation SO042", QUrl::fromLocalFile("/tmp/tmp.pdf"));
        // An empty text and an empty URL are recorded like any other call, not skipped.
        platform::shareService().share(QString(), QUrl());
        using Call = platform::FakeShareService::Call;
        QCOMPARE(fakes.share.calls(),
                 (QList<Call>{{"Quotation SO042", QUrl::fromLocalFile("/tmp/tmp.pdf")}, {QString(), QUrl()}}));
    }
};

QTEST_MAIN(TestServices)
#include "tst_platform_services.moc"
