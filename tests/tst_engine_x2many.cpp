// The one2many widget: lines read by their ids and by their parent, added,
// edited and removed through the form dialog, and the x2many command list
// that results, for one2many and many2many fields, sent to the server.

#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"

#include "components/MobileInputBase.h"
#include "components/MobileNumberInput.h"
#include "components/MobileO2MInput.h"
#include "components/MobileTextInput.h"
#include "components/OdooList.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/OdooFormCallout.h"
#include "itemrenderers/IconItemRenderer.h"
#include "FakeCall.h"
#include "FakeModelStore.h"
#include "XML2JSON.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QJsonArray>
#include <QJsonObject>
#include "platform/Units.h"

#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

using testsupport::DemoErpFixture;
using testsupport::EngineApp;
using testsupport::runFrames;
using testsupport::waitIdle;

namespace {

const QString kSearch = QStringLiteral("/web/dataset/search_read");

void addServerVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("8.0") << "8.0";
}

QJsonObject readRecord(const QString& model, int id)
{
    OdooDatasetGet get;
    get.get(model, QJsonArray(), id);
    waitIdle(get);
    return get.resultObject();
}

// A form of one model with one x2many widget for field: the loader of the
// model's form view, the widget registered with it.
struct X2ManyForm
{
    OdooViewLoad loader;
    MobileO2MInput* widget = nullptr;

    bool build(EngineApp& app, const QString& model, const QString& field)
    {
        loader.load(model);
        if (!waitIdle(loader) || !loader.arch())
            return false;
        OdooField* descriptor = loader.fields()->at(int(loader.fieldNames().indexOf(field)));
        if (!descriptor)
            return false;
        widget = new MobileO2MInput;
        widget->setOeViewLoader(&loader);
        widget->setOeFieldInfo(descriptor);
        widget->setOeName(field);
        widget->setPrompt(descriptor->label());
        if (descriptor->type() == "one2many")
            widget->setParentViewLoader(&loader);
        loader.addFieldWidget(widget);
        app.put(widget);
        return true;
    }

    // Fills the form from the record and waits for its lines.
    bool fill(const QJsonObject& record)
    {
        loader.updateData(record);
        runFrames(); // the list view load and the read by ids
        if (!waitIdle(*widget->oeView()))
            return false;
        runFrames(); // the read by parent
        if (!waitIdle(*widget->oeDataset()))
            return false;
        runFrames();
        return true;
    }
};

QList<int> rowIds(const OdooList* list)
{
    QList<int> out;
    for (const QJsonValue& row : list->dataProvider())
        out.append(row.toObject().value("id").toInt());
    return out;
}

int rowOf(const OdooList* list, int id)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemAt(i).toObject().value("id").toInt() == id)
            return i;
    }
    return -1;
}

MobileInputBase* dialogField(const OdooFormCallout* dialog, const QString& name)
{
    for (MobileInputBase* w : dialog->loader()->visibleFieldsUI()) {
        if (w->oeName() == name)
            return w;
    }
    return nullptr;
}

// Opens the dialog through a button of the widget and waits until its form
// is built and its data shown.
OdooFormCallout* openThrough(EngineApp& app, MobileO2MInput* widget, BaseButton* button)
{
    app.tap(button);
    runFrames();
    OdooFormCallout* dialog = widget->callout();
    if (!dialog || !dialog->isOpen())
        return nullptr;
    // Built from the inline form, or from the form view once it is loaded.
    for (int i = 0; i < 200 && dialog->loader()->visibleFieldsUI().isEmpty(); ++i) {
        QTest::qWait(10);
        runFrames();
    }
    if (dialog->loader()->visibleFieldsUI().isEmpty())
        return nullptr;
    // The record read, or the defaults of a new line.
    auto arrived = [dialog] {
        return dialog->editMode() ? !dialog->oeDataset()->records().isEmpty()
                                  : !dialog->oeDatasetDefaultGet()->records().isEmpty();
    };
    for (int i = 0; i < 500 && !arrived(); ++i) {
        QTest::qWait(10);
        runFrames();
    }
    if (!arrived())
        return nullptr;
    runFrames(2); // shown
    return dialog;
}

// Writes a value into a dialog field as an edit would.
bool edit(OdooFormCallout* dialog, const QString& name, const QJsonValue& value)
{
    MobileInputBase* w = dialogField(dialog, name);
    if (!w)
        return false;
    if (auto* number = qobject_cast<MobileNumberInput*>(w))
        number->setData(value);
    else
        w->setData(value);
    w->setIsModified(true);
    return true;
}

// Commits the dialog with OK and gives the values it returned.
QJsonObject commit(EngineApp& app, OdooFormCallout* dialog)
{
    QSignalSpy closed(dialog, &OdooFormCallout::closed);
    dialog->scrollArea()->ensureWidgetVisible(dialog->okBtn());
    app.tap(dialog->okBtn());
    runFrames(2);
    if (closed.count() != 1 || !closed.first().at(0).toBool())
        return {};
    return closed.first().at(1).toJsonObject();
}

} // namespace

class TestEngineX2Many : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { testsupport::flushDeletes(); }

    // An on_change naming x2many fields sends their values as the server's
    // commands: the many2many as the ids it holds, the one2many one command
    // per line (unchanged, edited, added) and the removed lines after them.
    void onChangeArgumentsCarryTheLines_data() { addServerVersions(); }
    void onChangeArgumentsCarryTheLines()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeModelStore& store = erp.server().store();
        QJsonArray seen;
        erp.server().registerMethod("sale.order", "onchange_lines", [&seen](FakeCall& call) -> QJsonValue {
            seen = call.args;
            return QJsonObject{{"value", QJsonObject()}};
        });

        // The order's form view, its fields shown by a small form whose
        // customer names both relations in its on_change.
        OdooViewLoad view;
        view.load("sale.order");
        QVERIFY(waitIdle(view));
        OdooViewLoad loader;
        loader.setModel("sale.order");
        auto* tree = new OdooViewArch(XML2JSON::parse(QStringLiteral(
                                          "<form><field name='partner_id' on_change='onchange_lines(order_line, invoice_ids)'/>"
                                          "<field name='order_line'/><field name='invoice_ids'/></form>")),
                                      view.fields(), nullptr);
        loader.setArch(tree);
        auto* column = new QWidget;
        column->setLayout(new QVBoxLayout);
        tree->getView(&loader, tree, column, column);
        app.put(column);
        MobileO2MInput* lines = nullptr;
        MobileInputBase* customer = nullptr;
        for (MobileInputBase* w : loader.visibleFieldsUI()) {
            if (w->oeName() == "order_line")
                lines = qobject_cast<MobileO2MInput*>(w);
            if (w->oeName() == "partner_id")
                customer = w;
        }
        QVERIFY(lines && customer);

        const int orderId = 61; // a draft with two lines
        const QList<int> lineIds = store.search("sale.order.line", QJsonArray{QJsonArray{"order_id", "=", orderId}});
        QCOMPARE(lineIds.size(), 2);
        const QList<int> invoices = store.allIds("account.invoice").mid(0, 2);
        QJsonObject order = readRecord("sale.order", orderId);
        QJsonArray invoiceIds;
        for (int id : invoices)
            invoiceIds.append(id);
        order.insert("invoice_ids", invoiceIds); // as if invoiced twice
        loader.updateData(order);
        runFrames();
        QVERIFY(waitIdle(*lines->oeView()));
        runFrames();
        QVERIFY(waitIdle(*lines->oeDataset()));
        runFrames();
        QCOMPARE(lines->list()->count(), 2);

        // Unchanged lines.
        Q_EMIT customer->change();
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
        QJsonArray unchanged;
        for (const QJsonValue& id : order.value("order_line").toArray())
            unchanged.append(QJsonArray{4, id, false});
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(1), QJsonValue(unchanged));
        QCOMPARE(seen.at(2), QJsonValue(QJsonArray{QJsonArray{6, false, invoiceIds}}));

        // One line edited, the other removed, one added.
        const int editedId = order.value("order_line").toArray().at(0).toInt();
        const int removedId = order.value("order_line").toArray().at(1).toInt();
        lines->list()->setSelectedIndex(rowOf(lines->list(), editedId));
        OdooFormCallout* dialog = openThrough(app, lines, lines->editBtn());
        QVERIFY(dialog);
        QVERIFY(edit(dialog, "product_uom_qty", 9));
        QCOMPARE(commit(app, dialog), (QJsonObject{{"product_uom_qty", 9}}));
        lines->list()->setSelectedIndex(rowOf(lines->list(), removedId));
        app.tap(lines->removeBtn());
        runFrames(2);
        dialog = openThrough(app, lines, lines->addBtn());
        QVERIFY(dialog);
        QVERIFY(edit(dialog, "name", "Garden hose"));
        const QJsonObject added = commit(app, dialog);
        QCOMPARE(added.value("name"), QJsonValue("Garden hose"));

        seen = QJsonArray();
        Q_EMIT customer->change();
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
        const QJsonArray expected{QJsonArray{1, editedId, QJsonObject{{"product_uom_qty", 9}}},
                                  QJsonArray{0, false, added}, QJsonArray{2, removedId, false}};
        QCOMPARE(seen.at(1), QJsonValue(expected));
        QCOMPARE(seen.at(2), QJsonValue(QJsonArray{QJsonArray{6, false, invoiceIds}}));
    }

    // A fill keeps every line with [4, id], last id first, and sends nothing.
    void fillLinksEveryId_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonArray>("commands");
        QTest::addColumn<QJsonArray>("ids");
        QTest::newRow("three ids") << QJsonValue(QJsonArray{1, 2, 4})
                                   << QJsonArray{QJsonArray{4, 4}, QJsonArray{4, 2}, QJsonArray{4, 1}}
                                   << QJsonArray{4, 2, 1};
        QTest::newRow("commands, not ids") << QJsonValue(QJsonArray{QJsonArray{0, 0, QJsonObject{{"name", "x"}}},
                                                                     QJsonArray{6, 0, QJsonArray{1, 2}}})
                                           << QJsonArray() << QJsonArray();
        QTest::newRow("empty list") << QJsonValue(QJsonArray()) << QJsonArray() << QJsonArray();
        QTest::newRow("false") << QJsonValue(false) << QJsonArray() << QJsonArray();
    }
    void fillLinksEveryId()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QJsonArray, commands);
        QFETCH(QJsonArray, ids);
        EngineApp app;
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        X2ManyForm form;
        QVERIFY(form.build(app, "product.product", "taxes_id"));
        erp.server().clearLog();
        const QJsonValue before = value;
        QVERIFY(form.fill(QJsonObject{{"taxes_id", value}})); // a record not saved yet: no id
        QCOMPARE(form.widget->oeO2MData(), commands);
        QCOMPARE(form.widget->ids(), ids);
        QCOMPARE(value, before);
        QVERIFY(!form.widget->isModified());
        QCOMPARE(form.loader.getModifiedData(), QJsonObject());
        // The read by ids, and none by parent (no id, and a many2many).
        const QList<FakeRequestLogEntry> reads = erp.requests(kSearch);
        QCOMPARE(reads.size(), value.isArray() ? 1 : 0);
        if (value.isArray()) {
            QCOMPARE(reads.first().params.value("domain"), QJsonValue(QJsonArray{QJsonArray{"id", "in", ids}}));
            QCOMPARE(reads.first().params.value("limit"), QJsonValue(999999));
        }
        QCOMPARE(form.widget->list()->count(), ids.size());
    }

    // A one2many session: adds, edits and removes, of lines read and of
    // lines added, give one command list, which the server takes.
    void one2manySession_data() { addServerVersions(); }
    void one2manySession()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        X2ManyForm form;
        QVERIFY(form.build(app, "sale.order", "order_line"));
        MobileO2MInput* lines = form.widget;
        QVERIFY(!lines->isMany2many());
        if (version == "6.1")
            QVERIFY(lines->visibleTreeFields().contains("name"));
        else
            QCOMPARE(lines->visibleTreeFields(), QStringList()); // an XML list view
        const QJsonObject order = readRecord("sale.order", 61); // a draft with lines 136 and 137
        erp.server().clearLog();
        QVERIFY(form.fill(order));
        QCOMPARE(lines->ids(), (QJsonArray{137, 136}));
        QCOMPARE(lines->oeO2MData(), (QJsonArray{QJsonArray{4, 137}, QJsonArray{4, 136}}));
        QCOMPARE(rowIds(lines->list()), (QList<int>{136, 137}));
        // Read by ids, then by the parent, both with the list view's columns.
        const QList<FakeRequestLogEntry> reads = erp.requests(kSearch);
        QCOMPARE(reads.size(), 2);
        QCOMPARE(reads.at(0).params.value("domain"), QJsonValue(QJsonArray{QJsonArray{"id", "in", QJsonArray{137, 136}}}));
        QCOMPARE(reads.at(1).params.value("domain"), QJsonValue(QJsonArray{QJsonArray{"order_id", "=", 61}}));
        QJsonArray columns;
        for (const QString& name : lines->visibleTreeFields())
            columns.append(name);
        QCOMPARE(reads.at(1).params.value("fields"), QJsonValue(columns));
        QSignalSpy change(lines, &MobileInputBase::change);

        // Edit and Remove do nothing without a selected row.
        app.tap(lines->editBtn());
        app.tap(lines->removeBtn());
        runFrames(2);
        QVERIFY(!lines->callout());
        QCOMPARE(lines->oeO2MData().size(), 2);

        // 1. A new line: the defaults and the user's values.
        OdooFormCallout* dialog = openThrough(app, lines, lines->addBtn());
        QVERIFY(dialog);
        QVERIFY(!lines->editMode());
        QCOMPARE(dialog->parentViewLoader(), &form.loader);
        QCOMPARE(dialog->loader()->model(), QStringLiteral("sale.order.line"));
        QVERIFY(!dialog->editMode());
        // The dialog keeps the window's width less its margin once its form is built.
        QCOMPARE(dialog->width(), app.window().width() - platform::dpi(20));
        QVERIFY(edit(dialog, "name", "Watering can"));
        QVERIFY(edit(dialog, "product_uom_qty", 3));
        QVERIFY(edit(dialog, "price_unit", 8.5));
        // The default unit shows by its name once the server has named it.
        QTRY_VERIFY_WITH_TIMEOUT(dialogField(dialog, "product_uom")->data().isArray(), 10000);
        QJsonObject added = commit(app, dialog);
        QCOMPARE(added.value("name"), QJsonValue("Watering can"));
        QCOMPARE(added.value("product_uom_qty"), QJsonValue(3));
        QCOMPARE(added.value("product_uom"), QJsonValue(1)); // a default, sent as a change
        QCOMPARE(lines->list()->count(), 3);
        // The row shows the unit by its name, as the server names it.
        QJsonObject addedRow = added;
        addedRow.insert("product_uom", QJsonArray{1, erp.server().store().record("product.uom", 1).value("name")});
        QCOMPARE(lines->list()->itemAt(2).toObject(), addedRow);
        runFrames();
        QCOMPARE(change.count(), 1);
        QVERIFY(lines->isModified());

        // 2. An edit of line 137: one write command, the row follows.
        lines->list()->setSelectedIndex(rowOf(lines->list(), 137));
        dialog = openThrough(app, lines, lines->editBtn());
        QVERIFY(dialog);
        QVERIFY(lines->editMode());
        QVERIFY(dialog->editMode());
        QCOMPARE(dialog->oeDataset()->records().first().toObject().value("id"), QJsonValue(137));
        QVERIFY(edit(dialog, "product_uom_qty", 7));
        QVERIFY(edit(dialog, "delay", 3));
        const QJsonObject edited{{"product_uom_qty", 7}, {"delay", 3}};
        QCOMPARE(commit(app, dialog), edited);
        const QJsonObject row137 = lines->list()->itemAt(rowOf(lines->list(), 137)).toObject();
        QCOMPARE(row137.value("product_uom_qty"), QJsonValue(7));
        // A member the row was not read with is not added to it.
        if (version == "6.1")
            QVERIFY(!row137.contains("delay"));

        // 3. An edit of the line added: its create command takes the value.
        lines->list()->setSelectedIndex(2);
        dialog = openThrough(app, lines, lines->editBtn());
        QVERIFY(dialog);
        QCOMPARE(dialogField(dialog, "name")->data(), QJsonValue("Watering can"));
        QVERIFY(edit(dialog, "name", "Watering can, 10 l"));
        commit(app, dialog);
        added.insert("name", "Watering can, 10 l");
        QCOMPARE(lines->list()->itemAt(2).toObject().value("name"), QJsonValue("Watering can, 10 l"));

        // 4. Line 136 removed.
        lines->list()->setSelectedIndex(rowOf(lines->list(), 136));
        app.tap(lines->removeBtn());
        runFrames();
        QCOMPARE(rowOf(lines->list(), 136), -1);

        // 5. A line added and removed again leaves no command.
        dialog = openThrough(app, lines, lines->addBtn());
        QVERIFY(dialog);
        QVERIFY(edit(dialog, "name", "Mistake"));
        commit(app, dialog);
        QCOMPARE(lines->list()->count(), 3);
        lines->list()->setSelectedIndex(2);
        app.tap(lines->removeBtn());
        runFrames(2);

        // A cancelled dialog changes nothing.
        lines->list()->setSelectedIndex(0);
        dialog = openThrough(app, lines, lines->editBtn());
        QVERIFY(dialog);
        app.tap(dialog->cancelBtn());
        runFrames(2);

        const QJsonArray expected{
            QJsonArray{4, 137}, QJsonArray{4, 136},
            QJsonArray{0, false, added},
            QJsonArray{1, 137, edited},
            QJsonArray{2, 136, false},
        };
        QCOMPARE(lines->oeO2MData(), expected);
        QCOMPARE(change.count(), 6); // one per committed change, the mistake and its removal too
        QCOMPARE(form.loader.getModifiedData(), (QJsonObject{{"order_line", expected}}));

        // The server takes the commands.
        OdooDatasetSave save;
        save.save("sale.order", 61, form.loader.getModifiedData());
        QVERIFY(waitIdle(save));
        QCOMPARE(save.status(), QStringLiteral("Saved"));
        const QJsonArray now = readRecord("sale.order", 61).value("order_line").toArray();
        QCOMPARE(now.size(), 2);
        QVERIFY(now.contains(137));
        QVERIFY(!now.contains(136));
        QVERIFY(erp.server().store().record("sale.order.line", 136).isEmpty());
        QCOMPARE(erp.server().store().record("sale.order.line", 137).value("product_uom_qty").toDouble(), 7.0);
        const int newLine = now.at(0).toInt() == 137 ? now.at(1).toInt() : now.at(0).toInt();
        QCOMPARE(erp.server().store().record("sale.order.line", newLine).value("name"), QJsonValue("Watering can, 10 l"));

        // The next fill starts a new command list.
        QVERIFY(form.fill(readRecord("sale.order", 61)));
        QCOMPARE(lines->oeO2MData().size(), 2);
        QCOMPARE(lines->list()->count(), 2);
    }

    // A many2many session: removing unlinks ([3, id]) and deletes nothing.
    void many2manySession_data() { addServerVersions(); }
    void many2manySession()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        X2ManyForm form;
        QVERIFY(form.build(app, "product.product", "taxes_id"));
        MobileO2MInput* taxes = form.widget;
        QVERIFY(taxes->isMany2many());
        // Two customer taxes on product 1.
        erp.server().store().write("product.product", {1}, QJsonObject{{"taxes_id", QJsonArray{QJsonArray{6, 0, QJsonArray{1, 2}}}}});
        const QJsonObject product = readRecord("product.product", 1);
        erp.server().clearLog();
        QVERIFY(form.fill(product));
        QCOMPARE(taxes->oeO2MData(), (QJsonArray{QJsonArray{4, 2}, QJsonArray{4, 1}}));
        QCOMPARE(erp.requests(kSearch).size(), 1); // by ids only
        QCOMPARE(taxes->list()->count(), 2);
        QSignalSpy change(taxes, &MobileInputBase::change);

        // Tax 2 removed, tax 1 renamed, a new tax added.
        taxes->list()->setSelectedIndex(rowOf(taxes->list(), 2));
        app.tap(taxes->removeBtn());
        runFrames(2);
        QCOMPARE(rowIds(taxes->list()), QList<int>{1});
        taxes->list()->setSelectedIndex(0);
        OdooFormCallout* dialog = openThrough(app, taxes, taxes->editBtn());
        QVERIFY(dialog);
        QVERIFY(edit(dialog, "description", "Standard rate"));
        commit(app, dialog);
        dialog = openThrough(app, taxes, taxes->addBtn());
        QVERIFY(dialog);
        QVERIFY(edit(dialog, "name", "VAT 12%"));
        QVERIFY(edit(dialog, "amount", 0.12));
        const QJsonObject added = commit(app, dialog);
        QCOMPARE(added.value("name"), QJsonValue("VAT 12%"));
        runFrames();

        const QJsonArray expected{
            QJsonArray{4, 2}, QJsonArray{4, 1},
            QJsonArray{3, 2},
            QJsonArray{1, 1, QJsonObject{{"description", "Standard rate"}}},
            QJsonArray{0, false, added},
        };
        QCOMPARE(taxes->oeO2MData(), expected);
        QCOMPARE(change.count(), 3);

        OdooDatasetSave save;
        save.save("product.product", 1, form.loader.getModifiedData());
        QVERIFY(waitIdle(save));
        QCOMPARE(save.status(), QStringLiteral("Saved"));
        const QJsonArray now = readRecord("product.product", 1).value("taxes_id").toArray();
        QCOMPARE(now.size(), 2);
        QVERIFY(now.contains(1));
        QVERIFY(!now.contains(2));
        // Tax 2 is unlinked from the product, not deleted.
        QCOMPARE(erp.server().store().record("account.tax", 2).value("name"), QJsonValue("VAT 6%"));
        QCOMPARE(erp.server().store().record("account.tax", 1).value("description"), QJsonValue("Standard rate"));
    }

    void readonlyOpensAndRemovesNothing()
    {
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        X2ManyForm form;
        QVERIFY(form.build(app, "sale.order", "order_line"));
        QVERIFY(form.fill(readRecord("sale.order", 61)));
        MobileO2MInput* lines = form.widget;
        lines->setIsReadonly(true);
        QVERIFY(!lines->addBtn()->isEnabled());
        QVERIFY(!lines->editBtn()->isEnabled());
        QVERIFY(!lines->removeBtn()->isEnabled());
        lines->list()->setSelectedIndex(0);
        lines->addBtn()->click();
        lines->editBtn()->click();
        lines->removeBtn()->click();
        runFrames(2);
        QVERIFY(!lines->callout());
        QCOMPARE(lines->oeO2MData().size(), 2);
        QCOMPARE(lines->list()->count(), 2);
        QVERIFY(!lines->isModified());
    }
};

QTEST_MAIN(TestEngineX2Many)
#include "tst_engine_x2many.moc"
