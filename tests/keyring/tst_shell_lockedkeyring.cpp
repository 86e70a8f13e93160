// The demo account on a desktop whose keyring is locked: a private secret
// service (tests/with-keyring.sh) whose login collection is locked before
// the app starts, with no prompt to unlock it, so the password cannot be
// kept (see DemoWithoutKeyring.h for what the user sees).

#include "DemoWithoutKeyring.h"

#include <QProcess>
#include <QStandardPaths>

// Locks the login collection over D-Bus in initTestCase(), reads the lock state back, and then
// lets the shared demo account scenario run. A failed check or a skip in initTestCase() keeps Qt
// Test from running the scenario, so it is not played against an open keyring.
class TestShellLockedKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray missing = qgetenv("ODOO_KEYRING_MISSING");
        if (!missing.isEmpty())
            QSKIP(qPrintable("needs dbus-run-session and gnome-keyring-daemon; missing: " + QString::fromUtf8(missing)));
        // This check stands before the Lock call because gdbus talks to whatever session bus the
        // environment names; outside the wrapper that could be the desktop of whoever runs the
        // test.
        if (qgetenv("ODOO_KEYRING_SESSION") != "1")
            QFAIL("run it through tests/with-keyring.sh (as ctest does), which gives it a secret service of its own");
        if (QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty())
            QSKIP("needs gdbus to lock the keyring");
        QProcess lock;
        lock.start(QStringLiteral("gdbus"),
                   {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                    QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
                    QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
                    QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                    QStringLiteral("[objectpath '/org/freedesktop/secrets/collection/login']")});
        QVERIFY(lock.waitForFinished(10000));
        QCOMPARE(lock.exitCode(), 0);
        // Exit code 0 only tells that the Lock call was answered, not that the collection is
        // locked, so the Locked property is read back.
        QProcess locked;
        locked.start(QStringLiteral("gdbus"),
                     {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                      QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
                      QStringLiteral("/org/freedesktop/secrets/collection/login"), QStringLiteral("--method"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked")});
        QVERIFY(locked.waitForFinished(10000));
        // gdbus prints the reply as a tuple around a variant, hence the search for the word
        // instead of a comparison.
        QVERIFY2(locked.readAllStandardOutput().contains("true"), "the login collection did not lock");
    }

    void demoAccountSignsInFromMemory() { testsupport::demoAccountWithoutKeptPassword(); }
};

QTEST_MAIN(TestShellLockedKeyring)
#include "tst_shell_lockedkeyring.moc"
