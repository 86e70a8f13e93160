/*
 * Sends JSON-RPC requests one at a time and turns each outcome into property changes and signals.
 * post leaves its handlers in the m_next members, sendBody moves them into a Pending with a fresh
 * ticket, and postGuarded starts the transfer with its time and size limits. onReplyFinished takes
 * the Pending back and follows one of three paths: no reply, unusable reply, or envelope. A
 * listener or handler on these paths may start another request or delete the object, so they go on
 * only while the object lives and m_ticket is still theirs.
 */
#include "odoo/services/OdooService.h"

#include "platform/AppState.h"
#include "OdooObjectUtils.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/OdooReply.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/JsonValue.h"
#include "platform/Logging.h"
#include "platform/Services.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaMethod>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

namespace {
// Limits for the whole process, shared by all service objects. A transfer is started with the
// values of that moment, so a changed limit is enforced only on later ones.
int g_transferTimeoutMs = platform::kNetworkTransferTimeoutMs;
int g_requestDeadlineMs = OdooService::kDefaultRequestDeadlineMs;
int g_reportDeadlineMs = OdooService::kDefaultReportDeadlineMs;
qint64 g_maxReplyBytes = OdooService::kDefaultMaxReplyBytes;

// The body of a write. Qt's HTTP layer sends a request again when the
// connection closes before the reply, rewinding the body first; this body
// refuses to rewind once it has been read, so the network layer reports
// the failure (ContentReSendError) instead of sending the write twice.
class SendOnceBody : public QIODevice
{
public:
    SendOnceBody(const QByteArray& bytes, QObject* parent) : QIODevice(parent), m_bytes(bytes)
    {
        // QNetworkAccessManager::post takes only a device that is already open for reading.
        open(QIODevice::ReadOnly);
    }
    // Must stay false: the network manager buffers a sequential body by default and could rewind
    // that buffer without asking this device.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool seek(qint64 pos) override
    {
        // Only going back after a read is refused: with 10 bytes read, seek(0) fails and seek(10)
        // passes. Before the first read any valid position will do.
        if (m_read && pos < QIODevice::pos())
            return false;
        return QIODevice::seek(pos);
    }
    // Fails once readData has handed out a byte, whatever the current position is.
    bool reset() override { return !m_read && QIODevice::reset(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        // Clips the read to what is left: at 4096 of 5000 bytes, a request for 4096 gets 904. At
        // the end it is 0, and m_read is left as it was.
        const qint64 n = qMin(maxSize, qint64(m_bytes.size()) - at);
        if (n <= 0)
            return 0;
        memcpy(data, m_bytes.constData() + at, size_t(n));
        m_read = true;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    bool m_read = false;
};
} // namespace

// All that belongs to one transfer. The handlers live here and not in the object, so a request
// started from inside a handler cannot overwrite the ones still running.
struct OdooService::Pending
{
    // The value of m_ticket when the request was sent; a differing m_ticket means that a later
    // request or abandonRequest has taken over.
    quint64 ticket = 0;
    // Becomes null if the reply is destroyed elsewhere, so users check it before touching the
    // reply.
    QPointer<QNetworkReply> reply;
    QString url;
    ReplyHandler onReply;
    FaultHandler onFault;
    ReplyShaper shape;
    // Why the transport ended the transfer itself, when it did.
    QString endedBecause;
    // What the TLS layer said about the server's certificate.
    QString sslReason;
};

OdooService::OdooService(QObject* parent) : QObject(parent)
{
    if (platform::AppState* app = platform::appState()) {
        if (OdooSessionAuthenticate* current = app->oeAuth()) {
            setSession(current);
            // A copy made once: a later change of the session's id does not reach this object by
            // itself.
            m_session_id = current->session_id();
        }
    }
}

// Defined here because destroying m_pending needs the complete Pending type. The reply does not
// belong to this object, so the transfer would run on unless it is aborted.
OdooService::~OdooService()
{
    dropPending();
}

void OdooService::setConnection(OdooConnection* connection)
{
    if (m_connection == connection)
        return;
    m_connection = connection;
    Q_EMIT connectionChanged();
}

OdooSessionAuthenticate* OdooService::session() const
{
    // The cast holds because setSession is the only writer of m_session and takes no other type.
    // The result is null once the session has been destroyed.
    return static_cast<OdooSessionAuthenticate*>(m_session.data());
}

void OdooService::setSession(OdooSessionAuthenticate* session)
{
    if (m_session != session) {
        m_session = session;
        Q_EMIT sessionChanged();
    }
    // Runs for an unchanged session too, which picks up a connection the session has changed
    // since. A null session leaves the connection as it is, and an object that is its own session
    // has nothing to copy.
    if (session && session != this)
        setConnection(session->connection());
}

void OdooService::setSession_id(const QString& id)
{
    if (m_session_id == id)
        return;
    m_session_id = id;
    Q_EMIT session_idChanged();
}

void OdooService::setUid(quint32 uid)
{
    if (m_uid == uid)
        return;
    m_uid = uid;
    Q_EMIT uidChanged();
}

void OdooService::setContext(const QJsonValue& context)
{
    if (m_context == context && m_context.type() == context.type())
        return;
    m_context = context;
    Q_EMIT contextChanged();
}

void OdooService::setStatus(const QString& status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChange();
}

void OdooService::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OdooService::setIsLogin(bool isLogin)
{
    if (m_isLogin == isLogin)
        return;
    m_isLogin = isLogin;
    Q_EMIT isLoginChanged();
}

void OdooService::setEndpoint(const QString& endpoint)
{
    if (m_endpoint == endpoint)
        return;
    m_endpoint = endpoint;
    Q_EMIT endpointChanged();
}

void OdooService::setLastResultObject(const QJsonValue& value)
{
    // No comparison with the old value: two equal replies in a row must both notify.
    m_lastResultObject = value;
    Q_EMIT lastResultObjectChanged();
}

OdooService::ServerVersion OdooService::versionOf(const QString& version)
{
    // Exact text only: "8.0" matches, while "8.0.1" falls through to Other.
    if (version == u"6.1")
        return ServerVersion::V61;
    if (version == u"7.0")
        return ServerVersion::V70;
    if (version == u"8.0")
        return ServerVersion::V80;
    return ServerVersion::Other;
}

OdooService::ServerVersion OdooService::serverVersion() const
{
    return m_connection ? versionOf(m_connection->version()) : ServerVersion::Other;
}

int OdooService::transferTimeoutMs()
{
    return g_transferTimeoutMs;
}

void OdooService::setTransferTimeoutMs(int ms)
{
    g_transferTimeoutMs = ms > 0 ? ms : platform::kNetworkTransferTimeoutMs;
}

int OdooService::requestDeadlineMs()
{
    return g_requestDeadlineMs;
}

void OdooService::setRequestDeadlineMs(int ms)
{
    g_requestDeadlineMs = ms > 0 ? ms : kDefaultRequestDeadlineMs;
}

int OdooService::reportDeadlineMs()
{
    return g_reportDeadlineMs;
}

void OdooService::setReportDeadlineMs(int ms)
{
    g_reportDeadlineMs = ms > 0 ? ms : kDefaultReportDeadlineMs;
}

qint64 OdooService::maxReplyBytes()
{
    return g_maxReplyBytes;
}

void OdooService::setMaxReplyBytes(qint64 bytes)
{
    // Zero or less restores the default, so the cap cannot be switched off this way.
    g_maxReplyBytes = bytes > 0 ? bytes : kDefaultMaxReplyBytes;
}

// The caller has to dispose of the returned reply. The deadline and size handlers are tied to
// owner and vanish with it, so an owner that goes first should abort the reply itself, as
// dropPending does.
QNetworkReply* OdooService::postGuarded(QNetworkRequest request, const QByteArray& body, bool once,
                                        int silenceMs, int deadlineMs, QObject* owner,
                                        std::function<void(const QString&)> endTransfer,
                                        std::function<void(const QString&)> noteSsl)
{
    request.setTransferTimeout(silenceMs);
    // A redirect therefore finishes as a plain reply with its 3xx status, and the body is not
    // posted on to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (once) {
        // HTTP/1.1 only: the refusal to rewind is what keeps the body from
        // going out twice, and that is HTTP/1.1's resend path.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        auto* device = new SendOnceBody(body, nullptr);
        reply = platform::network().post(request, device);
        // post does not take ownership, and the device must stay valid until the transfer
        // finishes. The reply exists only now, so the parent can be set only after the call.
        device->setParent(reply);
    } else {
        reply = platform::network().post(request, body);
    }
    // The overall deadline: a server that trickles its reply keeps the
    // transfer timeout (which counts only silence) from ever firing.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    // The reason must be noted before abort, because abort emits finished and onReplyFinished
    // reads the reason there. In the other order an oversized reply would be reported as a
    // timeout.
    QObject::connect(deadline, &QTimer::timeout, owner, [reply, endTransfer, deadlineMs] {
        endTransfer(QStringLiteral("no reply within the deadline of %1 ms").arg(deadlineMs));
        reply->abort();
    });
    // A finished reply can live on until it is deleted; a timer still running would then report a
    // deadline for a transfer that is over.
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs);
    const qint64 cap = g_maxReplyBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, owner, [reply, endTransfer, cap](qint64 received, qint64 total) {
        // total is -1 when the server announces no length, so only received counts then. With a
        // cap of 64 MB, an announced 100 MB ends the transfer at the first progress signal, and
        // exactly 64 MB passes.
        if (received > cap || total > cap) {
            // onReplyFinished recognises this case by the opening words "reply over"; change both
            // places together.
            endTransfer(QStringLiteral("reply over %1 bytes (%2 received, %3 announced)").arg(cap).arg(received).arg(total));
            reply->abort();
        }
    });
    // Only records the reasons, joined as "a; b". The errors are not ignored here, so Qt goes on
    // to fail the handshake.
    QObject::connect(reply, &QNetworkReply::sslErrors, owner, [noteSsl](const QList<QSslError>& errors) {
        QStringList reasons;
        for (const QSslError& e : errors)
            reasons << e.errorString();
        noteSsl(reasons.join(QStringLiteral("; ")));
    });
    return reply;
}

QString OdooService::faultText(const QJsonObject& reply)
{
    return OdooReply::faultText(reply);
}

bool OdooService::canSend(RequestKind kind) const
{
    // A read may go out while busy because sendBody drops the request in flight first.
    return kind == RequestKind::Read || !m_busy;
}

void OdooService::addSessionId(QJsonObject& params) const
{
    // The else branch also strips a session_id that the caller had already put into params.
    if (OdooVersions::sendsSessionIdParam(serverVersion()))
        params.insert(QStringLiteral("session_id"), m_session_id);
    else
        params.remove(QStringLiteral("session_id"));
}

void OdooService::putContext(QJsonObject& params, const QJsonValue& context) const
{
    if (OdooVersions::takesContextObjectsOnly(serverVersion())) {
        if (context.isObject())
            params.insert(QStringLiteral("context"), context);
        else
            params.remove(QStringLiteral("context"));
        return;
    }
    // Inserting an undefined value into a QJsonObject removes the key, so null is sent to keep
    // "context" present.
    params.insert(QStringLiteral("context"), context.isUndefined() ? QJsonValue(QJsonValue::Null) : context);
}

QJsonObject OdooService::sessionContext() const
{
    const OdooSessionAuthenticate* s = session();
    return s ? s->context().toObject() : QJsonObject();
}

QJsonObject OdooService::mergedWithSessionContext(const QJsonValue& context) const
{
    // Merges into a copy; the session's own context stays as it is.
    QJsonValue merged = sessionContext();
    OdooObjectUtils::mergeContext(merged, context);
    return merged.toObject();
}

bool OdooService::post(RequestKind kind, const QString& endpoint, const QString& id, const QJsonObject& params,
                       ReplyHandler onReply, FaultHandler onFault, ReplyShaper shape)
{
    // Checked before anything is changed, so a refused write leaves the endpoint and handlers of
    // the running request alone.
    if (!canSend(kind)) {
        qCDebug(lcNet) << "not sent while busy:" << endpoint << id;
        return false;
    }
    setEndpoint(endpoint);
    const QJsonObject envelope{
        {QStringLiteral("id"), id},
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("method"), QStringLiteral("call")},
        {QStringLiteral("params"), params},
    };
    m_nextOnReply = std::move(onReply);
    m_nextOnFault = std::move(onFault);
    m_nextShape = std::move(shape);
    qCDebug(lcNet) << "request" << id << "to" << endpoint;
    sendBody(kind, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    return true;
}

void OdooService::send(const QString& body)
{
    // Sends the text as given, without building an envelope. The slots are cleared so that this
    // request runs with no handlers.
    m_nextOnReply = {};
    m_nextOnFault = {};
    m_nextShape = {};
    sendBody(RequestKind::Read, body.toUtf8());
}

void OdooService::sendBody(RequestKind kind, const QByteArray& body)
{
    // Comes first so that the earlier transfer can no longer report anything once the new state is
    // being set up.
    dropPending();
    auto pending = std::make_unique<Pending>();
    // The new number also stops outcome code still on the stack: if a listener of request 1 sends
    // request 2, the code for 1 compares 1 with 2 and returns.
    pending->ticket = ++m_ticket;
    // exchange empties the slots, so a later sendBody cannot inherit these handlers.
    pending->onReply = std::exchange(m_nextOnReply, {});
    pending->onFault = std::exchange(m_nextOnFault, {});
    pending->shape = std::exchange(m_nextShape, {});
    m_faultMessage.clear();

    setBusy(true);
    if (m_connection) {
        const QString url = m_connection->getURL(m_endpoint);
        if (url != m_requestURL) {
            m_requestURL = url;
            Q_EMIT requestURLChanged();
        }
    }
    pending->url = m_requestURL;

    QNetworkRequest request{QUrl(m_requestURL)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const quint64 ticket = pending->ticket;
    // Builds a callback that stores a text in one member of Pending. It looks the Pending up by
    // ticket instead of holding a pointer, since the struct may be gone or replaced when the
    // callback runs.
    auto note = [this, ticket](QString Pending::*member) {
        return [this, ticket, member](const QString& text) {
            if (m_pending && m_pending->ticket == ticket)
                (*m_pending).*member = text;
        };
    };
    QNetworkReply* reply = postGuarded(request, body, kind == RequestKind::Write, g_transferTimeoutMs,
                                       g_requestDeadlineMs, this,
                                       note(&Pending::endedBecause), note(&Pending::sslReason));
    pending->reply = reply;
    m_pending = std::move(pending);
    connect(reply, &QNetworkReply::finished, this, [this, ticket] { onReplyFinished(ticket); });
}

void OdooService::dropPending()
{
    if (!m_pending)
        return;
    // m_pending is emptied before abort runs, so code reached from there finds no request in
    // flight.
    std::unique_ptr<Pending> old = std::move(m_pending);
    if (QNetworkReply* reply = old->reply.data()) {
        // abort emits finished; without this disconnect the dropped request would still call back
        // into this object.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QJsonObject OdooService::wrapResult(const QJsonObject& reply)
{
    QJsonObject wrapped = reply;
    // {"id": "r1", "result": 7} becomes {"id": "r1", "result": {"result": 7}}; the other members
    // stay.
    wrapped.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("result"), reply.value(QLatin1String("result"))}});
    return wrapped;
}

void OdooService::abandonRequest()
{
    // Inside a reply handler m_pending is already empty, so the ticket stays and the remaining
    // events of that outcome still go out.
    if (m_pending) {
        dropPending();
        ++m_ticket;
    }
    setBusy(false);
}

void OdooService::completeFault(quint64 ticket, const QString& message, const FaultHandler& onFault)
{
    QPointer<OdooService> self(this);
    // self is tested first, because m_ticket must not be read after a listener has deleted the
    // object.
    auto current = [&] { return self && m_ticket == ticket; };
    endBusy();
    // Set before the status signal and onFault, so both can already read it.
    m_faultMessage = message;
    setStatus(QStringLiteral("Unable to reach network site: ") + m_requestURL);
    if (!current())
        return;
    if (onFault) {
        // onFault refers into the Pending that onReplyFinished holds as a local, so it stays valid
        // even if the handler deletes this object.
        onFault();
        if (!current())
            return;
    }
    Q_EMIT fault(message);
    if (current())
        announceIdle();
}

void OdooService::endBusy()
{
    // busy reads false from here on; busyChanged goes out after the
    // outcome's events (announceIdle), so that a listener that starts the
    // next request when busy turns false cannot swallow them.
    m_busy = false;
}

void OdooService::announceIdle()
{
    // A listener may have made the object busy again; announcing idle would then be untrue.
    if (!m_busy)
        Q_EMIT busyChanged();
}

// Runs neither the reply handler nor the fault handler, and lastResultObject keeps its earlier
// value.
void OdooService::completeInvalid(quint64 ticket, const QString& status)
{
    QPointer<OdooService> self(this);
    auto current = [&] { return self && m_ticket == ticket; };
    endBusy();
    setStatus(status);
    if (!current())
        return;
    Q_EMIT oeError();
    if (current())
        announceIdle();
}

void OdooService::onReplyFinished(quint64 ticket)
{
    if (!m_pending || m_pending->ticket != ticket)
        return;
    // Taken out of the member so that a handler can send the next request without aborting this
    // reply or destroying the handlers in use.
    std::unique_ptr<Pending> pending = std::move(m_pending);
    QNetworkReply* reply = pending->reply.data();
    if (!reply)
        return;
    // Deferred, because this code runs inside a signal of the reply, and the reply is still read
    // below.
    reply->deleteLater();

    QPointer<OdooService> self(this);
    auto current = [&] { return self && m_ticket == ticket; };

    // Gives 0 when no HTTP status arrived, which also fails the test for 200.
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!pending->endedBecause.isEmpty() || reply->error() != QNetworkReply::NoError || httpStatus != 200) {
        QString message;
        QString detail;
        if (!pending->endedBecause.isEmpty()) {
            detail = pending->endedBecause;
            message = detail.startsWith(QLatin1String("reply over"))
                          ? OdooReply::tooLarge(g_maxReplyBytes)
                          : QString::fromLatin1(OdooReply::kNotInTime);
        } else {
            detail = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                               : QStringLiteral("HTTP status %1").arg(httpStatus);
            message = OdooReply::transportFailure(reply->error(), httpStatus, pending->sslReason);
        }
        qCWarning(lcNet) << "no reply from" << pending->url << ":" << detail;
        completeFault(ticket, message, pending->onFault);
        return;
    }

    const QByteArray bytes = reply->readAll();
    // Skips the conversion of a possibly large body to text when nobody listens.
    if (isSignalConnected(QMetaMethod::fromSignal(&OdooService::result))) {
        Q_EMIT result(QString::fromUtf8(bytes));
        if (!current())
            return;
    }

    OdooReply::Read read = OdooReply::read(bytes, OdooVersions::omitsNullResult(serverVersion()));
    if (read.kind == OdooReply::Read::Kind::NotJson) {
        qCWarning(lcNet) << "reply from" << pending->url << "is not JSON:" << read.detail;
        completeInvalid(ticket, QString::fromLatin1(OdooReply::kNotUnderstood));
        return;
    }
    if (read.kind == OdooReply::Read::Kind::Invalid) {
        qCWarning(lcNet) << "reply from" << pending->url << "is no JSON-RPC reply:" << read.detail;
        completeInvalid(ticket, QString::fromLatin1(OdooReply::kInvalidReply));
        return;
    }

    QJsonObject envelope = std::move(read.envelope);
    const bool hasResult = envelope.contains(QLatin1String("result"));
    // Error replies keep their form. A null result filled in by OdooReply::read counts as a result
    // and is shaped too.
    if (pending->shape && hasResult)
        envelope = pending->shape(envelope);

    // For a reply with only "error" this value is undefined.
    setLastResultObject(envelope.value(QLatin1String("result")));
    if (!current())
        return;
    if (pending->onReply) {
        pending->onReply(envelope);
        if (!current())
            return;
    }

    // Busy must be false before the whole envelope is published, since its change signal already
    // belongs to the finished outcome.
    endBusy();
    setLastResultObject(envelope);
    if (!current())
        return;
    if (envelope.contains(QLatin1String("result"))) {
        Q_EMIT oeResult();
        if (!current())
            return;
    }
    // Not an else: an envelope with both members emits oeResult and then oeError.
    if (envelope.contains(QLatin1String("error"))) {
        Q_EMIT oeError();
        if (!current())
            return;
        // Reads just "Error:" when the error carries no usable text.
        setStatus(QStringLiteral("Error:") + faultText(envelope));
        if (!current())
            return;
    }
    announceIdle();
}
