// The fake server's test hooks: the request log, route handlers, delays and failures,
// and its HTTP/1.1 handling (keep-alive, Content-Length).
#include "FakeTestClient.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using V = FakeOdooServer::Version;
using F = FakeOdooServer::Failure;

// Each test function talks to a server of its own, started by init() on the local host and dropped
// by cleanup(), so hooks, delays and log entries set in one test never reach the next. Most tests
// set a hook on server, send a request through client and check the parsed RawReply. keepAlive()
// uses a bare socket instead, because it depends on how the bytes are split and on one connection
// staying open.
class TstFakeHooks : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeOdooServer> server;
    // Declared after server, so plain member destruction would also end the client first, the
    // order cleanup() uses.
    std::unique_ptr<FakeTestClient> client;

    // Wraps params in a JSON-RPC call with the fixed id "r9", which lets a test recognise its own
    // id in the reply. rpc({}) gives a valid call with an empty params object.
    static QByteArray rpc(const QJsonObject& params)
    {
        return QJsonDocument(QJsonObject{{"jsonrpc", "2.0"}, {"method", "call"}, {"id", "r9"}, {"params", params}})
            .toJson(QJsonDocument::Compact);
    }

private slots:
    // Qt Test runs this before every test function and every data row, so the five rows of
    // failures() get five servers. The port is known only after listen(), hence the client comes
    // last.
    void init()
    {
        server = std::make_unique<FakeOdooServer>(V::V80);
        QString error;
        QVERIFY2(server->loadDataSet(fixtureDir("basic"), &error), qPrintable(error));
        QVERIFY(server->listen());
        QVERIFY(server->baseUrl().toString().startsWith("http://127.0.0.1:"));
        client = std::make_unique<FakeTestClient>(server->port());
    }
    void cleanup()
    {
        client.reset();
        server.reset();
    }

    void requestLog()
    {
        // The spy counts only signals sent after it is created, so it has to exist before signIn()
        // makes the first of the three requests.
        QSignalSpy spy(server.get(), &FakeOdooServer::requestReceived);
        signIn(*client);
        client->call("/web/dataset/search_read", {{"model", "res.partner"}, {"limit", 2}});
        // The form body is percent-decoded into params as strings: %7B%7D becomes "{}" and 12
        // stays "12". The x=1 in the URL is logged separately, in query.
        client->send("POST", "/web/report?x=1", "action=%7B%7D&token=12", "application/x-www-form-urlencoded",
                     {{"X-Test", "yes"}});
        QCOMPARE(spy.count(), 3);
        const auto& log = server->requestLog();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].route, QString("/web/session/authenticate"));
        QCOMPARE(log[0].params.value("login").toString(), QString("admin"));
        QCOMPARE(log[1].method, QByteArray("POST"));
        QCOMPARE(log[1].id.toString(), QString("r1"));
        QCOMPARE(log[1].jsonMethod, QString("call"));
        QCOMPARE(log[1].params, (QJsonObject{{"model", "res.partner"}, {"limit", 2}}));
        // Header names are looked up in lower case, whatever case was sent: "X-Test" is found
        // below as "x-test".
        QCOMPARE(log[1].headers.value("content-type"), QString("application/json"));
        QVERIFY(!log[1].cookies.value("session_id").isEmpty());
        QCOMPARE(log[2].params, (QJsonObject{{"action", "{}"}, {"token", "12"}}));
        QCOMPARE(log[2].query.queryItemValue("x"), QString("1"));
        QCOMPARE(log[2].headers.value("x-test"), QString("yes"));
        QCOMPARE(server->requests("/web/dataset/search_read").size(), 1);
        // A trailing * matches by prefix, so this finds the sign-in, the search and the report,
        // while the exact route above finds one.
        QCOMPARE(server->requests("/web/*").size(), 3);
        server->clearLog();
        QVERIFY(server->requestLog().isEmpty());
    }

    void routeHandler()
    {
        // The handler takes the place of the server's own sign-in, so no real session is created
        // in this test. It stays registered until clearHooks() below, and the later checks rely on
        // that.
        server->setRouteHandler("/web/session/authenticate", [](const FakeHttpRequest& req) {
            FakeHttpReply r = FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "x"}, {"result", QJsonObject{{"echo", req.path}}}});
            r.setCookie("custom", "1");
            return r;
        });
        RawReply r;
        QCOMPARE(client->call("/web/session/authenticate", {}, &r).value("result").toObject().value("echo").toString(),
                 QString("/web/session/authenticate"));
        QCOMPARE(r.cookies().value("custom"), QString("1"));
        // any raw reply, and a prefix pattern
        server->setRouteHandler("/web/dataset/*", [](const FakeHttpRequest&) {
            FakeHttpReply r;
            // These bytes are the whole reply, status line and headers included, so Content-Length
            // must be kept in step with the body: 3 for "tea".
            r.raw = "HTTP/1.1 418 I'm a teapot\r\nContent-Length: 3\r\nConnection: close\r\n\r\ntea";
            return r;
        });
        r = client->send("POST", "/web/dataset/search_read", rpc({}), "application/json");
        QCOMPARE(r.status, 418);
        QCOMPARE(r.body, QByteArray("tea"));
        // Removal uses the same pattern string as registration. The built-in route then answers
        // again, and its JSON-RPC error arrives under HTTP status 200.
        server->clearRouteHandler("/web/dataset/*");
        r = client->send("POST", "/web/dataset/search_read", rpc({{"model", "res.partner"}}), "application/json");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.json().value("error").toObject().value("code").toInt(), 100);
        // an exact route wins over "*"
        server->setRouteHandler("*", [](const FakeHttpRequest&) { return FakeHttpReply::html(503, "busy"); });
        // No handler is set for this exact route, so "*" catches it. The sign-in route below still
        // has its own handler and returns 200.
        QCOMPARE(client->send("POST", "/web/session/check", rpc({}), "application/json").status, 503);
        QCOMPARE(client->send("POST", "/web/session/authenticate", rpc({}), "application/json").status, 200);
        server->clearHooks();
        QCOMPARE(client->send("POST", "/web/session/check", rpc({}), "application/json").status, 200);
        // a JSON-RPC error in the version's shape
        server->setRouteHandler("/web/session/check", [this](const FakeHttpRequest& req) {
            // errorReply() is given the request so that the reply can carry its id, checked below
            // as "r9".
            return server->errorReply(req, FakeFault::warning("Not now"));
        });
        const QJsonObject e = client->send("POST", "/web/session/check", rpc({}), "application/json").json();
        QCOMPARE(e.value("id").toString(), QString("r9"));
        QCOMPARE(e.value("error").toObject().value("data").toObject().value("exception_type").toString(), QString("warning"));
    }

    void delay()
    {
        server->setReplyDelay("/web/session/check", 300);
        QElapsedTimer t;
        t.start();
        RawReply r = client->send("POST", "/web/session/check", rpc({}), "application/json");
        QVERIFY(r.complete);
        // The bound is 20 ms under the delay, which leaves room for a timer that fires slightly
        // early.
        QVERIFY(t.elapsed() >= 280);
        server->setReplyDelay("/web/session/check", 0);
        t.restart();
        client->send("POST", "/web/session/check", rpc({}), "application/json");
        // 250 is below the 300 ms delay, so this fails if setting 0 left the old delay in place.
        QVERIFY(t.elapsed() < 250);
    }

    void failures_data()
    {
        QTest::addColumn<int>("failure");
        // The enum travels as int, a type QFETCH handles without a metatype declaration, and
        // failures() casts it back to F.
        QTest::newRow("drop before") << int(F::DropBeforeReply);
        QTest::newRow("drop mid reply") << int(F::DropMidReply);
        QTest::newRow("html page") << int(F::HtmlPage);
        QTest::newRow("http 500") << int(F::Http500);
        QTest::newRow("truncated json") << int(F::TruncatedJson);
    }
    void failures()
    {
        QFETCH(int, failure);
        // The last argument limits the failure to one request, which the follow-up request at the
        // end depends on.
        server->setFailure("/web/session/get_session_info", F(failure), 1);
        RawReply r = client->send("POST", "/web/session/get_session_info", rpc({}), "application/json");
        switch (F(failure)) {
        case F::DropBeforeReply:
            QVERIFY(r.closed);
            QVERIFY(r.raw.isEmpty());
            break;
        case F::DropMidReply:
            QVERIFY(r.closed);
            QCOMPARE(r.status, 200);
            // The status line got through, so status is 200, but the connection closed before the
            // whole reply arrived.
            QVERIFY(!r.complete);
            QVERIFY(!r.raw.isEmpty());
            break;
        case F::HtmlPage:
            QCOMPARE(r.status, 200);
            QVERIFY(r.header("Content-Type").startsWith("text/html"));
            QVERIFY(r.body.contains("<html>"));
            break;
        case F::Http500:
            QCOMPARE(r.status, 500);
            break;
        case F::TruncatedJson: {
            // Unlike a drop mid reply, the HTTP message is whole here and only the JSON inside is
            // cut, so the parser has to find the error.
            QVERIFY(r.complete);
            QJsonParseError e;
            QJsonDocument::fromJson(r.body, &e);
            QVERIFY(e.error != QJsonParseError::NoError);
            // QJsonObject keeps its keys sorted, so "id" comes before "jsonrpc" and "result" in
            // the text.
            QVERIFY(r.body.startsWith("{\"id\""));
            break;
        }
        default:
            break;
        }
        // applied once: the next request is answered normally
        r = client->send("POST", "/web/session/get_session_info", rpc({}), "application/json");
        QVERIFY(r.json().contains("result"));
    }

    void neverAnswer()
    {
        server->setFailure("/web/session/check", F::NeverAnswer);
        // The last argument bounds the wait, since no reply will come to end it.
        RawReply r = client->send("POST", "/web/session/check", rpc({}), "application/json", {}, 400);
        QVERIFY(!r.closed);
        QVERIFY(r.raw.isEmpty());
        QCOMPARE(server->requests("/web/session/check").size(), 1); // it was read and logged
        // other routes still answer
        QVERIFY(client->call("/web/session/get_session_info", {}).contains("result"));
        server->setFailure("/web/session/check", F::None);
        // Nobody has signed in, so an error is the normal answer here; what matters is that the
        // route replies again.
        QVERIFY(client->call("/web/session/check", {}).contains("error"));
    }

    void keepAlive()
    {
        QTcpSocket socket;
        socket.connectToHost("127.0.0.1", server->port());
        QByteArray data;
        // data is never cleared, so the reply counts below are running totals: 2, 3, then 4.
        connect(&socket, &QTcpSocket::readyRead, this, [&] { data += socket.readAll(); });
        const QByteArray body = rpc({});
        const QByteArray request = "POST /web/session/get_session_info HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                   "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        // two requests in one write (pipelined), a third after the replies
        socket.write(request + request);
        // The count alone could be reached before the last body is in, so the closing brace is
        // awaited too. qWaitFor runs the event loop, which readyRead needs.
        QVERIFY(QTest::qWaitFor([&] { return data.count("HTTP/1.1 200") == 2 && data.endsWith("}"); }, 3000));
        QVERIFY(data.contains("Connection: keep-alive"));
        QVERIFY(!data.contains("Transfer-Encoding"));
        socket.write(request);
        QVERIFY(QTest::qWaitFor([&] { return data.count("HTTP/1.1 200") == 3; }, 3000));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(server->requests("/web/session/get_session_info").size(), 3);
        // a body that arrives in pieces
        socket.write(request.left(30));
        // The first 30 bytes end inside the path, at "POST /web/session/get_session_". The pause
        // runs the event loop so that they go out on their own; without it both writes could leave
        // together.
        QTest::qWait(50);
        socket.write(request.mid(30));
        QVERIFY(QTest::qWaitFor([&] { return data.count("HTTP/1.1 200") == 4; }, 3000));
        // Connection: close is honoured
        QByteArray closing = request;
        // The extra header goes in before the blank line, so the body and its Content-Length stay
        // right.
        closing.replace("Host: x\r\n", "Host: x\r\nConnection: close\r\n");
        socket.write(closing);
        QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QVERIFY(data.contains("Connection: close"));
    }
};

// The class is defined in a .cpp file, so the moc output for Q_OBJECT has to be included below it.
QTEST_MAIN(TstFakeHooks)
#include "tst_fake_hooks.moc"
