// The home screen, driven offscreen against the demo server in 6.1, 7.0 and
// 8.0 mode; its header panel, placeholder and the drawer's skin.

#include "ShellHomeTestSupport.h"
#include "ScreenChecks.h"

#include "FakeFault.h"
#include "PlatformFixtures.h"
#include "components/EmptyListIndicator.h"
#include "components/HSwipeRefresh.h"
#include "components/NavigationDrawer.h"
#include "components/OdooList.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "components/SearchInput.h"
#include "odoo/OdooHomePanel.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "platform/Units.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/ClassRegistry.h"
#include "platform/Toast.h"
#include "skins/NavigationDrawerSkin.h"
#include "views/HomeView.h"
#include "views/ChartAnalyticsView.h"
#include "views/LoginView.h"
#include "views/RecordFormClasses.h"

#include <QLineEdit>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

using namespace shelltest;
using testsupport::waitIdle;

namespace {

// Stands for the record form and other screens that are not built yet.
class ProbeScreen : public platform::View
{
public:
    using platform::View::View;
};

// Registers a probe screen under a name for the life of the object.
struct ScopedScreen
{
    // The parameter hides the member of the same name, so the body below has to write this->name
    // to hand the QString to the registry.
    explicit ScopedScreen(const char* name)
        : name(QString::fromLatin1(name))
    {
        // The registry is a process-wide instance, so a name entered here is seen by any navigator
        // that looks it up until the destructor takes it out.
        platform::ClassRegistry::instance().registerClass(this->name, platform::factoryOf<ProbeScreen>());
    }
    // This takes the name out and does not put back a class that held it before. A test that
    // borrows the name of a real screen therefore has to register that screen again itself, as
    // openRecord does.
    ~ScopedScreen() { platform::ClassRegistry::instance().unregisterClass(name); }
    QString name;
};

// A scroller step as QScroller sends it to the list's viewport.
void scrollTo(ItemList* list, qreal contentY, qreal overshootY)
{
    // The first point is the content position and the second the overshoot beyond the edge; a
    // positive y overshoot means dragged past the bottom.
    QScrollEvent event(QPointF(0, contentY), QPointF(0, overshootY), QScrollEvent::ScrollUpdated);
    // sendEvent delivers at once, so the list has handled the step when this returns and two calls
    // in a row arrive in that order.
    QCoreApplication::sendEvent(list->viewport(), &event);
}

// Dragged past the last row and let go: the scroller springs back.
void springBackAtEnd(ItemList* list)
{
    // Pending layout work is done first, because the scroll bar's maximum is read next and would
    // otherwise still belong to the rows before the last page came in.
    QCoreApplication::processEvents();
    const int end = list->verticalScrollBar()->maximum();
    // Two steps make one gesture: 30 pixels past the end, then back to 0. The paging tests count
    // one page read for the pair, so both are sent, in this order.
    scrollTo(list, end, 30);
    scrollTo(list, end, 0);
}

// Collects the logged list reads of one model in the order the server got them, so first() is the
// oldest and last() the newest. It looks at the whole log of the shell, which is why tests compare
// totals or remember the size before a step.
QList<FakeRequestLogEntry> readsOf(ShellApp& shell, const QString& model)
{
    // All models share the search_read route, so the model in the parameters is what tells an
    // order read from a menu or user read.
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(QStringLiteral("/web/dataset/search_read"))) {
        if (entry.params.value("model").toString() == model)
            found.append(entry);
    }
    return found;
}

// The home screen pushed over the first screen by its registry name, its
// start-up requests answered.
struct Home
{
    // Builds a shell of its own and pushes the home screen. A server that failed to start leaves
    // view null and nothing is pushed; a constructor cannot fail a test, so REQUIRE_HOME reports
    // it afterwards.
    explicit Home(const QString& version)
        : owned(std::make_unique<ShellApp>(version))
        , shell(*owned)
    {
        if (!shell.erp.error().isEmpty())
            return;
        // The screen is pushed by its registered name, the same way the application's own
        // navigation finds it, and the transition is finished at once so that activeView() is the
        // home screen in start().
        shell.navigator()->pushView(QString::fromLatin1(HomeView::className));
        shell.navigator()->finishTransition();
        start();
    }
    // The home screen that is already on the stack of shell.
    explicit Home(ShellApp& existing)
        : shell(existing)
    {
        // Here owned stays empty: the caller keeps the shell and must let it outlive this object.
        // The home screen has to be the active view already, since nothing is pushed.
        start();
    }

    // Finds the active home screen and waits until its start-up requests have been answered, so
    // that request counts and labels read afterwards are final.
    void start()
    {
        // With any other screen on top the cast gives null and view stays null, which REQUIRE_HOME
        // turns into a failure.
        view = qobject_cast<HomeView*>(shell.navigator()->activeView());
        if (!view)
            return;
        // On a timeout this macro records the failure and returns from start() alone, not from the
        // test. REQUIRE_HOME therefore checks the same button again in the test function itself.
        QTRY_VERIFY_WITH_TIMEOUT(view->navBtn()->isEnabled(), 10000);
        // The services are waited for one by one, as each sends its own request. The results are
        // not looked at: a test with a failing user read comes through here too and judges the
        // outcome itself.
        waitIdle(*view->oeMenuIcons());
        waitIdle(*view->homePanel()->oeUserInfo());
        waitIdle(*view->drawer()->oeUserInfo());
        waitIdle(*view->drawer()->oeEmployeeInfo());
        waitIdle(*view->oeRequests());
        waitIdle(*view->oeModules());
        settle();
    }

    // A shortcut that needs a non-null view, so it is used after the set-up has been checked.
    NavigationDrawer* drawer() const { return view->drawer(); }

    // Chooses a leaf through the drawer and waits for its first page.
    bool chooseLeaf(const QStringList& path)
    {
        // Walks the drawer as a user would: open it, climb to the root, then tap one row per level
        // of the path. It answers false if the drawer stays shut, a row is not found or the
        // loading does not come to rest.
        view->navBtn()->click();
        settle();
        if (!drawer()->isOpen())
            return false;
        // Back to the root first.
        while (drawer()->menuHistory().size() > 1) {
            // The history holds one entry at the root and one more per level below it. The drawer
            // can still stand where the last choice left it, and a path such as Sales, Sales,
            // Sales Orders has the same name on two levels, so starting anywhere but the root
            // could tap the wrong one.
            drawer()->upBtn()->click();
            settle();
        }
        // Names are looked up in the rows of the level now shown, so the drawer must settle after
        // a tap before the next name is searched.
        for (const QString& name : path) {
            if (!tapRow(drawer()->menuList(), name))
                return false;
            settle();
        }
        // The tap on the leaf starts the view load and then the list read; both have to be over
        // before counts are compared.
        return waitForList();
    }

    // Waits until the loading chain is quiet. True means that nothing is running, not that a read
    // took place or succeeded; callers count the logged reads or look at the toast for that.
    bool waitForList()
    {
        // One turn of the event loop lets work that was just scheduled begin, so that the first
        // look does not take the calm before it for the end.
        QTest::qWait(1);
        for (int i = 0; i < 200; ++i) {
            settle();
            // The four conditions must hold in the same pass, because the chain hands over from
            // one to the next: the drawer gives the action, the view list loads its columns, a
            // deferred call may follow and the dataset reads the rows.
            if (!view->oeViewList()->busy() && !view->oeDataset()->busy() && platform::pendingCalls() == 0
                && !view->drawer()->busy())
                return true;
            // At 20 ms a round, 200 rounds give up after about four seconds plus the settling
            // time.
            QTest::qWait(20);
        }
        return false;
    }

    // Declared before shell, because members are initialised in this order and the reference below
    // is bound to the object held here. It is null when the shell belongs to the caller.
    std::unique_ptr<ShellApp> owned;
    ShellApp& shell;
    // Null until start() has found the home screen; it belongs to the navigator, so it must not be
    // used after the screen has been popped.
    HomeView* view = nullptr;
};

// A macro and not a function, because QVERIFY returns from the function it is written in: from a
// helper the test would simply go on with a null view. The server error is tested first so that
// the message names the cause, and the do/while makes it one statement.
#define REQUIRE_HOME(h)                                                                                           \
    do {                                                                                                          \
        QVERIFY2((h).shell.erp.error().isEmpty(), qPrintable((h).shell.erp.error()));                            \
        QVERIFY((h).view);                                                                                        \
        QVERIFY((h).view->navBtn()->isEnabled());                                                                 \
    } while (false)

// Root menu, section, leaf; the first two levels share a name. The leaf's action leaves out draft,
// sent and cancelled orders and gives 54 records in the demo data.
const QStringList salesOrders{"Sales", "Sales", "Sales Orders"};

// The context a list read sends for a caller's context: 6.1 merges the
// user's context in itself; 7.0 and 8.0 get the signed-in user's language,
// time zone and id (as the server stores the user) under the caller's keys.
QJsonObject readContext(ShellApp& shell, const QString& version, const QJsonObject& caller)
{
    // On 6.1 the request carries what the caller gave and nothing else, so the expected value is
    // the argument itself.
    if (version == u"6.1")
        return caller;
    // The user is looked up in the server's own store under the id of the signed-in session, so
    // the expected language and time zone follow the demo data.
    const int uid = int(shell.app().oeAuth()->uid());
    const QJsonObject user = shell.server().store().record("res.users", uid);
    QJsonObject context{{"lang", user.value("lang")}, {"tz", user.value("tz")}, {"uid", uid}};
    // The caller's keys go in last and win over the user's. With {"show_address": 1} the result
    // has lang, tz, uid and show_address; with {"lang": "en_US"} the caller's language replaces
    // the stored one.
    for (auto it = caller.begin(); it != caller.end(); ++it)
        context.insert(it.key(), it.value());
    return context;
}

// Wraps an action as the reply of a button call looks: the outer result belongs to the JSON-RPC
// envelope, and the action sits under a second result inside it. Both levels are needed for an
// entry to count as an action in these tests.
QJsonObject queued(const QJsonObject& action)
{
    return QJsonObject{{"jsonrpc", "2.0"}, {"id", "r1335"}, {"result", QJsonObject{{"result", action}}}};
}

// Covers the home screen with a screen and goes back to it, so that it
// becomes active again.
void coverAndReturn(Home& h)
{
    // The probe stays registered until the function ends, which is after its screen has been
    // popped. Both transitions are finished by hand, so the home screen has been activated again
    // on return; requests this starts are still under way, and callers follow with waitForList().
    ScopedScreen probe("test::Cover");
    h.shell.navigator()->pushView(probe.name);
    h.shell.navigator()->finishTransition();
    h.shell.navigator()->popView();
    h.shell.navigator()->finishTransition();
}

} // namespace

// Each test builds its own server and screen, so request counts start from nothing and the order
// of the tests does not matter for them. Most slots run once per server version, from the rows
// their _data slot adds.
class TestShellHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test row. The toast is shared by the whole process, so a message left from
    // the row before could otherwise satisfy a check on its text.
    void init() { platform::Toast::hide(); }

    // The shared rows fill one column named version, which the test reads with QFETCH; that is why
    // no further data is declared here.
    void fromSignInToTheList_data() { testsupport::addVersionRows(); }
    void fromSignInToTheList();
    void startupRequests_data() { testsupport::addVersionRows(); }
    void startupRequests();
    void headerPanelGuards_data();
    void headerPanelGuards();
    void headerShowsWhatIsKnownWhenTheUserCannotBeRead_data() { testsupport::addVersionRows(); }
    void headerShowsWhatIsKnownWhenTheUserCannotBeRead();
    void headerShowsTheUsersPhotoAsTheDrawerDoes_data() { testsupport::addVersionRows(); }
    void headerShowsTheUsersPhotoAsTheDrawerDoes();
    void leafListing_data() { testsupport::addVersionRows(); }
    void leafListing();
    void newButtonWhereTheActionCreates_data();
    void newButtonWhereTheActionCreates();
    void contextsAndDomains();
    void keywordSearch();
    void keywordSearchThroughAccessibility_data() { testsupport::addVersionRows(); }
    void keywordSearchThroughAccessibility();
    void countToast_data();
    void countToast();
    void countToastAfterData();
    void pagingWithoutDragging_data();
    void pagingWithoutDragging();
    void slowPullRefreshesOnce();
    void openRecord();
    void dirtyFlagReRead();
    void pendingActions_data() { testsupport::addVersionRows(); }
    void pendingActions();
    void emptyPlaceholder();
    void failuresAreToasted();
    void backKey();
    void signOut();
    void buttonsWithoutScreens();
    void drawerSkin();
};

// The other tests push the home screen themselves; this one reaches it by signing in through the
// login view's widgets and then attaches a Home to the shell it already has.
void TestShellHome::fromSignInToTheList()
{
    // The road from the sign-in screen to a menu's records, as a user takes it.
    QFETCH(QString, version);
    ShellApp shell(version);
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    platform::KeyValueStore& store = shell.app().p();
    // The connection is saved before the login view is made, so the user name and password are all
    // that is left to type. The port and the database name are those of the server started for
    // this test.
    store.setProperty(QStringLiteral("oeConnection"),
                      QJsonObject{{"serveraddress", "127.0.0.1"}, {"serverport", shell.server().port()},
                                  {"serverprotocol", "http"}, {"database", shell.server().databaseName()},
                                  {"username", "demo"}, {"version", version}, {"storepassword", false}});
    QVERIFY(store.save());
    // This puts the login view at the bottom of the stack, which is what the second press of
    // Escape uncovers at the end.
    QVERIFY(shell.navigator()->setFirstView(QString::fromLatin1(LoginView::className)));
    auto* login = qobject_cast<LoginView*>(shell.navigator()->activeView());
    QVERIFY(login);
    settle();
    login->usernameInput()->setText(QStringLiteral("demo"));
    login->passwordInput()->setText(QStringLiteral("demo"));
    login->loginBtn()->click();
    // Signing in is a real exchange with the local server, so the home screen appears some time
    // after the click and is polled for, up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeView*>(shell.navigator()->activeView()), 10000);
    shell.navigator()->finishTransition();

    Home h{shell};
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    // 20 is one page of rows; length() is the number of records the server counts for the query,
    // loaded or not.
    QCOMPARE(h.view->list()->count(), 20);
    QCOMPARE(h.view->oeDataset()->length(), 54u);
    QCOMPARE(h.view->titleLabel()->text(), QStringLiteral("Sales Orders"));

    // Back twice: the list, then the sign-in screen.
    QTest::keyClick(&shell.window, Qt::Key_Escape);
    // The first press only changes the home screen's state from the list back to "home"; it is
    // this second one that leaves the screen and starts a transition to finish.
    QTest::keyClick(&shell.window, Qt::Key_Escape);
    shell.navigator()->finishTransition();
    QVERIFY(qobject_cast<LoginView*>(shell.navigator()->activeView()));
}

void TestShellHome::startupRequests()
{
    QFETCH(QString, version);
    // The clock is fixed before the screen is made, because the header panel's day and date are
    // compared with 5 March 2026, a Thursday.
    testsupport::ScopedClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    Home h(version);
    REQUIRE_HOME(h);
    const bool v61 = version == u"6.1";
    const bool v80 = version == u"8.0";
    const QList<FakeRequestLogEntry>& log = h.shell.server().requestLog();
    // Gives the place of the first request to a route, or -1 if there was none. Comparing places
    // is how the order of the start-up requests is checked.
    auto firstIndex = [&log](const QString& route) {
        for (int i = 0; i < log.size(); ++i) {
            if (log.at(i).route == route)
                return i;
        }
        return -1;
    };

    // The user record (header panel and drawer), then modules, menus and
    // on 6.1 the requests.
    const QString userRoute = v61 ? QStringLiteral("/web/dataset/get") : QStringLiteral("/web/dataset/search_read");
    const int user = firstIndex(userRoute);
    const int modules = firstIndex(QStringLiteral("/web/session/modules"));
    const QString menuRoute = v80 ? QStringLiteral("/web/dataset/call_kw/ir.ui.menu/load_menus") : QStringLiteral("/web/menu/load");
    const int menu = firstIndex(menuRoute);
    // This has to be checked before the order: with no user read the place is -1, and any later
    // request would pass as coming after it.
    QVERIFY(user >= 0);
    QVERIFY(modules > user);
    QVERIFY(menu > modules);
    QCOMPARE(h.shell.requests(QStringLiteral("/web/session/modules")).size(), 1);
    const auto menus = h.shell.requests(menuRoute);
    QCOMPARE(menus.size(), 1);
    if (v80) {
        QCOMPARE(menus.first().params.value("method").toString(), QStringLiteral("load_menus"));
        // The 8.0 menu call goes without a session id among its parameters, while 6.1 and 7.0
        // carry one.
        QVERIFY(!menus.first().params.contains("session_id"));
    } else {
        QVERIFY(menus.first().params.contains("session_id"));
    }
    // The route of the other version group must stay unused, so that a client which tries both is
    // caught.
    QCOMPARE(h.shell.requests(v80 ? QStringLiteral("/web/menu/load") : QStringLiteral("/web/dataset/call_kw/ir.ui.menu/load_menus")).size(), 0);

    // The root menus' pictures.
    const auto icons = readsOf(h.shell, QStringLiteral("ir.ui.menu"));
    // One read fetches the pictures of all seven root menus by their ids, instead of one read per
    // menu.
    QCOMPARE(icons.size(), 1);
    QCOMPARE(icons.first().params.value("fields").toArray(),
             (QJsonArray{"name", "web_icon_data", "web_icon_hover_data", "module"}));
    QCOMPARE(icons.first().params.value("domain").toArray(),
             (QJsonArray{QJsonArray{"id", "in", QJsonArray{1, 2, 3, 4, 5, 6, 7}}}));
    QCOMPARE(icons.first().params.value("limit").toInt(), 999);
    QCOMPARE(h.view->menuLoader(), h.view->oeMenu());
    // The icon read is a separate request from the menu tree; finding the data in the first menu
    // entry shows that its reply was merged into the tree.
    QVERIFY(jsonv::truthy(jsonv::get(h.view->oeMenu()->menuAC().at(0), "web_icon_data")));

    // 6.1 only: the user's requests, kept and not shown.
    const auto requests = readsOf(h.shell, QStringLiteral("res.request"));
    if (v61) {
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().params.value("domain").toArray(), (QJsonArray{QJsonArray{"act_to", "=", 1}}));
        QCOMPARE(requests.first().params.value("sort").toString(), QStringLiteral("date_sent desc"));
        QCOMPARE(requests.first().params.value("limit").toInt(), 20);
        QCOMPARE(h.view->oeRequests()->records().size(), 2);
    } else {
        QVERIFY(requests.isEmpty());
    }

    // The header panel.
    OdooHomePanel* panel = h.view->homePanel();
    // The label joins the user's name, the host and the database. The database name is taken from
    // the server, as it is not fixed in the test.
    QCOMPARE(panel->userLabel()->text(), QStringLiteral("Demo User@127.0.0.1/") + h.shell.server().databaseName());
    QCOMPARE(panel->companyLabel()->text(), QStringLiteral("Alder & Finch Trading"));
    QCOMPARE(panel->dayofweekLabel()->text(), QStringLiteral("Thursday"));
    QCOMPARE(panel->dateLabel()->text(), QStringLiteral("05 March 2026"));
    QCOMPARE(panel->height(), platform::dpi(130));
    QCOMPARE(h.view->currentState(), QStringLiteral("home"));
    // isHidden() asks whether the widget itself was hidden, so the result does not depend on
    // whether its parents or the window are on screen.
    QVERIFY(!h.view->homePanel()->isHidden());
    QVERIFY(h.view->list()->isHidden());
    QVERIFY(h.view->searchBtn()->isHidden());
}

void TestShellHome::headerPanelGuards_data()
{
    // The rows feed the panel with user records whose company or alias is missing in one of the
    // ways the server expresses it. The user column is just the start of the label, since host and
    // database follow the @.
    QTest::addColumn<QString>("version");
    QTest::addColumn<QJsonValue>("company");
    QTest::addColumn<QJsonValue>("alias");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("companyText");
    QTest::newRow("6.1 no company") << "6.1" << QJsonValue(false) << QJsonValue() << "Ann@" << "";
    // Undefined marks a member to be left out of the record altogether, which differs from the row
    // above, where company_id is present and false, the server's way of saying an empty relation.
    QTest::newRow("6.1 no company member") << "6.1" << QJsonValue(QJsonValue::Undefined) << QJsonValue() << "Ann@"
                                           << "";
    QTest::newRow("8.0 no alias") << "8.0" << QJsonValue(QJsonArray{1, "Co"}) << QJsonValue(false) << "Ann@" << "Co";
    QTest::newRow("8.0 nothing") << "8.0" << QJsonValue(false) << QJsonValue(false) << "Ann@" << "";
}

void TestShellHome::headerPanelGuards()
{
    QFETCH(QString, version);
    QFETCH(QJsonValue, company);
    QFETCH(QJsonValue, alias);
    QFETCH(QString, user);
    QFETCH(QString, companyText);
    // The panel is tested by itself with a signed-in server fixture and no shell or navigator
    // around it.
    testsupport::DemoErpFixture erp(version);
    QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
    // The alias goes in whatever its value; the company is added afterwards, and not at all when
    // the row says Undefined.
    QJsonObject record{{"id", 1}, {"name", "Ann"}, {"alias_user_id", alias}};
    if (!company.isUndefined())
        record.insert("company_id", company);
    if (version == u"6.1") {
        // 6.1 answers this read with a bare array of records, the later versions with an object
        // that holds the length and the records, so the same record is packed in two ways.
        erp.server().setRouteHandler(QStringLiteral("/web/dataset/get"),
                                     [record](const FakeHttpRequest& r) { return rpcResult(r, QJsonArray{record}); });
    } else {
        erp.server().setRouteHandler(QStringLiteral("/web/dataset/search_read"), [record](const FakeHttpRequest& r) {
            return rpcResult(r, QJsonObject{{"length", 1}, {"records", QJsonArray{record}}});
        });
    }
    // The panel is made after the handler is in place because nothing here tells it to read:
    // creating it is enough to send the request.
    OdooHomePanel panel;
    QVERIFY(waitIdle(*panel.oeUserInfo()));
    QVERIFY(panel.userLabel()->text().startsWith(user));
    QCOMPARE(panel.companyLabel()->text(), companyText);
    QVERIFY(!panel.dateLabel()->text().isEmpty());
}

void TestShellHome::headerShowsWhatIsKnownWhenTheUserCannotBeRead()
{
    QFETCH(QString, version);
    testsupport::ScopedClock clock(QDateTime(QDate(2026, 3, 5), QTime(10, 0)));
    ShellApp shell(version);
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    const QString userRoute = version == u"6.1" ? QStringLiteral("/web/dataset/get") : QStringLiteral("/web/dataset/search_read");
    // The failure is set before the screen is pushed, so that the very first read of the user gets
    // HTTP 500.
    shell.server().setFailure(userRoute, FakeOdooServer::Failure::Http500);
    shell.navigator()->pushView(QString::fromLatin1(HomeView::className));
    shell.navigator()->finishTransition();
    Home h(shell);
    QVERIFY(h.view);
    OdooHomePanel* panel = h.view->homePanel();
    QVERIFY(!panel->oeUserInfo()->records().size());
    // The log proves that the read was sent, so the empty record list above is the result of the
    // failure and not of a read that had not started.
    QVERIFY(!shell.requests(userRoute).isEmpty());

    QCOMPARE(panel->dayofweekLabel()->text(), QStringLiteral("Thursday"));
    QCOMPARE(panel->dateLabel()->text(), QStringLiteral("05 March 2026"));
    // Without a user record the label falls back to the login name: "demo" here, where a
    // successful read gives "Demo User".
    QCOMPARE(panel->userLabel()->text(), QStringLiteral("demo@127.0.0.1/") + shell.server().databaseName());
    QCOMPARE(panel->companyLabel()->text(), QString());
    QVERIFY(panel->isVisible());
    // The text being set is not enough: a collapsed layout would hide it. A label counts as
    // readable when it is visible and at least as high as one line of its font.
    for (QLabel* label : {panel->dayofweekLabel(), panel->dateLabel(), panel->userLabel()})
        QVERIFY2(label->isVisible() && label->height() >= label->fontMetrics().height(), qPrintable(label->text()));
}

void TestShellHome::headerShowsTheUsersPhotoAsTheDrawerDoes()
{
    QFETCH(QString, version);
    Home h(version);
    REQUIRE_HOME(h);
    // The picture can be set after the services report idle, so it is polled for.
    QTRY_VERIFY(!h.drawer()->photoDisplay()->pixmap().isNull());
    // The demo user's employee picture: "photo" on 6.1, "image_small" later.
    const QString file = QStringLiteral(ODOO_DEMO_DATA_DIR "/files/images/")
                         + (version == u"6.1" ? QStringLiteral("employee_demo.png") : QStringLiteral("employee_demo_small.png"));
    const QImage expected(file);
    QVERIFY(!expected.isNull());
    OdooHomePanel* panel = h.view->homePanel();
    // Both images are brought to one pixel format first, so that the comparison is about the
    // pixels and not about how the file was stored.
    QCOMPARE(panel->photo().toImage().convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));

    // On screen: the middle of the picture is the photo's middle (the face),
    // not the placeholder's white disc on the header's purple.
    QVERIFY(panel->picture()->isVisible());
    // grab() renders the widget as it is drawn, which tests the painting; the comparison above
    // tests just the picture the panel holds.
    const QImage shown = panel->picture()->grab().toImage();
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    const QColor face = expected.pixelColor(expected.width() / 2, expected.height() / 2);
    // The picture is scaled when drawn, so the colours may shift a little. Less than 24 per
    // channel is allowed: a red of 200 in the file passes from 177 to 223 on screen.
    QVERIFY2(qAbs(middle.red() - face.red()) < 24 && qAbs(middle.green() - face.green()) < 24
                 && qAbs(middle.blue() - face.blue()) < 24,
             qPrintable(middle.name() + QStringLiteral(" vs ") + face.name()));
}

void TestShellHome::leafListing()
{
    QFETCH(QString, version);
    Home h(version);
    REQUIRE_HOME(h);
    const bool v61 = version == u"6.1";
    // This single choice triggers the requests examined below: the view load first, then one read
    // of the first page.
    QVERIFY(h.chooseLeaf(salesOrders));
    HomeView* home = h.view;

    QCOMPARE(home->currentState(), QStringLiteral("tree"));
    QVERIFY(home->homePanel()->isHidden());
    QVERIFY(!home->list()->isHidden());
    QVERIFY(!home->searchBtn()->isHidden());
    QCOMPARE(home->titleLabel()->text(), QStringLiteral("Sales Orders"));
    QVERIFY(!home->titleLabel()->isHidden());
    // The orders' action has a form: every version offers new orders.
    QVERIFY(!home->newBtn()->isHidden());

    // The list view of the action's model, in the request of the version.
    const QJsonObject context{{"show_address", 1}};
    if (v61) {
        const auto loads = h.shell.requests(QStringLiteral("/web/listview/load"));
        QCOMPARE(loads.size(), 1);
        const QJsonObject params = loads.first().params;
        QCOMPARE(params.value("model").toString(), QStringLiteral("sale.order"));
        // Compared with a JSON false and not through toBool(), which would also give false for a
        // missing parameter.
        QCOMPARE(params.value("view_id"), QJsonValue(false));
        QCOMPARE(params.value("view_type").toString(), QStringLiteral("tree"));
        QCOMPARE(params.value("toolbar"), QJsonValue(true));
        QCOMPARE(params.value("context").toObject(), context);
        // and its search view
        const auto search = h.shell.requests(QStringLiteral("/web/searchview/load"));
        QCOMPARE(search.size(), 1);
        QCOMPARE(search.first().params.value("view_id").toInt(), 203);
    } else {
        const auto loads = h.shell.requests(QStringLiteral("/web/dataset/call_kw"));
        QCOMPARE(loads.size(), 1);
        const QJsonObject params = loads.first().params;
        QCOMPARE(params.value("method").toString(), QStringLiteral("fields_view_get"));
        const QJsonArray args = params.value("args").toArray();
        // The later versions pass the view id and type by position, so the same two values as in
        // the 6.1 branch are read from the first two arguments.
        QCOMPARE(args.at(0), QJsonValue(false));
        QCOMPARE(args.at(1).toString(), QStringLiteral("tree"));
        QCOMPARE(params.value("context").toObject(), context);
        QVERIFY(h.shell.requests(QStringLiteral("/web/searchview/load")).isEmpty());
    }

    // The first page, under the action's domain (6.1 gives it as a list;
    // 7.0 and 8.0 as the server's text, read as a literal) and context.
    const auto reads = readsOf(h.shell, QStringLiteral("sale.order"));
    QCOMPARE(reads.size(), 1);
    const QJsonObject params = reads.first().params;
    const QJsonArray actionDomain{QJsonArray{"state", "not in", QJsonArray{"draft", "sent", "cancel"}}};
    QCOMPARE(params.value("domain").toArray(), actionDomain);
    QCOMPARE(params.value("context").toObject(), readContext(h.shell, version, context));
    QCOMPARE(params.value("limit").toInt(), 20);
    QCOMPARE(params.value("offset").toInt(), 0);
    // The columns of the loaded view decide which fields are asked for. JSON arrays compare by
    // position, so the order of the columns is part of the check.
    QJsonArray fields;
    for (const QString& name : home->oeViewList()->fieldNames())
        fields.append(name);
    QCOMPARE(params.value("fields").toArray(), fields);
    QVERIFY(fields.contains(QJsonValue("partner_id")));
    QCOMPARE(home->default_context(), QJsonValue(context));

    const quint32 length = 54;
    QCOMPARE(home->oeDataset()->length(), length);
    QCOMPARE(home->list()->count(), 20);

    // Paging at the end: every spring-back past the last row reads the next
    // page until all are there.
    int pages = 1;
    // With 54 records the counts run 20, 40, 54, so the loop ends with pages at 3. The bound of 10
    // ends it if a spring-back stops loading anything.
    while (home->list()->count() < int(length) && pages < 10) {
        springBackAtEnd(home->list());
        QVERIFY(h.waitForList());
        ++pages;
        // The last page is short: 20 * 3 is 60, and qMin brings that down to the 54 records there
        // are.
        QCOMPARE(home->list()->count(), qMin<int>(20 * pages, int(length)));
    }
    // The division is by 20.0 so that it keeps its fraction: 54 / 20.0 is 2.7 and rounds up to 3,
    // where integer division would give 2.
    QCOMPARE(pages, int(std::ceil(length / 20.0)));
    // One more gesture with everything loaded must send nothing, so the number of reads stays
    // equal to the number of pages.
    springBackAtEnd(home->list());
    QVERIFY(h.waitForList());
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).size(), pages);
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).last().params.value("domain").toArray(),
             actionDomain);
}

void TestShellHome::contextsAndDomains()
{
    // 8.0: an action whose context names variables lists under an empty
    // context, not the previous list's; a domain given as a list goes first;
    // an action without a context gets none either.
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    const QJsonObject first{{"show_address", 1}};
    QCOMPARE(h.view->default_context(), QJsonValue(first));

    // A pending action is taken up when the home screen becomes active, so queueing one is
    // followed by covering the screen and coming back. The result tells whether the loading came
    // to rest.
    auto queue = [&h](const QJsonObject& action) {
        h.shell.app().pushPendingMenuAction(queued(action));
        coverAndReturn(h);
        return h.waitForList();
    };
    // uid is a bare name in this context text, so the text is no plain literal and the whole
    // context counts as empty. The domain comes as a JSON list and is used as it stands.
    QVERIFY(queue(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"name", "Mine"},
                              {"context", "{'default_user_id': uid}"},
                              {"domain", QJsonArray{QJsonArray{"customer", "=", true}}}}));
    auto reads = readsOf(h.shell, QStringLiteral("res.partner"));
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.last().params.value("context").toObject(), readContext(h.shell, "8.0", QJsonObject()));
    QCOMPARE(h.view->default_context(), QJsonValue(QJsonObject()));
    QCOMPARE(reads.last().params.value("domain").toArray(), (QJsonArray{QJsonArray{"customer", "=", true}}));
    QVERIFY(h.view->list()->count() > 0);

    // Here the domain is Python text: its tuple and True must arrive at the server as a JSON array
    // and true, the same as the list given in the step before.
    QVERIFY(queue(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"name", "Plain"},
                              {"domain", "[('customer','=',True)]"}}));
    reads = readsOf(h.shell, QStringLiteral("res.partner"));
    QCOMPARE(reads.size(), 2);
    QCOMPARE(reads.last().params.value("context").toObject(), readContext(h.shell, "8.0", QJsonObject()));
    QCOMPARE(reads.last().params.value("domain").toArray(), (QJsonArray{QJsonArray{"customer", "=", true}}));

    // A domain text that names a value the client cannot know is not applied.
    QVERIFY(queue(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"name", "Named"},
                              {"domain", "[('user_id','=',uid)]"}}));
    reads = readsOf(h.shell, QStringLiteral("res.partner"));
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads.last().params.value("domain").toArray(), QJsonArray());

    // This context holds literals alone and is parsed. It also names lang, which shows that an
    // action's key replaces the user's own language in the read.
    QVERIFY(queue(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"name", "Text"},
                              {"context", "{'search_default_customer': 1, 'lang': 'en_US'}"}}));
    reads = readsOf(h.shell, QStringLiteral("res.partner"));
    const QJsonObject parsed{{"search_default_customer", 1}, {"lang", "en_US"}};
    QCOMPARE(reads.last().params.value("context").toObject(), readContext(h.shell, "8.0", parsed));
    QCOMPARE(h.view->default_context(), QJsonValue(parsed));
    // The drawer's current action carries the parsed object in place of the text it was queued
    // with.
    QCOMPARE(jsonv::get(h.drawer()->currentAction(), "context"), QJsonValue(parsed));
}

void TestShellHome::keywordSearch()
{
    Home h(QStringLiteral("6.1"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    HomeView* home = h.view;
    SearchCallout* callout = home->searchCallout();

    // Opened one frame after the button; closed without commit nothing happens.
    home->searchBtn()->click();
    // The click only schedules the opening, so the pop-up is still closed here and it takes one
    // frame, run by hand below, to open it.
    QVERIFY(!callout->isOpen());
    platform::runFrame();
    QVERIFY(callout->isOpen());
    settle();
    callout->searchInput()->setText(QStringLiteral("tuin"));
    callout->closeBtn()->click();
    QVERIFY(!callout->isOpen());
    QVERIFY(h.waitForList());
    // Still the single read of the first page: typing and closing sent nothing.
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).size(), 1);

    // Committed: the action's domain, then the keyword OR-ed over the char
    // and many2one columns.
    home->searchBtn()->click();
    settle();
    QVERIFY(callout->isOpen());
    // The text typed before the cancelled close is still in the field when the pop-up opens again.
    QCOMPARE(callout->text(), QStringLiteral("tuin"));
    callout->searchBtn()->click();
    QVERIFY(h.waitForList());
    QVERIFY(!callout->isOpen());
    auto reads = readsOf(h.shell, QStringLiteral("sale.order"));
    QCOMPARE(reads.size(), 2);
    // Domains use prefix notation, and a "|" joins the two terms after it, so three columns need
    // two of them. The state term stands before them without an operator and is combined by "and":
    // not in those states, and the keyword in the name, the partner or the salesperson.
    const QJsonArray expected{QJsonArray{"state", "not in", QJsonArray{"draft", "sent", "cancel"}},
                              "|",
                              "|",
                              QJsonArray{"name", "ilike", "tuin"},
                              QJsonArray{"partner_id", "ilike", "tuin"},
                              QJsonArray{"user_id", "ilike", "tuin"}};
    QCOMPARE(reads.last().params.value("domain").toArray(), expected);
    QVERIFY(home->list()->count() > 0);
    // The search covers three columns, yet in the demo orders the keyword is found through the
    // partner, so each row returned must show it there.
    for (const QJsonValue& record : home->oeDataset()->records())
        QVERIFY(jsonv::m2oName(jsonv::get(record, "partner_id")).contains(QStringLiteral("tuin"), Qt::CaseInsensitive));

    // The keyword stays for the next pages and refreshes.
    home->oeDataset()->refresh();
    QVERIFY(h.waitForList());
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).last().params.value("domain").toArray(), expected);

    // An empty text lists without keyword terms.
    home->searchBtn()->click();
    settle();
    callout->clearBtn()->click();
    settle();
    callout->searchBtn()->click();
    QVERIFY(h.waitForList());
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).last().params.value("domain").toArray(),
             (QJsonArray{QJsonArray{"state", "not in", QJsonArray{"draft", "sent", "cancel"}}}));
    // The full count is back, so clearing the text removed the filter and did not search for an
    // empty string.
    QCOMPARE(home->oeDataset()->length(), 54u);
}

// The search as an assistive tool drives it: the list's search button, the
// named search field and the pop-up's Search button, each through Qt's
// accessibility interface; while the modal pop-up is open the screen below
// answers no action.
void TestShellHome::keywordSearchThroughAccessibility()
{
    QFETCH(QString, version);
    Home h(version);
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    HomeView* home = h.view;
    SearchCallout* callout = home->searchCallout();
    // The depth of the screen stack is remembered to show later that a press on the covered New
    // button pushed no form.
    const int before = h.shell.navigator()->length();

    QVERIFY(screencheck::press(QAccessible::queryAccessibleInterface(home->searchBtn())));
    settle();
    QVERIFY(callout->isOpen());

    // The field is named; the pop-up's buttons are found by their names.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(callout->searchInput());
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Search"));
    // The helper fills this in when the chain from the window down to the field is broken, so that
    // the failure message names the place.
    QString brokenAt;
    QVERIFY2(screencheck::reachableFromWindow(field, &brokenAt), qPrintable(brokenAt));
    callout->searchInput()->setText(QStringLiteral("tuin"));

    // Below the pop-up: the list's own buttons are unavailable, and a
    // press sent all the same does nothing.
    for (QWidget* below : {static_cast<QWidget*>(home->searchBtn()), static_cast<QWidget*>(home->newBtn()),
                           static_cast<QWidget*>(home->navBtn())}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(below);
        QVERIFY2(i->state().disabled, qPrintable(screencheck::describe(below)));
        QVERIFY2(!screencheck::offersPress(i), qPrintable(screencheck::describe(below)));
        // The action is sent directly, past the disabled state checked above, as a tool that
        // ignores the state would do it. The checks after the loop show that neither the drawer
        // nor a new screen opened.
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        settle();
    }
    QVERIFY(callout->isOpen());
    QVERIFY(!home->drawer()->isOpen());
    QCOMPARE(h.shell.navigator()->length(), before);
    // Nor does a tap reach them.
    QTest::mouseClick(home->navBtn(), Qt::LeftButton);
    settle();
    QVERIFY(!home->drawer()->isOpen());
    QVERIFY(callout->isOpen());

    // The search is limited to the pop-up and to the button role, because the text field there is
    // also named "Search" and the screen below has a search button of its own.
    QAccessibleInterface* search = screencheck::findNamed(callout, QStringLiteral("Search"), QAccessible::Button);
    QVERIFY(search);
    QCOMPARE(search->object(), callout->searchBtn());
    QVERIFY(screencheck::press(search));
    QVERIFY(h.waitForList());
    QVERIFY(!callout->isOpen());
    const auto reads = readsOf(h.shell, QStringLiteral("sale.order"));
    QCOMPARE(reads.size(), 2);
    // It is enough that the keyword reached the domain; its exact terms are compared in
    // keywordSearch.
    QVERIFY(QJsonDocument(reads.last().params.value("domain").toArray()).toJson().contains("tuin"));

    // Closed, the screen answers again.
    QVERIFY(screencheck::offersPress(QAccessible::queryAccessibleInterface(home->navBtn())));
    QVERIFY(!QAccessible::queryAccessibleInterface(home->navBtn())->state().disabled);
}

void TestShellHome::countToast_data()
{
    QTest::addColumn<qreal>("position");
    QTest::addColumn<qreal>("visible");
    QTest::addColumn<qreal>("content");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("shown");
    // The rows are 1000 / 20 = 50 high, and 400 of view holds 8 of them.
    QTest::newRow("8 rows of 20 in view") << 0.0 << 400.0 << 1000.0 << 20 << 8;
    // The count runs to the bottom edge of the view and not just over the rows in sight: (600 +
    // 400) / 50 = 20.
    QTest::newRow("scrolled to the end") << 600.0 << 400.0 << 1000.0 << 20 << 20;
    // 425 / 50 is 8.5 and is rounded down to 8.
    QTest::newRow("half a row is not counted") << 0.0 << 425.0 << 1000.0 << 20 << 8;
    // There is room for 600 / 50 = 12 rows, but the count is limited to the 7 that are loaded.
    QTest::newRow("all 7 fit") << 0.0 << 600.0 << 350.0 << 7 << 7;
    // In the overshoot the sum gives (650 + 400) / 50 = 21, one more than there are rows, so it is
    // capped at 20.
    QTest::newRow("past the end: capped") << 650.0 << 400.0 << 1000.0 << 20 << 20;
    // A list pulled down has a negative position: (-100 + 400) / 50 = 6 rows are left in view.
    QTest::newRow("pulled down from the top") << -100.0 << 400.0 << 1000.0 << 20 << 6;
    // With no records there is no row height to divide by, and the result must be 0.
    QTest::newRow("no records") << 0.0 << 400.0 << 0.0 << 0 << 0;
    QTest::newRow("no height") << 0.0 << 0.0 << 1000.0 << 20 << 0;
    // Pulled down by more than the view's height the sum is negative, -500 + 400, and the result
    // must be 0 and not a negative count.
    QTest::newRow("pulled far") << -500.0 << 400.0 << 1000.0 << 20 << 0;
}

void TestShellHome::countToast()
{
    QFETCH(qreal, position);
    QFETCH(qreal, visible);
    QFETCH(qreal, content);
    QFETCH(int, loaded);
    QFETCH(int, shown);
    // The function works on plain numbers and needs no screen, so the edge cases run without a
    // server.
    QCOMPARE(HomeView::recordsInView(position, visible, content, loaded), shown);
}

void TestShellHome::countToastAfterData()
{
    Home h(QStringLiteral("6.1"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    OdooList* list = h.view->list();
    // The expected number is worked out from the list's real geometry, because row heights depend
    // on fonts and screen units. The check after it makes sure that the list is longer than the
    // view, so the toast has something to tell.
    const int inView = HomeView::recordsInView(list->verticalPosition(), list->visibleHeight(), list->contentHeight(),
                                               list->count());
    QVERIFY(inView > 0 && inView < 20);
    QCOMPARE(platform::Toast::currentText(), QStringLiteral("%1 of 54 records").arg(inView));

    // Scrolling updates it.
    platform::Toast::hide();
    springBackAtEnd(list);
    QVERIFY(h.waitForList());
    // The number in front is left open, since the position has changed and a second page may have
    // been added; the total stays 54.
    QVERIFY(platform::Toast::currentText().endsWith(QStringLiteral(" of 54 records")));

    // Nor does a list that is not on screen.
    h.view->setCurrentState(QStringLiteral("home"));
    platform::Toast::hide();
    h.view->oeDataset()->refresh();
    QVERIFY(h.waitForList());
    QVERIFY(!platform::Toast::isShowing());

    // A list without records shows no count.
    platform::Toast::hide();
    // No record has the id -1, so this query gives an empty list in a regular reply.
    h.shell.app().pushPendingMenuAction(queued(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"},
                                                           {"name", "Nobody"},
                                                           {"domain", QJsonArray{QJsonArray{"id", "=", -1}}}}));
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    QCOMPARE(h.view->oeDataset()->length(), 0u);
    QVERIFY(!platform::Toast::isShowing());
}

// Reaching the end of the list by the wheel, the keys or the scroll bar
// reads the next page, as a drag past the end does; page after page until
// the server's count is loaded, then nothing more.
void TestShellHome::pagingWithoutDragging_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("wheel") << QStringLiteral("wheel");
    QTest::newRow("End key") << QStringLiteral("End");
    QTest::newRow("Page Down key") << QStringLiteral("PageDown");
    QTest::newRow("Down key") << QStringLiteral("Down");
    QTest::newRow("scroll bar") << QStringLiteral("bar");
}

void TestShellHome::pagingWithoutDragging()
{
    QFETCH(QString, how);
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    OdooList* list = h.view->list();
    QScrollBar* bar = list->verticalScrollBar();
    const int total = int(h.view->oeDataset()->length());
    // Three pages or more are needed: with two, a client that loads a single further page and
    // stops would pass.
    QVERIFY2(total > 40, "the demo server holds more than two pages of orders");
    QCOMPARE(list->count(), 20);
    // The view shows its scroll bar when it next lays itself out.
    QTRY_VERIFY(bar->isVisible());
    // Remembered so that the offsets collected at the end begin with the read of the first page.
    const int firstReads = int(readsOf(h.shell, QStringLiteral("sale.order")).size());

    // One user action of the chosen kind, followed by a wait, so that a page it asked for is
    // loaded before the next action.
    const auto step = [&] {
        if (how == QLatin1String("wheel")) {
            const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
            // An angle of -120 is one notch of a common mouse wheel towards the user, which
            // scrolls down. It is sent to the viewport, which is where scroll areas receive wheel
            // events.
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->viewport(), &wheel);
        } else if (how == QLatin1String("bar")) {
            // A click on the groove under the handle pages down.
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 2));
        } else {
            const Qt::Key key = how == QLatin1String("End")        ? Qt::Key_End
                                : how == QLatin1String("PageDown") ? Qt::Key_PageDown
                                                                   : Qt::Key_Down;
            QTest::keyClick(list, key);
        }
        // Inside the lambda a failure returns from the lambda and not from the test; it is still
        // recorded, and the loops around it are bounded.
        QVERIFY(h.waitForList());
    };
    // For 54 orders this gives the offsets 0, 20 and 40.
    QList<int> expected{0};
    for (int offset = 20; offset < total; offset += 20)
        expected << offset;
    // Steps until every page is there, and as many again: a user keeps
    // going at the end.
    for (int i = 0; i < 400 && list->count() < total; ++i)
        step();
    QCOMPARE(list->count(), total);
    for (int i = 0; i < 10; ++i)
        step();
    QList<int> offsets;
    const QList<FakeRequestLogEntry> reads = readsOf(h.shell, QStringLiteral("sale.order"));
    // Starting one before firstReads takes in the last read made before the stepping, whose offset
    // is 0.
    for (qsizetype i = firstReads - 1; i < reads.size(); ++i)
        offsets << reads.at(i).params.value("offset").toInt();
    // Equal lists mean that no page was skipped, read twice or asked for beyond the last one.
    QCOMPARE(offsets, expected);
    // The last record of the dataset stands in the last row, so the pages were appended in order.
    QCOMPARE(rowOf(list, jsonv::toText(jsonv::get(h.view->oeDataset()->records().last(), "name"))), total - 1);
}

// A slow pull against a server that answers at once: one read of the
// first page, and the bar says what the pull does while it runs.
void TestShellHome::slowPullRefreshesOnce()
{
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    OdooList* list = h.view->list();
    HSwipeRefresh* bar = h.view->swipeRefresh();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QString());
    const int before = int(readsOf(h.shell, QStringLiteral("sale.order")).size());

    QScroller* scroller = QScroller::scroller(list->viewport());
    // The scroller derives speed from the times it is handed, so the test keeps its own clock in
    // milliseconds; the starting value does not matter, just the differences.
    qint64 t = 1000;
    QPointF point(list->viewport()->width() / 2.0, 20);
    scroller->handleInput(QScroller::InputPress, point, t);
    QStringList texts;
    qreal deepest = 0;
    bool textFits = true;
    // The texts change and are gone again while the pull runs, so they are recorded as they come.
    // The size is checked in the same moment, and a single text that does not fit leaves textFits
    // false for good.
    QObject::connect(bar, &HSwipeRefresh::textChanged, list, [&] {
        const QString text = bar->text();
        texts << text;
        const QLabel* stat = bar->stat();
        const QFontMetrics metrics(stat->font());
        textFits = textFits && stat->isVisible() && stat->height() >= metrics.height()
            && stat->width() >= metrics.horizontalAdvance(text);
    });
    // About a second of pulling, a few pixels a frame; the reply comes
    // back while the list is still pulled down.
    for (int i = 0; i < 70; ++i) {
        point.ry() += 6;
        t += 16;
        scroller->handleInput(QScroller::InputMove, point, t);
        QTest::qWait(16);
        // Pulling down from the top makes the position negative, so the smallest value is the
        // deepest pull.
        deepest = qMin(deepest, list->verticalPosition());
    }
    // The pull must reach a quarter of the view's height, 100 for a view of 400; a shallower one
    // would make the checks on the refresh below meaningless.
    QVERIFY2(-deepest >= list->visibleHeight() / 4, qPrintable(QString::number(deepest)));
    scroller->handleInput(QScroller::InputRelease, point, t + 16);
    // After the release the list springs back by an animation, and the final position and text are
    // settled when the scroller is inactive.
    QTRY_COMPARE_WITH_TIMEOUT(scroller->state(), QScroller::Inactive, 5000);
    QVERIFY(h.waitForList());

    const QList<FakeRequestLogEntry> reads = readsOf(h.shell, QStringLiteral("sale.order"));
    // Exactly one more read, although the list was still held down when the reply came.
    QCOMPARE(reads.size(), before + 1);
    QCOMPARE(reads.last().params.value("offset").toInt(), 0);
    QVERIFY2(texts.contains(QStringLiteral("Pull down to refresh")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Refreshing\u2026")), qPrintable(texts.join('|')));
    QVERIFY(textFits);
    QCOMPARE(texts.last(), QString());
    QCOMPARE(list->verticalPosition(), 0);
    QCOMPARE(bar->text(), QString());
}

void TestShellHome::newButtonWhereTheActionCreates_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<bool>("shown");
    const QStringList quotations{"Sales", "Sales", "Quotations"};
    const QStringList analysis{"Sales", "Reporting", "Sales Analysis"};
    // Three versions with three menus each make nine rows; the version is part of the row name so
    // that a failure shows which server mode it belongs to.
    for (const char* v : {"6.1", "7.0", "8.0"}) {
        const QString version = QString::fromLatin1(v);
        QTest::addRow("%s orders", v) << version << salesOrders << true;
        QTest::addRow("%s quotations", v) << version << quotations << true;
        // An action with a list and no form.
        QTest::addRow("%s analysis", v) << version << analysis << false;
    }
}

void TestShellHome::newButtonWhereTheActionCreates()
{
    QFETCH(QString, version);
    QFETCH(QStringList, menu);
    QFETCH(bool, shown);
    Home h(version);
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(menu));
    QCOMPARE(h.view->currentState(), QStringLiteral("tree"));
    QCOMPARE(h.view->titleLabel()->text(), menu.last());
    // What the server's action says, read from the store.
    const QString mode = h.shell.server().store().action(h.view->drawer()->currentAction()["id"].toInt())
                             .value("view_mode").toString();
    // The mode is a list separated by commas; "tree,form" contains a form and "tree" does not.
    QCOMPARE(mode.split(',').contains("form"), shown);
    QCOMPARE(!h.view->newBtn()->isHidden(), shown);
    // A hidden button must also be out of the action content, so both places are compared with the
    // same expectation.
    QCOMPARE(h.view->actionContent().contains(h.view->newBtn()), shown);
}

void TestShellHome::openRecord()
{
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    HomeView* home = h.view;
    const int before = h.shell.navigator()->length();

    // No record form (taken out for this): a tap pushes nothing.
    platform::ClassRegistry::instance().unregisterClass(QStringLiteral("co.velmarik.views::FormView"));
    struct Restore
    {
        ~Restore() { registerRecordFormClasses(); }
    } restore;
    home->list()->rendererAt(2)->click();
    settle();
    QCOMPARE(h.shell.navigator()->length(), before);
    home->newBtn()->click();
    QCOMPARE(h.shell.navigator()->length(), before);

    // With one: [model, record, context], and Main's context is the list's.
    ScopedScreen form("co.velmarik.views::FormView");
    // Emptied beforehand, so that the value found after the tap was put there by the tap.
    h.shell.app().setDefault_context(QJsonValue());
    home->list()->rendererAt(2)->click();
    // The tap on a row opens the form with a delay, so the stack has not grown yet; settling lets
    // it happen.
    QCOMPARE(h.shell.navigator()->length(), before);
    settle();
    h.shell.navigator()->finishTransition();
    QCOMPARE(h.shell.navigator()->length(), before + 1);
    const QJsonArray data = h.shell.navigator()->activeView()->data().toJsonArray();
    QCOMPARE(data.size(), 3);
    QCOMPARE(data.at(0).toString(), QStringLiteral("sale.order"));
    // The form gets the whole record as the list holds it, not just its id.
    QCOMPARE(data.at(1), home->oeDataset()->records().at(2));
    QCOMPARE(data.at(2).toObject(), (QJsonObject{{"show_address", 1}}));
    QCOMPARE(h.shell.app().default_context(), data.at(2));
    h.shell.navigator()->popView();
    h.shell.navigator()->finishTransition();

    // The new button, at once: [model, no record, the list's context].
    home->newBtn()->setVisible(true);
    home->newBtn()->click();
    h.shell.navigator()->finishTransition();
    // false stands in the place of the record and tells the form to start a new one.
    QCOMPARE(h.shell.navigator()->activeView()->data().toJsonArray(),
             (QJsonArray{"sale.order", false, QJsonObject{{"show_address", 1}}}));
}

void TestShellHome::dirtyFlagReRead()
{
    Home h(QStringLiteral("6.1"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    HomeView* home = h.view;
    // A second page is loaded first, so that a return to the first page shows as 40 rows becoming
    // 20.
    springBackAtEnd(home->list());
    QVERIFY(h.waitForList());
    QCOMPARE(home->list()->count(), 40);

    // Not dirty: coming back reads nothing.
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    // The two reads are the two pages from before; the return added none.
    QCOMPARE(readsOf(h.shell, QStringLiteral("sale.order")).size(), 2);

    // Dirty: the first page of the same query again; the reply clears the flag.
    h.shell.app().setIsDataDirty(true);
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    const auto reads = readsOf(h.shell, QStringLiteral("sale.order"));
    QCOMPARE(reads.size(), 3);
    QCOMPARE(reads.last().params.value("offset").toInt(), 0);
    // Domain, context and fields must all match the first read, so the refresh repeats the query
    // and changes just the offset.
    QCOMPARE(reads.last().params.value("domain"), reads.first().params.value("domain"));
    QCOMPARE(reads.last().params.value("context"), reads.first().params.value("context"));
    QCOMPARE(reads.last().params.value("fields"), reads.first().params.value("fields"));
    QCOMPARE(home->list()->count(), 20);
    QVERIFY(!h.shell.app().isDataDirty());
}

void TestShellHome::pendingActions()
{
    QFETCH(QString, version);
    Home h(version);
    REQUIRE_HOME(h);
    // This action has help set to false, the server's way of saying empty, and no context; both
    // must come out empty after the orders action that had them.
    const QJsonObject partners{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"name", "Customers (queued)"},
                               {"help", false}, {"domain", QJsonArray{QJsonArray{"customer", "=", true}}}};
    // No domain is given, so this lists every order, and its context differs from the menu's so
    // that it can be recognised in the requests.
    const QJsonObject orders{{"type", "ir.actions.act_window"}, {"res_model", "sale.order"}, {"name", "Orders (queued)"},
                             {"help", "<p>Orders <b>here</b></p>"}, {"context", QJsonObject{{"queued", 1}}}};
    h.shell.app().pushPendingMenuAction(queued(partners));
    h.shell.app().pushPendingMenuAction(queued(orders));

    // The last queued first, the other at the next activation.
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    // One activation takes one entry, so the partners action is still waiting.
    QCOMPARE(h.shell.app().pendingMenuActions().size(), 1);
    QCOMPARE(h.view->currentState(), QStringLiteral("tree"));
    QCOMPARE(h.drawer()->currentTitle(), QStringLiteral("Orders (queued)"));
    QCOMPARE(h.view->titleLabel()->text(), QStringLiteral("Orders (queued)"));
    QCOMPARE(h.view->helpString(), QStringLiteral("<p>Orders <b>here</b></p>"));
    // The queued action names no form among its views, so there is no New button.
    QVERIFY(h.view->newBtn()->isHidden());
    // The list view in the 6.1 form's arguments on every version.
    const bool v61 = version == u"6.1";
    const auto loads = h.shell.requests(v61 ? QStringLiteral("/web/listview/load") : QStringLiteral("/web/dataset/call_kw"));
    QCOMPARE(loads.size(), 1);
    QCOMPARE(loads.last().params.value("model").toString(), QStringLiteral("sale.order"));
    QCOMPARE(loads.last().params.value("context").toObject(), (QJsonObject{{"queued", 1}}));
    auto reads = readsOf(h.shell, QStringLiteral("sale.order"));
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.last().params.value("context").toObject(), readContext(h.shell, version, QJsonObject{{"queued", 1}}));
    // Without a domain all 62 orders count; the menu's domain leaves 54 of them.
    QCOMPARE(h.view->oeDataset()->length(), 62u);

    coverAndReturn(h);
    QVERIFY(h.waitForList());
    QVERIFY(h.shell.app().pendingMenuActions().isEmpty());
    QCOMPARE(h.drawer()->currentTitle(), QStringLiteral("Customers (queued)"));
    // A help of false must give an empty text, and not the word "false" or the orders' help from
    // before.
    QCOMPARE(h.view->helpString(), QString());
    reads = readsOf(h.shell, QStringLiteral("res.partner"));
    QCOMPARE(reads.size(), 1);
    QCOMPARE(reads.last().params.value("domain").toArray(), (QJsonArray{QJsonArray{"customer", "=", true}}));
    // The action had no context: the orders' context stays with the orders.
    QCOMPARE(reads.last().params.value("context").toObject(), readContext(h.shell, version, QJsonObject()));

    // Entries that hold no window action are taken off and change nothing.
    h.shell.app().pushPendingMenuAction(QJsonObject{{"result", false}});
    h.shell.app().pushPendingMenuAction(queued(QJsonObject{{"type", "ir.actions.act_window_close"}}));
    coverAndReturn(h);
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    QVERIFY(h.shell.app().pendingMenuActions().isEmpty());
    QCOMPARE(h.drawer()->currentTitle(), QStringLiteral("Customers (queued)"));
    QCOMPARE(readsOf(h.shell, QStringLiteral("res.partner")).size(), 1);
}

void TestShellHome::emptyPlaceholder()
{
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    EmptyListIndicator* empty = h.view->emptyDataIndicator();
    QVERIFY(h.chooseLeaf(salesOrders));
    // With records in the list the placeholder stays hidden; it takes a reply with none to bring
    // it up.
    QVERIFY(empty->isHidden());
    h.shell.app().pushPendingMenuAction(queued(QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"},
                                                           {"name", "Nobody"}, {"help", "<p>Click to <b>add</b> one.</p>"},
                                                           {"domain", QJsonArray{QJsonArray{"id", "=", -1}}}}));
    coverAndReturn(h);
    QVERIFY(h.waitForList());
    QVERIFY(!empty->isHidden());
    QCOMPARE(empty->oeObjectName(), QStringLiteral("Nobody"));
    // The help arrives as HTML and is shown as plain text, so the tags are gone and the words
    // between them stay.
    QCOMPARE(empty->helpDisplay()->text(), QStringLiteral("Click to add one."));
    QVERIFY(empty->nothingLabel()->text().contains(QStringLiteral("Nobody")));
    // Not in "home".
    h.view->setCurrentState(QStringLiteral("home"));
    QVERIFY(empty->isHidden());

    // Paragraphs become lines with a single break between them, however many line breaks the
    // source has, and entities such as &amp; are decoded.
    QCOMPARE(EmptyListIndicator::plainHelp(QStringLiteral("<p>One</p>\n\n<p>Two &amp; <i>three</i></p>")),
             QStringLiteral("One\nTwo & three"));
    QCOMPARE(EmptyListIndicator::plainHelp(QString()), QString());
}

void TestShellHome::failuresAreToasted()
{
    Home h(QStringLiteral("8.0"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    // A copy of the rows is kept to show that a failed refresh leaves them as they were.
    const QJsonArray shown = h.view->oeDataset()->records();

    // List data: the status in a long toast; the list stays.
    FakeOdooServer& server = h.shell.server();
    // The server answers with its own kind of error, an exception inside a regular reply, and not
    // with a broken connection; the text of the exception is what the user must see.
    server.setRouteHandler(QStringLiteral("/web/dataset/search_read"), [&server](const FakeHttpRequest& r) {
        return server.errorReply(r, FakeFault::exceptOsv("Access Error", "Not for you"));
    });
    h.view->oeDataset()->refresh();
    QVERIFY(h.waitForList());
    QVERIFY(platform::Toast::currentText().contains(QStringLiteral("Not for you")));
    QCOMPARE(h.view->oeDataset()->records(), shown);
    QCOMPARE(h.view->currentState(), QStringLiteral("tree"));
    // List reads work again from here, so in the next part a missing read can only be due to the
    // view load.
    server.clearRouteHandler(QStringLiteral("/web/dataset/search_read"));

    // The list view: the same, and no list read follows.
    platform::Toast::hide();
    // On 8.0 the view is loaded through this route, and that has to succeed before any rows are
    // asked for.
    server.setRouteHandler(QStringLiteral("/web/dataset/call_kw"), [&server](const FakeHttpRequest& r) {
        return server.errorReply(r, FakeFault::exceptOsv("Invalid", "No such view"));
    });
    const int readsBefore = int(readsOf(h.shell, QStringLiteral("sale.order")).size());
    // chooseLeaf still answers true, because it waits for quiet and not for success.
    QVERIFY(h.chooseLeaf({"Sales", "Sales", "Quotations"}));
    QVERIFY(platform::Toast::currentText().contains(QStringLiteral("No such view")));
    QCOMPARE(int(readsOf(h.shell, QStringLiteral("sale.order")).size()), readsBefore);
    // The rows of the earlier list are still there, as nothing came to replace them.
    QCOMPARE(h.view->list()->count(), 20);
}

void TestShellHome::backKey()
{
    Home h(QStringLiteral("6.1"));
    REQUIRE_HOME(h);
    QVERIFY(h.chooseLeaf(salesOrders));
    // The key goes to the window, as a real key press would, and the navigator's active screen
    // deals with it.
    QTest::keyClick(&h.shell.window, Qt::Key_Escape);
    QCOMPARE(h.view->currentState(), QStringLiteral("home"));
    QCOMPARE(h.drawer()->currentTitle(), QString());
    // The same screen is still active: this press changed its state and popped nothing.
    QCOMPARE(h.shell.navigator()->activeView(), h.view);
    QVERIFY(!h.view->homePanel()->isHidden());

    // In "home" the key leaves for the sign-in screen.
    QTest::keyClick(&h.shell.window, Qt::Key_Escape);
    h.shell.navigator()->finishTransition();
    // In these tests the bottom of the stack is the shell's FirstScreen, which takes the place
    // that LoginView has in the running application.
    QVERIFY(dynamic_cast<FirstScreen*>(h.shell.navigator()->activeView()));
}

void TestShellHome::signOut()
{
    // The sign-out button leaves for the sign-in screen without a request.
    Home again(QStringLiteral("8.0"));
    REQUIRE_HOME(again);
    // The log is emptied after the start-up requests, so whatever it holds at the end was caused
    // by signing out.
    again.shell.server().clearLog();
    again.view->logoutBtn()->click();
    again.shell.navigator()->finishTransition();
    QVERIFY(dynamic_cast<FirstScreen*>(again.shell.navigator()->activeView()));
    settle();
    // A request sent in the background would reach the server a little later, so 50 ms are allowed
    // for it before the log is judged.
    QTest::qWait(50);
    QVERIFY(again.shell.server().requestLog().isEmpty());
}

void TestShellHome::buttonsWithoutScreens()
{
    // The chart menu, the task apps and the map are not built: their buttons
    // push nothing and nothing breaks. (The chart menu is taken out for this.)
    const QString chartMenu = QStringLiteral("co.velmarik.views::ChartAnalyticsView");
    // Taken out before the home screen is made, and put back by the Restore object, which is
    // declared before h and so destroyed after it.
    platform::ClassRegistry::instance().unregisterClass(chartMenu);
    struct Restore
    {
        QString name;
        ~Restore() { platform::ClassRegistry::instance().registerClass(name, platform::factoryOf<ChartAnalyticsView>()); }
    } restore{chartMenu};
    Home h(QStringLiteral("6.1"));
    REQUIRE_HOME(h);
    for (const char* name : {"co.velmarik.views::ChartAnalyticsView", "co.velmarik.views::CustomAppsView",
                             "views.apps.MapView"})
        platform::ClassRegistry::instance().unregisterClass(QString::fromLatin1(name));
    for (BaseButton* button : {h.view->chartBtn(), h.view->appBtn(), h.view->mapBtn()}) {
        button->click();
        settle();
        h.shell.navigator()->finishTransition();
        // The stack holds two screens, the first one and the home screen.
        QCOMPARE(h.shell.navigator()->length(), 2);
        QCOMPARE(h.shell.navigator()->activeView(), h.view);
    }
    // Registered, the map button pushes the partner map with no data.
    ScopedScreen map("views.apps.MapView");
    h.view->mapBtn()->click();
    h.shell.navigator()->finishTransition();
    QCOMPARE(h.shell.navigator()->length(), 3);
    // An invalid QVariant means that no data was passed, which is different from passing an empty
    // list.
    QVERIFY(!h.shell.navigator()->activeView()->data().isValid());
}

void TestShellHome::drawerSkin()
{
    // There is no shell here to register the classes, and the drawer needs its skin class to be
    // known when it is made.
    platform::registerAllClasses();
    // Without animations a state change is complete when setCurrentState() returns, so the colours
    // and opacities can be read straight away.
    platform::Animations::setEnabled(false);
    NavigationDrawer drawer;
    auto* skin = qobject_cast<NavigationDrawerSkin*>(drawer.skin());
    QVERIFY(skin);
    QVERIFY(skin->part(QStringLiteral("contentGroup")));
    QVERIFY(!skin->part(QStringLiteral("arrow")));
    QCOMPARE(skin->currentState(), QStringLiteral("closed"));
    // A closed drawer paints no background, which the skin expresses by an invalid colour.
    QVERIFY(!skin->backgroundFill().isValid());

    drawer.setBackgroundColor(QColor(10, 20, 30));
    drawer.setBackgroundAlpha(0.5);
    // The new colour is looked at after a change to an open state, since a closed skin has no fill
    // to show it in.
    QVERIFY(skin->setCurrentState(QStringLiteral("normal")));
    // rgb() leaves the transparency out, so the colour is compared here and the alpha by itself on
    // the next line.
    QCOMPARE(skin->backgroundFill().rgb(), QColor(10, 20, 30).rgb());
    // Colours store alpha as an integer, so 0.5 does not come back exactly; rounded to whole
    // percent it is 50.
    QCOMPARE(qRound(skin->backgroundFill().alphaF() * 100), 50);
    QCOMPARE(skin->skinOpacity(), 1.0);
    QVERIFY(skin->setCurrentState(QStringLiteral("disabled")));
    QCOMPARE(skin->skinOpacity(), 0.5);
    QVERIFY(skin->isChromeVisible());
    QVERIFY(skin->setCurrentState(QStringLiteral("disabledAndClosed")));
    QVERIFY(!skin->isChromeVisible());
    QVERIFY(!skin->backgroundFill().isValid());
    // An invalid colour stands for no background, so even the open state has nothing to fill.
    drawer.setBackgroundColor(QColor());
    QVERIFY(skin->setCurrentState(QStringLiteral("normal")));
    QVERIFY(!skin->backgroundFill().isValid());

    // Opening and closing fade the chrome; enabling does not.
    platform::Animations::setEnabled(true);
    // The skin was last in "normal", so this is a real closing; the fade has to be finished by
    // hand before the chrome counts as invisible.
    QVERIFY(skin->setCurrentState(QStringLiteral("closed")));
    QVERIFY(skin->isTransitionRunning());
    skin->finishTransition();
    QVERIFY(!skin->isChromeVisible());
    // Both states are closed and differ in being enabled, so there is nothing to fade. The step
    // after it goes from closed to open while disabled, and that one does run a transition.
    QVERIFY(skin->setCurrentState(QStringLiteral("disabledAndClosed")));
    QVERIFY(!skin->isTransitionRunning());
    QVERIFY(skin->setCurrentState(QStringLiteral("disabled")));
    QVERIFY(skin->isTransitionRunning());
    skin->finishTransition();
    QVERIFY(skin->isChromeVisible());
}

QTEST_MAIN(TestShellHome)
#include "tst_shell_home.moc"
