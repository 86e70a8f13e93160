/*
 * Runs a NetworkPrinter against real loopback sockets and checks the bytes sent, the signals and
 * the busy state. A job is a two-byte length, high byte first, followed by the payload, and the
 * client then closes the connection. LoopbackPrinter shares the test's thread, so the receiving
 * side moves on while a wait runs the event loop. Jobs with an unusable address, port or size fail
 * inside the call; connection failures are reported later by signal.
 */
#include "components/NetworkPrinter.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A printer on loopback that records everything one connection sends until
// the client closes it.
class LoopbackPrinter : public QObject
{
public:
    LoopbackPrinter()
    {
        // Port 0 lets the system choose a free port, which port() then reports, so tests do not
        // collide with other programs.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll(); });
            // Takes the bytes still buffered before it sets the flag. A test that waits for
            // closedByClient therefore finds received complete.
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                received += s->readAll();
                closedByClient = true;
                s->deleteLater();
            });
        });
    }
    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    // Bytes from successive connections are appended here, so a test that checks a second job by
    // itself has to clear it first.
    QByteArray received;
    bool closedByClient = false;
};

// A free loopback port with nothing listening on it.
quint16 closedPort()
{
    // The probe stops listening when it goes out of scope at the return, which leaves a port
    // number that was free a moment ago.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class TestNetworkPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void framesTheTextAndClosesTheConnection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        // An empty text is still sent, as a frame of length zero. The explicit size is needed
        // because a zero byte would otherwise end the string.
        QTest::newRow("printer test: empty text") << QString() << QByteArray("\x00\x00", 2);
        // The literal is split after \x03 because the letters a, b and c are hex digits and would
        // be read as part of the escape.
        QTest::newRow("ascii") << QStringLiteral("abc") << QByteArray("\x00\x03" "abc", 5);
        QTest::newRow("one accented letter is two bytes")
            << QString::fromUtf8("\xC3\xA9") << QByteArray("\x00\x02\xC3\xA9", 4);
        // The mark is removed before the length is taken, so the prefix says 2 and not 5.
        QTest::newRow("byte order mark dropped")
            << (QString(QChar(0xFEFF)) + "hi") << QByteArray("\x00\x02hi", 4);
        const QString big(300, QLatin1Char('x'));
        // 300 is 1 * 256 + 44, and 44 is 0x2C, which gives the prefix 01 2C. Swapped bytes would
        // show up here.
        QTest::newRow("length above 255 in two bytes")
            << big << (QByteArray("\x01\x2C", 2) + big.toUtf8());
    }

    void framesTheTextAndClosesTheConnection()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        LoopbackPrinter printer;
        NetworkPrinter client;
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        QSignalSpy failed(&client, &NetworkPrinter::failed);

        client.printText(QStringLiteral("127.0.0.1"), printer.port(), text);
        // The job counts as running from the moment printText() returns, before the connection is
        // up.
        QVERIFY(client.isBusy());
        QVERIFY(printed.wait(5000));
        QCOMPARE(failed.count(), 0);
        QVERIFY(!client.isBusy());
        // The printed signal comes from the client side and does not prove that the printer has
        // read everything. The bytes are compared after the printer has seen the disconnect.
        QTRY_VERIFY(printer.closedByClient);
        QCOMPARE(printer.received, expected);
    }

    void largestPayloadFitsAndOneMoreByteIsRefused()
    {
        LoopbackPrinter printer;
        NetworkPrinter client;
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        QSignalSpy failed(&client, &NetworkPrinter::failed);

        // The length field has 16 bits, so the largest payload is 65535 bytes with the prefix FF
        // FF. One more byte could not be expressed.
        const QByteArray largest(NetworkPrinter::maxPayload, 'y');
        client.printSocket(QStringLiteral("127.0.0.1"), printer.port(), largest);
        QVERIFY(printed.wait(5000));
        QTRY_VERIFY(printer.closedByClient);
        QCOMPARE(printer.received.size(), largest.size() + 2);
        QCOMPARE(printer.received.left(2), QByteArray("\xFF\xFF", 2));

        printer.received.clear();
        client.printSocket(QStringLiteral("127.0.0.1"), printer.port(), largest + 'z');
        // Checked without a wait: the refusal is signalled before printSocket() returns.
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(
            QStringLiteral("Network error: unable to reach 127.0.0.1:%1\n").arg(printer.port())));
        QVERIFY(!client.isBusy());
        // Leaves time for a connection or stray bytes to turn up, so that the empty buffer below
        // means something.
        QTest::qWait(50);
        QVERIFY(printer.received.isEmpty());
        QCOMPARE(printed.count(), 1);
    }

    void refusedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("host");
        // Wider than a port number, so that 65536 reaches the client as it is and does not wrap to
        // 0.
        QTest::addColumn<quint32>("port");
        QTest::newRow("port 0") << QStringLiteral("127.0.0.1") << 0u;
        QTest::newRow("port 65536") << QStringLiteral("127.0.0.1") << 65536u;
        // The port is valid in this row, so the missing host alone must cause the refusal.
        QTest::newRow("no address") << QString() << 9100u;
    }

    void refusedBeforeConnecting()
    {
        QFETCH(QString, host);
        QFETCH(quint32, port);
        NetworkPrinter client;
        QSignalSpy failed(&client, &NetworkPrinter::failed);
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        client.printText(host, port, QStringLiteral("abc"));
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(
            QStringLiteral("Network error: unable to reach %1:%2\n").arg(host).arg(port)));
        QVERIFY(!client.isBusy());
        QCOMPARE(printed.count(), 0);
    }

    void refusedConnectionReportsTheAddressPortAndReason()
    {
        const quint16 port = closedPort();
        NetworkPrinter client;
        QSignalSpy failed(&client, &NetworkPrinter::failed);
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        client.printText(QStringLiteral("127.0.0.1"), port, QString());
        QVERIFY(failed.wait(5000));
        const QString message = failed.at(0).at(0).toString();
        const QString prefix = QStringLiteral("Network error: unable to reach 127.0.0.1:%1\n").arg(port);
        QVERIFY2(message.startsWith(prefix), qPrintable(message));
        // Something must follow the prefix, namely the reason. Its wording is left open because it
        // comes from the system or Qt.
        QVERIFY(message.size() > prefix.size());
        QVERIFY(!client.isBusy());
        QCOMPARE(printed.count(), 0);
    }

    void aConnectionThatNeverCompletesTimesOut()
    {
        // A listening socket with a backlog of zero whose queue is already
        // full: the kernel drops further handshakes, so the connect hangs.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        QCOMPARE(::listen(fd, 0), 0);
        // The address was bound with port 0, so the number the kernel picked has to be read back
        // before anything can connect.
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        const quint16 port = ntohs(addr.sin_port);
        QList<QTcpSocket*> fillers;
        for (int i = 0; i < 4; ++i) {
            // The test object is the parent, so the sockets are freed even if a failed check
            // leaves the test before qDeleteAll().
            auto* s = new QTcpSocket(this);
            s->connectToHost(QHostAddress::LocalHost, port);
            fillers << s;
        }
        // Gives the four connections time to fill the queue before the client under test tries.
        QTest::qWait(200);

        NetworkPrinter client;
        // 300 ms is far below the 5000 ms wait, so the failure comes from the client's own limit.
        client.setConnectTimeout(300);
        QSignalSpy failed(&client, &NetworkPrinter::failed);
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        client.printText(QStringLiteral("127.0.0.1"), port, QStringLiteral("abc"));
        QVERIFY(failed.wait(5000));
        QCOMPARE(printed.count(), 0);
        QVERIFY(!client.isBusy());
        qDeleteAll(fillers);
        ::close(fd);
    }

    void aNewPrintAbandonsTheRunningOne()
    {
        LoopbackPrinter printer;
        NetworkPrinter client;
        QSignalSpy printed(&client, &NetworkPrinter::printed);
        QSignalSpy failed(&client, &NetworkPrinter::failed);
        client.printText(QStringLiteral("127.0.0.1"), printer.port(), QStringLiteral("first"));
        // Starts before the event loop has run, so the first job is still pending. It is dropped
        // without a printed or a failed signal.
        client.printText(QStringLiteral("127.0.0.1"), printer.port(), QStringLiteral("second"));
        QVERIFY(printed.wait(5000));
        QTest::qWait(100);
        QCOMPARE(printed.count(), 1);
        QCOMPARE(failed.count(), 0);
        // Two length bytes and the six letters of "second" make 8. No part of the first job may
        // reach the printer.
        QVERIFY(printer.received.endsWith(QByteArray("\x00\x06second", 8)));
        QVERIFY(!printer.received.contains("first"));
    }
};

QTEST_MAIN(TestNetworkPrinter)
#include "tst_networkprinter.moc"
