/*
 * Tests sign-in and the services that build on it, mostly against a fake server that plays the
 * versions 6.1, 7.0 and 8.0. A login sets the status and the busy flag at once, and the reply then
 * sets uid, session id and context and emits signals in a fixed order, which the tests record as
 * strings and compare as a whole. The cases also pin down which old session values survive which
 * kind of failure. The last test captures the log output and searches it for credentials.
 */
#include "ErpFixture.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "platform/Logging.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using testsupport::ErpFixture;

namespace {

// Records the order of a service's signals, with the status at each.
struct EventLog
{
    QStringList events;
    // The lambdas hold this object's address, so a log must not be copied or moved and has to stay
    // alive while the service can still emit. Reading the status inside the handlers shows whether
    // it was updated before or after the signal.
    explicit EventLog(OdooSessionAuthenticate* s)
    {
        QObject::connect(s, &OdooService::result, [this, s] { events << "result"; });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginSuccess, [this, s] { events << "success:" + s->status(); });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginFailed, [this, s] { events << "failed:" + s->status(); });
        // The flag prints as 0 or 1. An expected "busy=0" means that the service is already free
        // when listeners hear of the result, so they may start the next request from there.
        QObject::connect(s, &OdooService::oeResult, [this, s] { events << QString("oeResult busy=%1").arg(s->busy()); });
        QObject::connect(s, &OdooService::oeError, [this, s] { events << "oeError:" + s->status(); });
        QObject::connect(s, &OdooService::fault, [this] { events << "fault"; });
    }
};

// Wraps a result in the JSON-RPC envelope. The id is the one that the sign-in request carries, as
// signIn() checks.
FakeHttpReply authenticateReply(const QJsonObject& result)
{
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "r11"}, {"result", result}});
}

// Runs the function with debug output switched on for three categories and returns what was
// logged, joined by newlines. It ends with debug output off for those categories, whatever they
// had before. The shared sink allows one capture at a time, so calls must not be nested.
QString messagesDuring(const std::function<void()>& run)
{
    static QStringList* sink = nullptr;
    QStringList messages;
    sink = &messages;
    // Directly on the categories: QT_LOGGING_RULES of the test run would win over filter rules.
    for (const QLoggingCategory* category : {&lcNet(), &lcApp(), &lcStore()})
        const_cast<QLoggingCategory*>(category)->setEnabled(QtDebugMsg, true);
    // Qt takes a plain function pointer here, so the lambda can't capture the list; it reaches it
    // through the static pointer. Captured messages are not passed on to the earlier handler.
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
        if (sink)
            sink->append(msg);
    });
    run();
    // Must come before the list goes out of scope, or later messages would be appended to a dead
    // object.
    qInstallMessageHandler(previous);
    for (const QLoggingCategory* category : {&lcNet(), &lcApp(), &lcStore()})
        const_cast<QLoggingCategory*>(category)->setEnabled(QtDebugMsg, false);
    sink = nullptr;
    return messages.join('\n');
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signIn_data() { testsupport::addVersionRows(); }
    // Follows one good login from the request to the stored session. The status and the busy flag
    // are read before any waiting, because login() must set them itself and not leave them to the
    // reply.
    void signIn()
    {
        QFETCH(QString, version);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        EventLog log(&session);
        QSignalSpy status(&session, &OdooService::statusChange);
        session.login("admin", "admin");
        QCOMPARE(session.status(), QString("Logging in..."));
        QVERIFY(session.busy());
        QVERIFY(testsupport::waitIdle(session));

        const FakeRequestLogEntry sent = erp.lastRequest("/web/session/authenticate");
        QCOMPARE(sent.id, QJsonValue("r11"));
        QCOMPARE(sent.jsonMethod, QString("call"));
        const QString base = QString("http://127.0.0.1:%1").arg(erp.server().port());
        // Compares the whole parameter object, so an extra member fails the test just as a missing
        // one does.
        QCOMPARE(sent.params, (QJsonObject{{"base_location", base}, {"db", "testdb"}, {"login", "admin"}, {"password", "admin"}}));
        QCOMPARE(sent.headers.value("content-type"), QString("application/json"));

        // The raw result comes first, then the verdict with the status already updated, and
        // oeResult last.
        QCOMPARE(log.events, (QStringList{"result", "success:Logged in", "oeResult busy=0"}));
        QCOMPARE(session.uid(), 1u);
        QVERIFY(session.isLogin());
        QVERIFY(!session.session_id().isEmpty());
        QCOMPARE(session.context().toObject().value("lang"), QJsonValue("fr_FR"));
        QCOMPARE(session.context().toObject().value("uid"), QJsonValue(1));
        QCOMPARE(session.requestURL(), base + "/web/session/authenticate");
        QCOMPARE(session.lastResultObject().toObject().value("result").toObject().value("session_id"),
                 QJsonValue(session.session_id()));
        // One change to "Logging in..." and one to "Logged in".
        QCOMPARE(status.count(), 2);
    }

    void wrongPassword_data() { testsupport::addVersionRows(); }
    void wrongPassword()
    {
        QFETCH(QString, version);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        // Values of an earlier session. A refused login has to wipe them: uid goes from 5 to 0 and
        // the session id becomes empty.
        session.setUid(5);
        session.setSession_id("stale");
        EventLog log(&session);
        session.login("admin", "nope");
        QVERIFY(testsupport::waitIdle(session));
        // A wrong password arrives as a normal result and not as an error reply, so oeResult still
        // follows and oeError does not.
        QCOMPARE(log.events, (QStringList{"result", "failed:Username or password is not known", "oeResult busy=0"}));
        QCOMPARE(session.uid(), 0u);
        QCOMPARE(session.session_id(), QString());
        QVERIFY(!session.isLogin());
    }

    void resultWithoutSessionId()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setRouteHandler("/web/session/authenticate", [](const FakeHttpRequest&) {
            return authenticateReply(QJsonObject{{"uid", 1}, {"context", QJsonObject{{"uid", 1}}}});
        });
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        session.setUid(5);
        session.setSession_id("kept");
        EventLog log(&session);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        QCOMPARE(log.events, (QStringList{"result", "failed:Unable to initialize session", "oeResult busy=0"}));
        // Unlike a wrong password, a reply without a session id changes nothing: the old uid and
        // session id stay, although the login is reported as failed.
        QCOMPARE(session.uid(), 5u);
        QCOMPARE(session.session_id(), QString("kept"));
    }

    // A reply with both members is judged twice. The user_context with uid 7 counts as a success,
    // then the empty context counts as a failure, so one login emits both signals. The context
    // judged last is the one that is kept.
    void bothContextMembersAreJudgedInOrder()
    {
        ErpFixture erp("8.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setRouteHandler("/web/session/authenticate", [](const FakeHttpRequest&) {
            return authenticateReply(QJsonObject{{"session_id", "abc"},
                                                 {"user_context", QJsonObject{{"uid", 7}}},
                                                 {"context", QJsonObject{}}});
        });
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        EventLog log(&session);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        QCOMPARE(log.events, (QStringList{"result", "success:Logged in", "failed:Username or password is not known",
                                          "oeResult busy=0"}));
        QCOMPARE(session.context(), QJsonValue(QJsonObject{}));
    }

    void unknownDatabaseIsAnErrorReply_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        // 6.1 and 7.0 give the fault code, 8.0 (no fault code) the error's message.
        QTest::newRow("6.1") << "6.1" << "FATAL:  database \"nodb\" does not exist\n";
        QTest::newRow("7.0") << "7.0" << "FATAL:  database \"nodb\" does not exist\n";
        QTest::newRow("8.0") << "8.0" << "FATAL:  database \"nodb\" does not exist\n";
    }
    void unknownDatabaseIsAnErrorReply()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Changed after the fixture is built, so that the server itself runs and just the sign-in
        // below names a missing database.
        erp.connection()->setDatabase("nodb");
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        EventLog log(&session);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        // oeError is emitted before the status changes, so the log still sees "Logging in..."
        // while the check below finds the error text. A listener that needs the text can't read it
        // from the status at that moment.
        QCOMPARE(log.events, (QStringList{"result", "oeError:Logging in..."}));
        // The server's text is passed on untrimmed, with its double space and its final newline.
        QCOMPARE(session.status(), "Error:" + shown);
        const QJsonObject error = session.lastResultObject().toObject().value("error").toObject();
        QVERIFY(!error.isEmpty());
        QCOMPARE(error.value("data").toObject().contains("fault_code"), version != "8.0");
    }

    void unreachableServer()
    {
        // Listening and closing again yields a port that was free a moment ago, so connecting to
        // it is refused at once and no timeout is needed.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        testsupport::ScopedServiceFakes fakes;
        OdooConnection record;
        record.setServeraddress("127.0.0.1");
        record.setServerport(port);
        const QString url = QString("http://127.0.0.1:%1/web/session/authenticate").arg(port);

        OdooSessionAuthenticate signIn;
        signIn.setConnection(&record);
        // Made to look signed in, so that the checks below can tell cleared values from values
        // that were never set.
        signIn.setUid(3);
        signIn.setIsLogin(true);
        EventLog signInLog(&signIn);
        signIn.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(signIn));
        // No reply came, so there is neither "result" nor oeResult. The failure is announced first
        // and the general fault after it, and the status already names the URL.
        QCOMPARE(signInLog.events, (QStringList{"failed:Unable to reach network site: " + url, "fault"}));
        QCOMPARE(signIn.uid(), 0u);
        QVERIFY(!signIn.isLogin());

        OdooSessionAuthenticate test;
        test.setConnection(&record);
        EventLog testLog(&test);
        // test() runs into the same dead port but emits the fault alone, without oeLoginFailed.
        // Both calls leave the same message in the status.
        test.test();
        QCOMPARE(test.status(), QString("Authenticating..."));
        QVERIFY(testsupport::waitIdle(test));
        QCOMPARE(testLog.events, QStringList{"fault"});
        QCOMPARE(test.status(), "Unable to reach network site: " + url);
    }

    void connectionTestUsesTheRecordsLogin()
    {
        ErpFixture erp("7.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // test() takes no arguments, so the credentials have to come from the connection record.
        erp.connection()->setPassword("admin");
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        QSignalSpy success(&session, &OdooSessionAuthenticate::oeLoginSuccess);
        session.test();
        QVERIFY(success.wait());
        QCOMPARE(erp.lastParams("/web/session/authenticate").value("login"), QJsonValue("admin"));
    }

    // Without a connection both calls return without a trace: no status, no busy flag and no
    // signal, not even a late one within the 20 ms wait.
    void noConnectionSendsNothing()
    {
        OdooSessionAuthenticate session;
        EventLog log(&session);
        session.login("a", "b");
        session.test();
        QVERIFY(!session.busy());
        QCOMPARE(session.status(), QString());
        QTest::qWait(20);
        QVERIFY(log.events.isEmpty());
    }

    // The fixture signs in by default here, and a service built afterwards picks up the session,
    // the connection and the session id by itself. The session id is a copy taken at that time, so
    // a service that lives through a new sign-in keeps sending the old one until it is set again.
    void servicesTakeTheCurrentSession()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionModules modules;
        QCOMPARE(modules.session(), erp.session());
        QCOMPARE(modules.connection(), erp.connection());
        QCOMPARE(modules.session_id(), erp.session()->session_id());
        QCOMPARE(modules.uid(), 0u); // read through session
        // A later sign-in does not change the copy.
        const QString before = modules.session_id();
        erp.session()->setSession_id("other");
        QCOMPARE(modules.session_id(), before);
    }

    void modules_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("withSessionId");
        // The second column tells whether the session id is sent in the parameters. For 8.0 the
        // expected parameters are an empty object, so an id sent needlessly fails too.
        QTest::newRow("6.1") << "6.1" << true;
        QTest::newRow("7.0") << "7.0" << true; // 7.0 picks its session by it
        QTest::newRow("8.0") << "8.0" << false;
    }
    void modules()
    {
        QFETCH(QString, version);
        QFETCH(bool, withSessionId);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionModules modules;
        QSignalSpy result(&modules, &OdooService::oeResult);
        QSignalSpy error(&modules, &OdooService::oeError);
        modules.getModules();
        // The result spy is waited on first; an error reply would leave it empty and the test
        // would stop here.
        QVERIFY(result.wait());
        QCOMPARE(error.count(), 0);
        const FakeRequestLogEntry sent = erp.lastRequest("/web/session/modules");
        QCOMPARE(sent.id, QJsonValue("r12"));
        const QJsonObject expected = withSessionId ? QJsonObject{{"session_id", erp.session()->session_id()}} : QJsonObject{};
        QCOMPARE(sent.params, expected);
        QCOMPARE(modules.status(), QString());
        QVERIFY(modules.lastResultObject().toObject().value("result").toArray().contains(QJsonValue("sale")));
    }

    // Runs a full sign-in and one further request with debug output on, then searches the text for
    // secrets.
    void nothingSecretIsLogged()
    {
        ErpFixture erp("7.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        const QString out = messagesDuring([&] {
            session.login("admin", "admin");
            QVERIFY(testsupport::waitIdle(session));
            OdooSessionModules modules;
            // The fixture did not sign in, so there is no current session to pick up and both
            // values are handed over by hand.
            modules.setSession(&session);
            modules.setSession_id(session.session_id());
            modules.getModules();
            QVERIFY(testsupport::waitIdle(modules));
        });
        // A QVERIFY that fails inside the lambda leaves just the lambda, so the login is checked
        // again out here. Without a real login the searches below would prove little.
        QVERIFY(session.isLogin());
        QVERIFY2(out.contains("r11"), qPrintable(out)); // the transport did log
        // The closing quote aims at the value as it would stand in the JSON that is sent, where
        // the login and the password are both "admin".
        QVERIFY(!out.contains("admin\""));
        QVERIFY(!out.contains("password"));
        QVERIFY(!out.contains(session.session_id()));
        QVERIFY(!out.contains("sid="));
    }
};

// Creates the application object and runs the slots. The include after it brings in the generated
// meta-object code, which is needed because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
