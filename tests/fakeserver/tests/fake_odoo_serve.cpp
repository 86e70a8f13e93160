// Serves a data set with the fake server on 127.0.0.1 for tests run by other
// programs (the odoorpc cross-check). Prints "PORT <n>" once it listens.
//   fake-odoo-serve --version 8.0 --port 0 --data <data set folder>
//   fake-odoo-serve --version 8.0 --port 0 --demo   (the demo data set and its handlers)
#include "FakeOdooServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"version", "Server version: 6.1, 7.0 or 8.0.", "version", "8.0"});
    parser.addOption({"port", "Port on 127.0.0.1 (0: any free port).", "port", "0"});
    parser.addOption({"data", "Data set folder.", "folder"});
    parser.addOption({"demo", "Serve the demo data set with its handlers."});
    parser.process(app);
    const auto version = FakeOdooServer::versionFromText(parser.value("version"));
    if (!version) {
        std::fprintf(stderr, "unknown version %s\n", qPrintable(parser.value("version")));
        return 2;
    }
    FakeOdooServer server(*version);
    QString error;
    const bool loaded = parser.isSet("demo") ? server.loadDemo(&error) : server.loadDataSet(parser.value("data"), &error);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (!server.listen(quint16(parser.value("port").toUInt()))) {
        std::fprintf(stderr, "cannot listen on port %s\n", qPrintable(parser.value("port")));
        return 2;
    }
    std::printf("PORT %u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
