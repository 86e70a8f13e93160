// The settings screen driven through the application's window against the
// fake server: edits and what they save (the store file and the credential
// store), port refusals, the protocol switch and the version picker, the
// locale, the demo account with its restart and automatic sign-in, the
// connection test and the printer test.

#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "LoginShellFixture.h"

#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSwitchHTTPInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/NavigationDrawer.h"
#include "components/NetworkPrinter.h"
#include "components/ToggleSwitch.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/NavBackButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "platform/CallLater.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "views/HomeView.h"
#include "views/LoginView.h"
#include "views/ShellHomeClasses.h"
#include "views/SettingsView.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// Makes DeviceInfo a type QVariant can hold, which a test data column needs. It stands at global
// scope, ahead of the addColumn and QFETCH that use it.
Q_DECLARE_METATYPE(platform::DeviceInfo)

using testsupport::LoginShell;
using testsupport::runFrames;

namespace {

// The sign-in route. The tests count its requests to tell how often a sign-in went out, and
// replace its handler to make one fail.
const QString authenticate = QStringLiteral("/web/session/authenticate");
// The navigator knows a view by its class name, so this serves both to open the settings and to
// check that they are showing.
const QString settingsName = QString::fromLatin1(SettingsView::className);

// Starts on the sign-in screen with `record` saved and opens the settings
// from there; returns once the settings screen has loaded the record and
// selected its locale.
SettingsView* openSettings(LoginShell& shell, const QJsonObject& record, const QString& password = QString())
{
    // Saved before the start, so the application comes up with this record. Null is returned if
    // the start fails or the sign-in screen is not the active view, hence the check after each
    // call.
    shell.saveRecord(record, password);
    if (!shell.start())
        return nullptr;
    auto* login = shell.active<LoginView>();
    if (!login)
        return nullptr;
    runFrames();
    QTest::mouseClick(login->settingsBtn(), Qt::LeftButton);
    auto* settings = shell.active<SettingsView>();
    if (settings)
        runFrames(2);
    return settings;
}

// A committed edit through the text widget's editor, run until it is saved.
void editText(MobileTextInput* input, const QString& text)
{
    // Takes the user's way: open the pop-up editor, set the text there and press OK. Setting the
    // input directly would bypass the commit that leads to the save.
    input->click();
    runFrames();
    MobileTextInputCallout* editor = input->callout();
    // A failure here returns from this helper only. It is recorded, but the calling test runs on
    // to its next check.
    QVERIFY(editor && editor->isOpen());
    editor->setText(text);
    QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
    runFrames(2); // "change", then the deferred save
}

// Clicks the toggle as a user would, so its change handling runs too. It inverts the present
// state, so the caller must know which state that is.
void flip(ToggleSwitch* toggle)
{
    QTest::mouseClick(toggle, Qt::LeftButton);
    runFrames(); // the deferred save (or the demo switch)
}

// A stored value that is no object reads as an empty one, whose fields come out as false, 0 or an
// empty string.
QJsonObject stored(LoginShell& shell)
{
    return shell.storedRecord().toObject();
}

// Records the toast shown after each event of a connection test's session.
struct TestOutcome
{
    // Slots run in the order they were connected, so a handler the screen connected earlier has
    // already set its toast when the note is taken. The lambdas hold this object's address, so it
    // must outlive the signals of the session.
    explicit TestOutcome(OdooSessionAuthenticate* session)
    {
        // Builds one handler per signal. The event name is kept as a pointer, which is fine for
        // the string literals passed below, and the handler takes no arguments, so it fits signals
        // of differing signatures.
        auto note = [this](const char* event) {
            return [this, event] { seen << QStringLiteral("%1: %2").arg(QLatin1String(event), platform::Toast::currentText()); };
        };
        QObject::connect(session, &OdooSessionAuthenticate::oeLoginSuccess, session, note("oeLoginSuccess"));
        QObject::connect(session, &OdooSessionAuthenticate::oeLoginFailed, session, note("oeLoginFailed"));
        QObject::connect(session, &OdooService::oeResult, session, note("oeResult"));
        QObject::connect(session, &OdooService::oeError, session, note("oeError"));
        QObject::connect(session, &OdooService::fault, session, note("fault"));
    }
    // Entries read "signal: toast" in order of arrival. Comparing the whole list therefore also
    // catches a signal too many or two in the wrong order.
    QStringList seen;
};

// A printer on loopback that records what one connection sends.
class LoopbackPrinter : public QObject
{
public:
    LoopbackPrinter()
    {
        // Port 0 lets the system choose a free port, which the test then reads from serverPort().
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            // TCP may deliver the bytes in several pieces, so they are appended rather than
            // assigned.
            connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll(); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                // What is still unread is taken before the flag is set, so once closedByClient is
                // true, received is complete.
                received += s->readAll();
                closedByClient = true;
                // The socket is emitting this very signal, so it must not be deleted on the spot.
                s->deleteLater();
            });
        });
    }
    QTcpServer server;
    QByteArray received;
    bool closedByClient = false;
};

} // namespace

// Each test owns a LoginShell with its fake server, store and credentials. A record is saved
// first, then the shell starts and real clicks drive the screens. Saves and reloads are deferred,
// so runFrames() has to come between an action and the check of its result. Results are read from
// the stored record, the credential store, the toast and the server's request log. The toast and
// the demo account belong to the whole process and are reset around each test.
class TestShellSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The toast text is shared by the process. A message left by an earlier row would break the
    // checks that expect none.
    void init() { platform::Toast::hide(); }
    void cleanup()
    {
        // Drops the account a test has set, so the next one starts without it. This runs after a
        // failed test too.
        SettingsView::setDemoAccount(std::nullopt);
        // Views left for deferred deletion go now rather than in the middle of the next test.
        testsupport::flushDeletes();
    }

    void showsTheSavedRecordAndLoadingSavesNothing_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("own server") << false;
        QTest::newRow("demo account") << true;
    }
    // The row with the demo account is the delicate one: showing the switch as on must not act
    // like a user turning it on, which would rewrite the record and ask for a restart.
    void showsTheSavedRecordAndLoadingSavesNothing()
    {
        QFETCH(bool, demo);
        LoginShell shell;
        const QJsonObject record = shell.serverRecord({{"demo", demo}, {"version", "7.0"}, {"storepassword", true},
                                                       {"print_net_address", "10.0.0.9"}, {"locale", "de_DE"}});
        shell.saveRecord(record, QStringLiteral("s3cret"));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        QTest::mouseClick(login->settingsBtn(), Qt::LeftButton);
        auto* settings = shell.active<SettingsView>();
        QVERIFY(settings);
        // The server group waits for the record.
        QVERIFY(!settings->serverGroup()->isVisibleTo(settings));
        // Taken before the frames that load the record, so the comparison at the end covers
        // whatever filling the inputs might write.
        const QByteArray fileBefore = shell.storeFiles().readFile();
        runFrames(3);
        // Some real time on top of the frames, so that a save started by a short timer would show
        // as well.
        QTest::qWait(20);

        QVERIFY(settings->serverGroup()->isVisibleTo(settings));
        // The demo account hides the group with the server's fields. The inputs are filled all the
        // same, which is why the checks below hold for both rows.
        QCOMPARE(settings->serverSettingGroup()->isVisibleTo(settings), !demo);
        QCOMPARE(settings->demoSwitch()->isSelected(), demo);
        QCOMPARE(settings->serveraddressInput()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(settings->serverportInput()->text(), QString::number(shell.server().port()));
        // Off stands for http, on for https.
        QVERIFY(!settings->serverprotocolInput()->selected());
        QCOMPARE(settings->serverversionInput()->selectedValue(), QStringLiteral("7.0"));
        QCOMPARE(settings->databaseInput()->text(), shell.server().databaseName());
        QCOMPARE(settings->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(settings->passwordInput()->text(), QStringLiteral("s3cret"));
        QVERIFY(settings->storepasswordInput()->selected());
        QCOMPARE(settings->networkPrinterAddressInput()->text(), QStringLiteral("10.0.0.9"));
        QCOMPARE(settings->networkPrinterPortInput()->text(), QStringLiteral("9100"));
        // The item's data holds the locale code; the text shown to the user is not what gets
        // saved.
        QCOMPARE(settings->localeInput()->currentData().toString(), QStringLiteral("de_DE"));

        // Loading neither saves nor switches the demo account.
        QCOMPARE(shell.storeFiles().readFile(), fileBefore);
        QCOMPARE(shell.storedPassword(), std::optional<QString>(QStringLiteral("s3cret")));
        // No callout exists until a question is asked, so null means that loading asked nothing.
        QVERIFY(!settings->restartCallout());
    }

    void textEditsSaveTheRecordAndThePasswordOnlyInTheCredentialStore()
    {
        LoginShell shell;
        // The record has storepassword off at first, which the first password check below relies
        // on.
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);

        // Each edit is read back before the next one, so a value saved under the wrong field is
        // noticed at once.
        editText(settings->serveraddressInput(), QStringLiteral("erp.example.test"));
        QCOMPARE(stored(shell).value("serveraddress").toString(), QStringLiteral("erp.example.test"));
        editText(settings->databaseInput(), QStringLiteral("production"));
        QCOMPARE(stored(shell).value("database").toString(), QStringLiteral("production"));
        editText(settings->usernameInput(), QStringLiteral("marc"));
        QCOMPARE(stored(shell).value("username").toString(), QStringLiteral("marc"));
        editText(settings->networkPrinterAddressInput(), QStringLiteral("192.168.1.40"));
        QCOMPARE(stored(shell).value("print_net_address").toString(), QStringLiteral("192.168.1.40"));

        // storepassword off: the password is kept nowhere.
        editText(settings->passwordInput(), QStringLiteral("Pw-7f3k2"));
        // The password lives in the connection object in memory, where the connection test can use
        // it without it being stored.
        QCOMPARE(settings->oeConnection()->password(), QStringLiteral("Pw-7f3k2"));
        // One more round of frames, so a deferred write to the credential store would have
        // happened before the check that there is none.
        runFrames();
        QVERIFY(!shell.storedPassword());
        // Searches the raw bytes of the file, so the password would be found under whatever field
        // it was written. Its unusual spelling keeps it from matching something else.
        QVERIFY(!shell.storeFiles().readFile().contains("Pw-7f3k2"));

        // On: the credential store holds it, the store file still does not.
        QTest::mouseClick(settings->storepasswordInput()->toggleSwitch(), Qt::LeftButton);
        // The switch is saved in a deferred step and the credential store follows, so the click
        // alone is not enough.
        runFrames(2);
        QCOMPARE(stored(shell).value("storepassword").toBool(), true);
        QCOMPARE(shell.storedPassword(), std::optional<QString>(QStringLiteral("Pw-7f3k2")));
        QVERIFY(!shell.storeFiles().readFile().contains("Pw-7f3k2"));
        // The field itself must be absent, not just empty.
        QVERIFY(!stored(shell).contains("password"));

        // Off again: removed from the credential store.
        QTest::mouseClick(settings->storepasswordInput()->toggleSwitch(), Qt::LeftButton);
        runFrames(2);
        QCOMPARE(stored(shell).value("storepassword").toBool(), false);
        QVERIFY(!shell.storedPassword());
    }

    void savedRecordCarriesTheInjectedPlatform_data()
    {
        QTest::addColumn<platform::DeviceInfo>("device");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<bool>("android");
        // Each row gives the injected device and the two flags the saved record must then carry.
        // On a desktop both are false.
        QTest::newRow("desktop") << testsupport::linuxDevice() << false << false;
        QTest::newRow("iOS") << testsupport::iosDevice() << true << false;
        QTest::newRow("Android") << testsupport::androidDevice() << false << true;
    }
    void savedRecordCarriesTheInjectedPlatform()
    {
        QFETCH(platform::DeviceInfo, device);
        QFETCH(bool, ios);
        QFETCH(bool, android);
        LoginShell shell(QStringLiteral("6.1"), device);
        // A record saved on another platform: the flags follow this device.
        SettingsView* settings = openSettings(shell, shell.serverRecord({{"isIos", !ios}, {"isAndroid", !android}}));
        QVERIFY(settings);
        // Opening the screen saves nothing, so an edit is needed to have the record written. The
        // loaded flags are the reverse of the expected ones: for iOS they are false and true, and
        // must come out as true and false.
        editText(settings->databaseInput(), QStringLiteral("other"));
        QCOMPARE(stored(shell).value("isIos").toBool(), ios);
        QCOMPARE(stored(shell).value("isAndroid").toBool(), android);
    }

    void protocolSwitchSetsPortAndProtocol()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        // A port of the user's own first, to show that the switch replaces it and not just a
        // default.
        editText(settings->serverportInput(), QStringLiteral("8443"));
        QCOMPARE(stored(shell).value("serverport").toInt(), 8443);

        QTest::mouseClick(settings->serverprotocolInput()->toggleSwitch(), Qt::LeftButton);
        runFrames();
        QCOMPARE(stored(shell).value("serverport").toInt(), 443);
        QCOMPARE(stored(shell).value("serverprotocol").toString(), QStringLiteral("https"));
        QCOMPARE(settings->serverportInput()->text(), QStringLiteral("443"));
        // The address is put together from the connection's current values, so it shows that the
        // switch reached the object in memory and not just the file.
        QCOMPARE(settings->oeConnection()->getURL(authenticate),
                 QStringLiteral("https://127.0.0.1:443/web/session/authenticate"));

        QTest::mouseClick(settings->serverprotocolInput()->toggleSwitch(), Qt::LeftButton);
        runFrames();
        // Going back gives the http default 8069. The 8443 typed earlier is not remembered.
        QCOMPARE(stored(shell).value("serverport").toInt(), 8069);
        QCOMPARE(stored(shell).value("serverprotocol").toString(), QStringLiteral("http"));
        QCOMPARE(settings->serverportInput()->text(), QStringLiteral("8069"));
    }

    void portTexts_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("saved"); // 0: refused
        // Both port inputs get the same eleven texts, so they must follow the same rule: a whole
        // number from 1 to 65535.
        for (bool printer : {false, true}) {
            const char* which = printer ? "printer" : "server";
            QTest::addRow("%s: whole number", which) << printer << "8070" << 8070;
            QTest::addRow("%s: fraction", which) << printer << "8069.5" << 0;
            // This is 4294967296 + 8069. Cut down to 32 bits it would turn into the valid port
            // 8069, so the range has to be checked on the full number.
            QTest::addRow("%s: wraps past 32 bits", which) << printer << "4294975365" << 0;
            // As a floating-point number this would read as 8000, but digits are required.
            QTest::addRow("%s: exponent", which) << printer << "8e3" << 0;
            // Blanks around the number are dropped before it is read, and the input then shows
            // 8071 without them.
            QTest::addRow("%s: spaces around", which) << printer << " 8071 " << 8071;
            // The upper end of the range; one more, 65536, is refused further down.
            QTest::addRow("%s: highest", which) << printer << "65535" << 65535;
            QTest::addRow("%s: letter after the digits", which) << printer << "80x" << 0;
            QTest::addRow("%s: zero", which) << printer << "0" << 0;
            QTest::addRow("%s: empty", which) << printer << "" << 0;
            QTest::addRow("%s: too big", which) << printer << "65536" << 0;
            QTest::addRow("%s: negative", which) << printer << "-1" << 0;
        }
    }
    void portTexts()
    {
        QFETCH(bool, printer);
        QFETCH(QString, typed);
        QFETCH(int, saved);
        LoginShell shell;
        // Both ports are set explicitly, so the value a refused input falls back to is known.
        SettingsView* settings = openSettings(shell, shell.serverRecord({{"serverport", 8069}, {"print_net_port", 9100}}));
        QVERIFY(settings);
        MobileTextInput* input = printer ? settings->networkPrinterPortInput() : settings->serverportInput();
        const char* field = printer ? "print_net_port" : "serverport";
        const int before = printer ? 9100 : 8069;
        const QByteArray fileBefore = shell.storeFiles().readFile();

        editText(input, typed);
        // 0 is no valid port, so it can mark the refused rows. For "80x" the file stays as it was,
        // the input shows 8069 (or 9100 for the printer) again and the toast quotes "80x" with the
        // permitted range.
        if (saved) {
            QCOMPARE(stored(shell).value(field).toInt(), saved);
            QCOMPARE(input->text(), QString::number(saved));
            // An accepted port is saved without a message.
            QVERIFY(platform::Toast::currentText().isEmpty());
        } else {
            // Compares the whole file, so a refused port may not alter another field either.
            QCOMPARE(shell.storeFiles().readFile(), fileBefore);
            QCOMPARE(input->text(), QString::number(before));
            QVERIFY(platform::Toast::currentText().contains(QStringLiteral("1 to 65535")));
            // The toast quotes what was typed, not the value put back. For the empty text that is
            // a pair of quotation marks with nothing between.
            QVERIFY(platform::Toast::currentText().contains(QStringLiteral("\"%1\"").arg(typed)));
        }
    }

    void versionPickerSavesTheChosenVersion()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        MobileSelectionInput* picker = settings->serverversionInput();
        QTest::mouseClick(picker->lookupBtn(), Qt::LeftButton);
        runFrames();
        MobileSelectionInputCallout* editor = picker->callout();
        QVERIFY(editor->isOpen());
        // Three versions are offered, so index 2 below is the last row.
        QCOMPARE(editor->list()->count(), 3);
        // The row's label and its value differ: "8.0 (*beta)" is shown, "8.0" is saved.
        QCOMPARE(editor->list()->item(2)->text(), QStringLiteral("8.0 (*beta)"));
        const QRect row = editor->list()->visualItemRect(editor->list()->item(2));
        // The list's rows are painted in its viewport and visualItemRect() gives viewport
        // coordinates, so the click has to go there and not to the list widget.
        QTest::mouseClick(editor->list()->viewport(), Qt::LeftButton, {}, row.center());
        runFrames(2);
        QCOMPARE(stored(shell).value("version").toString(), QStringLiteral("8.0"));
        QCOMPARE(settings->oeConnection()->version(), QStringLiteral("8.0"));
    }

    void localeSavesAtOnceAndReloads()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        // Kept only to compare addresses after the reload.
        OdooConnection* before = settings->oeConnection();
        const int index = settings->localeInput()->findData(QStringLiteral("pt_BR"));
        QVERIFY(index >= 0);
        // Changing the index from code does not emit activated(), so nothing may be saved yet; the
        // next line checks that the old locale is still stored.
        settings->localeInput()->setCurrentIndex(index);
        QVERIFY(shell.storedRecord().toObject().value("locale") == QJsonValue("en_US"));
        // Stands for the user's own choice, the signal that starts the save.
        Q_EMIT settings->localeInput()->activated(index);
        // No frames have run since the signal, so this save is immediate, unlike those of the text
        // inputs.
        QCOMPARE(stored(shell).value("locale").toString(), QStringLiteral("pt_BR"));
        // The application uses the hyphenated form, pt-BR, while the record keeps the underscore,
        // pt_BR.
        QCOMPARE(shell.app().localeStyle(), QStringLiteral("pt-BR"));
        runFrames();
        // The reload builds a new connection object, so a pointer to the old one taken before a
        // locale change must not be used after it.
        QVERIFY(settings->oeConnection() != before);
        QCOMPARE(settings->oeConnection()->locale(), QStringLiteral("pt_BR"));
    }

    void demoAccountRestartsAndSignsIn()
    {
        LoginShell shell;
        // A second user with a password of her own, so the sign-in at the end can be told from one
        // with the usual demo login. Her id 2 is checked there.
        shell.server().addUser(2, QStringLiteral("sarah"), QStringLiteral("Demo-pw-91x"));
        SettingsView::setDemoAccount(SettingsView::DemoAccount{QStringLiteral("127.0.0.1"), shell.server().port(),
                                                               shell.server().databaseName(), QStringLiteral("sarah"),
                                                               QStringLiteral("Demo-pw-91x")});
        // The record starts with values the demo account must replace (version, protocol, printer
        // address and port) and one it must leave alone, the locale.
        SettingsView* settings = openSettings(
            shell, shell.serverRecord({{"version", "8.0"}, {"print_net_address", "10.0.0.9"}, {"print_net_port", 9200},
                                       {"serverprotocol", "https"}, {"locale", "fr_FR"}}));
        QVERIFY(settings);
        // Set after the screen has loaded its record, so the id found in the saved record comes
        // from the application.
        shell.app().setReg_id(QStringLiteral("token-1"));

        // Turning the switch on writes the demo account into the record. The steps after it are
        // deferred: saving, storing the password and asking about the restart.
        flip(settings->demoSwitch());
        const QJsonObject record = stored(shell);
        runFrames();
        QCOMPARE(stored(shell).value("demo").toBool(), true);
        const QJsonObject demo = stored(shell);
        QCOMPARE(demo.value("serveraddress").toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(demo.value("serverport").toInt(), int(shell.server().port()));
        QCOMPARE(demo.value("serverprotocol").toString(), QStringLiteral("http"));
        QCOMPARE(demo.value("version").toString(), QStringLiteral("6.1"));
        QCOMPARE(demo.value("database").toString(), shell.server().databaseName());
        QCOMPARE(demo.value("username").toString(), QStringLiteral("sarah"));
        QCOMPARE(demo.value("storepassword").toBool(), true);
        QCOMPARE(demo.value("print_net_address").toString(), QString());
        // The demo account empties the printer address and puts the port back from 9200 to 9100.
        QCOMPARE(demo.value("print_net_port").toInt(), 9100);
        // The locale and the registration id are not part of the demo account and survive the
        // switch.
        QCOMPARE(demo.value("locale").toString(), QStringLiteral("fr_FR"));
        QCOMPARE(demo.value("reg_id").toString(), QStringLiteral("token-1"));
        QVERIFY(!demo.contains("password"));
        QVERIFY(!shell.storeFiles().readFile().contains("Demo-pw-91x"));
        // The password goes to the credential store after the record has been saved, so it gets
        // another round of frames.
        runFrames();
        QCOMPARE(shell.storedPassword(), std::optional<QString>(QStringLiteral("Demo-pw-91x")));
        QVERIFY(!settings->serverSettingGroup()->isVisibleTo(settings));
        // Hidden and also without height, so the group leaves no gap in the page.
        QCOMPARE(settings->serverSettingGroup()->maximumHeight(), 0);

        // The restart question.
        MobileConfirmationCallout* question = settings->restartCallout();
        QVERIFY(question && question->isOpen());
        QCOMPARE(question->prompt(), platform::resources::getString(QStringLiteral("prompt.restartapply")));
        // A text equal to its own key would mean that the resource has no entry for it.
        QVERIFY(question->prompt() != QStringLiteral("prompt.restartapply"));
        QTest::mouseClick(question->okBtn(), Qt::LeftButton);
        runFrames(); // the pop-up closes with commit
        // Pressing OK closes the question first; the change of screen follows in later frames, so
        // the settings are still active here.
        QCOMPARE(shell.activeName(), settingsName);
        runFrames(2);
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        // The restart clears the stack of views, leaving the sign-in screen alone with no way back
        // to the settings.
        QCOMPARE(shell.navigator().length(), 1);

        // The new sign-in screen signs in to the demo account at once.
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        // The request itself shows which login and password went out, whatever the screens
        // display.
        const FakeRequestLogEntry sent = shell.server().requests(authenticate).last();
        QCOMPARE(sent.params.value("login").toString(), QStringLiteral("sarah"));
        QCOMPARE(sent.params.value("password").toString(), QStringLiteral("Demo-pw-91x"));
        QVERIFY(shell.app().oeAuth()->isLogin());
        QCOMPARE(shell.app().oeAuth()->uid(), 2u);
        Q_UNUSED(record);
    }

    void demoAccountFromStartOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<QString>("server");
        QTest::addColumn<quint32>("port");
        QTest::addColumn<QString>("version");
        const QStringList none;
        // Where a row expects demo.host, 8071 or 6.1, the value comes from the base account in the
        // test, because nothing usable was given for it.
        QTest::newRow("nothing given") << QStringList{"odoo-mobile"} << none << "demo.host" << 8071u << "6.1";
        // Options are taken in both forms, with the value as the next argument or after an equals
        // sign.
        QTest::newRow("options") << QStringList{"odoo-mobile", "--demo-port", "8070", "--demo-version=8.0",
                                                "--demo-server", "10.1.2.3"}
                                 << none << "10.1.2.3" << 8070u << "8.0";
        QTest::newRow("environment") << QStringList{"odoo-mobile"}
                                     << QStringList{"ODOO_DEMO_PORT=9001", "ODOO_DEMO_VERSION=7.0"} << "demo.host"
                                     << 9001u << "7.0";
        // An option beats the environment: 8075 is used and 9001 ignored.
        QTest::newRow("option over environment")
            << QStringList{"odoo-mobile", "--demo-port=8075"} << QStringList{"ODOO_DEMO_PORT=9001"} << "demo.host"
            << 8075u << "6.1";
        // A port that cannot be used is dropped and the base port 8071 stays; it is not cut to
        // fit.
        QTest::newRow("port out of range") << QStringList{"odoo-mobile", "--demo-port", "70000"} << none
                                           << "demo.host" << 8071u << "6.1";
        // 4294967296 + 8069, which must not come out as port 8069.
        QTest::newRow("port that wraps") << QStringList{"odoo-mobile", "--demo-port", "4294975365"} << none
                                         << "demo.host" << 8071u << "6.1";
        QTest::newRow("port not a number") << QStringList{"odoo-mobile", "--demo-port", "80a"} << none
                                           << "demo.host" << 8071u << "6.1";
        // A version that is not offered leaves the base version in place.
        QTest::newRow("version not offered") << QStringList{"odoo-mobile", "--demo-version", "9.0"} << none
                                             << "demo.host" << 8071u << "6.1";
        // An option given with an empty value counts as not given.
        QTest::newRow("empty server") << QStringList{"odoo-mobile", "--demo-server="} << none << "demo.host"
                                      << 8071u << "6.1";
    }

    void demoAccountFromStartOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QString, server);
        QFETCH(quint32, port);
        QFETCH(QString, version);
        const char* names[] = {"ODOO_DEMO_SERVER", "ODOO_DEMO_PORT", "ODOO_DEMO_VERSION"};
        // Variables set in the tester's own environment would change the result, so they are
        // removed first.
        for (const char* name : names)
            qunsetenv(name);
        // Split at the first equals sign: the name stands before it and the rest is the value,
        // even if it contains another one.
        for (const QString& entry : environment)
            qputenv(entry.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
                    entry.section(QLatin1Char('='), 1).toUtf8());
        SettingsView::DemoAccount base{QStringLiteral("demo.host"), 8071, QStringLiteral("demo"),
                                       QStringLiteral("demo"), QStringLiteral("pw"), QStringLiteral("6.1")};
        const SettingsView::DemoAccount account = SettingsView::demoAccountFromOptions(arguments, base);
        // Removed before the first comparison, because a failing QCOMPARE returns from the test
        // and would leave them set for the rows that follow.
        for (const char* name : names)
            qunsetenv(name);
        QCOMPARE(account.server, server);
        QCOMPARE(account.port, port);
        QCOMPARE(account.version, version);
        // No option covers the database, the login or the password, so they must come through from
        // the base unchanged.
        QCOMPARE(account.database, base.database);
        QCOMPARE(account.login, base.login);
        QCOMPARE(account.password, base.password);
    }

    void aSavedDemoRecordFollowsThisRunsDemoAccount_data()
    {
        // The password kept by a keyring, or none kept (a desktop without
        // one): the demo account signs in either way.
        QTest::addColumn<QString>("keptPassword");
        // An empty text means that no password is kept, so the sign-in at the end must get it from
        // this run's demo account.
        QTest::newRow("password kept") << QStringLiteral("demo");
        QTest::newRow("no password kept") << QString();
    }

    void aSavedDemoRecordFollowsThisRunsDemoAccount()
    {
        QFETCH(QString, keptPassword);
        // An earlier run kept the demo account of a 6.1 server on another
        // port; this run's demo server is an 8.0 one.
        LoginShell shell(QStringLiteral("8.0"));
        QVERIFY2(shell.error().isEmpty(), qPrintable(shell.error()));
        shell.saveRecord(shell.serverRecord({{"demo", true}, {"version", "6.1"},
                                             {"serverport", double(LoginShell::closedPort())},
                                             {"storepassword", true}}),
                         keptPassword);
        // The account is built from start options, which replace the base's port 8069 and version
        // 6.1 with those of the running server.
        SettingsView::setDemoAccount(SettingsView::demoAccountFromOptions(
            {QStringLiteral("odoo-mobile"), QStringLiteral("--demo-port"), QString::number(shell.server().port()),
             QStringLiteral("--demo-version"), QStringLiteral("8.0")},
            SettingsView::DemoAccount{QStringLiteral("127.0.0.1"), 8069, shell.server().databaseName(),
                                      QStringLiteral("demo"), QStringLiteral("demo"), QStringLiteral("6.1")}));
        // The store has to be loaded before followDemoAccount() can adapt its record, and both
        // come before the start. The saved port has no listener, so a sign-in with the old record
        // could not succeed.
        shell.app().p().load();
        SettingsView::followDemoAccount(shell.app().p());
        const QJsonObject followed = shell.storedRecord().toObject();
        QCOMPARE(followed.value("serverport").toInt(), int(shell.server().port()));
        QCOMPARE(followed.value("version").toString(), QStringLiteral("8.0"));
        // Following the demo account must not put its password into the store file.
        QVERIFY(!followed.contains("password"));

        QVERIFY(shell.start());
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        QVERIFY(!shell.server().requests(authenticate).isEmpty());
        QVERIFY(shell.app().oeAuth()->isLogin());
    }

    void aRecordTheUserTypedIsNotTouchedByTheDemoAccount()
    {
        LoginShell shell;
        // With demo off the record belongs to the user. Port 8123 differs from the demo account's
        // 9999, so an unwanted change would show.
        const QJsonObject own = shell.serverRecord({{"demo", false}, {"serverport", 8123}});
        shell.saveRecord(own);
        SettingsView::setDemoAccount(SettingsView::DemoAccount{QStringLiteral("127.0.0.1"), 9999, "demo", "demo",
                                                               "demo", QStringLiteral("8.0")});
        shell.app().p().load();
        SettingsView::followDemoAccount(shell.app().p());
        QCOMPARE(shell.storedRecord().toObject().value("serverport").toInt(), 8123);
        QCOMPARE(shell.storedRecord().toObject().value("version"), own.value("version"));
    }

    void demoRoadReachesTheRealHomeScreen_data()
    {
        QTest::addColumn<QString>("version");
        // The two versions load their menus in different ways, which the test checks once the home
        // screen is up.
        QTest::newRow("6.1") << QStringLiteral("6.1");
        QTest::newRow("8.0") << QStringLiteral("8.0");
    }

    void demoRoadReachesTheRealHomeScreen()
    {
        QFETCH(QString, version);
        LoginShell shell(version);
        registerShellHomeClasses(); // the real home screen instead of the stand-in
        SettingsView::DemoAccount account{QStringLiteral("127.0.0.1"), shell.server().port(),
                                          shell.server().databaseName(), QStringLiteral("demo"),
                                          QStringLiteral("demo")};
        account.version = version; // the demo server's version is a build setting
        SettingsView::setDemoAccount(account);
        // Version 7.0 is used by neither row, so the version found in the saved record must have
        // come from the demo account.
        SettingsView* settings = openSettings(shell, shell.serverRecord({{"username", ""}, {"version", "7.0"}}));
        QVERIFY(settings);
        flip(settings->demoSwitch());
        runFrames();
        QCOMPARE(stored(shell).value("version").toString(), version);
        QVERIFY(settings->restartCallout());
        QTest::mouseClick(settings->restartCallout()->okBtn(), Qt::LeftButton);
        runFrames(3);
        QVERIFY(shell.active<LoginView>());

        QTRY_VERIFY(shell.active<HomeView>());
        auto* home = shell.active<HomeView>();
        // The home screen is active before its menus have arrived, so their loading is awaited
        // before the log is read.
        QTRY_VERIFY(!home->oeMenu()->menuAC().isEmpty());
        // A 6.1 server is asked on a route of its own with the session id among the parameters.
        // For 8.0 the load_menus method is called and the parameters carry no session id.
        if (version == u"6.1") {
            const FakeRequestLogEntry menus = shell.server().requests(QStringLiteral("/web/menu/load")).last();
            QCOMPARE(menus.params.value("session_id").toString(), shell.app().oeAuth()->session_id());
        } else {
            bool menusLoaded = false;
            for (const FakeRequestLogEntry& entry : shell.server().requestLog()) {
                if (entry.params.value("method").toString() == u"load_menus") {
                    menusLoaded = true;
                    QVERIFY(!entry.params.contains("session_id"));
                }
            }
            // The check inside the loop runs only for a load_menus request, so there must have
            // been one.
            QVERIFY(menusLoaded);
        }

        // Signing out leads to a new sign-in screen that stays, filled, until
        // the user signs in again.
        QTest::mouseClick(home->logoutBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.active<LoginView>());
        // Becomes null when the view is deleted, so a sign-in screen that was left is reported
        // instead of used.
        QPointer<LoginView> login = shell.active<LoginView>();
        // Frames and real time in which an automatic sign-in would go out, were there one.
        runFrames(4);
        QTest::qWait(100);
        QVERIFY2(login, "the sign-in screen was left");
        QCOMPARE(shell.active<LoginView>(), login.data());
        // Still the one sign-in of the restart; signing out has not caused another.
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(login->passwordInput()->text(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.active<HomeView>());
        // The second one is the user's own click.
        QCOMPARE(shell.server().requests(authenticate).size(), 2);

        // Signed out again, the settings screen's restart signs in by itself.
        QTest::mouseClick(shell.active<HomeView>()->logoutBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.active<LoginView>());
        runFrames(4);
        // The same after the second sign-out: the screen waits again.
        QCOMPARE(shell.server().requests(authenticate).size(), 2);
        QTest::mouseClick(shell.active<LoginView>()->settingsBtn(), Qt::LeftButton);
        settings = shell.active<SettingsView>();
        QVERIFY(settings);
        runFrames(2);
        // The switch is already on, so it has to go off and on again to bring up the restart
        // question. Going off also empties the server fields, which going on fills anew.
        flip(settings->demoSwitch()); // off
        runFrames();
        flip(settings->demoSwitch()); // on again: asks to restart
        runFrames(2);
        QVERIFY(settings->restartCallout());
        QTest::mouseClick(settings->restartCallout()->okBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.active<HomeView>());
        // The third request came without a click on the sign-in button. So the restart lifts the
        // waiting that signing out had started.
        QCOMPARE(shell.server().requests(authenticate).size(), 3);
    }

    // Each way of signing out of the real home screen (its button, the
    // drawer's, the back key) leads to a sign-in screen that waits, filled,
    // for the user, where the start signed in by itself.
    void signOutStaysSignedOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("home button") << QStringLiteral("home button");
        QTest::newRow("drawer button") << QStringLiteral("drawer button");
        QTest::newRow("back key") << QStringLiteral("back key");
    }
    void signOutStaysSignedOut()
    {
        QFETCH(QString, how);
        LoginShell shell;
        registerShellHomeClasses();
        // With the password kept, the start signs in by itself. That makes the later waiting a
        // result of signing out and not of a missing password.
        shell.saveRecord(shell.serverRecord({{"storepassword", true}}), QStringLiteral("demo"));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        QTRY_VERIFY(shell.active<HomeView>());
        auto* home = shell.active<HomeView>();
        QTRY_VERIFY(!home->oeMenu()->menuAC().isEmpty());
        QCOMPARE(shell.server().requests(authenticate).size(), 1);

        if (how == u"home button") {
            QTest::mouseClick(home->logoutBtn(), Qt::LeftButton);
        } else if (how == u"drawer button") {
            // The drawer's button can be used only with the drawer open, which takes a few frames.
            home->navBtn()->click();
            runFrames(3);
            QVERIFY(home->drawer()->isOpen());
            home->drawer()->logoutBtn()->click();
        } else {
            // The Escape key, sent to the window, stands for the back key.
            QTest::keyClick(&shell.window(), Qt::Key_Escape);
        }
        QTRY_VERIFY(shell.active<LoginView>());
        QPointer<LoginView> login = shell.active<LoginView>();
        runFrames(4);
        QTest::qWait(100);
        QVERIFY2(login, "the sign-in screen was left");
        QCOMPARE(shell.active<LoginView>(), login.data());
        // The single request is the one made at the start, so no new sign-in has followed in the
        // waiting time.
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(login->passwordInput()->text(), QStringLiteral("demo"));
    }

    // Without a secret service that keeps it, the demo account's password
    // is not stored: the screen says so and storepassword goes off, and the
    // sign-in screen after the restart has it from memory for this run.
    void demoAccountWithoutSecretService()
    {
        LoginShell shell;
        SettingsView::DemoAccount account{QStringLiteral("127.0.0.1"), shell.server().port(),
                                          shell.server().databaseName(), QStringLiteral("demo"),
                                          QStringLiteral("demo")};
        account.version = QStringLiteral("6.1");
        SettingsView::setDemoAccount(account);
        // Set before the switch is flipped, because flipping it is what tries to store the
        // password.
        shell.credentials().setFailWrites(true);
        SettingsView* settings = openSettings(shell, shell.serverRecord({{"username", ""}}));
        QVERIFY(settings);
        // Cleared so that the text read below must come from the switch.
        platform::Toast::hide();
        flip(settings->demoSwitch());
        runFrames(2);
        QVERIFY2(platform::Toast::currentText().contains("could not be saved in the system's secret service"),
                 qPrintable(platform::Toast::currentText()));
        // The password is "demo" here, so the message may not contain that word at all.
        QVERIFY(!platform::Toast::currentText().contains("demo"));
        // With the password not kept, the record must not claim that it is; the switch on the
        // screen goes off with it.
        QCOMPARE(stored(shell).value("storepassword").toBool(), false);
        QVERIFY(!settings->storepasswordInput()->selected());
        QCOMPARE(shell.storedPassword(), std::nullopt);
        // Looks for the field name and not the value, since "demo" also stands in the file as the
        // login. The opening quotation mark keeps "storepassword" from matching.
        QVERIFY(!shell.storeFiles().readFile().contains("\"password\""));

        QVERIFY(settings->restartCallout());
        QTest::mouseClick(settings->restartCallout()->okBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.active<LoginView>());
        auto* login = shell.active<LoginView>();
        runFrames(4);
        QTest::qWait(50);
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(login->passwordInput()->text(), QStringLiteral("demo"));
        // Nothing went out with an empty password; the user's tap signs in.
        QVERIFY(shell.server().requests(authenticate).isEmpty());
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        const QList<FakeRequestLogEntry> sent = shell.server().requests(authenticate);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("password").toString(), QStringLiteral("demo"));
    }

    void demoAccountCancelledStaysSaved()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        // The label beside the switch flips it as well.
        QTest::mouseClick(settings->demoLabel(), Qt::LeftButton);
        // The label acts at once, without frames; only the save and the question are deferred.
        QVERIFY(settings->demoSwitch()->isSelected());
        runFrames(3);
        QVERIFY(settings->restartCallout() && settings->restartCallout()->isOpen());
        // Cancel declines the restart, not the change: the settings stay open and the demo account
        // stays in the record.
        QTest::mouseClick(settings->restartCallout()->cancelBtn(), Qt::LeftButton);
        runFrames(4);
        QCOMPARE(shell.activeName(), settingsName);
        QCOMPARE(stored(shell).value("demo").toBool(), true);
        // This test sets no demo account of its own, so the expected address is asked from the
        // screen's class.
        QCOMPARE(stored(shell).value("serveraddress").toString(),
                 QString::fromUtf8(SettingsView::demoAccount().server.toUtf8()));
    }

    void demoAccountOffEmptiesTheServerAndAsksNothing()
    {
        LoginShell shell;
        // Starts with the demo account on and its password kept, so that switching it off has
        // something to clear.
        SettingsView* settings = openSettings(shell, shell.serverRecord({{"demo", true}, {"storepassword", true}}),
                                              QStringLiteral("demo"));
        QVERIFY(settings);
        QVERIFY(settings->demoSwitch()->isSelected());
        flip(settings->demoSwitch());
        runFrames(3);
        const QJsonObject record = stored(shell);
        QCOMPARE(record.value("demo").toBool(), false);
        QCOMPARE(record.value("serveraddress").toString(), QString());
        QCOMPARE(record.value("database").toString(), QString());
        QCOMPARE(record.value("username").toString(), QString());
        QCOMPARE(record.value("serverport").toInt(), 8069);
        // The wish to keep a password is the user's and stays on, although the password itself is
        // emptied.
        QCOMPARE(record.value("storepassword").toBool(), true);
        // The entry is still in the credential store but holds an empty text, which differs from
        // no entry at all (std::nullopt).
        QCOMPARE(shell.storedPassword(), std::optional<QString>(QString()));
        QVERIFY(!settings->restartCallout());
        QVERIFY(settings->serverSettingGroup()->isVisibleTo(settings));
        // The height limit of 0 that hid the group is lifted again.
        QVERIFY(settings->serverSettingGroup()->maximumHeight() > 0);
    }

    void connectionTestOutcomes_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("kind");
        // The signals in order, each with the toast showing at that moment, in the form
        // TestOutcome writes.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("becomesSession");
        // Five outcomes for each of three versions. A refused sign-in is still an answer, so it
        // ends in oeResult after oeLoginFailed; an unreachable server gives just a fault and an
        // error reply just an oeError.
        for (const char* version : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s: success", version)
                << version << "success" << QStringList{"oeLoginSuccess: Logged in", "oeResult: Connected"} << true;
            QTest::addRow("%s: wrong password", version)
                << version << "password"
                << QStringList{"oeLoginFailed: Username or password is not known",
                               "oeResult: Username or password is not known"}
                << false;
            QTest::addRow("%s: no session", version)
                << version << "nosession"
                << QStringList{"oeLoginFailed: Unable to initialize session", "oeResult: Unable to initialize session"}
                << false;
            QTest::addRow("%s: unreachable", version)
                << version << "unreachable" << QStringList{"fault: Connection test failed"} << false;
            QTest::addRow("%s: error reply", version)
                << version << "error" << QStringList{"oeError: Connection test failed"} << false;
        }
    }
    void connectionTestOutcomes()
    {
        QFETCH(QString, version);
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QFETCH(bool, becomesSession);
        LoginShell shell(version);
        // The record to be tested is kept apart from the one used to sign in, because in the
        // unreachable row its port leads nowhere while the live session needs the real one.
        QJsonObject record = shell.serverRecord({{"storepassword", true}});
        if (kind == u"unreachable")
            record.insert("serverport", LoginShell::closedPort());
        // Signed in first: the application has a live session.
        shell.saveRecord(shell.serverRecord({{"storepassword", true}}), QStringLiteral("demo"));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        // Pointer and id are both noted, so a failed test can be shown to have neither replaced
        // the live session nor changed it.
        OdooSessionAuthenticate* live = shell.app().oeAuth();
        const QString liveSessionId = live->session_id();
        QVERIFY(!liveSessionId.isEmpty());

        shell.saveRecord(record);
        // Replaces the kept password after the sign-in has succeeded, so only the connection test
        // uses the wrong one.
        if (kind == u"password")
            shell.credentials().setSecret(OdooConnection::passwordKey, QStringLiteral("wrong"));
        QVERIFY(shell.navigator().pushView(settingsName));
        auto* settings = shell.active<SettingsView>();
        QVERIFY(settings);
        runFrames(2);
        // Makes sure that the screen has loaded the wrong password before the button is pressed.
        if (kind == u"password")
            QCOMPARE(settings->oeConnection()->password(), QStringLiteral("wrong"));
        // The reply carries a user id but no session id, and that must count as a failed sign-in.
        if (kind == u"nosession") {
            shell.server().setRouteHandler(authenticate, [](const FakeHttpRequest&) {
                return FakeHttpReply::json({{"jsonrpc", "2.0"}, {"id", "r11"}, {"result", QJsonObject{{"uid", 1}}}});
            });
        }
        if (kind == u"error") {
            // The handler runs later, when the request arrives, so it holds a pointer to the
            // server, which lives as long as the shell.
            FakeOdooServer* server = &shell.server();
            shell.server().setRouteHandler(authenticate, [server](const FakeHttpRequest& request) {
                return server->errorReply(request, FakeFault::exception("ValueError", "no database"));
            });
        }
        // The sign-in at the start is dropped from the log, so the first request below belongs to
        // the test.
        shell.server().clearLog();

        QTest::mouseClick(settings->testBtn(), Qt::LeftButton);
        OdooSessionAuthenticate* tested = settings->testSession();
        // The test works on a session object of its own, so the application's session is not
        // touched while the outcome is open.
        QVERIFY(tested && tested != live);
        QVERIFY(tested->busy());
        QVERIFY(settings->busy()->isVisible());
        // Connected while the session is still busy, as checked just above, so its closing signals
        // cannot be missed.
        TestOutcome outcome(tested);
        QTRY_VERIFY(!tested->busy());
        runFrames(2);

        QCOMPARE(outcome.seen, expected);
        QVERIFY(!settings->busy()->isVisible());
        // With nobody listening on the port, no request reached the fake server.
        if (kind != u"unreachable") {
            const FakeRequestLogEntry sent = shell.server().requests(authenticate).first();
            QCOMPARE(sent.params.value("login").toString(), QStringLiteral("demo"));
            QCOMPARE(sent.params.value("password").toString(),
                     kind == u"password" ? QStringLiteral("wrong") : QStringLiteral("demo"));
        }
        // A successful test hands its session over to the application, and the list of users is
        // then read under it. A failed one leaves the live session in place.
        if (becomesSession) {
            QCOMPARE(shell.app().oeAuth(), tested);
            QVERIFY(tested->connection());
            // The active users, read under the tested session.
            QTRY_VERIFY(!settings->oeUsers()->busy() && !settings->oeUsers()->records().isEmpty());
            const FakeRequestLogEntry users = shell.server().requests(QStringLiteral("/web/dataset/search_read")).last();
            QCOMPARE(users.params.value("model").toString(), QStringLiteral("res.users"));
            QCOMPARE(users.params.value("fields").toArray(), (QJsonArray{"id", "login"}));
            QCOMPARE(users.params.value("domain").toArray(), (QJsonArray{QJsonArray{"active", "=", true}}));
            QCOMPARE(users.params.value("limit").toInt(), 999);
            // For 8.0 the parameters carry no session id; the older versions send the tested
            // session's id.
            if (version == u"8.0")
                QVERIFY(!users.params.contains("session_id"));
            else
                QCOMPARE(users.params.value("session_id").toString(), tested->session_id());
            QVERIFY(settings->usersLabel()->text().contains(QStringLiteral("demo")));
        } else {
            // The live sign-in is left as it was.
            QCOMPARE(shell.app().oeAuth(), live);
            QCOMPARE(live->session_id(), liveSessionId);
            QVERIFY(live->isLogin());
        }
        // Requests made now run under the application's session on the server.
        OdooSessionModules modules;
        // Set up before the request, so the answer cannot come before the spy is listening.
        QSignalSpy answered(&modules, &OdooService::oeResult);
        modules.getModules();
        QTRY_VERIFY(!modules.busy());
        // An answer without an error shows that the session the application now holds is valid on
        // the server too.
        QCOMPARE(answered.count(), 1);

        // The record is saved in every case (and the test changed nothing in it).
        QCOMPARE(stored(shell).value("serverport").toInt(), record.value("serverport").toInt());
    }

    void passwordNotKeptIsUsedByTheTestButGoneAfterTheNextLoad()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        editText(settings->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(settings->testBtn(), Qt::LeftButton);
        QTRY_VERIFY(shell.app().oeAuth() && shell.app().oeAuth()->isLogin());
        // The typed password is used from memory, although storepassword is off.
        QCOMPARE(shell.server().requests(authenticate).last().params.value("password").toString(), QStringLiteral("demo"));

        // Back and in again: the record is loaded without the password.
        QTest::mouseClick(settings->backBtn(), Qt::LeftButton);
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        runFrames();
        // Leaving the settings ends the life of the unsaved password: the sign-in screen loads the
        // record and finds none.
        QVERIFY(login->passwordInput()->text().isEmpty());
        QTest::mouseClick(login->settingsBtn(), Qt::LeftButton);
        settings = shell.active<SettingsView>();
        // The new settings screen has to load its record first; an input read before that would be
        // empty anyway.
        runFrames(2);
        QVERIFY(settings->passwordInput()->text().isEmpty());
    }

    void comingBackWithAKeptPasswordSignsInAtOnce()
    {
        LoginShell shell;
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        editText(settings->passwordInput(), QStringLiteral("demo"));
        // Turning storepassword on after typing stores the password already entered; it need not
        // be typed again.
        QTest::mouseClick(settings->storepasswordInput()->toggleSwitch(), Qt::LeftButton);
        runFrames(2);
        QCOMPARE(shell.storedPassword(), std::optional<QString>(QStringLiteral("demo")));
        QTest::mouseClick(settings->backBtn(), Qt::LeftButton);
        QVERIFY(shell.active<LoginView>());
        // No button is pressed: the sign-in screen finds the kept password and signs in by itself.
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
    }

    void printerTest_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("printer listening") << true;
        QTest::newRow("nothing listening") << false;
    }
    void printerTest()
    {
        QFETCH(bool, reachable);
        LoopbackPrinter printer;
        // Either the port the system gave the printer or one on which nobody listens.
        const quint16 port = reachable ? printer.server.serverPort() : LoginShell::closedPort();
        LoginShell shell;
        SettingsView* settings = openSettings(
            shell, shell.serverRecord({{"print_net_address", "127.0.0.1"}, {"print_net_port", port}}));
        QVERIFY(settings);
        QTest::mouseClick(settings->testPrintBtn(), Qt::LeftButton);
        // Right after the click nothing has begun. The test starts in a later frame, when the busy
        // indicator is shown too.
        QVERIFY(!settings->printer()->isBusy());
        runFrames();
        QVERIFY(settings->busy()->isVisible());
        QTRY_VERIFY(!settings->printer()->isBusy());
        QVERIFY(!settings->busy()->isVisible());
        if (reachable) {
            // The printer's side may notice the closing a little later than the screen does, so it
            // is awaited. After that, received is complete.
            QTRY_VERIFY(printer.closedByClient);
            // The length is given because a zero byte would otherwise end the text and leave an
            // empty array.
            QCOMPARE(printer.received, QByteArray("\x00\x00", 2));
            QCOMPARE(platform::Toast::currentText(), QStringLiteral("Connection to 127.0.0.1 successful"));
        } else {
            // Only the start is compared; what follows the line break is left open.
            QVERIFY(platform::Toast::currentText().startsWith(
                QStringLiteral("Network error: unable to reach 127.0.0.1:%1\n").arg(port)));
        }
    }

    void scrollButtonsBringTheirGroupIntoView()
    {
        LoginShell shell;
        // A window this low cannot show the whole page, so there is something to scroll.
        shell.window().resize(360, 300);
        SettingsView* settings = openSettings(shell, shell.serverRecord());
        QVERIFY(settings);
        // Delivers the waiting layout requests now. Until the page has its final size, the scroll
        // bar's range is not right and the click might not move it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(shell.navigator().isInActionBar(settings->printSettingBtn()));
        QTest::mouseClick(settings->printSettingBtn(), Qt::LeftButton);
        const int scrolled = settings->page()->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        QTest::mouseClick(settings->serverSettingBtn(), Qt::LeftButton);
        // The server group lies above the printer group, so the second button must scroll back up.
        QVERIFY(settings->page()->verticalScrollBar()->value() < scrolled);
    }
};

QTEST_MAIN(TestShellSettings)
#include "tst_shell_settings.moc"
