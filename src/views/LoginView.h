#pragma once

#include "components/OdooView.h"
#include "icons/VectorIcon.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "views/TapLabel.h"

#include <QPointer>

class BaseButton;
class BusyIndicatorWithStatus;
class QLabel;
class QLineEdit;

// The first screen: signs in to the server and database of the saved
// connection record and then opens the home screen. With `storepassword` on
// it signs in at once, two frames after it is created (one for the settings
// load, one for the sign-in). It also leads to the settings, about and
// privacy screens.
//
// Every new sign-in screen starts a fresh working state: it empties the
// application's view cache and its pending window actions. The screen is
// rebuilt each time it is shown, and writes nothing to the store: what is
// typed here serves this sign-in only.
//
// Sign-in outcomes (the session's events):
// - success: the session becomes the application's oeAuth and, while the
//   screen is still the active one, HomeView is pushed;
// - refused, no session, no reply: a long toast with the session's status;
//   the session becomes oeAuth all the same;
// - an error reply, or a reply that is not JSON: nothing (the screen stays
//   and keeps listening for the next attempt).
// A sign-in asked for while one runs is ignored. While one runs, a cancel
// button under the busy indicator abandons it: the screen is back as before
// the attempt, and a reply that still comes is ignored.
class LoginView : public OdooView
{
    Q_OBJECT
    Q_PROPERTY(qreal panelWidth READ panelWidth WRITE setPanelWidth NOTIFY panelWidthChanged)

public:
    static constexpr const char* className = "co.velmarik.views::LoginView";
    static constexpr const char* homeViewClass = "co.velmarik.views::HomeView";
    static constexpr const char* settingsViewClass = "co.velmarik.views::SettingsView";
    static constexpr const char* aboutViewClass = "co.velmarik.views::AboutView";
    static constexpr const char* privacyViewClass = "co.velmarik.views::PrivacyPolicyView";

    explicit LoginView(QWidget* parent = nullptr);
    ~LoginView() override;

    // The width of the sign-in panel, in design units (250).
    qreal panelWidth() const { return m_panelWidth; }
    void setPanelWidth(qreal units);

    QWidget* logo() const { return m_logo; }
    QLineEdit* usernameInput() const { return m_usernameInput; }
    QLineEdit* passwordInput() const { return m_passwordInput; }
    TapLabel* usernameIcon() const { return m_usernameIcon; }
    TapLabel* passwordIcon() const { return m_passwordIcon; }
    BaseButton* loginBtn() const { return m_loginBtn; }
    BaseButton* settingsBtn() const { return m_settingsBtn; }
    BaseButton* settingBtn() const { return m_settingBtn; }
    BaseButton* infoBtn() const { return m_infoBtn; }
    TapLabel* privacyLabel() const { return m_privacyLabel; }
    BusyIndicatorWithStatus* busy() const { return m_busy; }
    BaseButton* cancelBtn() const { return m_cancelBtn; }
    QWidget* mainToolbar() const { return m_mainToolbar; }

public Q_SLOTS:
    // Signs in with the texts of the two inputs: nothing without a login,
    // or while a sign-in runs.
    void login();
    // Abandons the sign-in in progress, if any.
    void cancelLogin();

Q_SIGNALS:
    void panelWidthChanged();

protected:
    void onCreationComplete() override;
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void onLoginSuccess();
    void onLoginFailed();
    void updateBusy();

private:
    void checkAutoLogin();
    void showRecord();
    void stopListening();
    void push(const char* viewClass);
    void placeBusy();

    qreal m_panelWidth = 250;
    QWidget* m_panel;
    icons::VectorIcon* m_logo;
    QLineEdit* m_usernameInput;
    QLineEdit* m_passwordInput;
    TapLabel* m_usernameIcon;
    TapLabel* m_passwordIcon;
    BaseButton* m_loginBtn;
    BaseButton* m_settingsBtn;
    BaseButton* m_settingBtn;
    BaseButton* m_infoBtn;
    TapLabel* m_privacyLabel;
    BusyIndicatorWithStatus* m_busy;
    BaseButton* m_cancelBtn;
    QWidget* m_mainToolbar;
    // The session of the sign-in in progress (the screen's oeAuth then).
    QPointer<OdooSessionAuthenticate> m_session;
};
