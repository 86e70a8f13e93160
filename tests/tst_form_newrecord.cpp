// The record form on the road of a new or edited record, against the demo
// server in 6.1 and 8.0 mode: fields that the record's state locks open for
// a new quotation and follow the user's edits, a save with required fields
// empty stays on the device, the line dialog closed without OK changes no
// line, and an on_change reply that names the lines keeps the user's lines.

#include "EngineFixtures.h"
#include "FormTestSupport.h"

#include "FakeModelStore.h"
#include "components/MobileM2OInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileTextInput.h"
#include "components/OdooList.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "platform/MainWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

using namespace formtest;

namespace {

#define REQUIRE_APP(a) QVERIFY2((a).error().isEmpty(), qPrintable((a).error()))

// The data a write or create sent.
QJsonObject sentValues(const QJsonObject& params, const QString& version, bool create)
{
    if (version == QLatin1String("6.1"))
        return params.value("data").toObject();
    return params.value("args").toArray().at(create ? 0 : 1).toObject();
}

MobileInputBase* dialogField(OdooFormCallout* dialog, const QString& name)
{
    for (MobileInputBase* w : dialog->loader()->visibleFieldsUI()) {
        if (w->oeName() == name)
            return w;
    }
    return nullptr;
}

// A press on the window outside every pop-up: the top left corner, which
// the dialogs leave free.
void pressOutside()
{
    QWidget* window = platform::MainWindow::instance();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
    testsupport::runFrames(2);
}

// Chooses the entry labelled label in a selection widget's pop-up and
// commits it, as a user does.
bool choose(MobileSelectionInput* widget, const QString& label)
{
    widget->lookupBtn()->click();
    testsupport::runFrames();
    if (!widget->callout() || !widget->callout()->isOpen())
        return false;
    QListWidget* rows = widget->callout()->list();
    const QList<QListWidgetItem*> found = rows->findItems(label, Qt::MatchExactly);
    if (found.size() != 1)
        return false;
    rows->setCurrentItem(found.first());
    QTest::mouseClick(widget->callout()->okBtn(), Qt::LeftButton);
    testsupport::runFrames(2);
    return true;
}

// The label the server gives a key of a selection field.
QString selectionLabel(FakeModelStore& store, const QString& model, const QString& field, const QString& key)
{
    const QJsonArray selection = store.model(model)->fields.value(field).toObject().value("selection").toArray();
    for (const QJsonValue& entry : selection) {
        if (entry.toArray().at(0).toString() == key)
            return entry.toArray().at(1).toString();
    }
    return {};
}


// Lets an on_change reply in: waits until the server has answered method
// and the form rests.
bool restAfter(FormApp& a, const QString& method)
{
    auto sent = [&a, &method] {
        const QList<FakeRequestLogEntry> calls = a.requests(QStringLiteral("*"));
        return std::any_of(calls.begin(), calls.end(), [&method](const FakeRequestLogEntry& e) {
            return e.params.value("method").toString() == method;
        });
    };
    QElapsedTimer timer;
    timer.start();
    while (!sent() && timer.elapsed() < 10000)
        QTest::qWait(5);
    QTest::qWait(50);
    return sent() && restWith(a, nullptr);
}

// The ids of a model's records whose field holds value.
QList<int> idsWhere(FakeModelStore& store, const QString& model, const QString& field, const QJsonValue& value)
{
    return store.search(model, QJsonArray{QJsonArray{field, "=", value}});
}

} // namespace

class TestFormNewRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newQuotationOpensWhatTheStateAllows_data() { addVersions(); }
    void newQuotationOpensWhatTheStateAllows();
    void editsDecideModifiers_data() { addVersions(); }
    void editsDecideModifiers();
    void requiredFieldsEmptyAreNotSent_data() { addVersions(); }
    void requiredFieldsEmptyAreNotSent();
    void lineDialogClosedOutside_data() { addVersions(); }
    void lineDialogClosedOutside();
    void onChangeNamingTheLines_data();
    void onChangeNamingTheLines();
};

// A new quotation: the defaults hold the state "draft", which opens the
// fields the server locks outside draft and sent, though the defaults hold
// no value for them.
void TestFormNewRecord::newQuotationOpensWhatTheStateAllows()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", false, QJsonObject()});
    QVERIFY(form);
    QVERIFY(!form->editMode());
    const QJsonObject defaults = form->oeDatasetDefaultGet()->records().first().toObject();
    QCOMPARE(defaults.value("state"), QJsonValue("draft"));

    // The fields the server describes as read-only but in draft.
    const FakeModel* model = a.server().store().model("sale.order");
    QStringList openInDraft;
    for (auto it = model->fields.begin(); it != model->fields.end(); ++it) {
        const QJsonObject d = it.value().toObject();
        if (d.value("readonly").toBool() && d.value("states").toObject().contains("draft") && a.widget(it.key()))
            openInDraft << it.key();
    }
    for (const QString& field : {"partner_id", "partner_invoice_id", "partner_shipping_id", "order_line", "user_id"}) {
        QVERIFY2(openInDraft.contains(field), qPrintable(field));
        QVERIFY2(!defaults.contains(field) || field == QLatin1String("user_id"), qPrintable(field));
        QVERIFY2(!a.widget(field)->isReadonly(), qPrintable(field));
    }
    auto* lines = qobject_cast<MobileO2MInput*>(a.widget("order_line"));
    QVERIFY(lines->addBtn()->isEnabled());
    // A field read-only in every state stays so.
    QVERIFY(a.widget("name")->isReadonly());
    QVERIFY(a.widget("amount_total")->isReadonly());
}

// A product's cost price is read-only for a service: choosing the type
// locks it, choosing another opens it again; on 8.0 the stock moves
// button, hidden for a service, goes and comes back with it.
void TestFormNewRecord::editsDecideModifiers()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    const QList<int> stocked = idsWhere(store, "product.product", "type", "product");
    QVERIFY(!stocked.isEmpty());
    const int id = stocked.first();
    FormView* form = a.open(QJsonArray{"product.product", QJsonObject{{"id", id}}});
    QVERIFY(form);
    auto* type = qobject_cast<MobileSelectionInput*>(a.widget("type"));
    MobileInputBase* cost = a.widget("standard_price");
    QVERIFY(type && cost);
    QCOMPARE(type->value(), QJsonValue("product"));
    QVERIFY(!cost->isReadonly());
    BaseButton* moves = a.button("Stock Moves");
    QVERIFY(moves);
    QVERIFY(moves->isVisible());

    QVERIFY(choose(type, selectionLabel(store, "product.product", "type", "service")));
    QVERIFY(a.rest());
    QCOMPARE(type->value(), QJsonValue("service"));
    QVERIFY(cost->isReadonly());
    QCOMPARE(moves->isVisible(), version == "6.1"); // 6.1 decides buttons by states only

    QVERIFY(choose(type, selectionLabel(store, "product.product", "type", "consu")));
    QVERIFY(a.rest());
    QVERIFY(!cost->isReadonly());
    QVERIFY(moves->isVisible());
}

// Saving a new quotation before choosing a customer: nothing is sent, the
// empty required fields are marked and named; the marks go with the next
// change, and a complete record is created.
void TestFormNewRecord::requiredFieldsEmptyAreNotSent()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FormView* form = a.open(QJsonArray{"sale.order", false, QJsonObject()});
    QVERIFY(form);
    const QJsonObject defaults = form->oeDatasetDefaultGet()->records().first().toObject();

    // Required by the server's descriptors, or by the view, shown in the
    // form and without a default.
    const FakeModel* model = a.server().store().model("sale.order");
    QStringList expected;
    for (MobileInputBase* widget : form->oeViewLoad()->visibleFieldsUI()) {
        const QJsonObject d = model->fields.value(widget->oeName()).toObject();
        const bool required = d.value("required").toBool() || widget->isRequired();
        const QJsonValue value = defaults.value(widget->oeName());
        const bool empty = value.isUndefined() || value == QJsonValue(false);
        if (required && empty && !widget->isHidden() && !expected.contains(widget->prompt()))
            expected << widget->prompt();
    }
    for (const QString& label : {"Customer", "Invoice Address", "Delivery Address"})
        QVERIFY2(expected.contains(label), qPrintable(expected.join(", ")));

    a.server().clearLog();
    platform::Toast::hide();
    form->saveBtn()->click();
    QVERIFY(a.rest());
    QCOMPARE(a.calls("/web/dataset/create", "create").size(), 0);
    const QString shown = platform::Toast::currentText();
    for (const QString& label : std::as_const(expected))
        QVERIFY2(shown.contains(label), qPrintable(shown));
    QStringList marked;
    for (MobileInputBase* widget : form->oeViewLoad()->visibleFieldsUI()) {
        if (widget->isInvalid())
            marked << widget->prompt();
    }
    marked.sort();
    expected.sort();
    QCOMPARE(marked, expected);

    // A customer chosen: its on_change fills both addresses.
    const QList<int> customers = idsWhere(a.server().store(), "res.partner", "customer", true);
    QVERIFY(!customers.isEmpty());
    auto* customer = qobject_cast<MobileM2OInput*>(a.widget("partner_id"));
    a.server().clearLog();
    customer->setSelectedID(quint32(customers.first()));
    QVERIFY(restAfter(a, "onchange_partner_id"));
    QVERIFY(!customer->isInvalid());
    QVERIFY(qobject_cast<MobileM2OInput*>(a.widget("partner_invoice_id"))->selectedID() > 0);
    form->saveBtn()->click();
    QVERIFY(a.rest());
    const QList<QJsonObject> creates = a.calls("/web/dataset/create", "create");
    QCOMPARE(creates.size(), 1);
    QCOMPARE(sentValues(creates.first(), version, true).value("partner_id"), QJsonValue(customers.first()));
    QVERIFY(form->editMode());
    for (MobileInputBase* widget : form->oeViewLoad()->visibleFieldsUI())
        QVERIFY2(!widget->isInvalid(), qPrintable(widget->oeName()));
}

// The line dialog closed by a press outside it: Add adds no line, Edit
// changes nothing of the line, and the save that follows sends no lines.
void TestFormNewRecord::lineDialogClosedOutside()
{
    QFETCH(QString, version);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    const int orderId = 61; // a draft quotation with lines
    const QList<int> lineIds = store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}});
    QVERIFY(!lineIds.isEmpty());
    FormView* form = a.open(QJsonArray{"sale.order", QJsonObject{{"id", orderId}}});
    QVERIFY(form);
    auto* lines = qobject_cast<MobileO2MInput*>(a.widget("order_line"));
    QVERIFY(lines);
    QCOMPARE(lines->list()->count(), int(lineIds.size()));
    const QJsonArray commandsBefore = lines->oeO2MData();
    const QJsonObject firstRow = lines->list()->itemAt(0).toObject();

    // Add, a name typed, then a press outside.
    lines->addBtn()->click();
    QVERIFY(restWith(a, lines));
    OdooFormCallout* dialog = lines->callout();
    QVERIFY(dialog && dialog->isOpen());
    auto* name = qobject_cast<MobileTextInput*>(dialogField(dialog, "name"));
    QVERIFY(name);
    name->setData("Garden hose");
    name->setIsModified(true);
    QSignalSpy closed(dialog, &OdooFormCallout::closed);
    pressOutside();
    QVERIFY(restWith(a, lines));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!closed.first().at(0).toBool());
    QVERIFY(!lines->callout());
    QCOMPARE(lines->list()->count(), int(lineIds.size()));
    QCOMPARE(lines->oeO2MData(), commandsBefore);
    QVERIFY(!lines->isModified());

    // Edit of the first line, its quantity changed, then a press outside.
    lines->list()->setSelectedIndex(0);
    lines->editBtn()->click();
    QVERIFY(restWith(a, lines));
    dialog = lines->callout();
    QVERIFY(dialog && dialog->isOpen());
    auto* qty = qobject_cast<MobileNumberInput*>(dialogField(dialog, "product_uom_qty"));
    QVERIFY(qty);
    qty->setData(firstRow.value("product_uom_qty").toDouble() + 4);
    qty->setIsModified(true);
    pressOutside();
    QVERIFY(restWith(a, lines));
    QVERIFY(!lines->callout());
    QCOMPARE(lines->oeO2MData(), commandsBefore);
    QCOMPARE(lines->list()->itemAt(0).toObject(), firstRow);
    QVERIFY(!form->oeViewLoad()->isDataModified());

    // A save now writes no lines (nothing at all).
    a.server().clearLog();
    form->saveBtn()->click();
    QVERIFY(restWith(a, lines));
    for (const QJsonObject& write : a.calls("/web/dataset/save", "write"))
        QVERIFY(!sentValues(write, version, false).contains("order_line"));
    for (int id : lineIds)
        QCOMPARE(store.record("sale.order.line", id).value("order_id"), QJsonValue(orderId));
}

void TestFormNewRecord::onChangeNamingTheLines_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("replace");
    QTest::newRow("6.1, the lines it has") << "6.1" << false;
    QTest::newRow("8.0, the lines it has") << "8.0" << false;
    QTest::newRow("6.1, new lines") << "6.1" << true;
    QTest::newRow("8.0, new lines") << "8.0" << true;
}

// An on_change reply that gives the order's lines: the ids the order has
// keep the line the user edited and the one they added; commands that
// replace the lines put the reply's line in place of all of them, and
// the save removes the old ones on the server.
void TestFormNewRecord::onChangeNamingTheLines()
{
    QFETCH(QString, version);
    QFETCH(bool, replace);
    FormApp a(version);
    REQUIRE_APP(a);
    FakeModelStore& store = a.server().store();
    const int orderId = 61;
    const QList<int> lineIds = store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}});
    QVERIFY(lineIds.size() >= 2);
    const QString replyLine = QStringLiteral("Delivery costs");
    // The partner's on_change of a server that also gives the lines.
    a.server().registerMethod("sale.order", "onchange_partner_id", [&](FakeCall&) -> QJsonValue {
        QJsonArray lines;
        if (replace) {
            lines = QJsonArray{QJsonArray{5}, QJsonArray{0, 0, QJsonObject{{"name", replyLine}, {"product_uom_qty", 1}}}};
        } else {
            for (int id : store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}}))
                lines.append(id);
        }
        return QJsonObject{{"value", QJsonObject{{"order_line", lines}}}};
    });
    FormView* form = a.open(QJsonArray{"sale.order", QJsonObject{{"id", orderId}}});
    QVERIFY(form);
    auto* lines = qobject_cast<MobileO2MInput*>(a.widget("order_line"));
    QVERIFY(lines);

    // The first line's quantity changed, and a line added with a unit.
    const int editedId = lines->list()->itemAt(0).toObject().value("id").toInt();
    const double qty = store.record("sale.order.line", editedId).value("product_uom_qty").toDouble() + 5;
    lines->list()->setSelectedIndex(0);
    lines->editBtn()->click();
    QVERIFY(restWith(a, lines));
    OdooFormCallout* dialog = lines->callout();
    QVERIFY(dialog);
    auto* qtyField = qobject_cast<MobileNumberInput*>(dialogField(dialog, "product_uom_qty"));
    qtyField->setData(qty);
    qtyField->setIsModified(true);
    dialog->okBtn()->click();
    QVERIFY(restWith(a, lines));

    const QList<int> units = store.allIds("product.uom");
    QVERIFY(!units.isEmpty());
    const QString unitName = store.record("product.uom", units.last()).value("name").toString();
    lines->addBtn()->click();
    QVERIFY(restWith(a, lines));
    dialog = lines->callout();
    QVERIFY(dialog);
    auto* name = qobject_cast<MobileTextInput*>(dialogField(dialog, "name"));
    name->setData("Garden hose");
    name->setIsModified(true);
    auto* unit = qobject_cast<MobileM2OInput*>(dialogField(dialog, "product_uom"));
    QVERIFY(unit);
    unit->setSelectedID(quint32(units.last()));
    QVERIFY(restWith(a, lines));
    dialog->okBtn()->click();
    QVERIFY(restWith(a, lines));
    QCOMPARE(lines->list()->count(), int(lineIds.size()) + 1);
    // The new line's unit shows by its name.
    const QJsonObject newRow = lines->list()->itemAt(lines->list()->count() - 1).toObject();
    QCOMPARE(newRow.value("product_uom"), QJsonValue(QJsonArray{units.last(), unitName}));

    // Another customer: its on_change answers with the lines.
    const QList<int> customers = idsWhere(store, "res.partner", "customer", true);
    auto* customer = qobject_cast<MobileM2OInput*>(a.widget("partner_id"));
    const int other = customers.last() == int(customer->selectedID()) ? customers.first() : customers.last();
    a.server().clearLog();
    customer->setSelectedID(quint32(other));
    QVERIFY(restAfter(a, "onchange_partner_id"));

    const QJsonArray commands = lines->oeO2MData();
    auto has = [&commands](int kind, const QJsonValue& id, const QString& member, const QJsonValue& value) {
        return std::any_of(commands.begin(), commands.end(), [&](const QJsonValue& c) {
            const QJsonArray command = c.toArray();
            return command.at(0).toInt() == kind && (id.isUndefined() || command.at(1) == id) &&
                   command.at(2).toObject().value(member) == value;
        });
    };
    if (!replace) {
        QCOMPARE(lines->list()->count(), int(lineIds.size()) + 1);
        QVERIFY(has(1, editedId, "product_uom_qty", qty));
        QVERIFY(has(0, QJsonValue::Undefined, "name", "Garden hose"));
        QVERIFY(has(0, QJsonValue::Undefined, "product_uom", units.last()));
    } else {
        QCOMPARE(lines->list()->count(), 1);
        QCOMPARE(lines->list()->itemAt(0).toObject().value("name"), QJsonValue(replyLine));
        QVERIFY(!has(0, QJsonValue::Undefined, "name", "Garden hose"));
        QVERIFY(has(0, QJsonValue::Undefined, "name", replyLine));
    }

    form->saveBtn()->click();
    QVERIFY(restWith(a, lines));
    const QList<int> after = store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}});
    if (!replace) {
        QCOMPARE(after.size(), lineIds.size() + 1);
        QCOMPARE(store.record("sale.order.line", editedId).value("product_uom_qty").toDouble(), qty);
    } else {
        QCOMPARE(after.size(), 1);
        QCOMPARE(store.record("sale.order.line", after.first()).value("name"), QJsonValue(replyLine));
    }
}

QTEST_MAIN(TestFormNewRecord)
#include "tst_form_newrecord.moc"
