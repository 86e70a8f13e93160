// The navigation drawer and the menu screen base, driven offscreen against
// the demo server in 6.1, 7.0 and 8.0 mode.

#include "ScreenChecks.h"
#include "ShellHomeTestSupport.h"

#include "FakeFault.h"
#include "PlatformFixtures.h"
#include "components/NavigationDrawer.h"
#include "components/OdooMenuView.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "icons/light/right237.h"
#include "odoo/OdooConnection.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "odoo/services/menu/OdooMenuAction.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "platform/ClassRegistry.h"
#include "platform/Units.h"
#include "views/ChartAnalyticsView.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace shelltest;
using testsupport::waitIdle;

namespace {

// A menu screen that counts the lists it is asked to show.
class ProbeMenuView : public OdooMenuView
{
public:
    using OdooMenuView::OdooMenuView;
    // The screen's loadView() stands in for fetching a list, so this number tells how often the
    // drawer's choice of a menu reached the screen.
    int loads = 0;

protected:
    void loadView() override { ++loads; }
};

// Stands for a chart menu screen that is not built yet.
class ProbeScreen : public platform::View
{
public:
    using platform::View::View;
};

// The menu screen on top of the first screen, with its drawer's user
// requests answered and the demo menu tree handed over.
struct MenuScreen
{
    // Works in a fixed order: push the screen, load the menu tree, wait for the drawer's own user
    // and employee requests, hand over the tree, then clear the log. Tests can therefore count
    // requests from zero.
    explicit MenuScreen(const QString& version)
        : shell(version)
    {
        // Leaves view and loader null when the fixture failed. A constructor cannot end the test,
        // so REQUIRE_SCREEN reports the error in the test body.
        if (!shell.erp.error().isEmpty())
            return;
        view = shell.push<ProbeMenuView>();
        loader = new OdooMenuLoader(view);
        // The spy must exist before getMenu() so that it cannot miss the result. The outcome of
        // the wait is not checked here; a tree that did not arrive shows up as an empty menuAC()
        // in REQUIRE_SCREEN.
        QSignalSpy arrived(loader, &OdooMenuLoader::menuResult);
        loader->getMenu();
        arrived.wait(10000);
        waitIdle(*loader);
        // Without these two waits a late user or employee reply could fall into the test's own
        // steps, and its request could be counted there.
        waitIdle(*drawer()->oeUserInfo());
        waitIdle(*drawer()->oeEmployeeInfo());
        view->setMenuLoader(loader);
        shell.server().clearLog();
    }

    NavigationDrawer* drawer() const { return view->drawer(); }
    ItemList* list() const { return drawer()->menuList(); }

    // Opens the drawer as the menu button does and lets its first frames run.
    void open()
    {
        view->navBtn()->click();
        settle();
    }

    // Owns the application, the window and the fake server. It is the first member, so it is built
    // before the others; view and loader are plain pointers that this struct does not delete.
    ShellApp shell;
    ProbeMenuView* view = nullptr;
    OdooMenuLoader* loader = nullptr;
};

// A macro and not a function, because QVERIFY leaves the function it stands in: written out in the
// test body, a failure ends the test before a null view is used. The server error is checked first
// since it explains the other two.
#define REQUIRE_SCREEN(s)                                                                                         \
    do {                                                                                                          \
        QVERIFY2((s).shell.erp.error().isEmpty(), qPrintable((s).shell.erp.error()));                            \
        QVERIFY((s).view);                                                                                        \
        QVERIFY(!(s).loader->menuAC().isEmpty());                                                                 \
    } while (false)

} // namespace

class TestShellDrawer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userHeader_data() { testsupport::addVersionRows(); }
    void userHeader();
    void userHeaderGuards_data();
    void userHeaderGuards();
    void levels_data() { testsupport::addVersionRows(); }
    void levels();
    void breadcrumbsThreeLevelsDown();
    void search();
    void searchResultsDrillDown();
    void leafAction_data() { testsupport::addVersionRows(); }
    void leafAction();
    void leafWithTwoTriples();
    void leafFailures_data();
    void leafFailures();
    void actionContextThatIsNoLiteral();
    void buttonsWithoutScreens();
    void chartButtonPushesTwoFramesLater();
    void homeButtonAndSignOut();
    void openings();
    void fitsItsButtons_data();
    void fitsItsButtons();
    void tabletTest_data();
    void tabletTest();
    void activationReloadsConnection();
    void rootIconsArriveLater();
    void iosTopSpace();
    void buttonBarIcon();
};

void TestShellDrawer::userHeader()
{
    QFETCH(QString, version);
    ShellApp shell(version);
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    auto* view = shell.push<ProbeMenuView>();
    NavigationDrawer* nd = view->drawer();

    // Asked for at creation: the user record and the employee photo.
    QVERIFY(waitIdle(*nd->oeUserInfo()));
    QVERIFY(waitIdle(*nd->oeEmployeeInfo()));
    const bool v61 = version == u"6.1";
    // The user record comes by another route on 6.1, while the employee record comes through
    // search_read on each version. On 7.0 and 8.0 both requests therefore land in the same log,
    // which is why the employee's is picked out by its model below.
    const auto users = shell.requests(v61 ? QStringLiteral("/web/dataset/get") : QStringLiteral("/web/dataset/search_read"));
    QVERIFY(!users.isEmpty());
    QCOMPARE(users.first().params.value("model").toString(), QStringLiteral("res.users"));
    const auto employees = shell.requests(QStringLiteral("/web/dataset/search_read"));
    QJsonObject photo;
    for (const auto& entry : employees) {
        if (entry.params.value("model").toString() == u"hr.employee")
            photo = entry.params;
    }
    // The picture field has a different name on 6.1, and asking for the wrong one would leave the
    // header without a photo.
    QCOMPARE(photo.value("fields").toArray(), QJsonArray{v61 ? QStringLiteral("photo") : QStringLiteral("image_small")});
    QCOMPARE(photo.value("domain").toArray(),
             (QJsonArray{QJsonArray{QStringLiteral("login"), QStringLiteral("="), QStringLiteral("demo")}}));
    QCOMPARE(photo.value("limit").toInt(), 1);

    // The labels follow at the next opening.
    QVERIFY(nd->userLabel()->text().isEmpty());
    view->navBtn()->click();
    settle();
    QVERIFY(nd->isOpen());
    QCOMPARE(nd->companyLabel()->text(), QStringLiteral("Alder & Finch Trading"));
    // From 7.0 on the label is the user's name followed by "@", the host, "/" and the database
    // name; 6.1 shows the name alone.
    const QString expected = v61 ? QStringLiteral("Demo User")
                                 : QStringLiteral("Demo User@127.0.0.1/") + shell.server().databaseName();
    QCOMPARE(nd->userLabel()->text(), expected);
    // The photo may be shown after the labels, so this check retries where the label checks
    // compare at once.
    QTRY_VERIFY(!nd->photoDisplay()->isHidden());
    QVERIFY(!nd->photoDisplay()->pixmap().isNull());
}

void TestShellDrawer::userHeaderGuards_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QJsonValue>("company");
    QTest::addColumn<QJsonValue>("alias");
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QString>("companyText");
    // A many2one value is normally a pair of id and name: [1, "Co"] gives "Co", while false and
    // the bare id 3 give an empty label. For the user label on 8.0, the name "Ann" stands in when
    // the alias is false, and the pair [1, "ann"] gives "ann@".
    QTest::newRow("6.1 no company") << "6.1" << QJsonValue(false) << QJsonValue(false) << "Ann" << "";
    QTest::newRow("6.1 company as bare id") << "6.1" << QJsonValue(3) << QJsonValue(false) << "Ann" << "";
    QTest::newRow("8.0 no alias") << "8.0" << QJsonValue(QJsonArray{1, "Co"}) << QJsonValue(false) << "Ann@" << "Co";
    QTest::newRow("8.0 alias pair") << "8.0" << QJsonValue(false) << QJsonValue(QJsonArray{1, "ann"}) << "ann@" << "";
}

void TestShellDrawer::userHeaderGuards()
{
    // A user record whose many2one values are false or malformed fills the
    // labels with what there is.
    QFETCH(QString, version);
    QFETCH(QJsonValue, company);
    QFETCH(QJsonValue, alias);
    QFETCH(QString, userText);
    QFETCH(QString, companyText);
    ShellApp shell(version);
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    const QJsonObject user{{"id", 1}, {"name", "Ann"}, {"company_id", company}, {"alias_user_id", alias}};
    const bool v61 = version == u"6.1";
    if (v61) {
        // On 6.1 the record goes out by its own route as a plain list, and search_read, which then
        // serves the employee request, is given an empty result.
        shell.server().setRouteHandler(QStringLiteral("/web/dataset/get"), [user](const FakeHttpRequest& r) {
            return rpcResult(r, QJsonArray{user});
        });
        shell.server().setRouteHandler(QStringLiteral("/web/dataset/search_read"), [](const FakeHttpRequest& r) {
            return rpcResult(r, QJsonObject{{"ids", QJsonArray()}, {"length", 0}, {"records", QJsonArray()}});
        });
    } else {
        // This one route answers both requests on 8.0, so the employee request receives the user
        // record as well. That record has no picture field, which gives the case of a reply
        // without a photo.
        shell.server().setRouteHandler(QStringLiteral("/web/dataset/search_read"), [user](const FakeHttpRequest& r) {
            return rpcResult(r, QJsonObject{{"length", 1}, {"records", QJsonArray{user}}});
        });
    }
    auto* view = shell.push<ProbeMenuView>();
    NavigationDrawer* nd = view->drawer();
    QVERIFY(waitIdle(*nd->oeUserInfo()));
    QVERIFY(waitIdle(*nd->oeEmployeeInfo()));
    view->navBtn()->click();
    settle();
    // Compares the beginning alone, because on 8.0 the host and database name follow the "@".
    QVERIFY(nd->userLabel()->text().startsWith(userText));
    QCOMPARE(nd->companyLabel()->text(), companyText);
    // The employee reply held no picture: no photo.
    QVERIFY(nd->photoDisplay()->isHidden());
}

void TestShellDrawer::levels()
{
    QFETCH(QString, version);
    MenuScreen s(version);
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    s.open();

    QCOMPARE(namesOf(s.list()->dataProvider()),
             (QStringList{"Sales", "Purchases", "Warehouse", "Accounting", "Human Resources", "Tools", "Settings"}));
    QVERIFY(nd->menuTitle()->text().isEmpty());
    QVERIFY(nd->breadcrumbGroup()->isHidden());
    QVERIFY(nd->upBtn()->isHidden());

    QVERIFY(tapRow(s.list(), QStringLiteral("Sales")));
    settle();
    // The first entry carries the same name as its parent, so a name by itself does not tell on
    // which level the drawer stands.
    QCOMPARE(namesOf(s.list()->dataProvider()), (QStringList{"Sales", "Products", "Reporting", "Configuration"}));
    QCOMPARE(nd->currentTitle(), QStringLiteral("Sales"));
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Sales"));
    QVERIFY(nd->breadcrumbsLabel()->text().isEmpty());
    QVERIFY(!nd->breadcrumbGroup()->isHidden());
    QVERIFY(!nd->upBtn()->isHidden());
    // Both histories include the root, whose title is empty: one step down makes two entries, and
    // the last is the level being shown.
    QCOMPARE(nd->menuHistory().size(), 2);
    QCOMPARE(nd->menuTitleHistory(), (QStringList{"", "Sales"}));
    // The selection is cleared after a tap, so that no row of the new level starts out selected.
    QCOMPARE(s.list()->selectedIndex(), -1);
    QVERIFY(nd->isOpen());

    QVERIFY(tapRow(s.list(), QStringLiteral("Configuration")));
    settle();
    QCOMPARE(namesOf(s.list()->dataProvider()),
             (QStringList{"Shops", "Pricelists", "Product Categories", "Units of Measure", "Unit of Measure Categories"}));
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Configuration"));
    // The trail holds the levels above the current one, in capitals; the current level is the
    // title and is not repeated in it.
    QCOMPARE(nd->breadcrumbsLabel()->text(), QStringLiteral("SALES"));

    // Closing (a tap outside) keeps the level.
    QTest::mouseClick(s.shell.window.windowHandle(), Qt::LeftButton, {}, QPoint(340, 300));
    settle();
    QVERIFY(!nd->isOpen());
    s.open();
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Configuration"));
    QCOMPARE(namesOf(s.list()->dataProvider()).first(), QStringLiteral("Shops"));

    nd->upBtn()->click();
    settle();
    QCOMPARE(namesOf(s.list()->dataProvider()), (QStringList{"Sales", "Products", "Reporting", "Configuration"}));
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Sales"));
    nd->upBtn()->click();
    settle();
    // Going up to the root shows the loader's own list again, entry for entry, and not a shortened
    // or reordered copy.
    QCOMPARE(s.list()->dataProvider(), s.loader->menuAC());
    QVERIFY(nd->breadcrumbGroup()->isHidden());
    QVERIFY(nd->upBtn()->isHidden());
    // At the root the up button changes nothing.
    nd->upBtn()->click();
    settle();
    QCOMPARE(nd->menuHistory().size(), 1);

    // A different tree returns to its root; the same one changes nothing.
    QVERIFY(tapRow(s.list(), QStringLiteral("Tools")));
    settle();
    // Handing over the loader already in use must not throw the user back to the root: the history
    // keeps its two entries, root and Tools.
    nd->setMenuLoader(s.loader);
    QCOMPARE(nd->menuHistory().size(), 2);
    auto* other = new OdooMenuLoader(s.view);
    // The new loader has loaded nothing yet, so the drawer falls back to one level with an empty
    // title and an empty list, and does not go on showing the old tree.
    nd->setMenuLoader(other);
    QCOMPARE(nd->menuHistory().size(), 1);
    QCOMPARE(nd->menuTitleHistory(), QStringList{QString()});
    QVERIFY(s.list()->dataProvider().isEmpty());
}

void TestShellDrawer::breadcrumbsThreeLevelsDown()
{
    ShellApp shell(QStringLiteral("6.1"));
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    // The chain is built from the inside out, since each node takes its children when it is made:
    // Product Variants, Products, Configuration, Sales, and then the root that holds Sales.
    const QJsonObject products = menuNode(4, "Products", {menuNode(5, "Product Variants")});
    const QJsonObject configuration = menuNode(3, "Configuration", {products});
    const QJsonObject sales = menuNode(2, "Sales", {configuration});
    const QJsonObject root{{"id", false}, {"name", "root"}, {"children", QJsonArray{sales}}};
    shell.server().setRouteHandler(QStringLiteral("/web/menu/load"), [root](const FakeHttpRequest& r) {
        return rpcResult(r, QJsonObject{{"data", root}});
    });
    auto* view = shell.push<ProbeMenuView>();
    auto* loader = new OdooMenuLoader(view);
    QSignalSpy arrived(loader, &OdooMenuLoader::menuResult);
    loader->getMenu();
    QVERIFY(arrived.wait(10000));
    view->setMenuLoader(loader);
    view->navBtn()->click();
    settle();
    NavigationDrawer* nd = view->drawer();
    // Each tap needs the level before it to be on show, so the frames are let run between the
    // taps.
    for (const char* name : {"Sales", "Configuration", "Products"}) {
        QVERIFY(tapRow(nd->menuList(), QString::fromLatin1(name)));
        settle();
    }
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Products"));
    // Three levels down the trail has two names, because Products itself is the title. The history
    // has four entries, the root and the three levels.
    QCOMPARE(nd->breadcrumbsLabel()->text(), QStringLiteral("SALES | CONFIGURATION"));
    QCOMPARE(nd->menuHistory().size(), 4);
}

void TestShellDrawer::search()
{
    MenuScreen s(QStringLiteral("8.0"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    s.open();
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales")));
    settle();

    // Whatever the case, anywhere in the name, on every level; one frame later.
    QTest::keyClicks(nd->searchMenuInput(), QStringLiteral("oRdErS"));
    settle();
    // The drawer stands in Sales, yet the results also come from other branches, so the search
    // covers the whole tree. The "x" typed next makes the text "oRdErSx", which matches nothing
    // and empties the list.
    QCOMPARE(namesOf(s.list()->dataProvider()), (QStringList{"Sales Orders", "Purchase Orders", "Delivery Orders"}));
    QTest::keyClicks(nd->searchMenuInput(), QStringLiteral("x"));
    settle();
    QVERIFY(s.list()->dataProvider().isEmpty());

    // An empty text shows the roots at once; the level and title stay.
    nd->searchMenuInput()->clear();
    // No frame is run between clearing and comparing: an emptied text takes effect immediately,
    // unlike a typed one.
    QCOMPARE(s.list()->dataProvider(), s.loader->menuAC());
    QCOMPARE(nd->menuTitleHistory(), (QStringList{"", "Sales"}));
    QCOMPARE(nd->menuTitle()->text(), QStringLiteral("Sales"));

    // The clear button, one frame later.
    QTest::keyClicks(nd->searchMenuInput(), QStringLiteral("units"));
    settle();
    QCOMPARE(namesOf(s.list()->dataProvider()), (QStringList{"Units of Measure"}));
    nd->searchMenuBtn()->click();
    // The click alone leaves the text as it is; it is emptied in the next frame, and the list
    // follows at once.
    QCOMPARE(nd->searchMenuInput()->text(), QStringLiteral("units"));
    platform::runFrame();
    QVERIFY(nd->searchMenuInput()->text().isEmpty());
    QCOMPARE(s.list()->dataProvider(), s.loader->menuAC());
    QCOMPARE(nd->menuHistory().size(), 2);

    // An empty search text matches any entry. A name the server sent as false matches nothing:
    // turned into the word "false" it would contain the "f" searched for here.
    QVERIFY(NavigationDrawer::searchMenuFunction(QJsonObject{{"name", "Sales Orders"}}, QString()));
    QVERIFY(!NavigationDrawer::searchMenuFunction(QJsonObject{{"name", false}}, QStringLiteral("f")));
}

void TestShellDrawer::searchResultsDrillDown()
{
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    s.open();
    QTest::keyClicks(nd->searchMenuInput(), QStringLiteral("config"));
    settle();
    const QJsonArray results = s.list()->dataProvider();
    QCOMPARE(namesOf(results), (QStringList{"Configuration", "Configuration", "Configuration"}));

    // A branch among the results drills down; up returns to the results.
    s.list()->rendererAt(0)->click();
    settle();
    QCOMPARE(namesOf(s.list()->dataProvider()).first(), QStringLiteral("Shops"));
    nd->upBtn()->click();
    settle();
    // The results act as a level of their own: going up from a branch restores the list that was
    // tapped, and not the branch's place in the tree.
    QCOMPARE(s.list()->dataProvider(), results);

    // A leaf among the results resolves its action like one in the tree.
    nd->searchMenuInput()->setText(QStringLiteral("sales orders"));
    settle();
    QSignalSpy initLoad(nd, &NavigationDrawer::initLoadView);
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales Orders")));
    QVERIFY(initLoad.wait(10000));
    QCOMPARE(nd->currentModel(), QStringLiteral("sale.order"));
}

void TestShellDrawer::leafAction()
{
    QFETCH(QString, version);
    MenuScreen s(version);
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    s.open();
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales")));
    settle();
    // Not a repeat of the tap above: the first opens the root menu Sales, this one the entry of
    // the same name inside it, which leads to the leaves.
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales")));
    settle();

    QSignalSpy initLoad(nd, &NavigationDrawer::initLoadView);
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales Orders")));
    // Busy and the new title are there right after the tap, before the server has answered. The
    // drawer closes once the action has arrived.
    QVERIFY(nd->busy());
    QCOMPARE(nd->currentTitle(), QStringLiteral("Sales Orders"));
    QVERIFY(initLoad.wait(10000));
    settle();
    QCOMPARE(initLoad.count(), 1);
    QVERIFY(!nd->busy());
    QVERIFY(!nd->isOpen());
    QCOMPARE(s.view->loads, 1);

    // 6.1 has the server resolve the menu entry, so the menu's id 113 is sent. The later versions
    // read the action's id, 2, from the menu itself and load that action directly. Each version
    // must leave the other's route alone.
    if (version == u"6.1") {
        const auto sent = s.shell.requests(QStringLiteral("/web/menu/action"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("menu_id").toInt(), 113);
        QVERIFY(s.shell.requests(QStringLiteral("/web/action/load")).isEmpty());
    } else {
        const auto sent = s.shell.requests(QStringLiteral("/web/action/load"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().params.value("action_id").toInt(), 2);
        QVERIFY(s.shell.requests(QStringLiteral("/web/menu/action")).isEmpty());
    }
    QCOMPARE(nd->currentModel(), QStringLiteral("sale.order"));
    const QJsonValue action = nd->currentAction();
    QCOMPARE(jsonv::toText(jsonv::get(action, "name")), QStringLiteral("Sales Orders"));
    // The context is an object on every version (7.0 and 8.0 send the
    // server's text, read here).
    QCOMPARE(jsonv::get(action, "context").toObject().value("show_address").toInt(), 1);
}

void TestShellDrawer::leafWithTwoTriples()
{
    // Every triple that names a model raises initLoadView; the screen lists
    // once, with the values of the last.
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    // The first and third entries name a model, so the signal comes twice and the model ends as
    // "sale.order". The second has no action object and is passed over. The fourth names no model
    // and raises no signal, yet it still becomes the current action, so the name ends as "No
    // model".
    const QJsonArray actions{
        QJsonArray{1, "first", QJsonObject{{"res_model", "res.partner"}, {"name", "Partners"}}},
        QJsonArray{2, "bare"},
        QJsonArray{3, "second", QJsonObject{{"res_model", "sale.order"}, {"name", "Orders"}}},
        QJsonArray{4, "third", QJsonObject{{"name", "No model"}}},
    };
    s.shell.server().setRouteHandler(QStringLiteral("/web/menu/action"), [actions](const FakeHttpRequest& r) {
        return rpcResult(r, QJsonObject{{"action", actions}});
    });
    NavigationDrawer* nd = s.drawer();
    s.open();
    QSignalSpy initLoad(nd, &NavigationDrawer::initLoadView);
    QVERIFY(tapRow(s.list(), QStringLiteral("Tools")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("Requests")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("My Requests")));
    QTRY_COMPARE(initLoad.count(), 2);
    settle();
    // Two signals but one list: the opening of the drawer arms a single reaction, and further
    // signals find it already used.
    QCOMPARE(s.view->loads, 1);
    QCOMPARE(nd->currentModel(), QStringLiteral("sale.order"));
    QCOMPARE(jsonv::toText(jsonv::get(nd->currentAction(), "name")), QStringLiteral("No model"));
}

void TestShellDrawer::leafFailures_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("errorReply");
    // The two failures end differently: an error reply leaves busy() true, while a plain false as
    // the result clears it.
    QTest::addColumn<bool>("busyAfter");
    QTest::newRow("6.1 error") << "6.1" << true << true;
    QTest::newRow("8.0 error") << "8.0" << true << true;
    QTest::newRow("8.0 no such action") << "8.0" << false << false;
}

void TestShellDrawer::leafFailures()
{
    // An error reply or an action the server does not have: no list, the
    // previous action stays.
    QFETCH(QString, version);
    QFETCH(bool, errorReply);
    QFETCH(bool, busyAfter);
    MenuScreen s(version);
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    const QJsonObject previous{{"res_model", "res.partner"}, {"name", "Before"}};
    // Known values are put in first, so that the test can tell an action that was kept from one
    // that was emptied.
    nd->setCurrentAction(previous);
    nd->setCurrentModel(QStringLiteral("res.partner"));
    FakeOdooServer& server = s.shell.server();
    const QString route = version == u"6.1" ? QStringLiteral("/web/menu/action") : QStringLiteral("/web/action/load");
    server.setRouteHandler(route, [&server, errorReply](const FakeHttpRequest& r) {
        if (errorReply)
            return server.errorReply(r, FakeFault::exceptOsv("Error!", "No access"));
        return rpcResult(r, false);
    });
    s.open();
    QSignalSpy initLoad(nd, &NavigationDrawer::initLoadView);
    QVERIFY(tapRow(s.list(), QStringLiteral("Tools")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("Documents")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("Attachments")));
    // The request has to show up at the server first, since a service that has not yet sent
    // anything also counts as idle. Both services are then waited for, though each version uses
    // one of them.
    QTRY_COMPARE(server.requests(route).size(), 1);
    QVERIFY(waitIdle(*nd->oeMenuAction()));
    QVERIFY(waitIdle(*nd->oeActionLoad()));
    settle();
    QCOMPARE(initLoad.count(), 0);
    QCOMPARE(s.view->loads, 0);
    QCOMPARE(nd->busy(), busyAfter);
    QCOMPARE(nd->currentAction(), QJsonValue(previous));
    QCOMPARE(nd->currentModel(), QStringLiteral("res.partner"));
    // The drawer closes although no list follows.
    QVERIFY(!nd->isOpen());
}

void TestShellDrawer::actionContextThatIsNoLiteral()
{
    // 8.0 menus: an action text without an id asks for action 0, and a
    // context that names variables stays the server's text.
    ShellApp shell(QStringLiteral("8.0"));
    QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
    // Three leaves under one branch give the cases: an action text without a number, an action of
    // false, and "ir.actions.act_window,77", from which the id 77 is read. The first two must both
    // ask for 0.
    const QJsonObject root{{"id", false},
                           {"name", "root"},
                           {"children", QJsonArray{menuNode(1, "Odd", {menuNode(2, "No id", {}, "ir.actions.act_window"),
                                                                         menuNode(3, "No action", {}, false),
                                                                         menuNode(4, "Variables", {}, "ir.actions.act_window,77")})}},
                           {"all_menu_ids", QJsonArray{1, 2, 3, 4}}};
    shell.server().setRouteHandler(QStringLiteral("/web/dataset/call_kw/ir.ui.menu/load_menus"),
                                   [root](const FakeHttpRequest& r) { return rpcResult(r, root); });
    // The name uid is a variable and not a literal, so the text cannot be turned into an object
    // without evaluating it. It has to arrive at the screen unchanged.
    const QString context = QStringLiteral("{'default_user_id': uid, 'search_default_mine': 1}");
    shell.server().setRouteHandler(QStringLiteral("/web/action/load"), [context](const FakeHttpRequest& r) {
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const int id = body.value("params").toObject().value("action_id").toInt();
        // Any other id, including the 0 of the first two leaves, gets false, the server's answer
        // for an action it does not have.
        if (id != 77)
            return rpcResult(r, false);
        return rpcResult(r, QJsonObject{{"id", 77}, {"type", "ir.actions.act_window"}, {"res_model", "res.partner"},
                                        {"name", "Variables"}, {"context", context}, {"domain", false}});
    });
    auto* view = shell.push<ProbeMenuView>();
    auto* loader = new OdooMenuLoader(view);
    QSignalSpy arrived(loader, &OdooMenuLoader::menuResult);
    loader->getMenu();
    QVERIFY(arrived.wait(10000));
    view->setMenuLoader(loader);
    NavigationDrawer* nd = view->drawer();
    for (const char* leaf : {"No id", "No action"}) {
        view->navBtn()->click();
        settle();
        // The drawer keeps its level between openings. The branch is in the list on the first pass
        // alone; on the second the drawer already stands inside it.
        if (rowOf(nd->menuList(), QStringLiteral("Odd")) >= 0) {
            QVERIFY(tapRow(nd->menuList(), QStringLiteral("Odd")));
            settle();
        }
        QVERIFY(tapRow(nd->menuList(), QString::fromLatin1(leaf)));
        QVERIFY(waitIdle(*nd->oeActionLoad()));
        settle();
        QCOMPARE(shell.server().requests(QStringLiteral("/web/action/load")).last().params.value("action_id").toInt(), 0);
    }
    // Both leaves without a usable id have left the screen unlisted, so the count of 1 expected
    // further down belongs to the last leaf alone.
    QCOMPARE(view->loads, 0);
    view->navBtn()->click();
    settle();
    QVERIFY(tapRow(nd->menuList(), QStringLiteral("Variables")));
    QTRY_COMPARE(view->loads, 1);
    QCOMPARE(jsonv::get(nd->currentAction(), "context"), QJsonValue(context));
}

void TestShellDrawer::buttonsWithoutScreens()
{
    // No chart menu or task-app launcher is registered: the buttons close
    // the drawer and push nothing. (The chart menu is taken out for this.)
    const QString chartMenu = QStringLiteral("co.velmarik.views::ChartAnalyticsView");
    platform::ClassRegistry::instance().unregisterClass(chartMenu);
    // Puts the chart screen back however the test ends, also when a check leaves the function
    // early. It is declared before the menu screen and therefore runs after that has been torn
    // down.
    struct Restore
    {
        QString name;
        ~Restore() { platform::ClassRegistry::instance().registerClass(name, platform::factoryOf<ChartAnalyticsView>()); }
    } restore{chartMenu};
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    // Taken out again now that the application is built, so the test does not depend on what was
    // registered while it was being set up. The two checks below make sure of it.
    platform::ClassRegistry::instance().unregisterClass(QStringLiteral("co.velmarik.views::ChartAnalyticsView"));
    platform::ClassRegistry::instance().unregisterClass(QStringLiteral("co.velmarik.views::CustomAppsView"));
    QVERIFY(!platform::ClassRegistry::instance().contains(QStringLiteral("co.velmarik.views::ChartAnalyticsView")));
    QVERIFY(!platform::ClassRegistry::instance().contains(QStringLiteral("co.velmarik.views::CustomAppsView")));
    for (BaseButton* button : {nd->chartBtn(), nd->appBtn()}) {
        s.open();
        QVERIFY(nd->isOpen());
        button->click();
        settle();
        QVERIFY(!nd->isOpen());
        // Two screens are on the stack from the start, the first screen and the menu screen, so a
        // length of 2 means nothing was pushed.
        QCOMPARE(s.shell.navigator()->length(), 2);
        QCOMPARE(s.shell.navigator()->activeView(), s.view);
    }
    // Without a navigator they do nothing at all.
    s.open();
    // The last case differs from the ones above: without a navigator the button does not even
    // close the drawer.
    nd->setNavigator(nullptr);
    nd->chartBtn()->click();
    settle();
    QVERIFY(nd->isOpen());
}

void TestShellDrawer::chartButtonPushesTwoFramesLater()
{
    MenuScreen s(QStringLiteral("8.0"));
    REQUIRE_SCREEN(s);
    const QString name = QStringLiteral("co.velmarik.views::ChartAnalyticsView");
    // Takes the place of the real chart screen, so that the push can be recognised without
    // building that screen.
    platform::ClassRegistry::instance().registerClass(name, platform::factoryOf<ProbeScreen>());
    NavigationDrawer* nd = s.drawer();
    s.open();
    nd->chartBtn()->click();
    // The steps are spread over frames: the click changes nothing yet, the first frame closes the
    // drawer, and the second pushes the screen.
    QVERIFY(nd->isOpen());
    platform::runFrame();
    QVERIFY(!nd->isOpen());
    QCOMPARE(s.shell.navigator()->length(), 2);
    platform::runFrame();
    s.shell.navigator()->finishTransition();
    QCOMPARE(s.shell.navigator()->length(), 3);
    // A dynamic_cast, because ProbeScreen has no Q_OBJECT and so no meta object for qobject_cast
    // to go by.
    QVERIFY(dynamic_cast<ProbeScreen*>(s.shell.navigator()->activeView()));
    // The factory builds a class of this test, so it must not stay in the shared registry for the
    // tests that follow.
    platform::ClassRegistry::instance().unregisterClass(name);
}

void TestShellDrawer::homeButtonAndSignOut()
{
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    // State and title are moved away from their home values first, since otherwise the checks
    // after the click would pass without the button doing anything.
    s.view->setCurrentState(QStringLiteral("tree"));
    nd->setCurrentTitle(QStringLiteral("Sales Orders"));
    s.open();
    nd->homeBtn()->click();
    // Title and screen state change with the click itself, while the drawer stays open until the
    // next frame.
    QCOMPARE(nd->currentTitle(), QString());
    QCOMPARE(s.view->currentState(), QStringLiteral("home"));
    QVERIFY(nd->isOpen());
    platform::runFrame();
    QVERIFY(!nd->isOpen());

    // Signing out closes the drawer at once and leaves the screen, without
    // asking the server anything.
    s.open();
    // Cleared after the drawer is open, so that the log can hold nothing but what signing out
    // causes.
    s.shell.server().clearLog();
    nd->logoutBtn()->click();
    QVERIFY(!nd->isOpen());
    s.shell.navigator()->finishTransition();
    QCOMPARE(s.shell.navigator()->length(), 1);
    QVERIFY(dynamic_cast<FirstScreen*>(s.shell.navigator()->activeView()));
    settle();
    // A request sent late would miss the check, so the event loop runs for another 50 ms before
    // the log is read.
    QTest::qWait(50);
    QVERIFY(s.shell.server().requestLog().isEmpty());
}

// The drawer is wide enough for its buttons, within the window, whatever
// the window's width, and scrolls only up and down; a window resized while
// it is open takes it along.
void TestShellDrawer::fitsItsButtons_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(360, 640);
    QTest::newRow("desktop") << QSize(1280, 800);
    QTest::newRow("narrow") << QSize(300, 560);
}

void TestShellDrawer::fitsItsButtons()
{
    QFETCH(QSize, size);
    MenuScreen s(QStringLiteral("8.0"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    auto buttons = [](const QWidget* w) { return qobject_cast<const platform::Button*>(w) != nullptr; };
    auto check = [&]() -> QStringList {
        // Rendering the window and then delivering the pending layout requests brings the geometry
        // up to date. Measured earlier, the widgets could still have the sizes from before the
        // opening or the resize.
        s.shell.window.grab();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList faults = screencheck::outsideWindow(nd, buttons);
        faults += screencheck::cutLabels(nd);
        faults += screencheck::sidewaysScrolling(nd);
        // right() is the last column inside the rectangle: in a window 360 wide a drawer from 0
        // with width 360 ends at 359 and fits, while one of 361 ends at 360 and is reported.
        if (nd->geometry().right() >= s.shell.window.width())
            faults << QStringLiteral("the drawer reaches past the window");
        return faults;
    };
    s.shell.window.resize(size);
    s.open();
    QVERIFY(nd->isOpen());
    QVERIFY(nd->logoutBtn()->isVisible());
    QVERIFY(nd->searchMenuBtn()->isVisible());
    SCREENCHECK_NONE(check());
    // With a typed search the results are listed, still without sideways scrolling.
    nd->searchMenuInput()->setText(QStringLiteral("Sales"));
    settle();
    SCREENCHECK_NONE(check());
    // Crosses over to the other kind of width while the drawer is open: 1280 shrinks to 360, and
    // 360 and 300 grow to 1280.
    s.shell.window.resize(size.width() == 1280 ? QSize(360, 640) : QSize(1280, 800));
    settle();
    SCREENCHECK_NONE(check());
}

void TestShellDrawer::openings()
{
    MenuScreen s(QStringLiteral("8.0"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    QWindow* window = s.shell.window.windowHandle();

    // The menu button, one frame later; placed at the start edge, 250 wide
    // and 16 less high than the application.
    s.view->navBtn()->click();
    // The click merely schedules the opening, so the drawer is still closed until a frame has run.
    QVERIFY(!nd->isOpen());
    platform::runFrame();
    QVERIFY(nd->isOpen());
    QCOMPARE(nd->geometry().topLeft(), QPoint(0, 0));
    // A lower bound, because the drawer grows beyond 250 when its buttons need more room.
    QVERIFY(nd->width() >= platform::dpi(250));
    QCOMPARE(nd->height(), s.shell.window.height() - platform::dpi(16));
    QCOMPARE(nd->navigator(), s.shell.navigator());
    QCOMPARE(nd->parentView(), s.view);
    QCOMPARE(nd->menuLoader(), s.loader);

    // A swipe on the drawer towards the end edge leaves it open; towards the
    // start edge it closes it.
    const QPoint onDrawer = nd->topBar()->mapTo(&s.shell.window, nd->topBar()->rect().center());
    // From 20 left of the centre to 100 right of it, 120 in all towards the end edge. The second
    // swipe runs the same stretch backwards.
    QTest::mousePress(window, Qt::LeftButton, {}, onDrawer + QPoint(-20, 0));
    QTest::mouseMove(window, onDrawer + QPoint(40, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onDrawer + QPoint(100, 0));
    settle();
    QVERIFY(nd->isOpen());
    QTest::mousePress(window, Qt::LeftButton, {}, onDrawer + QPoint(100, 0));
    QTest::mouseMove(window, onDrawer + QPoint(40, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onDrawer + QPoint(-20, 0));
    settle();
    QVERIFY(!nd->isOpen());

    // On the screen: towards the start edge nothing, towards the end edge
    // the drawer.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(window, QPoint(200, 305));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(100, 310));
    settle();
    QVERIFY(!nd->isOpen());
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(40, 300));
    QTest::mouseMove(window, QPoint(150, 305));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(260, 310));
    settle();
    QVERIFY(nd->isOpen());
    nd->close(false);

    // The menu key.
    QTest::keyClick(&s.shell.window, Qt::Key_Menu);
    settle();
    QVERIFY(nd->isOpen());

    // Each opening arms one reaction: every leaf chosen after an opening
    // leads to exactly one list.
    QVERIFY(tapRow(s.list(), QStringLiteral("Tools")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("Requests")));
    settle();
    QVERIFY(tapRow(s.list(), QStringLiteral("My Requests")));
    QTRY_COMPARE(s.view->loads, 1);
    s.open();
    s.open(); // opening an open drawer arms nothing more
    // Can be tapped directly: the drawer has kept the Requests level from the first choice, so
    // there is no need to go down through Tools again.
    QVERIFY(tapRow(s.list(), QStringLiteral("My Requests")));
    QVERIFY(waitIdle(*nd->oeActionLoad()));
    settle();
    // One from the first leaf and one from this one. Had the second open() armed another reaction,
    // this would be 3.
    QCOMPARE(s.view->loads, 2);
    // Without a new opening the drawer's next leaf lists nothing.
    Q_EMIT nd->initLoadView();
    settle();
    QCOMPARE(s.view->loads, 2);
}

void TestShellDrawer::tabletTest_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("tablet");
    // Width divided by dots per inch: 690 / 100 = 6.9 inches is a tablet, 680 / 100 = 6.8 is not.
    // A device that reports 0 for both has no usable size and must come out as no tablet.
    QTest::newRow("6.9 inches") << 690 << 100.0 << true;
    QTest::newRow("6.8 inches") << 680 << 100.0 << false;
    QTest::newRow("no screen") << 0 << 0.0 << false;
}

void TestShellDrawer::tabletTest()
{
    QFETCH(int, width);
    QFETCH(double, dpi);
    QFETCH(bool, tablet);
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    platform::DeviceInfo device = testsupport::linuxDevice();
    device.screenWidth = width;
    device.dpi = dpi;
    testsupport::ScopedDevice scoped(device);
    s.shell.window.resize(400, 700);
    QCoreApplication::processEvents();
    // The screen may learn of the new device a little later, so it is waited for; the application
    // is then expected to agree with it.
    QTRY_COMPARE(s.view->isTablet(), tablet);
    QCOMPARE(s.shell.app().isTablet(), tablet);
    s.open();
    // Checked after an opening, as the drawer is asked for its own answer and not the screen's.
    QCOMPARE(s.drawer()->isTablet(), tablet);
    QCOMPARE(s.drawer()->height(), 700 - platform::dpi(16));
    QVERIFY(s.drawer()->width() >= platform::dpi(250));
    s.shell.window.resize(360, 640);
}

void TestShellDrawer::activationReloadsConnection()
{
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    settle();
    // Kept as a bare address for comparison. A different address later shows that the screen has a
    // new connection object and has not merely changed the old one.
    OdooConnection* before = s.view->oeConnection();
    QVERIFY(before);
    platform::KeyValueStore& store = s.shell.app().p();
    // The stored server differs from the one in use in address, database and version, so the
    // values checked at the end can only come from the store.
    store.setProperty(OdooConnection::storeKey,
                      QJsonObject{{"serveraddress", "stored.example"}, {"database", "stored"}, {"version", "8.0"}});
    QVERIFY(store.save());
    Q_EMIT s.view->applicationActivated();
    // Activation takes effect a frame later; right after the signal the screen still works with
    // its old connection.
    QCOMPARE(s.view->oeConnection(), before);
    platform::runFrame();
    QVERIFY(s.view->oeConnection() != before);
    QCOMPARE(s.view->oeConnection()->serveraddress(), QStringLiteral("stored.example"));
    QCOMPARE(s.view->oeConnection()->version(), QStringLiteral("8.0"));
}

void TestShellDrawer::rootIconsArriveLater()
{
    // The pictures of the root menus reach the lists the drawer already
    // holds; tapping a root with a hover picture shows it as the module icon.
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    NavigationDrawer* nd = s.drawer();
    s.open();
    // Fetches the pictures separately, as the menu tree arrived without them. The request is
    // limited to the ids of the root menus.
    auto* icons = new OdooDataset(s.view);
    QJsonArray ids;
    for (const QJsonValue& id : s.loader->rootMenuIds())
        ids.append(id);
    icons->search_read(QStringLiteral("ir.ui.menu"),
                       QJsonArray{"name", "web_icon_data", "web_icon_hover_data", "module"},
                       QJsonArray{QJsonArray{"id", "in", ids}}, 999, 0);
    QVERIFY(waitIdle(*icons));
    // One record for each of the seven root menus that levels() lists.
    QCOMPARE(icons->records().size(), 7);
    QVERIFY(nd->moduleIcon()->pixmap().isNull());
    s.loader->setMenuIcons(icons->records());
    // Read without reopening the drawer or setting the loader again: the pictures have to reach
    // the list that is already on show.
    const QJsonArray shown = s.list()->dataProvider();
    QVERIFY(jsonv::truthy(jsonv::get(shown.at(0), "web_icon_data")));
    // The stored root level must be renewed as well, or going up from a submenu would bring back
    // the list without pictures.
    QCOMPARE(nd->menuHistory().at(0).toArray(), s.loader->menuAC());
    QVERIFY(!s.list()->rendererAt(0)->iconDisplay()->pixmap().isNull());
    QVERIFY(tapRow(s.list(), QStringLiteral("Sales")));
    settle();
    QVERIFY(!nd->moduleIcon()->pixmap().isNull());
    // The first entry of the level below carries a picture too, so the history must hold the
    // renewed tree there as well.
    QVERIFY(jsonv::truthy(jsonv::get(nd->menuHistory().at(1).toArray().at(0), "web_icon_data")));
}

void TestShellDrawer::iosTopSpace()
{
    // Set up before the application is built and declared first, so that the device description is
    // in force for as long as the application exists.
    testsupport::ScopedDevice device(testsupport::iosDevice(QStringLiteral("7.0.4")));
    MenuScreen s(QStringLiteral("6.1"));
    REQUIRE_SCREEN(s);
    s.shell.app().start();
    QTRY_VERIFY(s.shell.app().isReady());
    QVERIFY(s.shell.app().iosPaddingTop() > 0);
    // The start-up showed its first screen; put the menu screen back on it.
    auto* view = s.shell.push<ProbeMenuView>();
    view->navBtn()->click();
    settle();
    // The padding is scaled to pixels and rounded, since a margin is a whole number.
    QCOMPARE(view->drawer()->topBar()->contentsMargins().top(),
             qRound(platform::dp(s.shell.app().iosPaddingTop())));
    // A static setting that would otherwise carry over into the tests that run after this one.
    platform::Units::setApplicationDpi(160);
}

void TestShellDrawer::buttonBarIcon()
{
    // Icons are built by class name through the registry, so their factories have to be there
    // first; this test uses no application that could have registered them.
    platform::registerAllClasses();
    QWidget parent;
    QWidget* icon = NavigationDrawer::getButtonBarIcon(QJsonObject{{"icon", icons::light::right237::className}}, &parent);
    QVERIFY(qobject_cast<icons::light::right237*>(icon));
    QCOMPARE(icon->parentWidget(), &parent);
    // An unknown class, an empty name and an entry without an icon all give null and no
    // placeholder widget, so callers have to check the result.
    QVERIFY(!NavigationDrawer::getButtonBarIcon(QJsonObject{{"icon", "co.velmarik.icons.light.nothing1"}}));
    QVERIFY(!NavigationDrawer::getButtonBarIcon(QJsonObject{{"icon", ""}}));
    QVERIFY(!NavigationDrawer::getButtonBarIcon(QJsonObject{{"name", "Sales"}}));
}

QTEST_MAIN(TestShellDrawer)
#include "tst_shell_drawer.moc"
