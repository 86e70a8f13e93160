/*
 * Checks OdooField, a descriptor built from JSON or constructor arguments, and
 * OdooFieldCollection, a list model that finds descriptors by name. Names may repeat, and the
 * order of appending then decides: first(), getLabel() and getType() take the earliest match,
 * last() the latest, and getSelectionLabel() goes on to later ones when a value isn't found.
 * Descriptors are appended as raw pointers and belong to the collection from then on. Every test
 * builds its own objects, so they don't depend on each other's order.
 */
#include "odoo/models/OdooFieldCollection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {
// Malformed text gives an empty object without complaint, so a typo in a literal shows up as
// failed comparisons in the test using it.
QJsonObject object(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// Each entry of selection is a pair of stored value and label. The field has no parent, so the
// caller must hand it to a collection or delete it.
OdooField* selectionField(const QString& name, const QJsonArray& selection)
{
    auto* field = new OdooField(name, name.toUpper(), "selection");
    field->setSelection(selection);
    return field;
}
} // namespace

class TestFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void descriptorFromTheServersDescription()
    {
        // fromDescription returns a raw pointer that no collection takes here, so the test owns
        // it.
        std::unique_ptr<OdooField> field(OdooField::fromDescription(
            "partner_id", object(R"({"type":"many2one","string":"Customer","relation":"res.partner",
                "required":true,"readonly":1,"select":2,"size":64,"domain":"[('customer','=',True)]",
                "context":{"default_customer":1},"states":{"draft":[["readonly",false]]},
                "help":"Who buys"})")));
        QCOMPARE(field->name(), QString("partner_id"));
        QCOMPARE(field->label(), QString("Customer"));
        QCOMPARE(field->type(), QString("many2one"));
        QCOMPARE(field->relation(), QString("res.partner"));
        QCOMPARE(field->help(), QString("Who buys"));
        QVERIFY(field->required());
        // The description gives readonly as 1 and select as 2; non-zero numbers count as true,
        // just like the JSON true of required.
        QVERIFY(field->readonly());
        QVERIFY(field->select());
        QVERIFY(!field->selectable());
        QCOMPARE(field->size(), 64u);
        // The domain stays the text it came as and isn't evaluated, while the context stays an
        // object.
        QCOMPARE(field->domain(), QJsonValue("[('customer','=',True)]"));
        QCOMPARE(field->context(), QJsonValue(object(R"({"default_customer":1})")));
        QVERIFY(field->states().isObject());
        // Keys absent from the description leave digits Undefined, but selection an empty array.
        QVERIFY(field->digits().isUndefined());
        QVERIFY(field->selection().isEmpty());
    }

    void constructorTakesNameLabelTypeHelpRelation()
    {
        OdooField field("a", "A", "char", "help", "res.x");
        QCOMPARE(field.name(), QString("a"));
        QCOMPARE(field.label(), QString("A"));
        QCOMPARE(field.type(), QString("char"));
        QCOMPARE(field.help(), QString("help"));
        QCOMPARE(field.relation(), QString("res.x"));
        QCOMPARE(field.size(), 0u);
        QVERIFY(!field.required());
    }

    void changesNotify()
    {
        OdooField field;
        QSignalSpy label(&field, &OdooField::labelChanged);
        field.setLabel("x");
        // Setting the same label again must stay silent; a signal for each call would make the
        // count 2.
        field.setLabel("x");
        QCOMPARE(label.count(), 1);
    }

    void lookupsTakeTheFirstDescriptorOfAName()
    {
        OdooFieldCollection fields;
        fields.append(new OdooField("name", "Name", "char"));
        fields.append(new OdooField("name", "Second", "text"));
        QCOMPARE(fields.getLabel("name"), QString("Name"));
        QCOMPARE(fields.getType("name"), QString("char"));
        QCOMPARE(fields.getLabel("missing"), QString());
        QCOMPARE(fields.getType("missing"), QString());
        // The same name gives "Name" through getLabel and "Second" through last, as they search
        // from opposite ends.
        QCOMPARE(fields.last("name")->label(), QString("Second"));
        QCOMPARE(fields.last("missing"), nullptr);
    }

    // The lookups follow descriptors added, renamed and cleared after an
    // earlier lookup.
    void lookupsFollowLaterChanges()
    {
        OdooFieldCollection fields;
        auto* first = new OdooField("name", "Name", "char");
        fields.append(first);
        // This early lookup matters: a result remembered from it would make the checks after the
        // next append fail.
        QCOMPARE(fields.last("name"), first);
        auto* second = new OdooField("name", "Second", "text");
        fields.append(second);
        QCOMPARE(fields.first("name"), first);
        QCOMPARE(fields.last("name"), second);
        // The rename goes through the descriptor, not the collection, which must still notice it:
        // "name" now leads to second alone and "title" to first.
        first->setName("title");
        QCOMPARE(fields.first("name"), second);
        QCOMPARE(fields.getLabel("title"), QString("Name"));
        // Both descriptors are deleted here, so first and second must not be used afterwards.
        fields.clear();
        QCOMPARE(fields.first("name"), nullptr);
        QCOMPARE(fields.getType("title"), QString());
    }

    void getSelectionLabel_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        // "done" is in both state descriptors; the earlier one wins, giving "Done" and not
        // "Other".
        QTest::newRow("state done") << QJsonValue("done") << "state" << "Done";
        QTest::newRow("number equals text") << QJsonValue(2) << "priority" << "High";
        QTest::newRow("text equals number") << QJsonValue("1") << "priority" << "Normal";
        // The first state descriptor has no "cancel", so the search must carry on to the second.
        QTest::newRow("second descriptor of the name") << QJsonValue("cancel") << "state" << "Cancelled";
        QTest::newRow("unknown value") << QJsonValue("x") << "state" << "";
        QTest::newRow("unknown field") << QJsonValue("done") << "stage" << "";
        QTest::newRow("false matches no text") << QJsonValue(false) << "state" << "";
    }
    void getSelectionLabel()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, field);
        QFETCH(QString, label);
        OdooFieldCollection fields;
        fields.append(selectionField("state", QJsonArray{QJsonArray{"draft", "Draft"}, QJsonArray{"done", "Done"}}));
        fields.append(selectionField("priority", QJsonArray{QJsonArray{"1", "Normal"}, QJsonArray{2, "High"}}));
        fields.append(selectionField("state", QJsonArray{QJsonArray{"done", "Other"}, QJsonArray{"cancel", "Cancelled"}}));
        QCOMPARE(fields.getSelectionLabel(value, field), label);
    }

    void noStateDescriptorGivesEmpty()
    {
        OdooFieldCollection fields;
        fields.append(new OdooField("name"));
        // The field name is left to its default. The one descriptor here has no selection, so the
        // result is empty.
        QCOMPARE(fields.getSelectionLabel(QJsonValue("done")), QString());
    }

    void aListModelThatOwnsItsDescriptors()
    {
        OdooFieldCollection fields;
        QSignalSpy count(&fields, &OdooFieldCollection::countChanged);
        // QPointer becomes null when its object is destroyed, which lets the last check tell
        // deletion from mere removal.
        QPointer<OdooField> a = new OdooField("a", "A", "char");
        fields.append(a);
        fields.append(new OdooField("b", "B", "integer"));
        QCOMPARE(fields.rowCount(), 2);
        QCOMPARE(fields.data(fields.index(1), OdooFieldCollection::NameRole).toString(), QString("b"));
        QCOMPARE(fields.data(fields.index(0), Qt::DisplayRole).toString(), QString("A"));
        QCOMPARE(fields.data(fields.index(0), OdooFieldCollection::FieldRole).value<OdooField*>(), a.data());
        // One signal for each append, counted before clear() can add its own.
        QCOMPARE(count.count(), 2);
        fields.clear();
        QCOMPARE(fields.rowCount(), 0);
        // No event loop runs in this test, so clear() has to delete at once; a deferred deletion
        // would still be pending here.
        QVERIFY(a.isNull());
    }
};

QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
