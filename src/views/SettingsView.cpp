/*
 * Edits the application's connection record in place: input changes go through the record's
 * setters, a deferred save writes them, and the record's change signals bring showRecord() to
 * refill the inputs. Handlers fetch the record through oeConnection() when they run and do nothing
 * without one. The demo switch overwrites the record with a prepared account and offers a restart.
 * The connection test signs in on a session of its own, around which testConnection() and
 * endTest() take the live cookies out of the shared jar and put them back. The printer test and
 * the connection test share one busy indicator.
 */
#include "views/SettingsView.h"

#include "BuildSettings.h"
#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSwitchHTTPInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/NetworkPrinter.h"
#include "components/ToggleSwitch.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/CredentialStore.h"
#include "platform/JsonValue.h"
#include "platform/KeyValueStore.h"
#include "platform/Logging.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/PlainText.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/StartOptions.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "skins/OdooToggleSwitchDemoAccountSkin.h"
#include "views/ConnectionCopy.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// One value for the whole process, made on the first call. While it is empty, demoAccount() uses
// the account of the build settings.
std::optional<SettingsView::DemoAccount>& demoOverride()
{
    static std::optional<SettingsView::DemoAccount> account;
    return account;
}

const QString connectionTestFailed = QStringLiteral("Connection test failed");

QLabel* sectionTitle(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(platform::dpi(10), platform::dpi(12), platform::dpi(10), platform::dpi(4));
    return label;
}

// The layout installs itself on the group, and a widget holds one layout, so this is to be called
// once per widget.
QVBoxLayout* columnOf(QWidget* group)
{
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

// An override replaces the account as a whole; its fields are not mixed with those of the build
// settings.
SettingsView::DemoAccount SettingsView::demoAccount()
{
    if (demoOverride())
        return *demoOverride();
    DemoAccount account;
    account.server = QString::fromUtf8(BuildSettings::demoServer);
    account.port = BuildSettings::demoPort;
    account.database = QString::fromUtf8(BuildSettings::demoDatabase);
    account.login = QString::fromUtf8(BuildSettings::demoLogin);
    account.password = QString::fromUtf8(BuildSettings::demoPassword);
    account.version = QString::fromUtf8(BuildSettings::demoVersion);
    return account;
}

// An empty optional removes the override, so the next demoAccount() returns the build's account
// again. Records already filled from the earlier account are not touched here; followDemoAccount()
// does that for a stored one.
void SettingsView::setDemoAccount(const std::optional<DemoAccount>& account)
{
    demoOverride() = account;
}

// Starts from the given account and replaces the server, port and version where an option holds a
// usable value; database, login and password pass through unchanged. A blank server is skipped
// silently, while a bad port or version is logged and the given value stays: with port 8069 given,
// " 8070 " yields 8070 and "80a" leaves 8069.
SettingsView::DemoAccount SettingsView::demoAccountFromOptions(const QStringList& arguments, DemoAccount account)
{
    if (const auto server = platform::startOption(arguments, QStringLiteral("--demo-server"), "ODOO_DEMO_SERVER");
        server && !server->trimmed().isEmpty())
        account.server = server->trimmed();
    if (const auto port = platform::startOption(arguments, QStringLiteral("--demo-port"), "ODOO_DEMO_PORT")) {
        if (const auto value = portFromText(port->trimmed()))
            account.port = *value;
        else
            qCWarning(lcApp) << "demo port ignored, not a port number:" << *port;
    }
    if (const auto version = platform::startOption(arguments, QStringLiteral("--demo-version"), "ODOO_DEMO_VERSION")) {
        bool offered = false;
        // The first element of a table row is the version's value. The option must equal one of
        // them exactly after trimming.
        for (const QJsonValue& entry : OdooConnection::versionTable())
            offered = offered || entry.toArray().at(0).toString() == version->trimmed();
        if (offered)
            account.version = version->trimmed();
        else
            qCWarning(lcApp) << "demo version ignored, not one the app offers:" << *version;
    }
    return account;
}

// Brings a stored demo record in line with the current demo account, working on the stored JSON
// itself and not on a live record. A stored record without a truthy "demo" is left alone, so an
// account the user typed is not overwritten. The password is not among the values written.
void SettingsView::followDemoAccount(platform::KeyValueStore& store)
{
    QJsonObject saved = store.getProperty(OdooConnection::storeKey).toObject();
    if (!jsonv::truthy(saved.value(QLatin1String("demo"))))
        return;
    const DemoAccount account = demoAccount();
    const QJsonObject followed{{"serveraddress", account.server}, {"serverport", double(account.port)},
                               {"version", account.version},      {"database", account.database},
                               {"username", account.login}};
    bool changed = false;
    for (auto it = followed.begin(); it != followed.end(); ++it) {
        // A key absent from the stored object counts as a change too, since an undefined value
        // differs from the account's. With 8069 stored and 8070 in the account, the port alone is
        // enough to cause a save.
        changed = changed || saved.value(it.key()) != it.value();
        saved.insert(it.key(), it.value());
    }
    // Nothing is written to the store when the stored values already match.
    if (!changed)
        return;
    store.setProperty(OdooConnection::storeKey, saved);
    store.save();
}

// The first text of an entry is the value kept in the record, the second the label the user sees.
// selectRecordLocale() finds the entry by the value, so changing a value here leaves records that
// hold the old one without a match.
QList<SettingsView::LocaleEntry> SettingsView::localeAC()
{
    return {
        {QStringLiteral("en_US"), QStringLiteral("English")},
        {QStringLiteral("de_DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("es_ES"), QStringLiteral("Español")},
        {QStringLiteral("fr_FR"), QStringLiteral("Français")},
        {QStringLiteral("id_ID"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("it_IT"), QStringLiteral("Italiano")},
        {QStringLiteral("nl_NL"), QStringLiteral("Nederlands")},
        {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("ru_RU"), QStringLiteral("Русский")},
        {QStringLiteral("ar_AR"), QStringLiteral("العربية")},
        {QStringLiteral("ja_JP"), QStringLiteral("日本語")},
        {QStringLiteral("ko_KR"), QStringLiteral("한국어")},
    };
}

// Surrounding blanks are dropped first: " 443 " gives 443 and "00080" gives 80, while "", "-1" and
// "80.5" give no port.
std::optional<quint32> SettingsView::portFromText(const QString& text)
{
    // Decimal digits only, read without wrapping: "4294975365" is no port.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return std::nullopt;
    // With five digits at most the number cannot overflow. The pattern still lets "0" and "99999"
    // through, and the range test below refuses both.
    const uint port = trimmed.toUInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// Widgets are passed as parents to the ones that follow, so the order of the members in the class
// must keep the page content and the groups ahead of their inputs. m_content starts without a
// parent; buildPage() hands it to the scroll area, which then owns it.
SettingsView::SettingsView(QWidget* parent)
    : OdooView(parent)
    , m_page(new QScrollArea(this))
    , m_content(new QWidget)
    , m_demoSwitch(new ToggleSwitch(m_content))
    , m_demoLabel(new TapLabel(text("shell.settings.demo"), m_content))
    , m_serverGroup(new QWidget(m_content))
    , m_serverSettingGroup(new QWidget(m_serverGroup))
    , m_serveraddressInput(new MobileTextInput(m_serverSettingGroup))
    , m_serverprotocolInput(new MobileSwitchHTTPInput(m_serverSettingGroup))
    , m_serverportInput(new MobileTextInput(m_serverSettingGroup))
    , m_serverversionInput(new MobileSelectionInput(m_serverSettingGroup))
    , m_databaseInput(new MobileTextInput(m_serverSettingGroup))
    , m_usernameInput(new MobileTextInput(m_serverSettingGroup))
    , m_passwordInput(new MobileTextInput(m_serverSettingGroup))
    , m_storepasswordInput(new MobileSwitchInput(m_serverGroup))
    , m_testBtn(new BaseButton(text("shell.settings.test"), m_serverGroup))
    , m_usersLabel(new QLabel(m_serverGroup))
    , m_localeGroup(new QWidget(m_content))
    , m_localeInput(new QComboBox(m_localeGroup))
    , m_printGroup(new QWidget(m_content))
    , m_networkPrinterAddressInput(new MobileTextInput(m_printGroup))
    , m_networkPrinterPortInput(new MobileTextInput(m_printGroup))
    , m_testPrintBtn(new BaseButton(text("shell.settings.testprint"), m_printGroup))
    , m_serverSettingBtn(new BaseButton(text("shell.settings.goserver"), this))
    , m_printSettingBtn(new BaseButton(text("shell.settings.goprinter"), this))
    , m_busy(new BusyIndicatorWithStatus(this))
    , m_oeUsers(new OdooDataset(this))
    , m_printer(new NetworkPrinter(this))
{
    setTitle(text("shell.settings.title"));
    setActionContent({m_serverSettingBtn, m_printSettingBtn});
    buildPage();

    connect(m_demoSwitch, &ToggleSwitch::clicked, this, [this] { platform::callLater(this, [this] { switchDemo(); }); });
    // A tap on the label flips the switch by hand and then takes the same path as a click on the
    // switch. switchDemo() reads the switch when it runs, so the flip has to come first.
    connect(m_demoLabel, &TapLabel::clicked, this, [this] {
        m_demoSwitch->setSelected(!m_demoSwitch->isSelected());
        platform::callLater(this, [this] { switchDemo(); });
    });

    // Ties an input's change to one setter of the record and a deferred save. The record is looked
    // up at the time of the change, so the input follows a replaced record, and the setter is
    // moved into the connection, which outlives this local helper.
    auto edited = [this](MobileInputBase* input, std::function<void(OdooConnection&)> apply) {
        connect(input, &MobileInputBase::change, this, [this, apply = std::move(apply)] {
            if (OdooConnection* record = oeConnection()) {
                apply(*record);
                saveLater();
            }
        });
    };
    edited(m_serverversionInput,
           [this](OdooConnection& r) { r.setVersion(m_serverversionInput->selectedValue()); });
    edited(m_serveraddressInput, [this](OdooConnection& r) { r.setServeraddress(m_serveraddressInput->text()); });
    edited(m_serverprotocolInput, [this](OdooConnection& r) {
        // Read before the setters run: a changed port signals showRecord(), which puts the
        // record's still old protocol back into this input. Choosing a protocol also resets the
        // port, so a typed 8443 becomes 443 for HTTPS or 8069 for HTTP.
        const bool https = m_serverprotocolInput->selected();
        r.setServerport(https ? 443 : 8069);
        r.setServerprotocol(https ? OdooConnection::PROTOCOL_HTTPS : OdooConnection::PROTOCOL_HTTP);
    });
    edited(m_databaseInput, [this](OdooConnection& r) { r.setDatabase(m_databaseInput->text()); });
    edited(m_usernameInput, [this](OdooConnection& r) { r.setUsername(m_usernameInput->text()); });
    edited(m_passwordInput, [this](OdooConnection& r) { r.setPassword(m_passwordInput->text()); });
    edited(m_storepasswordInput,
           [this](OdooConnection& r) { r.setStorepassword(m_storepasswordInput->selected()); });
    edited(m_networkPrinterAddressInput,
           [this](OdooConnection& r) { r.setPrintNetAddress(m_networkPrinterAddressInput->text()); });
    // The two port inputs do not use the helper above, because their text may be refused and must
    // then be restored.
    connect(m_serverportInput, &MobileInputBase::change, this,
            [this] { portEdited(m_serverportInput, &OdooConnection::setServerport); });
    connect(m_networkPrinterPortInput, &MobileInputBase::change, this,
            [this] { portEdited(m_networkPrinterPortInput, &OdooConnection::setPrintNetPort); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // selectRecordLocale() does not set off another save and reload.
    connect(m_localeInput, &QComboBox::activated, this, &SettingsView::localeChosen);

    connect(m_testBtn, &BaseButton::clicked, this, &SettingsView::testConnection);
    connect(m_testPrintBtn, &BaseButton::clicked, this,
            [this] { platform::callLater(this, [this] { printSocket(); }); });
    connect(m_serverSettingBtn, &BaseButton::clicked, this,
            [this] { m_page->ensureWidgetVisible(m_serverGroup, 0, 0); });
    connect(m_printSettingBtn, &BaseButton::clicked, this,
            [this] { m_page->ensureWidgetVisible(m_printGroup, 0, 0); });

    connect(m_printer, &NetworkPrinter::busyChanged, this, &SettingsView::updateBusy);
    connect(m_printer, &NetworkPrinter::printed, this, [this] {
        platform::Toast::show(QStringLiteral("Connection to ") + m_printer->host + QStringLiteral(" successful"),
                              platform::Toast::Long);
    });
    connect(m_printer, &NetworkPrinter::failed, this,
            [](const QString& message) { platform::Toast::show(message, platform::Toast::Long); });

    // Answers the query of readActiveUsers(). The label stays hidden until a first result arrives;
    // logins "admin" and "demo" appear as "admin, demo".
    connect(m_oeUsers, &OdooService::oeResult, this, [this] {
        QStringList logins;
        for (const QJsonValue& user : m_oeUsers->records())
            logins << jsonv::toText(jsonv::get(user, QStringLiteral("login")));
        m_usersLabel->setText(text("shell.settings.users").arg(logins.join(QStringLiteral(", "))));
        m_usersLabel->show();
    });

    // A password the credential store could not keep: the application says
    // so and saves the record with storepassword off; this screen's record
    // follows, so that its next save does not turn it on again.
    connect(&platform::credentialStore(), &platform::CredentialStore::writeFinished, this,
            [this](const QString& key, bool ok) {
                if (key != OdooConnection::passwordKey || ok)
                    return;
                if (OdooConnection* record = oeConnection())
                    record->setStorepassword(false);
            });

    connect(this, &OdooView::oeConnectionChanged, this, &SettingsView::watchRecord);
    // Covers a record that is already there, for which no change signal would come.
    watchRecord();
}

SettingsView::~SettingsView() = default;

void SettingsView::buildPage()
{
    m_page->setWidgetResizable(true);
    m_page->setFrameShape(QFrame::NoFrame);
    m_page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_page->setWidget(m_content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    auto* column = columnOf(m_content);

    // The demo switch with its label.
    m_demoSwitch->setSkinClass(QString::fromLatin1(OdooToggleSwitchDemoAccountSkin::className));
    m_demoSwitch->setAccessibleName(text("shell.settings.demo"));
    auto* demoRow = new QHBoxLayout;
    demoRow->setContentsMargins(platform::dpi(10), platform::dpi(10), platform::dpi(10), platform::dpi(10));
    demoRow->addWidget(m_demoLabel, 1);
    demoRow->addWidget(m_demoSwitch);
    column->addLayout(demoRow);

    // The server.
    m_serveraddressInput->setPrompt(text("shell.settings.serveraddress"));
    m_serverprotocolInput->setPrompt(text("shell.settings.serverprotocol"));
    m_serverportInput->setPrompt(text("shell.settings.serverport"));
    m_serverportInput->setSoftKeyboardType(QStringLiteral("number"));
    m_serverversionInput->setPrompt(text("shell.settings.serverversion"));
    m_databaseInput->setPrompt(text("shell.settings.database"));
    m_usernameInput->setPrompt(text("shell.settings.username"));
    m_passwordInput->setPrompt(text("shell.settings.password"));
    m_passwordInput->setDisplayAsPassword(true);
    m_storepasswordInput->setPrompt(text("shell.settings.storepassword"));
    m_serveraddressInput->setOeName(QStringLiteral("serveraddress"));
    m_serverprotocolInput->setOeName(QStringLiteral("serverprotocol"));
    m_serverportInput->setOeName(QStringLiteral("serverport"));
    m_serverversionInput->setOeName(QStringLiteral("version"));
    m_databaseInput->setOeName(QStringLiteral("database"));
    m_usernameInput->setOeName(QStringLiteral("username"));
    m_passwordInput->setOeName(QStringLiteral("password"));
    m_storepasswordInput->setOeName(QStringLiteral("storepassword"));

    auto* serverSettings = columnOf(m_serverSettingGroup);
    for (QWidget* input : std::initializer_list<QWidget*>{m_serveraddressInput, m_serverprotocolInput,
                                                         m_serverportInput, m_serverversionInput, m_databaseInput,
                                                         m_usernameInput, m_passwordInput})
        serverSettings->addWidget(input);
    auto* server = columnOf(m_serverGroup);
    server->addWidget(sectionTitle(text("shell.settings.server"), m_serverGroup));
    // The input for storing the password sits beside the setting group and not inside it, so it
    // stays visible when demo mode hides the account's inputs.
    server->addWidget(m_serverSettingGroup);
    server->addWidget(m_storepasswordInput);
    auto* testRow = new QHBoxLayout;
    testRow->setContentsMargins(platform::dpi(10), platform::dpi(8), platform::dpi(10), platform::dpi(8));
    testRow->addWidget(m_testBtn);
    server->addLayout(testRow);
    platform::plainText(m_usersLabel);
    m_usersLabel->setWordWrap(true);
    m_usersLabel->setContentsMargins(platform::dpi(10), 0, platform::dpi(10), platform::dpi(8));
    m_usersLabel->hide();
    server->addWidget(m_usersLabel);
    column->addWidget(m_serverGroup);

    // The locale.
    auto* locale = columnOf(m_localeGroup);
    locale->addWidget(sectionTitle(text("shell.settings.locale"), m_localeGroup));
    for (const LocaleEntry& entry : localeAC())
        m_localeInput->addItem(entry.label, entry.value);
    // No entry is chosen until selectRecordLocale() finds the record's locale. Without this the
    // box would show its first entry, and switchDemo() would take that for the user's choice.
    m_localeInput->setCurrentIndex(-1);
    m_localeInput->setAccessibleName(text("shell.settings.locale"));
    auto* localeRow = new QHBoxLayout;
    localeRow->setContentsMargins(platform::dpi(10), 0, platform::dpi(10), platform::dpi(8));
    localeRow->addWidget(m_localeInput);
    locale->addLayout(localeRow);
    column->addWidget(m_localeGroup);

    // The printer.
    m_networkPrinterAddressInput->setPrompt(text("shell.settings.printeraddress"));
    m_networkPrinterAddressInput->setOeName(QStringLiteral("print_net_address"));
    m_networkPrinterPortInput->setPrompt(text("shell.settings.printerport"));
    m_networkPrinterPortInput->setOeName(QStringLiteral("print_net_port"));
    m_networkPrinterPortInput->setSoftKeyboardType(QStringLiteral("number"));
    auto* print = columnOf(m_printGroup);
    print->addWidget(sectionTitle(text("shell.settings.printer"), m_printGroup));
    print->addWidget(m_networkPrinterAddressInput);
    print->addWidget(m_networkPrinterPortInput);
    auto* printRow = new QHBoxLayout;
    printRow->setContentsMargins(platform::dpi(10), platform::dpi(8), platform::dpi(10), platform::dpi(8));
    printRow->addWidget(m_testPrintBtn);
    print->addLayout(printRow);
    column->addWidget(m_printGroup);
    column->addStretch(1);

    m_testBtn->setObjectName(QStringLiteral("testBtn"));
    m_testPrintBtn->setObjectName(QStringLiteral("testPrintBtn"));
    m_serverSettingBtn->setObjectName(QStringLiteral("serverSettingBtn"));
    m_printSettingBtn->setObjectName(QStringLiteral("printSettingBtn"));
    m_busy->hide();
}

void SettingsView::onCreationComplete()
{
    OdooView::onCreationComplete();
    // Keeps the group's normal height limit for collapseServerSettings(). It has to be read before
    // the first collapse: afterwards it would be 0, and the group could not open again.
    m_serverSettingHeight = m_serverSettingGroup->maximumHeight();
    // Hidden until updateGroups() shows it, by when the demo switch has its state from the record.
    m_serverGroup->hide();
}

void SettingsView::loadSettings()
{
    OdooView::loadSettings();
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    // The switch is set before updateGroups(), which reads the switch and not the record. The demo
    // state is taken over here because watchRecord() does not listen for it.
    m_demoSwitch->setSelected(record->demo());
    collapseServerSettings(record->demo());
    updateGroups();
    platform::callLater(this, [this] { selectRecordLocale(); });
}

void SettingsView::watchRecord()
{
    OdooConnection* record = oeConnection();
    // Returning for the same record prevents a second set of connections, which would run
    // showRecord() twice for each change.
    if (record == m_watched)
        return;
    // The former record is cut off from this screen, so its later changes no longer refill the
    // inputs.
    if (m_watched)
        m_watched->disconnect(this);
    m_watched = record;
    if (record) {
        for (auto signal : {&OdooConnection::serveraddressChanged, &OdooConnection::serverportChanged,
                            &OdooConnection::serverprotocolChanged, &OdooConnection::versionChanged,
                            &OdooConnection::databaseChanged, &OdooConnection::usernameChanged,
                            &OdooConnection::passwordChanged, &OdooConnection::storepasswordChanged,
                            &OdooConnection::print_net_addressChanged, &OdooConnection::print_net_portChanged})
            connect(record, signal, this, &SettingsView::showRecord);
    }
    // Shows the new record at once, as its signals report later changes only. Without a record
    // showRecord() returns early and the inputs keep their last contents.
    showRecord();
}

void SettingsView::showRecord()
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    m_serveraddressInput->setText(record->serveraddress());
    // The input knows two states, so a protocol other than HTTPS shows as HTTP.
    m_serverprotocolInput->setSelected(record->serverprotocol() == OdooConnection::PROTOCOL_HTTPS);
    m_serverportInput->setText(QString::number(record->serverport()));
    // The choices are set before the value, so that the version is selected from this record's own
    // list.
    m_serverversionInput->setOeFieldInfo(record->versionsOEF());
    m_serverversionInput->setSelectedValue(record->version());
    m_databaseInput->setText(record->database());
    m_usernameInput->setText(record->username());
    m_passwordInput->setText(record->password());
    m_storepasswordInput->setSelected(record->storepassword());
    m_networkPrinterAddressInput->setText(record->print_net_address());
    m_networkPrinterPortInput->setText(QString::number(record->print_net_port()));
}

// The save looks at the record when it runs, so changes made between this call and the save are
// written with it.
void SettingsView::saveLater()
{
    platform::callLater(this, [this] { saveSettings(); });
}

void SettingsView::saveSettings()
{
    if (OdooConnection* record = oeConnection())
        record->save(p());
    // Brings the visibility of the server inputs in line with the switch after a save, which is
    // how the group reappears when demo mode is turned off.
    updateGroups();
}

void SettingsView::updateGroups()
{
    m_serverSettingGroup->setVisible(!m_demoSwitch->isSelected());
    m_serverGroup->setVisible(true);
}

// Works beside the visibility set in updateGroups(): a limit of 0 folds the group away at once,
// and the height kept at creation opens it again. Both must agree for the inputs to be seen.
void SettingsView::collapseServerSettings(bool collapsed)
{
    m_serverSettingGroup->setMaximumHeight(collapsed ? 0 : m_serverSettingHeight);
}

void SettingsView::selectRecordLocale()
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    // findData() gives -1 for a locale that is not in the list; the box then keeps its present
    // entry and the record its value.
    const int index = m_localeInput->findData(record->locale());
    if (index >= 0)
        m_localeInput->setCurrentIndex(index);
}

void SettingsView::localeChosen(int index)
{
    OdooConnection* record = oeConnection();
    if (index < 0 || !record)
        return;
    const QString value = m_localeInput->itemData(index).toString();
    // The record takes the value before the style is applied and the save runs. This save is
    // direct, not deferred, so it is done when the reload below starts.
    record->setLocale(value);
    Main::applyLocaleStyle(OdooConnection::localeStyle(value));
    saveSettings();
    platform::callLater(this, [this] { loadSettings(); });
}

// Serves both port inputs; the member pointer names the setter to use. With 8069 in the record,
// typing "70000" shows a toast with the refused text, puts 8069 back and saves nothing. An
// accepted "00443" is stored as 443, and the refill then shows it without the zeros, even if the
// record already held 443.
void SettingsView::portEdited(MobileTextInput* input, void (OdooConnection::*set)(quint32))
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    const QString typed = input->text();
    const std::optional<quint32> port = portFromText(typed);
    if (!port) {
        platform::Toast::show(text("shell.settings.port.refused").arg(typed), platform::Toast::Long);
        showRecord();
        return;
    }
    (record->*set)(*port);
    // The input shows the port as saved (8069.5 as 8069).
    showRecord();
    saveLater();
}

// Turning the switch on fills the record with the demo account; turning it off leaves an empty
// server, database, login and password with version "6.1" and port 8069. The values typed before
// are not kept for a later return.
void SettingsView::switchDemo()
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    const bool on = m_demoSwitch->isSelected();
    const DemoAccount account = demoAccount();

    OdooConnection fresh;
    // The locale survives the switch: the box's entry has priority, and with no entry chosen the
    // record's own value is used.
    fresh.setLocale(m_localeInput->currentIndex() >= 0 ? m_localeInput->currentData().toString()
                                                       : record->locale());
    fresh.setDemo(on);
    fresh.setVersion(on ? account.version : QStringLiteral("6.1"));
    fresh.setServeraddress(on ? account.server : QString());
    fresh.setServerport(on ? account.port : 8069);
    fresh.setServerprotocol(OdooConnection::PROTOCOL_HTTP);
    fresh.setDatabase(on ? account.database : QString());
    fresh.setUsername(on ? account.login : QString());
    fresh.setPassword(on ? account.password : QString());
    fresh.setStorepassword(true);
    if (Main* app = Main::instance())
        fresh.setRegId(app->reg_id());
    // The values are assigned into the existing record and the record is not replaced, so the
    // connections made by watchRecord() stay valid and refill the inputs.
    assignConnection(*record, fresh);
    saveLater();

    collapseServerSettings(on);
    // Turning demo mode off asks for no restart.
    if (on)
        platform::callLater(this, [this] { askRestart(); });
}

void SettingsView::askRestart()
{
    // Keeps a second callout from opening over one that is still there when the switch is flipped
    // again.
    if (m_restartCallout)
        return;
    auto* callout = new MobileConfirmationCallout(this);
    m_restartCallout = callout;
    callout->setPrompt(platform::resources::getString(QStringLiteral("prompt.restartapply")));
    connect(callout, &platform::Popup::closed, this, [this, callout](bool commit) {
        callout->deleteLater();
        // Closing without consent leaves the demo account in the record; just the return to the
        // first view is skipped.
        if (!commit)
            return;
        // Two nested deferrals put a further turn between the closing of the callout and the
        // change of the view stack.
        platform::callLater(this, [this] {
            platform::callLater(this, [this] {
                // The restart signs in again, also after a sign-out.
                if (Main* app = Main::instance())
                    app->setSignedOut(false);
                if (platform::Navigator* stack = navigator())
                    stack->popToFirstView();
            });
        });
    });
    callout->open(platform::MainWindow::instance(), true);
}

void SettingsView::testConnection()
{
    OdooConnection* record = oeConnection();
    // One test at a time: a second one would overwrite m_liveCookies and m_testUrl, which
    // endTest() still needs for the first.
    if (!record || m_testRunning)
        return;
    if (m_testSession) {
        // The former session is disconnected first, so that a late answer from it cannot end the
        // new test. It is deleted only while it is still a child of this screen; one handed over
        // through setOeAuth() may belong to another owner.
        m_testSession->disconnect(this);
        if (m_testSession->parent() == this)
            m_testSession->deleteLater();
    }
    // A session of its own: the application's stays as it is unless this
    // one signs in.
    auto* session = new OdooSessionAuthenticate(this);
    session->setSession(nullptr);
    session->setSession_id(QString());
    // The session tests a copy of the record, so edits made while the request runs do not reach
    // it.
    session->setConnection(copyConnection(*record, session));
    m_testSession = session;

    connect(session, &OdooSessionAuthenticate::oeLoginSuccess, this, [this, session] {
        platform::Toast::show(session->status(), platform::Toast::Long);
        platform::callLater(this, [this] { readActiveUsers(); });
    });
    connect(session, &OdooSessionAuthenticate::oeLoginFailed, this,
            [session] { platform::Toast::show(session->status(), platform::Toast::Long); });
    connect(session, &OdooService::oeResult, this, [this, session] {
        const bool signedIn = session->isLogin() && !session->session_id().isEmpty();
        // endTest() comes first because its argument decides which cookies stay in the jar. A
        // sign-in counts when the session reports a login and also has an id.
        endTest(signedIn);
        if (!signedIn)
            return;
        platform::Toast::show(QStringLiteral("Connected"), platform::Toast::Short);
        // The hand-over is deferred, and a new test could delete this session before it happens.
        // The guarded pointer is then null and the application keeps its present session.
        QPointer<OdooSessionAuthenticate> tested(session);
        platform::callLater(this, [tested] {
            if (Main* app = Main::instance(); app && tested)
                app->setOeAuth(tested);
        });
    });
    connect(session, &OdooService::oeError, this, [this] {
        endTest(false);
        platform::Toast::show(connectionTestFailed, platform::Toast::Long);
    });
    connect(session, &OdooService::fault, this, [this] {
        endTest(false);
        platform::Toast::show(connectionTestFailed, platform::Toast::Long);
        saveLater();
    });

    // Set before the request is posted: if an answer came during test(), endTest() would clear the
    // flag, and setting it afterwards would leave the test marked as running.
    m_testRunning = true;
    // The request takes the jar's cookies when it is posted: it goes without
    // those of this server, which are back in the jar at once.
    QNetworkCookieJar* jar = platform::network().cookieJar();
    // Taken from the session's copy and kept in a member, because endTest() must clean up the same
    // address even if the record's server has been edited since.
    m_testUrl = QUrl(session->connection()->getURL(QStringLiteral("/")));
    // Without a jar the list is empty, so the loops around the request never touch the null
    // pointer.
    m_liveCookies = jar ? jar->cookiesForUrl(m_testUrl) : QList<QNetworkCookie>();
    for (const QNetworkCookie& cookie : std::as_const(m_liveCookies))
        jar->deleteCookie(cookie);
    // Has to stay between the two loops: moved after the second, the request would carry the
    // cookies of the live session to the server.
    session->test();
    for (const QNetworkCookie& cookie : std::as_const(m_liveCookies))
        jar->insertCookie(cookie);
    saveLater();
    updateBusy();
}

void SettingsView::endTest(bool signedIn)
{
    m_testRunning = false;
    // The server's reply may have replaced the cookies of the application's
    // session; only a test that signed in keeps its own.
    if (!signedIn) {
        if (QNetworkCookieJar* jar = platform::network().cookieJar()) {
            // The reply's cookies are deleted first, because inserting the old ones replaces only
            // cookies of the same name, domain and path. If the jar held A before the test and a
            // failed sign-in added B, B goes and A is restored. cookiesForUrl() returns a list of
            // its own, so deleting within the loop does not disturb it.
            for (const QNetworkCookie& cookie : jar->cookiesForUrl(m_testUrl))
                jar->deleteCookie(cookie);
            for (const QNetworkCookie& cookie : std::as_const(m_liveCookies))
                jar->insertCookie(cookie);
        }
    }
    // Cleared on both outcomes, so that the cookies of one test are not restored by a later one.
    m_liveCookies.clear();
    updateBusy();
}

void SettingsView::readActiveUsers()
{
    // Checked again because this runs deferred: m_testSession may by now be the session of a newer
    // test that has not signed in yet.
    OdooSessionAuthenticate* session = m_testSession;
    if (!session || !session->isLogin())
        return;
    // The query runs on the tested session, not on the application's, so the list shows the users
    // of the server that was just tried.
    m_oeUsers->setSession(session);
    m_oeUsers->setSession_id(session->session_id());
    m_oeUsers->search_read(QStringLiteral("res.users"), QJsonArray{QStringLiteral("id"), QStringLiteral("login")},
                           QJsonArray{QJsonArray{QStringLiteral("active"), QStringLiteral("="), true}}, 999);
}

void SettingsView::printSocket()
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    // Sends an empty text, as the aim is to reach the printer. The outcome comes back through the
    // printed and failed signals, which show the toasts.
    m_printer->printText(record->print_net_address(), record->print_net_port(), QString());
}

// Called when the printer's state changes and when a test starts or ends. The indicator stays
// while either is running: a print that ends during a test does not hide it. The status text comes
// from the test session and is empty when only a print runs.
void SettingsView::updateBusy()
{
    const bool printing = m_printer->isBusy();
    const bool running = printing || m_testRunning;
    m_busy->setBusy(running);
    m_busy->setStatus(m_testRunning && m_testSession ? m_testSession->status() : QString());
    m_busy->setVisible(running);
    if (running) {
        // The size is settled before the move, because centering uses it. In a view 400 wide an
        // indicator 100 wide is placed at x = 150.
        m_busy->adjustSize();
        m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
        m_busy->raise();
    }
}

void SettingsView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    // A hidden indicator needs no move here, since updateBusy() centers it anew when it shows it.
    if (m_busy->isVisible())
        m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
}
