/*
 * Takes each demo form through a whole round trip against a fake server: load the view, build its
 * widgets, fill them, change some, send the changes and read the stored record back. Models come
 * from the demo views file and are crossed with the two versions. Whether the model already has a
 * record decides the path: an existing one is filled and saved, a missing one starts from defaults
 * and is created. The object of edited values ties the steps together, since the sent data and the
 * stored record are both checked against it. Filling has to come before the edits, because an
 * untouched form must report no changes.
 */
#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "FakeModelStore.h"
#include "components/MobileInputBase.h"
#include "components/MobileDateInput.h"
#include "components/MobileM2OInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileSelectionInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "ClassTables.h"
#include "platform/JsonValue.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using testsupport::DemoErpFixture;
using testsupport::waitIdle;

namespace {

// One entry per form view, in file order. A file that cannot be opened aborts the run; malformed
// JSON only yields an empty list, which the size check in everyForm_data then catches.
QStringList demoFormModels()
{
    QFile file(QStringLiteral(ODOO_DEMO_DATA_DIR "/views.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no demo views");
    QStringList models;
    for (const QJsonValue& view : QJsonDocument::fromJson(file.readAll()).array()) {
        if (view.toObject().value("type") == QJsonValue("form"))
            models.append(view.toObject().value("model").toString());
    }
    return models;
}

// A widget the user can edit: shown and not read-only.
bool editable(const MobileInputBase* w)
{
    // isHidden() and not isVisible(): the containers are not shown in this test, so isVisible()
    // would be false even for widgets the form does not hide.
    return !w->isHidden() && !w->isReadonly();
}

} // namespace

// Every form view of the demo data builds, fills from the server, takes
// edits and saves them, in 6.1 and 8.0 mode.
class TestEngineDemoForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::registerAllClasses(); }

    void everyForm_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("model");
        const QStringList models = demoFormModels();
        // Without a lower bound, an empty or cut list would leave few rows or none, and the test
        // would pass without checking the forms.
        QVERIFY(models.size() > 30);
        // Rows are the product of both lists, so 31 models give 62 rows, named such as "8.0
        // sale.order".
        for (const char* version : {"6.1", "8.0"}) {
            for (const QString& model : models)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(version, model))) << QString(version) << model;
        }
    }
    void everyForm()
    {
        QFETCH(QString, version);
        QFETCH(QString, model);
        // The fixture lives for one row. Its store supplies the ids used below and is read
        // directly at the end to see what was saved.
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeModelStore& store = erp.server().store();

        OdooViewLoad loader;
        loader.load(model, 0, "form", true, false);
        QVERIFY(waitIdle(loader));
        QVERIFY2(loader.arch(), qPrintable(loader.status()));
        // Declared after the loader and so destroyed before it, together with the widgets built
        // into them.
        QWidget pages, rows;
        loader.arch()->getView(&loader, loader.arch(), &pages, &rows);
        QVERIFY(!loader.visibleFieldsUI().isEmpty());
        // Every field node of the view that the view describes has its widget.
        for (const QString& name : loader.visibleFields()) {
            // A node may name a field the view has no description for; no widget is built for it,
            // so it is not looked for.
            if (!loader.fieldNames().contains(name))
                continue;
            bool found = false;
            for (const MobileInputBase* w : loader.visibleFieldsUI())
                found = found || w->oeName() == name;
            QVERIFY2(found, qPrintable(name));
        }

        const QJsonArray fieldNames = QJsonArray::fromStringList(loader.fieldNames());
        // The record a wizard is opened from, as the record form gives it.
        QJsonObject wizardContext;
        // Wizard model to the model it is opened from and the domain that finds a fitting source
        // record.
        const QHash<QString, std::pair<QString, QJsonArray>> openedFrom{
            {"sale.advance.payment.inv", {"sale.order", QJsonArray{QJsonArray{"state", "=", "manual"}}}},
            {"mail.compose.message", {"sale.order", QJsonArray{QJsonArray{"state", "=", "draft"}}}},
            {"stock.partial.picking", {"stock.picking", QJsonArray{QJsonArray{"state", "=", "assigned"}}}},
        };
        if (openedFrom.contains(model)) {
            const auto& [source, domain] = openedFrom.value(model);
            // value(0) turns an empty search result into id 0, which the next check reports
            // instead of reading past the end.
            const int sourceId = store.search(source, domain).value(0);
            QVERIFY(sourceId > 0);
            wizardContext = QJsonObject{{"active_id", sourceId}, {"active_ids", QJsonArray{sourceId}}, {"active_model", source}};
        }
        OdooDataset dataset;
        dataset.search_read(model, fieldNames, QJsonArray(), 1);
        QVERIFY(waitIdle(dataset));
        // From here on this flag selects fill and save, or defaults and create.
        const bool existing = !dataset.records().isEmpty();
        QJsonObject record;
        if (existing) {
            record = dataset.records().first().toObject();
            loader.updateData(record);
            // Filling must not count as editing, otherwise an untouched form would write fields
            // back.
            QCOMPARE(loader.getModifiedData(), QJsonObject());
        } else {
            // A wizard: no record yet, its defaults for the record it is
            // opened from.
            OdooDatasetDefaultGet defaults;
            // The same context goes to the create call below, so the defaults and the new record
            // refer to the same source record.
            defaults.default_get(model, fieldNames, wizardContext);
            QVERIFY(waitIdle(defaults));
            record = defaults.records().first().toObject();
            loader.updateData(record, true);
        }
        // What the form sends for its fields is what it was filled with.
        const QJsonObject collected = loader.getModifiedData(true);
        for (auto it = collected.begin(); it != collected.end(); ++it) {
            const QJsonValue filled = record.value(it.key());
            // A many2one, for example, is read as a pair like [7, "Partner"] but collected as the
            // bare id 7, so arrays cannot be compared directly.
            if (!jsonv::truthy(filled) || filled.isArray())
                continue; // empty values and relations have their own forms
            if (loader.fields()->getType(it.key()) == QLatin1String("datetime"))
                continue; // the date widgets' own tests cover the time of day
            QVERIFY2(jsonv::looseEquals(it.value(), filled),
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(it.key(), jsonv::toText(it.value()), jsonv::toText(filled))));
        }

        // Edits: a text, a number and a switch where the form has them.
        QJsonObject edited;
        for (MobileInputBase* w : loader.visibleFieldsUI()) {
            // A field standing twice is changed in one widget only, so it has a single expected
            // value.
            if (!editable(w) || edited.contains(w->oeName()))
                continue;
            if (auto* text = qobject_cast<MobileTextInput*>(w); text && !edited.contains("#text")
                && w->oeFieldInfo()->type() == QLatin1String("char")) {
                // The expected value is read back from the widget, so it is what the widget holds
                // and not what was put in.
                text->setText(text->text() + QStringLiteral(" (edited)"));
                edited.insert(w->oeName(), text->text());
                edited.insert("#text", true);
            } else if (auto* number = qobject_cast<MobileNumberInput*>(w); number && !edited.contains("#number")) {
                number->setData(number->value() + 1);
                edited.insert(w->oeName(), number->value());
                edited.insert("#number", true);
            } else if (auto* toggle = qobject_cast<MobileSwitchInput*>(w); toggle && !edited.contains("#switch")) {
                toggle->setData(!toggle->selected());
                edited.insert(w->oeName(), toggle->selected());
                edited.insert("#switch", true);
            } else if (auto* choice = qobject_cast<MobileSelectionInput*>(w); choice && !edited.contains("#selection")) {
                // Another key than the one shown.
                QJsonValue other;
                // Entries are pairs of key and label. The loop does not stop at a match, so the
                // last differing one wins: with draft, sent and done and draft shown, it is done.
                for (const QJsonValue& pair : w->oeFieldInfo()->selection()) {
                    const QJsonValue key = jsonv::at(pair, 0);
                    if (jsonv::toText(key) != choice->selectedValue())
                        other = pair;
                }
                // A selection without an alternative leaves the marker unset, so a later selection
                // widget can still be used.
                if (other.isUndefined())
                    continue;
                // The widget takes the whole pair, while the server is expected to get the key
                // alone.
                choice->setData(other);
                edited.insert(w->oeName(), jsonv::at(other, 0));
                edited.insert("#selection", true);
            } else if (auto* many2one = qobject_cast<MobileM2OInput*>(w); many2one && !edited.contains("#many2one")
                       && w->on_change().isEmpty()) {
                // Another record of the related model, as a pick sets it.
                const QString relation = w->oeFieldInfo()->relation();
                // Skipped when the store lacks the related model, as there is no other record to
                // choose.
                if (!store.hasModel(relation))
                    continue;
                int other = 0;
                for (int candidate : store.search(relation, QJsonArray())) {
                    if (quint32(candidate) != many2one->selectedID()) {
                        other = candidate;
                        break;
                    }
                }
                if (!other)
                    continue;
                many2one->setSelectedID(quint32(other));
                edited.insert(w->oeName(), other);
                edited.insert("#many2one", true);
            } else if (auto* date = qobject_cast<MobileDateInput*>(w); date && !edited.contains("#date")) {
                // A set date moves on by one day; an empty one gets a fixed day, so both cases end
                // in a changed value.
                date->setSelectedDate(date->selectedDate().isValid() ? date->selectedDate().addDays(1)
                                                                     : QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
                edited.insert(w->oeName(), date->serverValue());
                edited.insert("#date", true);
            } else {
                continue;
            }
            // Reached only by branches that changed a widget, the others having continued. The
            // flag puts the field into the modified data.
            w->setIsModified(true);
        }
        // The markers are no fields and must go before the object is compared, counted or used as
        // the list of fields to read.
        for (const QString& marker : {"#text", "#number", "#switch", "#selection", "#date", "#many2one"})
            edited.remove(marker);
        QVERIFY2(!edited.isEmpty(), "nothing to edit");
        QVERIFY(loader.isDataModified());
        const QJsonObject sent = loader.getModifiedData();
        if (existing) {
            for (auto it = edited.begin(); it != edited.end(); ++it)
                QCOMPARE(sent.value(it.key()), it.value());
            // With each edited value already matched, equal sizes prove that no further field was
            // sent.
            QCOMPARE(sent.size(), edited.size());
        }

        int id = 0;
        if (existing) {
            id = jsonv::toInt(record.value("id"));
            OdooDatasetSave save;
            save.save(model, quint32(id), sent);
            QVERIFY(waitIdle(save));
            QCOMPARE(save.status(), QStringLiteral("Saved"));
        } else {
            OdooDatasetCreate create;
            create.create(model, sent, wizardContext);
            QVERIFY(waitIdle(create));
            QVERIFY2(create.lastCreatedID() > 0, qPrintable(create.status()));
            id = int(create.lastCreatedID());
        }
        // Read from the store and not through the client, so an error in the client's own reading
        // cannot hide a wrong save.
        const QJsonObject stored = store.read(model, {id}, edited.keys()).first().toObject();
        for (auto it = edited.begin(); it != edited.end(); ++it) {
            const QJsonValue value = stored.value(it.key());
            // A many2one is stored back as a pair, so [5, "Name"] is reduced to 5 to match the id
            // that was sent.
            const QJsonValue kept = jsonv::isM2OPair(value) ? QJsonValue(jsonv::m2oId(value)) : value;
            QVERIFY2(jsonv::looseEquals(kept, it.value()), qPrintable(it.key() + ": " + jsonv::toText(value)));
        }
    }
};

QTEST_MAIN(TestEngineDemoForms)
#include "tst_engine_demoforms.moc"
