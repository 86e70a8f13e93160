/*
 * Follows requests from the service objects to a fake server and back, watching which signals
 * come, in what order, and what the object holds at each of them. A reply that arrives whole gives
 * "result" first, then the class's own events, then oeResult or oeError; a request that fails on
 * the network gives the class's failure event and then fault. The tests break this path at
 * different points with failure hooks, replaced routes and short timeouts. The transfer timeout is
 * shared by the services, so it is reset after each test. Waiting for an object to become idle is
 * the usual sign that its request has ended.
 */
#include "ErpFixture.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/session/OdooSessionModules.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using testsupport::ErpFixture;
using Failure = FakeOdooServer::Failure;

// QTest columns keep their values in QVariant, so the enum must be known to the meta-type system
// before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(FakeOdooServer::Failure)

namespace {

constexpr const char* kAuth = "/web/session/authenticate";

// Writes down the signals of one sign-in service in the order they arrive, so that a test can
// compare the whole sequence, including signals that should not have come. The lambdas hold this
// object's address and have no context object to end the connections, so an Events must not be
// moved or destroyed while its service can still emit.
struct Events
{
    QStringList list;
    explicit Events(OdooSessionAuthenticate* s)
    {
        QObject::connect(s, &OdooService::result, [this] { list << "result"; });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginSuccess, [this] { list << "success"; });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginFailed, [this] { list << "failed"; });
        QObject::connect(s, &OdooService::oeResult, [this] { list << "oeResult"; });
        // The status is read while the signal is being handled, because it may change again
        // afterwards.
        QObject::connect(s, &OdooService::oeError, [this, s] { list << "oeError:" + s->status(); });
        QObject::connect(s, &OdooService::fault, [this] { list << "fault"; });
    }
};

// Builds a JSON-RPC reply with freely chosen members, which allows both "result" and "error", or
// neither. A member with the name of a standard one replaces it.
FakeHttpReply envelope(const QJsonObject& members)
{
    QJsonObject body{{"jsonrpc", "2.0"}, {"id", "r11"}};
    for (auto it = members.begin(); it != members.end(); ++it)
        body.insert(it.key(), it.value());
    return FakeHttpReply::json(body);
}

} // namespace

class TestTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row. The value 0 brings the default back, which
    // theDefaultTimeoutIsThirtySeconds relies on after an earlier test has set 300 ms.
    void cleanup() { OdooService::setTransferTimeoutMs(0); }

    void statusChangesOnceForTheSameText()
    {
        OdooSessionModules service;
        QSignalSpy changes(&service, &OdooService::statusChange);
        service.setStatus("Loading data...");
        service.setStatus("Loading data...");
        QCOMPARE(changes.count(), 1);
    }

    // Replies that are no JSON-RPC answer, in every version.
    void brokenReplies_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<Failure>("failure");
        // True where a complete HTTP reply arrives and only its content is bad; false where the
        // request itself counts as failed. The two groups end in different signals.
        QTest::addColumn<bool>("reachesTheParser");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s HTML page", v) << QString(v) << Failure::HtmlPage << true;
            QTest::addRow("%s truncated JSON", v) << QString(v) << Failure::TruncatedJson << true;
            QTest::addRow("%s HTTP 500", v) << QString(v) << Failure::Http500 << false;
            QTest::addRow("%s dropped before the reply", v) << QString(v) << Failure::DropBeforeReply << false;
            QTest::addRow("%s dropped mid-reply", v) << QString(v) << Failure::DropMidReply << false;
        }
    }
    void brokenReplies()
    {
        QFETCH(QString, version);
        QFETCH(Failure, failure);
        QFETCH(bool, reachesTheParser);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        session.setUid(4);
        session.setSession_id("before");
        // The uid and the last result get known values here so that the parse-error branch can
        // show that a bad reply leaves them as they were.
        session.setLastResultObject(QJsonObject{{"kept", true}});
        Events events(&session);
        // Every attempt: Qt's HTTP layer sends a request again once when the
        // connection closes before any byte of the reply.
        erp.server().setFailure(kAuth, failure);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        // Without this the second sign-in below would meet the same failure.
        erp.server().clearHooks();

        const QString url = erp.connection()->getURL(kAuth);
        if (reachesTheParser) {
            // The sign-in's own handling does not run.
            QCOMPARE(events.list.size(), 2);
            QCOMPARE(events.list.at(0), QString("result"));
            QVERIFY(events.list.at(1).startsWith("oeError:"));
            // The parser's wording is not fixed by the test. It must have replaced the "Logging
            // in..." text, and it must lack the "Error:" prefix that error replies from the server
            // get.
            QVERIFY(session.status() != "Logging in..." && !session.status().isEmpty());
            QVERIFY(!session.status().startsWith("Error:"));
            QCOMPARE(session.uid(), 4u);
            QCOMPARE(session.lastResultObject(), QJsonValue(QJsonObject{{"kept", true}}));
        } else {
            // No "result" here: that signal is for reply text, and none was accepted.
            QCOMPARE(events.list, (QStringList{"failed", "fault"}));
            QCOMPARE(session.status(), "Unable to reach network site: " + url);
        }
        QVERIFY(!session.busy());

        // The object is idle again and the next request goes through.
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        QVERIFY(session.isLogin());
    }

    void aSilentServerTimesOut_data() { testsupport::addVersionRows(); }
    void aSilentServerTimesOut()
    {
        QFETCH(QString, version);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooService::setTransferTimeoutMs(300);
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        Events events(&session);
        // The last argument limits the failure to one request.
        erp.server().setFailure(kAuth, Failure::NeverAnswer, 1);
        QElapsedTimer clock;
        clock.start();
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session, 5000));
        // The lower bound shows that the request ended through the 300 ms timeout and not through
        // an immediate refusal; the 50 ms of slack allow for coarse timers.
        QVERIFY(clock.elapsed() >= 250);
        QCOMPARE(events.list, (QStringList{"failed", "fault"}));
        QCOMPARE(session.status(), "Unable to reach network site: " + erp.connection()->getURL(kAuth));
    }

    void theDefaultTimeoutIsThirtySeconds()
    {
        QCOMPARE(OdooService::transferTimeoutMs(), 30000);
    }

    // 6.1 and 7.0 put "warning -- " before the title and a blank line after it, while 8.0 joins
    // title and text with a single line break.
    void errorReplyShowsTheClassStatusThenTheFault_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("6.1") << "6.1" << "warning -- Error!\n\nYou cannot do that.";
        QTest::newRow("7.0") << "7.0" << "warning -- Error!\n\nYou cannot do that.";
        QTest::newRow("8.0") << "8.0" << "Error!\nYou cannot do that.";
    }
    void errorReplyShowsTheClassStatusThenTheFault()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeOdooServer& server = erp.server();
        server.setRouteHandler("/web/session/modules", [&server](const FakeHttpRequest&) {
            return FakeHttpReply::json(QJsonObject{
                {"jsonrpc", "2.0"}, {"id", "r12"},
                {"error", server.errorObject(FakeFault::exceptOsv("Error!", "You cannot do that."))}});
        });
        OdooSessionModules modules;
        // A status set by the caller stays in place while oeError is handled and is replaced by
        // the "Error:" text only afterwards.
        modules.setStatus("mine");
        QString atEvent;
        int errors = 0;
        connect(&modules, &OdooService::oeError, [&] {
            atEvent = modules.status();
            ++errors;
            // QVERIFY returns from the lambda alone when it fails, so the counter is raised before
            // it. At this point the object is already idle and holds the whole reply, with its
            // "error" member.
            QVERIFY(!modules.busy());
            QVERIFY(modules.lastResultObject().toObject().contains("error"));
        });
        QSignalSpy results(&modules, &OdooService::oeResult);
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        QCOMPARE(errors, 1);
        QCOMPARE(results.count(), 0);
        QCOMPARE(atEvent, QString("mine"));
        QCOMPARE(modules.status(), "Error:" + shown);
    }

    void errorWithoutFaultCodeShowsItsMessage()
    {
        // A 7.0 session error has no fault code; its message stands in.
        ErpFixture erp("7.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionModules modules;
        modules.setConnection(erp.connection());
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        QCOMPARE(modules.status(), QString("Error:OpenERP Session Invalid"));
    }

    void replyWithBothOrNeitherMember()
    {
        ErpFixture erp("8.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonObject members{{"result", QJsonObject{{"x", 1}}}, {"error", QJsonObject{{"message", "odd"}}}};
        // The handler reads members by reference, so assigning to it further down changes the next
        // reply without a new route.
        erp.server().setRouteHandler("/web/session/modules", [&](const FakeHttpRequest&) { return envelope(members); });
        OdooSessionModules modules;
        modules.setConnection(erp.connection());
        QStringList order;
        connect(&modules, &OdooService::oeResult, [&] { order << "oeResult"; });
        connect(&modules, &OdooService::oeError, [&] { order << "oeError"; });
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        // Both members are handled, the result first, and the error has the last word on the
        // status.
        QCOMPARE(order, (QStringList{"oeResult", "oeError"}));
        QCOMPARE(modules.status(), QString("Error:odd"));

        // 8.0 leaves "result" out when a route returns None.
        order.clear();
        members = {};
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        // Gives a late signal time to show up before the list is checked for being empty. The
        // request still ends and the reply is kept, though neither signal is sent.
        QTest::qWait(20);
        QVERIFY(order.isEmpty());
        QCOMPARE(modules.lastResultObject().toObject().value("id"), QJsonValue("r11"));
    }

    void resultListenersRunFirstAndClassEventsBeforeCompletion()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        QStringList order;
        connect(&session, &OdooService::result, [&](const QString& text) {
            // The listener gets the raw reply text, recognised here by its id. The flags print as
            // 1 or 0.
            order << QString("result busy=%1 text=%2").arg(session.busy()).arg(text.contains("\"r11\""));
        });
        connect(&session, &OdooSessionAuthenticate::oeLoginSuccess, [&] {
            // Before completion: busy, and only the bare result kept.
            order << QString("success busy=%1 bare=%2")
                         .arg(session.busy())
                         .arg(session.lastResultObject().toObject().contains("session_id"));
        });
        connect(&session, &OdooService::oeResult, [&] {
            order << QString("oeResult busy=%1 envelope=%2")
                         .arg(session.busy())
                         .arg(session.lastResultObject().toObject().contains("jsonrpc"));
        });
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        // The kept object changes between the last two steps: the success listener sees the bare
        // result with session_id at its top level, the oeResult listener the full envelope.
        QCOMPARE(order, (QStringList{"result busy=1 text=1", "success busy=1 bare=1", "oeResult busy=0 envelope=1"}));
    }

    void aNewRequestSupersedesOneInFlight()
    {
        ErpFixture erp("7.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setFailure(kAuth, Failure::NeverAnswer, 1);
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        Events events(&session);
        session.login("admin", "nope"); // never answered
        // The first request must have reached the server before the second starts; otherwise the
        // test would not cover a request in flight.
        QTRY_COMPARE(erp.server().requests(kAuth).size(), 1);
        session.login("admin", "admin");
        QVERIFY(session.busy());
        QVERIFY(testsupport::waitIdle(session));
        QTest::qWait(50);
        // Only the second sign-in reports. The dropped one gives neither "failed" nor "fault",
        // even after the extra wait.
        QCOMPARE(events.list, (QStringList{"result", "success", "oeResult"}));
        QCOMPARE(erp.server().requests(kAuth).size(), 2);
    }

    void aListenerMayStartTheNextRequestAtOnce()
    {
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionModules modules;
        int results = 0;
        connect(&modules, &OdooService::oeResult, [&] {
            // The count is raised before the new request starts, so only the first result starts
            // another one.
            if (++results == 1) {
                modules.setStatus("second");
                modules.getModules();
            }
        });
        modules.getModules();
        QTRY_COMPARE(results, 2);
        QVERIFY(testsupport::waitIdle(modules));
        // The first request's completion must not overwrite the status that the listener set for
        // the second.
        QCOMPARE(modules.status(), QString("second"));
    }

    void destroyingTheServiceInAListenerIsSafe()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        auto* session = new OdooSessionAuthenticate;
        session->setConnection(erp.connection());
        QPointer<OdooSessionAuthenticate> guard(session);
        connect(session, &OdooSessionAuthenticate::oeLoginSuccess, [session] { delete session; });
        session->login("admin", "admin");
        // The deletion happens inside a signal sent by the object itself, before oeResult is due.
        // The QPointer turns null at that moment, and the short wait lets remaining events run
        // with the object gone.
        QTRY_VERIFY(guard.isNull());
        QTest::qWait(20);
    }

    void httpsToAPlainServerFails()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.connection()->setServerprotocol(OdooConnection::PROTOCOL_HTTPS);
        // The handshake never completes: the timeout ends it.
        OdooService::setTransferTimeoutMs(500);
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        Events events(&session);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        QCOMPARE(events.list, (QStringList{"failed", "fault"}));
        // Only the start of the URL is compared, since the port comes after it.
        QVERIFY(session.status().startsWith("Unable to reach network site: https://127.0.0.1:"));
    }
};

QTEST_MAIN(TestTransport)
#include "tst_transport.moc"
