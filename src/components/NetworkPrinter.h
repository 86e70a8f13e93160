#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpSocket;

// Sends one text to a printer on the local network over a plain TCP
// connection: a 16-bit big-endian byte count, then that many bytes, then the
// connection is closed. Nothing is read back. Each print uses a new socket;
// starting a print while one runs abandons the earlier one.
class NetworkPrinter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    static constexpr int maxPayload = 65535;
    static constexpr int defaultConnectTimeoutMs = 10000;

    explicit NetworkPrinter(QObject* parent = nullptr);
    ~NetworkPrinter() override;

    // Printer of the current print, taken when it starts.
    QString host;
    quint32 port = 0;

    // The frame for payload, or an empty array when the payload cannot be
    // framed (over 65,535 bytes).
    static QByteArray frame(const QByteArray& payload);
    // The UTF-8 bytes of a text, a leading byte order mark removed.
    static QByteArray textPayload(const QString& text);
    // The bytes of a file's content as they go to the printer: a UTF-8 byte
    // order mark at its start is removed, everything else is sent as it is.
    static QByteArray filePayload(const QByteArray& content);

    // Starts a print of payload to printerHost:printerPort. The outcome is
    // printed() once every byte has been written and the connection closed,
    // or failed() with the message for the user.
    void printSocket(const QString& printerHost, quint32 printerPort, const QByteArray& payload);
    void printText(const QString& printerHost, quint32 printerPort, const QString& text);

    bool isBusy() const { return m_busy; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // "Network error: unable to reach <host>:<port>\n<reason>"
    static QString failureMessage(const QString& host, quint32 port, const QString& reason);

Q_SIGNALS:
    void printed();
    void failed(const QString& message);
    void busyChanged(bool busy);

private:
    void socketConnect();
    void socketError();
    void socketIOError(const QString& reason);
    void finishSuccess();
    void fail(const QString& reason);
    void setBusy(bool busy);
    void dropSocket();

    QPointer<QTcpSocket> sock;
    QByteArray m_frame;
    qint64 m_written = 0;
    bool m_busy = false;
    bool m_closing = false;
    int m_connectTimeoutMs = defaultConnectTimeoutMs;
    QTimer m_connectTimer;
};
