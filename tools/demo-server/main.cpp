// odoo-demo-server: the fake ERP server with the demo company's data.
//
//   odoo-demo-server --version 6.1|7.0|8.0 --port N [--data DIR]
//
// It listens on 127.0.0.1 only and runs until SIGINT or SIGTERM.
#include "DemoHandlers.h"
#include "FakeOdooServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#ifndef ODOO_DEMO_DATA_DIR
#error "ODOO_DEMO_DATA_DIR must name the demo data set folder"
#endif

namespace {

// Index 0 is the read end, watched by the notifier in main; index 1 is the write end, used by
// onSignal. Both stay -1 until installSignalHandlers succeeds in creating the pipe.
int g_signalPipe[2] = {-1, -1};

// A handler may interrupt the program at any point, so it cannot call quit() itself. It writes one
// byte, which wakes the event loop, and main's notifier does the quitting there.
void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; the event loop reads the pipe.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

bool installSignalHandlers()
{
    if (::pipe(g_signalPipe) != 0)
        return false;
    // Both ends must be non-blocking: the drain loop in main would otherwise hang once the pipe is
    // empty, and the handler would hang on a full one. A byte lost to a full pipe does no harm,
    // since those already queued still wake the loop.
    for (int fd : g_signalPipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "odoo-demo-server: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[])
{
    // Reports are drawn with QPdfWriter, which needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so QT_QPA_PLATFORM has to be set before this
    // point.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("odoo-demo-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves the demo company's data as an OpenERP 6.1 / 7.0 or Odoo 8.0 server on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Server version to play: 6.1, 7.0 or 8.0."),
                                           QStringLiteral("version"), QStringLiteral("6.1"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("port"), QStringLiteral("8069"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data set folder."), QStringLiteral("dir"),
                                        QStringLiteral(ODOO_DEMO_DATA_DIR));
    parser.addOptions({versionOption, portOption, dataOption});
    parser.process(app);

    const auto version = FakeOdooServer::versionFromText(parser.value(versionOption));
    if (!version) {
        fail(QStringLiteral("unknown version \"%1\" (use 6.1, 7.0 or 8.0)").arg(parser.value(versionOption)));
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt rejects text and negative numbers, but 70000 parses. Without the range check the
    // quint16 cast below would turn it into 4464.
    if (!portOk || port > 65535) {
        fail(QStringLiteral("invalid port \"%1\"").arg(parser.value(portOption)));
        return 2;
    }
    const QString dataDir = QDir(parser.value(dataOption)).absolutePath();

    // This must come before the notifier, which needs a valid read descriptor. A signal during
    // loading leaves its byte in the pipe until the event loop handles it.
    if (!installSignalHandlers()) {
        fail(QStringLiteral("cannot install the signal handlers"));
        return 1;
    }
    QSocketNotifier signalNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, [&app] {
        char buffer[16];
        // Empties the pipe, however many signals arrived; read returns -1 when nothing is left,
        // which ends the loop.
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        app.quit();
    });

    FakeOdooServer server(*version);
    QString error;
    if (!server.loadDataSet(dataDir, &error)) {
        fail(QStringLiteral("cannot load the data set in %1: %2").arg(dataDir, error));
        return 1;
    }
    installDemoHandlers(server);
    if (!server.listen(quint16(port))) {
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    std::printf("listening on %s, version %s, database %s\n", qPrintable(server.baseUrl().toString()),
                qPrintable(FakeOdooServer::versionText(*version)), qPrintable(server.databaseName()));
    // Stdout is usually fully buffered when it is not a terminal, so without the flush a script
    // waiting for this line might not see it while the server runs.
    std::fflush(stdout);

    // quit() makes exec return 0, so a stop by signal exits with 0, against 2 for bad arguments
    // and 1 for failed startup.
    const int rc = app.exec();
    server.close();
    return rc;
}
