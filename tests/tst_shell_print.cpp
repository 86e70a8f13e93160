// The report screen: the file's preview, sharing and opening per platform,
// printing against a loopback printer, and the screen without a file.

#include "EngineFixtures.h"
#include "PlatformFixtures.h"

#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/NetworkPrinter.h"
#include "components/buttons/BaseButton.h"
#include "icons/light/printer88.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "views/PrintView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Drives the report screen inside a running window and checks what it shows and what leaves it. A
// fixture writes the store, starts the application on a chosen device and pushes the screen with a
// file's URL as its data. Clicks take effect on a later frame, so the tests look before and after
// running frames by hand. A loopback socket, a fake share service and a URL recorder catch the
// output, while toast and busy indicator tell how a print ended. The printer's port and the file
// must exist before the step that reads them.
Q_DECLARE_METATYPE(platform::DeviceInfo)

using testsupport::runFrames;

namespace {

// The UTF-8 byte order mark. Text reports start with it on disk, but the preview, the shared text
// and the printed payload must come without it.
const QByteArray bom("\xEF\xBB\xBF", 3);
// A report text with letters of two and three bytes in UTF-8.
const QString reportText = QString::fromUtf8("Order SO042\nQty 3 \xC3\xA0 12,50 \xE2\x82\xAC\nTotal 37,50 \xE2\x82\xAC\n");

// A printer on loopback that records what each connection sends until the
// client closes it.
class LoopbackPrinter : public QObject
{
public:
    // Port 0 lets the system pick a free port, so port() has a usable value only once the
    // constructor has run. Test runs side by side do not collide this way.
    LoopbackPrinter()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            ++connections;
            connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll(); });
            // Bytes that arrive together with the close are read here before closed is raised. A
            // test that waits for closed can therefore compare received without waiting again.
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                received += s->readAll();
                ++closed;
                // The socket is still emitting its own signal, so it may not be deleted directly.
                s->deleteLater();
            });
        });
    }
    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    // Collects the bytes of successive connections without a separator; a test that prints twice
    // clears it in between.
    QByteArray received;
    int connections = 0;
    int closed = 0;
};

// Gives a port where a connection is refused: the probe listens on a port picked by the system,
// and its destructor stops listening on return.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Records the URLs the screens open in the system while installed.
struct ScopedUrlRecorder
{
    ScopedUrlRecorder()
    {
        // The callback holds this, so the recorder must stay where it was built. Returning true
        // reports the URL as opened.
        platform::setUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // An empty opener replaces the callback before the list it writes to is gone.
    ~ScopedUrlRecorder() { platform::setUrlOpener({}); }
    QList<QUrl> opened;
};

// The application object on a given device over a temporary store (holding
// a printer address), its window, fakes for the device services, and report
// files in a temporary documents folder.
struct Fixture
{
    // Declaration order matters: members are destroyed from the bottom up, so the fakes, the store
    // and the folder outlive the application and its window.
    testsupport::ScopedServiceFakes fakes;
    testsupport::TemporaryStore tmp;
    QTemporaryDir documents;
    ScopedUrlRecorder urls;
    // Held by pointer because it is made in the constructor's body, after the store is written.
    // The destructor leaves it alone, so the device stays in force until the application is gone.
    std::unique_ptr<testsupport::ScopedDevice> deviceScope;
    std::unique_ptr<Main> app;
    std::unique_ptr<testsupport::EngineApp> ui;

    // The order is fixed: the store record, the documents folder and the device come before Main,
    // and the window comes after the calls deferred by start() have run. Hiding the toast last
    // keeps a message from startup out of the tests that expect none.
    explicit Fixture(const platform::DeviceInfo& device = testsupport::linuxDevice(),
                     const QString& printerAddress = QStringLiteral("127.0.0.1"), quint32 printerPort = 9100)
    {
        setPrinter(printerAddress, printerPort);
        Main::setDocumentsFolder(documents.path());
        deviceScope = std::make_unique<testsupport::ScopedDevice>(device);
        app = std::make_unique<Main>(nullptr, tmp.path());
        app->start();
        drain();
        ui = std::make_unique<testsupport::EngineApp>();
        platform::Toast::hide();
    }
    // The window goes first, then calls it left pending run while the application still exists,
    // then the application goes. The rest puts process-wide state back, so the next row does not
    // inherit a folder, a toast or a locale.
    ~Fixture()
    {
        ui.reset();
        drain();
        app.reset();
        Main::setDocumentsFolder(QString());
        platform::Toast::hide();
        QLocale::setDefault(QLocale::c());
        platform::resources::setLocaleChain({QStringLiteral("en_US")});
    }
    // Runs frames until no deferred call is pending. The limit of ten rounds stops a call that
    // keeps scheduling itself from hanging the test.
    void drain()
    {
        for (int i = 0; i < 10 && platform::pendingCalls() > 0; ++i)
            runFrames();
    }
    void setPrinter(const QString& address, quint32 port)
    {
        // The port is cast to double because an unsigned int fits several numeric QJsonValue
        // constructors equally well and would not compile.
        const QJsonObject record{{"serveraddress", "127.0.0.1"}, {"serverport", 8069}, {"version", "6.1"},
                                 {"print_net_address", address}, {"print_net_port", double(port)}};
        tmp.writeFile(QJsonDocument(QJsonObject{{"oeConnection", record}}).toJson());
    }

    // Replaces a file of the same name, which the oversize rows use to swap a small report for a
    // large one. A failed write is a warning, since QVERIFY cannot be used in a function that
    // returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = documents.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qWarning("could not write %s", qPrintable(path));
        return path;
    }
    // A one-page PDF written with QPdfWriter.
    QString writePdf(const QString& name = QStringLiteral("tmp.pdf"))
    {
        const QString path = documents.filePath(name);
        {
            // The inner block ends the painter first and the writer second. The PDF is complete on
            // disk only then, so the path is returned after the block.
            QPdfWriter writer(path);
            writer.setTitle(QStringLiteral("SO042"));
            QPainter painter(&writer);
            painter.drawText(QPointF(200, 400), QStringLiteral("Sale order SO042"));
        }
        return path;
    }
    // The name is free to have another ending, such as .raw or .csv; the bytes are the same text
    // report in UTF-8.
    QString writeText(const QString& name = QStringLiteral("tmp.txt"))
    {
        return writeFile(name, bom + reportText.toUtf8());
    }

    // Pushes the report screen with data, ends its transition and runs the
    // settings load and the frame that makes the file view.
    PrintView* push(const QVariant& data, bool runFollowingFrames = true)
    {
        // The factory below fills this through a reference, so the navigator has to call it before
        // push returns.
        PrintView* made = nullptr;
        navigator()->pushView(
            [&](QWidget* parent) -> platform::View* {
                made = new PrintView(parent);
                return made;
            },
            data);
        navigator()->finishTransition();
        // Passing false stops between the read of the file and the making of its view, so a test
        // can look at that moment.
        if (runFollowingFrames)
            runFrames(2);
        layOut();
        return made;
    }
    platform::Navigator* navigator() { return ui->window().navigator(); }
    // Delivers just the posted layout requests, to whichever object they belong. Geometry becomes
    // final without running a frame, so no deferred step of the screen is triggered.
    static void layOut() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
    void tap(QWidget* widget)
    {
        ui->tap(widget);
        runFrames(2);
    }
};

// Reads in binary mode, so line ends and the byte order mark stay as stored.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class TestShellPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row, so widgets waiting for deferred deletion do not reach into the next
    // one.
    void cleanup() { testsupport::flushDeletes(); }

    // The screen takes its data either as URL text or as a QUrl. The .raw row shows that an ending
    // other than .txt is displayed as text too.
    void showsTheFileAndLaysItsViewOverThePreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asUrlText");
        QTest::newRow("pdf, URL text") << QStringLiteral("tmp.pdf") << true;
        QTest::newRow("pdf, QUrl") << QStringLiteral("tmp.pdf") << false;
        QTest::newRow("txt, URL text") << QStringLiteral("tmp.txt") << true;
        QTest::newRow("raw, QUrl") << QStringLiteral("report.raw") << false;
    }

    // Follows the screen through two moments: directly after the push the content is read and the
    // raw preview filled, and one frame later the file view lies over it.
    void showsTheFileAndLaysItsViewOverThePreview()
    {
        QFETCH(QString, name);
        QFETCH(bool, asUrlText);
        Fixture f;
        const bool pdf = name.endsWith(QLatin1String(".pdf"));
        const QString path = pdf ? f.writePdf(name) : f.writeText(name);
        const QUrl url = QUrl::fromLocalFile(path);

        PrintView* view = f.push(asUrlText ? QVariant(url.toString()) : QVariant(url), false);
        QVERIFY(view);
        QCOMPARE(view->destructionPolicy(), platform::View::DestructionPolicy::Never);
        // Section -1 is the part after the last dot, so tmp.pdf gives "pdf" and the info line
        // reads "pdf", a space and the native path.
        const QString suffix = name.section(QLatin1Char('.'), -1);
        QCOMPARE(view->fileInfoDisplay()->text(), suffix + QLatin1Char(' ') + QDir::toNativeSeparators(path));
        QCOMPARE(view->fileUrl(), url);
        QVERIFY(view->contentRead());
        // content() keeps the file's bytes unchanged, byte order mark included, while the text
        // preview below is compared without the mark.
        QCOMPARE(view->content(), fileBytes(path));
        if (!pdf)
            QCOMPARE(view->rawPreviewDisplay()->toPlainText(), reportText);
        else
            QVERIFY(view->rawPreviewDisplay()->toPlainText().startsWith(QLatin1String("%PDF")));
        QVERIFY2(!view->fileView(), "the file view comes one frame after the read");

        runFrames(1);
        // The new view gets its place from a layout pass; without it the geometry comparison could
        // see an unfinished size.
        f.layOut();
        QWidget* fileView = view->fileView();
        QVERIFY(fileView);
        QVERIFY(fileView->isVisible());
        QCOMPARE(fileView->geometry(), view->rawPreviewDisplay()->geometry());
        QVERIFY(view->rawPreviewDisplay()->isVisible());
        if (pdf) {
            auto* pdfView = qobject_cast<QPdfView*>(fileView);
            QVERIFY(pdfView);
            QCOMPARE(pdfView->document()->status(), QPdfDocument::Status::Ready);
            QCOMPARE(pdfView->document()->pageCount(), 1);
        } else {
            auto* textView = qobject_cast<QPlainTextEdit*>(fileView);
            QVERIFY(textView);
            QCOMPARE(textView->toPlainText(), reportText);
        }
        // The view covers the preview: what is seen at the preview's centre is the view.
        const QPoint centre = view->rawPreviewDisplay()->rect().center();
        // childAt expects window coordinates, hence the mapping. It returns the innermost widget,
        // which can be a child of the file view such as its viewport, so an ancestor match counts
        // as well.
        QWidget* seen = view->window()->childAt(view->rawPreviewDisplay()->mapTo(view->window(), centre));
        QVERIFY(seen && (seen == fileView || fileView->isAncestorOf(seen)));

        // Further frames must keep the same view and not build a second one.
        runFrames(3);
        QCOMPARE(view->fileView(), fileView);
    }

    // On iOS the pdf, txt and raw files are shared but a csv is not; Android opens files through
    // the system; the desktop rows do neither.
    void shareAndOpenFollowThePlatform_data()
    {
        QTest::addColumn<platform::DeviceInfo>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shares");
        QTest::addColumn<bool>("opens");
        QTest::newRow("iOS, pdf") << testsupport::iosDevice() << QStringLiteral("tmp.pdf") << true << false;
        QTest::newRow("iOS, txt") << testsupport::iosDevice() << QStringLiteral("tmp.txt") << true << false;
        QTest::newRow("iOS, raw") << testsupport::iosDevice() << QStringLiteral("r.raw") << true << false;
        QTest::newRow("iOS, other kind") << testsupport::iosDevice() << QStringLiteral("r.csv") << false << false;
        QTest::newRow("Android, pdf") << testsupport::androidDevice() << QStringLiteral("tmp.pdf") << false << true;
        QTest::newRow("Android, txt") << testsupport::androidDevice() << QStringLiteral("tmp.txt") << false << true;
        QTest::newRow("desktop, pdf") << testsupport::linuxDevice() << QStringLiteral("tmp.pdf") << false << false;
        QTest::newRow("desktop, txt") << testsupport::linuxDevice() << QStringLiteral("tmp.txt") << false << false;
    }

    // Clicks both buttons on every device and checks that just the expected service was called.
    void shareAndOpenFollowThePlatform()
    {
        QFETCH(platform::DeviceInfo, device);
        QFETCH(QString, name);
        QFETCH(bool, shares);
        QFETCH(bool, opens);
        Fixture f(device);
        const bool pdf = name.endsWith(QLatin1String(".pdf"));
        const QString path = pdf ? f.writePdf(name) : f.writeText(name);
        const QUrl url = QUrl::fromLocalFile(path);
        PrintView* view = f.push(url.toString());

        view->shareFile()->click();
        QVERIFY2(f.fakes.share.calls().isEmpty(), "sharing waits for the next frame");
        runFrames(1);
        if (!shares) {
            QVERIFY(f.fakes.share.calls().isEmpty());
            QVERIFY(!platform::Toast::isShowing());
        } else if (pdf) {
            // A PDF is shared as a file URL next to the message, and the toast names that URL.
            QCOMPARE(f.fakes.share.calls(), (QList<platform::FakeShareService::Call>{{PrintView::shareMessage, url}}));
            QCOMPARE(platform::Toast::currentText(), url.toString());
            // More time left than a short toast lasts in total proves that a longer duration was
            // chosen.
            QVERIFY(platform::Toast::remainingTime() > platform::Toast::durationMs(platform::Toast::Short));
        } else {
            QCOMPARE(f.fakes.share.calls().size(), 1);
            const platform::FakeShareService::Call call = f.fakes.share.calls().constFirst();
            // A text report is shared inline: message, line break, then the decoded text without
            // its byte order mark, and no file.
            QCOMPARE(call.text, PrintView::shareMessage + QLatin1Char('\n') + reportText);
            QVERIFY(call.file.isEmpty());
            QVERIFY(!platform::Toast::isShowing());
        }

        view->openFileBtn()->click();
        QVERIFY(f.urls.opened.isEmpty());
        runFrames(1);
        QCOMPARE(f.urls.opened, opens ? QList<QUrl>{url} : QList<QUrl>{});
        // Opening must not share again, so the count from the first half stays as it was.
        QCOMPARE(f.fakes.share.calls().size(), shares ? 1 : 0);
    }

    void printsTheFileOnTheNetworkPrinter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text report: UTF-8 without byte order mark") << QStringLiteral("tmp.txt");
        QTest::newRow("pdf: the file's bytes") << QStringLiteral("tmp.pdf");
    }

    void printsTheFileOnTheNetworkPrinter()
    {
        QFETCH(QString, name);
        LoopbackPrinter printer;
        // The printer has to be listening before this line, because its port goes into the store
        // that the application loads.
        Fixture f(testsupport::linuxDevice(), QStringLiteral("127.0.0.1"), printer.port());
        const bool pdf = name.endsWith(QLatin1String(".pdf"));
        const QString path = pdf ? f.writePdf(name) : f.writeText(name);
        const QByteArray expected = pdf ? fileBytes(path) : reportText.toUtf8();
        // The frame starts with a length of two bytes, so a payload above the limit would be
        // refused and not printed.
        QVERIFY(expected.size() < NetworkPrinter::maxPayload);
        PrintView* view = f.push(QUrl::fromLocalFile(path));
        QSignalSpy printed(view->printer(), &NetworkPrinter::printed);

        view->printIP()->click();
        QVERIFY2(!view->busyIndicator()->isVisible(), "the print starts on the next frame");
        runFrames(1);
        QVERIFY(view->busyIndicator()->isVisible());
        QVERIFY(view->busyIndicator()->busy());
        QVERIFY(printed.wait(5000));
        // The client can report success before the printer has seen the close, so the bytes are
        // compared only after the close arrived.
        QTRY_COMPARE(printer.closed, 1);
        QCOMPARE(printer.received, NetworkPrinter::frame(expected));
        // The length comes first, high byte before low byte. The text report has 47 bytes in
        // UTF-8, so its prefix is 0x00 0x2F; counting its 42 characters instead would give a wrong
        // length.
        QCOMPARE(printer.received.left(2), QByteArray(1, char(expected.size() >> 8)) + char(expected.size() & 0xff));
        QVERIFY(!view->busyIndicator()->isVisible());
        QVERIFY(!platform::Toast::isShowing());
        // Printing strips the byte order mark from what is sent and leaves the file itself alone.
        QCOMPARE(fileBytes(path), pdf ? expected : bom + expected);

        // The print can be repeated.
        printer.received.clear();
        // A second print opens a connection of its own, which is why closed goes to 2.
        f.tap(view->printIP());
        QVERIFY(printed.wait(5000));
        QTRY_COMPARE(printer.closed, 2);
        QCOMPARE(printer.received, NetworkPrinter::frame(expected));
    }

    // A size of 0 keeps the small report. The other rows ask for 65,536 bytes, one more than two
    // bytes of length can express.
    void failedPrintsShowTheToastAndHideTheBusyIndicator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refusePort");
        QTest::newRow("refused connection, text") << QStringLiteral("tmp.txt") << 0 << true;
        QTest::newRow("refused connection, pdf") << QStringLiteral("tmp.pdf") << 0 << true;
        QTest::newRow("text over 65,535 bytes") << QStringLiteral("tmp.txt") << NetworkPrinter::maxPayload + 1 << false;
        QTest::newRow("pdf over 65,535 bytes") << QStringLiteral("tmp.pdf") << NetworkPrinter::maxPayload + 1 << false;
    }

    void failedPrintsShowTheToastAndHideTheBusyIndicator()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, refusePort);
        LoopbackPrinter printer;
        // The oversize rows point at a listening printer, so zero connections there proves that
        // the payload was refused before connecting.
        const quint16 port = refusePort ? closedPort() : printer.port();
        Fixture f(testsupport::linuxDevice(), QStringLiteral("127.0.0.1"), port);
        const bool pdf = name.endsWith(QLatin1String(".pdf"));
        QString path = pdf ? f.writePdf(name) : f.writeText(name);
        if (size > 0) {
            // One letter of two bytes pushes a text of 65,534 ASCII letters
            // over the limit; the pdf is padded with a comment after its end.
            QByteArray body;
            if (pdf) {
                body = fileBytes(path);
                // The percent sign and the line break take the two bytes subtracted, so the file
                // has exactly the requested size.
                body += '%' + QByteArray(size - body.size() - 2, 'x') + '\n';
            } else {
                // Without the mark this is 65,534 + 2 = 65,536 bytes but 65,535 characters. A
                // limit counted in characters would let it through.
                body = bom + QByteArray(size - 2, 'a') + QByteArray("\xC3\xA9");
            }
            path = f.writeFile(name, body);
        }
        PrintView* view = f.push(QUrl::fromLocalFile(path));
        QSignalSpy failed(view->printer(), &NetworkPrinter::failed);
        QSignalSpy busy(view->printer(), &NetworkPrinter::busyChanged);

        f.tap(view->printIP());
        // A refused connection is reported by the network later; an oversize payload has already
        // failed by the time tap returns.
        if (refusePort)
            QVERIFY(failed.wait(5000));
        QCOMPARE(failed.count(), 1);
        // Busy goes on and off once, also when the payload is refused without a connection.
        QCOMPARE(busy.count(), 2);
        const QString prefix = QStringLiteral("Network error: unable to reach 127.0.0.1:%1\n").arg(port);
        QVERIFY2(platform::Toast::currentText().startsWith(prefix), qPrintable(platform::Toast::currentText()));
        // Something must follow the fixed first line, namely the reason for the failure.
        QVERIFY(platform::Toast::currentText().size() > prefix.size());
        QVERIFY(platform::Toast::remainingTime() > platform::Toast::durationMs(platform::Toast::Short));
        QVERIFY(!view->busyIndicator()->isVisible());
        // Gives a late connection time to show up before it is ruled out.
        QTest::qWait(50);
        QCOMPARE(printer.connections, 0);
        QVERIFY(view->printIP()->isEnabled());
    }

    // The missing file's URL cannot stand here, because its folder is made by the fixture; the
    // test fills it in.
    void noDataOrMissingFile_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<bool>("missingFile");
        QTest::newRow("no data") << QVariant() << false;
        QTest::newRow("empty text") << QVariant(QString()) << false;
        QTest::newRow("a URL that is no local file") << QVariant(QStringLiteral("http://127.0.0.1/tmp.pdf")) << false;
        QTest::newRow("missing pdf") << QVariant() << true;
    }

    void noDataOrMissingFile()
    {
        QFETCH(QVariant, data);
        QFETCH(bool, missingFile);
        LoopbackPrinter printer;
        // Device and port are chosen so that sharing and printing would leave a trace if a button
        // still worked.
        Fixture f(testsupport::iosDevice(), QStringLiteral("127.0.0.1"), printer.port());
        QString missing;
        if (missingFile) {
            missing = f.documents.filePath(QStringLiteral("tmp.pdf"));
            data = QUrl::fromLocalFile(missing).toString();
        }
        PrintView* view = f.push(data);
        runFrames(2);

        // A missing file is still named in the info line, whereas an http URL leaves the line
        // empty although it ends in .pdf.
        QCOMPARE(view->fileInfoDisplay()->text(),
                 missingFile ? QStringLiteral("pdf ") + QDir::toNativeSeparators(missing) : QString());
        QVERIFY(!view->contentRead());
        QVERIFY(view->rawPreviewDisplay()->toPlainText().isEmpty());
        QVERIFY(!view->fileView());

        for (BaseButton* button : {view->printIP(), view->shareFile(), view->openFileBtn()}) {
            QVERIFY(!button->isEnabled());
            button->click();
        }
        runFrames(2);
        QTest::qWait(50);
        QCOMPARE(printer.connections, 0);
        QVERIFY(f.fakes.share.calls().isEmpty());
        QVERIFY(f.urls.opened.isEmpty());
        QVERIFY(!view->busyIndicator()->isVisible());
        QVERIFY(!platform::Toast::isShowing());
    }

    // Keys travel as int and are cast back to Qt::Key at the key press.
    void backKeyDisposesTheFileViewAndLeaves_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("key");
        QTest::newRow("with a file view, Esc") << true << int(Qt::Key_Escape);
        QTest::newRow("with a file view, Back") << true << int(Qt::Key_Back);
        QTest::newRow("without a file view") << false << int(Qt::Key_Escape);
    }

    void backKeyDisposesTheFileViewAndLeaves()
    {
        QFETCH(bool, withFile);
        QFETCH(int, key);
        Fixture f;
        const QVariant data = withFile ? QVariant(QUrl::fromLocalFile(f.writePdf())) : QVariant();
        // QPointer turns null when its widget is deleted, so the checks after leaving cannot touch
        // a dead object.
        QPointer<PrintView> view = f.push(data);
        QCOMPARE(f.navigator()->length(), 2);
        QPointer<QWidget> fileView = view->fileView();
        QCOMPARE(bool(fileView), withFile);

        QTest::keyClick(&f.ui->window(), Qt::Key(key));
        f.navigator()->finishTransition();
        QCOMPARE(f.navigator()->length(), 1);
        // Leaving may or may not have deleted the screen by now; if it still exists, its file view
        // must be gone already.
        QVERIFY(!view || !view->fileView());
        runFrames(2);
        testsupport::flushDeletes();
        QVERIFY(!view);
        QVERIFY(!fileView);
        QCOMPARE(f.navigator()->activeView(), f.ui->screen());
    }

    void thePrinterIconIsRegistered()
    {
        Fixture f;
        // The icon is made without a parent, so the unique_ptr owns it.
        std::unique_ptr<QWidget> icon(platform::ClassRegistry::instance().createAs<QWidget>(
            QStringLiteral("co.velmarik.icons.light.printer88")));
        auto* printer = qobject_cast<icons::light::printer88*>(icon.get());
        QVERIFY(printer);
        QCOMPARE(printer->viewBox(), QSize(24, 24));
        QVERIFY(printer->renderer()->isValid());
        // Built outside a navigator and without data, the screen must already have its button
        // icon.
        PrintView view;
        QVERIFY(!view.printIP()->icon().isNull());
    }

    void pushedByItsClassName()
    {
        Fixture f;
        const QString path = f.writeText();
        // Here the navigator creates the screen from its registered name, so the test has to fetch
        // it from activeView().
        QVERIFY(f.navigator()->pushView(QStringLiteral("co.velmarik.views::PrintView"), QUrl::fromLocalFile(path).toString()));
        f.navigator()->finishTransition();
        runFrames(2);
        auto* view = qobject_cast<PrintView*>(f.navigator()->activeView());
        QVERIFY(view);
        QCOMPARE(view->text(), reportText);
        QVERIFY(view->fileView());
    }
};

QTEST_MAIN(TestShellPrint)
#include "tst_shell_print.moc"
