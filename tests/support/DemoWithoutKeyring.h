#pragma once

// The demo account chosen on a desktop whose secret service cannot keep the
// password (none runs, or its keyring is locked), with the system's own
// credential store: the screen says the password is kept for this run only
// and turns storepassword off; after the restart the sign-in screen has the demo
// login and password from memory, sends nothing by itself, and signs in
// with that password at the user's tap. Shared by the tests that play the
// two desktops.

#include "EngineFixtures.h"
#include "LoginShellFixture.h"
#include "components/MobileSwitchInput.h"
#include "components/ToggleSwitch.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileConfirmationCallout.h"
#include "platform/CredentialStore.h"
#include "platform/Services.h"
#include "platform/Toast.h"
#include "views/LoginView.h"
#include "views/SettingsView.h"

#include <QLineEdit>
#include <QTest>

namespace testsupport {

inline void demoAccountWithoutKeptPassword()
{
    LoginShell shell;
    QVERIFY2(shell.error().isEmpty(), qPrintable(shell.error()));
    platform::KeychainCredentialStore keychain;
    platform::setCredentialStore(&keychain);
    SettingsView::DemoAccount account{QStringLiteral("127.0.0.1"), shell.server().port(),
                                      shell.server().databaseName(), QStringLiteral("demo"), QStringLiteral("demo")};
    account.version = QStringLiteral("6.1");
    SettingsView::setDemoAccount(account);
    shell.saveRecord(shell.serverRecord({{"username", ""}}));
    QVERIFY2(shell.start(30000), qPrintable(shell.error()));
    auto* login = shell.active<LoginView>();
    QVERIFY(login);
    runFrames();
    QTest::mouseClick(login->settingsBtn(), Qt::LeftButton);
    auto* settings = shell.active<SettingsView>();
    QVERIFY(settings);
    runFrames(2);
    platform::Toast::hide();

    QTest::mouseClick(settings->demoSwitch(), Qt::LeftButton);
    runFrames(2);
    QTRY_VERIFY_WITH_TIMEOUT(platform::Toast::currentText().contains("could not be saved in the system's secret service"),
                             30000);
    QVERIFY2(platform::Toast::currentText().contains("kept for this run only"), qPrintable(platform::Toast::currentText()));
    QVERIFY(!platform::Toast::currentText().contains(QStringLiteral("demo")));
    const QJsonObject stored = shell.storedRecord().toObject();
    QCOMPARE(stored.value("storepassword").toBool(), false);
    QVERIFY(!stored.contains("password"));
    QCOMPARE(stored.value("username").toString(), QStringLiteral("demo"));
    QVERIFY(!settings->storepasswordInput()->selected());
    QCOMPARE(keychain.secret(OdooConnection::passwordKey), std::nullopt);

    QTRY_VERIFY(settings->restartCallout() && settings->restartCallout()->isOpen());
    QTest::mouseClick(settings->restartCallout()->okBtn(), Qt::LeftButton);
    QTRY_VERIFY(shell.active<LoginView>());
    login = shell.active<LoginView>();
    runFrames(4);
    QTest::qWait(100);
    QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
    QCOMPARE(login->passwordInput()->text(), QStringLiteral("demo"));
    const QString authenticate = QStringLiteral("/web/session/authenticate");
    QVERIFY(shell.server().requests(authenticate).isEmpty());

    QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
    QTRY_COMPARE(shell.activeName(), QString::fromLatin1(homeViewName));
    const QList<FakeRequestLogEntry> sent = shell.server().requests(authenticate);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().params.value("password").toString(), QStringLiteral("demo"));
    platform::setCredentialStore(nullptr);
}

} // namespace testsupport
