/*
 * Drives the OdooService classes through requests that go wrong and checks which signals they
 * emit, in what order, how often the server saw the request, and what status is left. Two kinds of
 * local server play the other side: ErpFixture, with a fake ERP that can fail a route on demand,
 * and RawHttpServer, which follows a plan of raw HTTP behaviour. A typical test sets the failure
 * first, starts a request, spins the event loop with waitIdle until the service is no longer busy,
 * and then compares signals, status and request counts. The timeouts and the size cap are static
 * settings shared by all services, so cleanup resets them after every test.
 */
#include "ErpFixture.h"
#include "RawHttpServer.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/session/OdooSessionModules.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSslError>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

using testsupport::ErpFixture;
using testsupport::RawHttpServer;
using Failure = FakeOdooServer::Failure;

// Lets the enum travel as a column type of the test data tables; addColumn and QFETCH store their
// values in a QVariant and need the type to be known there.
Q_DECLARE_METATYPE(FakeOdooServer::Failure)

// One write of each kind the app sends, each on a service of its own.
enum class Write { Save, Create, Delete, Button, Workflow, CallKw };
Q_DECLARE_METATYPE(Write)

// Ways a request can get no usable reply.
enum class Trouble { ErrorPage502, HtmlPage, TruncatedJson, Silent, Refused, Untrusted, ClosedEarly };
Q_DECLARE_METATYPE(Trouble)


namespace {

constexpr const char* kAuth = "/web/session/authenticate";

// Writes the signals of one sign-in service into a single list, so a test can compare their
// relative order; separate QSignalSpy objects would only give a count for each signal. The lambdas
// write through the address of this object, so it has to stay where it was built: a copy would
// receive no further entries.
struct Events
{
    QStringList list;
    explicit Events(OdooSessionAuthenticate* s)
    {
        QObject::connect(s, &OdooService::result, [this] { list << "result"; });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginSuccess, [this] { list << "success"; });
        QObject::connect(s, &OdooSessionAuthenticate::oeLoginFailed, [this] { list << "failed"; });
        QObject::connect(s, &OdooService::oeResult, [this] { list << "oeResult"; });
        // The status is read at the moment of the signal, so the entry shows what a listener would
        // see then, for example "oeError:Invalid reply from the server".
        QObject::connect(s, &OdooService::oeError, [this, s] { list << "oeError:" + s->status(); });
        QObject::connect(s, &OdooService::fault, [this] { list << "fault"; });
    }
};

// Starts one write and hands the running service to the caller, who owns it; destroying the
// pointer destroys the service. No branch sets a connection, so the caller needs a signed-in
// ErpFixture alive, as in aWriteIsSentOnce. Each branch keeps the concrete type until its own
// method has been called and only then converts to the base pointer.
std::unique_ptr<OdooService> startWrite(Write kind)
{
    switch (kind) {
    case Write::Save: {
        auto s = std::make_unique<OdooDatasetSave>();
        s->save("res.partner", 4, QJsonObject{{"city", "Namur"}});
        return s;
    }
    case Write::Create: {
        auto s = std::make_unique<OdooDatasetCreate>();
        s->create("res.partner", QJsonObject{{"name", "Once Only"}});
        return s;
    }
    case Write::Delete: {
        auto s = std::make_unique<OdooDatasetDelete>();
        s->unlink("res.partner", 4);
        return s;
    }
    case Write::Button: {
        auto s = std::make_unique<OdooDatasetCallButton>();
        s->callButton("sale.order", "action_done", 2);
        return s;
    }
    case Write::Workflow: {
        auto s = std::make_unique<OdooDatasetExecWorkflow>();
        s->exec_workflow("sale.order", "order_confirm", 3);
        return s;
    }
    case Write::CallKw: {
        auto s = std::make_unique<OdooDatasetCallKw>();
        // The outer array holds the positional arguments and the inner one the record ids, so
        // [[3]] passes one argument, the id list [3].
        s->call_kw("sale.order", "action_confirm", QJsonArray{QJsonArray{3}}, QJsonObject());
        return s;
    }
    }
    // Reached only for a value outside the enumerators; the caller then gets a null pointer.
    return {};
}

// A port on which nothing listens.
quint16 closedPort()
{
    // Port 0 asks the system for a free port. The number is read while the probe still listens,
    // and the probe's destructor closes it on return, so a connection made to that port right
    // afterwards is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Builds a JSON-RPC reply from the two fixed members plus the given ones; a given member with the
// same key replaces the fixed one. With {"result": 1} the body has jsonrpc, id and result; with no
// members at all it has only jsonrpc and id, the form that replyWithBothOrNeitherMember uses for a
// missing result.
FakeHttpReply envelope(const QJsonObject& members)
{
    QJsonObject body{{"jsonrpc", "2.0"}, {"id", "r11"}};
    for (auto it = members.begin(); it != members.end(); ++it)
        body.insert(it.key(), it.value());
    return FakeHttpReply::json(body);
}

} // namespace

// Each private slot is a test that QtTest runs in the order of declaration. A slot ending in _data
// fills the rows for the test of the same name, which then runs once for each row.
class TestTransport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after every test and every data row, also after a failed one. Zero puts
    // the built-in default back, which theDefaultTimeoutIsThirtySeconds relies on: it runs after a
    // test that set the transfer timeout to 300 ms and still expects 30000.
    void cleanup()
    {
        OdooService::setTransferTimeoutMs(0);
        OdooService::setRequestDeadlineMs(0);
        OdooService::setMaxReplyBytes(0);
    }

    void statusChangesOnceForTheSameText()
    {
        OdooSessionModules service;
        QSignalSpy changes(&service, &OdooService::statusChange);
        // The first call changes the text and is counted; the second brings the text already set
        // and must stay silent.
        service.setStatus("Loading data...");
        service.setStatus("Loading data...");
        QCOMPARE(changes.count(), 1);
    }

    // Replies that are no JSON-RPC answer, in every version.
    void brokenReplies_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<Failure>("failure");
        // Separates the two ways of failing. The HTML page and the cut JSON arrive as complete
        // HTTP replies and fail only when their text is parsed; HTTP 500 and the two dropped
        // connections fail before that. Three versions with five failures each give 15 rows.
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
        // These values are planted so that the test can see whether a broken reply touches them:
        // the user id, the session id and the last result are what a sign-in would normally
        // replace.
        session.setUid(4);
        session.setSession_id("before");
        session.setLastResultObject(QJsonObject{{"kept", true}});
        Events events(&session);
        // Every attempt: Qt's HTTP layer sends a request again once when the
        // connection closes before any byte of the reply.
        erp.server().setFailure(kAuth, failure);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        // The failure was set without a count and so holds for every request on the route. It has
        // to go before the second login below, which must succeed.
        erp.server().clearHooks();

        const QString url = erp.connection()->getURL(kAuth);
        if (reachesTheParser) {
            // The sign-in's own handling does not run.
            QCOMPARE(events.list.size(), 2);
            QCOMPARE(events.list.at(0), QString("result"));
            QVERIFY(events.list.at(1).startsWith("oeError:"));
            // The status must have moved on from the text of the running sign-in, and it must not
            // carry the "Error:" prefix, which is kept for errors the server itself reports in a
            // well-formed reply.
            QVERIFY(session.status() != "Logging in..." && !session.status().isEmpty());
            QVERIFY(!session.status().startsWith("Error:"));
            QCOMPARE(session.uid(), 4u);
            QCOMPARE(session.lastResultObject(), QJsonValue(QJsonObject{{"kept", true}}));
        } else {
            // There is no "result" entry, because no usable reply text was received. The sign-in's
            // own "failed" comes before the general "fault", so a listener to both sees the
            // specific event first.
            QCOMPARE(events.list, (QStringList{"failed", "fault"}));
            QCOMPARE(session.status(), "Unable to reach network site: " + url);
        }
        QVERIFY(!session.busy());

        // The object is idle again and the next request goes through.
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        QVERIFY(session.isLogin());
    }

    // A server that reads a write and closes the connection without a reply:
    // the write reaches it once and the failure is reported; Qt's HTTP layer
    // would send the same POST again on a fresh connection.
    void aWriteIsSentOnce_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<Write>("kind");
        QTest::addColumn<QString>("route");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            // Save and create have routes of their own in 6.1, while 7.0 and 8.0 send both through
            // call_kw. The other four kinds use the same route in all three versions. The test
            // counts requests by route, so a wrong route here would show up as zero requests.
            const bool v61 = QString(v) == "6.1";
            const QString kw = "/web/dataset/call_kw";
            QTest::addRow("%s save", v) << QString(v) << Write::Save << (v61 ? "/web/dataset/save" : kw);
            QTest::addRow("%s create", v) << QString(v) << Write::Create << (v61 ? "/web/dataset/create" : kw);
            QTest::addRow("%s delete", v) << QString(v) << Write::Delete << "/web/dataset/call";
            QTest::addRow("%s button", v) << QString(v) << Write::Button << "/web/dataset/call_button";
            QTest::addRow("%s workflow", v) << QString(v) << Write::Workflow << "/web/dataset/exec_workflow";
            QTest::addRow("%s call_kw", v) << QString(v) << Write::CallKw << kw;
        }
    }
    void aWriteIsSentOnce()
    {
        QFETCH(QString, version);
        QFETCH(Write, kind);
        QFETCH(QString, route);
        // Signed in: the write goes out on the kept-alive connection of the sign-in.
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // No count is given, so a second copy of the write would be dropped as well and still be
        // recorded. That is why the request count, and not the outcome alone, shows whether the
        // write was repeated.
        erp.server().setFailure(route, Failure::DropBeforeReply);
        std::unique_ptr<OdooService> write = startWrite(kind);
        QVERIFY(write->busy());
        // The spies can be attached after the start because the service is still busy at this
        // point; its outcome arrives only once the event loop runs in waitIdle.
        QSignalSpy faults(write.get(), &OdooService::fault);
        QSignalSpy results(write.get(), &OdooService::oeResult);
        QVERIFY(testsupport::waitIdle(*write));
        QTest::qWait(100); // a copy sent again would arrive by now
        QCOMPARE(erp.requests(route).size(), 1);
        QCOMPARE(faults.count(), 1);
        QCOMPARE(results.count(), 0);
        QCOMPARE(write->status(), "Unable to reach network site: " + erp.connection()->getURL(route));

        // The object is idle and the user's retry goes out (once more).
        erp.server().clearHooks();
        // The new service is started before the old one is destroyed by the assignment. Both spies
        // belong to the old one, so the retry is judged by the number of requests: one from the
        // first attempt and one from this, making 2. Clearing the hooks does not clear that
        // record.
        write = startWrite(kind);
        QVERIFY(testsupport::waitIdle(*write));
        QCOMPARE(erp.requests(route).size(), 2);
    }

    // The same with a server that reads the write and closes its side
    // cleanly, after a first reply on the kept-alive connection.
    void aWriteClosedCleanlyIsSentOnce()
    {
        RawHttpServer raw;
        QVERIFY(raw.listen());
        raw.setPlan(RawHttpServer::answer(R"({"jsonrpc":"2.0","id":"r12","result":[]})"));
        OdooConnection connection;
        connection.setServeraddress("127.0.0.1");
        connection.setServerport(raw.port());
        connection.setVersion("7.0");
        OdooSessionModules modules;
        modules.setConnection(&connection);
        // This read is here to open the connection and leave it alive, so that the write below
        // goes out on a connection that has already carried a reply. That is the situation in
        // which an HTTP client is inclined to send a request again.
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));

        RawHttpServer::Plan close;
        close.action = RawHttpServer::Plan::Action::Close;
        raw.setPlan(close);
        OdooDatasetCreate create;
        create.setConnection(&connection);
        QSignalSpy faults(&create, &OdooService::fault);
        create.create("res.partner", QJsonObject{{"name", "Once Only"}});
        QVERIFY(testsupport::waitIdle(create));
        QTest::qWait(100);
        // One request for the modules and one for the create; a repeated write would make it 3.
        QCOMPARE(raw.requests().size(), 2);
        QCOMPARE(raw.requests().last().path, QString("/web/dataset/call_kw"));
        QCOMPARE(faults.count(), 1);
        QCOMPARE(faults.at(0).at(0).toString(), QString("The server closed the connection without answering."));
    }

    // The counterpart of aWriteIsSentOnce: a read changes nothing on the server, so a second
    // attempt is allowed. Only the first request is dropped (count 1), the second is answered, and
    // the caller sees a single result and no trace of the repetition.
    void aReadMayBeSentAgain()
    {
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setFailure("/web/dataset/search_read", Failure::DropBeforeReply, 1);
        OdooDataset dataset;
        QSignalSpy results(&dataset, &OdooService::oeResult);
        dataset.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        QVERIFY(testsupport::waitIdle(dataset));
        QCOMPARE(results.count(), 1);
        QCOMPARE(erp.requests("/web/dataset/search_read").size(), 2);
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
        erp.server().setFailure(kAuth, Failure::NeverAnswer, 1);
        QElapsedTimer clock;
        clock.start();
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session, 5000));
        // The timeout is 300 ms; the 50 ms of slack allow for timers that fire a little early. The
        // lower bound shows that the request ended by waiting and not by an immediate failure, and
        // waitIdle gives the upper bound of 5 seconds.
        QVERIFY(clock.elapsed() >= 250);
        QCOMPARE(events.list, (QStringList{"failed", "fault"}));
        QCOMPARE(session.status(), "Unable to reach network site: " + erp.connection()->getURL(kAuth));
    }

    void theDefaultTimeoutIsThirtySeconds()
    {
        QCOMPARE(OdooService::transferTimeoutMs(), 30000);
        QCOMPARE(OdooService::requestDeadlineMs(), 120000);
        // A report may take longer to start than a read.
        QVERIFY(OdooService::reportDeadlineMs() > OdooService::requestDeadlineMs());
        // The first factor is widened to qint64, so the product 67108864 has the type that
        // QCOMPARE needs on both sides.
        QCOMPARE(OdooService::maxReplyBytes(), qint64(64) * 1024 * 1024);
    }

    // A server that sends one byte now and then never lets the transfer
    // timeout (which counts silence) fire; the overall deadline ends it.
    void aTricklingServerMeetsTheDeadline_data()
    {
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<bool>("inTime");
        // One byte every 50 ms.
        QTest::newRow("done before the deadline") << 8 << 3000 << true;
        // At one byte every 50 ms this body would take 20 seconds, far beyond the 600 ms deadline.
        // The row above asks for 8 bytes but gets the whole 40-byte JSON, about 2 seconds of
        // trickling, which fits into 3000 ms.
        QTest::newRow("still trickling at the deadline") << 400 << 600 << false;
    }
    void aTricklingServerMeetsTheDeadline()
    {
        QFETCH(int, bodyBytes);
        QFETCH(int, deadlineMs);
        QFETCH(bool, inTime);
        RawHttpServer raw;
        QVERIFY(raw.listen());
        // A reply of bodyBytes: a JSON object padded with spaces.
        QByteArray body = R"({"jsonrpc":"2.0","id":"r12","result":[]})";
        // The text is padded but never shortened here, so the reply stays valid JSON: 8 is raised
        // to the 40 bytes of the object, and 400 adds 360 spaces behind it, which a JSON parser
        // ignores.
        body = body.leftJustified(qMax<qsizetype>(bodyBytes, body.size()), ' ');
        RawHttpServer::Plan plan = RawHttpServer::answer(body);
        plan.action = RawHttpServer::Plan::Action::Trickle;
        plan.intervalMs = 50;
        raw.setPlan(plan);
        if (!inTime)
            body.truncate(bodyBytes);
        OdooConnection connection;
        connection.setServeraddress("127.0.0.1");
        connection.setServerport(raw.port());
        connection.setVersion("8.0");
        // One second of permitted silence is twenty times the gap between two bytes, so this
        // timeout stays out of play and only the overall deadline can end the slow row.
        OdooService::setTransferTimeoutMs(1000);
        OdooService::setRequestDeadlineMs(deadlineMs);
        OdooSessionModules modules;
        modules.setConnection(&connection);
        QSignalSpy results(&modules, &OdooService::oeResult);
        QSignalSpy faults(&modules, &OdooService::fault);
        QElapsedTimer clock;
        clock.start();
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules, 15000));
        if (inTime) {
            QCOMPARE(results.count(), 1);
            QCOMPARE(faults.count(), 0);
            return;
        }
        // 400 bytes at 50 ms would take 20 s.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // The lower bound, 550 ms for the 600 ms row, shows that the deadline was waited for; the
        // upper bound above shows that the request did not run on to the end of the body.
        QVERIFY(clock.elapsed() >= deadlineMs - 50);
        QCOMPARE(results.count(), 0);
        QCOMPARE(faults.count(), 1);
        // The user reads the same sentence as for a server that sends nothing; which of the two
        // limits ended the request is not told.
        QCOMPARE(faults.at(0).at(0).toString(), QString("The server did not answer in time."));
        QCOMPARE(modules.status(), "Unable to reach network site: " + connection.getURL("/web/session/modules"));
    }

    // Replies over the size cap end the request, whether the server
    // announces its length or not; one just under it goes through.
    void theReplySizeIsCapped_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<bool>("taken");
        constexpr qint64 mb = 1024 * 1024;
        // The cap is set to 1 MB in the test, so both 3 MB rows are over it. With an announced
        // length the size is known from the header; without one the body ends only when the
        // connection closes, so the size shows only in the bytes received. The last row, 1048560
        // bytes, stays 16 bytes below the cap.
        QTest::newRow("announced, over") << 3 * mb << true << false;
        QTest::newRow("not announced, over") << 3 * mb << false << false;
        QTest::newRow("just under") << mb - 16 << true << true;
    }
    void theReplySizeIsCapped()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, announced);
        QFETCH(bool, taken);
        RawHttpServer raw;
        QVERIFY(raw.listen());
        const QByteArray json = R"({"jsonrpc":"2.0","id":"r12","result":[]})";
        RawHttpServer::Plan plan;
        plan.action = RawHttpServer::Plan::Action::Stream;
        // The JSON, then white space up to bytes.
        plan.head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" +
                    (announced ? "Content-Length: " + QByteArray::number(bytes) + "\r\n" : QByteArray("Connection: close\r\n")) +
                    "\r\n" + json;
        // The head already ends with the 40 bytes of JSON, which count as body. They are
        // subtracted so that the body comes to exactly the announced length: for 1048560 bytes,
        // 1048520 are streamed after the head.
        plan.streamBytes = bytes - json.size();
        raw.setPlan(plan);
        OdooConnection connection;
        connection.setServeraddress("127.0.0.1");
        connection.setServerport(raw.port());
        connection.setVersion("7.0");
        OdooService::setMaxReplyBytes(1024 * 1024);
        OdooSessionModules modules;
        modules.setConnection(&connection);
        QSignalSpy results(&modules, &OdooService::oeResult);
        QSignalSpy faults(&modules, &OdooService::fault);
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules, 20000));
        if (taken) {
            QCOMPARE(results.count(), 1);
            return;
        }
        QCOMPARE(results.count(), 0);
        QCOMPARE(faults.count(), 1);
        // The sentence names the cap that was set, not the size of the reply, which is 3 MB in
        // both of these rows.
        QCOMPARE(faults.at(0).at(0).toString(), QString("The server's reply is larger than 1 MB."));
    }

    // What the user reads when a request gets no usable reply: one sentence,
    // with the status the services have always had for a missing reply.
    void failuresReadAsSentences_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QString>("faultMessage"); // "" : no fault, an oeError
        QTest::addColumn<QString>("status");       // "%1": the request URL
        const QString unreachable = "Unable to reach network site: %1";
        QTest::newRow("502 page") << Trouble::ErrorPage502 << "The server answered with an error page (HTTP 502)."
                                  << unreachable;
        // A page sent with status 200 counts as an answer that cannot be read, so it ends in
        // oeError with a status of its own. The 502 page above carries HTML too, but its HTTP
        // status already makes it a fault.
        QTest::newRow("HTML page, status 200") << Trouble::HtmlPage << "" << "The server's reply was not understood.";
        QTest::newRow("truncated JSON") << Trouble::TruncatedJson << "" << "The server's reply was not understood.";
        QTest::newRow("silent server") << Trouble::Silent << "The server did not answer in time." << unreachable;
        QTest::newRow("refused") << Trouble::Refused << "The server refused the connection." << unreachable;
        QTest::newRow("closed before the reply") << Trouble::ClosedEarly
                                                 << "The server closed the connection without answering." << unreachable;
        // The %2 marks the place of the TLS layer's reason. It is never filled in; the test cuts
        // the text at the marker and checks the parts separately.
        QTest::newRow("untrusted certificate") << Trouble::Untrusted << "The server's certificate is not trusted: %2."
                                               << unreachable;
    }
    void failuresReadAsSentences()
    {
        QFETCH(Trouble, trouble);
        QFETCH(QString, faultMessage);
        QFETCH(QString, status);
        // Skips only the certificate row where Qt has no TLS; the other rows still run over plain
        // HTTP.
        if (trouble == Trouble::Untrusted && !QSslSocket::supportsSsl())
            QSKIP("no TLS support");
        RawHttpServer raw;
        QVERIFY(raw.listen(trouble == Trouble::Untrusted));
        const QByteArray json = R"({"jsonrpc":"2.0","id":"r12","result":[]})";
        RawHttpServer::Plan plan = RawHttpServer::answer(json);
        switch (trouble) {
        case Trouble::ErrorPage502:
            plan = RawHttpServer::answer("<html><body><h1>502 Bad Gateway</h1></body></html>", 502);
            break;
        case Trouble::HtmlPage:
            plan = RawHttpServer::answer("<!DOCTYPE html><html><body>Maintenance</body></html>");
            break;
        case Trouble::TruncatedJson:
            // Half of the 40 bytes leaves {"jsonrpc":"2.0","id, delivered as a complete HTTP
            // reply, so the fault lies in the text and not in the transfer.
            plan = RawHttpServer::answer(json.left(json.size() / 2));
            break;
        case Trouble::Silent:
            // A trickle with a minute between bytes behaves like silence: the transfer timeout of
            // 300 ms runs out long before the next byte is due.
            plan.action = RawHttpServer::Plan::Action::Trickle;
            plan.intervalMs = 60000;
            OdooService::setTransferTimeoutMs(300);
            break;
        case Trouble::ClosedEarly:
            plan.action = RawHttpServer::Plan::Action::Close;
            break;
        // Refused and Untrusted keep the valid answer, since their trouble comes from the port and
        // the certificate. Were the certificate accepted after all, the request would succeed and
        // the checks below would fail.
        default:
            break;
        }
        raw.setPlan(plan);
        OdooConnection connection;
        connection.setServeraddress("127.0.0.1");
        connection.setServerport(trouble == Trouble::Refused ? closedPort() : raw.port());
        connection.setVersion("6.1");
        if (trouble == Trouble::Untrusted)
            connection.setServerprotocol(OdooConnection::PROTOCOL_HTTPS);
        OdooSessionModules modules;
        modules.setConnection(&connection);
        QSignalSpy faults(&modules, &OdooService::fault);
        QSignalSpy errors(&modules, &OdooService::oeError);
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        // Only the unreachable text has a place for the URL. Calling arg on a text without a
        // marker would leave it unchanged but log a warning.
        if (status.contains("%1"))
            status = status.arg(connection.getURL("/web/session/modules"));
        QCOMPARE(modules.status(), status);
        if (faultMessage.isEmpty()) {
            QCOMPARE(faults.count(), 0);
            QCOMPARE(errors.count(), 1);
            return;
        }
        QCOMPARE(errors.count(), 0);
        QCOMPARE(faults.count(), 1);
        const QString message = faults.at(0).at(0).toString();
        // The message stays readable on the service after the signal, with the same text that the
        // signal carried.
        QCOMPARE(modules.faultMessage(), message);
        if (trouble == Trouble::Untrusted) {
            // The TLS layer's own reason for this certificate.
            QString reason = QSslError(QSslError::SelfSignedCertificate).errorString();
            // For this row the message must begin with "The server's certificate is not trusted:
            // ", the part before the marker, and end with a full stop.
            QVERIFY2(message.startsWith(faultMessage.section("%2", 0, 0)) && message.endsWith('.'), qPrintable(message));
            // The reason is taken from Qt instead of being written out, so the check follows the
            // wording of the Qt in use. A final full stop is cut off first, so the comparison
            // holds whether or not the message keeps it in the same place.
            QVERIFY2(message.contains(reason.left(reason.size() - (reason.endsWith('.') ? 1 : 0))), qPrintable(message));
        } else {
            QCOMPARE(message, faultMessage);
        }
    }

    // A reply that is JSON but no JSON-RPC reply; and the 8.0 reply of a
    // method that returned None, which has neither "result" nor "error".
    void repliesThatAreNoReply_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("aNullResult"); // else "Invalid reply from the server"
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s list", v) << QString(v) << QByteArray("[1,2,3]") << false;
            QTest::addRow("%s number", v) << QString(v) << QByteArray("42") << false;
            QTest::addRow("%s text", v) << QString(v) << QByteArray("\"ok\"") << false;
            QTest::addRow("%s null", v) << QString(v) << QByteArray("null") << false;
            // The same body has two meanings: 8.0 reads it as a null result, 6.1 and 7.0 as an
            // invalid reply. The four bodies above are not even JSON objects and are refused in
            // every version.
            QTest::addRow("%s neither member", v) << QString(v) << QByteArray(R"({"jsonrpc":"2.0","id":"r11"})")
                                                 << (QString(v) == "8.0");
        }
    }
    void repliesThatAreNoReply()
    {
        QFETCH(QString, version);
        QFETCH(QByteArray, body);
        QFETCH(bool, aNullResult);
        ErpFixture erp(version, ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setRouteHandler(kAuth, [body](const FakeHttpRequest&) {
            // FakeHttpReply::json is used for the reply around the body, which is then replaced by
            // the raw bytes, because a bare list, number or text cannot be given as a JSON object.
            FakeHttpReply reply = FakeHttpReply::json({});
            reply.body = body;
            return reply;
        });
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        session.setUid(4);
        Events events(&session);
        session.login("admin", "admin");
        QVERIFY(testsupport::waitIdle(session));
        // Gives a late signal the chance to arrive, so that the exact comparison of the event list
        // would catch it.
        QTest::qWait(20);
        if (aNullResult) {
            // A null result: the sign-in's own handling finds no session in it.
            QCOMPARE(events.list, (QStringList{"result", "failed", "oeResult"}));
            // An absent member would read as undefined, which is not equal to null. The comparison
            // therefore shows that the service added "result" to the stored reply itself.
            QCOMPARE(session.lastResultObject().toObject().value("result"), QJsonValue(QJsonValue::Null));
            QCOMPARE(session.status(), QString("Unable to initialize session"));
        } else {
            // The raw text is still announced with "result" before it is refused. The sign-in's
            // "failed" does not follow, since its own handling never runs, and the user id planted
            // above stays 4.
            QCOMPARE(events.list, (QStringList{"result", "oeError:Invalid reply from the server"}));
            QCOMPARE(session.status(), QString("Invalid reply from the server"));
            QCOMPARE(session.uid(), 4u);
        }
        QVERIFY(!session.busy());
    }

    // The 8.0 server leaves "result" out of the reply of a method that
    // returned None: the call succeeded.
    void aMethodReturningNoneSucceeds_data() { testsupport::addVersionRows(); }
    void aMethodReturningNoneSucceeds()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().registerMethod("sale.order", "action_cancel", [](FakeCall&) { return QJsonValue(QJsonValue::Null); });
        OdooDatasetCallKw call;
        QSignalSpy results(&call, &OdooService::oeResult);
        QSignalSpy errors(&call, &OdooService::oeError);
        call.call_kw("sale.order", "action_cancel", QJsonArray{QJsonArray{3}}, QJsonObject());
        QVERIFY(testsupport::waitIdle(call));
        QCOMPARE(results.count(), 1);
        QCOMPARE(errors.count(), 0);
        QVERIFY(!call.lastResultObject().toObject().contains("error"));
    }

    void errorReplyShowsTheClassStatusThenTheFault_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        // The text expected after "Error:" depends on the version: 6.1 and 7.0 show a "warning --
        // " prefix and a blank line between title and message, while 8.0 shows the title and
        // message on adjoining lines.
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
        modules.setStatus("mine");
        QString atEvent;
        int errors = 0;
        // During oeError the service is already idle and the error reply is already stored, but
        // the status is still the one set before the request. A listener that wants the error has
        // to read it from lastResultObject; "Error:" and the text replace the status only after
        // the signal.
        connect(&modules, &OdooService::oeError, [&] {
            atEvent = modules.status();
            ++errors;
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
        // Nobody has signed in on this fixture, so the server answers with its session error.
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        QCOMPARE(modules.status(), QString("Error:OpenERP Session Invalid"));
    }

    void replyWithBothOrNeitherMember()
    {
        ErpFixture erp("8.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonObject members{{"result", QJsonObject{{"x", 1}}}, {"error", QJsonObject{{"message", "odd"}}}};
        // The handler holds members by reference and builds the reply anew for each request, so
        // the assignment further down changes the second answer without installing another
        // handler.
        erp.server().setRouteHandler("/web/session/modules", [&](const FakeHttpRequest&) { return envelope(members); });
        OdooSessionModules modules;
        modules.setConnection(erp.connection());
        QStringList order;
        connect(&modules, &OdooService::oeResult, [&] { order << "oeResult"; });
        connect(&modules, &OdooService::oeError, [&] { order << "oeError"; });
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        // With both members present neither wins: the result is reported first, then the error,
        // and the error decides the final status.
        QCOMPARE(order, (QStringList{"oeResult", "oeError"}));
        QCOMPARE(modules.status(), QString("Error:odd"));

        // 8.0 leaves "result" out when a route returns None: a null result.
        order.clear();
        members = {};
        modules.getModules();
        QVERIFY(testsupport::waitIdle(modules));
        QTest::qWait(20);
        QCOMPARE(order, QStringList{"oeResult"});
        // The id shows that the reply as received was kept and only completed with the null
        // result, not replaced by a new object.
        QCOMPARE(modules.lastResultObject().toObject().value("id"), QJsonValue("r11"));
        QCOMPARE(modules.lastResultObject().toObject().value("result"), QJsonValue(QJsonValue::Null));
    }

    void resultListenersRunFirstAndClassEventsBeforeCompletion()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        QStringList order;
        connect(&session, &OdooService::result, [&](const QString& text) {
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
        // The three stages of one sign-in. The raw text is announced first, then the class reports
        // success while still busy and with the bare result stored, and last oeResult comes with
        // busy off and the whole envelope stored. Code in a success handler must therefore not
        // expect the envelope, nor an idle service.
        QCOMPARE(order, (QStringList{"result busy=1 text=1", "success busy=1 bare=1", "oeResult busy=0 envelope=1"}));
    }

    void aNewRequestSupersedesOneInFlight()
    {
        ErpFixture erp("7.0", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Only one request is left unanswered, so the second sign-in gets a normal reply.
        erp.server().setFailure(kAuth, Failure::NeverAnswer, 1);
        OdooSessionAuthenticate session;
        session.setConnection(erp.connection());
        Events events(&session);
        session.login("admin", "nope"); // never answered
        // Waits until the first request has reached the server. Without this the second login
        // could replace it before it was ever sent, and the final count of 2 would not be reached.
        QTRY_COMPARE(erp.server().requests(kAuth).size(), 1);
        session.login("admin", "admin");
        QVERIFY(session.busy());
        QVERIFY(testsupport::waitIdle(session));
        QTest::qWait(50);
        // The abandoned request reports nothing, neither "failed" nor "fault"; only the events of
        // the second one are seen.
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
            // The counter lets only the first result start another request; otherwise each result
            // would start the next one without end.
            if (++results == 1) {
                modules.setStatus("second");
                modules.getModules();
            }
        });
        modules.getModules();
        QTRY_COMPARE(results, 2);
        QVERIFY(testsupport::waitIdle(modules));
        // The status set inside the listener survives both completions, so a successful request
        // leaves the status to its caller.
        QCOMPARE(modules.status(), QString("second"));
    }

    // A listener that starts the next request as soon as busy turns false
    // still gets the outcome of the request that just ended.
    void aBusyListenerMayStartTheNextRequest_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("result") << "oeResult";
        QTest::newRow("error reply") << "oeError";
        QTest::newRow("no reply") << "fault";
    }
    void aBusyListenerMayStartTheNextRequest()
    {
        QFETCH(QString, outcome);
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QString route = "/web/session/modules";
        FakeOdooServer& server = erp.server();
        // Either trouble is served for one request only, so the follow-up request gets the normal
        // reply. The "oeResult" row matches no branch, and both of its requests are answered
        // normally.
        if (outcome == "oeError") {
            server.setRouteHandler(route, [&server, route](const FakeHttpRequest& request) {
                server.clearRouteHandler(route);
                return server.errorReply(request, FakeFault::exceptOsv("Error!", "Busy"));
            });
        } else if (outcome == "fault") {
            server.setFailure(route, Failure::Http500, 1);
        }
        OdooSessionModules modules;
        QStringList seen;
        connect(&modules, &OdooService::oeResult, [&] { seen << "oeResult"; });
        connect(&modules, &OdooService::oeError, [&] { seen << "oeError"; });
        connect(&modules, &OdooService::fault, [&] { seen << "fault"; });
        int idle = 0;
        connect(&modules, &OdooService::busyChanged, [&] {
            // busyChanged is also emitted when a request starts, hence the test for idle. The
            // counter limits the follow-up to the first time the service becomes idle.
            if (!modules.busy() && ++idle == 1) {
                seen << "next";
                modules.getModules();
            }
        });
        modules.getModules();
        QTRY_COMPARE(seen.size(), 3);
        QVERIFY(testsupport::waitIdle(modules));
        QTest::qWait(20);
        // The outcome of the first request must stand before "next": starting a request from the
        // busy listener must neither swallow that outcome nor pass it off as belonging to the
        // second.
        QCOMPARE(seen, (QStringList{outcome, "next", "oeResult"}));
        QCOMPARE(server.requests(route).size(), 2);
    }

    void destroyingTheServiceInAListenerIsSafe()
    {
        ErpFixture erp("6.1", ErpFixture::SignIn::No);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        auto* session = new OdooSessionAuthenticate;
        session->setConnection(erp.connection());
        QPointer<OdooSessionAuthenticate> guard(session);
        // Success is announced while the service is still busy, so the object disappears in the
        // middle of handling its own reply. The steps that normally follow, such as going idle and
        // emitting oeResult, must not touch it any more.
        connect(session, &OdooSessionAuthenticate::oeLoginSuccess, [session] { delete session; });
        session->login("admin", "admin");
        // waitIdle needs a living service, so the test watches the QPointer, which turns null when
        // the object is destroyed. The short wait afterwards runs the events still pending from
        // the request.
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
        // Only the beginning is compared because the port differs from run to run. The https
        // scheme shows that the URL in the status follows the protocol now set on the connection.
        QVERIFY(session.status().startsWith("Unable to reach network site: https://127.0.0.1:"));
    }
};

// Supplies main with the application object whose event loop the network code needs. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestTransport)
#include "tst_transport.moc"
