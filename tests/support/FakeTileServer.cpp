/*
 * Serves generated map tiles over a small hand-written HTTP/1.1 loop. Bytes collect in a buffer
 * per socket until a request head is complete; the target is then logged, announced by signal, and
 * either answered at once or parked in m_held. Releasing the hold answers the parked requests in
 * the order they arrived.
 */
#include "FakeTileServer.h"

#include <QBuffer>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace testsupport {

FakeTileServer::FakeTileServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // A closed socket must leave both the buffers and the held list, or setHold(false)
                // would write to a dead pointer. The held entry itself stays, with a null socket,
                // and still counts in heldCount().
                m_buffers.remove(socket);
                for (Held& held : m_held) {
                    if (held.socket == socket)
                        held.socket = nullptr;
                }
                socket->deleteLater();
            });
        }
    });
}

FakeTileServer::~FakeTileServer() = default;

bool FakeTileServer::listen()
{
    // Port 0 lets the system pick a free port, so port() and urlTemplate() are useful only after
    // this succeeds.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 FakeTileServer::port() const
{
    return m_server->serverPort();
}

QString FakeTileServer::urlTemplate() const
{
    // Only %1 is filled in here; the names in braces stay in the text for the map client to
    // replace.
    return QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png?key={key}").arg(port());
}

QStringList FakeTileServer::paths() const
{
    QStringList out;
    for (const QString& target : m_requests)
        out << target.section(QLatin1Char('?'), 0, 0);
    return out;
}

QColor FakeTileServer::colourOfZoom(int zoom)
{
    // Steps of 37 degrees give neighbouring zooms clearly different hues: zoom 3 gives 111, and
    // zoom 10 gives 370, which wraps to 10.
    return QColor::fromHsv((zoom * 37) % 360, 160, 220);
}

void FakeTileServer::setHold(bool hold)
{
    m_hold = hold;
    if (hold)
        return;
    // Works on a copy with the member already cleared, so the list can change while answers go
    // out.
    const QList<Held> held = m_held;
    m_held.clear();
    for (const Held& h : held) {
        if (h.socket)
            answer(h.socket, h.target);
    }
}

void FakeTileServer::onReadyRead(QTcpSocket* socket)
{
    // Requests are GETs without bodies; several may come on one connection.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // Without the blank line the head is incomplete; the partial bytes stay buffered until the
        // next readyRead.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        // Removes the head and its four-byte terminator, so a second request in the same read
        // starts at index 0.
        buffer.remove(0, end + 4);
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        // From "GET /tiles/3/4/2.png?key=k HTTP/1.1" this takes the second word, query included.
        const QString target = QString::fromLatin1(words.value(1));
        for (const QByteArray& line : lines) {
            // The name is matched in any case, and 11 is the length of "user-agent:". A request
            // without the header leaves the earlier value in place.
            if (line.toLower().startsWith("user-agent:"))
                m_userAgent = line.mid(11).trimmed();
        }
        m_requests << target;
        Q_EMIT requestReceived(target);
        if (m_hold)
            m_held.append({socket, target});
        else
            answer(socket, target);
    }
}

void FakeTileServer::answer(QTcpSocket* socket, const QString& target)
{
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    QByteArray status = "200 OK";
    QByteArray type = "image/png";
    QByteArray body;
    if (m_missing.contains(path)) {
        status = "404 Not Found";
        type = "text/plain";
        body = "no such tile";
    } else {
        // /tiles/z/x/y.png
        const int zoom = path.section(QLatin1Char('/'), 2, 2).toInt();
        QImage tile(256, 256, QImage::Format_RGB32);
        tile.fill(colourOfZoom(zoom));
        QBuffer out(&body);
        out.open(QIODevice::WriteOnly);
        tile.save(&out, "PNG");
    }
    // The connection stays open, so Content-Length is what tells the client where the body ends.
    QByteArray reply = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
        + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body;
    socket->write(reply);
}

} // namespace testsupport
