/*
 * Runs the key/value store against real files: saving and reloading, a missing file, damaged files
 * and saves that fail. Values go from setProperty() into memory, reach the file with save() and
 * come back with load(), usually in a second store so that memory can't hide a fault in the file.
 * Each test has a temporary folder of its own. The clock, the file size limit and the signal
 * handler belong to the whole process, so scoped objects put them back.
 */
#include "PlatformFixtures.h"
#include "platform/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using platform::KeyValueStore;
using LoadResult = platform::KeyValueStore::LoadResult;

namespace {

// Lowers the limit of the size of files this process may write, for its
// lifetime. Unlike permissions, it also holds for root.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead, and save() can report it.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again in the destructor.
        lowered.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        // The limit is lifted while the signal is still ignored, so no write can meet the low
        // limit with the old handler in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // To be checked before relying on the limit: if it was not set, a save expected to fail would
    // succeed.
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Holds text, a number and a boolean inside an object, so a round trip also shows that nested
// types survive.
QJsonObject connectionRecord()
{
    return QJsonObject{{"serveraddress", "erp.example.com"}, {"serverport", 8069},
                       {"storepassword", true}, {"username", "admin"}};
}

} // namespace

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedValuesComeBackInANewStore()
    {
        testsupport::TemporaryStore dir;
        QVERIFY(dir.isValid());
        // None of these folders exists yet, so save() has to make the whole chain.
        const QString path = dir.folder() + "/not/yet/there/store.json";
        {
            KeyValueStore store(path);
            QCOMPARE(store.load(), LoadResult::Missing);
            store.setProperty("oeConnection", connectionRecord());
            store.setProperty("mapBoundsLL", QJsonArray{48.1, 11.5, 48.2, 11.6});
            store.setProperty("locale", "en_US");
            store.setProperty("flag", false);
            // null is a value that is stored, while setting Undefined removes the property. After
            // reloading, "nothing" is present and null, and "gone" is absent.
            store.setProperty("nothing", QJsonValue::Null);
            store.setProperty("gone", 1);
            store.setProperty("gone", QJsonValue::Undefined);
            QVERIFY2(store.save(), qPrintable(store.lastError()));
            QVERIFY(store.lastError().isEmpty());
        }
        KeyValueStore again(path);
        again.setProperty("stale", "in memory only");
        QCOMPARE(again.load(), LoadResult::Loaded);
        QVERIFY(again.lastError().isEmpty());
        QCOMPARE(again.getProperty("oeConnection"), QJsonValue(connectionRecord()));
        QCOMPARE(again.getProperty("mapBoundsLL"), QJsonValue(QJsonArray{48.1, 11.5, 48.2, 11.6}));
        QCOMPARE(again.getProperty("locale"), QJsonValue("en_US"));
        QCOMPARE(again.getProperty("flag"), QJsonValue(false));
        QVERIFY(again.hasProperty("nothing"));
        QVERIFY(again.getProperty("nothing").isNull());
        QVERIFY(!again.hasProperty("gone"));
        QVERIFY(again.getProperty("gone").isUndefined());
        // load() replaces what was in memory.
        QVERIFY(!again.hasProperty("stale"));
    }

    void missingFileGivesAnEmptyStore()
    {
        testsupport::TemporaryStore dir;
        KeyValueStore store = dir.store();
        store.setProperty("stale", 1);
        QCOMPARE(store.load(), LoadResult::Missing);
        QVERIFY(!store.hasProperty("stale"));
        QVERIFY(store.lastError().isEmpty());
        // Loading only reads: it must not create the missing file.
        QVERIFY(dir.files().isEmpty());
    }

    void damagedFileIsMovedAsideAndReported_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("truncated JSON") << QByteArray("{\"oeConnection\": {\"serveraddress\": \"erp");
        QTest::newRow("not JSON") << QByteArray("locale=en_US\n");
        // Valid JSON is not enough. The top level must be an object, so an array or a number
        // counts as damaged, and so does a file of zero bytes.
        QTest::newRow("array") << QByteArray("[1, 2, 3]");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("empty file") << QByteArray();
        // The length is given because the first byte is zero; without it the text would end there
        // and the row would repeat the empty file.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe{\x01", 5);
    }
    void damagedFileIsMovedAsideAndReported()
    {
        QFETCH(QByteArray, contents);
        testsupport::TemporaryStore dir;
        QVERIFY(dir.writeFile(contents));

        KeyValueStore store = dir.store();
        QCOMPARE(store.load(), LoadResult::Damaged);
        QVERIFY(!store.hasProperty("oeConnection"));

        // The file went to a new name next to it, unchanged.
        QVERIFY(!QFile::exists(dir.path()));
        const QStringList files = dir.files();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().startsWith("store.json.damaged-"), qPrintable(files.first()));
        const QString aside = QDir(dir.folder()).filePath(files.first());
        QFile moved(aside);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), contents);
        // Closed so that the same QFile can be opened again after the save and read from its
        // start.
        moved.close();

        // The report names where it went (not just a message key).
        QVERIFY2(store.lastError().contains(QDir::toNativeSeparators(aside)), qPrintable(store.lastError()));
        QVERIFY2(store.lastError().contains("could not be read"), qPrintable(store.lastError()));

        // Saving afterwards writes a fresh file and leaves the moved one alone.
        store.setProperty("locale", "en_US");
        QVERIFY(store.save());
        QCOMPARE(dir.files().size(), 2);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), contents);
        QCOMPARE(dir.store().load(), LoadResult::Loaded);
    }

    void damagedFilesOfTheSameSecondDoNotOverwriteEachOther()
    {
        // The clock stands still, so a name made from the time alone would be the same for all
        // three files and the later ones would collide with the first.
        testsupport::ScopedClock clock(QDateTime(QDate(2014, 3, 1), QTime(9, 30)));
        testsupport::TemporaryStore dir;
        for (const QByteArray& contents : {QByteArray("first"), QByteArray("second"), QByteArray("third")}) {
            QVERIFY(dir.writeFile(contents));
            KeyValueStore store = dir.store();
            QCOMPARE(store.load(), LoadResult::Damaged);
        }
        const QStringList files = dir.files();
        QCOMPARE(files.size(), 3);
        QStringList contents;
        for (const QString& name : files) {
            QFile f(QDir(dir.folder()).filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            contents << QString::fromUtf8(f.readAll());
        }
        // The order of the names need not be the order in which the files were damaged, so the
        // contents are sorted before they are compared.
        contents.sort();
        // Without the outer parentheses, the macro would take the commas in the braces as
        // separators between its arguments.
        QCOMPARE(contents, (QStringList{"first", "second", "third"}));
    }

    void saveFailsWhenTheFolderCannotBeMade()
    {
        testsupport::TemporaryStore dir;
        QVERIFY(dir.writeFile("{}"));
        // The store's folder would have to be made where a file is.
        const QString path = dir.path() + "/store.json";
        KeyValueStore store(path);
        store.setProperty("locale", "en_US");
        QVERIFY(!store.save());
        QVERIFY2(store.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(store.lastError()));
        QVERIFY2(store.lastError().contains("could not be saved"), qPrintable(store.lastError()));
        // The file that stands in the way must not be replaced or changed by the failed attempt.
        QCOMPARE(dir.readFile(), QByteArray("{}"));

        // A later successful save clears the error.
        KeyValueStore good = dir.store();
        QVERIFY(good.save());
        QVERIFY(good.lastError().isEmpty());
    }

    void failedSaveLeavesTheOldFileIntact()
    {
        testsupport::TemporaryStore dir;
        KeyValueStore store = dir.store();
        store.setProperty("oeConnection", connectionRecord());
        QVERIFY(store.save());
        const QByteArray before = dir.readFile();
        QVERIFY(!before.isEmpty());

        // 200,000 characters need at least as many bytes in the file, far more than the limit of
        // 64 * 1024 = 65,536 set below.
        store.setProperty("big", QString(200000, u'x'));
        // The result is carried out of the block and checked there, because the limit holds for
        // every file this process writes, a test log included.
        bool saved = true;
        {
            ScopedFileSizeLimit limit(64 * 1024);
            QVERIFY(limit.ok());
            saved = store.save();
        }
        QVERIFY(!saved);
        QVERIFY2(store.lastError().contains(QDir::toNativeSeparators(dir.path())), qPrintable(store.lastError()));
        QCOMPARE(dir.readFile(), before);
        QCOMPARE(dir.files(), QStringList{"store.json"}); // no half-written file left behind

        // A new store shows what is really in the file, since the first one still has "big" in
        // memory.
        KeyValueStore reread = dir.store();
        QCOMPARE(reread.load(), LoadResult::Loaded);
        QVERIFY(!reread.hasProperty("big"));
        QCOMPARE(reread.getProperty("oeConnection"), QJsonValue(connectionRecord()));
    }
};

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "tst_platform_keyvaluestore.moc"
