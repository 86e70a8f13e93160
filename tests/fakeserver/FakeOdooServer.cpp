/*
 * Answers HTTP requests on the loopback interface the way a 6.1, 7.0 or 8.0 server would, with
 * m_store as its database and hooks to fake replies, delays and failures. Bytes from a socket
 * collect in its Connection; processBuffer cuts out one request at a time, handleRequest logs it
 * and picks a hook or dispatch, and sendReply writes the answer and frees the connection for the
 * next request. dispatch finds the route, sets up the session, checks the arguments and runs the
 * handler. A FakeFault thrown there becomes an error reply in the version's own format.
 * setupSession must run before the handler and finishSession after it.
 */
#include "FakeOdooServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

// State of one client connection, owned by m_connections under its socket. The socket is a
// QPointer, so it reads as null once Qt has deleted it. While busy is set, new bytes are only
// buffered; once closing is set, no further request is parsed.
struct FakeOdooServer::Connection
{
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    bool busy = false;   // a request is being answered (or never will be)
    bool closing = false;
};

// Accepts only the three exact texts, apart from white space around them. "8.0 " gives V80, while
// "8" or "8.0.1" gives nullopt.
std::optional<FakeOdooServer::Version> FakeOdooServer::versionFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("6.1"))
        return Version::V61;
    if (t == QLatin1String("7.0"))
        return Version::V70;
    if (t == QLatin1String("8.0"))
        return Version::V80;
    return std::nullopt;
}

QString FakeOdooServer::versionText(Version v)
{
    switch (v) {
    case Version::V61: return QStringLiteral("6.1");
    case Version::V70: return QStringLiteral("7.0");
    case Version::V80: return QStringLiteral("8.0");
    }
    // Reached only for a value outside the enumerators; the result is then a null string.
    return {};
}

FakeOdooServer::FakeOdooServer(Version v, QObject* parent)
    : QObject(parent), m_version(v), m_store(v)
{
    m_store.ensureBuiltinModels();
    // When a one2many or many2many command makes the store create, write or unlink a record, the
    // store asks this hook first. A handler from registerMethod then answers in place of the
    // store's own method. Returning false leaves the work to the store.
    m_store.setOverride([this](const QString& model, const QString& method, const QJsonArray& args,
                               const QJsonObject& context, QJsonValue* result) {
        // Must be built exactly as registerMethod builds its key: model, new line, method. The new
        // line keeps the two names apart, which a dot could not do, since model names contain
        // dots.
        auto handler = m_methods.constFind(model + QLatin1Char('\n') + method);
        if (handler == m_methods.constEnd())
            return false;
        // The handler gets the store by reference, so it can change records while the outer store
        // call is still running. The uid is whatever m_activeUid holds at that moment.
        FakeCall call{model, method, args, {}, context, m_activeUid, m_version, m_store};
        *result = handler.value()(call);
        return true;
    });
    connect(&m_server, &QTcpServer::newConnection, this, &FakeOdooServer::onNewConnection);
    buildRoutes();
}

FakeOdooServer::~FakeOdooServer()
{
    close();
}

bool FakeOdooServer::listen(quint16 port)
{
    // Binds to loopback only, so other machines cannot connect. With port 0 the system picks a
    // free port, which port() and baseUrl() report afterwards.
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeOdooServer::close()
{
    m_server.close();
    // The map is emptied before any socket is touched, so a delayed reply or other timer that
    // still fires looks up its socket, finds no Connection and does nothing.
    const auto conns = m_connections;
    m_connections.clear();
    for (auto it = conns.begin(); it != conns.end(); ++it) {
        if (it.value()->socket) {
            // abort() emits disconnected at once. Cutting the signals first keeps the handler from
            // onNewConnection out of the way, so the Connection is freed here and nowhere else.
            it.value()->socket->disconnect(this);
            it.value()->socket->abort();
            it.value()->socket->deleteLater();
        }
        delete it.value();
    }
}

quint16 FakeOdooServer::port() const
{
    return m_server.serverPort();
}

QUrl FakeOdooServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

// Adds a login for authenticateUser only. No res.users record is created in the store; without
// one, userContext falls back to its defaults.
void FakeOdooServer::addUser(int id, const QString& login, const QString& password)
{
    m_users.append({id, login, password});
}

void FakeOdooServer::registerMethod(const QString& model, const QString& method, MethodHandler handler)
{
    // A second registration for the same model and method replaces the first. The override set in
    // the constructor reads the same table, so the handler also sees calls nested in relation
    // commands.
    m_methods.insert(model + QLatin1Char('\n') + method, std::move(handler));
}

void FakeOdooServer::registerWorkflowSignal(const QString& model, const QString& signal, MethodHandler handler)
{
    m_signals.insert(model + QLatin1Char('\n') + signal, std::move(handler));
}

// --- hooks -------------------------------------------------------------------

void FakeOdooServer::setRouteHandler(const QString& route, RouteHandler handler)
{
    // The handler replaces dispatch entirely for matching paths: no route lookup, session set-up,
    // argument check or session cookie happens unless the handler does it itself. The route may be
    // a pattern ending in "*".
    m_routeHandlers.insert(route, std::move(handler));
}

void FakeOdooServer::clearRouteHandler(const QString& route)
{
    m_routeHandlers.remove(route);
}

void FakeOdooServer::setReplyDelay(const QString& route, int ms)
{
    // Zero or a negative delay removes the hook, so there is no way to store a delay that does
    // nothing.
    if (ms <= 0)
        m_delays.remove(route);
    else
        m_delays.insert(route, ms);
}

void FakeOdooServer::setFailure(const QString& route, Failure failure, int times)
{
    // A positive count is used up by matching requests, a negative one never runs out, and zero
    // removes the hook. With times 2, two requests fail and the third is answered normally.
    if (failure == Failure::None || times == 0)
        m_failures.remove(route);
    else
        m_failures.insert(route, {failure, times});
}

void FakeOdooServer::clearHooks()
{
    m_routeHandlers.clear();
    m_delays.clear();
    m_failures.clear();
}

QList<FakeRequestLogEntry> FakeOdooServer::requests(const QString& route) const
{
    QList<FakeRequestLogEntry> out;
    for (const FakeRequestLogEntry& e : m_log)
        if (routeMatches(route, e.route))
            out << e;
    return out;
}

bool FakeOdooServer::routeMatches(const QString& pattern, const QString& path) const
{
    if (pattern == QLatin1String("*"))
        return true;
    if (pattern.endsWith(QLatin1Char('*')))
        return path.startsWith(pattern.left(pattern.size() - 1));
    return pattern == path;
}

template<typename T>
std::optional<QString> FakeOdooServer::hookKey(const QHash<QString, T>& hooks, const QString& path) const
{
    if (hooks.contains(path))
        return path;
    std::optional<QString> best;
    qsizetype bestLength = -1;
    for (auto it = hooks.constBegin(); it != hooks.constEnd(); ++it) {
        if (!routeMatches(it.key(), path))
            continue;
        // The bare star counts as length 0, so any longer pattern beats it, yet it still beats the
        // starting value of -1 when nothing else matches.
        const qsizetype length = it.key() == QLatin1String("*") ? 0 : it.key().size();
        if (length > bestLength) {
            best = it.key();
            bestLength = length;
        }
    }
    return best;
}

// --- connections ---------------------------------------------------------------

void FakeOdooServer::onNewConnection()
{
    // One newConnection signal can stand for several waiting sockets, so the queue is drained each
    // time.
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        auto* c = new Connection;
        c->socket = s;
        m_connections.insert(s, c);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // the connection may be in use further up the stack (an abort() while
            // answering): free it once control is back in the event loop
            if (Connection* c = m_connections.take(s)) {
                // Stops a processBuffer loop further up the stack from parsing another request: it
                // still holds this pointer and tests closing before each round.
                c->closing = true;
                QTimer::singleShot(0, [c] { delete c; });
            }
            s->deleteLater();
        });
    }
}

void FakeOdooServer::onReadyRead(QTcpSocket* socket)
{
    // Null when the connection has already been taken out of the map, by a disconnect or by
    // close(). The remaining bytes are then of no interest.
    Connection* c = m_connections.value(socket);
    if (!c)
        return;
    c->buffer += socket->readAll();
    processBuffer(c);
}

// Starts requests strictly one after another. If a client sends two requests in a row and the
// first reply is delayed, the second stays in the buffer until sendReply clears busy, so replies
// leave in request order.
void FakeOdooServer::processBuffer(Connection* c)
{
    // Reading c again after handleRequest relies on the deferred delete in the disconnected
    // handler: an abort() inside the request must not free the Connection before this test.
    while (c->socket && !c->busy && !c->closing) {
        FakeHttpRequest req;
        QString error;
        const auto state = FakeHttpRequest::parse(c->buffer, req, &error);
        if (state == FakeHttpRequest::Parse::Incomplete)
            return;
        if (state == FakeHttpRequest::Parse::Bad) {
            // After bytes that cannot be parsed there is no telling where the next request starts,
            // so the connection ends with this reply instead of being kept alive.
            FakeHttpReply r = FakeHttpReply::html(400, "<h1>Bad Request</h1>");
            c->closing = true;
            c->socket->write(r.serialize(false));
            c->socket->disconnectFromHost();
            return;
        }
        // Must be set before the call, because an undelayed reply clears it inside handleRequest.
        // Set afterwards, it would stay on and block the connection for good.
        c->busy = true;
        handleRequest(c, req);
    }
}

// Logs the request, picks the failure, computes the reply and then sends it at once or after the
// delay. Failure, handler and delay are looked up separately, so one request can meet all three,
// each through a different pattern.
void FakeOdooServer::handleRequest(Connection* c, const FakeHttpRequest& req)
{
    FakeRequestLogEntry entry;
    entry.route = req.path;
    entry.method = req.method;
    entry.query = req.query;
    // Names are lower-cased in the log, so look up "content-type", not "Content-Type".
    for (const auto& [k, v] : req.headers)
        entry.headers.insert(QString::fromLatin1(k).toLower(), QString::fromUtf8(v));
    entry.cookies = req.cookies;
    // Form fields take precedence; only without them is the body tried as JSON. A body that is not
    // a JSON object leaves the JSON fields of the entry untouched but is logged all the same.
    if (!req.form.isEmpty()) {
        entry.params = req.form;
    } else {
        const QJsonDocument doc = QJsonDocument::fromJson(req.body);
        if (doc.isObject()) {
            entry.jsonParsed = true;
            entry.params = doc.object().value(QStringLiteral("params")).toObject();
            entry.id = doc.object().value(QStringLiteral("id"));
            entry.jsonMethod = doc.object().value(QStringLiteral("method")).toString();
        }
    }
    m_log.append(entry);
    // Sent before the hooks are consulted, so a directly connected slot can still set a failure,
    // handler or delay for this very request.
    emit requestReceived(entry);

    Failure failure = Failure::None;
    if (const auto key = hookKey(m_failures, req.path)) {
        // A reference into the table, so the countdown is stored. The failure is copied out first
        // because the last use removes the entry, after which the reference is dead.
        FailureHook& hook = m_failures[*key];
        failure = hook.failure;
        if (hook.times > 0 && --hook.times == 0)
            m_failures.remove(*key);
    }
    if (failure == Failure::NeverAnswer)
        return; // stays busy: later requests on this connection wait forever too

    const bool keepAlive = req.keepAlive();
    FakeHttpReply reply;
    // With DropBeforeReply no handler runs, so the request leaves the store and the sessions
    // unchanged. The other failures that reach this point let the handler do its work and only
    // spoil the reply, like a server whose answer is lost on the way.
    if (failure != Failure::DropBeforeReply) {
        if (const auto key = hookKey(m_routeHandlers, req.path)) {
            const RouteHandler handler = m_routeHandlers.value(*key); // a copy: the handler may change the hooks
            reply = handler(req);
        } else {
            reply = dispatch(req);
        }
    }
    const auto delayKey = hookKey(m_delays, req.path);
    // The handler has already run by now. A delay holds back only the answer, and changes to the
    // store are visible to other connections in the meantime.
    const int delay = delayKey ? m_delays.value(*delayKey) : 0;
    QPointer<QTcpSocket> socket = c->socket;
    if (delay > 0) {
        QTimer::singleShot(delay, this, [this, socket, reply, failure, keepAlive] {
            if (!socket)
                return;
            // The Connection is looked up again rather than captured, since the client may have
            // left during the delay and its Connection may be gone.
            if (Connection* conn = m_connections.value(socket.data()))
                sendReply(conn, reply, failure, keepAlive);
        });
    } else {
        sendReply(c, reply, failure, keepAlive);
    }
}

// Last step of each answered request: applies the chosen failure, writes the bytes and decides
// whether the connection lives on. Only the normal path clears busy; the two drop failures leave
// it set and end the connection.
void FakeOdooServer::sendReply(Connection* c, const FakeHttpReply& replyIn, Failure failure, bool keepAlive)
{
    QTcpSocket* s = c->socket;
    if (!s)
        return;
    if (failure == Failure::DropBeforeReply) {
        c->closing = true;
        s->abort();
        return;
    }
    FakeHttpReply reply = replyIn;
    if (failure == Failure::HtmlPage) {
        // Status 200 with an HTML body: a client that looks only at the status takes it for
        // success and then fails to parse the JSON. The reply the handler computed is discarded.
        reply = FakeHttpReply::html(200, "<!DOCTYPE html>\n<html><head><title>Proxy</title></head>"
                                         "<body><h1>Gateway</h1><p>The service is temporarily unavailable.</p></body></html>\n");
    } else if (failure == Failure::Http500) {
        reply = FakeHttpReply::html(500, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"
                                         "<title>500 Internal Server Error</title>\n<h1>Internal Server Error</h1>\n"
                                         "<p>The server encountered an internal error and was unable to complete your request.</p>\n");
    } else if (failure == Failure::TruncatedJson) {
        // The content is halved before it is serialised, so headers are written for the shortened
        // body: 101 bytes become 50. DropMidReply differs in that it cuts the finished byte
        // stream.
        if (!reply.raw.isEmpty())
            reply.raw = reply.raw.left(reply.raw.size() / 2);
        else
            reply.body = reply.body.left(reply.body.size() / 2);
    }
    if (failure == Failure::DropMidReply) {
        const QByteArray all = reply.serialize(keepAlive);
        // Position just after the blank line. If there is none, indexOf gives -1 and the sum is 3,
        // which the test below takes as "no headers" and sends half of everything. With 100 header
        // bytes and a 50-byte body, 125 bytes go out.
        const qsizetype headerEnd = all.indexOf("\r\n\r\n") + 4;
        s->write(all.left(headerEnd > 4 ? headerEnd + (all.size() - headerEnd) / 2 : all.size() / 2));
        s->flush();
        c->closing = true;
        // let the bytes leave before the reset
        QPointer<QTcpSocket> guard = s;
        QTimer::singleShot(20, this, [guard] {
            if (guard)
                guard->abort();
        });
        return;
    }
    // a raw reply may frame itself any way: the connection ends after it
    const bool keep = keepAlive && reply.raw.isEmpty() && reply.header("Connection").toLower() != "close";
    // Serialised with the final decision rather than the client's wish, so that the reply and the
    // treatment of the socket below agree.
    s->write(reply.serialize(keep));
    c->busy = false;
    if (!keep) {
        c->closing = true;
        s->disconnectFromHost();
        return;
    }
    // After a delayed reply no processBuffer loop is running and readyRead may not fire again, so
    // a request already waiting in the buffer would never be answered. The timer restarts parsing
    // from the event loop, which also keeps the stack flat.
    if (!c->buffer.isEmpty()) {
        QPointer<QTcpSocket> guard = s;
        QTimer::singleShot(0, this, [this, guard] {
            if (guard)
                if (Connection* conn = m_connections.value(guard.data()))
                    processBuffer(conn);
        });
    }
}

// --- errors ----------------------------------------------------------------------

QJsonObject FakeOdooServer::errorObject(const FakeFault& fault) const
{
    using K = FakeFault::Kind;
    const QString tb = fault.traceback();
    if (m_version == Version::V80) {
        QJsonObject data{{"name", fault.qualifiedName()}, {"debug", tb}, {"arguments", fault.arguments()}};
        // ustr(e) of an exception: its args joined by new lines ("Title\nmessage")
        data.insert(QStringLiteral("message"),
                    fault.kind == K::ExceptOsv ? fault.title + QLatin1Char('\n') + fault.message : fault.message);
        switch (fault.kind) {
        case K::ExceptOsv: data.insert(QStringLiteral("exception_type"), QStringLiteral("except_osv")); break;
        case K::Warning: data.insert(QStringLiteral("exception_type"), QStringLiteral("warning")); break;
        case K::AccessError: data.insert(QStringLiteral("exception_type"), QStringLiteral("access_error")); break;
        case K::AccessDenied: data.insert(QStringLiteral("exception_type"), QStringLiteral("access_denied")); break;
        // Other kinds get no exception_type at all, so a client must cope with the key being
        // absent.
        default: break;
        }
        if (fault.kind == K::SessionExpired)
            return {{"code", 100}, {"message", "Odoo Session Expired"}, {"data", data}};
        if (fault.kind == K::SessionInvalid)
            return {{"code", 100}, {"message", "Odoo Session Invalid"}, {"data", data}};
        return {{"code", 200}, {"message", "Odoo Server Error"}, {"data", data}};
    }
    if (fault.kind == K::SessionInvalid || fault.kind == K::SessionExpired)
        return {{"code", 100}, {"message", "OpenERP Session Invalid"},
                {"data", QJsonObject{{"type", "session_invalid"}, {"debug", tb}}}};
    if (fault.kind == K::WebException)
        return {{"code", 300}, {"message", "OpenERP WebClient Error"},
                {"data", QJsonObject{{"type", "client_exception"}, {"debug", QStringLiteral("Client ") + tb}}}};
    // For these kinds the text after "Server " stays empty in the debug field, and the user's
    // message travels in fault_code alone. Other faults carry their traceback there.
    const bool userError = fault.kind == K::ExceptOsv || fault.kind == K::Warning || fault.kind == K::AccessError;
    const QString faultString = userError ? QString() : tb;
    return {{"code", 200}, {"message", "OpenERP Server Error"},
            {"data", QJsonObject{{"type", "server_exception"}, {"fault_code", fault.faultCode()},
                                 {"debug", QStringLiteral("Client Traceback (most recent call last):\n  File \"http.py\", line 1, in dispatch\n\nServer ") + faultString}}}};
}

// Builds an error envelope straight from a request, without a Call. It reads the id from the body
// again, sends null if there is none, and touches no session, so no cookie is set.
FakeHttpReply FakeOdooServer::errorReply(const FakeHttpRequest& request, const FakeFault& fault) const
{
    const QJsonValue id = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("id"));
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", id.isUndefined() ? QJsonValue(QJsonValue::Null) : id},
                                           {"error", errorObject(fault)}});
}

// withId is false for 6.1 and 7.0 requests rejected before their envelope was accepted; the reply
// then has no id member at all, not a null one. Without a call the session is left alone and no
// cookie is added.
FakeHttpReply FakeOdooServer::jsonError(const QJsonValue& id, bool withId, const FakeFault& fault, Call* call)
{
    QJsonObject env{{"jsonrpc", "2.0"}, {"error", errorObject(fault)}};
    if (withId)
        env.insert(QStringLiteral("id"), id.isUndefined() ? QJsonValue(QJsonValue::Null) : id);
    FakeHttpReply r = FakeHttpReply::json(env);
    if (call)
        finishSession(*call, r);
    return r;
}

FakeHttpReply FakeOdooServer::jsonResult(const QJsonValue& id, const QJsonValue& result, Call& call)
{
    QJsonObject env{{"jsonrpc", "2.0"}, {"id", id.isUndefined() ? QJsonValue(QJsonValue::Null) : id}};
    if (m_version == Version::V80) {
        // 8.0 leaves the result member out when a method returns nothing, so the envelope holds
        // neither result nor error. The older versions send an explicit null.
        if (!result.isNull() && !result.isUndefined())
            env.insert(QStringLiteral("result"), result);
    } else {
        env.insert(QStringLiteral("result"), result.isUndefined() ? QJsonValue(QJsonValue::Null) : result);
    }
    FakeHttpReply r = FakeHttpReply::json(env);
    finishSession(call, r);
    return r;
}

// Only 8.0 looks at the content type here: a JSON request gets a JSON error with HTTP status 200
// in its place where a browser gets the 404 page. No session is set up on this path, so no cookie
// is sent.
FakeHttpReply FakeOdooServer::notFound(const FakeHttpRequest& req)
{
    if (m_version == Version::V80) {
        const QString ct = req.contentType();
        if (ct == QLatin1String("application/json") || ct == QLatin1String("application/json-rpc")) {
            const QJsonDocument doc = QJsonDocument::fromJson(req.body);
            FakeFault f = FakeFault::exception(QStringLiteral("werkzeug.exceptions.NotFound"),
                                               QStringLiteral("404: Not Found"));
            QJsonObject err = errorObject(f);
            QJsonObject data = err.value(QStringLiteral("data")).toObject();
            // The arguments that errorObject took from the fault are replaced by an empty list;
            // the text "404: Not Found" stays in the message.
            data.insert(QStringLiteral("arguments"), QJsonArray());
            err.insert(QStringLiteral("data"), data);
            QJsonObject env{{"jsonrpc", "2.0"}, {"id", doc.object().value(QStringLiteral("id")).isUndefined()
                                                           ? QJsonValue(QJsonValue::Null) : doc.object().value(QStringLiteral("id"))},
                            {"error", err}};
            return FakeHttpReply::json(env);
        }
    }
    return FakeHttpReply::html(404,
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"
        "<title>404 Not Found</title>\n"
        "<h1>Not Found</h1>\n"
        "<p>The requested URL was not found on the server.</p>"
        "<p>If you entered the URL manually please check your spelling and try again.</p>\n");
}

// --- sessions ----------------------------------------------------------------------

QString FakeOdooServer::newSessionKey() const
{
    // 20 bytes give 40 lower-case hex digits, the length and alphabet that setupSession demands of
    // an 8.0 key. Changing one without the other would make it discard its own keys.
    QByteArray bytes(20, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// Finds or creates the session and points call.session at it. 8.0 has one level, from key to
// session. 6.1 and 7.0 have two: a cookie names the HTTP session, and the session_id parameter
// picks one of the sessions inside it. Two clients with one cookie can thus be signed in
// separately.
void FakeOdooServer::setupSession(Call& call, const FakeHttpRequest& req)
{
    if (m_version == Version::V80) {
        QString sid = req.query.queryItemValue(QStringLiteral("session_id"));
        // The query comes first, then the header, then the cookie. A key from the first two marks
        // the session as explicit, and finishSession then sends no cookie.
        call.explicitSession = true;
        if (sid.isEmpty())
            sid = QString::fromLatin1(req.header("X-Openerp-Session-Id"));
        if (sid.isEmpty()) {
            sid = req.cookies.value(QStringLiteral("session_id"));
            call.explicitSession = false;
        }
        static const QRegularExpression validKey(QStringLiteral("^[a-f0-9]{40}$"));
        if (sid.isEmpty() || !validKey.match(sid).hasMatch())
            sid = newSessionKey();
        if (!m_sessions.contains(sid)) {
            OeSession s;
            // A fresh 8.0 session reports null for uid, while the older versions report false.
            // Neither is a number, so the isDouble() tests treat both as signed out.
            s.uid = QJsonValue(QJsonValue::Null);
            s.db = QJsonValue(QJsonValue::Null);
            s.login = QJsonValue(QJsonValue::Null);
            m_sessions.insert(sid, s);
        }
        call.sessionKey = sid;
        // Points into the container itself, so changes made by a handler are kept. Removing the
        // entry invalidates the pointer, which is why finishSession sets it anew after a rotation.
        call.session = &m_sessions[sid];
        return;
    }
    const QString cookieName = m_version == Version::V61 ? QStringLiteral("httpsessionid") : QStringLiteral("sid");
    QString httpSid = req.cookies.value(cookieName);
    if (httpSid.isEmpty() && m_version == Version::V70)
        httpSid = req.query.queryItemValue(QStringLiteral("sid"));
    if (httpSid.isEmpty() || !m_httpSessions.contains(httpSid)) {
        if (httpSid.isEmpty())
            httpSid = newSessionKey();
        // An unknown key sent by the client is adopted, not replaced, so an old cookie goes on
        // working with an empty HTTP session behind it.
        m_httpSessions.insert(httpSid, {});
    }
    call.httpSid = httpSid;
    QString key = call.params.value(QStringLiteral("session_id")).toString();
    // Handlers do not declare session_id as an argument, so bindParams would reject it if it
    // stayed. This is why the session is set up before the parameters are bound.
    call.params.remove(QStringLiteral("session_id"));
    if (key.isEmpty())
        key = QUuid::createUuid().toString(QUuid::Id128);
    auto& oe = m_httpSessions[httpSid];
    if (!oe.contains(key)) {
        OeSession s;
        s.uid = false;
        oe.insert(key, s);
    }
    call.sessionKey = key;
    call.session = &oe[key];
}

// Closes the request's use of its session: moves or removes it, adds the cookies and clears the
// pointer. It runs once on each path that has a Call, error replies included, so cookies also
// reach a client whose call failed.
void FakeOdooServer::finishSession(Call& call, FakeHttpReply& reply)
{
    if (m_version == Version::V80) {
        if (call.rotate && m_sessions.contains(call.sessionKey)) {
            // The same session data moves to a new key, so the old key no longer leads to it. The
            // move waits until the handler is done, because the handler works through a pointer to
            // the old entry.
            OeSession s = m_sessions.take(call.sessionKey);
            call.sessionKey = newSessionKey();
            m_sessions.insert(call.sessionKey, s);
            call.session = &m_sessions[call.sessionKey];
        }
        if (!call.explicitSession && !call.sessionKey.isEmpty())
            reply.setCookie(QStringLiteral("session_id"), call.sessionKey,
                            QStringLiteral("Expires=%1; Max-Age=7776000; Path=/")
                                .arg(QDateTime::currentDateTimeUtc().addDays(90)
                                         .toString(QStringLiteral("ddd, dd-MMM-yyyy HH:mm:ss 'GMT'"))));
    } else if (!call.httpSid.isEmpty()) {
        // The flag only marks the session, and the removal happens here, so the handler could read
        // and write it to the end. The HTTP session around it stays, and its cookie is sent again.
        if (call.session && call.session->suicide)
            m_httpSessions[call.httpSid].remove(call.sessionKey);
        reply.setCookie(m_version == Version::V61 ? QStringLiteral("httpsessionid") : QStringLiteral("sid"),
                        call.httpSid);
    }
    for (const auto& [name, value] : call.extraCookies)
        reply.setCookie(name, value);
    call.session = nullptr;
}

// Throws unless the session holds a uid above zero; null, false and 0 all count as signed out. The
// dispatchers consult authUser in 8.0 mode only, so for 6.1 and 7.0 the check happens where a
// handler asks for it.
void FakeOdooServer::requireSession(Call& call) const
{
    const QJsonValue uid = call.session ? call.session->uid : QJsonValue();
    if (uid.isDouble() && uid.toInt() > 0)
        return;
    if (m_version == Version::V80)
        throw FakeFault(FakeFault::Kind::SessionExpired, QStringLiteral("Session expired"));
    throw FakeFault(FakeFault::Kind::SessionInvalid, QStringLiteral("Session is not valid"));
}

// Wrong credentials give 0, which is no valid uid, but an unknown database throws, so callers must
// expect both. An empty login never matches, even if such a user was added.
int FakeOdooServer::authenticateUser(const QString& db, const QString& login, const QString& password) const
{
    if (db != m_dbName) {
        throw FakeFault::exception(QStringLiteral("psycopg2.OperationalError"),
                                   QStringLiteral("FATAL:  database \"%1\" does not exist\n").arg(db));
    }
    for (const User& u : m_users)
        if (u.login == login && u.password == password && !login.isEmpty())
            return u.id;
    return 0;
}

QJsonObject FakeOdooServer::userContext(int uid) const
{
    // A user without a res.users record gives an empty object, which leads to en_US and a false
    // time zone below.
    const QJsonObject user = m_store.record(QStringLiteral("res.users"), uid);
    QString lang = user.value(QStringLiteral("lang")).toString();
    if (lang.isEmpty())
        lang = QStringLiteral("en_US");
    else if (lang == QLatin1String("ar_AR"))
        lang = QStringLiteral("ar");
    // Anything but a text, including an absent field, becomes false, the way these servers express
    // an empty value.
    const QJsonValue tz = user.value(QStringLiteral("tz")).isString() ? user.value(QStringLiteral("tz")) : QJsonValue(false);
    return QJsonObject{{"lang", lang}, {"tz", tz}, {"uid", uid}};
}

QJsonObject FakeOdooServer::sessionInfo(Call& call)
{
    // Requires a session, so it can be called only between setupSession and finishSession. The uid
    // and db go out as stored, null or false included, while the context is emptied unless someone
    // is signed in.
    OeSession& s = *call.session;
    const bool signedIn = s.uid.isDouble() && s.uid.toInt() > 0;
    QJsonObject info{{"session_id", call.sessionKey}, {"uid", s.uid}, {"db", s.db}};
    switch (m_version) {
    case Version::V61:
        info.insert(QStringLiteral("context"), signedIn ? s.context : QJsonObject());
        info.insert(QStringLiteral("login"), s.login);
        info.insert(QStringLiteral("openerp_entreprise"), false);
        break;
    case Version::V70:
        info.insert(QStringLiteral("user_context"), signedIn ? s.context : QJsonObject());
        info.insert(QStringLiteral("username"), s.login);
        break;
    case Version::V80: {
        info.insert(QStringLiteral("user_context"), signedIn ? s.context : QJsonObject());
        info.insert(QStringLiteral("username"), s.login);
        QJsonValue company(QJsonValue::Null);
        if (signedIn) {
            const QJsonValue c = m_store.record(QStringLiteral("res.users"), s.uid.toInt()).value(QStringLiteral("company_id"));
            // A many2one may be stored as a plain id or as a pair: 3 and [3, "Name"] both give 3.
            // A signed-in user without a company gets false, and a signed-out session keeps null.
            company = c.isDouble() ? c : (c.isArray() ? c.toArray().at(0) : QJsonValue(false));
        }
        info.insert(QStringLiteral("company_id"), company);
        break;
    }
    }
    return info;
}

// --- dispatch ---------------------------------------------------------------------

const FakeOdooServer::Route* FakeOdooServer::findRoute(const QString& path, QString* matched) const
{
    if (m_version == Version::V80) {
        auto it = m_routes.constFind(path);
        if (it != m_routes.constEnd()) {
            *matched = path;
            return &it.value();
        }
        // The prefix is 21 characters long, so the size test demands something after the last
        // slash: ".../call_kw/res.partner/read" is served by the call_kw route, ".../call_kw/"
        // alone is not found.
        if (path.startsWith(QLatin1String("/web/dataset/call_kw/")) && path.size() > 21) {
            *matched = QStringLiteral("/web/dataset/call_kw");
            auto kw = m_routes.constFind(QStringLiteral("/web/dataset/call_kw"));
            return kw == m_routes.constEnd() ? nullptr : &kw.value();
        }
        return nullptr;
    }
    // 6.1/7.0 find_handler: the controller path plus one method segment; the rest is ignored
    QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Tries the longest path first and drops one segment per round. "/web/dataset/call_kw/a/b"
    // fails with five and four segments and matches with three. Empty segments were skipped, so
    // double or trailing slashes make no difference, and "/" alone matches nothing.
    for (qsizetype n = segments.size(); n >= 1; --n) {
        const QString candidate = QLatin1Char('/') + segments.mid(0, n).join(QLatin1Char('/'));
        auto it = m_routes.constFind(candidate);
        if (it != m_routes.constEnd()) {
            *matched = candidate;
            return &it.value();
        }
    }
    return nullptr;
}

FakeHttpReply FakeOdooServer::dispatch(const FakeHttpRequest& req)
{
    QString matched;
    const Route* route = findRoute(req.path, &matched);
    if (!route)
        return notFound(req);
    if (route->http)
        return dispatchHttp(req, *route, matched);
    return dispatchJson(req, *route, matched);
}

// Checks names only, not value types, and words its errors as Python does for a bad call. Unknown
// names are reported before missing ones. Parameters handled elsewhere, such as session_id, must
// be removed first.
void FakeOdooServer::bindParams(const Route& route, const QJsonObject& params) const
{
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (!route.required.contains(it.key()) && !route.optional.contains(it.key()))
            throw FakeFault::webException(QStringLiteral("TypeError"),
                                          QStringLiteral("%1() got an unexpected keyword argument '%2'")
                                              .arg(route.function, it.key()));
    }
    int given = 0;
    bool missing = false;
    for (const QString& p : route.required) {
        if (params.contains(p))
            ++given;
        else
            missing = true;
    }
    if (missing) {
        // Python counts the implicit arguments too. If two of three required arguments are sent
        // and none is optional, 8.0 says "takes exactly 4 arguments (3 given)", and the older
        // versions say 5 and 4. Optional ones that were sent are not counted.
        const int self = m_version == Version::V80 ? 1 : 2; // self (and req)
        throw FakeFault::webException(
            QStringLiteral("TypeError"),
            QStringLiteral("%1() takes %2 %3 arguments (%4 given)")
                .arg(route.function, route.optional.isEmpty() ? QStringLiteral("exactly") : QStringLiteral("at least"))
                .arg(route.required.size() + self)
                .arg(given + self));
    }
}

// Looks for a "__ref" key at any depth, in objects and lists alike. 7.0 uses it to refuse the
// whole request.
static bool containsNonLiteral(const QJsonValue& v)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("__ref")))
            return true;
        for (auto it = o.begin(); it != o.end(); ++it)
            if (containsNonLiteral(it.value()))
                return true;
    } else if (v.isArray()) {
        for (const QJsonValue& x : v.toArray())
            if (containsNonLiteral(x))
                return true;
    }
    return false;
}

// Returns the first key that is not allowed beside "__ref", or an empty text. Objects without
// "__ref" may have any keys, but their values are still searched: {"a": {"__ref": "domain", "x":
// 1}} gives "x".
static QString badNonLiteralKey(const QJsonValue& v)
{
    static const QStringList allowed = {QStringLiteral("__ref"), QStringLiteral("__id"), QStringLiteral("__domains"),
                                        QStringLiteral("__contexts"), QStringLiteral("__eval_context"),
                                        QStringLiteral("own_values")};
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("__ref")))
            for (auto it = o.begin(); it != o.end(); ++it)
                if (!allowed.contains(it.key()))
                    return it.key();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString k = badNonLiteralKey(it.value());
            if (!k.isEmpty())
                return k;
        }
    } else if (v.isArray()) {
        for (const QJsonValue& x : v.toArray()) {
            const QString k = badNonLiteralKey(x);
            if (!k.isEmpty())
                return k;
        }
    }
    return {};
}

// Runs a JSON route. The two halves differ in order: 8.0 sets up the session first, so even a
// refused request carries its cookie, while 6.1 and 7.0 need the parsed body first, because the
// session key is among the parameters.
FakeHttpReply FakeOdooServer::dispatchJson(const FakeHttpRequest& req, const Route& route, const QString& path)
{
    Q_UNUSED(path);
    Call call;
    call.http = &req;
    if (m_version == Version::V80) {
        const QString ct = req.contentType();
        const bool json = ct == QLatin1String("application/json") || ct == QLatin1String("application/json-rpc");
        setupSession(call, req);
        if (!json) {
            // an HTTP request on a type='json' route
            if (route.authUser && !(call.session->uid.isDouble() && call.session->uid.toInt() > 0)) {
                FakeHttpReply r;
                r.status = 302;
                r.setHeader("Content-Type", "text/html; charset=utf-8");
                // The whole original address, query included, is percent-encoded into one value;
                // otherwise its own "&" and "=" would be read as part of the login address.
                const QString target = QStringLiteral("/web/login?redirect=")
                    + QString::fromLatin1(QUrl::toPercentEncoding(baseUrl().toString() + QString::fromUtf8(req.target)));
                r.setHeader("Location", target.toUtf8());
                r.body = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<title>Redirecting...</title>\n"
                         "<h1>Redirecting...</h1>\n";
                finishSession(call, r);
                return r;
            }
            FakeHttpReply r = FakeHttpReply::html(400,
                "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<title>400 Bad Request</title>\n"
                "<h1>Bad Request</h1>\n<p>" + QStringLiteral("%1, %2: Function declared as capable of handling request of type 'json' but called with a request of type 'http'")
                    .arg(route.function, req.path).toHtmlEscaped().toUtf8() + "</p>\n");
            finishSession(call, r);
            return r;
        }
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(req.body, &perr);
        if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
            FakeHttpReply r = FakeHttpReply::html(400,
                "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<title>400 Bad Request</title>\n"
                "<h1>Bad Request</h1>\n<p>Invalid JSON data: " + QString::fromUtf8(req.body.left(200)).toHtmlEscaped().toUtf8() + "</p>\n");
            finishSession(call, r);
            return r;
        }
        const QJsonObject envelope = doc.object();
        call.id = envelope.value(QStringLiteral("id"));
        call.params = envelope.value(QStringLiteral("params")).toObject();
        // Taken out before bindParams, which would not know it. A context in the request replaces
        // the session's context completely, with no merging; one that is not an object counts as
        // empty.
        if (call.params.contains(QStringLiteral("context"))) {
            const QJsonValue c = call.params.take(QStringLiteral("context"));
            call.context = c.toObject();
        } else {
            call.context = call.session->context;
        }
        try {
            // Comes before the argument check, so a signed-out client gets the session error even
            // when its arguments are wrong too.
            if (route.authUser)
                requireSession(call);
            bindParams(route, call.params);
            const QJsonValue result = route.json(call);
            return jsonResult(call.id, result, call);
        } catch (const FakeFault& f) {
            // bindParams throws the client kind of fault, which has a form of its own only in 6.1
            // and 7.0. For 8.0 it is turned into an ordinary exception, on a copy because the
            // caught fault is const.
            FakeFault fault = f;
            if (fault.kind == FakeFault::Kind::WebException)
                fault.kind = FakeFault::Kind::Exception;
            return jsonError(call.id, true, fault, &call);
        }
    }

    // 6.1 / 7.0
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(req.body, &perr);
    if (perr.error != QJsonParseError::NoError || !doc.isObject()) {
        // Stands in for the real call, which has no session yet. Only httpSid is filled in: that
        // is all finishSession needs to send the cookie, and the null session pointer makes it
        // skip the removal step.
        Call bare;
        // the HTTP session still gets its cookie
        const QString cookieName = m_version == Version::V61 ? QStringLiteral("httpsessionid") : QStringLiteral("sid");
        bare.httpSid = req.cookies.value(cookieName);
        if (bare.httpSid.isEmpty() || !m_httpSessions.contains(bare.httpSid)) {
            bare.httpSid = bare.httpSid.isEmpty() ? newSessionKey() : bare.httpSid;
            m_httpSessions.insert(bare.httpSid, {});
        }
        return jsonError({}, false,
                         FakeFault::webException(QStringLiteral("ValueError"),
                                                 QStringLiteral("No JSON object could be decoded")),
                         &bare);
    }
    const QJsonObject envelope = doc.object();
    {
        QString bad;
        // 6.1 accepts non-literal domains and contexts and checks only the keys beside "__ref".
        // 7.0 refuses them altogether. Both search the whole envelope, not just params.
        if (m_version == Version::V61)
            bad = badNonLiteralKey(envelope);
        const bool rejected = m_version == Version::V70 && containsNonLiteral(envelope);
        if (!bad.isEmpty() || rejected || (envelope.contains(QStringLiteral("params"))
                                           && !envelope.value(QStringLiteral("params")).isObject())) {
            Call bare;
            const QString cookieName = m_version == Version::V61 ? QStringLiteral("httpsessionid") : QStringLiteral("sid");
            bare.httpSid = req.cookies.value(cookieName);
            if (bare.httpSid.isEmpty() || !m_httpSessions.contains(bare.httpSid)) {
                bare.httpSid = bare.httpSid.isEmpty() ? newSessionKey() : bare.httpSid;
                m_httpSessions.insert(bare.httpSid, {});
            }
            // At most one of the first two cases can apply, since each belongs to one version. The
            // last text is what remains: params was sent but is not an object. Leaving params out
            // is accepted.
            const QString msg = rejected ? QStringLiteral("Non literal contexts can not be sent to the server anymore")
                : !bad.isEmpty() ? QStringLiteral("'%1' key not allowed in non literal domain/context").arg(bad)
                                 : QStringLiteral("dictionary update sequence element #0 has length 1; 2 is required");
            return jsonError({}, false, FakeFault::webException(QStringLiteral("ValueError"), msg), &bare);
        }
    }
    // Must be filled before setupSession, which reads session_id from it and removes it. Here,
    // unlike 8.0, a request without a context does not fall back to the one in the session.
    call.params = envelope.value(QStringLiteral("params")).toObject();
    setupSession(call, req);
    if (call.params.contains(QStringLiteral("context"))) {
        // 6.1 evaluates it (non-literals too) when a handler uses it
        call.context = call.params.take(QStringLiteral("context")).toObject();
    }
    // Clients may send this flag with any call, and bindParams would reject it as an unexpected
    // argument.
    call.params.remove(QStringLiteral("debug"));
    call.id = envelope.value(QStringLiteral("id"));
    try {
        bindParams(route, call.params);
        const QJsonValue result = route.json(call);
        return jsonResult(call.id, result, call);
    } catch (const FakeFault& f) {
        return jsonError(call.id, true, f, &call);
    }
}

// Runs an HTTP route, where arguments come as query items and form fields and the handler builds
// the reply itself. Each way out calls finishSession once, directly or through serverError.
FakeHttpReply FakeOdooServer::dispatchHttp(const FakeHttpRequest& req, const Route& route, const QString& path)
{
    Q_UNUSED(path);
    Call call;
    call.http = &req;
    // GET args and form fields are merged
    QJsonObject params;
    for (const auto& [k, v] : req.query.queryItems(QUrl::FullyDecoded))
        params.insert(k, v);
    // Form fields go in second, so a field replaces a query item of the same name.
    for (auto it = req.form.begin(); it != req.form.end(); ++it)
        params.insert(it.key(), it.value());
    call.params = params;
    // Puts the JSON error object as escaped text into a status 500 page, so a client has to
    // unescape it before parsing. It ends the session handling of the call, so its reply must be
    // returned straight away.
    auto serverError = [&](const FakeFault& f) {
        QJsonObject err = errorObject(f);
        if (m_version != Version::V80) {
            // HTTP errors read "Server ...\nClient ..."
            QJsonObject data = err.value(QStringLiteral("data")).toObject();
            // Only server errors get both parts; session and client errors keep the text from
            // errorObject. The server part is filled for plain exceptions and stays empty for
            // other kinds.
            if (err.value(QStringLiteral("code")).toInt() == 200)
                data.insert(QStringLiteral("debug"), QStringLiteral("Server %1\nClient %2").arg(f.kind == FakeFault::Kind::Exception ? f.traceback() : QString(), f.traceback()));
            err.insert(QStringLiteral("data"), data);
        }
        QString text = QString::fromUtf8(QJsonDocument(err).toJson(QJsonDocument::Compact));
        QByteArray page = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"
                          "<title>500 Internal Server Error</title>\n<h1>Internal Server Error</h1>\n";
        if (m_version == Version::V80) {
            // werkzeug escapes the description into a paragraph
            page += "<p>" + text.toHtmlEscaped().toUtf8() + "</p>\n";
        } else {
            // cgi.escape: & < > only
            text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
            text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
            text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
            page += text.toUtf8() + "\n";
        }
        FakeHttpReply r = FakeHttpReply::html(500, page);
        finishSession(call, r);
        return r;
    };
    if (m_version == Version::V80) {
        // Can be dropped before setupSession because 8.0 reads the key from the request itself. In
        // the other branch it has to stay, since setupSession takes it from these parameters.
        call.params.remove(QStringLiteral("session_id"));
        setupSession(call, req);
        call.context = call.session->context;
        if (route.authUser && !(call.session->uid.isDouble() && call.session->uid.toInt() > 0)) {
            // A caller that cannot follow a redirect to a login page asks for the error page by
            // sending this parameter, whatever its value.
            if (call.params.contains(QStringLiteral("noredirect")))
                return serverError(FakeFault(FakeFault::Kind::SessionExpired, QStringLiteral("Session expired")));
            FakeHttpReply r;
            r.status = 302;
            r.setHeader("Content-Type", "text/html; charset=utf-8");
            const QString url = baseUrl().toString() + QString::fromUtf8(req.target);
            r.setHeader("Location", ("/web/login?redirect=" + QUrl::toPercentEncoding(url)));
            r.body = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n<title>Redirecting...</title>\n"
                     "<h1>Redirecting...</h1>\n";
            finishSession(call, r);
            return r;
        }
    } else {
        setupSession(call, req);
        if (call.params.contains(QStringLiteral("context"))) {
            const QJsonValue c = call.params.take(QStringLiteral("context"));
            // Query items and form fields arrive as text, so the context is parsed as JSON here.
            // Text that is not a JSON object gives an empty context.
            call.context = c.isString() ? QJsonDocument::fromJson(c.toString().toUtf8()).object() : c.toObject();
        }
        call.params.remove(QStringLiteral("debug"));
    }
    try {
        bindParams(route, call.params);
        FakeHttpReply r = route.httpHandler(call);
        finishSession(call, r);
        return r;
    } catch (const FakeFault& f) {
        FakeFault fault = f;
        // On HTTP routes the older versions report a lost session as a client error, code 300,
        // instead of the code 100 that JSON routes send. The message is kept.
        if (m_version != Version::V80 && (fault.kind == FakeFault::Kind::SessionInvalid))
            fault = FakeFault::webException(QStringLiteral("AuthenticationError"), f.message);
        if (m_version == Version::V80 && fault.kind == FakeFault::Kind::WebException)
            fault.kind = FakeFault::Kind::Exception;
        return serverError(fault);
    }
}
