#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "odoo/OdooConnection.h"

class OdooSessionAuthenticate;
class QNetworkReply;
class QNetworkRequest;

// The JSON-RPC 2.0 transport and the base of every service object.
//
// A service object posts one request at a time to one route of the server
// and reports the outcome by signals, after which the caller reads
// lastResultObject, status and the class's own fields. Every reply is
// handled in one order:
//   1. result(text): the raw reply, before anything else (any reply that
//      arrives with HTTP status 200, error replies and non-JSON ones too);
//   2. a reply that is not JSON: busy false, status "The server's reply was
//      not understood.", oeError; nothing else. The same for JSON that is no
//      reply ("Invalid reply from the server"): not an object, or an object
//      with neither "result" nor "error" from 6.1/7.0 (8.0 leaves "result"
//      out when the method returned None: there it reads as a null result);
//   3. the class's own handling (lastResultObject holds the reply's bare
//      "result" member; the class sets its fields and status and may emit
//      its own signals; busy is still true);
//   4. busy false, lastResultObject the whole reply, oeResult when it has
//      "result", oeError when it has "error" and only then status "Error:"
//      followed by the error's fault text.
// No reply (network failure, an HTTP status other than 200, a redirect, the
// transfer timeout, the overall deadline, a reply over the size cap): busy
// false, status "Unable to reach network site: " followed by the request
// URL, fault(message) with one sentence for the user (OdooReply); the
// network layer's detail goes to the log. No oeError.
// busyChanged for the end of a request comes after that request's outcome
// events (busy already reads false at them), so a listener that starts the
// next request when busy turns false loses nothing.
//
// One request at a time: a new read on a busy object supersedes the earlier
// request, whose reply is then ignored; a write (save, create, delete,
// button, workflow...) is not sent while the object is busy, and goes out
// once: the network layer never sends it again when the connection closes
// before the reply; that is a failure like any other.
class OdooService : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/session/OdooSessionAuthenticate.h")
    Q_PROPERTY(OdooConnection* connection READ connection WRITE setConnection NOTIFY connectionChanged)
    Q_PROPERTY(OdooSessionAuthenticate* session READ session WRITE setSession NOTIFY sessionChanged)
    Q_PROPERTY(QString session_id READ session_id WRITE setSession_id NOTIFY session_idChanged)
    Q_PROPERTY(quint32 uid READ uid WRITE setUid NOTIFY uidChanged)
    Q_PROPERTY(QJsonValue context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChange)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
    Q_PROPERTY(bool isLogin READ isLogin WRITE setIsLogin NOTIFY isLoginChanged)
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY endpointChanged)
    Q_PROPERTY(QJsonValue lastResultObject READ lastResultObject WRITE setLastResultObject NOTIFY lastResultObjectChanged)
    Q_PROPERTY(QString requestURL READ requestURL NOTIFY requestURLChanged)

public:
    enum class ServerVersion { V61, V70, V80, Other };
    Q_ENUM(ServerVersion)

    // Takes the application's current session (Main::oeAuth, asked through
    // platform::appState()) when there is one: session, its connection, and
    // a copy of its session id.
    explicit OdooService(QObject* parent = nullptr);
    ~OdooService() override;

    // Gives the URL and the server version. Not owned.
    OdooConnection* connection() const { return m_connection.data(); }
    void setConnection(OdooConnection* connection);

    // The session the object works under; setting it also sets connection
    // to the session's connection. Not owned.
    OdooSessionAuthenticate* session() const;
    void setSession(OdooSessionAuthenticate* session);

    QString session_id() const { return m_session_id; }
    void setSession_id(const QString& id);

    // The signed-in user's id; only the sign-in sets it on its own object.
    quint32 uid() const { return m_uid; }
    void setUid(quint32 uid);

    // The sign-in keeps the user's context here; other classes keep the last
    // context they were given (an object, list or text).
    QJsonValue context() const { return m_context; }
    void setContext(const QJsonValue& context);

    // Progress or failure text for the user; statusChange when it changes.
    QString status() const { return m_status; }
    void setStatus(const QString& status);

    // True from the sending of a request until its outcome has been handled.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    bool isLogin() const { return m_isLogin; }
    void setIsLogin(bool isLogin);

    // The route the next request goes to.
    QString endpoint() const { return m_endpoint; }
    void setEndpoint(const QString& endpoint);

    // The last reply: the bare "result" during the class's own handling,
    // the whole envelope from oeResult/oeError on.
    QJsonValue lastResultObject() const { return m_lastResultObject; }
    void setLastResultObject(const QJsonValue& value);

    // The URL of the last request.
    QString requestURL() const { return m_requestURL; }

    // The message of the last request that got no reply (what fault
    // carried), "" from the next send on; set before the class's own
    // failure handling runs, so a sign-in's oeLoginFailed can show it.
    QString faultMessage() const { return m_faultMessage; }

    // The server version of the connection: "6.1", "7.0", "8.0"; any other
    // text (or no connection) is Other, which takes the 6.1 request forms.
    ServerVersion serverVersion() const;
    static ServerVersion versionOf(const QString& version);

    // How the versions differ is asked of OdooVersions (odoo/OdooVersions.h).

    // Posts body to endpoint (a read: it supersedes a request in flight),
    // with only the common reply handling.
    void send(const QString& body);

    // The text shown for an error reply: the error's data.fault_code (6.1,
    // 7.0 faults), else data.message (8.0, and 7.0 errors without a fault
    // code), else the error's message; "" for a reply without error.
    static QString faultText(const QJsonObject& reply);

    // Transfer timeout of every request (30 s): how long the server may stay
    // silent. Tests shorten it.
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int ms);

    // Overall deadline of a request, however the server trickles its reply:
    // 120 s for reads and writes, 10 min for report downloads (a server may
    // take minutes to render one). 0 or less restores the default.
    static constexpr int kDefaultRequestDeadlineMs = 120 * 1000;
    static constexpr int kDefaultReportDeadlineMs = 600 * 1000;
    static int requestDeadlineMs();
    static void setRequestDeadlineMs(int ms);
    static int reportDeadlineMs();
    static void setReportDeadlineMs(int ms);

    // The largest reply body taken (64 MB); a larger one ends the request.
    static constexpr qint64 kDefaultMaxReplyBytes = qint64(64) * 1024 * 1024;
    static qint64 maxReplyBytes();
    static void setMaxReplyBytes(qint64 bytes);

    // Posts body over the application's network manager with a transfer
    // timeout of silenceMs, no redirects followed, the deadline and the size
    // cap. once:
    // the body is never sent a second time (a write). endTransfer(detail)
    // is called just before the transport itself aborts the reply (deadline
    // passed, reply too large); noteSsl(reason) with what the TLS layer said
    // about the server's certificate. Both are called in owner's context.
    static QNetworkReply* postGuarded(QNetworkRequest request, const QByteArray& body, bool once, int silenceMs,
                                      int deadlineMs, QObject* owner, std::function<void(const QString&)> endTransfer,
                                      std::function<void(const QString&)> noteSsl);

Q_SIGNALS:
    void connectionChanged();
    void sessionChanged();
    void session_idChanged();
    void uidChanged();
    void contextChanged();
    void statusChange();
    void busyChanged();
    void isLoginChanged();
    void endpointChanged();
    void lastResultObjectChanged();
    void requestURLChanged();

    // Every reply that arrived, as text, before it is handled.
    void result(const QString& text);
    // The request got no reply: the transport's message.
    void fault(const QString& message);
    // The reply has "result".
    void oeResult();
    // The reply has "error", or is not JSON.
    void oeError();

protected:
    enum class RequestKind { Read, Write };
    using ReplyHandler = std::function<void(const QJsonObject& reply)>;
    using FaultHandler = std::function<void()>;
    using ReplyShaper = std::function<QJsonObject(const QJsonObject& reply)>;

    // Whether a request of kind may be sent now: a write waits for idle.
    bool canSend(RequestKind kind) const;

    // Sets endpoint, builds the envelope {"id", "jsonrpc": "2.0", "method":
    // "call", "params"}, attaches the handlers for this one request and
    // sends. shape, when given, turns a parsed reply into the form the
    // class and its callers expect (a 7.0/8.0 reply into the 6.1 form of the
    // request it stands for) before any handling. Returns false when a write
    // was not sent because the object is busy.
    bool post(RequestKind kind, const QString& endpoint, const QString& id, const QJsonObject& params,
              ReplyHandler onReply = {}, FaultHandler onFault = {}, ReplyShaper shape = {});

    // Adds session_id to params where the server version needs it: on 6.1
    // and 7.0 (7.0 selects its session by it, beside its cookie); never on
    // 8.0, which rejects an unknown parameter.
    void addSessionId(QJsonObject& params) const;

    // Puts context into params as "context"; on 7.0 and 8.0 a context that
    // is not an object is left out (the server then takes the session's).
    void putContext(QJsonObject& params, const QJsonValue& context) const;

    // The user context of the session (an empty object without one).
    QJsonObject sessionContext() const;

    // A copy of the session's context with the members of context merged in
    // (context winning): what 6.1 makes of a request's context server-side,
    // and what 7.0/8.0 calls send in kwargs.
    QJsonObject mergedWithSessionContext(const QJsonValue& context) const;

    // The 6.1 form of a reply to a request that 6.1 answers wrapped
    // ({"result": {"result": value}}), made from the bare 7.0/8.0 reply.
    static QJsonObject wrapResult(const QJsonObject& reply);

    // Drops the request in flight (its reply is ignored) and clears busy.
    void abandonRequest();

    // Posts body with the current handlers (used by post and send).
    void sendBody(RequestKind kind, const QByteArray& body);

private:
    struct Pending;
    void onReplyFinished(quint64 ticket);
    void dropPending();
    void completeFault(quint64 ticket, const QString& message, const FaultHandler& onFault);
    void completeInvalid(quint64 ticket, const QString& status);
    void endBusy();
    void announceIdle();

    QPointer<OdooConnection> m_connection;
    QPointer<QObject> m_session; // an OdooSessionAuthenticate
    QString m_session_id;
    quint32 m_uid = 0;
    QJsonValue m_context = QJsonValue::Undefined;
    QString m_status;
    bool m_busy = false;
    bool m_isLogin = false;
    QString m_endpoint = QStringLiteral("/web/dataset");
    QJsonValue m_lastResultObject = QJsonObject();
    QString m_requestURL;
    QString m_faultMessage;

    std::unique_ptr<Pending> m_pending;
    // Handlers attached for the next send.
    ReplyHandler m_nextOnReply;
    FaultHandler m_nextOnFault;
    ReplyShaper m_nextShape;
    quint64 m_ticket = 0;
};
