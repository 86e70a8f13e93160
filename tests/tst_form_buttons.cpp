// The record form's buttons against the demo server in 6.1 and 8.0 mode:
// workflow signals, object methods with and without a window action, action
// buttons opening a wizard in the form dialog, reports, and a wizard that
// returns a window action for the home screen to list.

#include "FormTestSupport.h"

#include "FakeFault.h"
#include "components/OdooList.h"
#include "components/NavigationDrawer.h"
#include "odoo/OdooButton.h"
#include "platform/Units.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionModules.h"
#include "odoo/services/view/OdooViewList.h"
#include "views/HomeView.h"
#include "components/ScreenNames.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace formtest;

namespace {

// A macro, not a function, because QVERIFY2 returns from the function it is written in. In a
// helper it would only leave the helper, and the test would go on with an app that failed to
// start.
#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))

// Builds what the form is opened with: the model, then the record as id and name, then a context
// only when one is given. orderData(59, "SO059") yields two elements, and with
// QJsonObject{{"show_address", 1}} as the last argument it yields three.
QJsonArray orderData(int id, const QString& name, const QJsonValue& context = QJsonValue::Undefined)
{
    QJsonArray data{"sale.order", QJsonObject{{"id", id}, {"name", name}}};
    // Only Undefined counts as no context. A null value or an empty object passed on purpose would
    // still be appended.
    if (!context.isUndefined())
        data.append(context);
    return data;
}

QJsonObject invoiceAction(const QJsonArray& ids)
{
    // Both views carry false in place of a view id, so the action asks for a list and a form
    // without naming particular ones. The ids in the domain decide which invoices a list opened
    // from this action may show.
    return QJsonObject{{"type", "ir.actions.act_window"},
                       {"name", "Customer Invoices"},
                       {"res_model", "account.invoice"},
                       {"view_type", "form"},
                       {"view_mode", "tree,form"},
                       {"views", QJsonArray{QJsonArray{false, "tree"}, QJsonArray{false, "form"}}},
                       {"domain", QJsonArray{QJsonArray{"id", "in", ids}}},
                       {"context", QJsonObject{{"type", "out_invoice"}}},
                       {"target", "current"}};
}

// The window action the create_invoices method returns, recording the
// context it ran under.
void installInvoiceWizard(FakeOdooServer& server, QJsonObject* context)
{
    // The handler keeps the raw pointer and writes through it when the button is pressed, long
    // after this function has returned. The caller's object must therefore still exist whenever
    // the method can run.
    server.registerMethod("sale.advance.payment.inv", "create_invoices", [context](FakeCall& c) -> QJsonValue {
        *context = c.context;
        // The invoice is really created in the store, so the id that goes into the action's domain
        // belongs to a record that can be read back and counted later.
        const int invoice = c.store.create("account.invoice", QJsonObject{{"name", "SO056"}, {"type", "out_invoice"},
                                                                           {"state", "draft"}, {"partner_id", 20}});
        return invoiceAction(QJsonArray{invoice});
    });
}

void addAllVersions()
{
    // Each row is named after its version, so a single one can be run by that name, for example
    // invoicingWizardThroughTheScreens:7.0.
    QTest::addColumn<QString>("version");
    for (const char* v : {"6.1", "7.0", "8.0"})
        QTest::newRow(v) << QString::fromLatin1(v);
}

// The e-mail wizard of a draft order (an object button's window action),
// open in the form dialog.
OdooFormCallout* openMailWizard(FormApp& a)
{
    // Returns null when the button is missing, when the requests do not come to rest, or when no
    // dialog came up. Callers have to check the result before they reach for the dialog's loader.
    BaseButton* send = a.button("Send by Email");
    if (!send)
        return nullptr;
    send->click();
    if (!a.rest() || !a.form || !a.form->formDialog())
        return nullptr;
    return a.form->formDialog();
}

// The ids of the invoices whose origin is an order's name.
QList<int> invoicesOf(FormApp& a, const QString& orderName)
{
    // Orders and invoices are linked here by name through origin, not by id. The invoices that the
    // replaced handlers in these tests create are given no origin, so this search suits the demo
    // server's own wizard.
    return a.server().store().search("account.invoice", QJsonArray{QJsonArray{"origin", "=", orderName}});
}

} // namespace

// Qt Test runs a slot named x_data before x and then calls x once for each row it added. Each test
// builds its own FormApp as a local, so what one test changes in its store, handlers or log goes
// with that object. The toast is reached through static functions instead and has to be reset
// separately.
class TestFormButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and every data row. A message left by the row before would break the
    // checks for an empty toast, or could satisfy a check for a certain text.
    void init() { platform::Toast::hide(); }
    void workflowButton_data() { addVersions(); }
    void workflowButton();
    void objectButtonWithoutWindowAction_data() { addVersions(); }
    void objectButtonWithoutWindowAction();
    void objectButtonWindowAction_data() { addVersions(); }
    void objectButtonWindowAction();
    void buttonErrors_data();
    void buttonErrors();
    void actionButtonOpensWizard_data() { addVersions(); }
    void actionButtonOpensWizard();
    void objectButtonWizardRunsOnTheRecord_data();
    void objectButtonWizardRunsOnTheRecord();
    void invoicingWizardThroughTheScreens_data() { addAllVersions(); }
    void invoicingWizardThroughTheScreens();
    void wizardErrorShowsTheMessage_data();
    void wizardErrorShowsTheMessage();
    void wizardWindowActionListedByHome_data();
    void wizardWindowActionListedByHome();
    void wizardClosingTheWindow_data() { addVersions(); }
    void wizardClosingTheWindow();
    void wizardClosedOutside();
    void actionWithView();
    void actionButtonReport_data() { addVersions(); }
    void actionButtonReport();
    void actionButtonReportFails();
    void buttonsWaitForTheRecord();
    void otherButtonTypes_data();
    void otherButtonTypes();
};

void TestFormButtons::workflowButton()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(59, "SO059"));
    QVERIFY(form);
    // The same order_confirm signal sits behind a different label in 6.1, so the label is chosen
    // by version while the checks on the request are shared.
    BaseButton* confirm = a.button(version == "6.1" ? "Confirm Order" : "Confirm Sale");
    QVERIFY(confirm && confirm->isVisibleTo(form));
    // Counted after the form has opened, since opening reads the record too. Only a read caused by
    // the click can make the later count larger.
    const qsizetype reads = a.requests("/web/dataset/search_read").size();
    confirm->click();
    QVERIFY(a.rest());

    const QList<FakeRequestLogEntry> sent = a.requests("/web/dataset/exec_workflow");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().params.value("model").toString(), QStringLiteral("sale.order"));
    QCOMPARE(sent.first().params.value("signal").toString(), QStringLiteral("order_confirm"));
    QCOMPARE(sent.first().params.value("id").toInt(), 59);
    // The two kinds of button use separate routes, and a press must not end up on both.
    QVERIFY(a.requests("/web/dataset/call_button").isEmpty());
    // The record is read again and the form shows its new state.
    QVERIFY(a.requests("/web/dataset/search_read").size() > reads);
    // The new state is taken from the server's store instead of being spelled out. The first check
    // proves that it left draft, the second that the form shows the very same value.
    const QJsonValue state = a.stored("sale.order", 59).value("state");
    QVERIFY(state != QJsonValue("draft"));
    QCOMPARE(a.widget("state")->data(), state);
    // The button was visible while the order was a draft. That it is hidden now shows that
    // visibility was worked out again from the state just read.
    QVERIFY(!confirm->isVisibleTo(form));
}

void TestFormButtons::objectButtonWithoutWindowAction()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // show_address is put into the form's context so that the check on the call's arguments means
    // something: were the context passed along, it would turn up there.
    FormView* form = a.open(orderData(59, "SO059", QJsonObject{{"show_address", 1}}));
    QVERIFY(form);
    const qsizetype reads = a.requests("/web/dataset/search_read").size();
    // print_quotation answers with a report action: only a re-read follows.
    a.button(version == "6.1" ? "Print Order" : "Print")->click();
    QVERIFY(a.rest());
    const QList<FakeRequestLogEntry> calls = a.requests("/web/dataset/call_button");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().params.value("method").toString(), QStringLiteral("print_quotation"));
    QCOMPARE(calls.first().params.value("model").toString(), QStringLiteral("sale.order"));
    // No context of the form's goes along.
    QCOMPARE(calls.first().params.value("args").toArray(), (QJsonArray{QJsonArray{59}}));
    QVERIFY(a.requests("/web/dataset/search_read").size() > reads);
    QVERIFY(!form->formDialog());
    // The report action in the reply is not followed from an object button. In actionButtonReport,
    // where an action button leads to a report, exactly one request to this route is expected.
    QVERIFY(a.requests("/web/report").isEmpty());
}

void TestFormButtons::objectButtonWindowAction()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(59, "SO059"));
    QVERIFY(form);
    a.button("Send by Email")->click();
    QVERIFY(a.rest());
    QCOMPARE(a.requests("/web/dataset/call_button").size(), 1);

    // The e-mail wizard in the form dialog, read for the button's reply.
    OdooFormCallout* dialog = form->formDialog();
    QVERIFY(dialog && dialog->isOpen());
    QCOMPARE(form->oeActionViewLoad()->model(), QStringLiteral("mail.compose.message"));
    QCOMPARE(form->oeActionViewLoad()->view_id(), 0u);
    // A wizard opened from an object button's reply starts in edit mode and shares the form's call
    // service. One opened by an action button has neither trait; actionButtonOpensWizard checks
    // the opposite of both.
    QVERIFY(dialog->editMode());
    QCOMPARE(dialog->oeCallButton(), form->oeCallButton());
    QCOMPARE(dialog->loader(), form->oeActionViewLoad());
    QVERIFY(!dialog->buttonsContainer()->isVisible());
    QVERIFY(!dialog->fieldNames().isEmpty());
    // No action button ran: the form prepared no action context.
    QVERIFY(form->calloutContext().isUndefined());

    // The action names no record: a new message from the defaults its
    // context gives, for the order pressed.
    const QJsonObject actionContext = form->oeCallButton()->lastResultObject()["result"]["result"]["context"].toObject();
    // Also guards the lookup above it. With a wrong key on the way down through the two nested
    // results, actionContext would be an empty object, and the loop below would compare nothing
    // and still pass.
    QVERIFY(actionContext.value("mark_so_as_sent").toBool());
    const QJsonObject context = dialog->context().toObject();
    // Goes through the action's keys, not the dialog's, because the dialog may hold more.
    // active_id, checked next, comes from the order that was pressed.
    for (auto it = actionContext.begin(); it != actionContext.end(); ++it)
        QCOMPARE(context.value(it.key()), it.value());
    QCOMPARE(context.value("active_id"), QJsonValue(59));
    MobileInputBase* subject = nullptr;
    // Only visible fields are searched, so a hidden or missing subject leaves the pointer null and
    // the test stops at the check after the loop.
    for (MobileInputBase* w : dialog->loader()->visibleFieldsUI()) {
        if (w->oeName() == QLatin1String("subject"))
            subject = w;
    }
    QVERIFY(subject);
    QCOMPARE(subject->data(), actionContext.value("default_subject"));

    // Sent: the message the server made holds what the defaults gave.
    const QList<int> before = a.server().store().search("mail.compose.message", QJsonArray());
    // The form of button() that takes a loader looks among that loader's buttons, here the
    // dialog's, while a.button() is used for the record form behind it.
    BaseButton* send = FormApp::button(dialog->loader(), "Send");
    QVERIFY(send);
    send->click();
    QVERIFY(a.rest());
    // Errors are reported through the toast, so it must be empty after a good send. If it is not,
    // its text becomes the failure message.
    QVERIFY2(platform::Toast::currentText().isEmpty(), qPrintable(platform::Toast::currentText()));
    // Closing and dropping the dialog are separate events. Either a null pointer or a dialog that
    // still exists but is closed counts as done.
    QVERIFY(!form->formDialog() || !form->formDialog()->isOpen());
    QList<int> made = a.server().store().search("mail.compose.message", QJsonArray());
    // Taking the earlier ids away leaves just what the click created, so the test depends neither
    // on an empty table nor on a particular id.
    for (int id : before)
        made.removeAll(id);
    QCOMPARE(made.size(), 1);
    const QJsonObject message = a.stored("mail.compose.message", made.first());
    QCOMPARE(message.value("model"), actionContext.value("default_model"));
    QCOMPARE(message.value("subject"), actionContext.value("default_subject"));
}

void TestFormButtons::buttonErrors_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("workflow");
    QTest::newRow("6.1 object") << "6.1" << false;
    QTest::newRow("8.0 object") << "8.0" << false;
    QTest::newRow("6.1 workflow") << "6.1" << true;
    QTest::newRow("8.0 workflow") << "8.0" << true;
}

void TestFormButtons::buttonErrors()
{
    QFETCH(QString, version);
    QFETCH(bool, workflow);
    FormApp a(version);
    REQUIRE_APP(a);
    // The return type has to be written out. The body only throws, so it would be deduced as void,
    // which does not fit a handler that returns a value.
    auto refuse = [](FakeCall&) -> QJsonValue {
        throw FakeFault::exceptOsv("Error!", "You cannot confirm a sales order which has no line.");
    };
    if (workflow)
        a.server().registerWorkflowSignal("sale.order", "order_confirm", refuse);
    else
        a.server().registerMethod("sale.order", "print_quotation", refuse);
    FormView* form = a.open(orderData(59, "SO059"));
    QVERIFY(form);
    // The two services have different classes, and a conditional expression needs one common type.
    // Casting one arm to the base class lets the other convert to it.
    OdooService* service = workflow ? static_cast<OdooService*>(form->oeExecWorkflow()) : form->oeCallButton();
    QJsonObject reply;
    // The reply is copied while the error signal is being handled, so the expected text does not
    // depend on what the service holds after later requests.
    connect(service, &OdooService::oeError, this, [&] { reply = service->lastResultObject().toObject(); });
    a.button(workflow ? (version == "6.1" ? "Confirm Order" : "Confirm Sale") : (version == "6.1" ? "Print Order" : "Print"))
        ->click();
    QVERIFY(a.rest());
    QVERIFY(!reply.isEmpty());
    // For a button on the form itself the toast shows two parts: the message of the error
    // envelope, a line break, and the fault text. Errors raised inside a wizard are expected
    // without the first part, see wizardErrorShowsTheMessage.
    const QString expected =
        reply.value("error").toObject().value("message").toString() + "\n" + OdooService::faultText(reply);
    QCOMPARE(platform::Toast::currentText(), expected);
    // Ties the expected text to the fault raised above. Without it the comparison could pass on a
    // text that says nothing about that fault.
    QVERIFY(expected.contains("You cannot confirm a sales order which has no line.") || expected.contains("Error!"));
    QCOMPARE(a.navigator()->activeView(), form);
    QVERIFY(!form->formDialog());
}

void TestFormButtons::actionButtonOpensWizard()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The default context speaks of another record; the list has keys of its own.
    a.app().setDefault_context(QJsonObject{{"active_id", 7}, {"active_ids", QJsonArray{7}},
                                           {"active_model", "res.partner"}, {"lang", "en_US"}});
    // Three sources now disagree about active_id: 7 in the default context, 8 from the list and 56
    // for the record itself. Whichever number arrives in the dialog tells which source won, and it
    // has to be 56.
    FormView* form = a.open(orderData(56, "SO056", QJsonObject{{"show_address", 1}, {"active_id", 8}}));
    QVERIFY(form);
    BaseButton* invoice = a.button("Create Invoice");
    QVERIFY(invoice && invoice->isVisibleTo(form));
    invoice->click();
    QVERIFY(a.rest());

    const QList<FakeRequestLogEntry> loads = a.requests("/web/action/load");
    QCOMPARE(loads.size(), 1);
    // Id 50 is the action behind the Create Invoice button. Later tests depend on this: they store
    // a different action under 50 and press the same button.
    QCOMPARE(loads.first().params.value("action_id").toInt(), 50);
    // calloutContext holds just the keys that name the record. The list's and the default
    // context's keys are merged in for the dialog, not here.
    QCOMPARE(form->calloutContext(),
             QJsonValue(QJsonObject{{"active_id", 56}, {"active_ids", QJsonArray{56}}, {"active_model", "sale.order"}}));
    QCOMPARE(form->oeActionViewLoad()->model(), QStringLiteral("sale.advance.payment.inv"));

    OdooFormCallout* dialog = form->formDialog();
    QVERIFY(dialog && dialog->isOpen());
    // The width is fixed by the window, while the height is only capped, so a short wizard may be
    // lower than the limit.
    QCOMPARE(dialog->width(), a.shell.window.width() - platform::dpi(20));
    QCOMPARE(dialog->maximumHeight(), a.shell.window.height() - platform::dpi(60));
    QVERIFY(!dialog->editMode());
    QCOMPARE(dialog->oeCallButton() == form->oeCallButton(), false);
    // The record's own active keys win; the list's and the default context's other keys are there.
    const QJsonObject context = dialog->context().toObject();
    QCOMPARE(context.value("active_id"), QJsonValue(56));
    QCOMPARE(context.value("active_ids"), QJsonValue(QJsonArray{56}));
    QCOMPARE(context.value("active_model"), QJsonValue("sale.order"));
    QCOMPARE(context.value("show_address"), QJsonValue(1));
    QCOMPARE(context.value("lang"), QJsonValue("en_US"));
    // Both contexts must agree, so everything checked above about the merged keys holds for the
    // one used for defaults as well.
    QCOMPARE(dialog->default_context(), dialog->context());
    // The wizard's defaults were asked with that context.
    QVERIFY(!a.calls("/web/dataset/default_get", "default_get").isEmpty());
    QVERIFY(FormApp::button(dialog->loader(), "Create and View Invoice"));
}

void TestFormButtons::objectButtonWizardRunsOnTheRecord_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QJsonObject>("listContext");
    // Order 57 has the same model as order 59, which the test opens. If the list's keys won, the
    // wizard would run without complaint on the wrong order, and only a comparison of the ids
    // would show it.
    const QJsonObject otherOrder{{"active_id", 57}, {"active_ids", QJsonArray{57}}, {"active_model", "sale.order"},
                                 {"show_address", 1}};
    for (const char* v : {"6.1", "8.0"}) {
        QTest::addRow("%s, the list names another order", v) << QString::fromLatin1(v) << otherOrder;
        QTest::addRow("%s, the list names no record", v) << QString::fromLatin1(v) << QJsonObject{{"show_address", 1}};
    }
}

void TestFormButtons::objectButtonWizardRunsOnTheRecord()
{
    QFETCH(QString, version);
    QFETCH(QJsonObject, listContext);
    FormApp a(version);
    REQUIRE_APP(a);
    // The context the wizard's method runs with, as the server hands it.
    QJsonObject sendContext;
    // Replaces the demo server's method with one that notes its context and answers with a close
    // action. The lambda refers to a local, so sendContext has to outlive the click that runs it.
    a.server().registerMethod("mail.compose.message", "send_mail", [&sendContext](FakeCall& c) -> QJsonValue {
        sendContext = c.context;
        return QJsonObject{{"type", "ir.actions.act_window_close"}};
    });
    FormView* form = a.open(orderData(59, "SO059", listContext));
    QVERIFY(form);
    OdooFormCallout* dialog = openMailWizard(a);
    QVERIFY(dialog && dialog->isOpen());
    // The dialog's title is the name of the action the button returned.
    const QJsonValue action = form->oeCallButton()->lastResultObject()["result"]["result"];
    // Without this check, two empty strings would make the title comparison below pass.
    QVERIFY(!action["name"].toString().isEmpty());
    QCOMPARE(dialog->promptLabel()->text(), action["name"].toString());

    BaseButton* send = FormApp::button(dialog->loader(), "Send");
    QVERIFY(send);
    send->click();
    QVERIFY(a.rest());
    // In the rows where the list names order 57, these values show that the pressed record's keys
    // replaced the list's. In the other rows they show that the keys are added when the list has
    // none.
    QCOMPARE(sendContext.value("active_id"), QJsonValue(59));
    QCOMPARE(sendContext.value("active_ids"), QJsonValue(QJsonArray{59}));
    QCOMPARE(sendContext.value("active_model"), QJsonValue("sale.order"));
    QVERIFY(!form->formDialog() || !form->formDialog()->isOpen());
    QCOMPARE(a.navigator()->activeView(), form);
}

void TestFormButtons::invoicingWizardThroughTheScreens()
{
    // The demo server's own wizard: it invoices the orders its context names.
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // A snapshot from before the wizard runs. Its amount is compared with the invoice afterwards,
    // when the stored order has already changed state.
    const QJsonObject order = a.stored("sale.order", 56);
    const QString orderName = order.value("name").toString();
    // Preconditions for the counts at the end: the order still waits to be invoiced and has no
    // invoice yet, so the single one found later must come from this run.
    QCOMPARE(order.value("state"), QJsonValue("manual"));
    QVERIFY(invoicesOf(a, orderName).isEmpty());
    const QList<int> lines = a.server().store().search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", 56}});
    QVERIFY(!lines.isEmpty());

    FormView* form = a.open(orderData(56, orderName, QJsonObject{{"show_address", 1}}));
    QVERIFY(form);
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    OdooFormCallout* dialog = form->formDialog();
    QVERIFY(dialog && dialog->isOpen());
    // Titled by the action, with the help the 7.0/8.0 view writes at its top.
    QCOMPARE(dialog->promptLabel()->text(), a.server().store().action(50).value("name").toString());
    if (version == "6.1") {
        // isHidden() asks for the label's own flag. A test on isVisible() would also be satisfied
        // when merely a parent was not showing.
        QVERIFY(dialog->hintLabel()->isHidden());
    } else {
        QCOMPARE(dialog->hintLabel()->text(),
                 QStringLiteral("Select how you want to invoice this order. This will create a draft invoice that can "
                                "be modified before validation."));
        QVERIFY(!dialog->hintLabel()->isHidden());
    }

    // The order form and the wizard both have a button with this label, so the dialog's loader
    // must be passed to press the right one.
    FormApp::button(dialog->loader(), "Create Invoice")->click();
    QVERIFY(a.rest());
    QVERIFY2(platform::Toast::currentText().isEmpty(), qPrintable(platform::Toast::currentText()));
    QVERIFY(!form->formDialog() || !form->formDialog()->isOpen());
    QCOMPARE(a.navigator()->activeView(), form);
    // One draft invoice of the order's lines, and the order in progress.
    const QList<int> invoices = invoicesOf(a, orderName);
    QCOMPARE(invoices.size(), 1);
    const QJsonObject invoice = a.stored("account.invoice", invoices.first());
    QCOMPARE(invoice.value("state"), QJsonValue("draft"));
    QCOMPARE(a.server().store().search("account.invoice.line", QJsonArray{QJsonArray{"invoice_id", "=", invoices.first()}}).size(),
             lines.size());
    // QCOMPARE allows for rounding when it compares doubles, so a sum built up from the lines need
    // not match the order's amount bit for bit.
    QCOMPARE(invoice.value("amount_untaxed").toDouble(), order.value("amount_untaxed").toDouble());
    // First the server's copy, then the widget: the order could be in progress on the server while
    // the form still showed manual, had it not read the record again.
    QCOMPARE(a.stored("sale.order", 56).value("state"), QJsonValue("progress"));
    QCOMPARE(a.widget("state")->data(), QJsonValue("progress"));
}

void TestFormButtons::wizardErrorShowsTheMessage_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("objectButton"); // the wizard came from an object button
    QTest::addColumn<int>("kind");          // 0 except_osv, 1 Warning, 2 another exception
    QTest::addColumn<QString>("shown");
    for (const char* v : {"6.1", "7.0", "8.0"}) {
        const QString version = QString::fromLatin1(v);
        // The expected texts leave out what surrounds the message. exceptOsv is raised with the
        // title "Error!" and a sentence, and only the sentence is shown; for the last kind it is
        // "bad value" without "ValueError".
        QTest::addRow("%s user error", v) << version << false << 0 << "There is no sales order to invoice.";
        QTest::addRow("%s warning", v) << version << false << 1 << "Check the quantity";
        QTest::addRow("%s other error", v) << version << false << 2 << "bad value";
    }
    QTest::newRow("6.1 user error, object button") << "6.1" << true << 0 << "There is no sales order to invoice.";
    QTest::newRow("8.0 user error, object button") << "8.0" << true << 0 << "There is no sales order to invoice.";
}

void TestFormButtons::wizardErrorShowsTheMessage()
{
    QFETCH(QString, version);
    QFETCH(bool, objectButton);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    FormApp a(version);
    REQUIRE_APP(a);
    // One handler serves all rows. kind is captured by value, and anything other than 0 or 1 falls
    // through to the last throw.
    auto refuse = [kind](FakeCall&) -> QJsonValue {
        if (kind == 0)
            throw FakeFault::exceptOsv("Error!", "There is no sales order to invoice.");
        if (kind == 1)
            throw FakeFault::warning("Check the quantity");
        throw FakeFault::exception("ValueError", "bad value");
    };
    // Both branches end with the wizard's final button pressed and dialog set, so the waiting and
    // the checks after them are shared.
    OdooFormCallout* dialog = nullptr;
    if (objectButton) {
        a.server().registerMethod("mail.compose.message", "send_mail", refuse);
        QVERIFY(a.open(orderData(59, "SO059")));
        dialog = openMailWizard(a);
        QVERIFY(dialog);
        FormApp::button(dialog->loader(), "Send")->click();
    } else {
        a.server().registerMethod("sale.advance.payment.inv", "create_invoices", refuse);
        QVERIFY(a.open(orderData(56, "SO056")));
        a.button("Create Invoice")->click();
        QVERIFY(a.rest());
        dialog = a.form->formDialog();
        QVERIFY(dialog);
        FormApp::button(dialog->loader(), "Create Invoice")->click();
    }
    QVERIFY(a.rest());
    QCOMPARE(platform::Toast::currentText(), shown);
    // The wizard stays open for another try.
    QCOMPARE(a.form->formDialog(), dialog);
    // The pointer alone does not settle it, since formDialog() may still return a dialog that has
    // been closed.
    QVERIFY(dialog->isOpen());
    QCOMPARE(a.navigator()->activeView(), a.form.data());
}

void TestFormButtons::wizardWindowActionListedByHome_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("objectButton"); // the wizard came from an object button
    for (const char* v : {"6.1", "8.0"}) {
        QTest::addRow("%s, action button", v) << QString::fromLatin1(v) << false;
        QTest::addRow("%s, object button", v) << QString::fromLatin1(v) << true;
    }
}

void TestFormButtons::wizardWindowActionListedByHome()
{
    QFETCH(QString, version);
    QFETCH(bool, objectButton);
    FormApp a(version);
    REQUIRE_APP(a);
    QJsonObject wizardContext;
    installInvoiceWizard(a.server(), &wizardContext);
    // The e-mail wizard answers in the same way.
    a.server().registerMethod("mail.compose.message", "send_mail", [&wizardContext](FakeCall& c) -> QJsonValue {
        wizardContext = c.context;
        const int invoice = c.store.create("account.invoice", QJsonObject{{"name", "SO059"}, {"type", "out_invoice"},
                                                                           {"state", "draft"}, {"partner_id", 20}});
        return invoiceAction(QJsonArray{invoice});
    });
    // The home screen has to be on the stack before the form opens, because it is the view that
    // becomes active when the form goes away.
    QVERIFY(a.navigator()->pushView(QString::fromLatin1(screens::HomeView)));
    a.navigator()->finishTransition();
    auto* home = qobject_cast<HomeView*>(a.navigator()->activeView());
    QVERIFY(home);
    // Waits until the home screen's own menu requests are over, so that its start-up does not
    // overlap with the order form's work.
    QVERIFY(rest([home] { return QList<QObject*>{home->oeMenu(), home->oeModules(), home->oeMenuIcons()}; }));

    const int orderId = objectButton ? 59 : 56;
    FormView* form = a.open(orderData(orderId, objectButton ? "SO059" : "SO056"));
    QVERIFY(form);
    // The spy must exist before the dialog is opened. It counts one view load for the wizard, and
    // the same count after the finish shows that the returned action was not loaded into another
    // dialog.
    QSignalSpy dialogViews(form->oeActionViewLoad(), &OdooService::oeResult);
    OdooFormCallout* dialog = nullptr;
    BaseButton* finish = nullptr;
    if (objectButton) {
        dialog = openMailWizard(a);
        QVERIFY(dialog);
        finish = FormApp::button(dialog->loader(), "Send");
    } else {
        a.button("Create Invoice")->click();
        QVERIFY(a.rest());
        dialog = form->formDialog();
        QVERIFY(dialog);
        finish = FormApp::button(dialog->loader(), "Create and View Invoice");
    }
    QVERIFY(finish);
    QCOMPARE(dialogViews.size(), 1);
    a.app().setIsDataDirty(false);
    // Attached before the final click, since the dialog may be gone by the time the checks run.
    // The spy keeps the recorded arguments itself.
    QSignalSpy closed(dialog, &platform::Popup::closed);
    finish->click();
    QVERIFY(a.rest());

    // The wizard record was made, then its method ran for the order.
    QCOMPARE(a.calls("/web/dataset/create", "create").size(), 1);
    QCOMPARE(wizardContext.value("active_id"), QJsonValue(orderId));
    QCOMPARE(wizardContext.value("active_ids"), QJsonValue(QJsonArray{orderId}));
    QCOMPARE(wizardContext.value("active_model"), QJsonValue("sale.order"));
    QCOMPARE(closed.size(), 1);
    // A wizard that ran to its end has to close with true as the signal's first argument.
    QVERIFY(closed.first().at(0).toBool());
    // No second dialog for the returned action.
    QCOMPARE(dialogViews.size(), 1);

    // The form is gone; the home screen lists the action under its name.
    a.navigator()->finishTransition();
    // The form is destroyed some time after it has left the stack, so the guarded pointer a.form
    // is polled until it is null. The plain pointers form and dialog must not be used from here
    // on.
    QTRY_VERIFY_WITH_TIMEOUT(!a.form, 5000);
    QCOMPARE(a.navigator()->activeView(), home);
    QTRY_COMPARE_WITH_TIMEOUT(home->drawer()->currentTitle(), QStringLiteral("Customer Invoices"), 10000);
    QCOMPARE(home->currentState(), QStringLiteral("tree"));
    QTRY_COMPARE_WITH_TIMEOUT(home->oeDataset()->model(), QStringLiteral("account.invoice"), 10000);
    QVERIFY(rest([home] { return QList<QObject*>{home->oeViewList(), home->oeDataset()}; }));
    // The action was handed over through the app's pending list. An empty list shows that the home
    // screen took it, so it cannot be shown a second time.
    QVERIFY(a.app().pendingMenuActions().isEmpty());
    // One record, because the action's domain names just the invoice the wizard created.
    QCOMPARE(home->oeDataset()->records().size(), 1);
}

void TestFormButtons::wizardClosingTheWindow()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // The wizard invoices the order it is run for and closes its window.
    QJsonObject wizardContext;
    a.server().registerMethod("sale.advance.payment.inv", "create_invoices", [&wizardContext](FakeCall& c) -> QJsonValue {
        wizardContext = c.context;
        // toInt() gives 0 when the key is missing. Nothing is written then, and the state check at
        // the end of the test fails instead of some other order being changed.
        const int order = wizardContext.value("active_id").toInt();
        if (order > 0)
            c.store.write("sale.order", {order}, QJsonObject{{"state", "progress"}});
        return QJsonObject{{"type", "ir.actions.act_window_close"}};
    });
    FormView* form = a.open(orderData(56, "SO056"));
    QVERIFY(form);
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    OdooFormCallout* dialog = form->formDialog();
    QVERIFY(dialog);
    // Counted with the wizard already open, so only reads made after its button is pressed can
    // raise the number.
    const qsizetype reads = a.requests("/web/dataset/search_read").size();
    FormApp::button(dialog->loader(), "Create Invoice")->click();
    QVERIFY(a.rest());
    QVERIFY(!form->formDialog() || !form->formDialog()->isOpen());
    QCOMPARE(a.navigator()->activeView(), form);
    QVERIFY(a.app().pendingMenuActions().isEmpty());
    // Read again: the order is invoiced now.
    QVERIFY(a.requests("/web/dataset/search_read").size() > reads);
    QCOMPARE(wizardContext.value("active_id"), QJsonValue(56));
    QCOMPARE(a.widget("state")->data(), QJsonValue("progress"));
}

void TestFormButtons::wizardClosedOutside()
{
    FormApp a(QStringLiteral("8.0"));
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(56, "SO056"));
    QVERIFY(form);
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    QVERIFY(form->formDialog());
    // Cleared once the wizard is fully loaded. Any request in the log afterwards was caused by the
    // click outside, and there must be none.
    a.server().clearLog();
    // The click goes to the window, not to a widget, and lands near its top left corner, outside
    // the dialog, which is narrower than the window.
    QTest::mouseClick(a.shell.window.windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(a.rest());
    QVERIFY(!form->formDialog());
    QVERIFY(a.requests("*").isEmpty());
    QCOMPARE(a.navigator()->activeView(), form);
}

void TestFormButtons::actionWithView()
{
    FormApp a(QStringLiteral("6.1"));
    REQUIRE_APP(a);
    // insert() changes only this local object, so the action has to be stored again with
    // addAction(), and before the button is pressed. Its id stays 50, which is what the button
    // asks for.
    QJsonObject action = a.server().store().action(50);
    action.insert("view_id", QJsonArray{201, "sale.order.form"});
    a.server().store().addAction(action);
    FormView* form = a.open(orderData(56, "SO056"));
    QVERIFY(form);
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    // That view, for the form's own model, in the dialog.
    QCOMPARE(form->oeActionViewLoad()->model(), QStringLiteral("sale.order"));
    QCOMPARE(form->oeActionViewLoad()->view_id(), 201u);
    // With a view named by the action, the form does not prepare the record's active keys, in
    // contrast to actionButtonOpensWizard, where the same button fills them in.
    QVERIFY(form->calloutContext().isUndefined());
    QVERIFY(form->formDialog());
}

void TestFormButtons::actionButtonReport()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    // Has to be in place before the button is pressed, as its list of opened addresses is what the
    // checks at the end read.
    ScopedUrlRecorder urls;
    // Report action 60 is stored a second time under id 50, so the Create Invoice button leads to
    // a report without any change to the form's view.
    QJsonObject report = a.server().store().action(60);
    report.insert("id", 50);
    a.server().store().addAction(report);
    FormView* form = a.open(orderData(56, "SO056"));
    QVERIFY(form);
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    const QList<FakeRequestLogEntry> posted = a.requests("/web/report");
    QCOMPARE(posted.size(), 1);
    // The action travels as JSON text inside a form parameter, so it has to be parsed before its
    // context can be compared.
    const QJsonObject sent = QJsonDocument::fromJson(posted.first().params.value("action").toString().toUtf8()).object();
    // Two ids that are easily mixed up: id is the action's, 50, while active_id and active_ids
    // name the order, 56. The comparison covers the whole object, so an extra key would fail it
    // too.
    QCOMPARE(sent.value("context").toObject(),
             (QJsonObject{{"model", "sale.order"}, {"id", 50}, {"active_id", 56}, {"active_ids", QJsonArray{56}}}));
    QCOMPARE(urls.opened, QList<QUrl>{QUrl(form->oeReport()->resultURL())});
    QVERIFY(urls.opened.first().isLocalFile());
    QVERIFY(!form->formDialog());
}

void TestFormButtons::actionButtonReportFails()
{
    FormApp a(QStringLiteral("8.0"));
    REQUIRE_APP(a);
    ScopedUrlRecorder urls;
    QJsonObject report = a.server().store().action(60);
    report.insert("id", 50);
    a.server().store().addAction(report);
    a.server().setFailure("/web/report", FakeOdooServer::Failure::Http500);
    FormView* form = a.open(orderData(56, "SO056"));
    QVERIFY(form);
    QString message;
    connect(form->oeReport(), &OdooReport::fault, this, [&](const QString& m) { message = m; });
    // Hidden once more after the form has opened, so the text found below can only come from the
    // failed report.
    platform::Toast::hide();
    a.button("Create Invoice")->click();
    QVERIFY(a.rest());
    QVERIFY(!message.isEmpty());
    QCOMPARE(platform::Toast::currentText(), message);
    QVERIFY(urls.opened.isEmpty());
}

void TestFormButtons::buttonsWaitForTheRecord()
{
    FormApp a(QStringLiteral("6.1"));
    REQUIRE_APP(a);
    // The record read answers late: the buttons are built but idle until then.
    a.server().setReplyDelay("/web/dataset/search_read", 800);
    // The view is pushed by hand and a.form set by the test, because the form has to be examined
    // while its record is still on the way.
    QVERIFY(a.navigator()->pushView(QString::fromLatin1(FormView::className), orderData(59, "SO059")));
    a.navigator()->finishTransition();
    a.form = qobject_cast<FormView*>(a.navigator()->activeView());
    QVERIFY(a.form);
    // The form stops being busy once it is built, although the record has not arrived. The checks
    // down to the two for missing requests have to finish within the delay of 800, or the buttons
    // would rightly be enabled.
    QTRY_VERIFY_WITH_TIMEOUT(!a.form->busyB(), 10000);
    BaseButton* confirm = a.button("Confirm Order");
    QVERIFY(confirm);
    QVERIFY(!confirm->isEnabled());
    QVERIFY(!a.form->saveBtn()->isEnabled());
    confirm->click();
    a.form->saveBtn()->click();
    // Gives a request sent by mistake the chance to reach the log. Checked straight after the
    // clicks, an empty log would prove little.
    settle();
    QVERIFY(a.requests("/web/dataset/exec_workflow").isEmpty());
    QVERIFY(a.requests("/web/dataset/save").isEmpty());
    QVERIFY(a.rest());
    QVERIFY(confirm->isEnabled());
    QVERIFY(a.form->saveBtn()->isEnabled());
}

void TestFormButtons::otherButtonTypes_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("sendsSignal");
    QTest::newRow("6.1 server") << "6.1" << "server" << false;
    QTest::newRow("8.0 server") << "8.0" << "server" << false;
    // The type is compared with its case: "Object" is not taken for an object button. The next row
    // shows that even "workflow" written out sends nothing, while an empty type does send the
    // signal.
    QTest::newRow("6.1 Object") << "6.1" << "Object" << false;
    QTest::newRow("8.0 workflow") << "8.0" << "workflow" << false;
    QTest::newRow("8.0 no type") << "8.0" << "" << true;
}

void TestFormButtons::otherButtonTypes()
{
    QFETCH(QString, version);
    QFETCH(QString, type);
    QFETCH(bool, sendsSignal);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(orderData(59, "SO059"));
    QVERIFY(form);
    // A button made here, among the form's own: only one without a type
    // sends its name as a workflow signal.
    auto* button = new OdooButton(form->mainFormContainer());
    button->setOeType(type);
    // The name is a real signal of a draft order. If a button of the wrong type did send it, the
    // order would leave draft and the state check below would notice.
    button->setOeName(QStringLiteral("order_confirm"));
    a.server().clearLog();
    button->click();
    QVERIFY(a.rest());
    QCOMPARE(a.requests("/web/dataset/exec_workflow").size(), sendsSignal ? 1 : 0);
    // The test expects silence from these types, not just a missing signal. Route, model and
    // method of each request are gathered so that a failure tells what was sent.
    if (!sendsSignal) {
        QStringList sent;
        for (const FakeRequestLogEntry& e : a.requests("*"))
            sent << e.route + " " + e.params.value("model").toString() + " " + e.params.value("method").toString();
        QVERIFY2(sent.isEmpty(), qPrintable(sent.join("; ")));
        QCOMPARE(a.stored("sale.order", 59).value("state"), QJsonValue("draft"));
    }
    QCOMPARE(a.navigator()->activeView(), form);
}

// Supplies main() with an application object and runs the slots above. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFormButtons)
#include "tst_form_buttons.moc"
