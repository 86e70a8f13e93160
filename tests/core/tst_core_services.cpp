// The services of the core library, linked without the widget library and
// without the application object: they reach the current session, the
// platform facts and the view cache through the installed application state.

#include "FakeOdooServer.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/AppState.h"
#include "platform/Services.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// An application state of the test's making.
class TestState : public platform::AppState
{
public:
    // The session is borrowed from the test fixture, which owns it, so cleanup uninstalls this
    // state before it frees the session. Left null, it makes a newly built service start without a
    // session.
    OdooSessionAuthenticate* session = nullptr;
    bool ios = false;
    bool android = false;
    QHash<QString, QJsonValue> views;
    QStringList cached;

    OdooSessionAuthenticate* oeAuth() const override { return session; }
    bool isIos() const override { return ios; }
    bool isAndroid() const override { return android; }
    QJsonValue getViewFromCache(const QString& model, quint32 view_id, const QString& view_type) const override
    {
        // A miss is answered with JSON null, which differs from a stored view object. The caller
        // can therefore tell that it has to ask the server.
        return views.value(key(model, view_id, view_type), QJsonValue(QJsonValue::Null));
    }
    void setViewToCache(const QString& model, quint32 view_id, const QString& view_type,
                        const QJsonValue& view) override
    {
        // This list logs the stores in order and keeps repeats, while the hash below holds just
        // the latest view per key. A view stored twice would show up here as two entries.
        cached.append(key(model, view_id, view_type));
        views.insert(key(model, view_id, view_type), view);
    }
    void setLocaleStyle(const QString&) override {}

    static QString key(const QString& model, quint32 view_id, const QString& view_type)
    {
        // Builds the cache key from model, view id and view type, for example
        // "res.partner/201/tree". The test compares the log with keys made here, so reading and
        // writing must both go through this function.
        return QStringLiteral("%1/%2/%3").arg(model).arg(view_id).arg(view_type);
    }
};

QJsonObject fixtureModel(const QString& model)
{
    // Reads the data set file the fake server also loads, so the test compares replies with their
    // source. A file that cannot be opened gives an empty object, which the test catches by
    // requiring records.
    QFile file(QStringLiteral(ODOO_FIXTURES_DIR "/appcore/models/%1.json").arg(model));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestCoreServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void servicesTakeTheInstalledSession_data();
    void servicesTakeTheInstalledSession();
    void viewLoadKeepsItsViewsInTheState();
    void connectionRecordTakesPlatformFacts();

private:
    // Starts the fake server of version with the app-core data set and signs
    // in as admin; the session is not installed.
    bool signIn(const QString& version);

    QNetworkAccessManager m_network;
    std::unique_ptr<FakeOdooServer> m_server;
    OdooConnection* m_connection = nullptr;
    std::unique_ptr<OdooSessionAuthenticate> m_session;
    TestState m_state;
};

void TestCoreServices::init()
{
    // With the manual policy a redirect answer reaches the calling code as it is instead of being
    // followed by the network manager.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    platform::setNetwork(&m_network);
    // Tests share one fixture object, so the flags, the cached views and the session pointer of
    // the previous test are wiped here.
    m_state = TestState();
}

void TestCoreServices::cleanup()
{
    // Teardown runs from user to used. The state goes first because it points at the session, the
    // session goes before the connection it was given, and the network manager is withdrawn once
    // the server is gone.
    platform::setAppState(nullptr);
    m_session.reset();
    delete m_connection;
    m_connection = nullptr;
    m_server.reset();
    platform::setNetwork(nullptr);
}

bool TestCoreServices::signIn(const QString& version)
{
    // The looked-up version is dereferenced at once, so callers must pass a text that
    // versionFromText knows, as the tests do with "6.1", "7.0" and "8.0".
    m_server = std::make_unique<FakeOdooServer>(*FakeOdooServer::versionFromText(version));
    QString error;
    if (!m_server->loadDataSet(QStringLiteral(ODOO_FIXTURES_DIR "/appcore"), &error) || !m_server->listen()) {
        qWarning() << "fake server:" << error;
        return false;
    }
    m_connection = new OdooConnection;
    m_connection->setServeraddress(QStringLiteral("127.0.0.1"));
    // The port can be read here because listen() has already succeeded above.
    m_connection->setServerport(m_server->port());
    m_connection->setDatabase(m_server->databaseName());
    m_connection->setVersion(version);
    m_session = std::make_unique<OdooSessionAuthenticate>();
    m_session->setConnection(m_connection);
    // The spy is connected before login() starts, so a quick success signal cannot be missed.
    QSignalSpy success(m_session.get(), &OdooSessionAuthenticate::oeLoginSuccess);
    m_session->login(QStringLiteral("admin"), QStringLiteral("admin"));
    if (!success.wait(10000) || !m_session->isLogin())
        return false;
    // The success signal may come while the service is still busy, so the helper waits for it to
    // rest. Clearing the log after that keeps sign-in traffic out of the request counts the tests
    // check.
    if (!QTest::qWaitFor([this] { return !m_session->busy(); }, 10000))
        return false;
    m_server->clearLog();
    return true;
}

void TestCoreServices::servicesTakeTheInstalledSession_data()
{
    QTest::addColumn<QString>("version");
    for (const char* v : {"6.1", "7.0", "8.0"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

void TestCoreServices::servicesTakeTheInstalledSession()
{
    QFETCH(QString, version);
    QVERIFY(signIn(version));

    // Made before any state is installed: no session.
    OdooDataset before;
    // This service is built while nothing is installed, which shows that the session really comes
    // from the application state and not from the login that has just succeeded.
    QVERIFY(!before.session());

    m_state.session = m_session.get();
    platform::setAppState(&m_state);
    OdooDataset dataset;
    QCOMPARE(dataset.session(), m_session.get());
    QCOMPARE(dataset.session_id(), m_session->session_id());

    QSignalSpy done(&dataset, &OdooService::oeResult);
    dataset.search_read(QStringLiteral("res.partner"), QJsonArray{QStringLiteral("name")}, QJsonArray(), 100);
    QVERIFY(done.wait(10000));

    // The limit of 100 in the call above must not be smaller than the number of partners in this
    // file, or the size comparison would fail for a reason unrelated to sessions.
    const QJsonArray records = fixtureModel(QStringLiteral("res.partner")).value(QStringLiteral("records")).toArray();
    QVERIFY(!records.isEmpty());
    QCOMPARE(dataset.records().size(), records.size());
    QStringList expected;
    for (const QJsonValue& record : records)
        expected.append(record.toObject().value(QStringLiteral("name")).toString());
    QStringList got;
    for (const QJsonValue& record : dataset.records())
        got.append(record.toObject().value(QStringLiteral("name")).toString());
    // Both name lists are sorted because the order of the reply is not what is being tested.
    expected.sort();
    got.sort();
    QCOMPARE(got, expected);

    // The request went out under the installed session.
    const QList<FakeRequestLogEntry> sent = m_server->requests(QStringLiteral("/web/dataset/search_read"));
    QCOMPARE(sent.size(), 1);
    // The session id may travel as a request parameter or as a cookie depending on the version, so
    // the parameter is preferred and the cookie read when it is absent.
    const QString sentId = sent.first().params.contains(QStringLiteral("session_id"))
                               ? sent.first().params.value(QStringLiteral("session_id")).toString()
                               : sent.first().cookies.value(QStringLiteral("session_id"));
    QCOMPARE(sentId, m_session->session_id());

    // Uninstalled: a new service starts without a session again.
    platform::setAppState(nullptr);
    OdooDataset after;
    QVERIFY(!after.session());
}

void TestCoreServices::viewLoadKeepsItsViewsInTheState()
{
    // 6.1 answers a form view load from the application's view cache.
    QVERIFY(signIn(QStringLiteral("6.1")));
    m_state.session = m_session.get();
    platform::setAppState(&m_state);

    OdooViewLoad first;
    QSignalSpy firstDone(&first, &OdooService::oeResult);
    first.load(QStringLiteral("res.partner"), 201, QStringLiteral("tree"));
    QVERIFY(firstDone.wait(10000));
    QCOMPARE(m_server->requests(QStringLiteral("/web/view/load")).size(), 1);
    // Comparing the whole list proves both the key and that the first load stored its view a
    // single time.
    QCOMPARE(m_state.cached, QStringList{TestState::key(QStringLiteral("res.partner"), 201, QStringLiteral("tree"))});
    QVERIFY(!first.fieldNames().isEmpty());

    OdooViewLoad second;
    QSignalSpy secondDone(&second, &OdooService::oeResult);
    second.load(QStringLiteral("res.partner"), 201, QStringLiteral("tree"));
    // A cached answer may already have been signalled when load() returns. Counting signals
    // accepts that, whereas wait() would sit until a further signal came.
    QTRY_COMPARE_WITH_TIMEOUT(secondDone.size(), 1, 10000);
    // The server count is still 1, so the second load was answered from the state's cache.
    QCOMPARE(m_server->requests(QStringLiteral("/web/view/load")).size(), 1);
    QCOMPARE(second.fieldNames(), first.fieldNames());
    QCOMPARE(second.visibleFields(), first.visibleFields());

    // Without a state, nothing is cached: the load asks the server.
    platform::setAppState(nullptr);
    OdooViewLoad third;
    // With no state installed the service finds no session by itself, so the test hands it the
    // session and its id.
    third.setSession(m_session.get());
    third.setSession_id(m_session->session_id());
    QSignalSpy thirdDone(&third, &OdooService::oeResult);
    third.load(QStringLiteral("res.partner"), 201, QStringLiteral("tree"));
    QVERIFY(thirdDone.wait(10000));
    QCOMPARE(m_server->requests(QStringLiteral("/web/view/load")).size(), 2);
}

void TestCoreServices::connectionRecordTakesPlatformFacts()
{
    QJsonObject saved{{QStringLiteral("serveraddress"), QStringLiteral("127.0.0.1")}};
    {
        // This record is built and destroyed before the state is installed, so both platform
        // questions must fall back to false.
        OdooConnection none(saved);
        QVERIFY(!none.isIos());
        QVERIFY(!none.isAndroid());
    }
    m_state.ios = true;
    platform::setAppState(&m_state);
    // The same saved data now gives a different answer, because the platform facts come from the
    // state and not from the record.
    OdooConnection onIos(saved);
    QVERIFY(onIos.isIos());
    QVERIFY(!onIos.isAndroid());
}

QTEST_GUILESS_MAIN(TestCoreServices)
#include "tst_core_services.moc"
