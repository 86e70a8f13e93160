// The record form against a server whose fields feed the model's own
// onchange (8.0 marks them on_change="1"): a draft invoice whose line the
// user edits shows the totals the server recomputes, a new invoice asks the
// server once for every field, and the versions before 8.0 keep their
// on_change calls.

#include "EngineFixtures.h"
#include "FormTestSupport.h"

#include "FakeModelStore.h"
#include "components/MobileM2OInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileO2MInput.h"
#include "components/OdooList.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/OdooFormCallout.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QLineEdit>
#include <QTest>
#include <cmath>

using namespace formtest;

namespace {

#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))

void addAllVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << QStringLiteral("6.1");
    QTest::newRow("7.0") << QStringLiteral("7.0");
    QTest::newRow("8.0") << QStringLiteral("8.0");
}

double cents(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The model calls the app sent, by method name (call_kw and 6.1's routes).
QList<QJsonObject> modelCalls(FormApp& a, const QString& method)
{
    QList<QJsonObject> found;
    for (const FakeRequestLogEntry& e : a.requests(QStringLiteral("*"))) {
        if (e.params.value("method").toString() == method)
            found << e.params;
    }
    return found;
}


// Lets the changes a step made reach the server (a widget reports its
// change on the next pass of the event loop) and the replies come in.
bool settle(FormApp& a, MobileO2MInput* lines)
{
    for (int round = 0; round < 2; ++round) {
        testsupport::runFrames(3);
        QTest::qWait(20);
        if (!restWith(a, lines))
            return false;
    }
    return true;
}

MobileInputBase* dialogField(OdooFormCallout* dialog, const QString& name)
{
    for (MobileInputBase* w : dialog->loader()->visibleFieldsUI()) {
        if (w->oeName() == name)
            return w;
    }
    return nullptr;
}

// Types a whole number into a number field through its editor, as a user does.
bool typeNumber(MobileNumberInput* field, int number)
{
    field->click();
    testsupport::runFrames();
    MobileNumberInputCallout* editor = field->callout();
    if (!editor || !editor->isOpen())
        return false;
    editor->setText(QString::number(number));
    QTest::mouseClick(editor->okBtn(), Qt::LeftButton);
    testsupport::runFrames(2);
    return true;
}

} // namespace

class TestFormModelOnChange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineEditRecomputesTotals_data() { addAllVersions(); }
    void lineEditRecomputesTotals();
    void newRecordAsksOnceForEveryField_data() { addAllVersions(); }
    void newRecordAsksOnceForEveryField();
    void newLineAsksOnceForEveryField_data() { addAllVersions(); }
    void newLineAsksOnceForEveryField();
    void oldCallsStayOnEveryVersion_data() { addAllVersions(); }
    void oldCallsStayOnEveryVersion();
};

// A draft invoice: the user raises its first line's quantity in the line
// dialog. On 8.0 the invoice's lines feed its computed totals, so the form
// sends the whole record to onchange and shows the untaxed amount and total
// of the lines as they now stand; before 8.0 the totals wait for the save.
// A line added in the dialog: on 8.0 its defaults go through one onchange
// without a field name, with the invoice it belongs to; the versions before
// 8.0 have no such call.
void TestFormModelOnChange::newLineAsksOnceForEveryField()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    store.write("account.invoice", {2}, QJsonObject{{"state", "draft"}});
    const QJsonObject invoice = store.record("account.invoice", 2);
    FormView* form = a.open(QJsonArray{"account.invoice", QJsonObject{{"id", 2}}});
    QVERIFY(form);
    auto* lines = qobject_cast<MobileO2MInput*>(a.widget("invoice_line"));
    QVERIFY(lines);
    a.server().clearLog();
    lines->addBtn()->click();
    QVERIFY(settle(a, lines));
    OdooFormCallout* dialog = lines->callout();
    QVERIFY(dialog && dialog->isOpen());
    QVERIFY(settle(a, lines));

    QList<QJsonObject> lineCalls;
    for (const QJsonObject& call : modelCalls(a, "onchange")) {
        if (call.value("model").toString() == QLatin1String("account.invoice.line"))
            lineCalls << call;
    }
    QVERIFY(modelCalls(a, "1").isEmpty());
    if (version != QLatin1String("8.0")) {
        QVERIFY(lineCalls.isEmpty());
        return;
    }
    QCOMPARE(lineCalls.size(), 1);
    const QJsonArray args = lineCalls.first().value("args").toArray();
    QCOMPARE(args.size(), 4);
    QCOMPARE(args.at(0), QJsonValue(QJsonArray()));
    QCOMPARE(args.at(2), QJsonValue(false));
    const QJsonObject values = args.at(1).toObject();
    QCOMPARE(values.value("id"), QJsonValue(false));
    const QJsonObject parentValues = values.value("invoice_id").toObject();
    QCOMPARE(parentValues.value("id"), QJsonValue(2));
    QCOMPARE(parentValues.value("partner_id"), QJsonValue(double(invoice.value("partner_id").toInt())));
    QVERIFY(!parentValues.contains("invoice_line"));
    QVERIFY(args.at(3).toObject().contains("quantity"));
}

void TestFormModelOnChange::lineEditRecomputesTotals()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    // The demo's invoices are all validated: one goes back to draft.
    const QList<int> lineIds = store.search("account.invoice.line", QJsonArray{QJsonArray{"invoice_id", "=", 2}});
    QVERIFY(lineIds.size() >= 1);
    store.write("account.invoice", {2}, QJsonObject{{"state", "draft"}});
    const QJsonObject invoice = store.record("account.invoice", 2);

    FormView* form = a.open(QJsonArray{"account.invoice", QJsonObject{{"id", 2}}});
    QVERIFY(form);
    auto* lines = qobject_cast<MobileO2MInput*>(a.widget("invoice_line"));
    auto* untaxed = qobject_cast<MobileNumberInput*>(a.widget("amount_untaxed"));
    auto* total = qobject_cast<MobileNumberInput*>(a.widget("amount_total"));
    QVERIFY(lines && untaxed && total);
    QCOMPARE(untaxed->value(), invoice.value("amount_untaxed").toDouble());

    const int editedId = lines->list()->itemAt(0).toObject().value("id").toInt();
    const QJsonObject edited = store.record("account.invoice.line", editedId);
    const int quantity = int(edited.value("quantity").toDouble()) + 7;
    a.server().clearLog();
    lines->list()->setSelectedIndex(0);
    lines->editBtn()->click();
    QVERIFY(restWith(a, lines));
    OdooFormCallout* dialog = lines->callout();
    QVERIFY(dialog && dialog->isOpen());
    auto* qty = qobject_cast<MobileNumberInput*>(dialogField(dialog, "quantity"));
    QVERIFY(qty);
    QVERIFY(typeNumber(qty, quantity));
    QVERIFY(settle(a, lines));
    dialog->okBtn()->click();
    QVERIFY(settle(a, lines));

    // No version is asked for a method named "1".
    QVERIFY(modelCalls(a, "1").isEmpty());
    const QList<QJsonObject> onchange = modelCalls(a, "onchange");
    QList<QJsonObject> invoiceCalls;
    for (const QJsonObject& call : onchange) {
        if (call.value("model").toString() == QLatin1String("account.invoice"))
            invoiceCalls << call;
    }
    if (version != QLatin1String("8.0")) {
        QVERIFY(onchange.isEmpty());
        QCOMPARE(untaxed->value(), invoice.value("amount_untaxed").toDouble());
        QCOMPARE(total->value(), invoice.value("amount_total").toDouble());
        return;
    }

    QCOMPARE(invoiceCalls.size(), 1);
    const QJsonArray args = invoiceCalls.first().value("args").toArray();
    QCOMPARE(args.size(), 4);
    QCOMPARE(args.at(0), QJsonValue(QJsonArray{2}));
    const QJsonObject values = args.at(1).toObject();
    QCOMPARE(args.at(2), QJsonValue("invoice_line"));
    const QJsonObject spec = args.at(3).toObject();
    QVERIFY(invoiceCalls.first().value("kwargs").toObject().value("context").isObject());
    // The whole record: a many2one as its id, the lines as commands with the edit.
    QCOMPARE(values.value("id"), QJsonValue(2));
    QCOMPARE(values.value("partner_id"), QJsonValue(double(invoice.value("partner_id").toInt())));
    QCOMPARE(values.value("amount_untaxed"), invoice.value("amount_untaxed"));
    bool editSent = false;
    for (const QJsonValue& command : values.value("invoice_line").toArray()) {
        const QJsonArray c = command.toArray();
        if (c.at(0).toInt() == 1 && c.at(1).toInt() == editedId)
            editSent = c.at(2).toObject().value("quantity").toDouble() == quantity;
    }
    QVERIFY2(editSent, QJsonDocument(values.value("invoice_line").toArray()).toJson().constData());
    // Every field of the view with its attribute, the lines' fields under the field's name.
    QCOMPARE(spec.value("invoice_line"), QJsonValue("1"));
    QCOMPARE(spec.value("partner_id"), QJsonValue("onchange_partner_id(type,partner_id,date_invoice,payment_term)"));
    QCOMPARE(spec.value("name"), QJsonValue(""));
    QVERIFY(spec.contains("invoice_line.price_subtotal"));
    QCOMPARE(spec.value("invoice_line.quantity"), QJsonValue("1"));

    // The line's own onchange carries the invoice it belongs to, under the
    // line's field that points at it, without the lines themselves.
    QList<QJsonObject> lineCalls;
    for (const QJsonObject& call : onchange) {
        if (call.value("model").toString() == QLatin1String("account.invoice.line"))
            lineCalls << call;
    }
    QVERIFY(!lineCalls.isEmpty());
    const QJsonArray lineArgs = lineCalls.first().value("args").toArray();
    QCOMPARE(lineArgs.at(0), QJsonValue(QJsonArray{editedId}));
    QCOMPARE(lineArgs.at(2), QJsonValue("quantity"));
    const QJsonObject parentValues = lineArgs.at(1).toObject().value("invoice_id").toObject();
    QCOMPARE(parentValues.value("id"), QJsonValue(2));
    QCOMPARE(parentValues.value("partner_id"), QJsonValue(double(invoice.value("partner_id").toInt())));
    QVERIFY(!parentValues.contains("invoice_line"));

    // The totals of the lines as they now stand.
    double expected = 0.0;
    for (int id : lineIds) {
        const QJsonObject line = store.record("account.invoice.line", id);
        const double q = id == editedId ? quantity : line.value("quantity").toDouble();
        expected += cents(q * line.value("price_unit").toDouble() * (1.0 - line.value("discount").toDouble() / 100.0));
    }
    QCOMPARE(untaxed->value(), cents(expected));
    QCOMPARE(total->value(), cents(cents(expected) + invoice.value("amount_tax").toDouble()));
    QVERIFY(untaxed->isModified());
    QVERIFY(untaxed->value() != invoice.value("amount_untaxed").toDouble());
}

// A new invoice from its defaults: 8.0 completes it through one onchange
// without a field name (every field's onchange runs); the versions before
// send none.
void TestFormModelOnChange::newRecordAsksOnceForEveryField()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    a.server().clearLog();
    FormView* form = a.open(QJsonArray{"account.invoice", false, QJsonObject()});
    QVERIFY(form);
    QVERIFY(settle(a, nullptr));
    const QList<QJsonObject> calls = modelCalls(a, "onchange");
    if (version != QLatin1String("8.0")) {
        QVERIFY(calls.isEmpty());
        return;
    }
    QCOMPARE(calls.size(), 1);
    const QJsonArray args = calls.first().value("args").toArray();
    QCOMPARE(args.at(0), QJsonValue(QJsonArray()));
    QCOMPARE(args.at(2), QJsonValue(false));
    const QJsonObject values = args.at(1).toObject();
    QCOMPARE(values.value("id"), QJsonValue(false));
    // The defaults the server gave, and every field of the form.
    const QJsonObject defaults = form->oeDatasetDefaultGet()->records().first().toObject();
    QCOMPARE(values.value("state"), defaults.value("state"));
    QCOMPARE(values.value("journal_id"), QJsonValue(double(defaults.value("journal_id").toInt())));
    for (MobileInputBase* widget : form->oeViewLoad()->visibleFieldsUI())
        QVERIFY2(values.contains(widget->oeName()), qPrintable(widget->oeName()));
    QCOMPARE(values.value("invoice_line"), QJsonValue(QJsonArray()));
    QCOMPARE(args.at(3).toObject().value("invoice_line"), QJsonValue("1"));
}

// A field with a call of its own keeps that call on 8.0 too: choosing a
// journal runs onchange_journal_id, not onchange, and fills the currency.
void TestFormModelOnChange::oldCallsStayOnEveryVersion()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    // A journal in another currency than the company's.
    const QList<int> currencies = store.allIds("res.currency");
    QVERIFY(currencies.size() >= 2);
    const int journal = store.allIds("account.journal").last();
    store.write("account.journal", {journal}, QJsonObject{{"currency", currencies.last()}});
    FormView* form = a.open(QJsonArray{"account.invoice", false, QJsonObject()});
    QVERIFY(form);
    QVERIFY(settle(a, nullptr));
    auto* journalField = qobject_cast<MobileM2OInput*>(a.widget("journal_id"));
    auto* currency = qobject_cast<MobileM2OInput*>(a.widget("currency_id"));
    QVERIFY(journalField && currency);
    QVERIFY(int(currency->selectedID()) != currencies.last());
    a.server().clearLog();
    journalField->setSelectedID(quint32(journal));
    QVERIFY(settle(a, nullptr));
    const QList<QJsonObject> calls = modelCalls(a, "onchange_journal_id");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().value("args").toArray().at(1), QJsonValue(journal));
    QVERIFY(modelCalls(a, "onchange").isEmpty());
    QCOMPARE(int(currency->selectedID()), currencies.last());
}

QTEST_MAIN(TestFormModelOnChange)
#include "tst_form_modelonchange.moc"
