// The whole road of a user's day on 6.1 and 8.0, from the sign-in screen
// to paper: sign in, open the quotations through the menu drawer, open a
// draft order from the list, change one of its lines in the line dialog,
// save, confirm the order with its form button and print its text report
// on a network printer (a loopback server standing in for it).

#include "EngineFixtures.h"
#include "LoginShellFixture.h"

#include "Main.h"
#include "FakeModelStore.h"
#include "components/MobileInputBase.h"
#include "components/MobileM2OInput.h"
#include "components/callouts/MobileM2OInputCallout.h"
#include "components/SearchInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileO2MInput.h"
#include "components/NavigationDrawer.h"
#include "components/NetworkPrinter.h"
#include "components/OdooList.h"
#include "components/ToolbarDrawer.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/MenuButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/OdooFormCallout.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/report/OdooReport.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/CallLater.h"
#include "ClassTables.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "views/FormView.h"
#include "views/HomeView.h"
#include "views/LoginView.h"
#include "views/PrintView.h"
#include "views/ShellHomeClasses.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using testsupport::LoginShell;

namespace {

// A network printer on loopback that keeps what each connection sent.
class LoopbackPrinter : public QObject
{
public:
    // Port 0 lets the system choose a free port, which the test reads back with serverPort() for
    // the saved server record. The lambdas have this object as context, so they are disconnected
    // when it goes.
    LoopbackPrinter()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            // TCP may deliver one print job in several pieces, so each piece is appended instead
            // of replacing what came before.
            connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll(); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                // Bytes still buffered are taken before the count goes up, so whoever sees closed
                // reach 1 finds that connection's data complete in received.
                received += s->readAll();
                ++closed;
                // The socket is emitting this very signal, so it must not be deleted until control
                // is back in the event loop.
                s->deleteLater();
            });
        });
    }
    QTcpServer server;
    QByteArray received;
    // Connections that have ended, not those that are open; a test waits on this before it
    // compares received.
    int closed = 0;
};

// The flag is read as a property by name, so services of different classes fit in one list. Null
// entries are skipped, and an object without a busy property counts as idle.
bool anyBusy(const QList<QObject*>& services)
{
    for (QObject* s : services) {
        if (s && s->property("busy").toBool())
            return true;
    }
    return false;
}

// Runs frames and lets replies arrive until no frame is queued and none of
// services() is busy twice in a row.
bool rest(const std::function<QList<QObject*>()>& services, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    // Counts quiet passes in a row; a queued frame or a busy service sets it back to 0.
    int quiet = 0;
    while (timer.elapsed() < timeoutMs) {
        // At most 30 frames run per pass, so a call that keeps queueing itself cannot hold the
        // loop here and the time limit is still looked at.
        for (int i = 0; i < 30 && platform::pendingCalls() > 0; ++i)
            platform::runFrame();
        // The list of services is asked for anew on every pass, because dialogs and their loaders
        // come and go while the wait is on.
        if (platform::pendingCalls() == 0 && !anyBusy(services())) {
            // One quiet look is not enough: a reply can be handled during the wait below and queue
            // a frame or start another request. For example, quiet becomes 1, a reply arrives and
            // queues a call, the next pass finds a service busy, and counting starts again from 0.
            if (++quiet >= 2)
                return true;
        } else {
            quiet = 0;
        }
        // Runs the event loop, which is what lets sockets and timers deliver; without it no reply
        // would ever arrive.
        QTest::qWait(5);
    }
    // Time ran out. Nothing is reported here, so callers wrap the call in QVERIFY.
    return false;
}

QList<QObject*> homeServices(HomeView* home)
{
    return {home->oeMenu(), home->oeModules(), home->oeMenuIcons(), home->oeViewList(), home->oeDataset(),
            home->oeRequests()};
}

// The result depends on the widgets present at the moment of the call. A one2many field adds its
// own view and dataset, and its line dialog, once there is one, adds three more. It therefore has
// to be called again on each pass of rest() and not stored.
QList<QObject*> formServices(FormView* form)
{
    QList<QObject*> services{form->oeViewLoad(), form->oeDataset(),     form->oeDatasetSave(),
                             form->oeExecWorkflow(), form->oeAttachment(), form->drawer()->oeReport()};
    for (MobileInputBase* w : form->oeViewLoad()->visibleFieldsUI()) {
        if (auto* lines = qobject_cast<MobileO2MInput*>(w)) {
            services << lines->oeView() << lines->oeDataset();
            if (OdooFormCallout* dialog = lines->callout())
                services << dialog->loader() << dialog->oeDataset() << dialog->oeDatasetDefaultGet();
        }
    }
    return services;
}

// Looks only among the visible fields and gives null when the name is not there. qobject_cast
// passes null on, so a caller can cast first and check the result once.
MobileInputBase* field(OdooViewLoad* loader, const QString& name)
{
    for (MobileInputBase* w : loader->visibleFieldsUI()) {
        if (w->oeName() == name)
            return w;
    }
    return nullptr;
}

// The label has to match exactly and the first match wins. Being found does not mean being shown:
// the tests check isVisibleTo() separately.
BaseButton* formButton(OdooViewLoad* loader, const QString& label)
{
    for (BaseButton* b : loader->availableButtons()) {
        if (b->label() == label)
            return b;
    }
    return nullptr;
}

// Compares the text the row's renderer shows, not the data behind it. Rows without a renderer are
// passed over, and -1 means no match.
int rowOfLabel(ItemList* list, const QString& label)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->rendererAt(i) && list->rendererAt(i)->label() == label)
            return i;
    }
    return -1;
}

// The params of the requests that wrote sale orders: 6.1's save route, or
// the 8.0 call_kw of write.
QList<QJsonObject> orderWrites(FakeOdooServer& server, const QString& version)
{
    // The params differ in shape between the two routes: the written values are under "data" for
    // 6.1 and are the second entry of "args" for 8.0. The caller unpacks them accordingly.
    QList<QJsonObject> found;
    if (version == QLatin1String("6.1")) {
        for (const FakeRequestLogEntry& e : server.requests(QStringLiteral("/web/dataset/save")))
            found << e.params;
        return found;
    }
    // This route carries calls of many methods and models, so both are checked to keep reads and
    // writes of other models out of the result.
    for (const FakeRequestLogEntry& e : server.requests(QStringLiteral("/web/dataset/call_kw*"))) {
        if (e.params.value(QLatin1String("method")).toString() == QLatin1String("write") &&
            e.params.value(QLatin1String("model")).toString() == QLatin1String("sale.order"))
            found << e.params;
    }
    return found;
}

// Every service of the windows shown: the screens' and their pop-ups'.
QList<QObject*> allServices()
{
    // Going through the top-level widgets also reaches pop-ups that are windows of their own, and
    // findChildren searches each of them to any depth. The function is handed to rest() itself, so
    // a dialog opened during the wait is included.
    QList<QObject*> found;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (OdooService* s : top->findChildren<OdooService*>())
            found << s;
    }
    return found;
}

// Signs in on the sign-in screen as the demo user.
void signIn(LoginShell& shell)
{
    // A failing QVERIFY returns only from the function it stands in. The tests therefore ask
    // currentTestFailed() after calling this helper, and must do the same after the other helpers
    // that verify.
    auto* login = shell.active<LoginView>();
    QVERIFY(login);
    testsupport::runFrames();
    // The user name is expected to be filled in already, so only the password is typed.
    QCOMPARE(login->usernameInput()->text(), QStringLiteral("demo"));
    login->passwordInput()->setFocus();
    QTest::keyClicks(login->passwordInput(), QStringLiteral("demo"));
    login->loginBtn()->click();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeView*>(shell.activeView()), 10000);
    shell.navigator().finishTransition();
    auto* home = qobject_cast<HomeView*>(shell.activeView());
    QVERIFY(home);
    // rest() knows only queued frames and busy flags, so the menu button is waited for first, as
    // the sign that the home screen can be used.
    QTRY_VERIFY_WITH_TIMEOUT(home->navBtn()->isEnabled(), 10000);
    QVERIFY(rest([home] { return homeServices(home); }));
}

// Opens the quotations list through the menu drawer of the home screen.
void openQuotations(HomeView* home)
{
    home->navBtn()->click();
    QVERIFY(rest([home] { return homeServices(home); }));
    NavigationDrawer* menu = home->drawer();
    QVERIFY(menu->isOpen());
    // "Sales" comes twice because the menu has an entry of that name inside the top entry of the
    // same name. Each tap changes the level shown, so the items are read again for every name.
    for (const QString& name : {QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Quotations")}) {
        const QJsonArray items = menu->menuList()->dataProvider();
        int row = -1;
        for (int i = 0; i < items.size() && row < 0; ++i) {
            if (jsonv::toText(jsonv::get(items.at(i), QStringLiteral("name"))) == name)
                row = i;
        }
        QVERIFY2(row >= 0, qPrintable(name));
        // The position in the data provider is also the index of the row's renderer.
        menu->menuList()->rendererAt(row)->click();
        QVERIFY(rest([home] { return homeServices(home); }));
    }
    // The drawer resolves the menu's action, then the list loads.
    QTRY_COMPARE_WITH_TIMEOUT(home->currentState(), QStringLiteral("tree"), 10000);
    // The tree state alone does not tell which list is shown; the model does.
    QTRY_COMPARE_WITH_TIMEOUT(home->oeDataset()->model(), QStringLiteral("sale.order"), 10000);
    QVERIFY(rest([home] { return homeServices(home); }));
}

// Chooses the record named name in a many2one widget as a user does: the
// lookup button, the name typed into the picker's search, a tap on its row.
void pickNamed(MobileM2OInput* widget, const QString& name)
{
    // The null check also covers callers that pass the result of a failed field lookup or cast
    // straight in.
    QVERIFY(widget && widget->lookupBtn()->isEnabled());
    widget->lookupBtn()->click();
    // The picker brings services of its own that neither homeServices() nor formServices() lists,
    // so all shown windows are watched.
    QVERIFY(rest(allServices));
    MobileM2OInputCallout* picker = widget->callout();
    QVERIFY(picker && picker->isOpen());
    QTest::keyClicks(picker->searchInput(), name);
    QTest::keyClick(picker->searchInput(), Qt::Key_Return);
    QVERIFY(rest(allServices));
    int row = -1;
    for (int i = 0; i < picker->list()->count() && row < 0; ++i) {
        // The name must be equal, not just contained: a search for "Service" may also list
        // "Service on site". The loop stops at the first equal name.
        if (picker->list()->itemAt(i).toObject().value("name").toString() == name)
            row = i;
    }
    QVERIFY2(row >= 0, qPrintable(name));
    picker->list()->rendererAt(row)->click();
    QVERIFY(rest(allServices));
    // The picker may be gone or just closed after the choice; both count as done.
    QVERIFY(!widget->callout() || !widget->callout()->isOpen());
}

// The id a many2one value names: the store keeps ids, reads give pairs.
int m2oId(const QJsonValue& value)
{
    // For example, [7, "Name"] gives 7 and a plain 7 gives 7. An unset many2one, which is false,
    // gives 0.
    return value.isArray() ? value.toArray().at(0).toInt() : value.toInt();
}

// The first record of model, by id, whose fields hold the given values.
QJsonObject firstWhere(FakeModelStore& store, const QString& model, const QJsonObject& values)
{
    QJsonArray domain;
    // Each pair becomes one condition, and Odoo joins the conditions with "and". {"customer":
    // true, "parent_id": false} turns into [["customer", "=", true], ["parent_id", "=", false]],
    // where the second asks for records with no parent.
    for (auto it = values.begin(); it != values.end(); ++it)
        domain.append(QJsonArray{it.key(), "=", it.value()});
    QList<int> ids = store.search(model, domain);
    // Sorting makes the choice independent of the order in which the store returns its matches.
    std::sort(ids.begin(), ids.end());
    // An empty object stands for no match; the caller checks for it before using the id.
    return ids.isEmpty() ? QJsonObject() : store.record(model, ids.first());
}

} // namespace

// Each test has a _data function of the same name, and Qt Test runs the test once per row of it,
// each run with a shell and server of its own.
class TestFormRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every data row, failed ones included, so objects left for later
    // deletion do not reach into the next row.
    void cleanup() { testsupport::flushDeletes(); }
    void signInToPrintout_data();
    void signInToPrintout();
    void newQuotationToInvoice_data();
    void newQuotationToInvoice();
};

void TestFormRoad::signInToPrintout_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("confirmLabel");
    // The form's confirm button is found by its label, which differs between the versions and so
    // travels with the row.
    QTest::newRow("6.1") << "6.1" << "Confirm Order";
    QTest::newRow("8.0") << "8.0" << "Confirm Sale";
}

void TestFormRoad::signInToPrintout()
{
    QFETCH(QString, version);
    QFETCH(QString, confirmLabel);
    QTemporaryDir documents;
    Main::setDocumentsFolder(documents.path());
    struct ResetDocuments
    {
        // A failing QVERIFY leaves the test early, so the folder is reset in a destructor. Locals
        // are destroyed in reverse order, which clears the setting before the temporary folder
        // itself is removed.
        ~ResetDocuments() { Main::setDocumentsFolder(QString()); }
    } resetDocuments;
    LoopbackPrinter printer;
    QList<QUrl> opened;
    // The opener holds a reference to the local list. The guard declared after it takes the opener
    // away before that list is destroyed.
    platform::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    struct ResetOpener
    {
        ~ResetOpener() { platform::setUrlOpener({}); }
    } resetOpener;

    LoginShell shell(version);
    // The real home screen in the place of the fixture's stand-in.
    registerShellHomeClasses();
    // The record has to be saved before start(), and it carries the port the loopback printer was
    // given.
    shell.saveRecord(shell.serverRecord({{"print_net_address", "127.0.0.1"},
                                         {"print_net_port", double(printer.server.serverPort())}}));
    QVERIFY2(shell.start(), qPrintable(shell.error()));
    FakeOdooServer& server = shell.server();

    // 1. Sign in.
    signIn(shell);
    if (QTest::currentTestFailed())
        return;
    auto* home = qobject_cast<HomeView*>(shell.activeView());

    // 2. The quotations, through the menu drawer.
    openQuotations(home);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(home->list()->count() > 0);

    // 3. A draft order with lines, tapped in the list.
    int row = -1;
    int orderId = 0;
    const QJsonArray listed = home->oeDataset()->records();
    // The candidates come from the records the list shows, while state and lines are looked up in
    // the store. The index found is then used as the row to tap.
    for (int i = 0; i < listed.size() && row < 0; ++i) {
        const int id = listed.at(i).toObject().value("id").toInt();
        const QJsonObject stored = server.store().record("sale.order", id);
        const QJsonArray withLines{QJsonArray{"order_id", "=", id}};
        // Draft is needed for the confirm button later on, and at least one line for the edit in
        // the dialog.
        if (stored.value("state") == QJsonValue("draft") && !server.store().search("sale.order.line", withLines).isEmpty()) {
            row = i;
            orderId = id;
        }
    }
    QVERIFY2(row >= 0, "a draft order with lines on the first page");
    const QString orderName = server.store().record("sale.order", orderId).value("name").toString();
    home->list()->rendererAt(row)->click();
    // Frames and transition are driven in turn, since a frame can start a transition and the end
    // of one can queue further frames.
    for (int i = 0; i < 5; ++i) {
        testsupport::runFrames();
        shell.navigator().finishTransition();
    }
    // A QPointer turns null if the form is deleted, so the comparison at the end of the test
    // cannot match a stale address.
    QPointer<FormView> form = qobject_cast<FormView*>(shell.activeView());
    QVERIFY(form);
    QCOMPARE(form->title(), orderName);
    QVERIFY(rest([form] { return formServices(form); }));
    QCOMPARE(form->loadedRecordId(), quint32(orderId));

    // 4. One line changed in the line dialog.
    auto* lines = qobject_cast<MobileO2MInput*>(field(form->oeViewLoad(), QStringLiteral("order_line")));
    QVERIFY(lines);
    QVERIFY(lines->list()->count() > 0);
    const int lineId = lines->list()->itemAt(0).toObject().value("id").toInt();
    const double oldQty = server.store().record("sale.order.line", lineId).value("product_uom_qty").toDouble();
    // The new quantity always differs from the stored one, so the later checks cannot pass on the
    // old value. A line of 1 becomes 3.
    const double newQty = oldQty + 2;
    // The row is selected before the edit button is clicked, so that the dialog opens for the line
    // whose id was just read.
    lines->list()->setSelectedIndex(0);
    lines->editBtn()->click();
    QVERIFY(rest([form] { return formServices(form); }));
    OdooFormCallout* dialog = lines->callout();
    QVERIFY(dialog && dialog->isOpen());
    auto* qty = qobject_cast<MobileNumberInput*>(field(dialog->loader(), QStringLiteral("product_uom_qty")));
    QVERIFY(qty);
    // The value is set in code and not typed, so the modified mark is set along with it.
    qty->setData(newQty);
    qty->setIsModified(true);
    // The spy must exist before the click, or the signal would be missed. The signal's first
    // argument has to be true for a dialog closed with OK.
    QSignalSpy dialogClosed(dialog, &OdooFormCallout::closed);
    dialog->scrollArea()->ensureWidgetVisible(dialog->okBtn());
    dialog->okBtn()->click();
    QVERIFY(rest([form] { return formServices(form); }));
    QCOMPARE(dialogClosed.size(), 1);
    QVERIFY(dialogClosed.first().at(0).toBool());
    QVERIFY(form->oeViewLoad()->isDataModified());

    // 5. Saved: only the lines go, as one write command for that line.
    shell.app().setIsDataDirty(false);
    form->saveBtn()->click();
    QVERIFY(rest([form] { return formServices(form); }));
    const QList<QJsonObject> writes = orderWrites(server, version);
    // The log covers the whole session, so a count of 1 also shows that the dialog's OK wrote
    // nothing to the order by itself.
    QCOMPARE(writes.size(), 1);
    const QJsonObject sent = version == "6.1" ? writes.first().value("data").toObject()
                                              : writes.first().value("args").toArray().at(1).toObject();
    QCOMPARE(sent.keys(), QStringList{"order_line"});
    const QJsonArray commands = sent.value("order_line").toArray();
    QVERIFY(std::any_of(commands.begin(), commands.end(), [lineId, newQty](const QJsonValue& c) {
        const QJsonArray command = c.toArray();
        return command.at(0).toInt() == 1 && command.at(1).toInt() == lineId &&
               command.at(2).toObject().value("product_uom_qty").toDouble() == newQty;
    }));
    QCOMPARE(form->oeDatasetSave()->status(), QStringLiteral("Saved"));
    QCOMPARE(server.store().record("sale.order.line", lineId).value("product_uom_qty").toDouble(), newQty);
    // The flag was cleared just before the save, so finding it set shows that the save did it.
    QVERIFY(shell.app().isDataDirty());
    QVERIFY(!form->oeViewLoad()->isDataModified());

    // 6. The order confirmed with its button; the form shows the new state.
    BaseButton* confirm = formButton(form->oeViewLoad(), confirmLabel);
    QVERIFY(confirm && confirm->isVisibleTo(form) && confirm->isEnabled());
    confirm->click();
    QVERIFY(rest([form] { return formServices(form); }));
    const QJsonValue state = server.store().record("sale.order", orderId).value("state");
    // Only leaving draft is required, because the state that follows depends on the order's own
    // invoicing policy.
    QVERIFY(state != QJsonValue("draft"));
    QCOMPARE(field(form->oeViewLoad(), QStringLiteral("state"))->data(), state);
    QVERIFY(!confirm->isVisibleTo(form));

    // 7. Its text report from the drawer, onto the report screen, then to the printer.
    form->optionBtn()->click();
    QVERIFY(rest([form] { return formServices(form); }));
    ToolbarDrawer* drawer = form->drawer();
    QVERIFY(drawer->isOpen());
    const int report = rowOfLabel(drawer->toolbarList(), QStringLiteral("Order Summary (text)"));
    QVERIFY(report >= 0);
    drawer->toolbarList()->rendererAt(report)->click();
    QVERIFY(rest([form] { return formServices(form); }));
    shell.navigator().finishTransition();
    auto* print = qobject_cast<PrintView*>(shell.activeView());
    QVERIFY(print);
    QVERIFY(!drawer->isOpen());
    testsupport::runFrames(2);
    // The text can be checked only once the screen has read the report's content, which may take
    // until after the view is shown.
    QTRY_VERIFY_WITH_TIMEOUT(print->contentRead(), 5000);
    // This order's summary, written after the confirmation.
    QVERIFY2(print->text().contains(orderName), qPrintable(print->text()));
    QVERIFY2(print->text().contains(state.toString()), qPrintable(print->text()));

    QSignalSpy printed(print->printer(), &NetworkPrinter::printed);
    print->printIP()->click();
    QVERIFY(printed.wait(5000));
    // The printed signal comes from the sending side. The receiving socket is served separately,
    // so its close is awaited before the bytes are compared.
    QTRY_COMPARE_WITH_TIMEOUT(printer.closed, 1, 5000);
    // The expected bytes are built with NetworkPrinter's own functions, so this shows that the
    // whole text arrived unchanged. The next check looks for the order's name without relying on
    // them.
    QCOMPARE(printer.received, NetworkPrinter::frame(NetworkPrinter::textPayload(print->text())));
    QVERIFY(printer.received.contains(orderName.toUtf8()));

    // Back from the report: the form is still there.
    shell.navigator().popView();
    shell.navigator().finishTransition();
    // The same form object must be active again, not a new one built for the same order.
    QCOMPARE(shell.activeView(), form.data());
}

void TestFormRoad::newQuotationToInvoice_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("confirmLabel");
    QTest::newRow("6.1") << "6.1" << "Confirm Order";
    QTest::newRow("7.0") << "7.0" << "Confirm Sale";
    QTest::newRow("8.0") << "8.0" << "Confirm Sale";
}

// A new quotation from the list to its invoice: New, a customer, one line,
// saved, confirmed, and invoiced through the invoicing wizard.
void TestFormRoad::newQuotationToInvoice()
{
    QFETCH(QString, version);
    QFETCH(QString, confirmLabel);
    LoginShell shell(version);
    registerShellHomeClasses();
    shell.saveRecord(shell.serverRecord());
    QVERIFY2(shell.start(), qPrintable(shell.error()));
    FakeOdooServer& server = shell.server();
    FakeModelStore& store = server.store();
    signIn(shell);
    if (QTest::currentTestFailed())
        return;
    auto* home = qobject_cast<HomeView*>(shell.activeView());
    openQuotations(home);
    if (QTest::currentTestFailed())
        return;

    // The customer and the product, as the server holds them.
    const QJsonObject customer = firstWhere(store, "res.partner", {{"customer", true}, {"parent_id", false}});
    const QJsonObject product = firstWhere(store, "product.product", {{"sale_ok", true}, {"type", "service"}});
    QVERIFY(!customer.isEmpty() && !product.isEmpty());
    const int customerId = customer.value("id").toInt();
    const int productId = product.value("id").toInt();
    const double quantity = 3;
    // The ids are kept so that the new order can be found as the difference between the two
    // searches, whatever id it gets.
    const QList<int> ordersBefore = store.search("sale.order", QJsonArray());

    // 1. New, from the list.
    QVERIFY(!home->newBtn()->isHidden());
    home->newBtn()->click();
    for (int i = 0; i < 5; ++i) {
        testsupport::runFrames();
        shell.navigator().finishTransition();
    }
    QPointer<FormView> form = qobject_cast<FormView*>(shell.activeView());
    QVERIFY(form);
    QVERIFY(rest(allServices));
    // An id of 0 means that the form holds a record not saved yet.
    QCOMPARE(form->loadedRecordId(), 0u);

    // 2. The customer: its on_change fills the addresses.
    auto* partner = qobject_cast<MobileM2OInput*>(field(form->oeViewLoad(), "partner_id"));
    pickNamed(partner, customer.value("name").toString());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(partner->selectedID(), quint32(customerId));
    for (const char* address : {"partner_invoice_id", "partner_shipping_id"}) {
        auto* widget = qobject_cast<MobileM2OInput*>(field(form->oeViewLoad(), address));
        QVERIFY2(widget && widget->selectedID() > 0, address);
    }

    // 3. One line, in the line dialog.
    auto* lines = qobject_cast<MobileO2MInput*>(field(form->oeViewLoad(), "order_line"));
    QVERIFY(lines && lines->addBtn()->isEnabled());
    lines->addBtn()->click();
    QVERIFY(rest(allServices));
    OdooFormCallout* lineDialog = lines->callout();
    QVERIFY(lineDialog && lineDialog->isOpen());
    // The product is chosen before the quantity is set, so whatever the choice fills in cannot
    // overwrite the quantity.
    pickNamed(qobject_cast<MobileM2OInput*>(field(lineDialog->loader(), "product_id")), product.value("name").toString());
    if (QTest::currentTestFailed())
        return;
    auto* qty = qobject_cast<MobileNumberInput*>(field(lineDialog->loader(), "product_uom_qty"));
    QVERIFY(qty);
    qty->setData(quantity);
    qty->setIsModified(true);
    lineDialog->scrollArea()->ensureWidgetVisible(lineDialog->okBtn());
    lineDialog->okBtn()->click();
    QVERIFY(rest(allServices));
    QCOMPARE(lines->list()->count(), 1);

    // 4. Saved: a new order of the customer, with the line.
    platform::Toast::hide();
    form->saveBtn()->click();
    QVERIFY(rest(allServices));
    // Any toast was hidden before the save, so a text found here appeared since then, and it is
    // printed as the reason for the failure.
    QVERIFY2(platform::Toast::currentText().isEmpty(), qPrintable(platform::Toast::currentText()));
    QList<int> created = store.search("sale.order", QJsonArray());
    for (int id : ordersBefore)
        created.removeAll(id);
    QCOMPARE(created.size(), 1);
    const int orderId = created.first();
    // After the save the form must have taken over the id the server gave, as the buttons below
    // act on that record.
    QCOMPARE(form->loadedRecordId(), quint32(orderId));
    QJsonObject order = store.record("sale.order", orderId);
    QCOMPARE(m2oId(order.value("partner_id")), customerId);
    QCOMPARE(order.value("state"), QJsonValue("draft"));
    const QList<int> lineIds = store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}});
    QCOMPARE(lineIds.size(), 1);
    const QJsonObject line = store.record("sale.order.line", lineIds.first());
    QCOMPARE(m2oId(line.value("product_id")), productId);
    QCOMPARE(line.value("product_uom_qty").toDouble(), quantity);
    // The test never enters a price, so a match with the list price shows that choosing the
    // product filled it in.
    QCOMPARE(line.value("price_unit").toDouble(), product.value("list_price").toDouble());

    // 5. Confirmed with the form's button.
    BaseButton* confirm = formButton(form->oeViewLoad(), confirmLabel);
    QVERIFY(confirm && confirm->isVisibleTo(form) && confirm->isEnabled());
    confirm->click();
    QVERIFY(rest(allServices));
    order = store.record("sale.order", orderId);
    QCOMPARE(order.value("state"), QJsonValue("manual")); // the order's policy: invoices on demand
    QCOMPARE(field(form->oeViewLoad(), "state")->data(), QJsonValue("manual"));

    // 6. Invoiced through the wizard its button opens.
    BaseButton* invoiceButton = formButton(form->oeViewLoad(), QStringLiteral("Create Invoice"));
    QVERIFY(invoiceButton && invoiceButton->isVisibleTo(form));
    invoiceButton->click();
    QVERIFY(rest(allServices));
    OdooFormCallout* wizard = form->formDialog();
    QVERIFY(wizard && wizard->isOpen());
    // The button on the form has the same label, so this one is looked up through the wizard's
    // loader.
    BaseButton* create = formButton(wizard->loader(), QStringLiteral("Create Invoice"));
    QVERIFY(create);
    create->click();
    QVERIFY(rest(allServices));
    QVERIFY2(platform::Toast::currentText().isEmpty(), qPrintable(platform::Toast::currentText()));
    QVERIFY(!form->formDialog() || !form->formDialog()->isOpen());
    QCOMPARE(shell.activeView(), form.data());

    const QString orderName = order.value("name").toString();
    // The invoice is tied to the order by its origin, which holds the order's name.
    const QList<int> invoices = store.search("account.invoice", QJsonArray{QJsonArray{"origin", "=", orderName}});
    QCOMPARE(invoices.size(), 1);
    const QJsonObject invoice = store.record("account.invoice", invoices.first());
    QCOMPARE(invoice.value("state"), QJsonValue("draft"));
    // The invoice goes to the order's invoice address, which need not be the customer itself. Both
    // values pass through m2oId() because either may be an id or a pair.
    QCOMPARE(m2oId(invoice.value("partner_id")), m2oId(order.value("partner_invoice_id")));
    // With the quantity of 3, a list price of 40 has to give an untaxed amount of 120.
    QCOMPARE(invoice.value("amount_untaxed").toDouble(), quantity * product.value("list_price").toDouble());
    QCOMPARE(store.record("sale.order", orderId).value("state"), QJsonValue("progress"));
    // The form has to show the new state too, so it must have read the order again after the
    // wizard was done.
    QCOMPARE(field(form->oeViewLoad(), "state")->data(), QJsonValue("progress"));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestFormRoad)
#include "tst_form_road.moc"
