// The demo sale order's form, end to end: the form view from the fake server
// in each version, its field widgets built from the architecture tree,
// filled from the record, three kinds of field edited through their
// pop-ups, and exactly those values collected and saved.

#include "DemoErpFixture.h"
#include "platform/DeviceInfo.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "components/MobileDateInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

using testsupport::DemoErpFixture;
using testsupport::EngineApp;
using testsupport::runFrames;
using testsupport::waitIdle;

namespace {

// The widgets of this part of the engine for a field type; null for the
// relational and binary fields, whose widgets come later.
MobileInputBase* widgetFor(const QString& type)
{
    // An integer gets the text widget like char and text do, and float is the one type with the
    // number widget. That is why the test can cast amount_total to MobileNumberInput.
    if (type == "char" || type == "text" || type == "integer")
        return new MobileTextInput;
    if (type == "float")
        return new MobileNumberInput;
    if (type == "boolean")
        return new MobileSwitchInput;
    if (type == "date" || type == "datetime")
        return new MobileDateInput;
    if (type == "selection")
        return new MobileSelectionInput;
    return nullptr;
}

// Builds one widget per field node into column, walking every node with
// children, and registers them and the buttons with the loader, with their
// nodes' modifiers.
void build(const OdooViewArch* node, OdooViewLoad& loader, QWidget* column)
{
    // The walk is depth first and everything lands in one flat column, so widgets follow document
    // order whatever their nesting. Recursion passes the same loader and column down.
    for (const OdooViewArch* child : node->children()) {
        if (child->tag() == OdooViewArch::FIELD && child->field()) {
            MobileInputBase* widget = widgetFor(child->field()->type());
            // A field without a widget class is skipped together with its children, so the nodes
            // of a view embedded in a relational field never become widgets of this form.
            if (!widget)
                continue;
            widget->setOeViewLoader(&loader);
            widget->setOeFieldInfo(child->field());
            // The name comes from the descriptor and is what widgetNamed compares later.
            widget->setOeName(child->field()->name());
            widget->setPrompt(child->field()->label());
            // The column needs its layout before build runs: the layout is dereferenced here, and
            // adding to it makes the column the widget's parent and owner.
            column->layout()->addWidget(widget);
            loader.addFieldWidget(widget, OdooDomain::modifiersOf(child->attrs()));
        } else if (child->tag() == OdooViewArch::BUTTON) {
            auto* button = new BaseButton(child->attr("string"));
            // Both attributes go along as raw strings in dynamic properties, because addButton
            // takes the button alone, while addFieldWidget receives parsed modifiers.
            button->setProperty("oeStates", child->attr("states"));
            button->setProperty("oeModifiers", child->attr("modifiers"));
            column->layout()->addWidget(button);
            loader.addButton(button);
        } else {
            // Groups, pages and other containers add nothing of their own. A field node without a
            // descriptor also ends up here, and only its children are walked.
            build(child, loader, column);
        }
    }
}

// Returns null when no field has the name and also when the first one found is of another widget
// class, so one null check in the test covers both.
template<class Widget>
Widget* widgetNamed(const OdooViewLoad& loader, const QString& name)
{
    for (MobileInputBase* widget : loader.visibleFieldsUI()) {
        if (widget->oeName() == name)
            return qobject_cast<Widget*>(widget);
    }
    return nullptr;
}

// The match is on the exact label, which differs between server versions, and the first hit wins.
BaseButton* buttonLabelled(const OdooViewLoad& loader, const QString& label)
{
    for (BaseButton* button : loader.availableButtons()) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}

// Reads one order afresh from the server and blocks until the request is done. The empty array
// names no particular fields.
QJsonObject readOrder(int id)
{
    OdooDatasetGet get;
    get.get("sale.order", QJsonArray(), id);
    waitIdle(get);
    return get.resultObject();
}

} // namespace

class TestEngineSaleOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editAndCollect_data() { testsupport::addVersionRows(); }
    void editAndCollect()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));

        OdooViewLoad loader;
        loader.load("sale.order");
        QVERIFY(waitIdle(loader));
        QVERIFY2(loader.arch(), qPrintable(loader.status()));

        auto* column = new QWidget;
        new QVBoxLayout(column);
        build(loader.arch(), loader, column);
        app.put(column);
        QVERIFY(loader.visibleFieldsUI().size() >= 10);

        const QJsonObject order = readOrder(59); // a draft quotation
        QCOMPARE(order.value("state"), QJsonValue("draft"));
        const QJsonObject before = order;
        loader.updateData(order);
        QCOMPARE(order, before);
        QCOMPARE(loader.getModifiedData(), QJsonObject());
        QVERIFY(!loader.isDataModified());

        // Filled, and the modifiers decided for a draft.
        auto* ref = widgetNamed<MobileTextInput>(loader, "client_order_ref");
        auto* date = widgetNamed<MobileDateInput>(loader, "date_order");
        auto* policy = widgetNamed<MobileSelectionInput>(loader, "picking_policy");
        auto* total = widgetNamed<MobileNumberInput>(loader, "amount_total");
        auto* name = widgetNamed<MobileTextInput>(loader, "name");
        QVERIFY(ref && date && policy && total && name);
        QCOMPARE(name->data(), QJsonValue("SO059"));
        QCOMPARE(total->value(), 53.0);
        QCOMPARE(policy->value(), QJsonValue("direct"));
        QCOMPARE(date->data(), order.value("date_order"));
        QVERIFY(!ref->isReadonly());
        QVERIFY(!date->isReadonly()); // read-only outside draft and sent
        QVERIFY(!policy->isReadonly());
        QVERIFY(total->isReadonly());
        QVERIFY(name->isReadonly());
        // Buttons by the record's state.
        BaseButton* confirm = buttonLabelled(loader, version == "6.1" ? "Confirm Order" : "Confirm Sale");
        BaseButton* reset = buttonLabelled(loader, version == "6.1" ? "Set to Draft" : "Reset to Quotation");
        QVERIFY(confirm && reset);
        QVERIFY(confirm->isVisible());
        QVERIFY(!reset->isVisible());

        // A text, a date and a selection, edited through their pop-ups.
        ref->click();
        runFrames();
        QVERIFY(ref->callout() && ref->callout()->isOpen());
        ref->callout()->textInput()->clear();
        QTest::keyClicks(ref->callout()->textInput(), "PO-4711");
        QTest::mouseClick(ref->callout()->okBtn(), Qt::LeftButton);
        runFrames(2);

        // The order date: a date, or on 8.0 a UTC datetime shown in the
        // user's zone, whose time of day the new date keeps.
        const QString stored = order.value("date_order").toString();
        const bool dateTime = stored.size() > 10;
        QDateTime when = QDateTime::fromString(stored.left(19), "yyyy-MM-dd HH:mm:ss");
        when.setTimeZone(QTimeZone::utc());
        when = when.toTimeZone(platform::timeZone());
        const QDate newDate = (dateTime ? when.date() : QDate::fromString(stored, "yyyy-MM-dd")).addDays(5);
        date->lookupBtn()->click();
        runFrames();
        QVERIFY(date->callout()->isOpen());
        date->callout()->dateSpinner()->setDate(newDate);
        QTest::mouseClick(date->callout()->okBtn(), Qt::LeftButton);
        runFrames(2);

        policy->lookupBtn()->click();
        runFrames();
        QVERIFY(policy->callout()->isOpen());
        QListWidget* rows = policy->callout()->list();
        QCOMPARE(rows->count(), 2);
        rows->setCurrentRow(1); // "Deliver all products at once"
        QTest::mouseClick(policy->callout()->okBtn(), Qt::LeftButton);
        runFrames(2);

        QVERIFY(loader.isDataModified());
        const QJsonObject expected{
            {"client_order_ref", "PO-4711"},
            {"date_order", dateTime ? QDateTime(newDate, when.time(), platform::timeZone()).toUTC().toString("yyyy-MM-dd HH:mm:ss")
                                    : newDate.toString("yyyy-MM-dd")},
            {"picking_policy", "one"},
        };
        QCOMPARE(loader.getModifiedData(), expected);

        // The server takes them.
        OdooDatasetSave save;
        save.save("sale.order", 59, loader.getModifiedData());
        QVERIFY(waitIdle(save));
        QCOMPARE(save.status(), QStringLiteral("Saved"));
        const QJsonObject saved = readOrder(59);
        QCOMPARE(saved.value("client_order_ref"), QJsonValue("PO-4711"));
        QCOMPARE(saved.value("date_order"), expected.value("date_order"));
        QCOMPARE(saved.value("picking_policy"), QJsonValue("one"));

        // A confirmed order: the same form, read-only where the server says.
        loader.updateData(readOrder(1));
        QVERIFY(date->isReadonly());
        QVERIFY(policy->isReadonly());
        QVERIFY(!confirm->isVisible());
        QCOMPARE(loader.getModifiedData(), QJsonObject());
    }
};

QTEST_MAIN(TestEngineSaleOrder)
#include "tst_engine_saleorder.moc"
