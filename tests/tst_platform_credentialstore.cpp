/*
 * Drives the in-memory credential store through reading, writing and removing, with the answers
 * delivered by hand through platform::runFrame() instead of a waiting event loop. A request
 * returns at once and its signal (primed, writeFinished or removeFinished) arrives in a later
 * frame with the key, a success flag and a message. The checks hold two views against each other:
 * secret() is what this run may use, stored() is what the backing store keeps, and they differ
 * between a request and its answer and after a failure. Seeding and the failure switches therefore
 * come before the request they are meant to affect.
 */
#include "PlatformFakes.h"
#include "platform/CallLater.h"
#include "platform/CredentialStore.h"

#include <QSignalSpy>
#include <QTest>

using platform::InMemoryCredentialStore;

namespace {

const QString kKey = QStringLiteral("odoo/admin@erp.example.com:8069/demo");

// Loops instead of running one frame, so that calls queued while a frame runs are also carried
// out. It returns at once when nothing is pending.
void runAllFrames()
{
    while (platform::pendingCalls() > 0)
        platform::runFrame();
}

} // namespace

class TestCredentialStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The queue of pending calls is reached through free functions and not through a store, so
    // calls left by one test are run off before the next one starts.
    void init() { runAllFrames(); }

    void primeLoadsWhatAnEarlierRunSaved_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::newRow("saved before") << true;
        QTest::newRow("nothing saved") << false;
    }
    void primeLoadsWhatAnEarlierRunSaved()
    {
        QFETCH(bool, seeded);
        InMemoryCredentialStore store;
        if (seeded)
            store.seed(kKey, "s3cret");
        QSignalSpy primed(&store, &InMemoryCredentialStore::primed);

        store.prime(kKey);
        // The backing store answers later, never inside the call.
        QCOMPARE(primed.count(), 0);
        // Still empty in the seeded row too: the value must not be readable before the answer has
        // come.
        QCOMPARE(store.secret(kKey), std::nullopt);

        platform::runFrame();
        QCOMPARE(primed.count(), 1);
        // Finding nothing counts as a successful read. Both rows expect true with an empty
        // message, and the difference shows up in secret() alone.
        QCOMPARE(primed.at(0), (QVariantList{kKey, true, QString()}));
        QCOMPARE(store.secret(kKey), seeded ? std::optional<QString>("s3cret") : std::nullopt);
    }

    void writtenSecretIsVisibleAtOnceAndStored()
    {
        InMemoryCredentialStore store;
        QSignalSpy finished(&store, &InMemoryCredentialStore::writeFinished);
        store.setSecret(kKey, "s3cret");
        QCOMPARE(store.secret(kKey), std::optional<QString>("s3cret"));
        // The new value is usable in this run before the backing store has it; the frame below
        // closes that gap.
        QCOMPARE(store.stored(kKey), std::nullopt);

        platform::runFrame();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0), (QVariantList{kKey, true, QString()}));
        QCOMPARE(store.secret(kKey), std::optional<QString>("s3cret"));
        QCOMPARE(store.stored(kKey), std::optional<QString>("s3cret"));
        QCOMPARE(store.secret("other key"), std::nullopt);
    }

    void failedWriteKeepsTheSecretNowhere_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::newRow("first password") << QString();
        QTest::newRow("replacing a saved one") << "old-pw";
    }
    void failedWriteKeepsTheSecretNowhere()
    {
        QFETCH(QString, earlier);
        InMemoryCredentialStore store;
        // Seeding and priming first means this run already knows "old-pw" when the replacement
        // fails. The empty string stands for no earlier password and skips this step.
        if (!earlier.isEmpty()) {
            store.seed(kKey, earlier);
            store.prime(kKey);
            platform::runFrame();
        }
        store.setFailWrites(true);
        QSignalSpy finished(&store, &InMemoryCredentialStore::writeFinished);

        store.setSecret(kKey, "new-pw");
        QCOMPARE(store.secret(kKey), std::optional<QString>("new-pw"));
        platform::runFrame();

        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), kKey);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        const QString message = finished.at(0).at(2).toString();
        // The message has to name the place that failed but must not repeat the secret, since it
        // may be shown or logged.
        QVERIFY2(message.contains("secret service"), qPrintable(message));
        QVERIFY(!message.contains("new-pw"));
        // Neither this run nor the backing store holds it.
        QCOMPARE(store.secret(kKey), std::nullopt);
        // In the second row the two views part: the backing store still has "old-pw", while
        // secret() gives nothing. A failed replacement does not fall back to the earlier value in
        // this run.
        QCOMPARE(store.stored(kKey), earlier.isEmpty() ? std::nullopt : std::optional<QString>(earlier));
    }

    // Both writes are queued before a single frame runs, with the failure switch turned on for the
    // first and off for the second. The results are false, then true, so the outcome follows the
    // switch as it stood at each call. When the failure of "first" is handled, the store already
    // holds "second" and must not clear it.
    void failedWriteDoesNotDropANewerSecret()
    {
        InMemoryCredentialStore store;
        QSignalSpy finished(&store, &InMemoryCredentialStore::writeFinished);
        store.setFailWrites(true);
        store.setSecret(kKey, "first");
        store.setFailWrites(false);
        store.setSecret(kKey, "second");
        platform::runFrame();

        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QCOMPARE(finished.at(1).at(1).toBool(), true);
        QCOMPARE(store.secret(kKey), std::optional<QString>("second"));
        QCOMPARE(store.stored(kKey), std::optional<QString>("second"));
    }

    void changesMadeWhilePrimingWinOverTheRead_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("write") << false;
        QTest::newRow("removal") << true;
    }
    void changesMadeWhilePrimingWinOverTheRead()
    {
        QFETCH(bool, remove);
        InMemoryCredentialStore store;
        store.seed(kKey, "old-pw");
        QSignalSpy primed(&store, &InMemoryCredentialStore::primed);
        // The read of "old-pw" is under way when the change below is made. If its late answer were
        // taken over, it would bring back a replaced or removed password.
        store.prime(kKey);
        if (remove)
            store.removeSecret(kKey);
        else
            store.setSecret(kKey, "new-pw");
        runAllFrames();

        // The read is still answered once, even though its value is not used, so a caller waiting
        // for primed is not left hanging.
        QCOMPARE(primed.count(), 1);
        QCOMPARE(store.secret(kKey), remove ? std::nullopt : std::optional<QString>("new-pw"));
        QCOMPARE(store.stored(kKey), remove ? std::nullopt : std::optional<QString>("new-pw"));
    }

    void removeDropsTheSecretAtOnce()
    {
        InMemoryCredentialStore store;
        store.seed(kKey, "s3cret");
        store.prime(kKey);
        platform::runFrame();
        QSignalSpy finished(&store, &InMemoryCredentialStore::removeFinished);

        store.removeSecret(kKey);
        QCOMPARE(store.secret(kKey), std::nullopt);
        platform::runFrame();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0), (QVariantList{kKey, true, QString()}));
        QCOMPARE(store.stored(kKey), std::nullopt);

        // Removing what is not there is no failure.
        store.removeSecret(kKey);
        platform::runFrame();
        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(1).toBool(), true);
    }

    // The removal fails in the backing store, which keeps "s3cret", yet secret() stays empty.
    void failedRemovalIsReported()
    {
        InMemoryCredentialStore store;
        store.seed(kKey, "s3cret");
        store.setFailWrites(true);
        QSignalSpy finished(&store, &InMemoryCredentialStore::removeFinished);
        store.removeSecret(kKey);
        platform::runFrame();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(!finished.at(0).at(2).toString().isEmpty());
        QCOMPARE(store.secret(kKey), std::nullopt);
        QCOMPARE(store.stored(kKey), std::optional<QString>("s3cret"));
    }

    void failedPrimeIsReported()
    {
        InMemoryCredentialStore store;
        store.seed(kKey, "s3cret");
        store.setFailReads(true);
        QSignalSpy primed(&store, &InMemoryCredentialStore::primed);
        store.prime(kKey);
        platform::runFrame();
        QCOMPARE(primed.count(), 1);
        // The flag tells a failed read from an empty one: with nothing saved it would be true,
        // here it is false although a value is seeded.
        QCOMPARE(primed.at(0).at(1).toBool(), false);
        const QString message = primed.at(0).at(2).toString();
        QVERIFY2(message.contains("could not be read"), qPrintable(message));
        QVERIFY(!message.contains("s3cret"));
        QCOMPARE(store.secret(kKey), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_platform_credentialstore.moc"
