#pragma once

// A map tile server on 127.0.0.1 for the tile-map tests: it answers every
// GET with a 256 by 256 PNG (a colour per zoom level), or with 404 for the
// paths the test names, and logs each request's path and query. Replies
// can be held back and let go later.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

class FakeTileServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeTileServer(QObject* parent = nullptr);
    ~FakeTileServer() override;

    bool listen();
    quint16 port() const;
    // "http://127.0.0.1:<port>/tiles/{z}/{x}/{y}.png?key={key}"
    QString urlTemplate() const;

    // Request targets (path and query), in the order they arrived.
    QStringList requests() const { return m_requests; }
    // Only the paths ("/tiles/3/4/2.png").
    QStringList paths() const;
    // The User-Agent of the last request.
    QByteArray lastUserAgent() const { return m_userAgent; }
    void clearLog() { m_requests.clear(); }

    // Paths answered with 404 Not Found.
    void setMissing(const QSet<QString>& paths) { m_missing = paths; }
    // While held, requests are logged but not answered; release answers them.
    void setHold(bool hold);
    int heldCount() const { return int(m_held.size()); }

    static QColor colourOfZoom(int zoom);

Q_SIGNALS:
    void requestReceived(const QString& target);

private:
    struct Held
    {
        QTcpSocket* socket;
        QString target;
    };
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& target);

    QTcpServer* m_server;
    QStringList m_requests;
    QByteArray m_userAgent;
    QSet<QString> m_missing;
    bool m_hold = false;
    QList<Held> m_held;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace testsupport
