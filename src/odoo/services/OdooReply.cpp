/*
 * Turns the outcome of an HTTP transfer into either a parsed JSON-RPC envelope or one sentence for
 * the user. transportFailure is asked about the transfer and gives an empty string only when there
 * was no network error and the status was 200. read then sorts the body into envelope, non-JSON or
 * invalid, and faultText takes the text out of an envelope that carries an error. Nothing is kept
 * between calls, so the order is the caller's to keep.
 */
#include "odoo/services/OdooReply.h"

#include "platform/JsonValue.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace OdooReply {

QString errorPage(int httpStatus)
{
    return QStringLiteral("The server answered with an error page (HTTP %1).").arg(httpStatus);
}

QString untrustedCertificate(const QString& reason)
{
    QString text = reason.trimmed();
    // The sentence below ends in its own full stop, so "expired.." becomes "expired". A reason
    // made only of dots ends up empty and takes the general wording.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.isEmpty())
        text = QStringLiteral("the secure connection could not be set up");
    return QStringLiteral("The server's certificate is not trusted: %1.").arg(text);
}

QString tooLarge(qint64 maxBytes)
{
    // Whole megabytes, rounded down: 1572864 bytes give 1 MB, while 1000 bytes give 0 and are
    // reported in bytes.
    const qint64 mb = maxBytes / (1024 * 1024);
    if (mb >= 1)
        return QStringLiteral("The server's reply is larger than %1 MB.").arg(mb);
    return QStringLiteral("The server's reply is larger than %1 bytes.").arg(maxBytes);
}

QString transportFailure(QNetworkReply::NetworkError error, int httpStatus, const QString& sslReason)
{
    switch (error) {
    // Goes on to the status check after the switch: a redirect that was not followed arrives
    // without an error but with a status such as 302.
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout ends a transfer this way
        return QString::fromLatin1(kNotInTime);
    case QNetworkReply::SslHandshakeFailedError:
        return untrustedCertificate(sslReason);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return QString::fromLatin1(kClosed);
    case QNetworkReply::ConnectionRefusedError:
        return QString::fromLatin1(kRefused);
    case QNetworkReply::HostNotFoundError:
        return QString::fromLatin1(kHostNotFound);
    default:
        // A reply with an HTTP status (404, 500...) comes with an error of
        // its own class: the status says more.
        if (httpStatus > 0 && httpStatus != 200)
            return errorPage(httpStatus);
        if (!sslReason.isEmpty())
            return untrustedCertificate(sslReason);
        return QString::fromLatin1(kUnreachable);
    }
    if (httpStatus != 200)
        return errorPage(httpStatus);
    return QString();
}

Read read(const QByteArray& body, bool resultMayBeLeftOut)
{
    Read out;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt's reader takes only an object or a list as a document: a lone
        // number, text or null is JSON all the same, and no reply.
        QJsonParseError inList;
        // Brackets make a lone value parse: 42 becomes [42], one item. An empty body gives [] and
        // the text 1,2 gives two items, so the size test leaves both as NotJson.
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &inList);
        if (inList.error == QJsonParseError::NoError && wrapped.array().size() == 1) {
            out.kind = Read::Kind::Invalid;
            out.detail = QStringLiteral("the reply is JSON but not an object");
            return out;
        }
        out.kind = Read::Kind::NotJson;
        out.detail = parseError.errorString();
        return out;
    }
    if (!document.isObject()) {
        out.kind = Read::Kind::Invalid;
        out.detail = QStringLiteral("the reply is JSON but not an object");
        return out;
    }
    out.envelope = document.object();
    const bool hasResult = out.envelope.contains(QLatin1String("result"));
    const bool hasError = out.envelope.contains(QLatin1String("error"));
    if (!hasResult && !hasError) {
        if (!resultMayBeLeftOut) {
            out.kind = Read::Kind::Invalid;
            out.envelope = QJsonObject();
            out.detail = QStringLiteral("the reply has neither result nor error");
            return out;
        }
        // OdooService looks for the member with contains, so it is added as null to make this
        // reply count as a result.
        out.envelope.insert(QStringLiteral("result"), QJsonValue::Null);
    }
    out.kind = Read::Kind::Envelope;
    return out;
}

QString faultText(const QJsonObject& reply)
{
    const QJsonValue error = reply.value(QLatin1String("error"));
    // An error without usable text also ends in "", so an empty return does not prove success;
    // test for the "error" member instead.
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

} // namespace OdooReply
