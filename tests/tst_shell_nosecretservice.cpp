// The demo account on a desktop where no secret service runs: the session
// bus address points at nothing, so the system's credential store can keep
// no password (see DemoWithoutKeyring.h for what the user sees).

#include "DemoWithoutKeyring.h"

#include <QApplication>
#include <QTemporaryDir>

class TestShellNoSecretService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void demoAccountSignsInFromMemory() { testsupport::demoAccountWithoutKeptPassword(); }
};

int main(int argc, char** argv)
{
    // Before anything opens the session bus: there is none to find, and a
    // file written in the user's folders lands in a throw-away home.
    QTemporaryDir home;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QApplication app(argc, argv);
    TestShellNoSecretService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_nosecretservice.moc"
