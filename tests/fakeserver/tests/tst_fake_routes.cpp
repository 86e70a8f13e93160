// The fake server's routes per version: which exist, sessions, error shapes,
// result wrapping, contexts, actions, menus, views and reports.
#include "FakeTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using V = FakeOdooServer::Version;
// Makes the version enum storable in a QVariant, which addColumn<V>() and QFETCH(V, ...) need for
// the data tables below. It has to stand at global scope, outside the anonymous namespace, and
// ahead of the first use of V as a column type.
Q_DECLARE_METATYPE(FakeOdooServer::Version)

namespace {

// One running server with a client connected to it. The unique_ptr members make it move-only, so
// start() hands it over by value and the test function owns both ends until it returns.
struct Setup
{
    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    // Keep the server declared first.
    std::unique_ptr<FakeOdooServer> server;
    std::unique_ptr<FakeTestClient> client;
    // The id signIn() returned, or empty when start() was called with login false. While it is
    // empty, call() adds no session_id.
    QString sessionId;

    // Sends one call in the signed-in session. params is taken by value, so the session_id added
    // here does not show up in the caller's object, and a test can reuse its params for a second
    // call. To send a request without the added id, use client->call() directly, as the session
    // tests do.
    QJsonObject call(const QString& route, QJsonObject params, RawReply* raw = nullptr)
    {
        // 6.1 and 7.0 pick the session from this parameter. 8.0 takes it from the cookie and
        // answers a session_id in params with a TypeError (see sessions80), so nothing may be
        // added there. An id that the caller put in himself is kept.
        if (server->version() != V::V80 && !sessionId.isEmpty() && !params.contains("session_id"))
            params.insert("session_id", sessionId);
        return client->call(route, params, raw);
    }
    // Returns the result member of the reply. For an error reply that is an undefined value, which
    // toObject() and toArray() turn into empty ones, so a test would just see blanks further on.
    // The warning prints the whole envelope to show what really came back.
    QJsonValue result(const QString& route, QJsonObject params)
    {
        const QJsonObject r = call(route, params);
        if (!r.contains("result"))
            qWarning() << route << r;
        return r.value("result");
    }
};

// Builds a fresh server from the "basic" fixture on each call, so what one test or data row
// writes, deletes or registers is not seen by the next. With login false the client is left
// anonymous, for tests that sign in themselves or check what happens without a session.
Setup start(V v, bool login = true)
{
    Setup s;
    s.server = std::make_unique<FakeOdooServer>(v);
    QString error;
    // A missing fixture or port leaves nothing to test, and QCOMPARE cannot be used in a function
    // that returns a value, so qFatal() ends the whole run here.
    if (!s.server->loadDataSet(fixtureDir("basic"), &error))
        qFatal("fixture: %s", qPrintable(error));
    if (!s.server->listen())
        qFatal("listen failed");
    // Comes after listen(), as the client is built from the server's port.
    s.client = std::make_unique<FakeTestClient>(s.server->port());
    if (login)
        s.sessionId = signIn(*s.client);
    return s;
}

// Gives an empty object when the reply holds no error. Its code then reads as 0 and its message as
// empty, so a check for 100, 200 or 300 fails plainly on a call that unexpectedly succeeded.
QJsonObject errorOf(const QJsonObject& envelope)
{
    return envelope.value("error").toObject();
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows for a slot from the one of the same
// name ending in _data. Tests do not share state: each builds its servers with start(), and the
// steps inside one test often depend on what earlier steps wrote.
class TstFakeRoutes : public QObject
{
    Q_OBJECT
private slots:
    // Lists routes with whether a version answers them. Some rows are about matching rather than
    // single routes: a prefix such as /web/dataset is no route by itself, call_kw takes a trailing
    // model and method, and 7.0 still accepts /web/session/authenticate/extra where 8.0 does not.
    void routeTable_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("exists");
        // The route stays a const char* here because addRow() formats it with %s. It becomes a
        // QString when it is streamed into the column of that type.
        const QList<std::tuple<V, const char*, bool>> rows = {
            {V::V61, "/web/session/eval_domain_and_context", true}, {V::V61, "/web/menu/load", true},
            {V::V61, "/web/menu/action", true}, {V::V61, "/web/view/load", true}, {V::V61, "/web/listview/load", true},
            {V::V61, "/web/searchview/load", true}, {V::V61, "/web/dataset/get", true}, {V::V61, "/web/dataset/save", true},
            {V::V61, "/web/dataset/create", true}, {V::V61, "/web/dataset/default_get", true},
            {V::V61, "/web/dataset/onchange", true}, {V::V61, "/web/group/read", true},
            {V::V61, "/web/dataset/call_kw/res.partner/read", true}, {V::V61, "/web/menu/load_needaction", false},
            {V::V61, "/web/dataset/resequence", false}, {V::V61, "/jsonrpc", false}, {V::V61, "/web/dataset", false},
            {V::V70, "/web/session/eval_domain_and_context", false}, {V::V70, "/web/view/load", false},
            {V::V70, "/web/listview/load", false}, {V::V70, "/web/searchview/load", false},
            {V::V70, "/web/dataset/get", false}, {V::V70, "/web/dataset/save", false}, {V::V70, "/web/dataset/create", false},
            {V::V70, "/web/dataset/default_get", false}, {V::V70, "/web/dataset/onchange", false},
            {V::V70, "/web/group/read", false}, {V::V70, "/web/menu/load", true}, {V::V70, "/web/menu/action", true},
            {V::V70, "/web/menu/load_needaction", true}, {V::V70, "/web/dataset/call_kw/res.partner/read", true},
            {V::V70, "/web/session/authenticate/extra", true}, {V::V70, "/jsonrpc", false},
            {V::V80, "/web/menu/load", false}, {V::V80, "/web/menu/action", false}, {V::V80, "/web/view/load", false},
            {V::V80, "/web/group/read", false}, {V::V80, "/web/dataset/save", false},
            {V::V80, "/web/session/eval_domain_and_context", false}, {V::V80, "/web/session/authenticate/extra", false},
            {V::V80, "/web/dataset/call_kw/ir.ui.menu/load_menus", true}, {V::V80, "/jsonrpc", true},
            {V::V80, "/web/webclient/version_info", true}, {V::V80, "/web/menu/load_needaction", true},
            {V::V80, "/web/dataset/search_read", true}, {V::V80, "/web/dataset/resequence", true}};
        // Names each row after its version and route, so a failure tells which pair broke.
        for (const auto& [v, route, exists] : rows)
            QTest::addRow("%s %s", qPrintable(FakeOdooServer::versionText(v)), route) << v << QString(route) << exists;
    }
    // Calls each route with no parameters of its own. Many existing routes then fail on a missing
    // argument, so existing means that the route was found and answered, not that the call
    // succeeded.
    void routeTable()
    {
        QFETCH(V, version);
        QFETCH(QString, route);
        QFETCH(bool, exists);
        Setup s = start(version);
        RawReply raw;
        const QJsonObject r = s.call(route, {}, &raw);
        // 8.0 reports an unknown route inside a JSON reply with HTTP status 200, so the status
        // cannot tell the two cases apart. The exception name in the error data does.
        const bool notFound8 = errorOf(r).value("data").toObject().value("name").toString() == "werkzeug.exceptions.NotFound";
        if (exists) {
            QCOMPARE(raw.status, 200);
            QVERIFY(!notFound8);
            // An envelope with just an id is accepted too, since a reply may carry neither result
            // nor error, as sessions80() sees for /web/session/check.
            QVERIFY(r.contains("result") || r.contains("error") || r.contains("id"));
            return;
        }
        if (version == V::V80) {
            QCOMPARE(raw.status, 200);
            QVERIFY(notFound8);
            // Code 200 marks an exception on the server and is unrelated to the HTTP status, which
            // happens to be 200 as well.
            QCOMPARE(errorOf(r).value("code").toInt(), 200);
            QCOMPARE(errorOf(r).value("message").toString(), QString("Odoo Server Error"));
            QCOMPARE(r.value("id").toString(), QString("r1"));
        } else {
            // 6.1 and 7.0 answer below the JSON layer, with a plain HTML page and a real 404.
            QCOMPARE(raw.status, 404);
            QVERIFY(raw.header("Content-Type").startsWith("text/html"));
            QVERIFY(raw.body.contains("<title>404 Not Found</title>"));
        }
    }

    // The expected keys are in alphabetical order because QJsonObject::keys() returns them sorted.
    // A key added to a row has to go in at its sorted place.
    void authenticateReply_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("6.1") << V::V61 << QStringList{"context", "db", "login", "openerp_entreprise", "session_id", "uid"};
        QTest::newRow("7.0") << V::V70 << QStringList{"db", "session_id", "uid", "user_context", "username"};
        QTest::newRow("8.0") << V::V80 << QStringList{"company_id", "db", "session_id", "uid", "user_context", "username"};
    }
    // Starts without signing in, so that the sign-in request is made here and its raw reply,
    // cookies included, can be looked at.
    void authenticateReply()
    {
        QFETCH(V, version);
        QFETCH(QStringList, keys);
        Setup s = start(version, false);
        RawReply raw;
        const QJsonObject r = s.client->call("/web/session/authenticate",
                                             {{"db", "testdb"}, {"login", "admin"}, {"password", "admin"}, {"base_location", "x"}}, &raw);
        const QJsonObject info = r.value("result").toObject();
        // Compares the complete list, so a key too many fails as well as a missing one.
        QCOMPARE(info.keys(), keys);
        QCOMPARE(info.value("uid").toInt(), 1);
        QCOMPARE(info.value("db").toString(), QString("testdb"));
        // The user's context has the same content in the three versions but sits under another key
        // on 6.1.
        const QJsonObject ctx = info.value(version == V::V61 ? "context" : "user_context").toObject();
        QCOMPARE(ctx, (QJsonObject{{"lang", "en_US"}, {"tz", "Europe/Brussels"}, {"uid", 1}}));
        // On 8.0 the session id in the reply and the cookie are one and the same. On 6.1 and 7.0
        // they are two things: the reply names the OpenERP session with 32 hex digits, and a
        // cookie of another name holds the HTTP session around it.
        if (version == V::V80) {
            QCOMPARE(info.value("company_id").toInt(), 1);
            QCOMPARE(raw.cookies().value("session_id"), info.value("session_id").toString());
        } else {
            QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(info.value("session_id").toString()).hasMatch());
            QVERIFY(raw.cookies().contains(version == V::V61 ? "httpsessionid" : "sid"));
        }

        // a wrong password is a normal reply with uid false
        FakeTestClient other(s.server->port());
        // A second client has its own cookies, so the refused sign-in cannot lean on the session
        // opened above.
        const QJsonObject bad = other.call("/web/session/authenticate", {{"db", "testdb"}, {"login", "admin"}, {"password", "nope"}})
                                    .value("result").toObject();
        // The comparison is strict about the type: a null or a 0 would not equal false.
        QCOMPARE(bad.value("uid"), QJsonValue(false));
        QCOMPARE(bad.value(version == V::V61 ? "context" : "user_context").toObject(), QJsonObject());
        // isNull() is true for a null value but not for a missing key, so company_id has to be
        // present in the refused reply.
        if (version == V::V80)
            QVERIFY(bad.value("company_id").isNull());
        // an unknown database is an error
        const QJsonObject nodb = other.call("/web/session/authenticate", {{"db", "other"}, {"login", "admin"}, {"password", "admin"}});
        // Unlike the wrong password, this comes back as an error envelope and not as a result with
        // uid false.
        QCOMPARE(errorOf(nodb).value("code").toInt(), 200);
    }

    // The wording of the message is what differs here; the error code is 100 in each version.
    void beforeSignIn_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("6.1") << V::V61 << "OpenERP Session Invalid";
        QTest::newRow("7.0") << V::V70 << "OpenERP Session Invalid";
        QTest::newRow("8.0") << V::V80 << "Odoo Session Expired";
    }
    // Checks what an anonymous client gets from routes that need a user, and that get_session_info
    // still answers it.
    void beforeSignIn()
    {
        QFETCH(V, version);
        QFETCH(QString, message);
        Setup s = start(version, false);
        for (const char* route : {"/web/session/check", "/web/dataset/search_read", "/web/session/modules"}) {
            QJsonObject params;
            // search_read needs a model. Without one the call could fail on the missing parameter,
            // with code 200 on 8.0 or 300 before it (see errorShapes), and would say nothing about
            // the session.
            if (QByteArray(route).contains("search_read"))
                params.insert("model", "res.partner");
            const QJsonObject e = errorOf(s.client->call(route, params));
            // Code 100 means that there is no valid session, as opposed to 200 for a server
            // exception and 300 for an error of the older web client layer.
            QCOMPARE(e.value("code").toInt(), 100);
            QCOMPARE(e.value("message").toString(), message);
            // 8.0 identifies the error by the exception's name, the older versions by a type word.
            if (version == V::V80)
                QCOMPARE(e.value("data").toObject().value("name").toString(), QString("openerp.http.SessionExpiredException"));
            else
                QCOMPARE(e.value("data").toObject().value("type").toString(), QString("session_invalid"));
        }
        // get_session_info needs no sign-in
        const QJsonObject info = s.client->call("/web/session/get_session_info", {}).value("result").toObject();
        // The anonymous uid is null on 8.0 and false before it. Both comparisons are strict, so a
        // client that tests for just one of the two can be caught out.
        if (version == V::V80)
            QVERIFY(info.value("uid").isNull());
        else
            QCOMPARE(info.value("uid"), QJsonValue(false));
    }

    // 8.0 has no row because it keeps sessions in another way; sessions80() covers it.
    void sessions61and70_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
    }
    // These versions have two layers: a cookie names the HTTP session, and the session_id
    // parameter picks one of the OpenERP sessions inside it. The test plays on the difference
    // between s.call(), which adds the parameter, and s.client->call(), which sends just the
    // cookie.
    void sessions61and70()
    {
        QFETCH(V, version);
        Setup s = start(version);
        const QString cookie = version == V::V61 ? "httpsessionid" : "sid";
        const QJsonObject ok = s.call("/web/dataset/search_read", {{"model", "res.partner"}, {"fields", QJsonArray{"name"}}});
        // The fixture has five active partners. contexts() counts a sixth one, which is archived.
        QCOMPARE(ok.value("result").toObject().value("length").toInt(), 5);
        // The separate list of ids beside the records is sent by 6.1 and not by 7.0.
        QCOMPARE(ok.value("result").toObject().contains("ids"), version == V::V61);
        // the session_id param selects the OpenERP session: without it, a fresh anonymous one
        QCOMPARE(errorOf(s.client->call("/web/session/check", {})).value("code").toInt(), 100);
        // the param alone is not enough: the HTTP session cookie holds it
        FakeTestClient noCookie(s.server->port());
        QCOMPARE(errorOf(noCookie.call("/web/session/check", {{"session_id", s.sessionId}})).value("code").toInt(), 100);
        // two OpenERP sessions inside one HTTP session
        const QString demo = signIn(*s.client, "demo", "demo");
        QVERIFY(demo != s.sessionId);
        QCOMPARE(s.client->call("/web/session/get_session_info", {{"session_id", demo}}).value("result").toObject().value("uid").toInt(), 2);
        QCOMPARE(s.call("/web/session/get_session_info", {}).value("result").toObject().value("uid").toInt(), 1);
        QCOMPARE(s.call("/web/session/check", {}).value("result"), QJsonValue(QJsonValue::Null));
        QVERIFY(s.call("/web/session/check", {}).contains("result")); // 6.1/7.0 send a null result
        if (version == V::V70) {
            // 7.0 also takes the sid from the query
            FakeTestClient query(s.server->port());
            // With the jar off no cookie is sent, so the sid in the URL is the only thing left
            // that can name the HTTP session. The session_id in params is still needed for the
            // inner one.
            query.useJar = false;
            // The envelope is written by hand because send() takes a raw body.
            const QJsonObject env{{"jsonrpc", "2.0"}, {"method", "call"}, {"id", 1},
                                  {"params", QJsonObject{{"session_id", s.sessionId}}}};
            const RawReply r = query.send("POST", ("/web/session/check?sid=" + s.client->cookies.value(cookie)).toUtf8(),
                                          QJsonDocument(env).toJson(), "application/json");
            QVERIFY(r.json().contains("result"));
        }
        // destroy drops the OpenERP session
        s.call("/web/session/destroy", {});
        QCOMPARE(errorOf(s.call("/web/session/check", {})).value("code").toInt(), 100);
    }

    // On 8.0 there is one session id, 40 hex digits long. It may come in the cookie, the query or
    // a header, but not in the JSON params.
    void sessions80()
    {
        Setup s = start(V::V80);
        const QString sid = s.client->cookies.value("session_id");
        QCOMPARE(sid, s.sessionId);
        QVERIFY(QRegularExpression("^[0-9a-f]{40}$").match(sid).hasMatch());
        // the cookie alone carries the session; check answers with neither result nor error
        RawReply raw;
        const QJsonObject check = s.client->call("/web/session/check", {}, &raw);
        // The envelope then holds no outcome at all, unlike 6.1 and 7.0, which send a null result.
        // Code that waits for a result key has to allow for this.
        QVERIFY(!check.contains("result") && !check.contains("error"));
        QCOMPARE(check.value("id").toString(), QString("r1"));
        // session_id in params is an unexpected argument
        const QJsonObject e = errorOf(s.client->call("/web/dataset/search_read", {{"model", "res.partner"}, {"session_id", sid}}));
        QCOMPARE(e.value("code").toInt(), 200);
        QCOMPARE(e.value("data").toObject().value("name").toString(), QString("exceptions.TypeError"));
        QVERIFY(e.value("data").toObject().value("message").toString().contains("unexpected keyword argument 'session_id'"));
        // ?session_id= and the header work without the cookie, and set no cookie
        FakeTestClient bare(s.server->port());
        // This client keeps and sends no cookies, so each request below stands on what its own URL
        // or headers carry.
        bare.useJar = false;
        const QJsonObject env{{"jsonrpc", "2.0"}, {"method", "call"}, {"id", 2}, {"params", QJsonObject{{"model", "res.partner"}}}};
        const QByteArray body = QJsonDocument(env).toJson();
        RawReply viaQuery = bare.send("POST", ("/web/dataset/search_read?session_id=" + sid).toUtf8(), body, "application/json");
        // The same five partners as the signed-in client sees, which shows that the user was
        // recognised and not merely that the route answered.
        QCOMPARE(viaQuery.json().value("result").toObject().value("length").toInt(), 5);
        QVERIFY(viaQuery.cookies().isEmpty());
        RawReply viaHeader = bare.send("POST", "/web/dataset/search_read", body, "application/json",
                                       {{"X-Openerp-Session-Id", sid.toLatin1()}});
        QCOMPARE(viaHeader.json().value("result").toObject().value("length").toInt(), 5);
        QVERIFY(viaHeader.cookies().isEmpty());
        // The counterpart of the two requests above: the same body with no session at all is
        // refused and gets a new session_id cookie. So it was the query and the header that made
        // the others work.
        RawReply none = bare.send("POST", "/web/dataset/search_read", body, "application/json");
        QCOMPARE(errorOf(none.json()).value("code").toInt(), 100);
        QVERIFY(none.cookies().contains("session_id"));
        // destroy logs out and rotates the sid
        s.client->call("/web/session/destroy", {});
        QVERIFY(s.client->cookies.value("session_id") != sid);
        RawReply old = bare.send("POST", ("/web/dataset/search_read?session_id=" + sid).toUtf8(), body, "application/json");
        QCOMPARE(errorOf(old.json()).value("code").toInt(), 100);
    }

    // Sends the same body under several content types. The order of the steps matters: the first
    // request has to go out before signIn(), since the same request gives another answer
    // afterwards.
    void contentType80()
    {
        Setup s = start(V::V80, false);
        const QByteArray body = R"({"jsonrpc":"2.0","method":"call","params":{"model":"res.partner"},"id":1})";
        RawReply r = s.client->send("POST", "/web/dataset/search_read", body, "text/plain");
        // An anonymous request that is not JSON is sent to the login page. The sign-in is asked
        // for before the mismatch of request types is noticed.
        QCOMPARE(r.status, 302);
        QVERIFY(r.header("Location").startsWith("/web/login?redirect="));
        signIn(*s.client);
        // Now that the session is valid, the same request gets as far as the type check and is
        // refused with 400.
        r = s.client->send("POST", "/web/dataset/search_read", body, "text/plain");
        QCOMPARE(r.status, 400);
        QVERIFY(r.body.contains("request of type 'json' but called with a request of type 'http'"));
        // With the right content type but a broken body, the reply is a plain 400 and no JSON
        // error envelope. 6.1 and 7.0 differ here, see badJson6170().
        r = s.client->send("POST", "/web/dataset/search_read", "{not json", "application/json");
        QCOMPARE(r.status, 400);
        QVERIFY(r.body.contains("Invalid JSON data"));
        // application/json-rpc counts as JSON just like application/json.
        r = s.client->send("POST", "/web/dataset/search_read", body, "application/json-rpc");
        QCOMPARE(r.json().value("result").toObject().value("length").toInt(), 5);
    }

    // A body that cannot be parsed still gets HTTP 200 with a JSON error on these versions, so a
    // client has to read the envelope to notice.
    void badJson6170()
    {
        // A failed check returns from the whole slot. If 6.1 fails, 7.0 is not run, and the
        // failure message does not name the version.
        for (V v : {V::V61, V::V70}) {
            Setup s = start(v, false);
            const RawReply r = s.client->send("POST", "/web/session/check", "{oops", "application/json");
            QCOMPARE(r.status, 200);
            const QJsonObject e = r.json();
            QVERIFY(!e.contains("id")); // the id is set only after the body parsed
            QCOMPARE(errorOf(e).value("code").toInt(), 300);
            QCOMPARE(errorOf(e).value("data").toObject().value("type").toString(), QString("client_exception"));
        }
    }

    // A non-literal is a domain or context sent as an object with a __ref key, for the server to
    // evaluate. The test covers the refusal on 7.0, the evaluation on 6.1 and a malformed one.
    void nonLiterals()
    {
        // 7.0 refuses them; the reply has no id
        Setup s7 = start(V::V70);
        // __contexts lists the parts to merge. The form is the one 6.1 evaluates further down, so
        // 7.0 refuses it for what it is and not for a mistake in it.
        const QJsonObject compound{{"__ref", "compound_context"}, {"__contexts", QJsonArray{QJsonObject{{"a", 1}}}}, {"__eval_context", QJsonValue()}};
        // context_id is the zero-based position of the context in args: args[0] is the list of ids
        // and args[1] the compound context.
        const QJsonObject r7 = s7.call("/web/dataset/call", {{"model", "res.partner"}, {"method", "name_get"},
                                                              {"args", QJsonArray{QJsonArray{1}, compound}}, {"context_id", 1}});
        QVERIFY(!r7.contains("id"));
        QCOMPARE(errorOf(r7).value("code").toInt(), 300);
        // 6.1 evaluates a compound context at context_id, on top of the session context
        Setup s6 = start(V::V61);
        QJsonObject seen;
        // The handler writes to a local of this test by reference, so it must not be called after
        // the test has returned. It reads args[1], the place where the client put the unevaluated
        // context, and finds the evaluated one there.
        s6.server->registerMethod("sale.order", "action_confirm", [&](FakeCall& c) {
            seen = c.args.at(1).toObject();
            return QJsonValue(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"view_mode", "form"}});
        });
        // Of the expected keys this sends just the active_ ones. The lang and uid found in seen
        // below must therefore come from the session's context.
        const QJsonObject cc{{"__ref", "compound_context"},
                             {"__contexts", QJsonArray{QJsonObject{{"active_id", 7}, {"active_ids", QJsonArray{7}}, {"active_model", "sale.order"}}}},
                             {"__eval_context", QJsonValue()}};
        const QJsonObject r6 = s6.call("/web/dataset/call_button", {{"model", "sale.order"}, {"method", "action_confirm"},
                                                                     {"domain_id", QJsonValue()}, {"context_id", 1},
                                                                     {"args", QJsonArray{QJsonArray{1}, cc}}});
        QCOMPARE(seen.value("active_id").toInt(), 7);
        QCOMPARE(seen.value("lang").toString(), QString("en_US"));
        QCOMPARE(seen.value("uid").toInt(), 1);
        // call_button wraps the cleaned action in {"result": ...} on 6.1
        const QJsonObject action = r6.value("result").toObject().value("result").toObject();
        // The handler returned view_mode "form" and no views. The list is built from the mode,
        // with false for the default view, and 6.1 adds a "page" entry beside "form".
        QCOMPARE(action.value("views").toArray(), (QJsonArray{QJsonArray{false, "form"}, QJsonArray{false, "page"}}));
        QCOMPARE(action.value("flags").toObject(), QJsonObject());
        // a key that a non-literal may not have
        const QJsonObject bad = s6.call("/web/dataset/call", {{"model", "res.partner"}, {"method", "name_get"},
                                                              {"args", QJsonArray{QJsonArray{1}, QJsonObject{{"__ref", "context"}, {"x", 1}}}}});
        QCOMPARE(errorOf(bad).value("code").toInt(), 300);
    }

    void methodContextPerVersion_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
        QTest::newRow("8.0") << V::V80;
    }
    void methodContextPerVersion()
    {
        // The context a button's method runs with: 6.1 evaluates the argument
        // at context_id over the session's context; 7.0 and 8.0 pass the
        // arguments on as they are, so the second argument is the context.
        // The request's own context does not reach it.
        QFETCH(V, version);
        Setup s = start(version);
        QJsonObject seen;
        // Records c.context, the context the server worked out, whereas nonLiterals() looks at the
        // raw argument. The return type is spelled out because the lambda would otherwise return a
        // bool, and false leaves call_button with no action to clean up.
        s.server->registerMethod("sale.order", "probe", [&](FakeCall& c) -> QJsonValue {
            seen = c.context;
            return false;
        });
        const QJsonObject active{{"active_id", 7}, {"active_ids", QJsonArray{7}}, {"active_model", "sale.order"}};
        // The same three values are sent in the form each version understands: a plain object for
        // 7.0 and 8.0, a compound context for 6.1.
        QJsonValue argument = active;
        if (version == V::V61)
            argument = QJsonObject{{"__ref", "compound_context"}, {"__contexts", QJsonArray{active}}, {"__eval_context", QJsonValue()}};
        // request_only marks the request's own context. If it turned up in seen, the two contexts
        // would have been mixed.
        QJsonObject params{{"model", "sale.order"}, {"method", "probe"}, {"domain_id", QJsonValue()}, {"context_id", 1},
                           {"args", QJsonArray{QJsonArray{1}, argument}}, {"context", QJsonObject{{"request_only", 1}}}};
        const QJsonObject reply = s.call("/web/dataset/call_button", params);
        // Prints the whole reply on failure. Without this, a refused call would just show up later
        // as an empty seen.
        QVERIFY2(!reply.contains("error"), qPrintable(QJsonDocument(reply).toJson()));
        // 7.0 and 8.0 expect exactly the three active_ keys. 6.1 expects six, as the session's
        // lang, tz and uid are merged in.
        QJsonObject expected = active;
        if (version == V::V61) {
            expected.insert("lang", "en_US");
            expected.insert("tz", "Europe/Brussels");
            expected.insert("uid", 1);
        }
        QCOMPARE(seen, expected);

        if (version != V::V61) {
            // Without a context argument the method gets none.
            params.insert("args", QJsonArray{QJsonArray{1}});
            // A marker that the handler has to overwrite. An empty object afterwards then means
            // that the method ran with no context, and not that it was never called.
            seen = {{"unset", true}};
            s.call("/web/dataset/call_button", params);
            QCOMPARE(seen, QJsonObject());

            // call_kw: the method's context is the context kwarg, not the request's.
            seen = {};
            // Two contexts go out in this request, one in kwargs and one beside it. Just the one
            // in kwargs may arrive, so seen is exactly the fr_FR object.
            s.call("/web/dataset/call_kw", {{"model", "sale.order"}, {"method", "probe"}, {"args", QJsonArray{QJsonArray{1}}},
                                            {"kwargs", QJsonObject{{"context", QJsonObject{{"lang", "fr_FR"}}}}},
                                            {"context", QJsonObject{{"request_only", 1}}}});
            QCOMPARE(seen, (QJsonObject{{"lang", "fr_FR"}}));
        }
    }

    void errorShapes_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
        QTest::newRow("8.0") << V::V80;
    }
    // Registers methods that throw the different kinds of fault and compares how each version puts
    // them into the reply. 8.0 spreads a fault over name, message, arguments and exception_type,
    // while 6.1 and 7.0 pack it into one fault_code string.
    void errorShapes()
    {
        QFETCH(V, version);
        Setup s = start(version);
        // The return type has to be given: a lambda that just throws would be deduced as void.
        s.server->registerMethod("sale.order", "raise_osv", [](FakeCall&) -> QJsonValue {
            throw FakeFault::exceptOsv("Error!", "You cannot confirm an empty order.");
        });
        s.server->registerMethod("sale.order", "raise_warning", [](FakeCall&) -> QJsonValue { throw FakeFault::warning("Check it"); });
        s.server->registerMethod("sale.order", "raise_denied", [](FakeCall&) -> QJsonValue { throw FakeFault::accessDenied(); });
        s.server->registerMethod("sale.order", "raise_value", [](FakeCall&) -> QJsonValue {
            throw FakeFault::exception("ValueError", "bad value");
        });
        // Calls a method with valid arguments, one id and no keywords, so that the error it
        // returns comes from the method or its lookup and not from a bad call.
        auto callKw = [&](const QString& model, const QString& method) {
            return errorOf(s.call("/web/dataset/call_kw", {{"model", model}, {"method", method}, {"args", QJsonArray{QJsonArray{1}}},
                                                           {"kwargs", QJsonObject()}}));
        };
        const bool v8 = version == V::V80;
        const QJsonObject osv = callKw("sale.order", "raise_osv");
        QCOMPARE(osv.value("code").toInt(), 200);
        const QJsonObject d = osv.value("data").toObject();
        if (v8) {
            QCOMPARE(osv.value("message").toString(), QString("Odoo Server Error"));
            // exception_type tells the kind of fault and name tells the class. They need not
            // match: except_osv is reported under the class except_orm.
            QCOMPARE(d.value("exception_type").toString(), QString("except_osv"));
            QCOMPARE(d.value("arguments").toArray(), (QJsonArray{"Error!", "You cannot confirm an empty order."}));
            QCOMPARE(d.value("name").toString(), QString("openerp.exceptions.except_orm"));
            // 8.0 joins title and text with a single newline. Compare the fault_code in the other
            // branch, which puts "warning -- " in front and a blank line in between.
            QCOMPARE(d.value("message").toString(), QString("Error!\nYou cannot confirm an empty order."));
            QVERIFY(d.contains("debug"));
            // The keys that the older versions use must be gone, since a client may tell the
            // versions apart by them.
            QVERIFY(!d.contains("fault_code") && !d.contains("type"));
            QCOMPARE(callKw("sale.order", "raise_warning").value("data").toObject().value("exception_type").toString(), QString("warning"));
            QCOMPARE(callKw("sale.order", "raise_denied").value("data").toObject().value("exception_type").toString(), QString("access_denied"));
            const QJsonObject value = callKw("sale.order", "raise_value").value("data").toObject();
            // The handler gave the bare name ValueError; the reply puts the module in front. An
            // ordinary exception has no exception_type, so its absence tells it from the faults
            // meant for the user.
            QCOMPARE(value.value("name").toString(), QString("exceptions.ValueError"));
            QVERIFY(!value.contains("exception_type"));
            // an unknown model, an unknown method, an underscore method
            QCOMPARE(callKw("no.model", "read").value("data").toObject().value("name").toString(), QString("exceptions.AttributeError"));
            QCOMPARE(callKw("sale.order", "nope").value("data").toObject().value("name").toString(), QString("exceptions.AttributeError"));
            // No method _private is registered, yet the error is the access message and not the
            // AttributeError of the unknown method above. The underscore is thus checked before
            // the lookup.
            const QJsonObject under = callKw("sale.order", "_private").value("data").toObject();
            QCOMPARE(under.value("message").toString(), QString("Access Denied: Underscore prefixed methods cannot be remotely called"));
        } else {
            QCOMPARE(osv.value("message").toString(), QString("OpenERP Server Error"));
            QCOMPARE(d.value("type").toString(), QString("server_exception"));
            // The fault becomes a single string: the word warning, " -- ", the title, a blank
            // line, then the text. A client splits it at these marks, so the exact newlines count.
            QCOMPARE(d.value("fault_code").toString(), QString("warning -- Error!\n\nYou cannot confirm an empty order."));
            QVERIFY(d.value("debug").toString().startsWith("Client "));
            // This fault was raised with a text and no title, so the word Warning fills the
            // title's place.
            QCOMPARE(callKw("sale.order", "raise_warning").value("data").toObject().value("fault_code").toString(),
                     QString("warning -- Warning\n\nCheck it"));
            // A denied access and an ordinary exception come without the "warning -- " prefix: the
            // first as a fixed word, the second as its bare message.
            QCOMPARE(callKw("sale.order", "raise_denied").value("data").toObject().value("fault_code").toString(), QString("AccessDenied"));
            QCOMPARE(callKw("sale.order", "raise_value").value("data").toObject().value("fault_code").toString(), QString("bad value"));
            QCOMPARE(callKw("no.model", "read").value("data").toObject().value("fault_code").toString(),
                     QString("warning -- Object Error\n\nObject no.model doesn't exist"));
            QVERIFY(callKw("sale.order", "_private").value("data").toObject().value("fault_code").toString().startsWith("warning -- Access Denied"));
            // a parameter the controller does not take: a web client error
            const QJsonObject web = errorOf(s.call("/web/session/check", {{"bogus", 1}}));
            QCOMPARE(web.value("code").toInt(), 300);
            QCOMPARE(web.value("message").toString(), QString("OpenERP WebClient Error"));
            QCOMPARE(web.value("data").toObject().value("type").toString(), QString("client_exception"));
        }
        // a missing parameter
        const QJsonObject missing = errorOf(s.call("/web/dataset/search_read", {}));
        // The missing argument is the model. 8.0 treats it like any exception on the server, while
        // the older versions report it from the web client layer.
        QCOMPARE(missing.value("code").toInt(), v8 ? 200 : 300);
    }

    // Runs the same ORM calls against the three versions, through call_kw both with and without
    // the model and method in the path.
    void callKw()
    {
        for (V v : {V::V61, V::V70, V::V80}) {
            // A new server per version, so the partner created further down does not carry over
            // into the next round.
            Setup s = start(v);
            // positional and keyword arguments as the old API takes them
            const QJsonValue read = s.result("/web/dataset/call_kw/res.partner/read",
                                             {{"model", "res.partner"}, {"method", "read"}, {"args", QJsonArray{QJsonArray{3}, QJsonArray{"name", "parent_id"}}},
                                              {"kwargs", QJsonObject()}});
            // The id is returned although it was not among the fields asked for, and an empty
            // many2one reads as false, not null.
            QCOMPARE(read.toArray().at(0).toObject(), (QJsonObject{{"id", 3}, {"name", "Camptocamp"}, {"parent_id", false}}));
            // args holds the positional arguments, so its one entry is the domain, and the domain
            // is itself a list of conditions; hence the three nested arrays. Ordering by id
            // downwards with limit 1 leaves the highest matching id, here 2.
            const QJsonValue search = s.result("/web/dataset/call_kw", {{"model", "res.partner"}, {"method", "search"},
                                                                        {"args", QJsonArray{QJsonArray{QJsonArray{"city", "=", "Wavre"}}}},
                                                                        {"kwargs", QJsonObject{{"order", "id desc"}, {"limit", 1}}}});
            QCOMPARE(search.toArray(), (QJsonArray{2}));
            const QJsonValue created = s.result("/web/dataset/call_kw", {{"model", "res.partner"}, {"method", "create"},
                                                                         {"args", QJsonArray{QJsonObject{{"name", "New"}}}}, {"kwargs", QJsonObject()}});
            // Looks in the store itself, so that an id returned without a record behind it would
            // fail.
            QVERIFY(s.server->store().exists("res.partner", created.toInt()));
            // an unexpected keyword argument of the method
            const QJsonObject e = errorOf(s.call("/web/dataset/call_kw", {{"model", "res.partner"}, {"method", "read"},
                                                                          {"args", QJsonArray{QJsonArray{1}}}, {"kwargs", QJsonObject{{"bogus", 1}}}}));
            // Code 200 in the three versions, as it is the method that objects. An unknown
            // parameter of the route itself gives 300 on 6.1 and 7.0, see errorShapes().
            QCOMPARE(e.value("code").toInt(), 200);
            // name_search: 8.0 takes the limit before the context
            const QJsonArray byName = s.result("/web/dataset/call_kw", {{"model", "res.partner"}, {"method", "name_search"},
                                                                        {"args", QJsonArray{"agro"}}, {"kwargs", QJsonObject{{"limit", 1}}}}).toArray();
            QCOMPARE(byName, (QJsonArray{QJsonArray{1, "Agrolait"}}));
        }
        // fields_view_get as the 7.0/8.0 list view loader sends it
        Setup s8 = start(V::V80);
        // The positional arguments are view id, view type, context and toolbar. View id false asks
        // for the default tree view, which the server resolves to 202, and the final true is why
        // the reply has a toolbar.
        const QJsonObject fvg = s8.result("/web/dataset/call_kw", {{"model", "sale.order"}, {"method", "fields_view_get"},
                                                                   {"args", QJsonArray{false, "tree", QJsonObject{{"lang", "en_US"}}, true}},
                                                                   {"kwargs", QJsonObject()}, {"context", false}}).toObject();
        QCOMPARE(fvg.value("view_id").toInt(), 202);
        QVERIFY(fvg.value("arch").toString().startsWith("<tree"));
        QVERIFY(fvg.contains("toolbar"));
    }

    // Each row gives the context that the method should see, as JSON text. It is parsed before the
    // comparison, so the order of the keys in the text does not matter.
    void contexts_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("expected");
        // The sent extra and the three keys of the session's context end up in one object.
        QTest::newRow("6.1 merges") << V::V61 << true << R"({"extra":1,"lang":"en_US","tz":"Europe/Brussels","uid":1})";
        QTest::newRow("6.1 none") << V::V61 << false << R"({"lang":"en_US","tz":"Europe/Brussels","uid":1})";
        // 7.0 and 8.0 call the method with the arguments alone: the request's
        // context, sent or the session's, does not reach it.
        QTest::newRow("7.0 sent, not passed") << V::V70 << true << R"({})";
        QTest::newRow("7.0 none") << V::V70 << false << R"({})";
        QTest::newRow("8.0 sent, not passed") << V::V80 << true << R"({})";
        QTest::newRow("8.0 session's, not passed") << V::V80 << false << R"({})";
    }
    void contexts()
    {
        QFETCH(V, version);
        QFETCH(bool, send);
        QFETCH(QString, expected);
        Setup s = start(version);
        // Returns the context it was given as its result, so the reply itself shows what reached
        // the method.
        s.server->registerMethod("res.partner", "whoami", [](FakeCall& c) { return QJsonValue(c.context); });
        QJsonObject params{{"model", "res.partner"}, {"method", "whoami"}, {"args", QJsonArray{QJsonArray{1}}}};
        if (send)
            params.insert("context", QJsonObject{{"extra", 1}});
        QCOMPARE(s.result("/web/dataset/call", params), parseJson(expected.toUtf8()));
        // the request context reaches the ORM: active_test false shows archived records
        QJsonObject sr{{"model", "res.partner"}, {"fields", QJsonArray{"name"}}, {"context", QJsonObject{{"active_test", false}}}};
        QCOMPARE(s.result("/web/dataset/search_read", sr).toObject().value("length").toInt(), 6);
    }

    // Checks how paging and length work together, on the four sale orders of the fixture.
    void searchRead()
    {
        Setup s6 = start(V::V61);
        const QJsonObject r6 = s6.result("/web/dataset/search_read", {{"model", "sale.order"}, {"fields", QJsonArray{"name"}},
                                                                      {"limit", 2}, {"offset", 0}, {"sort", ""}}).toObject();
        // The default order has the newest first, so a limit of 2 gives 4 and 3.
        QCOMPARE(r6.value("ids").toArray(), (QJsonArray{4, 3}));
        QCOMPARE(r6.value("length").toInt(), 4); // a full page counts all matches
        // Skipping three of 4, 3, 2, 1 leaves just record 1 on the page. The length is still 4,
        // the total, and not the one record returned.
        const QJsonObject last = s6.result("/web/dataset/search_read", {{"model", "sale.order"}, {"fields", QJsonArray{"id"}},
                                                                        {"limit", 3}, {"offset", 3}}).toObject();
        QCOMPARE(last.value("length").toInt(), 4);
        QCOMPARE(last.value("records").toArray(), (QJsonArray{QJsonObject{{"id", 1}}}));
        Setup s8 = start(V::V80);
        // An offset beyond the last of the four orders gives length 0 and not 4. The length can
        // thus not be relied on as a total when the page is empty.
        const QJsonObject empty = s8.result("/web/dataset/search_read", {{"model", "sale.order"}, {"offset", 10}, {"limit", 5}}).toObject();
        QCOMPARE(empty, (QJsonObject{{"length", 0}, {"records", QJsonArray()}}));
        // A many2one comes back as a pair of id and display name. A client that needs just the id
        // has to take the first element.
        const QJsonObject one = s8.result("/web/dataset/search_read", {{"model", "sale.order"}, {"fields", QJsonArray{"name", "partner_id"}},
                                                                       {"domain", QJsonArray{QJsonArray{"id", "=", 1}}}}).toObject();
        QCOMPARE(one.value("records").toArray().at(0).toObject(), (QJsonObject{{"id", 1}, {"name", "SO001"}, {"partner_id", QJsonArray{1, "Agrolait"}}}));
        QVERIFY(!one.contains("ids"));
    }

    // The steps run against one server and build on each other: order 1 is changed, order 4 is
    // deleted, and the group counts at the end depend on both that deletion and on no other order
    // having been added.
    void datasetRoutes61()
    {
        Setup s = start(V::V61);
        // get keeps the ids' order and drops the missing ones
        const QJsonArray got = s.result("/web/dataset/get", {{"model", "sale.order"}, {"ids", QJsonArray{3, 99, 1}}, {"fields", QJsonArray{"name"}}}).toArray();
        QCOMPARE(got, (QJsonArray{QJsonObject{{"id", 3}, {"name", "SO003"}}, QJsonObject{{"id", 1}, {"name", "SO001"}}}));
        // save and create wrap their result
        QCOMPARE(s.result("/web/dataset/save", {{"model", "sale.order"}, {"id", 1}, {"data", QJsonObject{{"note", "n"}}}}),
                 QJsonValue(QJsonObject{{"result", true}}));
        QCOMPARE(s.server->store().record("sale.order", 1).value("note").toString(), QString("n"));
        const QJsonObject created = s.result("/web/dataset/create", {{"model", "sale.order.line"},
                                                                     {"data", QJsonObject{{"name", "L"}, {"order_id", 2}}}}).toObject();
        QVERIFY(s.server->store().exists("sale.order.line", created.value("result").toInt()));
        // default_get with the request context's defaults
        QCOMPARE(s.result("/web/dataset/default_get", {{"model", "sale.order"}, {"fields", QJsonArray{"state", "partner_id"}},
                                                       {"context", QJsonObject{{"default_partner_id", 3}}}}),
                 QJsonValue(QJsonObject{{"state", "draft"}, {"partner_id", 3}}));
        // onchange: the handler's domains are parsed
        s.server->registerMethod("sale.order", "onchange_partner_id", [](FakeCall& c) {
            return QJsonValue(QJsonObject{{"value", QJsonObject{{"note", QStringLiteral("partner %1").arg(c.args.at(1).toInt())}}},
                                          {"domain", QJsonObject{{"user_id", "[('id','=',1)]"}, {"x", "[('id','=',uid)]"}}}});
        });
        const QJsonObject oc = s.result("/web/dataset/onchange", {{"model", "sale.order"}, {"method", "onchange_partner_id"},
                                                                  {"args", QJsonArray{QJsonArray{1}, 3}}}).toObject();
        QCOMPARE(oc.value("value").toObject().value("note").toString(), QString("partner 3"));
        // The first domain holds constants, so it can be turned into a real array. The second one
        // names uid and cannot, so it is sent as a reference object instead.
        QCOMPARE(oc.value("domain").toObject().value("user_id").toArray(), (QJsonArray{QJsonArray{"id", "=", 1}}));
        QCOMPARE(oc.value("domain").toObject().value("x").toObject().value("__ref").toString(), QString("domain"));
        // exec_workflow
        s.server->registerWorkflowSignal("sale.order", "order_confirm", [](FakeCall& c) {
            c.store.write("sale.order", {c.args.at(0).toInt()}, QJsonObject{{"state", "manual"}});
            return QJsonValue(true);
        });
        QCOMPARE(s.result("/web/dataset/exec_workflow", {{"model", "sale.order"}, {"id", 1}, {"signal", "order_confirm"}}),
                 QJsonValue(QJsonObject{{"result", true}}));
        QCOMPARE(s.server->store().record("sale.order", 1).value("state").toString(), QString("manual"));
        // unlink through /web/dataset/call as the client sends it
        QCOMPARE(s.result("/web/dataset/call", {{"model", "sale.order"}, {"method", "unlink"}, {"args", QJsonArray{QJsonArray{4}}}}), QJsonValue(true));
        QVERIFY(!s.server->store().exists("sale.order", 4));
        // name_get through /web/dataset/call with a context at context_id
        QCOMPARE(s.result("/web/dataset/call", {{"model", "sale.order"}, {"method", "name_get"}, {"domain_id", 0}, {"context_id", 1},
                                                {"args", QJsonArray{QJsonArray{2}, QJsonObject()}}}),
                 QJsonValue(QJsonArray{QJsonArray{2, "SO002"}}));
        // eval_domain_and_context
        const QJsonObject ev = s.result("/web/session/eval_domain_and_context",
                                        {{"contexts", QJsonArray{QJsonObject{{"a", 1}}, QJsonObject{{"group_by", "partner_id"}}}},
                                         {"domains", QJsonArray{QJsonArray{QJsonArray{"x", "=", 1}}, QJsonArray{QJsonArray{"y", "=", 2}}}},
                                         {"group_by_seq", QJsonArray{QJsonObject{{"group_by", "partner_id"}}, QJsonObject{{"group_by", QJsonArray{"state", "user_id"}}}}}}).toObject();
        QCOMPARE(ev.value("context").toObject().value("a").toInt(), 1);
        QCOMPARE(ev.value("context").toObject().value("lang").toString(), QString("en_US"));
        QCOMPARE(ev.value("domain").toArray(), parseJson(R"([["x","=",1],["y","=",2]])").toArray());
        QCOMPARE(ev.value("group_by").toArray(), (QJsonArray{"partner_id", "state", "user_id"}));
        // group/read
        const QJsonArray groups = s.result("/web/group/read", {{"model", "sale.order"}, {"fields", QJsonArray{"partner_id", "amount_total"}},
                                                               {"group_by_fields", QJsonArray{"partner_id"}}, {"domain", QJsonArray()}}).toArray();
        QCOMPARE(groups.size(), 2); // SO004 was deleted above
        QCOMPARE(groups.at(0).toObject().value("partner_id").toArray(), (QJsonArray{1, "Agrolait"}));
        // Three orders are left, two of them for Agrolait. The count is found under the name of
        // the grouped field with _count added.
        QCOMPARE(groups.at(0).toObject().value("partner_id_count").toInt(), 2);
        QVERIFY(groups.at(0).toObject().contains("__context"));
    }

    void actions_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
        QTest::newRow("8.0") << V::V80;
    }
    // Loads the same stored actions on each version. 6.1 wraps the action in another result and
    // evaluates its domain and context; 7.0 and 8.0 return it directly and leave both as strings
    // for the client.
    void actions()
    {
        QFETCH(V, version);
        Setup s = start(version);
        const QJsonValue r = s.result("/web/action/load", {{"action_id", 10}});
        const QJsonObject a = version == V::V61 ? r.toObject().value("result").toObject() : r.toObject();
        QCOMPARE(a.value("type").toString(), QString("ir.actions.act_window"));
        QCOMPARE(a.value("flags").toObject(), QJsonObject());
        // view_type is consumed while the views are worked out and must not be passed on.
        QVERIFY(!a.contains("view_type"));
        if (version == V::V61) {
            // The mode tree is called list in views. 6.1 adds a page view after form and leaves
            // view_mode as it was stored, while 7.0 and 8.0 rename it there too.
            QCOMPARE(a.value("views").toArray(), parseJson(R"([[false,"list"],[false,"form"],[false,"page"]])").toArray());
            QCOMPARE(a.value("view_mode").toString(), QString("tree,form"));
            QCOMPARE(a.value("domain").toArray(), parseJson(R"([["state","!=","cancel"]])").toArray());
            QCOMPARE(a.value("context").toObject(), (QJsonObject{{"default_state", "draft"}, {"search_default_my", 1}}));
        } else {
            QCOMPARE(a.value("views").toArray(), parseJson(R"([[false,"list"],[false,"form"]])").toArray());
            QCOMPARE(a.value("view_mode").toString(), QString("list,form"));
            QCOMPARE(a.value("domain").toString(), QString("[('state','!=','cancel')]"));
            QCOMPARE(a.value("context").toString(), QString("{'default_state': 'draft', 'search_default_my': 1}"));
        }
        // a single mode with a view id
        const QJsonValue r11 = s.result("/web/action/load", {{"action_id", 11}});
        const QJsonObject a11 = version == V::V61 ? r11.toObject().value("result").toObject() : r11.toObject();
        // view_id is a many2one and so a pair; the id is its first element.
        QCOMPARE(a11.value("view_id").toArray().at(0).toInt(), 204);
        if (version == V::V61) {
            // With a single mode, the action's own view id takes the place of false. On 6.1 the
            // added page entry gets the same id, as it shows the same form view.
            QCOMPARE(a11.value("views").toArray(), parseJson(R"([[204,"form"],[204,"page"]])").toArray());
            QCOMPARE(a11.value("context").toObject(), (QJsonObject{{"default_user_id", 1}}));
            // names the session cannot give fail the evaluation
            QCOMPARE(errorOf(s.call("/web/action/load", {{"action_id", 12}})).value("code").toInt(), 300);
        } else {
            QCOMPARE(a11.value("views").toArray(), parseJson(R"([[204,"form"]])").toArray());
        }
        // an action that does not exist
        const QJsonValue none = s.result("/web/action/load", {{"action_id", 999}});
        // A missing action is a normal reply holding false and not an error, so a client has to
        // test for it before reading any member.
        QCOMPARE(version == V::V61 ? none.toObject().value("result") : none, QJsonValue(false));
        // by xml id (7.0/8.0); an unknown one reads nothing
        if (version != V::V61) {
            // The external id is passed in the same action_id parameter as a string and resolves
            // to the action with id 10.
            QCOMPARE(s.result("/web/action/load", {{"action_id", "sale.action_orders"}}).toObject().value("id").toInt(), 10);
            QCOMPARE(s.result("/web/action/load", {{"action_id", "sale.nothing"}}), QJsonValue(false));
        }
        // a report action
        const QJsonValue rr = s.result("/web/action/load", {{"action_id", 30}});
        const QJsonObject report = version == V::V61 ? rr.toObject().value("result").toObject() : rr.toObject();
        QCOMPARE(report.value("report_name").toString(), QString("sale.order"));
        // Views are made for window actions; a report action has none.
        QVERIFY(!report.contains("views"));
    }

    void menus_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
        QTest::newRow("8.0") << V::V80;
    }
    // Fetches the menu tree in the way of each version and then checks the same structure for the
    // three of them.
    void menus()
    {
        QFETCH(V, version);
        Setup s = start(version);
        QJsonObject root;
        // The tree sits at another depth for each: 8.0 goes through the model's load_menus, 6.1
        // puts it under data, and 7.0 returns it directly. After this, root means the same in each
        // version.
        if (version == V::V80)
            root = s.result("/web/dataset/call_kw/ir.ui.menu/load_menus",
                            {{"model", "ir.ui.menu"}, {"method", "load_menus"}, {"args", QJsonObject()},
                             {"kwargs", QJsonObject{{"context", QJsonObject{{"lang", "en_US"}}}}}, {"context", QJsonObject{{"lang", "en_US"}}}}).toObject();
        else if (version == V::V61)
            root = s.result("/web/menu/load", {}).toObject().value("data").toObject();
        else
            root = s.result("/web/menu/load", {}).toObject();
        QCOMPARE(root.value("id"), QJsonValue(false));
        QCOMPARE(root.value("name").toString(), QString("root"));
        QCOMPARE(root.value("parent_id").toArray(), (QJsonArray{-1, ""}));
        const QJsonArray roots = root.value("children").toArray();
        QCOMPARE(roots.size(), 2);
        // Menus are ordered by their sequence and not by id, so Settings comes before Sales
        // although Sales has id 1.
        QCOMPARE(roots.at(0).toObject().value("name").toString(), QString("Settings")); // sequence 5
        const QJsonObject sales = roots.at(1).toObject();
        const QJsonArray kids = sales.value("children").toArray();
        QCOMPARE(kids.at(0).toObject().value("name").toString(), QString("Quotations"));
        QCOMPARE(kids.at(1).toObject().value("parent_id").toArray(), (QJsonArray{1, "Sales"}));
        QCOMPARE(kids.at(0).toObject().value("children").toArray(), QJsonArray());
        // A third level, which shows that the tree is built to its full depth and not just for the
        // direct children.
        QCOMPARE(kids.at(1).toObject().value("children").toArray().at(0).toObject().value("name").toString(), QString("Deep"));
        // On 6.1 the tree says nothing about actions, so the client asks for a menu's action when
        // it is opened. Later versions put it into the tree.
        if (version == V::V61) {
            QVERIFY(!sales.contains("action"));
            QVERIFY(!root.contains("all_menu_ids"));
            // the menu's window action
            const QJsonArray actions = s.result("/web/menu/action", {{"menu_id", 2}}).toObject().value("action").toArray();
            QCOMPARE(actions.size(), 1);
            QCOMPARE(actions.at(0).toArray().at(1).toString(), QString("Orders"));
            QCOMPARE(actions.at(0).toArray().at(2).toObject().value("views").toArray().size(), 3);
        } else {
            // A reference in the form model,id as one string. A menu without an action, such as
            // Sales, has false here.
            QCOMPARE(kids.at(1).toObject().value("action").toString(), QString("ir.actions.act_window,10"));
            QCOMPARE(sales.value("action"), QJsonValue(false));
            QList<int> all;
            for (const QJsonValue& v : root.value("all_menu_ids").toArray())
                all << v.toInt();
            // Sorted first because the test is about which ids are listed and makes no claim about
            // their order.
            std::sort(all.begin(), all.end());
            QCOMPARE(all, (QList<int>{1, 2, 3, 4, 5, 6}));
        }
    }

    // 6.1 sends a view's XML as nested objects of tag, attrs and children, and parses the domains
    // and contexts in it. The test reads such a tree and finally sends one of the returned domain
    // references back to the server.
    void views61()
    {
        Setup s = start(V::V61);
        const QJsonObject fvg = s.result("/web/view/load", {{"model", "sale.order"}, {"view_id", 201}, {"view_type", "form"},
                                                            {"toolbar", true}}).toObject();
        const QJsonObject arch = fvg.value("arch").toObject();
        QCOMPARE(arch.value("tag").toString(), QString("form"));
        QCOMPARE(arch.value("attrs").toObject().value("string").toString(), QString("Sales Order"));
        const QJsonArray children = arch.value("children").toArray();
        // A text node would not be an object. The fixed positions used below, such as
        // children.at(1), also rely on whitespace not being counted.
        for (const QJsonValue& c : children)
            QVERIFY(c.isObject()); // whitespace text is dropped
        const QJsonObject partner = children.at(1).toObject();
        // A domain of constants becomes an array, with Python's True as a JSON true. The original
        // text stays available under domain_string.
        QCOMPARE(partner.value("attrs").toObject().value("domain").toArray(), parseJson(R"([["customer","=",true]])").toArray());
        QCOMPARE(partner.value("attrs").toObject().value("domain_string").toString(), QString("[('customer','=',True)]"));
        QCOMPARE(partner.value("attrs").toObject().value("context").toObject(), (QJsonObject{{"search_default_customer", 1}}));
        // This domain needs a value that the view does not hold, so it is replaced by a reference
        // with an id of 12 hex digits. The client does not evaluate it but passes the object back
        // in a later request.
        const QJsonObject userDomain = children.at(2).toObject().value("attrs").toObject().value("domain").toObject();
        QCOMPARE(userDomain.value("__ref").toString(), QString("domain"));
        QVERIFY(QRegularExpression("^[0-9a-f]{12}$").match(userDomain.value("__id").toString()).hasMatch());
        const QJsonObject fields = fvg.value("fields").toObject();
        // The id field gets a type of its own, and the real one is kept in original_type.
        QCOMPARE(fields.value("id").toObject().value("type").toString(), QString("id"));
        QCOMPARE(fields.value("id").toObject().value("original_type").toString(), QString("integer"));
        // Views embedded in a one2many field are converted in the same way as the outer one.
        const QJsonObject sub = fields.value("order_line").toObject().value("views").toObject().value("tree").toObject();
        QCOMPARE(sub.value("arch").toObject().value("tag").toString(), QString("tree"));
        QCOMPARE(fvg.value("toolbar").toObject().value("print").toArray().size(), 2);
        // toolbar actions' contexts are parsed: "{'default_user_id': uid}" is no literal
        const QJsonObject tbAction = fvg.value("toolbar").toObject().value("action").toArray().at(0).toObject();
        QCOMPARE(tbAction.value("context").toObject().value("__ref").toString(), QString("context"));
        QCOMPARE(tbAction.value("string").toString(), QString("Quotation"));
        QCOMPARE(fvg.value("view_id").toInt(), 201);
        // the list view loader answers the same
        const QJsonObject list = s.result("/web/listview/load", {{"model", "sale.order"}, {"view_id", false}, {"view_type", "tree"},
                                                                 {"toolbar", false}}).toObject();
        QCOMPARE(list.value("arch").toObject().value("tag").toString(), QString("tree"));
        QVERIFY(!list.contains("toolbar"));
        // the search view, and its non-literal domain sent back for a read
        const QJsonObject search = s.result("/web/searchview/load", {{"model", "sale.order"}, {"view_id", false}}).toObject();
        const QJsonArray sk = search.value("fields_view").toObject().value("arch").toObject().value("children").toArray();
        // The filter's domain arrives as a reference, which is kept here for the read below.
        const QJsonObject myOrders = sk.at(1).toObject().value("attrs").toObject().value("domain").toObject();
        QCOMPARE(myOrders.value("__ref").toString(), QString("domain"));
        // self stands for what the user types, so this domain has no value yet. Its text is kept
        // under filter_domain_string.
        QCOMPARE(sk.at(3).toObject().value("attrs").toObject().value("filter_domain_string").toString(),
                 QString("['|',('name','ilike',self),('note','ilike',self)]"));
        // The reference is wrapped in a compound domain and sent in the same session. Getting
        // orders 3 and 1 out of four shows that the server found the domain behind the id and
        // evaluated it.
        const QJsonObject mine = s.result("/web/dataset/search_read", {{"model", "sale.order"}, {"fields", QJsonArray{"name"}},
                                                                       {"domain", QJsonObject{{"__ref", "compound_domain"},
                                                                                              {"__domains", QJsonArray{myOrders}},
                                                                                              {"__eval_context", QJsonValue()}}}}).toObject();
        QCOMPARE(mine.value("ids").toArray(), (QJsonArray{3, 1}));
    }

    void reports_data()
    {
        QTest::addColumn<V>("version");
        QTest::newRow("6.1") << V::V61;
        QTest::newRow("7.0") << V::V70;
        QTest::newRow("8.0") << V::V80;
    }
    // Posts report actions as a browser form would, since the route returns a file and not JSON.
    // The first action is reused with small changes for the failing cases, so each one differs in
    // a single point.
    void reports()
    {
        QFETCH(V, version);
        Setup s = start(version);
        // Sends a URL-encoded form through the signed-in client, so its cookie goes along in
        // addition to the session_id field.
        auto post = [&](const QJsonObject& action, const QByteArray& token, bool withSession = true) {
            // The JSON has to be percent-encoded: a bare & or % inside it would break the form
            // body apart or be decoded wrongly.
            QByteArray body = "action=" + QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(action).toJson(QJsonDocument::Compact)))
                + "&token=" + token;
            if (withSession)
                body += "&session_id=" + s.sessionId.toUtf8();
            return s.client->send("POST", "/web/report", body, "application/x-www-form-urlencoded");
        };
        // The stored action carries no ids. The records to print are given in its context, as
        // active_ids.
        QJsonObject action = s.server->store().action(30);
        action.insert("context", QJsonObject{{"model", "sale.order"}, {"id", 30}, {"active_id", 1}, {"active_ids", QJsonArray{1}}});
        RawReply r = post(action, "1234567890123");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/pdf"));
        QVERIFY(r.body.startsWith("%PDF"));
        QCOMPARE(r.header("Content-Length").toInt(), r.body.size());
        // The token sent with the form comes back in a cookie. A page cannot see when a download
        // is done, but it can wait for this cookie.
        QCOMPARE(r.cookies().value("fileToken"), QString("1234567890123"));
        const QByteArray disposition = r.header("Content-Disposition");
        // The file name takes a different form in each version: 6.1 sends it quoted, 7.0 in the
        // UTF-8 form of the header, both from the report's name. 8.0 uses the action's title, with
        // spaces encoded as %20 and the slash left as it is.
        if (version == V::V61)
            QCOMPARE(disposition, QByteArray("attachment; filename=\"sale.order.pdf\""));
        else if (version == V::V70)
            QCOMPARE(disposition, QByteArray("attachment; filename*=UTF-8''sale.order.pdf"));
        else
            QCOMPARE(disposition, QByteArray("attachment; filename*=UTF-8''Quotation%20/%20Order.pdf"));
        // a text report
        QJsonObject text = s.server->store().action(31);
        text.insert("context", QJsonObject{{"active_ids", QJsonArray{2}}});
        r = post(text, "1");
        QCOMPARE(r.header("Content-Type"), QByteArray("octet-stream"));
        // The one id in active_ids is 2, and the text shows just that order.
        QVERIFY(r.body.startsWith("Order label\nSales Order #2: SO002\n"));
        // active_model gives 6.1/7.0 a name from the records
        if (version != V::V80) {
            QJsonObject named = action;
            named.insert("context", QJsonObject{{"active_model", "sale.order"}, {"active_ids", QJsonArray{1, 2}}});
            r = post(named, "2");
            // The action's title is followed by the names of the printed records, joined with
            // hyphens, and the slash in the title becomes an underscore. Either spelling is
            // accepted, as the versions encode the header differently.
            QVERIFY(r.header("Content-Disposition").contains("Quotation _ Order-SO001-SO002.pdf")
                    || r.header("Content-Disposition").contains("Quotation%20_%20Order-SO001-SO002.pdf"));
        }
        // errors: HTTP 500 with the escaped JSON
        QJsonObject noIds = action;
        noIds.insert("context", QJsonObject{{"model", "sale.order"}});
        r = post(noIds, "3");
        if (version == V::V80) {
            QCOMPARE(r.status, 200); // 8.0 reads the ids with get(): no ids, an empty report
        } else {
            QCOMPARE(r.status, 500);
            // Accepts the error with its quotes escaped for HTML as well as plain, with or without
            // a space after the colon.
            QVERIFY(r.body.contains("&quot;code&quot;") || r.body.contains("\"code\": 300") || r.body.contains("\"code\":300"));
        }
        // An unknown report fails with 500 in each version, also on 8.0, where the missing ids
        // above did not.
        QJsonObject unknown = action;
        unknown.insert("report_name", "no.such.report");
        r = post(unknown, "4");
        QCOMPARE(r.status, 500);
        QVERIFY(r.body.contains("Internal Server Error"));
        // without a session
        FakeTestClient anonymous(s.server->port());
        const QByteArray body = "action=" + QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument(action).toJson())) + "&token=5";
        r = anonymous.send("POST", "/web/report", body, "application/x-www-form-urlencoded");
        if (version == V::V80) {
            QCOMPARE(r.status, 302);
            QVERIFY(r.header("Location").startsWith("/web/login?redirect="));
        } else {
            QCOMPARE(r.status, 500);
        }
        // The same action was printed above with a numeric token, so the token alone causes this
        // failure.
        if (version == V::V61) {
            // the token must be a number
            r = post(action, "abc");
            QCOMPARE(r.status, 500);
        }
        // multipart form data
        const QByteArray boundary = "XyZ";
        QByteArray mp;
        // Appends one form field to mp. The empty line ends the part's headers, and the line break
        // after the value belongs to the next boundary, not to the value.
        auto part = [&](const QByteArray& name, const QByteArray& value) {
            mp += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        };
        part("action", QJsonDocument(action).toJson(QJsonDocument::Compact));
        part("token", "77");
        // 8.0 finds the session by the cookie alone. The older versions also need the field to
        // pick the OpenERP session.
        if (version != V::V80)
            part("session_id", s.sessionId.toUtf8());
        mp += "--" + boundary + "--\r\n";
        r = s.client->send("POST", "/web/report", mp, "multipart/form-data; boundary=" + boundary);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cookies().value("fileToken"), QString("77"));
    }

    // Starts without a web session because /jsonrpc does not need one: the database and the
    // credentials are passed in args with each call.
    void jsonrpc80()
    {
        Setup s = start(V::V80, false);
        QCOMPARE(s.result("/jsonrpc", {{"service", "common"}, {"method", "login"}, {"args", QJsonArray{"testdb", "admin", "admin"}}}),
                 QJsonValue(1));
        // A wrong password makes login return false and not an error, whereas execute_kw below
        // raises access_denied for it.
        QCOMPARE(s.result("/jsonrpc", {{"service", "common"}, {"method", "login"}, {"args", QJsonArray{"testdb", "admin", "x"}}}),
                 QJsonValue(false));
        QCOMPARE(s.result("/jsonrpc", {{"service", "common"}, {"method", "version"}, {"args", QJsonArray()}}).toObject().value("server_serie").toString(),
                 QString("8.0"));
        // The args are database, uid, password, model, method, then the method's positional
        // arguments as a list and its keywords as an object. The domain is the first positional
        // argument, which accounts for the deep nesting.
        const QJsonArray rows = s.result("/jsonrpc", {{"service", "object"}, {"method", "execute_kw"},
                                                      {"args", QJsonArray{"testdb", 1, "admin", "res.partner", "search_read",
                                                                          QJsonArray{QJsonArray{QJsonArray{"id", "=", 3}}},
                                                                          QJsonObject{{"fields", QJsonArray{"name"}}}}}}).toArray();
        QCOMPARE(rows, (QJsonArray{QJsonObject{{"id", 3}, {"name", "Camptocamp"}}}));
        const QJsonObject denied = errorOf(s.client->call("/jsonrpc", {{"service", "object"}, {"method", "execute_kw"},
                                                                       {"args", QJsonArray{"testdb", 1, "bad", "res.partner", "read", QJsonArray{QJsonArray{1}}, QJsonObject()}}}));
        QCOMPARE(denied.value("data").toObject().value("exception_type").toString(), QString("access_denied"));
        const QJsonObject info = s.result("/web/webclient/version_info", {}).toObject();
        QCOMPARE(info.value("server_version_info").toArray(), (QJsonArray{8, 0, 0, "final", 0}));
        // 6.1's version_info
        Setup s6 = start(V::V61, false);
        // 6.1 sends a single version string and no version_info list. Like the 8.0 call above, it
        // works without a sign-in.
        QCOMPARE(s6.result("/web/webclient/version_info", {}), QJsonValue(QJsonObject{{"version", "6.1"}}));
    }

    // Each server is a temporary that lives until its comparison is done. start() signs in here,
    // because the route refuses an anonymous client with code 100 (see beforeSignIn). 6.1 leaves
    // web out of its list.
    void modules()
    {
        QCOMPARE(start(V::V61).result("/web/session/modules", {}), QJsonValue(QJsonArray{"sale"}));
        QCOMPARE(start(V::V70).result("/web/session/modules", {}), QJsonValue(QJsonArray{"web", "sale"}));
        QCOMPARE(start(V::V80).result("/web/session/modules", {}), QJsonValue(QJsonArray{"web", "sale"}));
    }
};

// Supplies main(), which runs the slots of the class. The class is declared in a .cpp file, so the
// generated moc code has to be included at the end, after the full declaration; without it the
// Q_OBJECT members have no definition.
QTEST_MAIN(TstFakeRoutes)
#include "tst_fake_routes.moc"
