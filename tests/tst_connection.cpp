/*
 * Checks how an OdooConnection takes its defaults, builds URLs, loads from and saves to a
 * key-value store, and keeps its password apart in the credential store. Some tests also build a
 * Main, since constructing a record affects the application's locale style and takes platform
 * flags from it. Tests that reach the store or the application create the service fakes first, so
 * these outlive everything built after them. Queued calls run only when frames are pumped, so
 * tests drain them before checking deferred results.
 */
#include "Main.h"
#include "PlatformFixtures.h"
#include "odoo/OdooConnection.h"
#include "odoo/models/OdooField.h"
#include "platform/CallLater.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {
// Loops rather than running one frame, because a call may queue another. A call that requeued
// itself forever would hang the test here.
void drainFrames()
{
    while (platform::pendingCalls() > 0)
        platform::runFrame();
}
// Malformed text gives an empty object, not an error, so a typo in a literal shows up as missing
// members in the test.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Qt Test runs the private slots as tests, apart from reserved names such as cleanup and the _data
// functions, which supply rows to the test they are named after.
class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and every data row, even a failed one, so queued calls and the
    // process-wide default locale don't leak into the next.
    void cleanup()
    {
        drainFrames();
        QLocale::setDefault(QLocale::c());
    }

    void defaults()
    {
        OdooConnection record;
        QCOMPARE(record.version(), QString("6.1"));
        QCOMPARE(record.serverport(), 8069u);
        QCOMPARE(record.serverprotocol(), OdooConnection::PROTOCOL_HTTP);
        QCOMPARE(record.print_net_port(), 9100u);
        QCOMPARE(record.locale(), QString("en_US"));
        QVERIFY(!record.storepassword());
        QVERIFY(!record.demo());
        const QJsonArray versions{QJsonArray{"6.1", "6.1"}, QJsonArray{"7.0", "7.0 (*beta)"}, QJsonArray{"8.0", "8.0 (*beta)"}};
        QCOMPARE(record.versions(), versions);
        QCOMPARE(record.versionsOEF()->selection(), versions);
    }

    void getURL_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("address");
        QTest::addColumn<quint32>("port");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("url");
        QTest::newRow("https 443 keeps the port") << "https" << "erp.example.com" << 443u << "/web/session/authenticate"
                                                  << "https://erp.example.com:443/web/session/authenticate";
        // An empty route adds nothing, not even a trailing slash.
        QTest::newRow("http 80 keeps the port") << "http" << "erp" << 80u << "" << "http://erp:80";
        QTest::newRow("empty address") << "http" << "" << 8069u << "/web/report" << "http://:8069/web/report";
    }
    void getURL()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, address);
        QFETCH(quint32, port);
        QFETCH(QString, route);
        QFETCH(QString, url);
        OdooConnection record;
        record.setServerprotocol(protocol);
        record.setServeraddress(address);
        record.setServerport(port);
        QCOMPARE(record.getURL(route), url);
    }

    void aSavedRecordWithoutLocaleGainsOne()
    {
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore tmp;
        platform::KeyValueStore store = tmp.store();
        store.setProperty(OdooConnection::storeKey, object(R"({"serveraddress": "erp", "serverport": 8069})"));
        std::unique_ptr<OdooConnection> record(OdooConnection::fromStore(store));
        QCOMPARE(record->locale(), QString("en_US"));
        // Loading also writes the filled-in locale back to the store, not just to the record.
        QCOMPARE(store.getProperty(OdooConnection::storeKey).toObject().value("locale"), QJsonValue("en_US"));
        // Members the saved record lacks stay empty rather than defaulted.
        QCOMPARE(record->print_net_port(), 0u);
        QCOMPARE(record->version(), QString());
        QCOMPARE(record->serverprotocol(), QString());
        QCOMPARE(record->serveraddress(), QString("erp"));
    }

    void noSavedRecordGivesTheDefaults()
    {
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore tmp;
        platform::KeyValueStore store = tmp.store();
        std::unique_ptr<OdooConnection> record(OdooConnection::fromStore(store));
        QCOMPARE(record->version(), QString("6.1"));
        // Falling back to defaults must not create a saved record.
        QVERIFY(!store.hasProperty(OdooConnection::storeKey));
    }

    void localeStyle_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("style");
        QTest::newRow("pt_BR") << "pt_BR" << "pt-BR";
        QTest::newRow("no underscore") << "fr" << "fr";
        QTest::newRow("first underscore only") << "sr_RS_latin" << "sr-RS_latin";
    }
    void localeStyle()
    {
        QFETCH(QString, locale);
        QFETCH(QString, style);
        testsupport::ScopedServiceFakes fakes;
        testsupport::TemporaryStore tmp;
        // The application must exist before the record, whose construction alone sets the locale
        // style checked below.
        Main app(nullptr, tmp.path());
        QJsonObject saved{{"locale", locale}};
        OdooConnection record(saved);
        QCOMPARE(app.localeStyle(), style);
        // Both sides go through QLocale because name() returns Qt's own form: "pt-BR" comes back
        // as "pt_BR".
        QCOMPARE(QLocale().name(), QLocale(style).name());
    }

    void platformFlagsComeFromTheApplication()
    {
        testsupport::ScopedServiceFakes fakes;
        testsupport::ScopedDevice device(testsupport::androidDevice());
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        app.start();
        drainFrames();
        // The saved flags contradict the Android device on purpose, so the test passes only if the
        // application's values win.
        QJsonObject saved = object(R"({"isIos": true, "isAndroid": false, "locale": "en_US"})");
        OdooConnection record(saved);
        QVERIFY(record.isAndroid());
        QVERIFY(!record.isIos());
    }

    void savedWithoutPassword_data()
    {
        QTest::addColumn<bool>("storepassword");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("store password on") << true << "pw";
        QTest::newRow("store password off") << false << "";
    }
    void savedWithoutPassword()
    {
        QFETCH(bool, storepassword);
        QFETCH(QString, readBack);
        testsupport::ScopedServiceFakes fakes;
        // With an old password seeded, one row proves that saving replaces it and the other that
        // saving removes it.
        fakes.credentials.seed(OdooConnection::passwordKey, "old");
        testsupport::TemporaryStore tmp;
        Main app(nullptr, tmp.path());
        OdooConnection record;
        record.setServeraddress("erp");
        record.setUsername("admin");
        record.setPassword("pw");
        record.setStorepassword(storepassword);
        QVERIFY(record.save(app.p()));
        drainFrames();

        const QByteArray file = tmp.readFile();
        // The quotes matter: the key "storepassword" ends in password" but does not contain
        // "password" with its opening quote.
        QVERIFY(!file.contains("\"password\""));
        QVERIFY(!file.contains("pw"));
        const QJsonObject persisted = QJsonDocument::fromJson(file).object().value(OdooConnection::storeKey).toObject();
        // An exact count, so adding or dropping a persisted member means updating it.
        QCOMPARE(persisted.keys().size(), 14);
        QCOMPARE(persisted.value("username"), QJsonValue("admin"));
        QCOMPARE(fakes.credentials.stored(OdooConnection::passwordKey),
                 storepassword ? std::optional<QString>("pw") : std::nullopt);

        // A second store loaded from the same file shows what reached the disk; the password can
        // then only come from the credential store.
        platform::KeyValueStore reread = tmp.store();
        reread.load();
        std::unique_ptr<OdooConnection> back(OdooConnection::fromStore(reread));
        QCOMPARE(back->password(), readBack);
        QCOMPARE(back->username(), QString("admin"));
    }

    void anOldRecordsOwnPasswordIsRead()
    {
        testsupport::ScopedServiceFakes fakes;
        QJsonObject saved = object(R"({"username": "u", "password": "legacy", "locale": "en_US"})");
        OdooConnection record(saved);
        QCOMPARE(record.password(), QString("legacy"));
        // The next save keeps it in the credential store only.
        testsupport::TemporaryStore tmp;
        platform::KeyValueStore store = tmp.store();
        record.setStorepassword(true);
        record.save(store);
        QVERIFY(!tmp.readFile().contains("legacy"));
    }

    void fieldsNotify()
    {
        OdooConnection record;
        QSignalSpy port(&record, &OdooConnection::serverportChanged);
        record.setServerport(443);
        // Setting the same value again must not notify: 8069 to 443 emits once, 443 to 443 not at
        // all.
        record.setServerport(443);
        QCOMPARE(port.count(), 1);
    }
};

// Needs no display, as it creates only a QCoreApplication. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
