/*
 * Every accepted connection gets a Peer that gathers incoming bytes until they parse as a whole
 * request; the request is then recorded and the plan carried out on that socket. The plan belongs
 * to the server, not to the request, and is read when bytes are sent, so setPlan() also affects a
 * delayed, trickling or streaming reply. Everything runs from signals and timers, so the thread
 * needs a running event loop.
 */
#include "RawHttpServer.h"

#include <QFile>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

// Progress of one connection. It outlives its socket and is freed only with the server, so queued
// callbacks may hold the bare pointer and need only check whether socket is null.
struct RawHttpServer::Peer
{
    QPointer<QTcpSocket> socket;
    QByteArray buffer;
    QTimer* trickle = nullptr;
    qsizetype sent = 0;
    qint64 streamed = 0;
};

RawHttpServer::RawHttpServer(QObject* parent) : QObject(parent) {}

RawHttpServer::~RawHttpServer()
{
    // The sockets are children of this object and die after this body, so they are disconnected
    // first; a late signal would otherwise reach a deleted Peer. The timer has no parent and is
    // deleted by hand.
    for (Peer* peer : std::as_const(m_peers)) {
        if (peer->socket)
            peer->socket->disconnect(this);
        delete peer->trickle;
        delete peer;
    }
}

bool RawHttpServer::listen(bool tls)
{
    if (tls) {
        if (!QSslSocket::supportsSsl())
            return false;
        QFile certFile(QStringLiteral(ODOO_FIXTURES_DIR "/tls/server.crt"));
        QFile keyFile(QStringLiteral(ODOO_FIXTURES_DIR "/tls/server.key"));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(certFile.readAll()));
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(config);
        // The app refuses the certificate and closes: that is all the test wants.
        connect(server.get(), &QSslServer::errorOccurred, this, [](QSslSocket*, QAbstractSocket::SocketError) {});
        connect(server.get(), &QSslServer::peerVerifyError, this, [](QSslSocket*, const QSslError&) {});
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // With TLS this signal comes once the handshake is done, so onConnection() gets a socket ready
    // for plain reads and writes. The loop empties the queue, as several connections may be
    // waiting.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection())
            onConnection(s);
    });
    // Port 0 lets the system pick a free port; port() tells which.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 RawHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

RawHttpServer::Plan RawHttpServer::answer(const QByteArray& json, int status)
{
    Plan plan;
    plan.head = "HTTP/1.1 " + QByteArray::number(status) + " " + FakeHttpReply::reasonPhrase(status) +
                "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n\r\n";
    plan.body = json;
    return plan;
}

void RawHttpServer::onConnection(QTcpSocket* socket)
{
    auto* peer = new Peer;
    peer->socket = socket;
    socket->setParent(this);
    m_peers << peer;
    connect(socket, &QTcpSocket::readyRead, this, [this, peer] { onReadyRead(peer); });
    // Streaming goes on as the peer takes the bytes.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, peer] {
        // streamed is above 0 only once a stream has begun, so bytes written for an earlier reply
        // don't start one.
        if (m_plan.action == Plan::Action::Stream && peer->streamed > 0)
            carryOut(peer);
    });
}

void RawHttpServer::onReadyRead(Peer* peer)
{
    if (!peer->socket)
        return;
    peer->buffer += peer->socket->readAll();
    FakeHttpRequest request;
    // A request may arrive in pieces; what has come so far stays in buffer until the next
    // readyRead.
    if (FakeHttpRequest::parse(peer->buffer, request) != FakeHttpRequest::Parse::Complete)
        return;
    m_requests << request;
    peer->sent = 0;
    peer->streamed = 0;
    if (m_plan.delayMs > 0) {
        QTimer::singleShot(m_plan.delayMs, this, [this, peer] { carryOut(peer); });
        return;
    }
    carryOut(peer);
}

void RawHttpServer::carryOut(Peer* peer)
{
    QTcpSocket* s = peer->socket;
    if (!s)
        return;
    switch (m_plan.action) {
    case Plan::Action::Answer:
        s->write(m_plan.head + m_plan.body);
        break;
    case Plan::Action::Close:
        s->disconnectFromHost();
        break;
    case Plan::Action::Trickle:
        s->write(m_plan.head);
        if (!peer->trickle) {
            peer->trickle = new QTimer;
            // Connected once per peer: a later trickle restarts the same timer, with sent back at
            // 0.
            connect(peer->trickle, &QTimer::timeout, this, [this, peer] {
                if (!peer->socket || peer->sent >= m_plan.body.size()) {
                    peer->trickle->stop();
                    return;
                }
                peer->socket->write(m_plan.body.mid(peer->sent, 1));
                ++peer->sent;
            });
        }
        peer->trickle->start(m_plan.intervalMs);
        break;
    case Plan::Action::Stream: {
        if (peer->streamed == 0)
            s->write(m_plan.head);
        // Keep about 256 KB in flight.
        static const QByteArray chunk(64 * 1024, ' ');
        // The limit is tested before each write, so the queue can pass it by less than one chunk.
        // With streamBytes at 100000 the writes are 65536 and 34464 bytes.
        while (peer->streamed < m_plan.streamBytes && s->bytesToWrite() < 256 * 1024) {
            const qint64 n = qMin<qint64>(chunk.size(), m_plan.streamBytes - peer->streamed);
            s->write(chunk.constData(), n);
            peer->streamed += n;
        }
        if (peer->streamed == 0)
            peer->streamed = 1; // nothing to stream: stop asking
        break;
    }
    }
}

} // namespace testsupport
