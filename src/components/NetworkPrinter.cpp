/*
 * Runs one print at a time as a chain of socket signals. A print is checked and framed first, then
 * the connection carries it on: connected queues the frame, bytesWritten counts it out and starts
 * the close, and disconnected settles the outcome. Both endings drop the socket, clear busy and
 * emit one result signal; dropping also cuts the signal connections, so late socket events cannot
 * report a second result.
 */
#include "components/NetworkPrinter.h"

#include <QTcpSocket>

NetworkPrinter::NetworkPrinter(QObject* parent)
    : QObject(parent)
{
    m_connectTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        socketIOError(tr("The connection timed out"));
    });
}

NetworkPrinter::~NetworkPrinter()
{
    dropSocket();
}

QByteArray NetworkPrinter::frame(const QByteArray& payload)
{
    if (payload.size() > maxPayload)
        return {};
    QByteArray out;
    out.reserve(payload.size() + 2);
    // High byte first: 300 bytes (0x012C) give 0x01, 0x2C. An empty payload still gives two zero
    // bytes, so an empty result can only mean "too long".
    out.append(char((payload.size() >> 8) & 0xff));
    out.append(char(payload.size() & 0xff));
    out.append(payload);
    return out;
}

QByteArray NetworkPrinter::textPayload(const QString& text)
{
    QString t = text;
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t.toUtf8();
}

QByteArray NetworkPrinter::filePayload(const QByteArray& content)
{
    static const QByteArray bom("\xEF\xBB\xBF", 3);
    return content.startsWith(bom) ? content.mid(3) : content;
}

QString NetworkPrinter::failureMessage(const QString& host, quint32 port, const QString& reason)
{
    return QStringLiteral("Network error: unable to reach ") + host + QLatin1Char(':')
        + QString::number(port) + QLatin1Char('\n') + reason;
}

void NetworkPrinter::printText(const QString& printerHost, quint32 printerPort, const QString& text)
{
    printSocket(printerHost, printerPort, textPayload(text));
}

void NetworkPrinter::printSocket(const QString& printerHost, quint32 printerPort, const QByteArray& payload)
{
    // An earlier print still running ends here with neither printed() nor failed(). Busy stays
    // true across the switch, so busyChanged is not emitted again.
    dropSocket();
    host = printerHost;
    port = printerPort;
    setBusy(true);

    if (port < 1 || port > 65535) {
        fail(tr("The printer port must be between 1 and 65535"));
        return;
    }
    if (host.trimmed().isEmpty()) {
        fail(tr("No printer address is set"));
        return;
    }
    m_frame = frame(payload);
    if (m_frame.isEmpty()) {
        fail(tr("The text is too long for the printer (%1 bytes, at most %2)")
                 .arg(payload.size())
                 .arg(maxPayload));
        return;
    }

    m_written = 0;
    m_closing = false;
    sock = new QTcpSocket(this);
    QTcpSocket* s = sock;
    connect(s, &QTcpSocket::connected, this, &NetworkPrinter::socketConnect);
    connect(s, &QTcpSocket::errorOccurred, this, &NetworkPrinter::socketError);
    connect(s, &QTcpSocket::bytesWritten, this, [this](qint64 n) {
        m_written += n;
        if (m_written >= m_frame.size() && sock && !m_closing) {
            // Set before the close, because disconnected can arrive from within
            // disconnectFromHost() and its handler must already see a finished write.
            m_closing = true;
            sock->disconnectFromHost();
        }
    });
    connect(s, &QTcpSocket::disconnected, this, [this] {
        if (m_closing && m_written >= m_frame.size())
            finishSuccess();
        else
            socketIOError(tr("The printer closed the connection"));
    });
    m_connectTimer.start(m_connectTimeoutMs);
    s->connectToHost(host, quint16(port));
}

void NetworkPrinter::socketConnect()
{
    m_connectTimer.stop();
    if (!sock)
        return;
    // write() queues the bytes; bytesWritten reports them later as they leave the queue.
    if (sock->write(m_frame) != m_frame.size())
        socketIOError(sock->errorString());
}

void NetworkPrinter::socketError()
{
    // A peer that closes after having received everything is not a failure.
    if (sock && m_closing && m_written >= m_frame.size()
        && sock->error() == QAbstractSocket::RemoteHostClosedError) {
        finishSuccess();
        return;
    }
    socketIOError(sock ? sock->errorString() : tr("Unknown error"));
}

void NetworkPrinter::socketIOError(const QString& reason)
{
    fail(reason);
}

void NetworkPrinter::finishSuccess()
{
    m_connectTimer.stop();
    // The object is idle before printed() goes out, so a slot can start the next print from it.
    dropSocket();
    setBusy(false);
    Q_EMIT printed();
}

void NetworkPrinter::fail(const QString& reason)
{
    m_connectTimer.stop();
    dropSocket();
    setBusy(false);
    Q_EMIT failed(failureMessage(host, port, reason));
}

void NetworkPrinter::dropSocket()
{
    if (!sock)
        return;
    QTcpSocket* s = sock;
    sock.clear();
    // Cut before abort(), whose disconnected signal would otherwise count as a failure. Deletion
    // is deferred because this can run inside one of the socket's own signals.
    s->disconnect(this);
    s->abort();
    s->deleteLater();
}

void NetworkPrinter::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}
