#pragma once

#include "FakeCall.h"
#include "FakeFault.h"
#include "FakeHttp.h"
#include "FakeModelStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <optional>

class QTcpSocket;

// One request as the fake server received it, for tests to assert on.
struct FakeRequestLogEntry
{
    QString route;                 // the path, e.g. "/web/dataset/search_read"
    QByteArray method;             // "POST", "GET"
    QUrlQuery query;
    QMap<QString, QString> headers; // lower-case names
    QMap<QString, QString> cookies;
    QJsonObject params;            // JSON-RPC params, or the form fields of a form POST
    QJsonValue id;                 // the JSON-RPC id (undefined for form posts)
    QString jsonMethod;            // the envelope's "method"
    bool jsonParsed = false;       // the body was a JSON object
};

// A fake OpenERP 6.1 / 7.0 / Odoo 8.0 server on 127.0.0.1 (see README.md).
// It runs on the thread that created it.
class FakeOdooServer : public QObject
{
    Q_OBJECT
public:
    using Version = FakeVersion;
    static std::optional<Version> versionFromText(const QString& text); // "6.1", "7.0", "8.0"
    static QString versionText(Version v);

    explicit FakeOdooServer(Version v, QObject* parent = nullptr);
    ~FakeOdooServer() override;

    bool listen(quint16 port = 0); // 127.0.0.1 only
    void close();
    quint16 port() const;
    QUrl baseUrl() const;          // http://127.0.0.1:<port>
    Version version() const { return m_version; }

    // --- data ----------------------------------------------------------------
    bool loadDataSet(const QString& dir, QString* error = nullptr);
    // The demo data set (ODOO_DEMO_DATA_DIR) and its handlers (installDemoHandlers).
    bool loadDemo(QString* error = nullptr);
    FakeModelStore& store() { return m_store; }
    const FakeModelStore& store() const { return m_store; }
    QString databaseName() const { return m_dbName; }
    void setDatabaseName(const QString& name) { m_dbName = name; }
    QStringList modules() const { return m_modules; }
    void setModules(const QStringList& modules) { m_modules = modules; }
    // A user who can sign in; the id must be a res.users record for the user's name.
    void addUser(int id, const QString& login, const QString& password);

    // --- handlers ------------------------------------------------------------
    void registerMethod(const QString& model, const QString& method, MethodHandler handler);
    void registerWorkflowSignal(const QString& model, const QString& signal, MethodHandler handler);

    // --- test hooks ----------------------------------------------------------
    // A route pattern is an exact path ("/web/dataset/search_read"), a prefix ending
    // in "*" ("/web/dataset/call_kw*"), or "*" for every request.
    using RouteHandler = std::function<FakeHttpReply(const FakeHttpRequest&)>;
    void setRouteHandler(const QString& route, RouteHandler handler);
    void clearRouteHandler(const QString& route);
    void setReplyDelay(const QString& route, int ms);

    enum class Failure {
        None,
        DropBeforeReply, // the connection is closed without a reply
        DropMidReply,    // the headers and half of the body are sent, then the connection is closed
        HtmlPage,        // an HTML page (HTTP 200) instead of the reply
        Http500,         // an HTTP 500 HTML page instead of the reply
        TruncatedJson,   // the reply's body cut in half (Content-Length matches the cut body)
        NeverAnswer,     // the request is read and never answered; the connection stays open
    };
    // times: how many requests it applies to (-1: until cleared).
    void setFailure(const QString& route, Failure failure, int times = -1);
    void clearHooks(); // route handlers, delays and failures

    const QList<FakeRequestLogEntry>& requestLog() const { return m_log; }
    QList<FakeRequestLogEntry> requests(const QString& route) const;
    void clearLog() { m_log.clear(); }
    int connectionCount() const { return int(m_connections.size()); }

    // The JSON-RPC error object the version renders for a fault (for tests).
    QJsonObject errorObject(const FakeFault& fault) const;
    // A JSON-RPC error reply to `request` (its id echoed), for route handlers:
    //   server.setRouteHandler(route, [&](const FakeHttpRequest& r) {
    //       return server.errorReply(r, FakeFault::warning("No")); });
    FakeHttpReply errorReply(const FakeHttpRequest& request, const FakeFault& fault) const;

signals:
    void requestReceived(const FakeRequestLogEntry& entry);

private:
    struct Connection;
    struct OeSession
    {
        QJsonValue uid;          // false/null when not signed in
        QJsonValue db = false;
        QJsonValue login = false;
        QString password;
        QJsonObject context;     // the user context
        bool suicide = false;
        QHash<QString, QString> domains;  // 6.1 non-literal store: key -> text
        QHash<QString, QString> contexts;
    };
    // Per request: the version's session objects it works on.
    struct Call
    {
        const FakeHttpRequest* http = nullptr;
        QJsonValue id;
        QJsonObject params;
        QJsonObject context;      // request context as the version sees it
        OeSession* session = nullptr;
        QString sessionKey;       // 6.1/7.0: the OpenERP session key; 8.0: the sid
        QString httpSid;          // 6.1/7.0 HTTP session id
        bool explicitSession = false; // 8.0: sid from ?session_id= or the header
        bool rotate = false;
        QList<QPair<QString, QString>> extraCookies;
    };
    using JsonRoute = std::function<QJsonValue(Call&)>;
    using HttpRoute = std::function<FakeHttpReply(Call&)>;
    struct Route
    {
        QString function;       // the Python function name (TypeError messages)
        QStringList required;   // parameters without default
        QStringList optional;   // parameters with a default
        bool authUser = true;   // 8.0 auth="user"
        bool http = false;      // a type='http' route (form POST)
        JsonRoute json;
        HttpRoute httpHandler;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void processBuffer(Connection* c);
    void handleRequest(Connection* c, const FakeHttpRequest& req);
    void sendReply(Connection* c, const FakeHttpReply& reply, Failure failure, bool keepAlive);
    bool routeMatches(const QString& pattern, const QString& path) const;
    // The key of the hook that applies to path: exact, then the longest prefix, then "*".
    template<typename T> std::optional<QString> hookKey(const QHash<QString, T>& hooks, const QString& path) const;

    FakeHttpReply dispatch(const FakeHttpRequest& req);
    FakeHttpReply dispatchJson(const FakeHttpRequest& req, const Route& route, const QString& path);
    FakeHttpReply dispatchHttp(const FakeHttpRequest& req, const Route& route, const QString& path);
    const Route* findRoute(const QString& path, QString* matched) const;
    FakeHttpReply notFound(const FakeHttpRequest& req);
    FakeHttpReply jsonError(const QJsonValue& id, bool withId, const FakeFault& fault, Call* call);
    FakeHttpReply jsonResult(const QJsonValue& id, const QJsonValue& result, Call& call);
    void finishSession(Call& call, FakeHttpReply& reply);
    void setupSession(Call& call, const FakeHttpRequest& req);
    void bindParams(const Route& route, const QJsonObject& params) const;
    QJsonObject sessionInfo(Call& call);
    void requireSession(Call& call) const;
    QString newSessionKey() const;

    // routes (FakeRoutes.cpp)
    void buildRoutes();
    QJsonObject evalContext61(Call& call, const QJsonValue& contextToEval) const;
    QJsonValue evalNonLiterals61(Call& call, const QJsonValue& v) const;
    QJsonArray evalDomain61(Call& call, const QJsonValue& domain) const;
    QJsonObject requestContext(Call& call) const; // the context a handler passes to the ORM
    QJsonValue callModel(Call& call, const QString& model, const QString& method, QJsonArray args,
                         QJsonObject kwargs, const QJsonObject& fallbackContext);
    QJsonValue runBuiltin(Call& call, const QString& model, const QString& method,
                          const QJsonArray& args, const QJsonObject& kwargs, const QJsonObject& context);
    QJsonValue cleanAction(Call& call, QJsonObject action, bool doNotEval);
    QJsonObject processView61(Call& call, QJsonObject fvg, bool toolbar);
    QJsonValue parseDomain61(Call& call, const QString& text) const;
    QJsonValue parseContext61(Call& call, const QString& text) const;
    QJsonObject menuTree(Call& call, bool withAction, bool allMenuIds);
    QJsonValue execWorkflow(Call& call, const QString& model, int id, const QString& signal);
    QJsonValue jsonRpcService(Call& call);
    FakeHttpReply reportRoute(Call& call);
    QByteArray renderReport(const QJsonObject& reportAction, const QString& model, const QList<int>& ids,
                            QString* format);
    int authenticateUser(const QString& db, const QString& login, const QString& password) const;
    QJsonObject userContext(int uid) const;

    Version m_version;
    int m_activeUid = 0;   // the user of the model call being answered
    QTcpServer m_server;
    FakeModelStore m_store;
    QString m_dbName = QStringLiteral("demo");
    QString m_serverVersion;
    QStringList m_modules;
    struct User { int id; QString login; QString password; };
    QList<User> m_users;

    QHash<QString, MethodHandler> m_methods;   // "model\nmethod"
    QHash<QString, MethodHandler> m_signals;   // "model\nsignal"
    QHash<QString, RouteHandler> m_routeHandlers;
    QHash<QString, int> m_delays;
    struct FailureHook { Failure failure; int times; };
    QHash<QString, FailureHook> m_failures;
    QList<FakeRequestLogEntry> m_log;
    QHash<QTcpSocket*, Connection*> m_connections;

    QHash<QString, Route> m_routes;                         // path -> route
    // 6.1/7.0: HTTP session id -> (OpenERP session key -> session); 8.0: sid -> session
    QHash<QString, QHash<QString, OeSession>> m_httpSessions;
    QHash<QString, OeSession> m_sessions;
};
