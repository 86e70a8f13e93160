// The system credential store where no secret service answers: the session
// bus address points at nothing, so every request fails, and a secret handed
// to it must end up nowhere (no plain-text fallback file either).

#include "platform/CredentialStore.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::KeychainCredentialStore;

namespace {
const QString kKey = QStringLiteral("odoo/admin@erp.example.com:8069/demo");
const QByteArray kSecret = "no-service-pw-7f3a";
} // namespace

class TestKeychainWithoutService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Before anything opens the session bus: there is none to find, and
        // any file written in the user's folders would land in m_home.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_home.filePath("no-bus").toUtf8());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    }

    void writeFailsAndTheSecretIsKeptNowhere()
    {
        KeychainCredentialStore store;
        QSignalSpy finished(&store, &KeychainCredentialStore::writeFinished);
        store.setSecret(kKey, QString::fromUtf8(kSecret));
        QCOMPARE(store.secret(kKey), std::optional<QString>(QString::fromUtf8(kSecret)));

        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.at(0).at(0).toString(), kKey);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        const QString message = finished.at(0).at(2).toString();
        QVERIFY2(message.contains("could not be saved in the system's secret service"), qPrintable(message));
        QVERIFY(!message.contains(QString::fromUtf8(kSecret)));
        QCOMPARE(store.secret(kKey), std::nullopt);

        // No plain-text fallback anywhere below the user's folders.
        QDirIterator it(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(kSecret), qPrintable(file.fileName()));
        }
    }

    void primeAndRemoveFailWithAMessage()
    {
        KeychainCredentialStore store;
        QSignalSpy primed(&store, &KeychainCredentialStore::primed);
        store.prime(kKey);
        QVERIFY(primed.wait(30000));
        QCOMPARE(primed.at(0).at(1).toBool(), false);
        QVERIFY2(primed.at(0).at(2).toString().contains("could not be read"),
                 qPrintable(primed.at(0).at(2).toString()));
        QCOMPARE(store.secret(kKey), std::nullopt);

        QSignalSpy removed(&store, &KeychainCredentialStore::removeFinished);
        store.removeSecret(kKey);
        QVERIFY(removed.wait(30000));
        QCOMPARE(removed.at(0).at(1).toBool(), false);
        QVERIFY(!removed.at(0).at(2).toString().isEmpty());
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestKeychainWithoutService)
#include "tst_platform_keychain.moc"
