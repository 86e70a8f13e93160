#include "odoo/services/OdooService.h"

#include "Main.h"
#include "OdooObjectUtils.h"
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

namespace {
int g_transferTimeoutMs = platform::kNetworkTransferTimeoutMs;
}

struct OdooService::Pending
{
    quint64 ticket = 0;
    QPointer<QNetworkReply> reply;
    QString url;
    ReplyHandler onReply;
    FaultHandler onFault;
    ReplyShaper shape;
};

OdooService::OdooService(QObject* parent) : QObject(parent)
{
    if (Main* app = Main::instance()) {
        if (OdooSessionAuthenticate* current = app->oeAuth()) {
            setSession(current);
            m_session_id = current->session_id();
        }
    }
}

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
    return static_cast<OdooSessionAuthenticate*>(m_session.data());
}

void OdooService::setSession(OdooSessionAuthenticate* session)
{
    if (m_session != session) {
        m_session = session;
        Q_EMIT sessionChanged();
    }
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
    m_lastResultObject = value;
    Q_EMIT lastResultObjectChanged();
}

OdooService::ServerVersion OdooService::versionOf(const QString& version)
{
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

QString OdooService::faultText(const QJsonObject& reply)
{
    const QJsonValue error = reply.value(QLatin1String("error"));
    if (error.isUndefined())
        return QString();
    const QJsonValue data = jsonv::get(error, QStringLiteral("data"));
    const QJsonValue code = jsonv::get(data, QStringLiteral("fault_code"));
    if (jsonv::truthy(code))
        return jsonv::toText(code);
    const QJsonValue dataMessage = jsonv::get(data, QStringLiteral("message"));
    if (jsonv::truthy(dataMessage))
        return jsonv::toText(dataMessage);
    const QJsonValue message = jsonv::get(error, QStringLiteral("message"));
    if (jsonv::truthy(message))
        return jsonv::toText(message);
    return QString();
}

bool OdooService::canSend(RequestKind kind) const
{
    return kind == RequestKind::Read || !m_busy;
}

void OdooService::addSessionId(QJsonObject& params) const
{
    if (serverVersion() == ServerVersion::V80)
        params.remove(QStringLiteral("session_id"));
    else
        params.insert(QStringLiteral("session_id"), m_session_id);
}

void OdooService::putContext(QJsonObject& params, const QJsonValue& context) const
{
    const ServerVersion version = serverVersion();
    if (version == ServerVersion::V70 || version == ServerVersion::V80) {
        if (context.isObject())
            params.insert(QStringLiteral("context"), context);
        else
            params.remove(QStringLiteral("context"));
        return;
    }
    params.insert(QStringLiteral("context"), context.isUndefined() ? QJsonValue(QJsonValue::Null) : context);
}

QJsonObject OdooService::sessionContext() const
{
    const OdooSessionAuthenticate* s = session();
    return s ? s->context().toObject() : QJsonObject();
}

QJsonObject OdooService::mergedWithSessionContext(const QJsonValue& context) const
{
    QJsonValue merged = sessionContext();
    OdooObjectUtils::mergeContext(merged, context);
    return merged.toObject();
}

bool OdooService::post(RequestKind kind, const QString& endpoint, const QString& id, const QJsonObject& params,
                       ReplyHandler onReply, FaultHandler onFault, ReplyShaper shape)
{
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
    m_nextOnReply = {};
    m_nextOnFault = {};
    m_nextShape = {};
    sendBody(RequestKind::Read, body.toUtf8());
}

void OdooService::sendBody(RequestKind kind, const QByteArray& body)
{
    Q_UNUSED(kind);
    dropPending();
    auto pending = std::make_unique<Pending>();
    pending->ticket = ++m_ticket;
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
    request.setTransferTimeout(g_transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = platform::network().post(request, body);
    pending->reply = reply;
    const quint64 ticket = pending->ticket;
    m_pending = std::move(pending);
    connect(reply, &QNetworkReply::finished, this, [this, ticket] { onReplyFinished(ticket); });
}

void OdooService::dropPending()
{
    if (!m_pending)
        return;
    std::unique_ptr<Pending> old = std::move(m_pending);
    if (QNetworkReply* reply = old->reply.data()) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QJsonObject OdooService::wrapResult(const QJsonObject& reply)
{
    QJsonObject wrapped = reply;
    wrapped.insert(QStringLiteral("result"), QJsonObject{{QStringLiteral("result"), reply.value(QLatin1String("result"))}});
    return wrapped;
}

void OdooService::abandonRequest()
{
    if (m_pending) {
        dropPending();
        ++m_ticket;
    }
    setBusy(false);
}

void OdooService::completeFault(quint64 ticket, const QString& message, const FaultHandler& onFault)
{
    QPointer<OdooService> self(this);
    auto current = [&] { return self && m_ticket == ticket; };
    qCDebug(lcNet) << "no reply from" << m_endpoint << ":" << message;
    setBusy(false);
    if (!current())
        return;
    m_faultMessage = message;
    setStatus(QStringLiteral("Unable to reach network site: ") + m_requestURL);
    if (!current())
        return;
    if (onFault) {
        onFault();
        if (!current())
            return;
    }
    Q_EMIT fault(message);
}

void OdooService::onReplyFinished(quint64 ticket)
{
    if (!m_pending || m_pending->ticket != ticket)
        return;
    std::unique_ptr<Pending> pending = std::move(m_pending);
    QNetworkReply* reply = pending->reply.data();
    if (!reply)
        return;
    reply->deleteLater();

    QPointer<OdooService> self(this);
    auto current = [&] { return self && m_ticket == ticket; };

    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || httpStatus != 200) {
        // The transfer timeout ends a reply as cancelled; the replies this
        // object drops itself are disconnected first, so they never get here.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
                              || reply->error() == QNetworkReply::TimeoutError;
        const QString message = timedOut ? QStringLiteral("The server did not answer in time.")
                                : reply->error() != QNetworkReply::NoError
                                    ? reply->errorString()
                                    : QStringLiteral("HTTP status %1").arg(httpStatus);
        completeFault(ticket, message, pending->onFault);
        return;
    }

    const QByteArray bytes = reply->readAll();
    if (isSignalConnected(QMetaMethod::fromSignal(&OdooService::result))) {
        Q_EMIT result(QString::fromUtf8(bytes));
        if (!current())
            return;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setBusy(false);
        if (!current())
            return;
        setStatus(parseError.errorString());
        if (!current())
            return;
        Q_EMIT oeError();
        return;
    }

    QJsonObject envelope = document.object();
    const bool hasResult = envelope.contains(QLatin1String("result"));
    if (pending->shape && hasResult)
        envelope = pending->shape(envelope);

    setLastResultObject(envelope.value(QLatin1String("result")));
    if (!current())
        return;
    if (pending->onReply) {
        pending->onReply(envelope);
        if (!current())
            return;
    }

    setBusy(false);
    if (!current())
        return;
    setLastResultObject(envelope);
    if (!current())
        return;
    if (envelope.contains(QLatin1String("result"))) {
        Q_EMIT oeResult();
        if (!current())
            return;
    }
    if (envelope.contains(QLatin1String("error"))) {
        Q_EMIT oeError();
        if (!current())
            return;
        setStatus(QStringLiteral("Error:") + faultText(envelope));
    }
}
