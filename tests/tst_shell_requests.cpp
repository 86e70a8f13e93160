// What the screens send as a user goes from one to the next, counted at the
// demo server: the user record read once from sign-in to the home screen,
// and a list's context kept to the list and the records it opens.

#include "ShellHomeTestSupport.h"

#include "components/NavigationDrawer.h"
#include "components/OdooList.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/NavBackButton.h"
#include "odoo/OdooHomePanel.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/Toast.h"
#include "views/ChartAnalyticsView.h"
#include "views/CustomAppsView.h"
#include "views/FormView.h"
#include "views/HomeView.h"
#include "views/LoginView.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace shelltest;

namespace {

// The context key the Quotations test looks for. It is matched as plain text in a request's
// parameters, so the test need not know where in them a route puts the context.
const QString kQuotationsKey = QStringLiteral("search_default_my_sale_orders_filter");

// Runs frames and waits until the screens have nothing queued and the
// server has seen no new request for a while (at most about 10 s).
void rest(ShellApp& shell)
{
    // -1 equals no log size, so the first round cannot count as quiet. With log sizes 5, 7, 7, 7,
    // 7, 7 the count goes 0, 0, 1, 2, 3, 4 and the loop ends after six rounds.
    qsizetype seen = -1;
    int quiet = 0;
    for (int i = 0; i < 400 && quiet < 4; ++i) {
        settle();
        QTest::qWait(25);
        const qsizetype now = shell.server().requestLog().size();
        // A new request or a call still pending sets the count back to 0, so four quiet rounds
        // must follow each other. Running out of rounds is not reported here; the checks after the
        // call then decide.
        quiet = (now == seen && platform::pendingCalls() == 0) ? quiet + 1 : 0;
        seen = now;
    }
    // Ends a view change still under way, so the caller reads the active view after it.
    shell.navigator()->finishTransition();
}

// Tells whether key occurs at any depth of the parameters, by searching their compact JSON text. A
// longer key that contains this one matches too.
bool mentions(const FakeRequestLogEntry& entry, const QString& key)
{
    return QString::fromUtf8(QJsonDocument(entry.params).toJson(QJsonDocument::Compact)).contains(key);
}

// The model a request is about ("" for none).
QString modelOf(const FakeRequestLogEntry& entry)
{
    return entry.params.value(QLatin1String("model")).toString();
}

// View loads (6.1 routes, or fields_view_get through call_kw) of model.
QList<FakeRequestLogEntry> viewLoadsOf(const QList<FakeRequestLogEntry>& log, const QString& model)
{
    // Entries are copied in log order, so the result stays valid after the server's log is
    // cleared.
    QList<FakeRequestLogEntry> found;
    for (const FakeRequestLogEntry& e : log) {
        const bool load = e.route == QLatin1String("/web/view/load") || e.route == QLatin1String("/web/listview/load")
                          || e.params.value(QLatin1String("method")).toString() == QLatin1String("fields_view_get");
        if (load && modelOf(e) == model)
            found.append(e);
    }
    return found;
}

// Clicks the first row whose label equals the given one exactly. Positions without a renderer are
// passed over, and false means nothing was clicked, which lets the test fail at the tap itself.
bool tapLabel(ItemList* list, const QString& label)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->rendererAt(i) && list->rendererAt(i)->label() == label) {
            list->rendererAt(i)->click();
            return true;
        }
    }
    return false;
}

// Null while another kind of view is active, so a test can poll it until the home screen is there.
HomeView* homeOf(ShellApp& shell)
{
    return qobject_cast<HomeView*>(shell.navigator()->activeView());
}

} // namespace

// Each data row drives a ShellApp with a demo server of its own. The pattern is to act on a
// screen, call rest() until the traffic has ended, then read the request log; clearing the log
// marks where the next stretch begins.
class TestShellRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { platform::Toast::hide(); }

    // From the sign-in button to the home screen the user record goes out
    // once; the header and the drawer both show it.
    void signInReadsTheUserOnce_data() { testsupport::addVersionRows(); }
    void signInReadsTheUserOnce()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        platform::KeyValueStore& store = shell.app().p();
        // The record points at the fake server and keeps no password, so the test has to type one
        // and press the button.
        store.setProperty(QStringLiteral("oeConnection"),
                          QJsonObject{{"serveraddress", "127.0.0.1"}, {"serverport", shell.server().port()},
                                      {"serverprotocol", "http"}, {"database", shell.server().databaseName()},
                                      {"username", "demo"}, {"version", version}, {"storepassword", false}});
        QVERIFY(store.save());
        QVERIFY(shell.navigator()->setFirstView(QString::fromLatin1(LoginView::className)));
        auto* login = qobject_cast<LoginView*>(shell.navigator()->activeView());
        QVERIFY(login);
        settle();
        // Emptied once the sign-in screen has settled, so the count below starts with the button.
        shell.server().clearLog();
        login->passwordInput()->setText(QStringLiteral("demo"));
        QTest::mouseClick(login->loginBtn(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(homeOf(shell), 10000);
        HomeView* home = homeOf(shell);
        QTRY_VERIFY_WITH_TIMEOUT(home->navBtn()->isEnabled(), 10000);
        rest(shell);

        // Counts requests about res.users whatever their route or method. The log is fetched anew
        // on each call, so the same lambda serves before and after the drawer opens.
        auto userReads = [&shell] {
            int n = 0;
            for (const FakeRequestLogEntry& e : shell.server().requestLog())
                n += modelOf(e) == QLatin1String("res.users") ? 1 : 0;
            return n;
        };
        QCOMPARE(userReads(), 1);

        const QString name = shell.server().store().displayName("res.users", 1);
        // Every text starts with an empty string, so without this check an empty name would let
        // the drawer comparison pass.
        QVERIFY(!name.isEmpty());
        QVERIFY2(home->homePanel()->userLabel()->text().startsWith(name + QLatin1Char('@')),
                 qPrintable(home->homePanel()->userLabel()->text()));
        home->navBtn()->click();
        settle();
        QVERIFY(home->drawer()->isOpen());
        QVERIFY2(home->drawer()->userLabel()->text().startsWith(name),
                 qPrintable(home->drawer()->userLabel()->text()));
        QCOMPARE(home->drawer()->companyLabel()->text(), home->homePanel()->companyLabel()->text());
        // Opening the drawer shows what was read; it reads nothing again.
        rest(shell);
        QCOMPARE(userReads(), 1);
    }

    // Quotations carries search_default_my_sale_orders_filter in its
    // action's context: its list and the quotation it opens send it, the
    // charts and the task apps opened afterwards never do.
    void listContextStaysWithTheList_data() { testsupport::addVersionRows(); }
    void listContextStaysWithTheList()
    {
        QFETCH(QString, version);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        shell.navigator()->pushView(QString::fromLatin1(HomeView::className));
        shell.navigator()->finishTransition();
        HomeView* home = homeOf(shell);
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->navBtn()->isEnabled(), 10000);
        rest(shell);

        // The list.
        home->navBtn()->click();
        settle();
        QVERIFY(home->drawer()->isOpen());
        // The way through the menu has three steps, the first two of the same name. Frames run
        // after each tap so the list can change before the next name is looked up.
        for (const QString& name : {QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Quotations")}) {
            QVERIFY2(tapRow(home->drawer()->menuList(), name), qPrintable(name));
            settle();
        }
        rest(shell);
        QCOMPARE(home->currentState(), QStringLiteral("tree"));
        QVERIFY(home->list()->count() > 0);
        QList<FakeRequestLogEntry> log = shell.server().requestLog();
        // The loop below would pass on an empty list, so there must be a view load to check.
        QVERIFY(!viewLoadsOf(log, "sale.order").isEmpty());
        for (const FakeRequestLogEntry& e : viewLoadsOf(log, "sale.order"))
            QVERIFY2(mentions(e, kQuotationsKey), qPrintable(e.route));

        // A quotation of it.
        shell.server().clearLog();
        // The log was emptied just before, so what follows is the traffic of opening the first
        // row.
        home->list()->rendererAt(0)->click();
        rest(shell);
        auto* form = qobject_cast<FormView*>(shell.navigator()->activeView());
        QVERIFY(form);
        log = shell.server().requestLog();
        QVERIFY(!log.isEmpty());
        // Wider than the check on the list: requests about sale.order count here even if they load
        // no view. Requests about other models are not judged.
        for (const FakeRequestLogEntry& e : log) {
            if (modelOf(e) == QLatin1String("sale.order"))
                QVERIFY2(mentions(e, kQuotationsKey), qPrintable(e.route));
        }
        shell.navigator()->popView();
        rest(shell);
        QCOMPARE(homeOf(shell), home);

        // Charts: the sales dashboard and the account move analytics.
        shell.server().clearLog();
        // From here the log is not cleared again, so the loop at the end covers the charts and the
        // point of sale together.
        home->chartBtn()->click();
        rest(shell);
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        QVERIFY(tapRow(menu->categoryList(), QStringLiteral("sale")));
        settle();
        QVERIFY(tapLabel(menu->list(), QStringLiteral("Sales Dashboard")));
        rest(shell);
        QVERIFY(shell.navigator()->activeView() != menu);
        shell.navigator()->popView();
        rest(shell);
        QCOMPARE(shell.navigator()->activeView(), menu);
        menu->customBackBtn()->click();
        settle();
        QVERIFY(tapRow(menu->categoryList(), QStringLiteral("accounting")));
        settle();
        QVERIFY(tapLabel(menu->list(), QStringLiteral("Account Move Analytics")));
        rest(shell);
        QVERIFY(shell.navigator()->activeView() != menu);
        shell.navigator()->popView();
        rest(shell);
        // The second step back: the first left the analytics for the chart menu, this one leaves
        // the menu for the home screen.
        shell.navigator()->popView();
        rest(shell);
        QCOMPARE(homeOf(shell), home);

        // A task app: the point of sale.
        home->appBtn()->click();
        rest(shell);
        auto* apps = qobject_cast<CustomAppsView*>(shell.navigator()->activeView());
        QVERIFY(apps);
        QVERIFY(tapRow(apps->categoryList(), QStringLiteral("sale")));
        settle();
        QVERIFY(tapLabel(apps->list(), QStringLiteral("Point of Sale")));
        rest(shell);
        QVERIFY(shell.navigator()->activeView() != apps);

        log = shell.server().requestLog();
        // Proof that the screens did load their views; otherwise the check below could pass
        // because nothing was sent.
        for (const char* model : {"account.fiscalyear", "account.account", "res.partner", "product.product"})
            QVERIFY2(!viewLoadsOf(log, QString::fromLatin1(model)).isEmpty(), model);
        for (const FakeRequestLogEntry& e : log)
            QVERIFY2(!mentions(e, kQuotationsKey), qPrintable(e.route + QLatin1Char(' ') + modelOf(e)));
    }
};

QTEST_MAIN(TestShellRequests)
#include "tst_shell_requests.moc"
