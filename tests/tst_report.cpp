/*
 * Runs report downloads against a fake server and checks the form that is sent, the file that is
 * written and the signals that follow. A call of loadReport() ends in either oeResult or fault,
 * and busy() holds until then; a PDF lands in tmp.pdf and a text report in tmp.txt inside a
 * temporary documents folder. Timeouts and the size cap are static settings of the service, so
 * cleanup() puts them back after each test. The trickle test uses a raw socket server of its own
 * to control when each byte arrives.
 */
#include "ErpFixture.h"
#include "RawHttpServer.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::ErpFixture;

namespace {

constexpr const char* kReport = "/web/report";

// The context given here must not reach the server: pdfReport() expects one built from the
// arguments of loadReport(), without "lang" and without the active_id of 99.
QJsonObject pdfAction()
{
    return QJsonObject{{"id", 30}, {"type", "ir.actions.report.xml"}, {"name", "Quotation"}, {"model", "sale.order"},
                       {"report_name", "sale.order"}, {"report_type", "pdf"},
                       {"context", QJsonObject{{"lang", "de_DE"}, {"active_id", 99}}}};
}

// The same action as a text report. The report_type "raw" is what takes the result to tmp.txt and
// resultText(), where "pdf" takes it to tmp.pdf and resultByte().
QJsonObject textAction()
{
    QJsonObject action = pdfAction();
    action.insert("id", 31);
    action.insert("report_name", "sale.order.label");
    action.insert("report_type", "raw");
    action.insert("in_format", "genshi-raw");
    return action;
}

// A file that is missing or cannot be opened gives empty bytes and no error.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FakeHttpReply rawReply(int status, const QByteArray& type, const QByteArray& body)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.setHeader("Content-Type", type);
    reply.body = body;
    return reply;
}

// Watches for success alone: when the download ends in a fault, this waits out its 10 seconds and
// returns false. Tests that expect a fault use spies of their own.
bool download(OdooReport& report, const QString& model, quint32 id, quint32 activeId, const QJsonObject& action)
{
    QSignalSpy done(&report, &OdooReport::oeResult);
    report.loadReport(model, id, activeId, action);
    return done.wait(10000);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes the written reports with it.
    QTemporaryDir m_documents;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_documents.isValid());
        // A folder inside the temporary one, so that no report is written to the user's real
        // documents. The test does not create it itself.
        Main::setDocumentsFolder(m_documents.filePath("Odoo Mobile"));
    }
    void cleanupTestCase() { Main::setDocumentsFolder(QString()); }
    void cleanup()
    {
        // Static settings would carry over into the next test or data row; 0 stands for the
        // default.
        OdooService::setTransferTimeoutMs(0);
        OdooService::setRequestDeadlineMs(0);
        OdooService::setReportDeadlineMs(0);
        OdooService::setMaxReplyBytes(0);
    }

    void pdfReport_data() { testsupport::addVersionRows(); }
    void pdfReport()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooReport report;
        QCOMPARE(report.url(), erp.connection()->getURL("/web/report"));
        QCOMPARE(report.session_id(), erp.session()->session_id());
        QVERIFY(!report.busy());
        report.loadReport("sale.order", 30, 2, pdfAction());
        QVERIFY(report.busy());
        // Attached after the call without missing anything: busy() has just shown that the
        // download is still under way, and wait() then runs the event loop that delivers the
        // reply.
        QSignalSpy done(&report, &OdooReport::oeResult);
        QVERIFY(done.wait(10000));
        QVERIFY(!report.busy());

        const FakeRequestLogEntry sent = erp.lastRequest(kReport);
        QCOMPARE(sent.headers.value("content-type"), QString("application/x-www-form-urlencoded"));
        // The form field holds JSON as text. It is parsed before the comparison, so key order and
        // spacing do not matter.
        const QJsonObject action = QJsonDocument::fromJson(sent.params.value("action").toString().toUtf8()).object();
        QJsonObject expectedAction = pdfAction();
        // The whole context is replaced. With id 30 and activeId 2 it becomes model "sale.order",
        // id 30, active_id 2 and active_ids [2].
        expectedAction.insert("context", QJsonObject{{"model", "sale.order"}, {"id", 30}, {"active_id", 2},
                                                     {"active_ids", QJsonArray{2}}});
        QCOMPARE(action, expectedAction);
        QCOMPARE(sent.params.value("token"), QJsonValue(OdooReport::downloadToken));
        QCOMPARE(OdooReport::downloadToken.size(), 13);
        // 8.0 takes the session from its cookie alone.
        QCOMPARE(sent.params.contains("session_id"), version != "8.0");
        if (version != "8.0")
            QCOMPARE(sent.params.value("session_id"), QJsonValue(erp.session()->session_id()));

        const QString path = QDir(Main::documentsFolder()).filePath("tmp.pdf");
        // The file path uses the platform's separators, while the URL below is built from the path
        // with forward slashes.
        QCOMPARE(report.resultFile(), QDir::toNativeSeparators(path));
        QCOMPARE(report.resultURL(), QUrl::fromLocalFile(path).toString());
        QVERIFY(report.resultByte().startsWith("%PDF"));
        QCOMPARE(fileBytes(path), report.resultByte());
    }

    void textReport_data() { testsupport::addVersionRows(); }
    void textReport()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooReport report;
        QVERIFY(download(report, "sale.order", 31, 3, textAction()));
        const QString path = QDir(Main::documentsFolder()).filePath("tmp.txt");
        QCOMPARE(report.resultFile(), QDir::toNativeSeparators(path));
        QVERIFY(report.resultText().contains("SO"));
        // The file holds the text as UTF-8, whatever the platform's own encoding is.
        QCOMPARE(fileBytes(path), report.resultText().toUtf8());
    }

    void longTextIsWrittenWhole()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Each line has 13 characters plus the digits of its number, and 17 bytes plus the digits
        // in UTF-8. The 9000 numbers have 34890 digits, so the text is 151890 characters but
        // 187890 bytes long. A length counted in characters, or kept in 16 bits, would cut the
        // file short.
        QString text;
        for (int i = 0; i < 9000; ++i)
            text += QString("Ligne %1 é ü €\n").arg(i);
        const QByteArray utf8 = text.toUtf8();
        QVERIFY(utf8.size() > 65535);
        erp.server().setRouteHandler(kReport, [&](const FakeHttpRequest&) { return rawReply(200, "octet-stream", utf8); });
        OdooReport report;
        QVERIFY(download(report, "sale.order", 31, 3, textAction()));
        QCOMPARE(report.resultText(), text);
        QCOMPARE(fileBytes(QDir(Main::documentsFolder()).filePath("tmp.txt")), utf8);
    }

    void aSecondReportReplacesTheFirst()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooReport report;
        QVERIFY(download(report, "sale.order", 30, 2, pdfAction()));
        const QString url = report.resultURL();
        const QByteArray second = "%PDF-1.4 second";
        erp.server().setRouteHandler(kReport, [&](const FakeHttpRequest&) { return rawReply(200, "application/pdf", second); });
        QVERIFY(download(report, "sale.order", 30, 3, pdfAction()));
        // The second report is written over the first under the same name, so the URL alone does
        // not tell a reader that the content has changed.
        QCOMPARE(report.resultURL(), url);
        QCOMPARE(fileBytes(QDir(Main::documentsFolder()).filePath("tmp.pdf")), second);
    }

    // A reply that is no report leaves the last report in place and says so.
    void failures_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("message"); // "": any text
        QTest::addColumn<qint64>("cap");      // the reply size cap; 0: the default
        QTest::newRow("HTTP 500") << "6.1" << 500 << QByteArray("<html>Internal Server Error</html>") << false
                                  << "The server answered with an error page (HTTP 500)." << qint64(0);
        QTest::newRow("HTTP 502") << "7.0" << 502 << QByteArray("<html>Bad Gateway</html>") << false
                                  << "The server answered with an error page (HTTP 502)." << qint64(0);
        // Status 200 is not enough: the body has to look like the kind of report that was asked
        // for, and an empty body is no report of either kind.
        QTest::newRow("HTML page for a PDF") << "7.0" << 200 << QByteArray("<html>login</html>") << false << ""
                                             << qint64(0);
        QTest::newRow("empty PDF") << "8.0" << 200 << QByteArray() << false << "" << qint64(0);
        QTest::newRow("empty text") << "8.0" << 200 << QByteArray() << true << "" << qint64(0);
        QTest::newRow("redirect to the login") << "8.0" << 302 << QByteArray() << false << "" << qint64(0);
        // The body has 9 + 4096 = 4105 bytes and starts like a real PDF, so the cap of 1024 is the
        // sole reason to refuse it.
        QTest::newRow("PDF over the size cap") << "6.1" << 200 << "%PDF-1.4 " + QByteArray(4096, 'x') << false
                                               << "The server's reply is larger than 1024 bytes." << qint64(1024);
    }
    void failures()
    {
        QFETCH(QString, version);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, text);
        QFETCH(QString, message);
        QFETCH(qint64, cap);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooReport report;
        // Two good reports come first, so that there are files and results a failure could damage.
        // The URL kept below is that of the text report, the later one.
        QVERIFY(download(report, "sale.order", 30, 2, pdfAction()));
        QVERIFY(download(report, "sale.order", 31, 2, textAction()));
        const QString pdfPath = QDir(Main::documentsFolder()).filePath("tmp.pdf");
        const QString txtPath = QDir(Main::documentsFolder()).filePath("tmp.txt");
        const QByteArray pdf = fileBytes(pdfPath);
        const QByteArray txt = fileBytes(txtPath);
        const QString url = report.resultURL();

        // Set after the good downloads, which would otherwise fall under the cap too.
        OdooService::setMaxReplyBytes(cap);
        erp.server().setRouteHandler(kReport, [&](const FakeHttpRequest&) {
            FakeHttpReply reply = rawReply(status, text ? "text/plain" : "text/html", body);
            if (status == 302)
                reply.setHeader("Location", "/web/login?redirect=%2Fweb%2Freport");
            return reply;
        });
        // Created after the two good downloads, so that both counts start at 0.
        QSignalSpy done(&report, &OdooReport::oeResult);
        QSignalSpy failed(&report, &OdooReport::fault);
        report.loadReport("sale.order", 30, 5, text ? textAction() : pdfAction());
        QVERIFY(failed.wait(10000));
        QVERIFY(!failed.first().first().toString().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(failed.first().first().toString(), message);
        QCOMPARE(done.count(), 0);
        QVERIFY(!report.busy());
        QCOMPARE(report.resultURL(), url);
        QCOMPARE(fileBytes(pdfPath), pdf);
        QCOMPARE(fileBytes(txtPath), txt);
        // The text report that came second left the PDF bytes alone, and so must the failure.
        QCOMPARE(report.resultByte(), pdf);
        // The redirect counts as a failure in itself: the login page it points to is not fetched.
        QCOMPARE(erp.server().requests("/web/login").size(), 0);
    }

    void unreachableAndSilentServers()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooReport report;
        // A download may stay silent up to its own deadline.
        OdooService::setReportDeadlineMs(300);
        erp.server().setFailure(kReport, FakeOdooServer::Failure::NeverAnswer, 1);
        QSignalSpy failed(&report, &OdooReport::fault);
        report.loadReport("sale.order", 30, 2, pdfAction());
        QVERIFY(failed.wait(5000));
        QVERIFY(!report.busy());
        erp.server().close();
        // The same object is used again after a fault, this time against a closed port, and must
        // report a second fault and not stay stuck.
        report.loadReport("sale.order", 30, 2, pdfAction());
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.count(), 2);
    }

    // A server that trickles the report: the download has a deadline of its
    // own, longer than that of other requests.
    void aTrickledReportMeetsItsDeadline_data()
    {
        QTest::addColumn<int>("silenceMs");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("inTime");
        // One byte every 40 ms, a deadline of 2 s; other requests have 300 ms
        // and may stay silent for 200 ms.
        QTest::newRow("done in a second") << 0 << 24 << true;
        QTest::newRow("a slow start") << 700 << 12 << true;
        QTest::newRow("still trickling at the deadline") << 0 << 400 << false;
    }
    void aTrickledReportMeetsItsDeadline()
    {
        QFETCH(int, silenceMs);
        QFETCH(int, bytes);
        QFETCH(bool, inTime);
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        testsupport::RawHttpServer raw;
        QVERIFY(raw.listen());
        // The signature line has 9 bytes and is padded with x, so the 12 byte case still begins
        // like a PDF.
        const QByteArray pdf = QByteArray("%PDF-1.4\n").leftJustified(bytes, 'x');
        testsupport::RawHttpServer::Plan plan;
        plan.action = testsupport::RawHttpServer::Plan::Action::Trickle;
        plan.head = "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: " +
                    QByteArray::number(pdf.size()) + "\r\n\r\n";
        plan.body = pdf;
        plan.intervalMs = 40;
        plan.delayMs = silenceMs;
        raw.setPlan(plan);
        OdooConnection connection;
        connection.setServeraddress("127.0.0.1");
        connection.setServerport(raw.port());
        connection.setVersion("8.0");
        OdooService::setTransferTimeoutMs(200);
        OdooService::setRequestDeadlineMs(300);
        OdooService::setReportDeadlineMs(2000);
        OdooReport report;
        // Points the report at the raw server in place of the fixture's connection. The connection
        // is declared first and so outlives the report.
        report.setConnection(&connection);
        QSignalSpy done(&report, &OdooReport::oeResult);
        QSignalSpy failed(&report, &OdooReport::fault);
        QElapsedTimer clock;
        clock.start();
        report.loadReport("sale.order", 30, 2, pdfAction());
        // Waits for either ending, as the rows differ in which signal they expect.
        QVERIFY(QTest::qWaitFor([&] { return !report.busy(); }, 15000));
        if (inTime) {
            QCOMPARE(done.count(), 1);
            QCOMPARE(report.resultByte(), pdf);
            return;
        }
        // The lower bound allows 100 ms for timer inaccuracy. The upper one is half of the 16
        // seconds the whole body would take, so the deadline must have ended the download.
        QVERIFY2(clock.elapsed() >= 1900 && clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(done.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().toString(), QString("The server did not answer in time."));
    }

    void noConnectionDoesNothing()
    {
        OdooReport report;
        QSignalSpy failed(&report, &OdooReport::fault);
        report.loadReport("sale.order", 30, 2, pdfAction());
        QVERIFY(!report.busy());
        // Gives a fault that was merely queued the chance to arrive before the count is checked.
        QTest::qWait(20);
        QCOMPARE(failed.count(), 0);
    }
};

QTEST_MAIN(TestReport)
#include "tst_report.moc"
