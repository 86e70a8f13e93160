#pragma once

// The app of a benchmark: its network, its Main and a local fake 8.0 server
// with the admin user, signed in once the benchmark has put its models on
// the server. A benchmark's own world derives from it.

#include "FakeOdooServer.h"
#include "Main.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/Services.h"

#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

struct BenchSignIn
{
    QTemporaryDir documents;
    QNetworkAccessManager network;
    std::unique_ptr<Main> app;
    FakeOdooServer server{FakeOdooServer::Version::V80};
    OdooConnection* connection = nullptr;

    BenchSignIn()
    {
        network.setTransferTimeout(platform::kNetworkTransferTimeoutMs);
        network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        platform::setNetwork(&network);
        app = std::make_unique<Main>(nullptr, documents.filePath("store.json"));

        FakeModelStore& store = server.store();
        FakeModel& users = store.addModel("res.users");
        users.fields = QJsonObject{{"name", QJsonObject{{"type", "char"}, {"string", "Name"}}},
                                   {"login", QJsonObject{{"type", "char"}, {"string", "Login"}}}};
        store.putRecord("res.users", QJsonObject{{"id", 1}, {"name", "Admin"}, {"login", "admin"}});
        server.addUser(1, "admin", "admin");
    }

    // Starts the server and signs in as admin; false when either fails.
    bool signIn()
    {
        if (!server.listen())
            return false;
        connection = new OdooConnection(app.get());
        connection->setServeraddress("127.0.0.1");
        connection->setServerport(server.port());
        connection->setDatabase(server.databaseName());
        connection->setVersion("8.0");
        auto* session = new OdooSessionAuthenticate;
        session->setConnection(connection);
        session->login("admin", "admin");
        spinUntil([&] { return !session->busy(); });
        if (!session->isLogin())
            return false;
        app->setOeAuth(session);
        return true;
    }

    // Runs the event loop until done() holds.
    template<typename Done>
    static void spinUntil(Done done)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(0);
        if (!done())
            loop.exec();
    }
};
