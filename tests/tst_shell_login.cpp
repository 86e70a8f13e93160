// The sign-in screen driven through the application's window against the
// fake server: the automatic and the manual sign-in, refused, unreachable and
// failed sign-ins, a success that arrives too late, sign-out, and the
// screen's other buttons.

#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "LoginShellFixture.h"
#include "ScreenChecks.h"

#include "Main.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/buttons/BaseButton.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/CallLater.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Toast.h"
#include "views/LoginView.h"
#include "views/TapLabel.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using testsupport::LoginShell;
using testsupport::runFrames;

namespace {

// Serves both as the key for injected faults, delays and handlers and as the filter on the fake
// server's log, so the size of `requests(authenticate)` is the number of sign-in attempts that
// reached the server.
const QString authenticate = QStringLiteral("/web/session/authenticate");

// Starts the application with `record` saved (and `password` in the
// credential store) and runs until the sign-in screen has loaded it.
LoginView* startOnLoginScreen(LoginShell& shell, const QJsonObject& record, const QString& password = QString())
{
    // Comes before start(), because the sign-in screen reads the saved record in the first frame
    // after it.
    shell.saveRecord(record, password);
    // nullptr stands both for a failed start and for another screen being on top, so callers check
    // the result with QVERIFY before they touch it.
    if (!shell.start())
        return nullptr;
    auto* login = shell.active<LoginView>();
    // One frame and no more: it fills the inputs, and an automatic sign-in would begin in the next
    // one. Callers therefore get the screen before any request is sent and can still set up faults
    // or spies.
    if (login)
        runFrames(); // the settings load
    return login;
}

// Replaces the content of `input` as a user would. The selection makes the first key overwrite
// what is there: typing "demo" over "wrong" gives "demo", where without selectAll() the old text
// could remain. An empty `text` sends no key and so leaves the old content in place.
void type(QLineEdit* input, const QString& text)
{
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, text);
}

} // namespace

// Each test builds its own LoginShell and moves it forward by hand. What the screen defers to the
// next frame is stepped with runFrames(), and what depends on a reply is awaited with QTRY macros
// or a signal spy. Tests that expect no request run more frames than a sign-in needs and then wait
// a little, so that an unwanted request has time to show up in the server's log.
class TestShellLogin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The toast is reached through static functions and belongs to no shell, so a message from the
    // test before could still be showing. Tests that expect an empty toast, such as
    // errorReplyShowsNothingAndTheNextAttemptWorks(), rely on this.
    void init() { platform::Toast::hide(); }
    // Qt Test calls this after the test function has returned, when the local LoginShell is
    // already destroyed. The flush thus also comes after the application's teardown.
    void cleanup() { testsupport::flushDeletes(); }

    void firstScreenIsTheSignInScreen()
    {
        // No record is saved here, unlike in the other tests: the screen has to come up without
        // one.
        LoginShell shell;
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        QCOMPARE(shell.app().firstView(), QString::fromLatin1(LoginView::className));
        QVERIFY(!login->actionBarVisible());
        QCOMPARE(login->title(), QStringLiteral("Sign in"));
        QCOMPARE(login->panelWidth(), 250.0);
    }

    // Supplies the `version` column that the test fetches, so that the whole sign-in runs once per
    // row.
    void automaticSignInOpensTheHomeScreen_data() { testsupport::addVersionRows(); }
    void automaticSignInOpensTheHomeScreen()
    {
        QFETCH(QString, version);
        LoginShell shell(version);
        // The shell built for a version can already carry an error before start(), so it is
        // checked before its server is used for the record.
        QVERIFY2(shell.error().isEmpty(), qPrintable(shell.error()));
        shell.saveRecord(shell.serverRecord({{"storepassword", true}}), QStringLiteral("demo"));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        auto* login = shell.active<LoginView>();
        QVERIFY(login);

        // One frame loads the record, the next signs in.
        runFrames();
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(login->passwordInput()->text(), QStringLiteral("demo"));
        // Checked between the two frames on purpose: the inputs are filled but nothing is under
        // way yet. Another frame before this line would start the sign-in and fail the check.
        QVERIFY(!login->oeAuth()->busy());
        runFrames();
        QVERIFY(login->oeAuth()->busy());
        QVERIFY(login->busy()->isVisible());

        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        // Read only after the home screen is up, so a size of 1 also shows that the automatic
        // sign-in did not send a second request on the way.
        const QList<FakeRequestLogEntry> sent = shell.server().requests(authenticate);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("login").toString(), QStringLiteral("demo"));
        QCOMPARE(sent.first().params.value("password").toString(), QStringLiteral("demo"));
        QCOMPARE(sent.first().params.value("db").toString(), shell.server().databaseName());

        // From here on the application is asked instead of `login`: the home screen has taken over
        // and the sign-in screen may be deleted, so the pointer must not be used any more.
        OdooSessionAuthenticate* session = shell.app().oeAuth();
        QVERIFY(session && session->isLogin());
        QVERIFY(!session->session_id().isEmpty());
        // The session keeps a record of its own once the screen is gone.
        QVERIFY(session->connection());
        QCOMPARE(session->connection()->getURL(),
                 QStringLiteral("http://127.0.0.1:%1").arg(shell.server().port()));
        QCOMPARE(session->connection()->version(), version);
    }

    void automaticSignInNeedsALogin()
    {
        LoginShell shell;
        // The password is saved and storepassword is on, so the blank user name is the one thing
        // that can hold the automatic sign-in back.
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord({{"storepassword", true}, {"username", ""}}),
                                              QStringLiteral("demo"));
        QVERIFY(login);
        // The record is already loaded, so a sign-in would start in the first of these frames. The
        // wait after them runs the event loop long enough for a local request to reach the log.
        runFrames(3);
        QTest::qWait(50);
        QVERIFY(shell.server().requests(authenticate).isEmpty());
        QCOMPARE(shell.active<LoginView>(), login);
        // The application gets a session only when an attempt is answered with a success or a
        // reported failure. With no attempt there is still none.
        QVERIFY(!shell.app().oeAuth());
    }

    // The rows differ only in what sets the sign-in off; all three ways must lead to the same
    // single request.
    void manualSignIn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("loginBtn") << "button";
        QTest::newRow("Enter in the login") << "enter-username";
        QTest::newRow("Enter in the password") << "enter-password";
    }
    void manualSignIn()
    {
        QFETCH(QString, how);
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // This is the frame in which an automatic sign-in would begin. The two checks after it
        // show that this record starts none, so the request counted later comes from the user's
        // action.
        runFrames();
        QVERIFY(shell.server().requests(authenticate).isEmpty());
        QVERIFY(login->passwordInput()->text().isEmpty());
        // The raw bytes are taken before anything is typed, so the comparison at the end notices
        // any change to the file, not just a password in it.
        const QByteArray storeBefore = shell.storeFiles().readFile();

        type(login->passwordInput(), QStringLiteral("demo"));
        if (how == u"button")
            QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        else if (how == u"enter-username")
            QTest::keyClick(login->usernameInput(), Qt::Key_Return);
        else
            QTest::keyClick(login->passwordInput(), Qt::Key_Return);
        // Deferred to the next frame.
        QVERIFY(!login->oeAuth()->busy());
        runFrames();
        QVERIFY(login->oeAuth()->busy());

        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
        QVERIFY(shell.app().oeAuth() && shell.app().oeAuth()->isLogin());
        // What was typed served this sign-in only.
        QCOMPARE(shell.storeFiles().readFile(), storeBefore);
    }

    // The counterpart of automaticSignInNeedsALogin() for a sign-in the user asks for: a typed
    // password and a click are not enough while the user name is blank.
    void emptyLoginSendsNothing()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord({{"username", ""}}));
        QVERIFY(login);
        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames(2);
        QTest::qWait(50);
        QVERIFY(shell.server().requests(authenticate).isEmpty());
        QCOMPARE(shell.active<LoginView>(), login);
    }

    void failedSignInShowsTheStatus_data()
    {
        // `expected` may hold %1 in place of the port, because the data function runs before the
        // test has a port to name.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("expected");
        QTest::newRow("wrong password") << "password" << "Username or password is not known";
        QTest::newRow("no session") << "nosession" << "Unable to initialize session";
        // The status, then the transport's reason.
        QTest::newRow("unreachable") << "unreachable"
                                     << "Unable to reach network site: http://127.0.0.1:%1/web/session/authenticate\n"
                                        "The server refused the connection.";
    }
    void failedSignInShowsTheStatus()
    {
        QFETCH(QString, failure);
        QFETCH(QString, expected);
        LoginShell shell;
        QJsonObject record = shell.serverRecord({{"storepassword", true}});
        quint16 port = shell.server().port();
        if (failure == u"unreachable") {
            // Only the record is pointed at the closed port. The fake server keeps running on its
            // own port, so the refusal comes from the connection and not from a reply.
            port = LoginShell::closedPort();
            record.insert("serverport", port);
        }
        if (failure == u"nosession") {
            // A well-formed JSON-RPC result that carries a uid and nothing else. It is not an
            // error reply, yet the sign-in has to end as failed because no session can be set up
            // from it.
            shell.server().setRouteHandler(authenticate, [](const FakeHttpRequest&) {
                return FakeHttpReply::json({{"jsonrpc", "2.0"}, {"id", "r11"}, {"result", QJsonObject{{"uid", 1}}}});
            });
        }
        // Only the "password" row saves a wrong password. The other rows use the right one, so
        // their failure can come only from the server's answer or from the port.
        shell.saveRecord(record, failure == u"password" ? QStringLiteral("wrong") : QStringLiteral("demo"));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        // The screen owns a session object to listen to before any sign-in has begun. The spy is
        // attached before the frames run, so it is in place when the automatic sign-in starts.
        OdooSessionAuthenticate* session = login->oeAuth();
        QSignalSpy failed(session, &OdooSessionAuthenticate::oeLoginFailed);
        // Two frames: the first loads the record, the second sends the sign-in.
        runFrames(2);
        QVERIFY(failed.wait(10000));

        QCOMPARE(platform::Toast::currentText(), expected.contains("%1") ? expected.arg(port) : expected);
        // More time left than a short toast lasts in total means that the message was shown with a
        // longer duration.
        QVERIFY(platform::Toast::remainingTime() > platform::Toast::durationMs(platform::Toast::Short));
        QCOMPARE(shell.active<LoginView>(), login);
        QVERIFY(!login->busy()->isVisible());
        // Later screens and services work under this session all the same.
        QCOMPARE(shell.app().oeAuth(), session);
        // So a non-null oeAuth() of the application does not mean that somebody is signed in;
        // isLogin() has to be asked as well.
        QVERIFY(!session->isLogin());
    }

    void errorReplyShowsNothingAndTheNextAttemptWorks_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("error reply") << false;
        QTest::newRow("not JSON") << true;
    }
    void errorReplyShowsNothingAndTheNextAttemptWorks()
    {
        QFETCH(bool, html);
        LoginShell shell;
        // Either way only the first request fails: setFailure() is given a count of 1, and the
        // handler in the other branch removes itself when it is called. The second attempt further
        // down then gets the server's normal answer.
        if (html) {
            shell.server().setFailure(authenticate, FakeOdooServer::Failure::HtmlPage, 1);
        } else {
            FakeOdooServer* server = &shell.server();
            shell.server().setRouteHandler(authenticate, [server](const FakeHttpRequest& request) {
                server->clearRouteHandler(authenticate);
                return server->errorReply(request, FakeFault::exception("ValueError", "database busy"));
            });
        }
        // Saved without a password, so no automatic sign-in uses up the single failure before the
        // spy is attached.
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        OdooSessionAuthenticate* session = login->oeAuth();
        // These replies are reported through the general oeError signal of OdooService, not
        // through oeLoginFailed as a refused sign-in is.
        QSignalSpy errors(session, &OdooService::oeError);
        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        QVERIFY(errors.wait(10000));
        // One more frame, so that a toast or a change of screen put off until the next frame would
        // be seen by the checks below.
        runFrames();
        QVERIFY(platform::Toast::currentText().isEmpty());
        QCOMPARE(shell.active<LoginView>(), login);
        // Here lies the difference from failedSignInShowsTheStatus(): after an error reply the
        // application does not take over the session, while after a refusal it does.
        QVERIFY(!shell.app().oeAuth());
        QVERIFY(!login->busy()->isVisible());

        // The screen still listens: the next attempt signs in.
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        // The second attempt runs on the same session object, and only its success hands that
        // object to the application.
        QCOMPARE(shell.app().oeAuth(), session);
    }

    void successAfterTheScreenLeftPushesNothing()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // A refused attempt first: its session becomes the application's,
        // so it outlives the screen.
        type(login->passwordInput(), QStringLiteral("wrong"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        // Waits for the refusal to arrive, since that is the moment the application takes the
        // session.
        QTRY_VERIFY(shell.app().oeAuth());
        OdooSessionAuthenticate* session = shell.app().oeAuth();
        // A sign-in asked for while another is running is ignored, so the second attempt has to
        // wait until the session is idle.
        QTRY_VERIFY(!session->busy());

        // Holds the reply back for 300 ms, which leaves time to open the settings while the
        // request is still on its way.
        shell.server().setReplyDelay(authenticate, 300);
        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        // Makes sure that the request is really pending when the screen is left. Without this the
        // test could pass although no late answer ever came.
        QVERIFY(session->busy());
        QSignalSpy success(session, &OdooSessionAuthenticate::oeLoginSuccess);
        QTest::mouseClick(login->settingsBtn(), Qt::LeftButton);
        QCOMPARE(shell.activeName(), QStringLiteral("co.velmarik.views::SettingsView"));

        // The session does report success; what must not follow is the change of screen. The two
        // frames after it give a deferred push the chance to happen.
        QVERIFY(success.wait(10000));
        runFrames(2);
        QCOMPARE(shell.activeName(), QStringLiteral("co.velmarik.views::SettingsView"));
        // The sign-in screen and the settings on top of it. A home screen pushed by the late
        // success would make it three.
        QCOMPARE(shell.navigator().length(), 2);
    }

    void secondSignInWhileOneRunsIsIgnored()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // Keeps the first request pending while the second one is asked for; with an immediate
        // reply the home screen could be up before the Enter key.
        shell.server().setReplyDelay(authenticate, 200);
        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        // The key event is sent straight to the input, so it arrives even though the busy box is
        // showing. The single request at the end shows that the running sign-in itself turns the
        // second one away.
        QTest::keyClick(login->passwordInput(), Qt::Key_Return);
        runFrames();
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
    }

    void hangingSignInCanBeCancelled()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        OdooSessionAuthenticate* session = login->oeAuth();
        QSignalSpy success(session, &OdooSessionAuthenticate::oeLoginSuccess);
        QSignalSpy failed(session, &OdooSessionAuthenticate::oeLoginFailed);
        // The count of 1 makes only the first request hang, so the attempt after the cancel can
        // succeed.
        shell.server().setFailure(authenticate, FakeOdooServer::Failure::NeverAnswer, 1);
        QVERIFY(!login->cancelBtn()->isVisible());

        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        // The request must have reached the server before it is cancelled. Otherwise the hanging
        // answer might still be waiting for its one request and would catch the second attempt
        // instead.
        QTRY_COMPARE(shell.server().requests(authenticate).size(), 1);
        QVERIFY(session->busy());
        QVERIFY(login->busy()->isVisible());

        // The cancel button shows with the busy box, inside the window and
        // clear of the box.
        BaseButton* cancel = login->cancelBtn();
        QVERIFY(cancel->isVisible());
        // Both rectangles are mapped into the window's coordinates, because geometry() of widgets
        // with different parents could not be compared directly.
        const QRect window = shell.window().rect();
        const QRect cancelRect(cancel->mapTo(&shell.window(), QPoint(0, 0)), cancel->size());
        const QRect boxRect(login->busy()->mapTo(&shell.window(), QPoint(0, 0)), login->busy()->size());
        QVERIFY2(window.contains(cancelRect), qPrintable(QStringLiteral("cancel at %1,%2 %3x%4")
                                                             .arg(cancelRect.x()).arg(cancelRect.y())
                                                             .arg(cancelRect.width()).arg(cancelRect.height())));
        QVERIFY(!cancelRect.intersects(boxRect));
        // Nothing covers it: a press on its middle reaches it.
        auto reaches = [login](QWidget* control) {
            // childAt() returns the topmost visible child at that point, which may be a part
            // inside the button, so a descendant counts as a hit too. If there is nothing at the
            // point, `hit` is null and the result is false.
            QWidget* hit = login->childAt(control->mapTo(login, control->rect().center()));
            return hit == control || control->isAncestorOf(hit);
        };
        QVERIFY(reaches(cancel));

        QTest::mouseClick(cancel, Qt::LeftButton);
        // Checked without running a frame first: the cancel takes effect within the click, unlike
        // the sign-in, which is deferred to the next frame.
        QVERIFY(!session->busy());
        QVERIFY(!login->busy()->isVisible());
        QVERIFY(!cancel->isVisible());
        // The sign-in button answers again, at once.
        QVERIFY(reaches(login->loginBtn()));
        runFrames(2);
        // Leaves time for a late signal or message from the cancelled request. A cancel counts
        // neither as a success nor as a failure and shows no toast.
        QTest::qWait(100);
        QVERIFY(success.isEmpty());
        QVERIFY(failed.isEmpty());
        QVERIFY(platform::Toast::currentText().isEmpty());
        QCOMPARE(shell.active<LoginView>(), login);

        // The next attempt is a request of its own and signs in.
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        // The cancelled request and the new one. The spies have watched the session through both,
        // so the single success belongs to the second attempt.
        QCOMPARE(shell.server().requests(authenticate).size(), 2);
        QCOMPARE(success.size(), 1);
        QVERIFY(failed.isEmpty());
        QVERIFY(shell.app().oeAuth() && shell.app().oeAuth()->isLogin());
    }

    void signInWithoutAnAnswerTimesOut()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        const int timeout = OdooService::transferTimeoutMs();
        // The timeout is a static setting that outlives this test. The guard puts it back even
        // when a QVERIFY returns early, so later tests do not run with 300 ms.
        auto restore = qScopeGuard([timeout] { OdooService::setTransferTimeoutMs(timeout); });
        // Set before the click, so that the request about to be sent runs under it. The wait of 10
        // seconds below is only an upper limit.
        OdooService::setTransferTimeoutMs(300);
        shell.server().setFailure(authenticate, FakeOdooServer::Failure::NeverAnswer);
        OdooSessionAuthenticate* session = login->oeAuth();
        QSignalSpy failed(session, &OdooSessionAuthenticate::oeLoginFailed);

        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        QVERIFY(login->cancelBtn()->isVisible());
        QVERIFY(failed.wait(10000));
        // Only the transport's reason is looked for, since the toast may carry the status in front
        // of it, as in the "unreachable" row of failedSignInShowsTheStatus().
        QVERIFY2(platform::Toast::currentText().contains(QStringLiteral("The server did not answer in time.")),
                 qPrintable(platform::Toast::currentText()));
        QVERIFY(!login->busy()->isVisible());
        QVERIFY(!login->cancelBtn()->isVisible());
        // A timed-out sign-in is not repeated by itself.
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
    }

    void everyNewSignInScreenEmptiesCacheAndPendingActions()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord({{"storepassword", true}}), QStringLiteral("demo"));
        QVERIFY(login);
        // startOnLoginScreen() stops one frame short of the automatic sign-in, so this is the
        // state of the first sign-in screen before any session.
        QVERIFY(shell.app().cache().isEmpty());
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));

        // Work under the session fills the cache and the pending actions.
        shell.app().setViewToCache(QStringLiteral("res.partner"), 0, QStringLiteral("form"), QJsonObject{{"result", 1}});
        shell.app().pushPendingMenuAction(QJsonObject{{"type", "ir.actions.act_window"}});

        // Signing out brings a new sign-in screen, filled and waiting for
        // the user: it does not sign in by itself.
        QVERIFY(shell.app().popView());
        // A QPointer, because a screen that signed in by itself would be replaced and could be
        // deleted. It then turns null and the check below fails with a message, where a plain
        // pointer would dangle.
        QPointer<LoginView> again = shell.active<LoginView>();
        QVERIFY(again);
        QVERIFY(shell.app().cache().isEmpty());
        QVERIFY(shell.app().pendingMenuActions().isEmpty());
        // Well beyond the two frames that loading and signing in take after a start, so a sign-in
        // by itself would show as a second request.
        runFrames(4);
        QTest::qWait(50);
        QVERIFY2(again, "the sign-in screen was left");
        QCOMPARE(shell.active<LoginView>(), again.data());
        QCOMPARE(shell.server().requests(authenticate).size(), 1);
        QCOMPARE(again->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(again->passwordInput()->text(), QStringLiteral("demo"));

        // The user's tap signs in; the sign-in screen after the next start
        // signs in by itself again.
        QTest::mouseClick(again->loginBtn(), Qt::LeftButton);
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        QCOMPARE(shell.server().requests(authenticate).size(), 2);
        QVERIFY(!shell.app().signedOut());
    }

    // A store file of an older build holds the password in clear: the first
    // start moves it into the credential store (or, when that store refuses
    // it, says so and keeps it for this run only) and the file never holds
    // it again.
    void passwordOfAnOlderBuildLeavesTheStoreFile_data()
    {
        // The rows cover a password moved to the credential store, one that this store refuses,
        // and one that the user did not want kept.
        QTest::addColumn<bool>("storepassword");
        QTest::addColumn<bool>("serviceWorks");
        QTest::newRow("moved") << true << true;
        QTest::newRow("no secret service") << true << false;
        QTest::newRow("not to be kept") << false << true;
    }
    void passwordOfAnOlderBuildLeavesTheStoreFile()
    {
        QFETCH(bool, storepassword);
        QFETCH(bool, serviceWorks);
        // A text that appears nowhere else in the record, so finding it in the store file can only
        // mean the password. "demo" would not do, as it is also a user name.
        const QByteArray secret = "older-build-pw-81";
        LoginShell shell;
        QVERIFY2(shell.error().isEmpty(), qPrintable(shell.error()));
        // The server has to know this user, or the sign-in with the old password could not reach
        // the home screen.
        shell.server().addUser(77, QStringLiteral("olduser"), QString::fromLatin1(secret));
        // Set before start(), because the move into the credential store is tried during the
        // start.
        shell.credentials().setFailWrites(!serviceWorks);
        // The password goes inside the record and not into the second argument, which would place
        // it in the credential store. This is what makes the file look like an older one.
        shell.saveRecord(shell.serverRecord({{"username", "olduser"},
                                             {"password", QString::fromLatin1(secret)},
                                             {"storepassword", storepassword}}));
        QVERIFY2(shell.start(), qPrintable(shell.error()));
        auto* login = shell.active<LoginView>();
        QVERIFY(login);
        runFrames(3);

        // Rewritten at once, without the password, whatever the credential store says.
        QVERIFY(!shell.storeFiles().readFile().contains(secret));
        // The search through the bytes would miss an entry left behind with an empty or changed
        // value, so the key itself must be gone as well.
        QVERIFY(!shell.storedRecord().toObject().contains("password"));
        QCOMPARE(shell.storedRecord().toObject().value("username").toString(), QStringLiteral("olduser"));

        if (!storepassword) {
            // std::nullopt means that the credential store holds no entry at all, which is not the
            // same as an empty password.
            QCOMPARE(shell.storedPassword(), std::nullopt);
            QCOMPARE(login->passwordInput()->text(), QString());
            QVERIFY(shell.server().requests(authenticate).isEmpty());
            return;
        }
        // This run signs in with it either way: by itself, or (when the
        // refusal came before the screen loaded the record, which then has
        // storepassword off) with the password filled in from memory.
        if (!serviceWorks && shell.active<LoginView>() == login && shell.server().requests(authenticate).isEmpty()) {
            QCOMPARE(login->passwordInput()->text(), QString::fromLatin1(secret));
            QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        }
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        QCOMPARE(shell.server().requests(authenticate).first().params.value("password").toString(),
                 QString::fromLatin1(secret));
        if (serviceWorks) {
            QCOMPARE(shell.storedPassword(), std::optional<QString>(QString::fromLatin1(secret)));
            QCOMPARE(shell.storedRecord().toObject().value("storepassword").toBool(), true);
        } else {
            QCOMPARE(shell.storedPassword(), std::nullopt);
            QVERIFY2(platform::Toast::currentText().contains("could not be saved"),
                     qPrintable(platform::Toast::currentText()));
            // The next start does not try to sign in without it.
            QCOMPARE(shell.storedRecord().toObject().value("storepassword").toBool(), false);
        }
        // Looked at again after the sign-in, in case a later write of the record has put the
        // password back.
        QVERIFY(!shell.storeFiles().readFile().contains(secret));
    }

    // Without a password to send the automatic sign-in waits for the user.
    void automaticSignInNeedsAPassword()
    {
        LoginShell shell;
        // storepassword is on but no password is saved, so the missing password alone keeps the
        // automatic sign-in from starting.
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord({{"storepassword", true}}));
        QVERIFY(login);
        QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
        QCOMPARE(login->passwordInput()->text(), QString());
        runFrames(3);
        QTest::qWait(50);
        QVERIFY(shell.server().requests(authenticate).isEmpty());
        QCOMPARE(shell.active<LoginView>(), login);

        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::keyClick(login->passwordInput(), Qt::Key_Return);
        QTRY_COMPARE(shell.activeName(), QString::fromLatin1(testsupport::homeViewName));
        const QList<FakeRequestLogEntry> sent = shell.server().requests(authenticate);
        // One request with the whole password: typing must not set off the waiting automatic
        // sign-in after the first letter.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("password").toString(), QStringLiteral("demo"));
    }

    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("accessibility");
        QTest::addColumn<QString>("expected");
        // The two settings buttons share their name: tapped only.
        QTest::newRow("settingsBtn tapped") << "settingsBtn" << false << "co.velmarik.views::SettingsView";
        // Two controls in two ways give four rows; with the two settings buttons, which are only
        // tapped, the table has six.
        for (bool accessibility : {false, true}) {
            const QByteArray how = accessibility ? " pressed by name" : " tapped";
            QTest::newRow("infoBtn" + how) << "infoBtn" << accessibility << QString::fromLatin1(testsupport::aboutViewName);
            QTest::newRow("privacy label" + how) << "privacy" << accessibility
                                                 << QString::fromLatin1(testsupport::privacyViewName);
        }
        QTest::newRow("settingBtn tapped") << "settingBtn" << false << "co.velmarik.views::SettingsView";
    }
    void buttonsOpenTheirScreens()
    {
        QFETCH(QString, control);
        QFETCH(bool, accessibility);
        QFETCH(QString, expected);
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // settingsBtn and settingBtn are two separate controls that open the same screen. Any name
        // not listed here falls through to the privacy label, so a new row needs a branch of its
        // own.
        QWidget* target = control == u"settingsBtn" ? static_cast<QWidget*>(login->settingsBtn())
                          : control == u"settingBtn" ? login->settingBtn()
                          : control == u"infoBtn"    ? static_cast<QWidget*>(login->infoBtn())
                                                     : static_cast<QWidget*>(login->privacyLabel());
        QVERIFY(target->isVisible());
        if (accessibility) {
            // Found in the window's accessibility tree by the text it shows,
            // as a screen reader names it.
            const QString shown = control == u"privacy" ? login->privacyLabel()->text()
                                                        : static_cast<BaseButton*>(target)->text();
            const QAccessible::Role role = control == u"privacy" ? QAccessible::Link : QAccessible::Button;
            // This `control` hides the fetched string of the same name for the rest of the block,
            // so `shown` and `role`, which depend on the string, have to be worked out above it.
            QAccessibleInterface* control = screencheck::findNamed(&shell.window(), shown, role);
            QVERIFY2(control, qPrintable(shown));
            // Guards against a match on another element that happens to show the same text.
            QCOMPARE(control->object(), target);
            QVERIFY(screencheck::press(control));
            runFrames();
        } else {
            QTest::mouseClick(target, Qt::LeftButton);
        }
        QCOMPARE(shell.activeName(), expected);
        // The new screen lies on top of the sign-in screen and does not replace it.
        QCOMPARE(shell.navigator().length(), 2);
    }

    // The box over the screen while signing in shows its whole text, at a
    // phone's and at a desktop's width.
    void signInBoxShowsItsStatus_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("360x640") << QSize(360, 640);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }
    void signInBoxShowsItsStatus()
    {
        QFETCH(QSize, size);
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // Resized before anything is measured, so that both the resting screen and the box are
        // checked at the row's size.
        shell.window().resize(size);
        // At rest, the screen's texts read on its colours.
        SCREENCHECK_NONE(screencheck::lowContrast(login));
        // An answer that takes its time, so that the box stays up.
        shell.server().setReplyDelay(authenticate, 2000);
        type(login->passwordInput(), QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        runFrames();
        QVERIFY(login->oeAuth()->busy());
        // Lets pending layout and show events run, so that the sizes measured below are the final
        // ones.
        QCoreApplication::processEvents();
        BusyIndicatorWithStatus* box = login->busy();
        QVERIFY(box->isVisible());
        QCOMPARE(box->status(), QStringLiteral("Logging in..."));
        // The label must show the same text as the status property; otherwise the check for cut
        // labels would be measuring a different text.
        QCOMPARE(box->busyMessage()->text(), box->status());
        SCREENCHECK_NONE(screencheck::cutLabels(box));
        QVERIFY(login->rect().contains(box->geometry()));
    }

    void iconsFocusTheirInputs()
    {
        LoginShell shell;
        LoginView* login = startOnLoginScreen(shell, shell.serverRecord());
        QVERIFY(login);
        // The password comes first and the user name second, so the last check can pass only if
        // the click moved the focus back from the other input.
        QTest::mouseClick(login->passwordIcon(), Qt::LeftButton);
        QTRY_VERIFY(login->passwordInput()->hasFocus());
        QTest::mouseClick(login->usernameIcon(), Qt::LeftButton);
        QTRY_VERIFY(login->usernameInput()->hasFocus());
    }
};

// Generates main() with the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestShellLogin)
#include "tst_shell_login.moc"
