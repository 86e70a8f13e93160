/*
 * Sends hand-built HTTP requests over a fresh socket and takes the replies apart without an HTTP
 * library. FakeTestClient::send writes the request, collects bytes while the event loop runs, and
 * hands them to parseRawReply until the reply is complete or the connection closes. Cookies from
 * the reply go into the client's jar and travel with the next request, which is how a session
 * opened by signIn carries over. call puts a JSON-RPC envelope around send.
 */
#pragma once
// A raw HTTP client for the fake server's own tests: full control over headers and
// cookies, one request at a time, waiting with QTest::qWaitFor.

#include "FakeOdooServer.h"

#include <QDir>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>

#ifndef FAKE_FIXTURE_DIR
#define FAKE_FIXTURE_DIR ODOO_DEMO_DATA_DIR "/../tests/fixtures"
#endif

struct RawReply
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    bool complete = false;   // the whole reply (by Content-Length) arrived
    bool closed = false;     // the server closed the connection
    QByteArray raw;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [k, v] : headers)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }
    // name -> value of the Set-Cookie headers
    QMap<QString, QString> cookies() const
    {
        // A later cookie of the same name replaces an earlier one, as the map holds one value per
        // name.
        QMap<QString, QString> out;
        for (const auto& [k, v] : headers) {
            if (k.compare("Set-Cookie", Qt::CaseInsensitive) != 0)
                continue;
            // The part before the first semicolon is the pair itself; attributes such as Path or
            // Expires are dropped. "session_id=abc; Path=/" gives session_id -> abc.
            const QByteArray first = v.split(';').value(0);
            const qsizetype eq = first.indexOf('=');
            out.insert(QString::fromLatin1(first.left(eq)), QString::fromUtf8(first.mid(eq + 1)));
        }
        return out;
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// Parses what arrived so far; true once complete.
inline bool parseRawReply(const QByteArray& data, RawReply& r)
{
    // The blank line ends the headers. Until it has arrived r stays untouched, and each later call
    // parses the whole buffer again from the start, so repeated calls are fine.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = data.left(end).split('\n');
    // "HTTP/1.1 200 OK" gives 200; a line without a second word gives 0.
    r.status = lines.value(0).split(' ').value(1).toInt();
    r.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray l = lines[i].trimmed();
        const qsizetype c = l.indexOf(':');
        if (c > 0)
            r.headers.append({l.left(c).trimmed(), l.mid(c + 1).trimmed()});
    }
    // Without a Content-Length header the length is 0, so the reply counts as complete with an
    // empty body. The bytes can still be seen in raw.
    const qsizetype length = r.header("Content-Length").toLongLong();
    r.body = data.mid(end + 4);
    if (r.body.size() >= length) {
        r.body = r.body.left(length);
        r.complete = true;
    }
    return r.complete;
}

class FakeTestClient
{
public:
    explicit FakeTestClient(quint16 port) : m_port(port) {}

    QMap<QString, QString> cookies; // the jar: sent with every request, updated by Set-Cookie
    bool useJar = true;

    RawReply send(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                  const QByteArray& contentType, const QList<QPair<QByteArray, QByteArray>>& extra = {},
                  int timeoutMs = 5000)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
        // Connection: close matches the one socket per request; the closing also ends the wait in
        // send.
        QByteArray req = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!contentType.isEmpty())
            req += "Content-Type: " + contentType + "\r\n";
        req += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        if (useJar && !cookies.isEmpty()) {
            QStringList parts;
            for (auto it = cookies.begin(); it != cookies.end(); ++it)
                parts << it.key() + QLatin1Char('=') + it.value();
            req += "Cookie: " + parts.join(QStringLiteral("; ")).toUtf8() + "\r\n";
        }
        for (const auto& [k, v] : extra)
            req += k + ": " + v + "\r\n";
        req += "\r\n" + body;
        // The connection is not up yet; QTcpSocket buffers the bytes and sends them once it is.
        socket.write(req);
        RawReply r;
        QByteArray data;
        // Both lambdas write to locals of this call, and they run while qWaitFor processes events.
        // That also lets a server living in the same thread answer.
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { data += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [&] { r.closed = true; });
        (void)QTest::qWaitFor([&] { return parseRawReply(data, r) || r.closed; }, timeoutMs); // a timeout leaves r incomplete
        // Picks up bytes that came without a readyRead being handled, then parses once more so
        // that r reflects the full buffer.
        data += socket.readAll();
        parseRawReply(data, r);
        r.raw = data;
        socket.disconnect(); // its destruction must not touch r
        if (useJar)
            for (auto [k, v] : r.cookies().asKeyValueRange())
                cookies.insert(k, v);
        return r;
    }

    // A JSON-RPC call; returns the reply envelope (empty when the reply is no JSON).
    QJsonObject call(const QString& route, const QJsonObject& params, RawReply* rawOut = nullptr,
                     const QJsonValue& id = QStringLiteral("r1"))
    {
        const QJsonObject env{{"jsonrpc", "2.0"}, {"method", "call"}, {"params", params}, {"id", id}};
        RawReply r = send("POST", route.toUtf8(), QJsonDocument(env).toJson(QJsonDocument::Compact), "application/json");
        if (rawOut)
            *rawOut = r;
        return r.json();
    }

private:
    quint16 m_port;
};

inline QString fixtureDir(const QString& name)
{
    return QDir::cleanPath(QStringLiteral(FAKE_FIXTURE_DIR "/") + name);
}

// Signs in; returns the session_id of the reply.
inline QString signIn(FakeTestClient& client, const QString& login = QStringLiteral("admin"),
                      const QString& password = QStringLiteral("admin"))
{
    const QJsonObject r = client.call(QStringLiteral("/web/session/authenticate"),
                                      {{"db", "testdb"}, {"login", login}, {"password", password}, {"base_location", "http://127.0.0.1"}});
    return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("session_id")).toString();
}

inline QJsonValue parseJson(const char* text)
{
    // QJsonDocument reads only an object or array at the top level, so the text is wrapped: "12"
    // becomes [12] and yields 12. Empty or malformed text yields an undefined value.
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}
