/*
 * Checks how a form's widgets and buttons trade data with OdooViewLoad: a record goes in through
 * updateData(), edits come out through getModifiedData(), and domains over the form's values
 * decide what is shown, read-only or required. Each test builds a Form, which makes widgets over
 * field descriptors, registers them with its loader and deletes them at the end of the test. Edits
 * made in code are flagged with setIsModified(), since that flag decides what getModifiedData()
 * returns by default. One EngineApp is shared by the whole run for the tests that need a widget on
 * screen.
 */
#include "EngineFixtures.h"
#include "PlatformFixtures.h"
#include "components/MobileDateInput.h"
#include "components/MobileM2OInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSwitchHTTPInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/buttons/BaseButton.h"
#include "components/callouts/MobileNumberInputCallout.h"
#include "components/callouts/MobileTextInputCallout.h"
#include "odoo/OdooConnection.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/Units.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using testsupport::EngineApp;

namespace {

// Parses one JSON value of any kind. The text is wrapped in brackets because QJsonDocument takes
// an array or an object at the top level, not a bare scalar. The size check catches text holding
// two values, such as "1, 2", and an empty array after a syntax error. It is an assertion, so a
// build without assertions returns an undefined value for bad text instead of stopping.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// Widgets of classes derived from the field widgets, each with a class
// name of its own: the engine must treat them as their bases.
class DerivedTextInput : public MobileTextInput
{
    Q_OBJECT

public:
    using MobileTextInput::MobileTextInput;
};

// Q_OBJECT gives the class a meta-object of its own, so className() differs from the base's while
// qobject_cast to the base still succeeds. Code that compared class names would miss this widget.
class DerivedNumberInput : public MobileNumberInput
{
    Q_OBJECT
};

class DerivedSelectionInput : public MobileSelectionInput
{
    Q_OBJECT
};

class DerivedDateInput : public MobileDateInput
{
    Q_OBJECT
};

class DerivedSwitchInput : public MobileSwitchInput
{
    Q_OBJECT
};

class DerivedM2OInput : public MobileM2OInput
{
    Q_OBJECT
};

// A form's widgets over descriptors the form keeps.
struct Form
{
    // The loader is given a pointer to this connection, so the connection is declared first:
    // members are destroyed in reverse order, and it outlives the loader.
    OdooConnection connection;
    OdooViewLoad loader;
    QList<OdooField*> fields;
    QList<MobileInputBase*> widgets;

    // The version matters to the button tests, where 6.1 ignores a button's modifiers and later
    // versions evaluate them.
    explicit Form(const QString& version = QStringLiteral("8.0"))
    {
        connection.setVersion(version);
        loader.setConnection(&connection);
    }
    ~Form()
    {
        // Widgets go before descriptors because each was handed a pointer to its descriptor. This
        // body also runs before any member is destroyed, so the loader still exists while the
        // widgets leave its list.
        qDeleteAll(widgets);
        qDeleteAll(fields);
    }

    // Builds a descriptor and a widget over it, then registers the widget with the loader. The
    // form owns both, so a test must not delete the returned pointer without first taking it out
    // of the widgets list. Widget needs a default constructor. The name serves as record key and
    // as label.
    template<class Widget>
    Widget* add(const QString& name, const QString& type, const QJsonObject& description = {},
                const QJsonObject& modifiers = {})
    {
        QJsonObject d = description;
        // Inserted after the copy, so these two keys replace any "type" or "string" the caller's
        // description holds.
        d.insert("type", type);
        d.insert("string", name);
        OdooField* field = OdooField::fromDescription(name, d);
        fields.append(field);
        auto* widget = new Widget;
        widget->setOeFieldInfo(field);
        widget->setOeName(name);
        widget->setOeViewLoader(&loader);
        widgets.append(widget);
        // Modifiers are passed to the loader and not stored in the descriptor; fieldModifiers()
        // gives them back for this widget.
        loader.addFieldWidget(widget, modifiers);
        return widget;
    }

    // Makes a button whose conditions travel as properties: states is a comma-separated list, and
    // modifiers is JSON text, unlike the JSON object that add() takes. With no modifiers the
    // property is left unset rather than set to an empty string.
    BaseButton* button(const QString& states, const QString& modifiers = QString())
    {
        auto* b = new BaseButton(QStringLiteral("Go"));
        b->setProperty("oeStates", states);
        if (!modifiers.isEmpty())
            b->setProperty("oeModifiers", modifiers);
        // Takes ownership; the pointer returned to the test is a borrowed one.
        buttons.emplace_back(b);
        loader.addButton(b);
        return b;
    }

    // Declared last and so destroyed first among the members, while the loader that was given the
    // raw pointers is still there.
    std::vector<std::unique_ptr<BaseButton>> buttons;
};

// Each pair is the stored value, then its label. Records and saved data carry the value, "done",
// not "Done".
const QJsonObject kSelection{{"selection", QJsonArray{QJsonArray{"draft", "Draft"}, QJsonArray{"done", "Done"}}}};
// Numeric keys, to check that a selection sends 2 as a number and not as the text "2".
const QJsonObject kNumberSelection{{"selection", QJsonArray{QJsonArray{1, "Low"}, QJsonArray{2, "High"}}}};

} // namespace

class TestEngineFormData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_app = std::make_unique<EngineApp>(); }
    void cleanupTestCase() { m_app.reset(); }

    // What each widget class sends, from one fill and all modified.
    void collectedByClass_data()
    {
        // A date shifted between UTC and local time would show in these zones. Kiritimati is at
        // UTC+14, where 2014-03-10 23:30 UTC is already 13:30 on the 11th; Pago Pago is at UTC-11,
        // where midnight UTC on the 10th is still 13:00 on the 9th. The values sent must equal the
        // values read in each zone.
        QTest::addColumn<QString>("zone");
        QTest::newRow("UTC") << "UTC";
        QTest::newRow("far east") << "Pacific/Kiritimati";
        QTest::newRow("far west") << "Pacific/Pago_Pago";
    }
    void collectedByClass()
    {
        QFETCH(QString, zone);
        // Declared ahead of the form, so the zone is in force from the creation of the widgets
        // until they are deleted.
        testsupport::ScopedTimeZone inZone(zone.toUtf8());
        Form form;
        form.add<MobileTextInput>("name", "char");
        form.add<MobileTextInput>("note", "text");
        form.add<MobileTextInput>("qty", "integer");
        form.add<MobileNumberInput>("amount", "float", QJsonObject{{"digits", QJsonArray{16, 2}}});
        form.add<MobileSelectionInput>("state", "selection", kSelection);
        form.add<MobileSelectionInput>("priority", "selection", kNumberSelection);
        form.add<MobileDateInput>("date_order", "date");
        form.add<MobileDateInput>("date_confirm", "datetime");
        form.add<MobileSwitchInput>("invoiced", "boolean");
        form.add<MobileSwitchHTTPInput>("https", "boolean");
        form.add<DerivedTextInput>("origin", "char");
        const QJsonObject record = js(R"({"id": 7, "name": "SO007", "note": "line one\nline two", "qty": 3,
            "amount": 150.5, "state": "done", "priority": 2, "date_order": "2014-03-10",
            "date_confirm": "2014-03-10 23:30:00", "invoiced": true, "https": true, "origin": "web"})").toObject();
        // The second argument marks the filled widgets as modified, so getModifiedData() returns
        // their values without any edit.
        form.loader.updateData(record, true);

        // Three differences from the record are intended: qty comes back as the text "3" because a
        // text widget holds it, https is left out although its widget was filled and flagged, and
        // id is absent because it has no widget.
        const QJsonObject expected = js(R"({"name": "SO007", "note": "line one\nline two", "qty": "3",
            "amount": 150.5, "state": "done", "priority": 2, "date_order": "2014-03-10",
            "date_confirm": "2014-03-10 23:30:00", "invoiced": true, "origin": "web"})").toObject();
        QCOMPARE(form.loader.getModifiedData(), expected);
        QVERIFY(form.loader.getModifiedData().value("priority").isDouble());
        // Passing true asks for every widget, modified or not. All are modified here, so the
        // result is the same, and https stays out this way too.
        QCOMPARE(form.loader.getModifiedData(true), expected);
    }

    // A widget of a class derived from a field widget: its edit is saved,
    // goes into on_change calls and reaches the view's modifiers, as its
    // base's would.
    void derivedWidgetsKeepTheirEdits_data()
    {
        // The last three columns are the value in the record, the value put into the widget and
        // the value expected back. They differ in shape for two kinds: a selection is edited with
        // ["done", "Done"] and sends "done", and a many2one is edited with [9, label] and sends
        // the bare id 9.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QJsonValue>("read");
        QTest::addColumn<QJsonValue>("edit");
        QTest::addColumn<QJsonValue>("sent");
        QTest::newRow("text") << "text" << "char" << QJsonValue("web") << QJsonValue("shop") << QJsonValue("shop");
        QTest::newRow("number") << "number" << "float" << QJsonValue(150.5) << QJsonValue(99.25) << QJsonValue(99.25);
        QTest::newRow("selection") << "selection" << "selection" << QJsonValue("draft")
                                   << js(R"(["done", "Done"])") << QJsonValue("done");
        QTest::newRow("date") << "date" << "date" << QJsonValue("2014-03-10") << QJsonValue("2014-03-11")
                              << QJsonValue("2014-03-11");
        QTest::newRow("switch") << "switch" << "boolean" << QJsonValue(false) << QJsonValue(true) << QJsonValue(true);
        QTest::newRow("many2one") << "many2one" << "many2one" << js(R"([5, "Agrolait"])")
                                  << js(R"([9, "Camptocamp"])") << QJsonValue(9);
    }
    void derivedWidgetsKeepTheirEdits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QJsonValue, read);
        QFETCH(QJsonValue, edit);
        QFETCH(QJsonValue, sent);
        // Locals are destroyed in reverse order. Were the container destroyed first, it would
        // delete its child widget and the form would then delete it a second time.
        QWidget container; // outlives the form, which deletes its widgets
        Form form;
        const QString name = QStringLiteral("field");
        // Shown while the field holds what the edit puts there.
        const QJsonObject modifiers{{"invisible", QJsonArray{QJsonArray{name, "!=", sent}}}};
        MobileInputBase* widget = nullptr;
        if (kind == "text")
            widget = form.add<DerivedTextInput>(name, type, {}, modifiers);
        else if (kind == "number")
            widget = form.add<DerivedNumberInput>(name, type, {}, modifiers);
        else if (kind == "selection")
            widget = form.add<DerivedSelectionInput>(name, type, kSelection, modifiers);
        else if (kind == "date")
            widget = form.add<DerivedDateInput>(name, type, {}, modifiers);
        else if (kind == "switch")
            widget = form.add<DerivedSwitchInput>(name, type, {}, modifiers);
        else
            widget = form.add<DerivedM2OInput>(name, type, QJsonObject{{"relation", "res.partner"}}, modifiers);
        // Parented before the container is shown, because Qt shows existing children along with
        // their parent. A hidden widget after the fill is then the work of the modifier, not of a
        // child that was still waiting to be shown.
        widget->setParent(&container);
        container.show();

        // For the text row the domain becomes "web" != "shop", which holds, so the widget is
        // hidden. A plain fill leaves the modified flag off, so there is nothing to save.
        form.loader.updateData(QJsonObject{{"id", 7}, {name, read}});
        QVERIFY(widget->isHidden());
        QCOMPARE(form.loader.getModifiedData(), QJsonObject());

        widget->setData(edit);
        widget->setIsModified(true);
        // Evaluates the domain again without a fill, against the edited value: "shop" != "shop" no
        // longer holds and the widget appears. This works only if formRecord() takes the derived
        // widget's value in the form it is sent, 9 and not the [9, label] pair.
        form.loader.applyModifiers();
        QCOMPARE(form.loader.getModifiedData(), (QJsonObject{{name, sent}}));
        QCOMPARE(form.loader.formRecord().value(name), sent);
        QVERIFY(!widget->isHidden());

        // An empty view description is enough here, since the arguments are looked up by field
        // name through the loader.
        OdooViewArch arch(QJsonObject{}, nullptr);
        arch.setLoader(&form.loader);
        QCOMPARE(arch.onChangeArguments({name}), QJsonArray{sent});
    }

    void onlyModifiedWidgets()
    {
        Form form;
        auto* name = form.add<MobileTextInput>("name", "char");
        auto* amount = form.add<MobileNumberInput>("amount", "float");
        auto* date = form.add<MobileDateInput>("date_order", "date");
        auto* flag = form.add<MobileSwitchInput>("invoiced", "boolean");
        // Zero and false are real values, and filling them in must not count as a change.
        form.loader.updateData(js(R"({"name": "A", "amount": 0, "date_order": false, "invoiced": false})").toObject());
        QCOMPARE(form.loader.getModifiedData(), QJsonObject());
        QVERIFY(!form.loader.isDataModified());

        amount->setValue(42);
        amount->setIsModified(true);
        QVERIFY(form.loader.isDataModified());
        QCOMPARE(form.loader.getModifiedData(), (QJsonObject{{"amount", 42}}));
        // Every widget: a date widget without a date gives false.
        QCOMPARE(form.loader.getModifiedData(true),
                 (QJsonObject{{"name", "A"}, {"amount", 42}, {"date_order", false}, {"invoiced", false}}));
        Q_UNUSED(name);
        Q_UNUSED(date);
        Q_UNUSED(flag);
    }

    void textWithoutValueSendsFalse()
    {
        Form form;
        form.add<MobileTextInput>("ref", "char");
        // Asked for before any fill, the field gives false, not an empty string or a missing key.
        // The same must hold after a record that has false for it.
        QCOMPARE(form.loader.getModifiedData(true), (QJsonObject{{"ref", false}}));
        form.loader.updateData(js(R"({"ref": false})").toObject());
        QCOMPARE(form.loader.getModifiedData(true), (QJsonObject{{"ref", false}}));
    }

    void laterWidgetOfANameWins()
    {
        Form form;
        form.add<MobileTextInput>("name", "char");
        auto* second = form.add<MobileTextInput>("name", "char");
        form.loader.updateData(js(R"({"name": "A"})").toObject(), true);
        // Both widgets were flagged by the fill, so both offer a value for "name": "A" from the
        // first and "B" from the second. The result has one entry per name, and the widget added
        // last decides it.
        second->setData("B");
        QCOMPARE(form.loader.getModifiedData(), (QJsonObject{{"name", "B"}}));
    }

    // A fill: values in, no user-edit events, a field the record lacks left
    // alone, the record itself unchanged.
    void fill()
    {
        Form form;
        auto* name = form.add<MobileTextInput>("name", "char");
        auto* ref = form.add<MobileTextInput>("ref", "char");
        auto* flag = form.add<MobileSwitchInput>("invoiced", "boolean");
        ref->setData("kept");
        // The spies are created after the setData() call above, so they count signals from the
        // fill alone.
        QSignalSpy nameChanges(name, &MobileInputBase::change);
        QSignalSpy flagChanges(flag, &MobileInputBase::change);
        const QJsonObject record = js(R"({"id": 3, "name": "SO003", "invoiced": true})").toObject();
        const QJsonObject copy = record;
        form.loader.updateData(record);
        // Lets the event loop run for two frames, so that a change signal sent late would be
        // counted as well.
        testsupport::runFrames(2);
        QCOMPARE(record, copy);
        QCOMPARE(name->data(), QJsonValue("SO003"));
        // The widget keeps the whole record, including id and other widgets' fields, beside its
        // own value.
        QCOMPARE(name->oeData().toObject(), record);
        QVERIFY(flag->selected());
        QCOMPARE(ref->data(), QJsonValue("kept"));
        QCOMPARE(nameChanges.count(), 0);
        QCOMPARE(flagChanges.count(), 0);
        QVERIFY(!name->isModified());
        form.loader.updateData(record, true);
        QVERIFY(name->isModified());
        QVERIFY(form.loader.isDataModified());
    }

    // Modifiers are domains evaluated at each fill; flags stay flags.
    void modifiers_data()
    {
        QTest::addColumn<QByteArray>("modifiers");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("readonly");
        // The opposite of the modifier's key: an "invisible" domain that holds gives false here.
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("required");
        const QByteArray editableInDraft = R"({"readonly": [["state", "not in", ["draft", "sent"]]]})";
        QTest::newRow("draft is editable") << editableInDraft << QByteArray(R"({"state": "draft"})") << false << true << false;
        QTest::newRow("sent is editable") << editableInDraft << QByteArray(R"({"state": "sent"})") << false << true << false;
        QTest::newRow("done is read-only") << editableInDraft << QByteArray(R"({"state": "done"})") << true << true << false;
        QTest::newRow("= done: draft editable")
            << QByteArray(R"({"readonly": [["state", "=", "done"]]})") << QByteArray(R"({"state": "draft"})") << false << true << false;
        // Domains use prefix notation: "|" joins the two conditions after it. The state is not
        // "done" but invoiced is true, so the field is read-only.
        QTest::newRow("or of two")
            << QByteArray(R"({"readonly": ["|", ["state", "=", "done"], ["invoiced", "=", true]]})")
            << QByteArray(R"({"state": "draft", "invoiced": true})") << true << true << false;
        QTest::newRow("invisible by domain")
            << QByteArray(R"({"invisible": [["state", "in", ["draft", "sent"]]]})") << QByteArray(R"({"state": "draft"})")
            << false << false << false;
        QTest::newRow("visible by domain")
            << QByteArray(R"({"invisible": [["state", "in", ["draft", "sent"]]]})") << QByteArray(R"({"state": "done"})")
            << false << true << false;
        // The record has no partner_id, and a missing field compares equal to false, so the
        // condition holds. In the next row [3, "A"] is not false, and the field is optional.
        QTest::newRow("required by domain, missing field is false")
            << QByteArray(R"({"required": [["partner_id", "=", false]]})") << QByteArray(R"({"state": "draft"})")
            << false << true << true;
        QTest::newRow("required by domain, many2one set")
            << QByteArray(R"({"required": [["partner_id", "=", false]]})") << QByteArray(R"({"partner_id": [3, "A"]})")
            << false << true << false;
        QTest::newRow("flags") << QByteArray(R"({"readonly": true, "required": true, "invisible": false})")
                               << QByteArray(R"({"state": "draft"})") << true << true << true;
    }
    void modifiers()
    {
        QFETCH(QByteArray, modifiers);
        QFETCH(QByteArray, record);
        QFETCH(bool, readonly);
        QFETCH(bool, visible);
        QFETCH(bool, required);
        Form form;
        auto* widget = form.add<MobileTextInput>("name", "char", {}, js(modifiers).toObject());
        // isVisible() also depends on the parents being shown, so the widget has to be in the app
        // before its visibility is checked.
        m_app->put(widget);
        QJsonObject values = js(record).toObject();
        // Only "name" has a widget in this form, so the domains' state, invoiced and partner_id
        // must be read from the filled record itself.
        values.insert("name", "X");
        form.loader.updateData(values);
        QCOMPARE(widget->isReadonly(), readonly);
        QCOMPARE(widget->isVisible(), visible);
        QCOMPARE(widget->isRequired(), required);
        // The loader hands back the modifiers as given, not their outcome, so they can be
        // evaluated again at the next fill.
        QCOMPARE(form.loader.fieldModifiers(widget), js(modifiers).toObject());
        // Taken out of the shared app before the form, which owns the widget, deletes it.
        widget->setParent(nullptr);
    }

    // Each fill decides again; a widget's own readonly domain counts when it
    // has no readonly modifier.
    void modifiersFollowEveryFill()
    {
        Form form;
        auto* name = form.add<MobileTextInput>("name", "char", {}, js(R"({"readonly": [["state", "=", "done"]]})").toObject());
        auto* ref = form.add<MobileTextInput>("ref", "char");
        // A domain set on the widget itself, with no modifiers registered for it in the loader.
        ref->setReadonly(js(R"([["state", "not in", ["draft"]]])"));
        form.loader.updateData(js(R"({"name": "A", "ref": "r", "state": "done"})").toObject());
        QVERIFY(name->isReadonly());
        QVERIFY(ref->isReadonly());
        // The second fill reverses both outcomes. If the first had replaced a domain with its
        // result, true, that field would stay read-only here.
        form.loader.updateData(js(R"({"name": "A", "ref": "r", "state": "draft"})").toObject());
        QVERIFY(!name->isReadonly());
        QVERIFY(!ref->isReadonly());
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("states");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("shown");
        // An empty list puts no condition on the state. A list that is given hides the button when
        // the record has no state at all, as a later row checks.
        QTest::newRow("no states") << "8.0" << "" << "" << QByteArray(R"({"state": "done"})") << true;
        QTest::newRow("state listed") << "8.0" << "draft,sent" << "" << QByteArray(R"({"state": "sent"})") << true;
        // Splitting "draft, sent " at the comma leaves " sent ", which matches "sent" once
        // trimmed.
        QTest::newRow("parts trimmed") << "6.1" << "draft, sent " << "" << QByteArray(R"({"state": "sent"})") << true;
        QTest::newRow("state not listed") << "6.1" << "draft,sent" << "" << QByteArray(R"({"state": "done"})") << false;
        QTest::newRow("no state in the record") << "8.0" << "draft" << "" << QByteArray(R"({"name": "x"})") << false;
        QTest::newRow("invisible modifier on 8.0")
            << "8.0" << "" << R"({"invisible": [["state", "in", ["draft", "cancel"]]]})" << QByteArray(R"({"state": "draft"})") << false;
        QTest::newRow("invisible modifier not holding")
            << "7.0" << "" << R"({"invisible": [["state", "in", ["draft", "cancel"]]]})" << QByteArray(R"({"state": "done"})") << true;
        // The same kind of domain that hides the button on 8.0 holds here too, yet the button
        // stays visible because the connection's version is 6.1.
        QTest::newRow("modifiers not read on 6.1")
            << "6.1" << "" << R"({"invisible": [["state", "in", ["draft"]]]})" << QByteArray(R"({"state": "draft"})") << true;
    }
    void buttons()
    {
        QFETCH(QString, version);
        QFETCH(QString, states);
        QFETCH(QString, modifiers);
        QFETCH(QByteArray, record);
        QFETCH(bool, shown);
        Form form(version);
        BaseButton* button = form.button(states, modifiers);
        m_app->put(button);
        form.loader.updateData(js(record).toObject());
        QCOMPARE(button->isVisible(), shown);
        // A hidden button also shrinks to height 0, so the check covers its size as well as its
        // visibility.
        QCOMPARE(button->height(), shown ? platform::dpi(48) : 0);
        button->setParent(nullptr);
    }

    // A processed reply starts the widget and button lists afresh.
    void newViewEmptiesTheLists()
    {
        Form form;
        form.add<MobileTextInput>("name", "char");
        form.button("");
        QCOMPARE(form.loader.visibleFieldsUI().size(), 1);
        QCOMPARE(form.loader.availableButtons().size(), 1);
        // A widget that goes away leaves the list.
        delete form.widgets.takeFirst();
        // takeFirst() removed the pointer from the form's list, so the destructor does not delete
        // it twice. The loader must drop the widget by itself, or the next call would reach a
        // deleted object.
        QCOMPARE(form.loader.visibleFieldsUI().size(), 0);
        QCOMPARE(form.loader.getModifiedData(true), QJsonObject());
    }

private:
    // Created before the first test and released after the last. modifiers() and buttons() put
    // widgets into it and take them out again, so nothing is carried over between rows.
    std::unique_ptr<EngineApp> m_app;
};

// The include below brings in the meta-object code for the Q_OBJECT classes declared in this
// source file; without it they would not link.
QTEST_MAIN(TestEngineFormData)
#include "tst_engine_formdata.moc"
