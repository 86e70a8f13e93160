/*
 * Builds the sign-in screen and runs one sign-in at a time through the session object that
 * oeAuth() supplies. Whether it starts from the button, the Return key or the automatic check, an
 * attempt passes through login(), which hooks the screen to the session and starts it. The
 * session's signals then drive the rest: an outcome detaches the outcome handlers and hands the
 * session to Main, while busy and status changes redraw the indicator. m_session is the state
 * these steps share; it is a guarded pointer, so it reads as null once the session is destroyed.
 */
#include "views/LoginView.h"

#include "BuildSettings.h"
#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/buttons/BaseButton.h"
#include "icons/VectorIcon.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "platform/Units.h"
#include "views/ConnectionCopy.h"
#include "views/SettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

} // namespace

// m_panel has to be initialised before the controls that take it as parent, which holds as long as
// the header declares it ahead of them. m_settingsBtn and m_infoBtn start as children of the
// screen and move into m_mainToolbar when its layout adds them.
LoginView::LoginView(QWidget* parent)
    : OdooView(parent)
    , m_panel(new QWidget(this))
    , m_logo(new icons::VectorIcon(QStringLiteral(":/shell/logo.svg"), QSize(200, 80), m_panel))
    , m_usernameInput(new QLineEdit(m_panel))
    , m_passwordInput(new QLineEdit(m_panel))
    , m_usernameIcon(TapLabel::picture(QStringLiteral(":/shell/user.svg"), QSize(24, 24), text("shell.login.username"),
                                       m_panel))
    , m_passwordIcon(TapLabel::picture(QStringLiteral(":/shell/lock.svg"), QSize(24, 24), text("shell.login.password"),
                                       m_panel))
    , m_loginBtn(new BaseButton(text("shell.login.login"), m_panel))
    , m_settingsBtn(new BaseButton(text("shell.login.settings"), this))
    , m_settingBtn(new BaseButton(text("shell.login.settings"), m_panel))
    , m_infoBtn(new BaseButton(text("shell.login.info"), this))
    , m_privacyLabel(new TapLabel(text("shell.login.privacy"), m_panel))
    , m_busy(new BusyIndicatorWithStatus(this))
    , m_cancelBtn(new BaseButton(text("shell.login.cancel"), this))
    , m_mainToolbar(new QWidget(this))
{
    setTitle(text("shell.login.title"));
    setActionBarVisible(false);

    m_logo->setAccessibleName(QString::fromUtf8(BuildSettings::appName));
    m_logo->setFixedSize(platform::dpi(200), platform::dpi(80));

    m_usernameInput->setObjectName(QStringLiteral("usernameInput"));
    m_usernameInput->setPlaceholderText(text("shell.login.username"));
    m_usernameInput->setAccessibleName(text("shell.login.username"));
    m_passwordInput->setObjectName(QStringLiteral("passwordInput"));
    m_passwordInput->setEchoMode(QLineEdit::Password);
    m_passwordInput->setPlaceholderText(text("shell.login.password"));
    m_passwordInput->setAccessibleName(text("shell.login.password"));


    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    m_settingsBtn->setObjectName(QStringLiteral("settingsBtn"));
    m_settingBtn->setObjectName(QStringLiteral("settingBtn"));
    m_infoBtn->setObjectName(QStringLiteral("infoBtn"));

    m_privacyLabel->setAlignment(Qt::AlignCenter);
    QPalette light = m_privacyLabel->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    m_privacyLabel->setPalette(light);

    // The panel: logo, the two inputs with their icons, the sign-in button,
    // the second settings button and the privacy label.
    auto* panelColumn = new QVBoxLayout(m_panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(platform::dpi(10));
    panelColumn->addWidget(m_logo, 0, Qt::AlignHCenter);
    auto addInputRow = [&](QWidget* icon, QLineEdit* input) {
        auto* row = new QHBoxLayout;
        row->setSpacing(platform::dpi(8));
        row->addWidget(icon);
        row->addWidget(input, 1);
        panelColumn->addLayout(row);
    };
    addInputRow(m_usernameIcon, m_usernameInput);
    addInputRow(m_passwordIcon, m_passwordInput);
    panelColumn->addWidget(m_loginBtn);
    panelColumn->addWidget(m_settingBtn);
    panelColumn->addWidget(m_privacyLabel);
    m_panel->setFixedWidth(platform::dpi(int(m_panelWidth)));

    auto* toolbarRow = new QHBoxLayout(m_mainToolbar);
    toolbarRow->setContentsMargins(platform::dpi(10), platform::dpi(6), platform::dpi(10), platform::dpi(6));
    toolbarRow->addWidget(m_settingsBtn);
    toolbarRow->addStretch(1);
    toolbarRow->addWidget(m_infoBtn);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(m_panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(m_mainToolbar);

    // The indicator and the cancel button belong to no layout: they float over the screen, and
    // placeBusy() gives them their position.
    m_busy->hide();
    m_cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelBtn->hide();

    connect(m_loginBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { login(); }); });
    connect(m_usernameInput, &QLineEdit::returnPressed, this,
            [this] { platform::callLater(this, [this] { login(); }); });
    connect(m_passwordInput, &QLineEdit::returnPressed, this,
            [this] { platform::callLater(this, [this] { login(); }); });
    connect(m_cancelBtn, &BaseButton::clicked, this, &LoginView::cancelLogin);
    connect(m_settingsBtn, &BaseButton::clicked, this, [this] { push(settingsViewClass); });
    connect(m_settingBtn, &BaseButton::clicked, this, [this] { push(settingsViewClass); });
    connect(m_infoBtn, &BaseButton::clicked, this, [this] { push(aboutViewClass); });
    connect(m_privacyLabel, &TapLabel::clicked, this, [this] { push(privacyViewClass); });
    connect(m_usernameIcon, &TapLabel::clicked, this, [this] { m_usernameInput->setFocus(Qt::MouseFocusReason); });
    connect(m_passwordIcon, &TapLabel::clicked, this, [this] { m_passwordInput->setFocus(Qt::MouseFocusReason); });
    // Each change of the connection record fills both inputs again, replacing what was typed in
    // them.
    connect(this, &OdooView::oeConnectionChanged, this, &LoginView::showRecord);
}

LoginView::~LoginView() = default;

// The stored width keeps its fraction, but the panel is sized from the whole part: 250.9 is
// reported by panelWidth() as 250.9 and laid out as 250 design units. A nearly equal value counts
// as no change and emits nothing.
void LoginView::setPanelWidth(qreal units)
{
    if (qFuzzyCompare(units, m_panelWidth))
        return;
    m_panelWidth = units;
    m_panel->setFixedWidth(platform::dpi(int(units)));
    Q_EMIT panelWidthChanged();
}

void LoginView::onCreationComplete()
{
    OdooView::onCreationComplete();
    if (Main* app = Main::instance()) {
        app->setCache(QJsonArray());
        app->setPendingMenuActions(QJsonArray());
    }
    // Deferred after the base's settings load, so it finds the loaded record.
    platform::callLater(this, [this] { checkAutoLogin(); });
}

void LoginView::checkAutoLogin()
{
    // After the user signed out the screen waits for the user, with the
    // fields filled, until a sign-in or the settings screen's restart.
    if (Main* app = Main::instance(); app && app->signedOut())
        return;
    // The password is tested inside the deferred call, so the test sees the input as it stands
    // when the sign-in would start, not when it was scheduled.
    if (oeConnection() && oeConnection()->storepassword()) {
        platform::callLater(this, [this] {
            // Never an automatic sign-in without a password (none was
            // loaded): the user types it.
            if (!m_passwordInput->text().isEmpty())
                login();
        });
    }
}

// Copies the record into the inputs. Without a record they keep their present text.
void LoginView::showRecord()
{
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    m_usernameInput->setText(record->username());
    // The demo account's password is the demo server's own, part of this
    // build: a demo record signs in with it when no saved one was loaded
    // (a desktop without a keyring keeps none).
    QString password = record->password();
    // A saved password wins over the demo one. The demo password goes into the input only; the
    // record is left as it was.
    if (password.isEmpty() && record->demo())
        password = SettingsView::demoAccount().password;
    m_passwordInput->setText(password);
}

// Only an empty username stops the attempt here; an empty password is passed on. The automatic
// path makes its own password check before calling this.
void LoginView::login()
{
    if (m_usernameInput->text().isEmpty())
        return;
    OdooConnection* record = oeConnection();
    if (!record)
        return;
    OdooSessionAuthenticate* session = oeAuth();
    if (!session || session->busy())
        return;

    // When oeAuth() supplies another session than last time, every signal of the old one is cut
    // off, so a late outcome from it cannot be taken for this attempt's.
    if (m_session && m_session != session)
        m_session->disconnect(this);
    m_session = session;
    // The session outlives this screen (it becomes the application's), so
    // it gets a record of its own with the values of the screen's.
    session->setConnection(copyConnection(*record, session));
    // A retry may reuse a session that is still connected. The unique connections keep each
    // handler from running twice for one signal.
    connect(session, &OdooSessionAuthenticate::oeLoginSuccess, this, &LoginView::onLoginSuccess,
            Qt::UniqueConnection);
    connect(session, &OdooSessionAuthenticate::oeLoginFailed, this, &LoginView::onLoginFailed,
            Qt::UniqueConnection);
    connect(session, &OdooService::busyChanged, this, &LoginView::updateBusy, Qt::UniqueConnection);
    connect(session, &OdooService::statusChange, this, &LoginView::updateBusy, Qt::UniqueConnection);
    // The handlers are connected before this call, so an outcome signalled during it is not
    // missed. The typed texts are passed, which may differ from the record's.
    session->login(m_usernameInput->text(), m_passwordInput->text());
    updateBusy();
}

void LoginView::cancelLogin()
{
    if (m_session && m_session->busy())
        m_session->cancel();
    updateBusy();
}

// Drops the two outcome signals only. busyChanged and statusChange stay connected, so updateBusy()
// can still hide the indicator after an outcome; login() connects the outcomes again.
void LoginView::stopListening()
{
    if (!m_session)
        return;
    disconnect(m_session, &OdooSessionAuthenticate::oeLoginSuccess, this, &LoginView::onLoginSuccess);
    disconnect(m_session, &OdooSessionAuthenticate::oeLoginFailed, this, &LoginView::onLoginFailed);
}

void LoginView::onLoginSuccess()
{
    OdooSessionAuthenticate* session = m_session;
    stopListening();
    if (!session)
        return;
    if (Main* app = Main::instance()) {
        // The session is handed over before the home screen is pushed, so that screen can already
        // find it in Main. Clearing the signed-out mark lets a later sign-in screen sign in
        // automatically again.
        app->setOeAuth(session);
        app->setSignedOut(false);
    }
    // If the user has opened another screen, such as the settings, before the reply arrives, the
    // sign-in still counts but nothing is pushed over that screen.
    platform::Navigator* stack = navigator();
    if (stack && stack->activeView() == this)
        stack->pushView(QString::fromLatin1(homeViewClass));
}

void LoginView::onLoginFailed()
{
    OdooSessionAuthenticate* session = m_session;
    stopListening();
    if (!session)
        return;
    // Out of reach: the transport's sentence says why (no answer in time, an
    // untrusted certificate...).
    QString text = session->status();
    // The fault message, if there is one, goes on a second line below the status.
    if (!session->faultMessage().isEmpty())
        text += QLatin1Char('\n') + session->faultMessage();
    platform::Toast::show(text, platform::Toast::Long);
    // Unlike a success, this leaves the signed-out mark alone, so a failed attempt after a
    // sign-out does not turn automatic sign-in back on.
    if (Main* app = Main::instance())
        app->setOeAuth(session);
}

// Everything is worked out afresh from m_session, so this can be called at any time and
// repeatedly; no session counts as not running.
void LoginView::updateBusy()
{
    const bool running = m_session && m_session->busy();
    m_busy->setBusy(running);
    m_busy->setStatus(running ? m_session->status() : QString());
    m_busy->setVisible(running);
    m_cancelBtn->setVisible(running);
    if (running) {
        // Sizes come first because placeBusy() centres by them. Raising keeps both above the panel
        // and the toolbar, and the cancel button above the indicator.
        m_busy->adjustSize();
        m_cancelBtn->adjustSize();
        placeBusy();
        m_busy->raise();
        m_cancelBtn->raise();
    }
}

void LoginView::placeBusy()
{
    // The indicator in the middle, the cancel button just under it.
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a screen 600 high
    // and an indicator 60 high, the indicator's top is 270, bottom() is 329, and the button starts
    // at 330 plus the gap.
    m_cancelBtn->move((width() - m_cancelBtn->width()) / 2, m_busy->geometry().bottom() + 1 + platform::dpi(8));
}

void LoginView::push(const char* viewClass)
{
    if (platform::Navigator* stack = navigator())
        stack->pushView(QString::fromLatin1(viewClass));
}

void LoginView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    // No layout moves the floating pair, so they are centred again here after a resize; while
    // hidden they can wait, since updateBusy() places them when it shows them.
    if (m_busy->isVisible())
        placeBusy();
}
