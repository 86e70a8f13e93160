// The system credential store against a real secret service (gnome-keyring
// in a private D-Bus session, set up by tests/with-keyring.sh). Each store
// object below starts with an empty view of its own, as a new run of the app
// would, so what it primes comes from the keyring.

#include "platform/CredentialStore.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using platform::KeychainCredentialStore;

namespace {

const QString kKey = QStringLiteral("odoo/admin@erp.example.com:8069/demo");

// The defaults describe a failure, so an Outcome counts as success only when a signal reported it.
struct Outcome
{
    bool ok = false;
    QString message;
};

// Waits for the signal of one request of store and gives its outcome.
template<typename Signal>
Outcome await(KeychainCredentialStore& store, Signal signal, const std::function<void()>& request)
{
    // The spy has to be connected before the request starts, or an early answer would go
    // unrecorded.
    QSignalSpy spy(&store, signal);
    request();
    // wait() runs the event loop and returns true only for a signal that arrives while it runs, so
    // the store must answer asynchronously, not inside request(). Two answers to one request count
    // as a failure too.
    if (!spy.wait(30000) || spy.count() != 1)
        return {false, QStringLiteral("no answer from the secret service")};
    // Arguments 1 and 2 of the signal carry the success flag and the message; argument 0 is not
    // checked.
    return {spy.at(0).at(1).toBool(), spy.at(0).at(2).toString()};
}

// What a new run finds in the keyring under key.
std::optional<QString> readInNewRun(const QString& key, bool* ok)
{
    KeychainCredentialStore store;
    const Outcome outcome = await(store, &KeychainCredentialStore::primed, [&] { store.prime(key); });
    *ok = outcome.ok;
    if (!outcome.ok)
        qWarning() << outcome.message;
    // Read even after a failed prime, so callers need *ok to tell an empty result from an error.
    return store.secret(key);
}

} // namespace

class TestKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray missing = qgetenv("ODOO_KEYRING_MISSING");
        // A skip or failure in initTestCase keeps Qt Test from running the test functions. The
        // missing tools are checked first, so their absence gives a skip rather than the failure
        // below.
        if (!missing.isEmpty())
            QSKIP(qPrintable("needs dbus-run-session and gnome-keyring-daemon; missing: " + QString::fromUtf8(missing)));
        if (qgetenv("ODOO_KEYRING_SESSION") != "1")
            QFAIL("run it through tests/with-keyring.sh (as ctest does), which gives it a secret service of its own");
    }

    void savedSecretIsFoundByTheNextRun_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::newRow("plain") << "s3cret";
        QTest::newRow("non-ASCII") << QString::fromUtf8("pässwört ✓ 密码");
        QTest::newRow("blank and quotes") << " a \"b\" 'c' ";
    }
    void savedSecretIsFoundByTheNextRun()
    {
        QFETCH(QString, secret);
        {
            // The inner scope destroys this store before the reading one is created, so the two
            // share no object.
            KeychainCredentialStore store;
            const Outcome written = await(store, &KeychainCredentialStore::writeFinished,
                                          [&] { store.setSecret(kKey, secret); });
            QVERIFY2(written.ok, qPrintable(written.message));
            QVERIFY(written.message.isEmpty());
            // The writing store's own view must hold the secret as well, without a prime.
            QCOMPARE(store.secret(kKey), std::optional<QString>(secret));
        }
        bool ok = false;
        QCOMPARE(readInNewRun(kKey, &ok), std::optional<QString>(secret));
        QVERIFY(ok);
    }

    void newerSecretReplacesTheOlder()
    {
        KeychainCredentialStore store;
        QVERIFY(await(store, &KeychainCredentialStore::writeFinished, [&] { store.setSecret(kKey, "first"); }).ok);
        // Sent only after the first write has answered, so "second" is certain to be the later
        // one.
        QVERIFY(await(store, &KeychainCredentialStore::writeFinished, [&] { store.setSecret(kKey, "second"); }).ok);
        bool ok = false;
        QCOMPARE(readInNewRun(kKey, &ok), std::optional<QString>("second"));
        QVERIFY(ok);
    }

    void keysAreKeptApart()
    {
        const QString other = QStringLiteral("odoo/demo@127.0.0.1:8069/demo");
        KeychainCredentialStore store;
        QVERIFY(await(store, &KeychainCredentialStore::writeFinished, [&] { store.setSecret(kKey, "one"); }).ok);
        QVERIFY(await(store, &KeychainCredentialStore::writeFinished, [&] { store.setSecret(other, "two"); }).ok);
        bool ok = false;
        // Read after both writes: if the two keys shared an entry, this would give "two".
        QCOMPARE(readInNewRun(kKey, &ok), std::optional<QString>("one"));
        QCOMPARE(readInNewRun(other, &ok), std::optional<QString>("two"));
    }

    void removedSecretIsGoneForTheNextRun()
    {
        KeychainCredentialStore store;
        // Writes its own entry first, so the removal has something to delete whatever ran before.
        QVERIFY(await(store, &KeychainCredentialStore::writeFinished, [&] { store.setSecret(kKey, "s3cret"); }).ok);
        const Outcome removed = await(store, &KeychainCredentialStore::removeFinished, [&] { store.removeSecret(kKey); });
        QVERIFY2(removed.ok, qPrintable(removed.message));
        QCOMPARE(store.secret(kKey), std::nullopt);

        // Nothing there is an answer, not a failure.
        bool ok = false;
        QCOMPARE(readInNewRun(kKey, &ok), std::nullopt);
        QVERIFY(ok);
        // The entry is already gone here, and removing it again must still report success.
        const Outcome again = await(store, &KeychainCredentialStore::removeFinished, [&] { store.removeSecret(kKey); });
        QVERIFY2(again.ok, qPrintable(again.message));
    }
};

// The guiless main creates a QCoreApplication, which gives await() its event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestKeyring)
#include "tst_platform_keyring.moc"
