#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QString>

// How the transport reads what came back for a JSON-RPC request, and the
// short sentences it tells the user when nothing usable came back. Pure
// functions of their input: no network, no application object.
namespace OdooReply {

// The sentences shown for a failed request; the transport's own detail goes
// to the log.
inline constexpr const char* kNotInTime = "The server did not answer in time.";
inline constexpr const char* kNotUnderstood = "The server's reply was not understood.";
inline constexpr const char* kInvalidReply = "Invalid reply from the server";
inline constexpr const char* kClosed = "The server closed the connection without answering.";
inline constexpr const char* kRefused = "The server refused the connection.";
inline constexpr const char* kHostNotFound = "The server's address was not found.";
inline constexpr const char* kUnreachable = "The server could not be reached.";

// "The server answered with an error page (HTTP 502)."
QString errorPage(int httpStatus);
// "The server's certificate is not trusted: <reason>."
QString untrustedCertificate(const QString& reason);
// "The server's reply is larger than <n> MB."
QString tooLarge(qint64 maxBytes);

// A transport failure in one sentence for the user: error is the network
// layer's code, httpStatus the reply's HTTP status (0 without one),
// sslReason what the TLS layer said about the certificate ("" when it said
// nothing).
QString transportFailure(QNetworkReply::NetworkError error, int httpStatus, const QString& sslReason);

struct Read
{
    enum class Kind {
        Envelope, // a reply: envelope holds it
        NotJson,  // the body does not parse as JSON
        Invalid,  // JSON, but no reply (not an object, or no member a reply has)
    };
    Kind kind = Kind::Invalid;
    QJsonObject envelope;
    QString detail; // for the log: the JSON reader's message, or what was wrong
};

// Reads a reply body. A reply is a JSON object with "result" or "error". An
// 8.0 server leaves "result" out when the method returned None: with
// resultMayBeLeftOut an object with neither member reads as {"result": null}
// added to it; 6.1 and 7.0 always send one of them, so there such an object
// is Invalid.
Read read(const QByteArray& body, bool resultMayBeLeftOut);

// The text shown for an error reply: the error's data.fault_code (6.1, 7.0
// faults), else data.message (8.0, and 7.0 errors without a fault code),
// else the error's message; "" for a reply without error.
QString faultText(const QJsonObject& reply);

} // namespace OdooReply
