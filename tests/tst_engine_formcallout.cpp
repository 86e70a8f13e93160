#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "FakeModelStore.h"
#include "components/MobileInputBase.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/OdooPagePanel.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/OdooButton.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/JsonValue.h"
#include "platform/Toast.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using testsupport::DemoErpFixture;
using testsupport::EngineApp;
using testsupport::runFrames;

namespace {

QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// A dialog opened as its openers open it, over the test window.
OdooFormCallout* openDialog(EngineApp& app)
{
    auto* dialog = new OdooFormCallout(app.screen());
    dialog->open(&app.window(), true);
    dialog->resize(app.window().width() - 20, app.window().height() - 60);
    return dialog;
}

// A tap on a control of the dialog, scrolled into view first, as a user would.
void tapIn(EngineApp& app, OdooFormCallout* dialog, QWidget* control)
{
    QVERIFY(control);
    runFrames(1);
    dialog->scrollArea()->ensureWidgetVisible(control);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    app.tap(control);
}

OdooButton* formButton(const OdooFormCallout* dialog, const QString& label)
{
    for (BaseButton* b : dialog->loader()->availableButtons()) {
        auto* button = qobject_cast<OdooButton*>(b);
        if (button && button->label() == label)
            return button;
    }
    return nullptr;
}

MobileInputBase* field(const OdooFormCallout* dialog, const QString& name)
{
    for (MobileInputBase* w : dialog->loader()->visibleFieldsUI()) {
        if (w->oeName() == name)
            return w;
    }
    return nullptr;
}

// The context the record form gives a wizard opened from a record.
QJsonObject recordContext(int id, const QString& model)
{
    return QJsonObject{{"active_id", id}, {"active_ids", QJsonArray{id}}, {"active_model", model}};
}

// Waits until the dialog's form has been built and its defaults or record shown.
bool waitForForm(OdooFormCallout* dialog, const QString& someField)
{
    return QTest::qWaitFor([&] { return field(dialog, someField) && !field(dialog, someField)->data().isUndefined(); }, 10000);
}

const QString kCallButton = "/web/dataset/call_button";

// The requests that ran a model method: its own 6.1 route, or call_kw.
QList<QJsonObject> methodCalls(DemoErpFixture& erp, const QString& route61, const QString& method)
{
    QList<QJsonObject> calls;
    for (const FakeRequestLogEntry& entry : erp.requests(route61))
        calls.append(entry.params);
    for (const FakeRequestLogEntry& entry : erp.requests("/web/dataset/call_kw")) {
        if (entry.params.value("method") == QJsonValue(method))
            calls.append(entry.params);
    }
    return calls;
}

} // namespace

class TestEngineFormCallout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { platform::Toast::hide(); }

    // The invoicing wizard of a confirmed order: its view loaded into the
    // dialog, its defaults shown, "Create Invoice" creating the wizard with
    // every value and calling its method on it under the order's context;
    // the reply act_window_close closes the dialog with commit and no data.
    void wizardCreatedAndCalled_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void wizardCreatedAndCalled()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        FakeModelStore& store = erp.server().store();
        const int order = store.search("sale.order", js(R"([["state", "=", "manual"]])").toArray()).value(0);
        QVERIFY(order > 0);
        if (version != "6.1") {
            // The fake 8.0 server gives the demo's methods the request's
            // context, not the one a call passes among its arguments as the
            // real server does: the wizard's method answers here as the
            // demo's does once it has invoiced the order.
            erp.server().registerMethod("sale.advance.payment.inv", "create_invoices", [&](FakeCall& c) -> QJsonValue {
                const int orderId = c.args.at(1).toObject().value("active_id").toInt();
                const QJsonObject o = c.store.record("sale.order", orderId);
                c.store.create("account.invoice", QJsonObject{{"type", "out_invoice"}, {"partner_id", o.value("partner_invoice_id")},
                                                              {"account_id", 6}, {"journal_id", 1}, {"origin", o.value("name")}});
                return QJsonObject{{"type", "ir.actions.act_window_close"}};
            });
        }
        const int invoicesBefore = store.searchCount("account.invoice", QJsonArray());

        OdooFormCallout* dialog = openDialog(app);
        QSignalSpy closed(dialog, &platform::Popup::closed);
        const QJsonObject context = recordContext(order, "sale.order");
        dialog->setContext(context);
        dialog->setDefault_context(context);
        dialog->loader()->load("sale.advance.payment.inv", 0, "form", false, false, context);
        QVERIFY(waitForForm(dialog, "advance_payment_method"));
        QVERIFY(dialog->tree());
        QCOMPARE(dialog->loader()->arch(), dialog->tree());
        QCOMPARE(dialog->fieldNames().size(), 4);
        QCOMPARE(field(dialog, "advance_payment_method")->property("selectedValue"), QVariant("all"));
        QVERIFY(field(dialog, "advance_payment_method")->isModified()); // defaults count as changes

        OdooButton* create = formButton(dialog, "Create Invoice");
        QVERIFY(create);
        erp.server().clearLog();
        erp.server().setReplyDelay(kCallButton, 300);
        tapIn(app, dialog, create);
        // A second tap while the wizard runs (created, its method called)
        // runs nothing.
        QTRY_COMPARE_WITH_TIMEOUT(erp.requests(kCallButton).size(), 1, 10000);
        tapIn(app, dialog, create);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QCOMPARE(closed.first().at(0).toBool(), true);
        QVERIFY(!closed.first().at(1).isValid() || closed.first().at(1).isNull());

        const QList<QJsonObject> creates = methodCalls(erp, "/web/dataset/create", "create");
        QCOMPARE(creates.size(), 1);
        const QJsonObject created = creates.first();
        const QJsonObject values = version == "6.1" ? created.value("data").toObject()
                                                    : created.value("args").toArray().first().toObject();
        QCOMPARE(values.value("advance_payment_method"), QJsonValue("all"));
        QCOMPARE(values.value("qtty"), QJsonValue(1));
        QCOMPARE(dialog->memoryAction(), QStringLiteral("create_invoices"));

        QCOMPARE(erp.requests(kCallButton).size(), 1);
        const QJsonObject call = erp.requests(kCallButton).first().params;
        QCOMPARE(call.value("model"), QJsonValue("sale.advance.payment.inv"));
        QCOMPARE(call.value("method"), QJsonValue("create_invoices"));
        const QJsonArray args = call.value("args").toArray();
        QCOMPARE(args.first(), QJsonValue(QJsonArray{int(dialog->oeMemoryCreate()->lastCreatedID())}));
        // The order's context: compound on 6.1, evaluated on 8.0.
        const QJsonValue sentContext = version == "6.1" ? args.at(1).toObject().value("__contexts").toArray().first() : args.at(1);
        QCOMPARE(jsonv::get(sentContext, "active_id"), QJsonValue(order));
        QCOMPARE(jsonv::get(sentContext, "active_model"), QJsonValue("sale.order"));

        QCOMPARE(store.searchCount("account.invoice", QJsonArray()), invoicesBefore + 1);
        // Closed, the dialog runs nothing more.
        create->click();
        runFrames(3);
        QCOMPARE(erp.requests(kCallButton).size(), 1);
        delete dialog;
    }

    // A create-then-call whose method opens a window (the invoicing wizard
    // asked to show the invoice it made): the dialog closes with commit and
    // hands the whole reply to its opener.
    void windowActionHandedToTheOpener_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void windowActionHandedToTheOpener()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        erp.server().registerMethod("sale.advance.payment.inv", "create_invoices", [](FakeCall&) -> QJsonValue {
            return js(R"({"type": "ir.actions.act_window", "name": "Customer Invoices", "res_model": "account.invoice",
                          "res_id": 3, "view_type": "form", "view_mode": "form,tree", "target": "current"})");
        });
        OdooFormCallout* dialog = openDialog(app);
        QSignalSpy closed(dialog, &platform::Popup::closed);
        dialog->setContext(recordContext(56, "sale.order"));
        dialog->loader()->load("sale.advance.payment.inv", 0, "form", false, false);
        QVERIFY(waitForForm(dialog, "advance_payment_method"));
        tapIn(app, dialog, formButton(dialog, "Create and View Invoice"));
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QCOMPARE(closed.first().at(0).toBool(), true);
        const QJsonObject reply = closed.first().at(1).toJsonObject();
        QCOMPARE(reply.value("jsonrpc"), QJsonValue("2.0"));
        QCOMPARE(reply.value("id"), QJsonValue("r1335"));
        const QJsonValue action = jsonv::get(reply.value("result"), "result");
        QCOMPARE(jsonv::get(action, "type"), QJsonValue("ir.actions.act_window"));
        QCOMPARE(jsonv::get(action, "res_model"), QJsonValue("account.invoice"));
        QCOMPARE(erp.requests(kCallButton).size(), 1);

        // Through the opener's call service too: the dialog is done and
        // hands the action on when it closes; the opener hears the reply.
        OdooFormCallout* second = openDialog(app);
        QSignalSpy secondClosed(second, &platform::Popup::closed);
        OdooDatasetCallButton opener;
        second->setOeCallButton(&opener);
        second->setContext(recordContext(56, "sale.order"));
        second->loader()->load("sale.advance.payment.inv", 0, "form", false, false);
        QVERIFY(waitForForm(second, "advance_payment_method"));
        QSignalSpy openerResult(&opener, &OdooService::oeResult);
        tapIn(app, second, formButton(second, "Create and View Invoice"));
        QTRY_COMPARE_WITH_TIMEOUT(secondClosed.size(), 1, 10000);
        QCOMPARE(openerResult.size(), 1);
        QCOMPARE(secondClosed.first().at(0).toBool(), true);
        const QJsonValue handed = jsonv::get(secondClosed.first().at(1).toJsonObject().value("result"), "result");
        QCOMPARE(jsonv::get(handed, "res_model"), QJsonValue("account.invoice"));
        QCOMPARE(jsonv::get(jsonv::get(jsonv::get(opener.lastResultObject(), "result"), "result"), "res_model"),
                 QJsonValue("account.invoice"));
        delete second;
        delete dialog;
    }

    // A failed create or call shows its status in a long toast and leaves
    // the dialog open, ready for another try.
    void failedCallKeepsTheDialog()
    {
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        FakeModelStore& store = erp.server().store();
        const int draft = store.search("sale.order", js(R"([["state", "=", "draft"]])").toArray()).value(0);
        OdooFormCallout* dialog = openDialog(app);
        QSignalSpy closed(dialog, &platform::Popup::closed);
        dialog->setContext(recordContext(draft, "sale.order"));
        dialog->loader()->load("sale.advance.payment.inv", 0, "form", false, false);
        QVERIFY(waitForForm(dialog, "advance_payment_method"));
        OdooButton* create = formButton(dialog, "Create Invoice");
        tapIn(app, dialog, create);
        QTRY_VERIFY_WITH_TIMEOUT(platform::Toast::isShowing(), 10000);
        QVERIFY(platform::Toast::currentText().contains("You cannot invoice the order"));
        QCOMPARE(platform::Toast::remainingTime() > platform::Toast::durationMs(platform::Toast::Short), true);
        QVERIFY(closed.isEmpty());
        QVERIFY(dialog->isOpen());

        // The create fails too: nothing is called.
        platform::Toast::hide();
        erp.server().clearLog();
        erp.server().setFailure("/web/dataset/create", FakeOdooServer::Failure::Http500, 1);
        tapIn(app, dialog, create);
        QTRY_VERIFY_WITH_TIMEOUT(platform::Toast::isShowing(), 10000);
        QVERIFY(platform::Toast::currentText().startsWith("Unable to reach network site: "));
        runFrames(2);
        QVERIFY(erp.requests(kCallButton).isEmpty());

        // Once the order can be invoiced the same dialog runs it.
        store.write("sale.order", {draft}, QJsonObject{{"state", "manual"}});
        tapIn(app, dialog, create);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QCOMPARE(closed.first().at(0).toBool(), true);
        delete dialog;
    }

    // A wizard that an object button prepared (its action names res_id):
    // in edit mode without a context the dialog reads that record; with a
    // context it shows the defaults instead.
    void recordOfThePreparedAction_data()
    {
        QTest::addColumn<bool>("withContext");
        QTest::newRow("edit mode, no context") << false;
        QTest::newRow("edit mode, a context") << true;
    }
    void recordOfThePreparedAction()
    {
        QFETCH(bool, withContext);
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        FakeModelStore& store = erp.server().store();
        const int wizard = store.create("sale.advance.payment.inv", QJsonObject{{"advance_payment_method", "fixed"}, {"amount", 12.5}});
        OdooFormCallout* dialog = openDialog(app);
        OdooDatasetCallButton opener;
        opener.setLastResultObject(QJsonObject{{"result", QJsonObject{{"result", QJsonObject{{"type", "ir.actions.act_window"},
                                                                                          {"res_id", wizard}}}}}});
        dialog->setOeCallButton(&opener);
        dialog->setEditMode(true);
        if (withContext)
            dialog->setContext(QJsonObject{{"from", "button"}});
        dialog->loader()->load("sale.advance.payment.inv", 0, "form", false, false);
        QVERIFY(waitForForm(dialog, "advance_payment_method"));
        auto* method = field(dialog, "advance_payment_method");
        if (withContext) {
            QCOMPARE(method->property("selectedValue"), QVariant("all"));
            QVERIFY(method->isModified());
            QVERIFY(erp.requests("/web/dataset/search_read").isEmpty());
        } else {
            QCOMPARE(method->property("selectedValue"), QVariant("fixed"));
            QVERIFY(!method->isModified());
            QCOMPARE(field(dialog, "amount")->data(), QJsonValue(12.5));
            const QJsonObject read = erp.requests("/web/dataset/search_read").first().params;
            QCOMPARE(read.value("domain"), js(QByteArray("[[\"id\", \"=\", ") + QByteArray::number(wizard) + "]]"));
            QCOMPARE(read.value("limit"), QJsonValue(20));
            QVERIFY(methodCalls(erp, "/web/dataset/default_get", "default_get").isEmpty());
        }
        delete dialog;
    }

    // A line of a one2many field: the inline form view, the line read by its
    // opener (it may come before the form is built), OK with the values the
    // user changed, Cancel with nothing.
    void lineDialog_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void lineDialog()
    {
        QFETCH(bool, commit);
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        FakeModelStore& store = erp.server().store();
        OdooViewLoad orderLoader;
        orderLoader.load("sale.order", 0, "form", false, false);
        QVERIFY(testsupport::waitIdle(orderLoader));
        const QJsonValue inlineForm = jsonv::get(jsonv::get(jsonv::get(store.fieldsViewGet("sale.order", 0, "form", QJsonObject(), false)
                                                                                 .value("fields"),
                                                                             "order_line"),
                                                                 "views"),
                                                     "form");
        QVERIFY(inlineForm.isObject());
        const int line = store.search("sale.order.line", js(R"([["state", "=", "draft"]])").toArray()).value(0);
        QVERIFY(line > 0);

        OdooFormCallout* dialog = openDialog(app);
        QSignalSpy closed(dialog, &platform::Popup::closed);
        dialog->setParentViewLoader(&orderLoader);
        dialog->loader()->setModel("sale.order.line");
        dialog->setEditMode(true);
        dialog->oeDataset()->search_read("sale.order.line", QJsonArray(), QJsonArray{QJsonArray{"id", "=", line}});
        QVERIFY(testsupport::waitIdle(*dialog->oeDataset()));
        dialog->setFormView(inlineForm); // the record came first
        QVERIFY(waitForForm(dialog, "price_unit"));
        QCOMPARE(dialog->tree()->parentLoader(), &orderLoader);
        QVERIFY(methodCalls(erp, "/web/dataset/default_get", "default_get").isEmpty());
        auto* price = qobject_cast<MobileNumberInput*>(field(dialog, "price_unit"));
        QVERIFY(price);
        QVERIFY(!price->isModified());
        QCOMPARE(price->data(), store.read("sale.order.line", {line}, {"price_unit"}).first().toObject().value("price_unit"));
        QVERIFY(dialog->loader()->getModifiedData().isEmpty());

        price->setData(99.5);
        price->setIsModified(true);
        app.tap(commit ? static_cast<QWidget*>(dialog->okBtn()) : dialog->cancelBtn());
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        QCOMPARE(closed.first().at(0).toBool(), commit);
        if (commit)
            QCOMPARE(closed.first().at(1).toJsonObject(), (QJsonObject{{"price_unit", 99.5}}));
        else
            QVERIFY(!closed.first().at(1).isValid());
        delete dialog;
    }

    // Buttons on a record shown: an object method answered false closes the
    // dialog; one answered with another action leaves it open; a workflow
    // signal is sent and the dialog stays; an action button loads the
    // action; a special cancel button closes without commit.
    void buttonsOnTheRecordShown()
    {
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        EngineApp app;
        FakeModelStore& store = erp.server().store();
        const int order = store.search("sale.order", js(R"([["state", "=", "draft"]])").toArray()).value(0);

        auto openOrder = [&] {
            OdooFormCallout* dialog = openDialog(app);
            dialog->setEditMode(true);
            dialog->loader()->setModel("sale.order");
            dialog->oeDataset()->search_read("sale.order", QJsonArray(), QJsonArray{QJsonArray{"id", "=", order}});
            dialog->loader()->load("sale.order", 0, "form", false, false);
            return dialog;
        };

        OdooFormCallout* dialog = openOrder();
        QSignalSpy closed(dialog, &platform::Popup::closed);
        QVERIFY(waitForForm(dialog, "state"));
        erp.server().clearLog();
        tapIn(app, dialog, formButton(dialog, "Print Order")); // a report action
        QTRY_COMPARE_WITH_TIMEOUT(erp.requests(kCallButton).size(), 1, 10000);
        QVERIFY(testsupport::waitIdle(*dialog->oeCalloutCallButton()));
        runFrames(2);
        QVERIFY(closed.isEmpty());
        QCOMPARE(erp.requests(kCallButton).first().params.value("args"), QJsonValue(QJsonArray{QJsonArray{order}}));

        tapIn(app, dialog, formButton(dialog, "Confirm Order")); // a workflow signal
        QTRY_COMPARE_WITH_TIMEOUT(erp.requests("/web/dataset/exec_workflow").size(), 1, 10000);
        QCOMPARE(erp.requests("/web/dataset/exec_workflow").first().params.value("signal"), QJsonValue("order_confirm"));
        runFrames(2);
        QVERIFY(closed.isEmpty());

        tapIn(app, dialog, formButton(dialog, "Compute")); // answered false
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QCOMPARE(closed.first().at(0).toBool(), true);
        delete dialog;

        // An action button loads its action and nothing more.
        store.write("sale.order", {order}, QJsonObject{{"state", "manual"}});
        dialog = openOrder();
        QSignalSpy closedToo(dialog, &platform::Popup::closed);
        QVERIFY(waitForForm(dialog, "state"));
        OdooButton* invoice = formButton(dialog, "Create Invoice");
        QVERIFY(invoice->isVisible());
        tapIn(app, dialog, invoice);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->oeActionLoad()->action_id(), 50u, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->oeActionLoad()->action().isUndefined(), 10000);
        runFrames(2);
        QVERIFY(closedToo.isEmpty());
        delete dialog;

        // The wizard's own Cancel closes without commit and runs nothing.
        dialog = openDialog(app);
        QSignalSpy cancelled(dialog, &platform::Popup::closed);
        dialog->loader()->load("sale.advance.payment.inv", 0, "form", false, false);
        QVERIFY(waitForForm(dialog, "advance_payment_method"));
        erp.server().clearLog();
        tapIn(app, dialog, formButton(dialog, "Cancel"));
        QTRY_COMPARE_WITH_TIMEOUT(cancelled.size(), 1, 5000);
        QCOMPARE(cancelled.first().at(0).toBool(), false);
        QVERIFY(erp.requests("/web/dataset/*").isEmpty());
        delete dialog;
    }
};

QTEST_MAIN(TestEngineFormCallout)
#include "tst_engine_formcallout.moc"
