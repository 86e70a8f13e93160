/*
 * Posts a report action as a form, checks the reply and saves it to disk, with one download
 * current at a time. Each download takes a ticket, which the transport callbacks and onFinished
 * compare with m_ticket, so late news of a superseded download is dropped. setSession passes its
 * connection on to setConnection, which derives the url, so one of them must have run before
 * loadReport can send anything. A finished download ends in fail or in oeResult, with busy cleared
 * first.
 */
#include "odoo/services/report/OdooReport.h"
#include "odoo/OdooVersions.h"

#include "platform/AppState.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/OdooReply.h"
#include "odoo/services/OdooService.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Logging.h"
#include "platform/Services.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

OdooReport::OdooReport(QObject* parent) : QObject(parent)
{
    if (platform::AppState* app = platform::appState()) {
        if (OdooSessionAuthenticate* current = app->oeAuth()) {
            setSession(current);
            // setSession hands over the connection but not the session id, so the id is copied
            // here, as it stands at this moment.
            m_session_id = current->session_id();
        }
    }
}

OdooReport::~OdooReport()
{
    dropPending();
}

OdooSessionAuthenticate* OdooReport::session() const
{
    // The pointer is stored as a QObject, but setSession alone assigns it, so the cast fits; it is
    // null once the session is destroyed.
    return static_cast<OdooSessionAuthenticate*>(m_session.data());
}

void OdooReport::setSession(OdooSessionAuthenticate* session)
{
    if (m_session != session) {
        m_session = session;
        Q_EMIT sessionChanged();
    }
    // A null session leaves the connection and the url as they were.
    if (session)
        setConnection(session->connection());
}

OdooConnection* OdooReport::connection() const
{
    return m_connection.data();
}

void OdooReport::setConnection(OdooConnection* connection)
{
    if (m_connection != connection) {
        m_connection = connection;
        Q_EMIT connectionChanged();
    }
    // Worked out even when the connection is the same object, so setting it again picks up a
    // changed server address.
    const QString url = connection ? connection->getURL(endpoint()) : QString();
    if (url != m_url) {
        m_url = url;
        Q_EMIT urlChanged();
    }
}

void OdooReport::setSession_id(const QString& id)
{
    if (m_session_id == id)
        return;
    m_session_id = id;
    Q_EMIT session_idChanged();
}

void OdooReport::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void OdooReport::dropPending()
{
    if (QNetworkReply* reply = m_reply.data()) {
        // Disconnected first, because abort() emits finished at once and would otherwise run
        // onFinished for the download being dropped.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_reply = nullptr;
}

namespace {
QByteArray formField(const QString& name, const QString& value)
{
    // Name and value are encoded apart, so an & or = inside the action's JSON travels as %26 or
    // %3D and cannot split the form.
    return QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
}
} // namespace

void OdooReport::loadReport(const QString& model, quint32 id, quint32 active_id, const QJsonObject& action)
{
    if (!m_connection)
        return;
    dropPending();
    setBusy(true);

    QJsonObject sent = action;
    sent.insert(QStringLiteral("context"), QJsonObject{
                                               {QStringLiteral("model"), model},
                                               {QStringLiteral("id"), double(id)},
                                               {QStringLiteral("active_id"), double(active_id)},
                                               {QStringLiteral("active_ids"), QJsonArray{double(active_id)}},
                                           });
    QByteArray body = formField(QStringLiteral("action"),
                                QString::fromUtf8(QJsonDocument(sent).toJson(QJsonDocument::Compact)));
    if (OdooVersions::sendsSessionIdParam(OdooService::versionOf(m_connection->version())))
        body += '&' + formField(QStringLiteral("session_id"), m_session_id);
    body += '&' + formField(QStringLiteral("token"), downloadToken);

    const bool asText = action.value(QLatin1String("in_format")) == QLatin1String("genshi-raw");
    QNetworkRequest request{QUrl(m_url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const quint64 ticket = ++m_ticket;
    m_endedBecause.clear();
    m_sslReason.clear();
    // Builds a callback that stores its text in the given member, but only while this download's
    // ticket is current; an older download cannot overwrite the reasons of a newer one.
    auto note = [this, ticket](QString OdooReport::*member) {
        return [this, ticket, member](const QString& text) {
            if (ticket == m_ticket)
                this->*member = text;
        };
    };
    // A server may render for minutes before the first byte: the download
    // may stay silent up to its deadline.
    const int deadline = OdooService::reportDeadlineMs();
    QNetworkReply* reply = OdooService::postGuarded(request, body, false, qMax(deadline, OdooService::transferTimeoutMs()),
                                                    deadline, this, note(&OdooReport::m_endedBecause),
                                                    note(&OdooReport::m_sslReason));
    m_reply = reply;
    qCDebug(lcNet) << "report download to" << endpoint();
    connect(reply, &QNetworkReply::finished, this, [this, ticket, asText] { onFinished(ticket, asText); });
}

void OdooReport::fail(const QString& message, const QString& detail)
{
    qCWarning(lcNet) << "report download failed:" << (detail.isEmpty() ? message : detail);
    setBusy(false);
    Q_EMIT fault(message);
}

bool OdooReport::writeFile(const QString& name, const QByteArray& bytes, QString* error)
{
    const QString path = QDir(platform::documentsFolder()).filePath(name);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place in commit(), so a failure in one
    // of these steps leaves the previous report on disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    const QString native = QDir::toNativeSeparators(path);
    const QString url = QUrl::fromLocalFile(path).toString();
    // The file names are fixed, so a second PDF in the same folder changes neither path nor url
    // and emits neither signal; oeResult is what marks a new report.
    if (m_resultFile != native) {
        m_resultFile = native;
        Q_EMIT resultFileChanged();
    }
    if (m_resultURL != url) {
        m_resultURL = url;
        Q_EMIT resultURLChanged();
    }
    return true;
}

void OdooReport::onFinished(quint64 ticket, bool asText)
{
    QNetworkReply* reply = m_reply.data();
    if (ticket != m_ticket || !reply)
        return;
    // Cleared before a signal goes out, so a handler that starts the next download finds no
    // pending reply, and nothing below overwrites its new one. deleteLater keeps this reply
    // readable until control returns to the event loop.
    m_reply = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The transport's own reason is checked first, as it says more than the reply's error. A text
    // starting with "reply over" becomes the size message, any other the time message.
    if (!m_endedBecause.isEmpty()) {
        fail(m_endedBecause.startsWith(QLatin1String("reply over"))
                 ? OdooReply::tooLarge(OdooService::maxReplyBytes())
                 : QString::fromLatin1(OdooReply::kNotInTime),
             m_endedBecause);
        return;
    }
    // An unfollowed redirect such as 302 is no network error, so the status test is what rejects
    // it. Without an HTTP response the status reads as 0.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        fail(OdooReply::transportFailure(reply->error(), status, m_sslReason),
             reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                      : QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    const QByteArray bytes = reply->readAll();
    QString error;
    if (asText) {
        if (bytes.isEmpty()) {
            fail(QStringLiteral("the server sent an empty report"));
            return;
        }
        const QString text = QString::fromUtf8(bytes);
        // Saved before resultText changes, so a failed write keeps the last text. The file is made
        // from the decoded text and therefore matches resultText.
        if (!writeFile(QStringLiteral("tmp.txt"), text.toUtf8(), &error)) {
            fail(error);
            return;
        }
        m_resultText = text;
        Q_EMIT resultTextChanged();
    } else {
        if (!bytes.startsWith("%PDF")) {
            fail(bytes.isEmpty() ? QStringLiteral("the server sent an empty report")
                                 : QStringLiteral("the server's reply is not a PDF document"));
            return;
        }
        if (!writeFile(QStringLiteral("tmp.pdf"), bytes, &error)) {
            fail(error);
            return;
        }
        m_resultByte = bytes;
        Q_EMIT resultByteChanged();
    }
    // A busyChanged handler may delete this object; the guard then turns null and oeResult is not
    // emitted on a dead object.
    QPointer<OdooReport> self(this);
    setBusy(false);
    if (self)
        Q_EMIT oeResult();
}
