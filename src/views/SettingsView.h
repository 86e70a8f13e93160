#pragma once

#include "components/OdooView.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "views/TapLabel.h"

#include <QNetworkCookie>
#include <QPointer>
#include <QUrl>
#include <QString>
#include <optional>

namespace platform {
class KeyValueStore;
}

class BaseButton;
class BusyIndicatorWithStatus;
class MobileSelectionInput;
class MobileSwitchHTTPInput;
class MobileSwitchInput;
class MobileTextInput;
class NetworkPrinter;
class OdooDataset;
class QComboBox;
class QLabel;
class QScrollArea;
class ToggleSwitch;

// Where the user edits the connection record: the server (address,
// protocol, port, version), the database, the login and password and
// whether to keep the password, the interface locale and the network
// printer. Every user edit is saved at once (the next frame; the locale in
// the same one); loading the screen never saves. There is no OK button.
//
// The demo-account switch replaces the record by the demo account's (or by
// an empty one when turned off), saves it and, when turned on, asks whether
// to restart: on OK the stack goes back to the first screen, whose new
// sign-in screen signs in to the demo server at once.
//
// The connection test signs in with the record's login and password on a
// session object of its own, so a failed test leaves the application's
// session as it was; a test that ends with a session ("Logged in", then
// "Connected") makes its session the application's oeAuth and reads the
// active users under it. The test is sent without the application's cookies
// for that server (8.0 keeps a session by its cookie, and would sign the
// live one in again, or out); they are put back unless the test ends with a
// session. The printer test sends an empty frame to the
// record's network printer.
//
// A port text is read as a number (a fraction is cut); one outside 1-65535
// is refused with a message and not saved, and the input shows the saved
// port again.
class SettingsView : public OdooView
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.views::SettingsView";

    // The demo account the demo switch fills in: the build's settings,
    // unless replaced (tests point it at a local server).
    struct DemoAccount
    {
        QString server;
        quint32 port = 8069;
        QString database;
        QString login;
        QString password;
        QString version = QStringLiteral("6.1");
    };
    static DemoAccount demoAccount();
    static void setDemoAccount(const std::optional<DemoAccount>& account);
    // The account with the start options over it: "--demo-server",
    // "--demo-port" and "--demo-version" on the command line, else
    // ODOO_DEMO_SERVER, ODOO_DEMO_PORT and ODOO_DEMO_VERSION. A port that is
    // not 1-65535 or a version the app does not offer is ignored, with a
    // warning.
    static DemoAccount demoAccountFromOptions(const QStringList& arguments, DemoAccount account);
    // A connection record that the demo switch saved in an earlier run
    // follows this run's demo account (its server, port, version, database
    // and login), so a demo server started elsewhere is the one signed in to.
    static void followDemoAccount(platform::KeyValueStore& store);

    // One entry of the locale list: a locale code as the record keeps it
    // ("en_US") and the text shown.
    struct LocaleEntry
    {
        QString value;
        QString label;
    };
    static QList<LocaleEntry> localeAC();

    // A port text read as the record's port fields are: the number it
    // holds, a fraction cut, wrapped into 32 bits (a text that is no number
    // gives 0). Empty when that is not a port (outside 1-65535).
    static std::optional<quint32> portFromText(const QString& text);

    explicit SettingsView(QWidget* parent = nullptr);
    ~SettingsView() override;

    ToggleSwitch* demoSwitch() const { return m_demoSwitch; }
    TapLabel* demoLabel() const { return m_demoLabel; }
    QWidget* serverGroup() const { return m_serverGroup; }
    QWidget* serverSettingGroup() const { return m_serverSettingGroup; }
    MobileTextInput* serveraddressInput() const { return m_serveraddressInput; }
    MobileSwitchHTTPInput* serverprotocolInput() const { return m_serverprotocolInput; }
    MobileTextInput* serverportInput() const { return m_serverportInput; }
    MobileSelectionInput* serverversionInput() const { return m_serverversionInput; }
    MobileTextInput* databaseInput() const { return m_databaseInput; }
    MobileTextInput* usernameInput() const { return m_usernameInput; }
    MobileTextInput* passwordInput() const { return m_passwordInput; }
    MobileSwitchInput* storepasswordInput() const { return m_storepasswordInput; }
    BaseButton* testBtn() const { return m_testBtn; }
    QLabel* usersLabel() const { return m_usersLabel; }
    QWidget* localeGroup() const { return m_localeGroup; }
    QComboBox* localeInput() const { return m_localeInput; }
    QWidget* printGroup() const { return m_printGroup; }
    MobileTextInput* networkPrinterAddressInput() const { return m_networkPrinterAddressInput; }
    MobileTextInput* networkPrinterPortInput() const { return m_networkPrinterPortInput; }
    BaseButton* testPrintBtn() const { return m_testPrintBtn; }
    BaseButton* serverSettingBtn() const { return m_serverSettingBtn; }
    BaseButton* printSettingBtn() const { return m_printSettingBtn; }
    BusyIndicatorWithStatus* busy() const { return m_busy; }
    QScrollArea* page() const { return m_page; }

    // The session of the last connection test (null before the first).
    OdooSessionAuthenticate* testSession() const { return m_testSession; }
    // The active users read after a successful test.
    OdooDataset* oeUsers() const { return m_oeUsers; }
    // The restart question while it is open (null otherwise).
    MobileConfirmationCallout* restartCallout() const { return m_restartCallout; }
    NetworkPrinter* printer() const { return m_printer; }

public Q_SLOTS:
    // The connection test with the record's login and password.
    void testConnection();
    // The printer test: an empty text to the record's printer.
    void printSocket();

protected:
    void loadSettings() override;
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPage();
    void showRecord();
    void watchRecord();
    void saveLater();
    void saveSettings();
    void updateGroups();
    void collapseServerSettings(bool collapsed);
    void selectRecordLocale();
    void localeChosen(int index);
    void switchDemo();
    void askRestart();
    void portEdited(MobileTextInput* input, void (OdooConnection::*set)(quint32));
    void endTest(bool signedIn);
    void readActiveUsers();
    void updateBusy();

    QScrollArea* m_page;
    QWidget* m_content;
    ToggleSwitch* m_demoSwitch;
    TapLabel* m_demoLabel;
    QWidget* m_serverGroup;
    QWidget* m_serverSettingGroup;
    MobileTextInput* m_serveraddressInput;
    MobileSwitchHTTPInput* m_serverprotocolInput;
    MobileTextInput* m_serverportInput;
    MobileSelectionInput* m_serverversionInput;
    MobileTextInput* m_databaseInput;
    MobileTextInput* m_usernameInput;
    MobileTextInput* m_passwordInput;
    MobileSwitchInput* m_storepasswordInput;
    BaseButton* m_testBtn;
    QLabel* m_usersLabel;
    QWidget* m_localeGroup;
    QComboBox* m_localeInput;
    QWidget* m_printGroup;
    MobileTextInput* m_networkPrinterAddressInput;
    MobileTextInput* m_networkPrinterPortInput;
    BaseButton* m_testPrintBtn;
    BaseButton* m_serverSettingBtn;
    BaseButton* m_printSettingBtn;
    BusyIndicatorWithStatus* m_busy;

    OdooDataset* m_oeUsers;
    NetworkPrinter* m_printer;
    QPointer<MobileConfirmationCallout> m_restartCallout;
    QPointer<OdooSessionAuthenticate> m_testSession;
    bool m_testRunning = false;
    // The application's cookies for the tested server, put back when the
    // test does not end with a session.
    QList<QNetworkCookie> m_liveCookies;
    QUrl m_testUrl;
    int m_serverSettingHeight = QWIDGETSIZE_MAX;
    QPointer<OdooConnection> m_watched;
};
