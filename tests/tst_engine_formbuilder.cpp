/*
 * Checks how a view description becomes widgets and how the built form then reacts to data, clicks
 * and server replies. Most tests pass a small arch to BuiltForm and compare the outcome as dumped
 * lines, as names or as the values the loader collects. The on_change tests add a fake server: the
 * form is filled first, since the record's id goes out with the call, then a widget changes, and
 * the test waits for the reply to reach the widgets. Line forms are given the loader of the
 * enclosing form, which must outlive them. The sale order tests do the same with the views and
 * records of the demo data.
 */
#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"
#include "FakeCall.h"
#include "FakeModelStore.h"
#include "XML2JSON.h"
#include "components/HGradientRule.h"
#include "components/MobileInputBase.h"
#include "components/MobileM2OInput.h"
#include "components/OdooPagePanel.h"
#include "odoo/OdooButton.h"
#include "odoo/OdooButtonClickEvent.h"
#include "odoo/models/OdooCompoundContext.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "ClassTables.h"
#include "platform/JsonValue.h"
#include "platform/Toast.h"
#include "skins/OdooButtonSkin.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testsupport::DemoErpFixture;
using testsupport::waitIdle;

namespace {

// Wraps the text in an array so that bare values such as false or 2.5 parse as well as objects do,
// then unwraps the single element.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    // Two values or malformed text stop a build with asserts here; without asserts malformed text
    // comes out as an undefined value.
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// The reverse of js(): a JSON document holds only an array or an object, so the value is wrapped
// and the outer brackets are cut off again, [2.5] giving 2.5. Object keys come out sorted, which
// keeps the dumped lines stable.
QString compact(const QJsonValue& value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(text.mid(1, text.size() - 2));
}

// Aborts on failure, as QVERIFY returns without a value and cannot be used in a function that
// returns one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

QString fixturePath(const QString& name)
{
    return QStringLiteral(ODOO_FIXTURES_DIR "/formbuilder/") + name;
}

// A form as the record form and the dialog build it: a view description
// (fields and an arch, a 6.1 tree or 7.0/8.0 XML text) turned into its
// tree and built into a page container and a row container.
struct BuiltForm
{
    // Members are destroyed in reverse order: first the two containers with their widgets, then
    // the loader, and last these descriptions, to which the arch was given a pointer.
    OdooFieldCollection fields;
    OdooViewLoad loader;
    // Handed to the loader in the constructor; this struct does not delete it.
    OdooViewArch* arch = nullptr;
    QWidget pages;
    QWidget rows;

    // The parent loader is that of the enclosing form when a line's dialog is built, and null for
    // a main form. It must outlive this object.
    explicit BuiltForm(const QJsonObject& view, OdooViewLoad* parentLoader = nullptr)
    {
        const QJsonObject descriptions = view.value("fields").toObject();
        // A JSON object iterates by sorted key, so the collection is alphabetical. The order of
        // the widgets comes from the arch and not from here.
        for (auto it = descriptions.begin(); it != descriptions.end(); ++it)
            fields.append(OdooField::fromDescription(it.key(), it.value().toObject()));
        QJsonValue tree = view.value("arch");
        // A 6.1 arch is already a node object and is used as it stands; only text has to be
        // parsed, after which both take the same path.
        if (tree.isString())
            tree = XML2JSON::parse(tree.toString());
        arch = new OdooViewArch(tree, &fields, parentLoader);
        loader.setArch(arch);
        loader.setModel(view.value("model").toString());
        // Comes last, as it builds from the arch and registers the widgets with the loader that
        // was set up just before.
        arch->getView(&loader, arch, &pages, &rows);
    }

    // The index picks among widgets of the same field. It is counted down only on a name match, so
    // for index 1 the first "a" lowers it to 0 and the second is returned. Gives null when there
    // are too few.
    MobileInputBase* widget(const QString& name, int index = 0) const
    {
        for (MobileInputBase* w : loader.visibleFieldsUI()) {
            if (w->oeName() == name && index-- == 0)
                return w;
        }
        return nullptr;
    }
};

// Widgets in layout order, which is the order the dumps compare. Spacers and nested layouts have
// no widget and are left out, and a container without a layout gives an empty list.
QList<QWidget*> itemsOf(const QWidget* container)
{
    QList<QWidget*> items;
    if (const QLayout* layout = container->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* w = layout->itemAt(i)->widget())
                items.append(w);
        }
    }
    return items;
}

// Reads by name, so it works for widget classes that lack the property: they give an empty text. A
// string is returned as it is, anything else as compact JSON.
QString propertyText(const QObject* object, const char* name)
{
    const QVariant v = object->property(name);
    if (!v.isValid())
        return {};
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    const QJsonValue json = QJsonValue::fromVariant(v);
    // An empty list counts as not set, so it leaves no mark in the dump.
    if (json.isArray() && json.toArray().isEmpty())
        return {};
    return compact(json);
}

// One line per built item, in layout order, page content indented.
void dump(const OdooViewLoad& loader, const QWidget* container, int depth, QStringList& lines)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    for (QWidget* item : itemsOf(container)) {
        QString line = indent;
        // A page is written ahead of its content, which the recursion adds one level deeper.
        if (auto* panel = qobject_cast<OdooPagePanel*>(item)) {
            lines.append(indent + QStringLiteral("page \"%1\"").arg(panel->title()));
            dump(loader, panel->group(), depth + 1, lines);
            // The page's line is already in the list; going on would add a second, empty one after
            // its content.
            continue;
        }
        if (auto* button = qobject_cast<OdooButton*>(item)) {
            line += QStringLiteral("OdooButton \"%1\" name=%2 type=%3").arg(button->label(), button->oeName(), button->oeType());
            if (!button->oeStates().isEmpty())
                line += " states=" + button->oeStates();
            if (!button->oeModifiers().isEmpty())
                line += " modifiers=" + button->oeModifiers();
            if (!button->oeSpecial().isEmpty())
                line += " special=" + button->oeSpecial();
        } else if (auto* w = qobject_cast<MobileInputBase*>(item)) {
            // The concrete class is part of the line, so a field built with the wrong kind of
            // widget shows up. The quoted prompt is also what goldenForms() counts widgets by.
            line += QStringLiteral("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->oeName(), w->prompt());
            if (w->isHidden())
                line += " hidden";
            if (w->isReadonly())
                line += " readonly";
            if (w->isRequired())
                line += " required";
            // The loader keeps the modifiers by widget and not by field name, so two widgets of
            // one field can differ.
            const QJsonObject modifiers = loader.fieldModifiers(w);
            if (!modifiers.isEmpty())
                line += " modifiers=" + compact(modifiers);
            // The flag above is the present state; this is the domain it is worked out from,
            // written only where there is one.
            if (!w->readonly().isUndefined())
                line += " readonly-domain=" + compact(w->readonly());
            if (!w->on_change().isEmpty())
                line += " on_change=" + w->on_change();
            if (w->parentViewLoader())
                line += " parentViewLoader";
            // Asked for by name because not each kind of widget needs to have these properties.
            for (const char* name : {"superDomain", "superDomain_string"}) {
                const QString text = propertyText(w, name);
                if (!text.isEmpty())
                    line += QStringLiteral(" %1=%2").arg(QString::fromLatin1(name), text);
            }
        } else if (auto* label = qobject_cast<QLabel*>(item)) {
            line += QStringLiteral("separator \"%1\"").arg(label->text());
        } else if (qobject_cast<HGradientRule*>(item)) {
            line += QStringLiteral("rule");
        } else {
            // An unexpected item appears under its class name and breaks the comparison instead of
            // going unnoticed.
            line += item->metaObject()->className();
        }
        lines.append(line);
    }
}

// Both headings are written even when a container is empty, so content landing in the wrong one
// changes the text.
QString dumpForm(const BuiltForm& form)
{
    QStringList lines{QStringLiteral("rows")};
    dump(form.loader, &form.rows, 1, lines);
    lines.append(QStringLiteral("pages"));
    dump(form.loader, &form.pages, 1, lines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A form of one arch over a few fields.
QJsonObject smallView(const QByteArray& arch)
{
    // One field each of type char, float, boolean, date and selection. An arch may use any of
    // them, and a field it leaves out is described but gets no widget. Methods the tests register
    // on the server must belong to this model.
    return QJsonObject{
        {"model", "res.partner"},
        {"arch", QString::fromUtf8(arch)},
        {"fields", js(R"({"a": {"type": "char", "string": "A"},
                          "b": {"type": "float", "string": "B"},
                          "c": {"type": "boolean", "string": "C"},
                          "d": {"type": "date", "string": "D"},
                          "state": {"type": "selection", "string": "State",
                                    "selection": [["draft", "Draft"], ["done", "Done"]]}})")},
    };
}

} // namespace

class TestEngineFormBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { platform::registerAllClasses(); }

    // The widget tree of each kind of form the demo data serves, from its
    // 6.1 tree and its 7.0/8.0 XML, against the expected tree whole.
    void goldenForms_data()
    {
        QTest::addColumn<QString>("fixture");
        // Four forms in two versions make eight rows. The row name, such as "sale_order_61", is
        // also the stem of the input and the expected file.
        for (const char* form : {"sale_order", "sale_order_line_inline", "sale_advance_payment_inv", "res_partner"}) {
            for (const char* version : {"61", "80"}) {
                const QString name = QStringLiteral("%1_%2").arg(form, version);
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }
    void goldenForms()
    {
        QFETCH(QString, fixture);
        BuiltForm form(js(readFile(fixturePath(fixture + ".json"))).toObject());
        const QString built = dumpForm(form);
        const QString expectedPath = fixturePath(fixture + ".expected");
        // With the variable set the expected file is rewritten first, and the comparison below
        // reads back what was just written. Only a run without it checks the tree.
        if (qEnvironmentVariableIsSet("ODOO_WRITE_GOLDEN")) {
            QFile out(expectedPath);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(built.toUtf8());
        }
        QCOMPARE(built, QString::fromUtf8(readFile(expectedPath)));
        // Every widget is in the loader's list, every button in its buttons.
        int widgets = 0, buttons = 0;
        for (const QString& line : built.split('\n')) {
            // Each comparison adds 0 or 1. A widget's line has a quoted prompt, but so have
            // buttons, pages and separators, which are therefore excluded by their first word; a
            // rule has no quotes at all.
            widgets += line.contains(" \"") && !line.trimmed().startsWith("OdooButton")
                       && !line.trimmed().startsWith("page ") && !line.trimmed().startsWith("separator ");
            buttons += line.trimmed().startsWith("OdooButton");
        }
        // The loader's lists are flat, so widgets inside pages count here just as those in the
        // rows do.
        QCOMPARE(form.loader.visibleFieldsUI().size(), widgets);
        QCOMPARE(form.loader.availableButtons().size(), buttons);
    }

    // A notebook inside a group: its pages go into the page container even
    // when the group's fields go into the row container; nested notebooks
    // and everything of a page go into the page's group.
    void notebookInsideGroup()
    {
        // The arch also holds a field directly in the notebook, between two pages, and a bare
        // separator at the end of the second page. Neither appears in the expected text: "state"
        // is there once, from the group.
        BuiltForm form(smallView(R"(<form><group>
            <field name="a"/>
            <notebook>
              <page string="One"><field name="b"/>
                <notebook><page string="Inner"><field name="c"/><button name="go" string="Go" type="object"/></page></notebook>
              </page>
              <field name="state"/>
              <page string="Two"><separator string="Dates"/><field name="d"/><separator/></page>
            </notebook>
            <field name="state"/>
          </group></form>)"));
        QCOMPARE(dumpForm(form), QStringLiteral(
            "rows\n"
            "  MobileTextInput a \"A\"\n"
            "  MobileSelectionInput state \"State\"\n"
            "pages\n"
            "  page \"One\"\n"
            "    MobileNumberInput b \"B\"\n"
            "    page \"Inner\"\n"
            "      MobileSwitchInput c \"C\"\n"
            "      OdooButton \"Go\" name=go type=object\n"
            "  page \"Two\"\n"
            "    separator \"Dates\"\n"
            "    MobileDateInput d \"D\"\n"));
        // Without a row container everything outside the pages goes into
        // the page container, before and after the panels as the arch has it.
        OdooViewLoad loader;
        // The same arch is built a second time with a loader of its own, so the counts below, five
        // widgets and one button, belong to this build alone.
        QWidget single;
        form.arch->getView(&loader, form.arch, &single, nullptr);
        QStringList lines;
        dump(loader, &single, 0, lines);
        // "a" stands before the notebook and "state" after it, so first and last place show that
        // the panels were put between them.
        QCOMPARE(lines.first(), QStringLiteral("MobileTextInput a \"A\""));
        QCOMPARE(lines.last(), QStringLiteral("MobileSelectionInput state \"State\""));
        QCOMPARE(loader.visibleFieldsUI().size(), 5);
        QCOMPARE(loader.availableButtons().size(), 1);
        // The arch follows the loader of its latest build, no longer the one inside the form.
        QCOMPARE(form.arch->loader(), &loader);
        // The panels fill the width the page container gives them.
        single.resize(400, 800);
        single.show();
        // Sizes are meaningful only after the layout has run, which needs the window to be shown.
        QVERIFY(QTest::qWaitForWindowExposed(&single));
        const auto* panel = single.findChild<OdooPagePanel*>();
        QVERIFY(panel);
        // The minimum is the container's width less 20, here 380, while the layout gives the panel
        // the full 400.
        QCOMPARE(panel->minimumWidth(), 400 - 20);
        QCOMPARE(panel->width(), 400);
    }

    // Which elements are walked, which build nothing.
    void elementsBuilt_data()
    {
        // The second column lists the field names in layout order, with buttons written as "button
        // " and their name.
        QTest::addColumn<QByteArray>("arch");
        QTest::addColumn<QStringList>("built");
        QTest::newRow("sheet, header, div, group")
            << QByteArray("<form><header><field name='state'/></header><sheet><div><group><field name='a'/></group></div></sheet></form>")
            << QStringList{"state", "a"};
        QTest::newRow("the title field of a sheet") << QByteArray("<form><sheet><h1><label string='x'/><field name='a'/></h1></sheet></form>")
                                                    << QStringList{"a"};
        QTest::newRow("label, span, p") << QByteArray("<form><p><span><field name='a'/></span></p><label for='b'/><field name='b'/></form>")
                                        << QStringList{"a", "b"};
        // The word "or" between the buttons builds nothing. The cancel button has no name, so its
        // entry ends after the blank.
        QTest::newRow("a dialog's footer") << QByteArray("<form><field name='a'/><footer><button name='ok' string='OK' type='object'/> or <button special='cancel' string='Cancel'/></footer></form>")
                                           << QStringList{"a", "button ok", "button "};
        QTest::newRow("fields standing under the root") << QByteArray("<form><field name='a'/><newline/><field name='b'/></form>")
                                                        << QStringList{"a", "b"};
        // A page counts only inside a notebook; elsewhere it is dropped together with its field.
        QTest::newRow("a page outside a notebook") << QByteArray("<form><page string='P'><field name='a'/></page><field name='b'/></form>")
                                                   << QStringList{"b"};
        // A nested form and an unknown element are skipped with all they contain, and the walk
        // goes on with the next sibling.
        QTest::newRow("a nested form, unknown elements") << QByteArray("<form><form><field name='a'/></form><kanban><field name='b'/></kanban><field name='c'/></form>")
                                                         << QStringList{"c"};
        // Both "b" and "c" are described fields, so their absence shows that the walk stops at the
        // outer field and not that they were unknown.
        QTest::newRow("an inline view is not walked")
            << QByteArray("<form><field name='a'><form><field name='b'/></form><tree><field name='c'/></tree></field></form>")
            << QStringList{"a"};
        // The unknown field is passed over and does not end the build, as "a" still follows.
        QTest::newRow("a field the view does not describe") << QByteArray("<form><field name='nowhere'/><field name='a'/></form>")
                                                            << QStringList{"a"};
        // Each node gets its own widget, which is why an on_change argument may have to choose
        // between two of them.
        QTest::newRow("a field standing twice") << QByteArray("<form><field name='a'/><group><field name='a'/></group></form>")
                                                << QStringList{"a", "a"};
    }
    void elementsBuilt()
    {
        QFETCH(QByteArray, arch);
        QFETCH(QStringList, built);
        BuiltForm form(smallView(arch));
        QStringList names;
        // Only buttons and field widgets are named; a separator or label here would not be
        // noticed.
        for (QWidget* item : itemsOf(&form.rows)) {
            if (auto* button = qobject_cast<OdooButton*>(item))
                names.append("button " + button->oeName());
            else if (auto* w = qobject_cast<MobileInputBase*>(item))
                names.append(w->oeName());
        }
        QCOMPARE(names, built);
        // Content outside a notebook belongs in the row container, and none of these archs has a
        // page that gets built.
        QVERIFY(itemsOf(&form.pages).isEmpty());
    }

    // A separator without a string: 6.1 sends it as a node (a rule); the
    // XML of 7.0/8.0 turns a bare element into an empty text (nothing).
    void bareSeparator()
    {
        // Only the field descriptions of the small view are used; the arch is replaced by a node
        // tree, which BuiltForm takes without parsing.
        QJsonObject view = smallView("");
        view.insert("arch", js(R"({"tag": "form", "attrs": {}, "children": [
            {"tag": "separator", "attrs": {}, "children": []},
            {"tag": "separator", "attrs": {"string": "Notes"}, "children": []}]})"));
        BuiltForm tree(view);
        QStringList lines;
        dump(tree.loader, &tree.rows, 0, lines);
        QCOMPARE(lines, (QStringList{"rule", "separator \"Notes\""}));
        // The same two separators as XML text: the bare one is gone, so one line remains where the
        // tree gave two.
        BuiltForm xml(smallView("<form><separator/><separator string='Notes'/></form>"));
        lines.clear();
        dump(xml.loader, &xml.rows, 0, lines);
        QCOMPARE(lines, QStringList{"separator \"Notes\""});
    }

    void buttonLabel_data()
    {
        QTest::addColumn<QString>("string");
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << "Confirm" << "Confirm";
        QTest::newRow("a leading underscore") << "_Cancel" << "Cancel";
        // The second underscore stays, so the removal is a single replacement and not one for each
        // occurrence.
        QTest::newRow("only the first underscore goes") << "Save_and_close" << "Saveand_close";
        QTest::newRow("none") << "" << "";
    }
    void buttonLabel()
    {
        QFETCH(QString, string);
        QFETCH(QString, label);
        QJsonObject view = smallView("");
        // The modifiers are handed over as text, and the button is expected to keep that text
        // unparsed.
        QJsonObject attrs{{"name", "action_x"}, {"type", "object"}, {"states", "draft,sent"},
                          {"modifiers", R"({"invisible": [["state", "=", "done"]]})"}};
        // For the empty row the attribute is left out altogether, so the row covers a button
        // without a string.
        if (!string.isEmpty())
            attrs.insert("string", string);
        // The form node has no attributes and the button no children, so the build has to cope
        // with either key missing.
        view.insert("arch", QJsonObject{{"tag", "form"}, {"children", QJsonArray{QJsonObject{{"tag", "button"}, {"attrs", attrs}}}}});
        BuiltForm form(view);
        QCOMPARE(form.loader.availableButtons().size(), 1);
        auto* button = qobject_cast<OdooButton*>(form.loader.availableButtons().first());
        QVERIFY(button);
        QCOMPARE(button->label(), label);
        QCOMPARE(button->oeName(), QStringLiteral("action_x"));
        QCOMPARE(button->oeType(), QStringLiteral("object"));
        QCOMPARE(button->oeStates(), QStringLiteral("draft,sent"));
        QCOMPARE(button->oeModifiers(), QStringLiteral(R"({"invisible": [["state", "=", "done"]]})"));
        // Nothing has been filled in yet, and the data is then undefined, not null.
        QVERIFY(button->data().isUndefined());
        QVERIFY(button->minimumWidth() >= 200);
        QCOMPARE(button->font().weight(), QFont::Normal);
    }

    // A click raises odooButtonClick on the button's parent and it bubbles
    // up to every enclosing widget until a listener stops it.
    void buttonClickBubbles()
    {
        // The nesting is screen, form, row, button. The screen is on the stack and owns the rest,
        // so it frees them at the end.
        QWidget screen;
        auto* form = new QWidget(&screen);
        auto* row = new QWidget(form);
        auto* button = new OdooButton(row);
        button->setOeName("action_confirm");
        button->setOeType("object");
        QStringList seen;
        OdooButtonClickEvent::listen(row, [&](OdooButtonClickEvent* e) {
            QCOMPARE(e->name(), QStringLiteral("odooButtonClick"));
            QVERIFY(e->bubbles());
            QCOMPARE(e->currentTarget(), row);
            seen << "row:" + e->btn()->oeName();
        });
        // The returned object stands for this one registration and is kept so that it can be
        // removed further down.
        QObject* formListener = OdooButtonClickEvent::listen(form, [&](OdooButtonClickEvent* e) { seen << "form:" + e->btn()->oeType(); });
        OdooButtonClickEvent::listen(&screen, [&](OdooButtonClickEvent* e) {
            seen << "screen";
            e->stopPropagation();
        });
        // The plain signal is connected last and also expected last: the event has finished its
        // way up before it is raised.
        QObject::connect(button, &platform::Button::clicked, [&] { seen << "clicked"; });
        button->click();
        QCOMPARE(seen, (QStringList{"row:action_confirm", "form:object", "screen", "clicked"}));

        // A listener that stops it keeps it from the widgets above.
        seen.clear();
        // Deleting the object ends the listening; otherwise "form:object" would appear again
        // beside the new listener's entry.
        delete formListener;
        OdooButtonClickEvent::listen(form, [&](OdooButtonClickEvent* e) {
            seen << "form stops";
            e->stopPropagation();
        });
        button->click();
        // Stopping the event holds back the widgets above but not the button's own signal, so
        // "clicked" is still there.
        QCOMPARE(seen, (QStringList{"row:action_confirm", "form stops", "clicked"}));

        // A disabled button raises nothing.
        seen.clear();
        button->setEnabled(false);
        button->click();
        QVERIFY(seen.isEmpty());

        // A listener may destroy what holds the form: the walk ends there.
        auto* dialog = new QWidget(&screen);
        auto* dialogButton = new OdooButton(dialog);
        // This deletes the button as well, as a child of the dialog, while its click is still
        // running. Nothing of either may be touched after the handler returns.
        OdooButtonClickEvent::listen(dialog, [&](OdooButtonClickEvent*) { delete dialog; });
        OdooButtonClickEvent::listen(dialog, [&](OdooButtonClickEvent*) { seen << "after the delete"; });
        dialogButton->click();
        // Empty proves two things: the dialog's second listener was not called, and the event did
        // not go on to the screen, whose listener would have added an entry.
        QVERIFY(seen.isEmpty());
    }

    // The skin starts disabled and fills by state.
    void buttonSkin()
    {
        testsupport::EngineApp app;
        auto* button = new OdooButton;
        button->setLabel("Confirm Sale");
        app.put(button);
        auto* skin = qobject_cast<OdooButtonSkin*>(button->skin());
        QVERIFY(skin);
        // The first declared state is "disabled", yet an enabled button is expected to have moved
        // on to "up".
        QCOMPARE(skin->states().first(), QStringLiteral("disabled"));
        QCOMPARE(skin->currentState(), QStringLiteral("up"));
        QCOMPARE(skin->fillColor(), skin->backgroundColor());
        QVERIFY(skin->part("iconDisplay"));
        auto* label = skin->partAs<QLabel>("labelDisplay");
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Confirm Sale"));
        // The state is set directly, without a pointer. "over" and "down" have fixed colours of
        // their own, while "up" and "disabled" share the background colour.
        QVERIFY(skin->setCurrentState("over"));
        QCOMPARE(skin->fillColor(), QColor(0xCCCCCC));
        QVERIFY(skin->setCurrentState("down"));
        QCOMPARE(skin->fillColor(), QColor(0x21B799));
        // Done while the skin is still in "down", so disabling has to replace that state and take
        // its fill away.
        button->setEnabled(false);
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        QCOMPARE(skin->fillColor(), skin->backgroundColor());
        QCOMPARE(button->accessibleName(), QStringLiteral("Confirm Sale"));
    }

    void parseOnChange_data()
    {
        // The words are the arguments as written, trimmed but not looked up; onChangeArguments()
        // turns them into values later.
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("one word") << "onchange_partner_id(partner_id)" << "onchange_partner_id" << QStringList{"partner_id"};
        QTest::newRow("blanks trimmed") << " onchange_method( advance_payment_method,  product_id )" << "onchange_method"
                                        << QStringList{"advance_payment_method", "product_id"};
        QTest::newRow("parent words and context")
            << "product_id_change(parent.pricelist_id,product_id,context)" << "product_id_change"
            << QStringList{"parent.pricelist_id", "product_id", "context"};
        QTest::newRow("no arguments") << "button_dummy()" << "button_dummy" << QStringList();
        QTest::newRow("no parentheses") << "onchange_x" << "onchange_x" << QStringList();
        // The inner parenthesis ends the list: "context.get" is kept as a word, while 'x' and b
        // are lost, so the call has two arguments.
        QTest::newRow("a call among the words ends them") << "m(a, context.get('x'), b)" << "m" << QStringList{"a", "context.get"};
        // An expression that starts with the parenthesis gives an empty method but still its
        // words.
        QTest::newRow("no method") << "(a, b)" << "" << QStringList{"a", "b"};
    }
    void parseOnChange()
    {
        QFETCH(QString, expression);
        QFETCH(QString, method);
        QFETCH(QStringList, words);
        // Parsing is a static function of the text alone, so no form is needed.
        const OdooViewArch::OnChangeCall call = OdooViewArch::parseOnChange(expression);
        QCOMPARE(call.method, method);
        QCOMPARE(call.words, words);
    }

    // One argument per word, whatever it finds.
    void onChangeArguments_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QJsonValue>("expected");
        // Without an enclosing form and a record set, "parent.b" and "context" have nothing to
        // read. They still take their places, so b stays the third argument with 2.5; dropping
        // them would shift it.
        QTest::newRow("a main form: parent and context send false in place")
            << "m(a, parent.b, b, False, context)" << js(R"(["text", false, 2.5, false, false])");
        // A one2many as its lines' commands, a many2many as the ids it holds.
        QTest::newRow("values by kind") << "m(c, d, state, pair, list, empty, never)"
                                        << js(R"([true, "2024-03-05", "draft", 7, [[4, 3, false], [4, 5, false]],
                                                  [[6, false, []]], false])");
        // None becomes null, unlike a field without a value, which becomes false. Quotes are taken
        // off the text.
        QTest::newRow("literals") << "m(True, None, 12, 1.5, 'x')" << js(R"([true, null, 12, 1.5, "x"])");
        // A dotted word that does not start with "parent." gives the part before the dot as text,
        // and a plain unknown word gives false.
        QTest::newRow("unknown words") << "m(nothing, partner_id.name, a)" << js(R"([false, "partner_id", "text"])");
    }
    void onChangeArguments()
    {
        QFETCH(QString, expression);
        QFETCH(QJsonValue, expected);
        QJsonObject view = smallView(R"(<form><field name="a"/><field name="b"/><field name="c"/><field name="d"/>
            <field name="state"/><field name="pair"/><field name="list"/><field name="empty"/><field name="never"/></form>)");
        // A JSON object is a value, so this is a copy. The added fields count only once the copy
        // is inserted into the view again, before the form is built.
        QJsonObject fields = view.value("fields").toObject();
        fields.insert("pair", js(R"({"type": "many2one", "relation": "res.partner"})"));
        fields.insert("list", js(R"({"type": "one2many", "relation": "x.line"})"));
        fields.insert("empty", js(R"({"type": "many2many", "relation": "x.tag"})"));
        fields.insert("never", js(R"({"type": "char"})"));
        view.insert("fields", fields);
        BuiltForm form(view);
        form.loader.updateData(js(R"({"id": 4, "a": "text", "b": 2.5, "c": true, "d": "2024-03-05", "state": "draft",
                                 "pair": [7, "Partner"], "list": [3, 5], "empty": []})").toObject());
        const OdooViewArch::OnChangeCall call = OdooViewArch::parseOnChange(expression);
        QCOMPARE(QJsonValue(form.arch->onChangeArguments(call.words)), expected);
    }

    // A field that stands twice: the widget the user changed gives the value.
    void onChangeArgumentFromTheChangedWidget()
    {
        // Both widgets belong to "a" and are given different values, so the result tells which one
        // was read.
        BuiltForm form(smallView("<form><field name='a'/><group><field name='a'/></group></form>"));
        form.widget("a", 0)->setData("first");
        form.widget("a", 1)->setData("second");
        // When no changed widget is named, the first in the form gives the value.
        QCOMPARE(form.arch->onChangeArguments({"a"}), QJsonArray{"first"});
        QCOMPARE(form.arch->onChangeArguments({"a"}, form.widget("a", 1)), QJsonArray{"second"});
    }

    // In the dialog of a line the words "parent." read the enclosing form,
    // and "context" gives the compound context of its record once the
    // enclosing form's loader has its record set.
    void onChangeArgumentsOfALine()
    {
        // The session of this fixture supplies the user's context, which becomes part of the
        // expected result below.
        testsupport::ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Created before the line's form and so destroyed after it, since the line is given a
        // pointer to this loader.
        BuiltForm order(smallView("<form><field name='a'/><field name='b'/></form>"));
        order.loader.updateData(js(R"({"id": 9, "a": "SO009", "b": 3})").toObject());
        BuiltForm line(smallView("<form><field name='a'/></form>"), &order.loader);
        line.loader.updateData(js(R"({"a": "line"})").toObject());
        // "parent.c" is described but has no widget in the order's form, so it gives false.
        // "context" is false too, because the order's loader has no record set yet.
        QCOMPARE(line.arch->onChangeArguments({"a", "parent.a", "parent.b", "parent.c", "context"}),
                 js(R"(["line", "SO009", 3, false, false])").toArray());

        OdooDataset records;
        records.setModel("sale.order");
        records.setRecords(js(R"([{"id": 9, "partner_id": [3, "Partner"], "order_line": [], "name": "SO009"}])").toArray());
        // Only now can "context" be worked out. The record set is a local declared after both
        // forms and is not used again once the test ends.
        order.loader.setOeDataset(&records);
        const QJsonValue context = line.arch->onChangeArguments({"context"}).first();
        const QJsonObject user = erp.session()->context().toObject();
        QVERIFY(user.contains("uid"));
        // The inner context lists the user's context first and then the record's values:
        // partner_id is reduced from its pair to 3, the one2many is left out, and the three
        // active_ entries are added from the record's id and model.
        const QJsonObject e{{"__ref", "compound_context"},
                            {"__eval_context", QJsonValue::Null},
                            {"__contexts", QJsonArray{user, js(R"({"id": 9, "partner_id": 3, "name": "SO009",
                                                                    "active_id": 9, "active_ids": [9],
                                                                    "active_model": "sale.order"})")}}};
        // The inner context appears twice in the result: once as the evaluation context of the
        // first entry and once, one level deeper, in that of the second.
        const QJsonObject expected{
            {"__ref", "compound_context"},
            {"__eval_context", QJsonValue::Null},
            {"__contexts",
             QJsonArray{QJsonObject{{"__ref", "compound_context"}, {"__contexts", QJsonObject()}, {"__eval_context", e}},
                        QJsonObject{{"__ref", "compound_context"},
                                    {"__contexts", QJsonObject()},
                                    {"__eval_context",
                                     QJsonObject{{"__ref", "compound_context"},
                                                 {"__eval_context", QJsonValue::Null},
                                                 {"__contexts", QJsonArray{QJsonObject{{"__eval_context", e}}, QJsonObject()}}}}}}},
        };
        QCOMPARE(context, QJsonValue(expected));
        // The record set's own record is not changed by it.
        QCOMPARE(records.records().first().toObject().value("partner_id"), js(R"([3, "Partner"])"));
    }

    // The compound context of a line's "context" word reaches the method
    // as a context: evaluated by the 6.1 server, sent evaluated to 8.0.
    void compoundContextReachesTheServer_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void compoundContextReachesTheServer()
    {
        // Both versions run the same checks, as the method must receive the same kind of value
        // however the context travelled.
        QFETCH(QString, version);
        testsupport::ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonArray seen;
        // Registered before the change is raised. The arguments are copied into a local, which the
        // test then waits on.
        erp.server().registerMethod("res.partner", "onchange_line", [&](FakeCall& call) -> QJsonValue {
            seen = call.args;
            // An empty set of values writes nothing into the form, so only the request is under
            // test.
            return QJsonObject{{"value", QJsonObject()}};
        });
        BuiltForm order(smallView("<form><field name='a'/></form>"));
        order.loader.updateData(js(R"({"id": 9, "a": "SO009"})").toObject());
        OdooDataset records;
        records.setModel("sale.order");
        records.setRecords(js(R"([{"id": 9, "name": "SO009"}])").toArray());
        order.loader.setOeDataset(&records);
        BuiltForm line(smallView("<form><field name='a' on_change='onchange_line(a, context)'/></form>"), &order.loader);
        line.loader.updateData(js(R"({"id": 4, "a": "line"})").toObject());
        // The signal is raised by hand; it is what starts the on_change, and no value has to
        // differ for that.
        Q_EMIT line.widget("a")->change();
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
        // The ids come first, as a list, followed by the two words of the expression: [4], "line"
        // and the context.
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen.at(0), QJsonValue(QJsonArray{4}));
        QCOMPARE(seen.at(1), QJsonValue("line"));
        QVERIFY(seen.at(2).isObject());
        // An object alone would not be enough, as a compound context is an object too; the method
        // must get the evaluated one.
        QVERIFY(!OdooCompoundContext::isCompound(seen.at(2)));
    }

    // An on_change reply written into the form: a text it clears collects
    // false (the server's empty value), and the modifiers follow the values
    // it sets.
    void onChangeReplyWritesTheForm_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void onChangeReplyWritesTheForm()
    {
        QFETCH(QString, version);
        testsupport::ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        bool answered = false;
        // The reply clears "a" and sets "state", the two fields on which the modifiers of "c"
        // depend.
        erp.server().registerMethod("res.partner", "onchange_b", [&answered](FakeCall&) -> QJsonValue {
            answered = true;
            return QJsonObject{{"value", QJsonObject{{"a", false}, {"state", "done"}}}};
        });
        BuiltForm form(smallView(R"x(<form><field name="b" on_change="onchange_b(b)"/><field name="a"/>
            <field name="state"/>
            <field name="c" modifiers='{"readonly": [["state", "=", "done"]], "invisible": [["a", "=", false]]}'/></form>)x"));
        // The starting values make both domains false, so "c" begins visible and editable and the
        // change is visible afterwards.
        form.loader.updateData(js(R"({"id": 4, "a": "Agrolait", "b": 1, "c": true, "state": "draft"})").toObject());
        QVERIFY(!form.widget("c")->isReadonly());
        QVERIFY(!form.widget("c")->isHidden());
        Q_EMIT form.widget("b")->change();
        // The method answering is not enough: its reply still has to travel back and be written.
        // The modified flag of "state" shows that it has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(answered && form.widget("state")->isModified(), 10000);
        // "b" is missing, because raising its signal does not mark it as modified; only what the
        // reply wrote is sent.
        QCOMPARE(form.loader.getModifiedData(), (QJsonObject{{"a", false}, {"state", "done"}}));
        // "state" is now "done" and "a" is false, so both domains of "c" hold without another
        // fill.
        QVERIFY(form.widget("c")->isReadonly());
        QVERIFY(form.widget("c")->isHidden());
    }

    // Modifiers: flags at once, domains for the record of each fill; a
    // hidden widget takes no room and is still in the lists.
    void modifiers()
    {
        BuiltForm form(smallView(R"(<form>
            <field name="a" modifiers='{"readonly": true, "required": true}'/>
            <field name="b" modifiers='{"invisible": [["state", "not in", ["draft"]]], "readonly": [["state", "=", "done"]]}'/>
            <field name="c" modifiers='{"invisible": true}'/>
            <field name="d" modifiers='{"required": [["c", "=", true]], "readonly": false}'/>
            <field name="state"/></form>)"));
        // The container is shown because isVisible() needs a visible parent; isHidden() alone
        // would not.
        form.rows.resize(300, 600);
        form.rows.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.rows));
        MobileInputBase* a = form.widget("a");
        MobileInputBase* b = form.widget("b");
        MobileInputBase* c = form.widget("c");
        MobileInputBase* d = form.widget("d");
        QVERIFY(a->isReadonly() && a->isRequired() && a->isVisible());
        QVERIFY(b->isHidden()); // no record yet: no state, which is not "draft"
        // The widget keeps the domain as the view gave it, to be evaluated again with each record.
        QCOMPARE(b->readonly(), js(R"([["state", "=", "done"]])"));
        QVERIFY(c->isHidden());
        // Without a record "c" has no value, so the condition for required does not hold, and the
        // plain false leaves "d" editable.
        QVERIFY(!d->isRequired() && !d->isReadonly());

        // "c" is hidden, yet its value counts: true makes "d" required, and "draft" brings "b"
        // back.
        form.loader.updateData(js(R"({"a": "x", "b": 1, "c": true, "d": false, "state": "draft"})").toObject());
        QVERIFY(!b->isHidden() && !b->isReadonly());
        QVERIFY(d->isRequired());
        // A second fill works the domains out afresh in both directions: "done" hides and locks
        // "b", and a false "c" releases "d".
        form.loader.updateData(js(R"({"a": "x", "b": 1, "c": false, "d": false, "state": "done"})").toObject());
        QVERIFY(b->isHidden() && b->isReadonly());
        QVERIFY(!d->isRequired());
        // Hiding posts a layout request; handling it now makes the height below current.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(b->height() == 0 || !b->isVisible(), true);
        QVERIFY(form.loader.visibleFieldsUI().contains(b));
        QVERIFY(form.loader.visibleFieldsUI().contains(c));
        // Being hidden does not cost the widget its value, which the loader can still collect.
        QCOMPARE(b->data(), QJsonValue(1));
    }

    // The demo sale order: choosing another customer runs its on_change
    // with the order's own id and the customer's id, and the reply fills the
    // pricelist and the addresses.
    void saleOrderPartnerOnChange_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void saleOrderPartnerOnChange()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeModelStore& store = erp.server().store();
        // Gives customer 2 a known pricelist before the view and the order are read, so the reply
        // has a definite value to bring.
        store.write("res.partner", {2}, QJsonObject{{"property_product_pricelist", 3}});
        // An empty result becomes 0, which the next line reports as a missing draft order.
        const int orderId = store.search("sale.order", js(R"([["state", "=", "draft"]])").toArray()).value(0);
        QVERIFY(orderId > 0);

        OdooViewLoad loader;
        loader.load("sale.order", 0, "form", true, false);
        QVERIFY(waitIdle(loader));
        QVERIFY(loader.arch());
        QWidget pages, rows;
        loader.arch()->getView(&loader, loader.arch(), &pages, &rows);
        const QJsonObject record = store.read("sale.order", {orderId}, loader.fieldNames()).first().toObject();
        loader.updateData(record);

        MobileInputBase* partner = nullptr;
        MobileInputBase* pricelist = nullptr;
        MobileInputBase* invoiceAddress = nullptr;
        for (MobileInputBase* w : loader.visibleFieldsUI()) {
            if (w->oeName() == "partner_id")
                partner = w;
            if (w->oeName() == "pricelist_id")
                pricelist = w;
            if (w->oeName() == "partner_invoice_id")
                invoiceAddress = w;
        }
        QVERIFY(partner && pricelist && invoiceAddress);
        // Guards the premise of the test: if the demo view changed its expression, this fails
        // first and not the argument check further down.
        QCOMPARE(partner->on_change(), QStringLiteral("onchange_partner_id(partner_id)"));
        QVERIFY(!pricelist->isModified());

        // Drops the requests made while loading, so the counts below start from the pick.
        erp.server().clearLog();
        // The customer chosen (as a pick sets it): its change runs the on_change.
        auto* chosen = qobject_cast<MobileM2OInput*>(partner);
        QVERIFY(chosen);
        // No signal is raised by hand here; setting the id is enough to start the on_change.
        chosen->setSelectedID(2);

        // On 8.0 the form's x2many widgets load their list views through
        // call_kw as well: only the on_change counts here.
        const QString route = version == "6.1" ? "/web/dataset/onchange" : "/web/dataset/call_kw";
        // Counts afresh each time it is called, so it can be polled. On 6.1 the route alone
        // identifies an on_change; on 8.0 the method name has to match too.
        auto onChanges = [&] {
            QList<QJsonObject> calls;
            for (const FakeRequestLogEntry& entry : erp.requests(route)) {
                if (version == "6.1" || entry.params.value("method") == QJsonValue("onchange_partner_id"))
                    calls.append(entry.params);
            }
            return calls;
        };
        QTRY_COMPARE_WITH_TIMEOUT(onChanges().size(), 1, 10000);
        const QJsonObject params = onChanges().first();
        QCOMPARE(params.value("model"), QJsonValue("sale.order"));
        QCOMPARE(params.value("method"), QJsonValue("onchange_partner_id"));
        // The order's id goes first in a list, then the customer as a bare id and not as a pair.
        QCOMPARE(params.value("args"), QJsonValue(QJsonArray{QJsonArray{orderId}, 2}));

        // The request is logged before its reply is written into the form, so this needs a wait of
        // its own.
        QTRY_VERIFY_WITH_TIMEOUT(pricelist->isModified(), 10000);
        QCOMPARE(pricelist->property("selectedID").toUInt(), 3u);
        QVERIFY(invoiceAddress->isModified());
        // The address comes from the reply for customer 2; like the pricelist it is set by id
        // alone at first.
        QCOMPARE(invoiceAddress->property("selectedID").toUInt(), 28u);
        // The names of the ids the reply gave arrive as pairs.
        QTRY_COMPARE_WITH_TIMEOUT(jsonv::m2oName(pricelist->data()), QStringLiteral("Export Pricelist (USD)"), 10000);
        QVERIFY(loader.isDataModified());
        const QJsonObject sent = loader.getModifiedData();
        // The picked field is sent along with the two the reply filled, each as a bare id.
        QCOMPARE(sent.value("partner_id"), QJsonValue(2));
        QCOMPARE(sent.value("pricelist_id"), QJsonValue(3));
        QCOMPARE(sent.value("partner_invoice_id"), QJsonValue(28));
        // One on_change: the names arriving raise none.
        QCOMPARE(onChanges().size(), 1);
    }

    // A line of the demo sale order in its dialog: the product's on_change
    // reads the order's pricelist, customer and date through "parent.",
    // sends the line's own id, and the reply fills the line's price.
    void lineOnChangeReadsTheOrder_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("6.1") << "6.1";
        QTest::newRow("8.0") << "8.0";
    }
    void lineOnChangeReadsTheOrder()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeModelStore& store = erp.server().store();
        const QJsonObject line = store.read("sale.order.line", {133}, {}).first().toObject();
        const int orderId = jsonv::m2oId(line.value("order_id"));
        QCOMPARE(store.record("sale.order", orderId).value("state"), QJsonValue("draft"));

        OdooViewLoad orderLoader;
        orderLoader.load("sale.order", 0, "form", true, false);
        QVERIFY(waitIdle(orderLoader));
        QWidget pages, rows;
        orderLoader.arch()->getView(&orderLoader, orderLoader.arch(), &pages, &rows);
        const QJsonObject order = store.read("sale.order", {orderId}, orderLoader.fieldNames()).first().toObject();
        // The order is filled first, because the line's "parent." words read the values held by
        // its widgets.
        orderLoader.updateData(order);
        OdooDataset orderRecords;
        orderRecords.setModel("sale.order");
        orderRecords.setRecords(QJsonArray{order});
        // Without a record set on the order's loader the word "context" would give false, as
        // onChangeArgumentsOfALine() shows.
        orderLoader.setOeDataset(&orderRecords);

        // The line's form is embedded in the order's load reply, under the description of
        // order_line, so it needs no request of its own.
        const QJsonObject view = jsonv::get(jsonv::get(jsonv::get(orderLoader.lastResultObject(), "result"), "fields"), "order_line")
                                     .toObject().value("views").toObject().value("form").toObject();
        QJsonObject lineView = view;
        // BuiltForm takes the model from the view, and the on_change of the line must go to the
        // line's model, not to the order's.
        lineView.insert("model", "sale.order.line");
        BuiltForm form(lineView, &orderLoader);
        form.loader.updateData(line);
        MobileInputBase* product = form.widget("product_id");
        QVERIFY(product);
        erp.server().clearLog();
        qobject_cast<MobileM2OInput*>(product)->setSelectedID(2);

        // On 8.0 the names of the pairs arrive through call_kw as well.
        const QString route = version == "6.1" ? "/web/dataset/onchange" : "/web/dataset/call_kw";
        // As for the order above: on 8.0 other calls share the route, so only those naming this
        // method count.
        auto onChanges = [&] {
            QList<QJsonObject> calls;
            for (const FakeRequestLogEntry& entry : erp.requests(route)) {
                if (version == "6.1" || entry.params.value("method") == QJsonValue("product_id_change"))
                    calls.append(entry.params);
            }
            return calls;
        };
        QTRY_COMPARE_WITH_TIMEOUT(onChanges().size(), 1, 10000);
        const QJsonObject params = onChanges().first();
        QCOMPARE(params.value("model"), QJsonValue("sale.order.line"));
        QCOMPARE(params.value("method"), QJsonValue("product_id_change"));
        const QJsonArray args = params.value("args").toArray();
        QJsonArray first8;
        // The ninth argument depends on the version, so the common eight are compared on their
        // own. The bound on the size turns a short list into a failed comparison.
        for (int i = 0; i < 8 && i < args.size(); ++i)
            first8.append(args.at(i));
        // The line's own id, the order's pricelist, the new product 2, then quantity, unit and
        // name of the line, and last the order's customer and date. Related records go as bare
        // ids.
        QCOMPARE(first8, (QJsonArray{QJsonArray{133}, jsonv::m2oId(order.value("pricelist_id")), 2,
                                             line.value("product_uom_qty"), jsonv::m2oId(line.value("product_uom")),
                                             line.value("name"), jsonv::m2oId(order.value("partner_id")),
                                             order.value("date_order")}));
        if (version == "8.0") {
            // "context": the order's record context, sent evaluated on 8.0.
            QCOMPARE(args.size(), 9);
            // A language found directly in the argument shows that it is an evaluated context and
            // not a compound one.
            QCOMPARE(jsonv::get(args.at(8), "lang"), QJsonValue("en_US"));
        } else {
            QCOMPARE(args.size(), 8);
        }
        // Waits for the reply to be written; the price and the name checked next come with it.
        QTRY_VERIFY_WITH_TIMEOUT(form.widget("price_unit")->isModified(), 10000);
        QCOMPARE(form.widget("price_unit")->data(), QJsonValue(19.5));
        QVERIFY(jsonv::toText(form.widget("name")->data()).contains("Pruning Shears"));
        // Nothing of the order was touched.
        QCOMPARE(orderLoader.getModifiedData(), QJsonObject());
    }

    // A new record (nothing read yet) sends no id; a reply's domain goes to
    // the field's picker and its warning to a long toast.
    void onChangeOfANewRecord()
    {
        testsupport::ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonArray seen;
        // The reply carries all three parts at once: values, a domain and a warning. One of the
        // values names a field the form does not have, and that must not keep "b" from being set.
        erp.server().registerMethod("res.partner", "onchange_a", [&](FakeCall& call) -> QJsonValue {
            seen = call.args;
            return js(R"({"value": {"b": 12.5, "unknown": 1},
                          "domain": {"a": [["x", "=", 1]]},
                          "warning": {"title": "Careful ! : ", "message": "Stock is short."}})");
        });
        BuiltForm form(smallView("<form><field name='a' on_change='onchange_a(a, b)'/><field name='b'/></form>"));
        // The record has no id and is filled as a new one, which is why the first argument below
        // is an empty list.
        form.loader.updateData(js(R"({"a": "new", "b": 1})").toObject(), true);
        // Puts away a toast left by an earlier test, so the text read at the end belongs to this
        // reply.
        platform::Toast::hide();
        Q_EMIT form.widget("a")->change();
        QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
        QCOMPARE(seen, js(R"([[], "new", 1])").toArray());
        // The arguments were noted when the request arrived; the reply is written later and waited
        // for here.
        QTRY_COMPARE_WITH_TIMEOUT(form.widget("b")->data(), QJsonValue(12.5), 10000);
        QVERIFY(form.widget("b")->isModified());
        // Title and message are joined by a line break, and the blank at the end of the title is
        // gone.
        QCOMPARE(platform::Toast::currentText(), QStringLiteral("Careful ! :\nStock is short."));
    }

    // A change made while a request is out is sent after its reply, with
    // the values the form holds then; a failed request changes nothing.
    void onChangesInTurn()
    {
        testsupport::ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonArray calls;
        // The call is noted before it may fail, so the failed one is counted as well. Otherwise
        // the reply sets "b" to the number it was sent plus one, which shows what each request
        // carried.
        erp.server().registerMethod("res.partner", "onchange_a", [&](FakeCall& call) -> QJsonValue {
            calls.append(call.args);
            if (call.args.at(1) == QJsonValue("fail"))
                throw FakeFault::exceptOsv("Error!", "No.");
            return QJsonObject{{"value", QJsonObject{{"b", call.args.at(2).toDouble() + 1}}}};
        });
        // The delay keeps a request out long enough for the next change to be made in the
        // meantime.
        erp.server().setReplyDelay("/web/dataset/onchange", 200);
        BuiltForm form(smallView("<form><field name='a' on_change='onchange_a(a, b)'/><field name='b'/></form>"));
        form.loader.updateData(js(R"({"id": 5, "a": "fail", "b": 1})").toObject());
        MobileInputBase* a = form.widget("a");
        Q_EMIT a->change();
        // The first request is still out, so this change has to wait. It is sent once the first
        // has failed, with the value "two".
        a->setData("two");
        Q_EMIT a->change();
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 2, 10000);
        // The first call failed and the second one's reply is still delayed, so "b" has kept its 1
        // and is not marked as modified.
        QCOMPARE(form.widget("b")->data(), QJsonValue(1));
        QVERIFY(!form.widget("b")->isModified());
        // Made while the second request is out. Its reply first sets "b" to 2, then the third call
        // is sent with that 2 and brings 3.
        a->setData("three");
        Q_EMIT a->change();
        QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 3, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form.widget("b")->data(), QJsonValue(3), 10000);
        // The last entry carries 2, not 1: a waiting change reads the form when it is sent, not
        // when it was made.
        QCOMPARE(calls, js(R"([[[5], "fail", 1], [[5], "two", 1], [[5], "three", 2]])").toArray());
    }
};

QTEST_MAIN(TestEngineFormBuilder)
#include "tst_engine_formbuilder.moc"
