#pragma once

// A bare HTTP server on 127.0.0.1 for transport tests: it reads each request
// whole and then does what the test asked of it, byte by byte if need be:
// answer at once, close without an answer, trickle the answer, or stream a
// body of a given size. Optionally over TLS with the test certificate.

#include "FakeHttp.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

class RawHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Plan
    {
        enum class Action {
            Answer,  // head + body at once
            Close,   // close the connection without a byte of reply
            Trickle, // head, then the body one byte every intervalMs
            Stream,  // head, then streamBytes of filler as fast as the peer reads
        };
        Action action = Action::Answer;
        QByteArray head; // status line and headers, "\r\n\r\n" included
        QByteArray body;
        int intervalMs = 50;
        int delayMs = 0; // silence before anything is sent
        qint64 streamBytes = 0;
    };

    explicit RawHttpServer(QObject* parent = nullptr);
    ~RawHttpServer() override;

    // tls: serve HTTPS with the self-signed test certificate (CN 127.0.0.1).
    bool listen(bool tls = false);
    quint16 port() const;

    // What every later request gets.
    void setPlan(const Plan& plan) { m_plan = plan; }
    // A JSON reply of status 200 with a Content-Length.
    static Plan answer(const QByteArray& json, int status = 200);

    // The requests received, oldest first.
    const QList<FakeHttpRequest>& requests() const { return m_requests; }

private:
    struct Peer;
    void onConnection(QTcpSocket* socket);
    void onReadyRead(Peer* peer);
    void carryOut(Peer* peer);

    std::unique_ptr<QTcpServer> m_server;
    Plan m_plan;
    QList<FakeHttpRequest> m_requests;
    QList<Peer*> m_peers;
};

} // namespace testsupport
