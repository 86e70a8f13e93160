/*
 * Drives the services for menus, menu actions, actions and list views against a fake Odoo server,
 * and checks both what they send and what they keep of the reply. A test builds an ErpFixture for
 * one server version, starts a request, waits for the service to fall idle or for a signal, then
 * reads the request log and the service's getters. Many tests run once per version, because
 * routes, parameters and reply shapes differ between 6.1, 7.0 and 8.0. For failing or odd replies
 * a route handler is put in place of the server's own answer. The last tests call the column
 * parsers directly, without a server.
 */
#include "ErpFixture.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/menu/OdooMenuAction.h"
#include "odoo/services/menu/OdooMenuLoader.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using testsupport::ErpFixture;

namespace {

// Wraps the text in an array before parsing, so a bare value works as well as an object: "false"
// is parsed as "[false]" and its first element returned. Text that does not parse leaves an empty
// array, and the result is then undefined.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// Keeps order and duplicates, so one comparison with a literal list checks position, missing
// entries and repeated ones.
QJsonArray ids(const QJsonArray& records)
{
    QJsonArray out;
    for (const QJsonValue& r : records)
        out.append(r.toObject().value("id"));
    return out;
}

// Callers wrap this in QVERIFY themselves, since QVERIFY returns only from the function it stands
// in and could not end the test from in here.
bool finished(OdooService& service)
{
    return testsupport::waitIdle(service);
}

FakeHttpReply result(const QString& id, const QJsonValue& value)
{
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", id}, {"result", value}});
}

// Takes the server because that builds the error object. The fault's title and text, "Error!" and
// "Nope", are spelled out again in shownFault(), so the two must change together.
FakeHttpReply error(FakeOdooServer& server, const QString& id)
{
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", id},
                                           {"error", server.errorObject(FakeFault::exceptOsv("Error!", "Nope"))}});
}

// The status text expected for the fault of error(): 8.0 joins title and message with one line
// break, the others put "warning -- " in front and leave a blank line between.
QString shownFault(const QString& version)
{
    return version == "8.0" ? "Error!\nNope" : "warning -- Error!\n\nNope";
}

} // namespace

// Qt Test fills the table for a slot from the slot of the same name ending in _data. The class has
// no data members, so nothing is carried from one slot to the next through it.
class TestMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuTree_data() { testsupport::addVersionRows(); }
    void menuTree()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooMenuLoader menus;
        QStringList order;
        // Records the state at the moment of the signal. The service must still be busy then, and
        // its last result must already be stripped of the JSON-RPC envelope, which the missing
        // "jsonrpc" key shows.
        connect(&menus, &OdooMenuLoader::menuResult, [&] {
            order << QString("menuResult busy=%1 bare=%2")
                         .arg(menus.busy())
                         .arg(!menus.lastResultObject().toObject().contains("jsonrpc"));
        });
        connect(&menus, &OdooService::oeResult, [&] { order << "oeResult"; });
        menus.getMenu();
        // Read before the event loop runs, so getMenu() has to set the status itself and not when
        // the request is sent or answered.
        QCOMPARE(menus.status(), QString("Loading menu..."));
        QVERIFY(finished(menus));
        // The exact list proves the order and also that each signal came just once.
        QCOMPARE(order, (QStringList{"menuResult busy=1 bare=1", "oeResult"}));
        QCOMPARE(menus.status(), QString());

        const QJsonObject sessionContext = erp.session()->context().toObject();
        if (version == "8.0") {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call_kw/ir.ui.menu/load_menus");
            QCOMPARE(sent.id, QJsonValue("r47"));
            // The user's context goes out twice, inside kwargs and beside it, and args is an empty
            // object, not a list. The comparison covers the whole object, so an additional
            // parameter fails it too.
            QCOMPARE(sent.params, (QJsonObject{{"model", "ir.ui.menu"}, {"method", "load_menus"}, {"args", QJsonObject()},
                                              {"kwargs", QJsonObject{{"context", sessionContext}}},
                                              {"context", sessionContext}}));
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/menu/load");
            QCOMPARE(sent.id, QJsonValue("r15"));
            // The older servers get the session id in the parameters; 7.0 gets the context as
            // well, 6.1 does not.
            QJsonObject expected{{"session_id", erp.session()->session_id()}};
            if (version == "7.0")
                expected.insert("context", sessionContext);
            QCOMPARE(sent.params, expected);
        }

        QCOMPARE(ids(menus.menuAC()), json("[1,5]").toArray());
        QCOMPARE(menus.rootMenuIds(), json("[1,5]").toArray());
        // Menu 3 is neither a root nor among the children of 1, yet it stands between 2 and 4: the
        // flat list goes through the tree in depth and does not append deeper menus at the end.
        QCOMPARE(ids(menus.flatMenuAC()), json("[1,2,3,4,5]").toArray());
        QCOMPARE(menus.flatMenuAC().at(2).toObject().value("name"), QJsonValue("A11"));
        QCOMPARE(ids(OdooMenuLoader::openChildren(menus.menuAC().first())), json("[2,4]").toArray());
        // A menu without children gives an empty array, so callers can loop over the result
        // without a check.
        QCOMPARE(OdooMenuLoader::openChildren(menus.flatMenuAC().at(2)), QJsonArray());
        if (version != "6.1")
            QCOMPARE(menus.flatMenuAC().at(2).toObject().value("action"), QJsonValue("ir.actions.act_window,10"));

        // Again: the same lists, no duplicates.
        menus.getMenu();
        QVERIFY(finished(menus));
        // A reload must replace the lists. Appending would give ten flat entries and four roots.
        QCOMPARE(ids(menus.flatMenuAC()), json("[1,2,3,4,5]").toArray());
        QCOMPARE(menus.menuAC().size(), 2);
    }

    void menuReplyWithoutTree_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonValue>("reply");
        // The replies are the bare "result" values; the test wraps them with result(). The first
        // two rows show that 6.1 wants the tree under "data": a root with children but without
        // that wrapper counts as no tree.
        QTest::newRow("6.1 data without children") << "6.1" << "/web/menu/load" << json(R"({"data":{"id":false}})");
        QTest::newRow("6.1 unwrapped root") << "6.1" << "/web/menu/load" << json(R"({"children":[{"id":1}]})");
        QTest::newRow("7.0 root without children") << "7.0" << "/web/menu/load" << json(R"({"id":false})");
        QTest::newRow("8.0 result false") << "8.0" << "/web/dataset/call_kw/ir.ui.menu/load_menus" << json("false");
    }
    void menuReplyWithoutTree()
    {
        QFETCH(QString, version);
        QFETCH(QString, route);
        QFETCH(QJsonValue, reply);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooMenuLoader menus;
        menus.getMenu();
        QVERIFY(finished(menus));
        // The lists must be filled first, otherwise finding them empty at the end would prove
        // nothing.
        QCOMPARE(menus.menuAC().size(), 2);
        // The handler holds reply by reference, which works because reply is declared before erp
        // and so outlives it.
        erp.server().setRouteHandler(route, [&](const FakeHttpRequest&) { return result("r15", reply); });
        // The spies are created after the first load, so they count the second one alone.
        QSignalSpy menuResult(&menus, &OdooMenuLoader::menuResult);
        QSignalSpy oeResult(&menus, &OdooService::oeResult);
        menus.getMenu();
        QVERIFY(finished(menus));
        // A reply without a tree is no error: oeResult still comes, but menuResult, which
        // announces new menus, does not.
        QCOMPARE(menuResult.count(), 0);
        QCOMPARE(oeResult.count(), 1);
        QVERIFY(menus.menuAC().isEmpty());
        QVERIFY(menus.flatMenuAC().isEmpty());
        QVERIFY(menus.rootMenuIds().isEmpty());
    }

    void menuErrorEmptiesTheLists_data() { testsupport::addVersionRows(); }
    void menuErrorEmptiesTheLists()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooMenuLoader menus;
        menus.getMenu();
        QVERIFY(finished(menus));
        FakeOdooServer& server = erp.server();
        // On 8.0 the model and method are part of the path, so the pattern ends in a star to cover
        // "/web/dataset/call_kw/ir.ui.menu/load_menus".
        server.setRouteHandler(version == "8.0" ? "/web/dataset/call_kw*" : "/web/menu/load",
                               [&server](const FakeHttpRequest&) { return error(server, "r15"); });
        QSignalSpy menuResult(&menus, &OdooMenuLoader::menuResult);
        QSignalSpy oeError(&menus, &OdooService::oeError);
        menus.getMenu();
        QVERIFY(finished(menus));
        QCOMPARE(menuResult.count(), 0);
        QCOMPARE(oeError.count(), 1);
        QVERIFY(menus.menuAC().isEmpty());
        // The menu loader puts "Error:" before the fault, so 8.0 shows "Error:Error!" on the first
        // line. OdooActionLoad shows the fault without this prefix, see actionLoadError().
        QCOMPARE(menus.status(), "Error:" + shownFault(version));
    }

    void iconsMergeIntoTheRootsOfBothLists()
    {
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooMenuLoader menus;
        menus.getMenu();
        QVERIFY(finished(menus));
        QSignalSpy updated(&menus, &OdooMenuLoader::menuIconUpdated);
        // Icon records are matched to menus by id, and only roots take them: 5 is a root, 3 is
        // not.
        menus.setMenuIcons(json(R"([{"id":5,"web_icon_data":"QUFB","web_icon_hover_data":"QkJC"},
                                    {"id":3,"web_icon_data":"not a root"}])").toArray());
        // One signal per call, not one per icon record.
        QCOMPARE(updated.count(), 1);
        const QJsonObject b = menus.menuAC().at(1).toObject();
        QCOMPARE(b.value("web_icon_data"), QJsonValue("QUFB"));
        QCOMPARE(b.value("web_icon_hover_data"), QJsonValue("QkJC"));
        // The flat list holds its own copy of each root. Comparing the whole object makes sure
        // that both copies took the icons.
        QCOMPARE(menus.flatMenuAC().at(4), QJsonValue(b));
        QVERIFY(!menus.menuAC().at(0).toObject().contains("web_icon_data"));
        QVERIFY(!menus.flatMenuAC().at(2).toObject().contains("web_icon_data"));
        // The record for menu 3 was merged nowhere but is still kept in the icon list as given.
        QCOMPARE(menus.menuIcons().size(), 2);
    }

    void menuAction_data() { testsupport::addVersionRows(); }
    void menuAction()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooMenuAction action;
        QJsonValue atMenuLoad;
        // Takes a copy inside the slot, because the later checks are about the result as it stood
        // when menuLoad was emitted.
        connect(&action, &OdooMenuAction::menuLoad, [&] { atMenuLoad = action.lastResultObject(); });
        action.load(3);
        QCOMPARE(action.status(), QString("Loading menu action..."));
        QVERIFY(finished(action));
        QTRY_VERIFY(!atMenuLoad.isUndefined());
        QCOMPARE(action.helpString(), QString("<p>Your customers</p>"));
        QCOMPARE(action.status(), QString());
        // The reply lists actions as triples of id, name and record, hence index 2 for the record
        // below.
        const QJsonArray triples = jsonv::toArray(jsonv::get(atMenuLoad, "action"));
        QCOMPARE(triples.size(), 1);
        const QJsonValue record = jsonv::at(triples.first(), 2);
        QCOMPARE(jsonv::get(record, "id"), QJsonValue(10));
        QCOMPARE(jsonv::get(record, "type"), QJsonValue("ir.actions.act_window"));
        if (version == "8.0") {
            // No "/web/menu/action": the ir.values binding, then the action.
            const QList<FakeRequestLogEntry> reads = erp.server().requests("/web/dataset/search_read");
            // The order counts: the binding read first names the action that the second read
            // fetches.
            QCOMPARE(reads.size(), 2);
            QCOMPARE(reads.at(0).params.value("model"), QJsonValue("ir.values"));
            QCOMPARE(reads.at(1).params.value("model"), QJsonValue("ir.actions.actions"));
            QVERIFY(erp.server().requests("/web/menu/action").isEmpty());
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/menu/action");
            QCOMPARE(sent.id, QJsonValue("r193"));
            QCOMPARE(sent.params, (QJsonObject{{"menu_id", 3}, {"session_id", erp.session()->session_id()}}));
            QCOMPARE(jsonv::get(record, "res_model"), QJsonValue("res.partner"));
        }

        // A menu without action.
        atMenuLoad = QJsonValue::Undefined;
        // The variable was just reset to undefined, so the wait below ends when menuLoad has
        // stored the result of this second load.
        action.load(1);
        QTRY_VERIFY(!atMenuLoad.isUndefined());
        QCOMPARE(jsonv::toArray(jsonv::get(atMenuLoad, "action")), QJsonArray());
        // A menu without action still emits menuLoad, with an empty list, and leaves the help of
        // the previous action standing.
        QCOMPARE(action.helpString(), QString("<p>Your customers</p>"));
    }

    void theLastActionWithAHelpDecides()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setRouteHandler("/web/menu/action", [](const FakeHttpRequest&) {
            // Action 1 sets "first", then action 2 has a help of false, which clears it. Action 3
            // has no help key and action 4 no record at all, so both are passed over and the empty
            // text of action 2 remains.
            return result("r193", json(R"({"action":[[1,"A",{"help":"first"}],[2,"B",{"help":false}],[3,"C",{}],[4,"D"]]})"));
        });
        OdooMenuAction action;
        QSignalSpy menuLoad(&action, &OdooMenuAction::menuLoad);
        action.load(3);
        QVERIFY(menuLoad.wait());
        QCOMPARE(action.helpString(), QString());
    }

    void menuActionErrorLoadsNothing()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeOdooServer& server = erp.server();
        server.setRouteHandler("/web/menu/action", [&server](const FakeHttpRequest&) { return error(server, "r193"); });
        OdooMenuAction action;
        // A value set beforehand shows whether the error path touches the help text; an empty one
        // could not tell "left alone" from "cleared".
        action.setHelpString("kept");
        QSignalSpy menuLoad(&action, &OdooMenuAction::menuLoad);
        QSignalSpy oeError(&action, &OdooService::oeError);
        action.load(3);
        QVERIFY(oeError.wait());
        QCOMPARE(menuLoad.count(), 0);
        QCOMPARE(action.helpString(), QString("kept"));
    }

    void actionLoad_data() { testsupport::addVersionRows(); }
    void actionLoad()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooActionLoad loader;
        loader.load(10);
        // The literal is unsigned because QCOMPARE needs both sides to have the same type.
        QCOMPARE(loader.action_id(), 10u);
        QCOMPARE(loader.status(), QString("Loading..."));
        QVERIFY(finished(loader));
        QCOMPARE(loader.status(), QString());
        const FakeRequestLogEntry sent = erp.lastRequest("/web/action/load");
        QCOMPARE(sent.id, QJsonValue("r1437"));
        QJsonObject expected{{"action_id", 10}};
        if (version != "8.0")
            expected.insert("session_id", erp.session()->session_id());
        // 7.0 and 8.0 read the action with the context sent: the user's.
        if (version != "6.1")
            expected.insert("context", erp.session()->context());
        QCOMPARE(sent.params, expected);

        // As the server returns it: 6.1 wraps the action in "result".
        const QJsonValue result = loader.lastResultObject().toObject().value("result");
        // Unlike the menu loader's result at menuResult, this one still has its envelope, so the
        // outer "result" is taken off first and 6.1 needs a second step. The local name hides the
        // helper result() in this function.
        const QJsonValue action = version == "6.1" ? jsonv::get(result, "result") : result;
        QCOMPARE(jsonv::get(action, "res_model"), QJsonValue("res.partner"));
        // action() has to hide the version difference: it returns the inner record on 6.1 too.
        QCOMPARE(loader.action(), action);
        // 6.1 evaluates the action's domain; 7.0 and 8.0 send the text.
        if (version == "6.1")
            QCOMPARE(jsonv::get(action, "domain"), json(R"([["customer","=",true]])"));
        else
            QCOMPARE(jsonv::get(action, "domain"), QJsonValue("[('customer','=',True)]"));
    }

    void actionLoadError()
    {
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeOdooServer& server = erp.server();
        server.setRouteHandler("/web/action/load", [&server](const FakeHttpRequest&) { return error(server, "r1437"); });
        OdooActionLoad loader;
        QString atError;
        // Reads the status within the slot, so the text has to be in place before oeError is
        // emitted.
        connect(&loader, &OdooService::oeError, [&] { atError = loader.status(); });
        loader.load(10);
        QVERIFY(finished(loader));
        QCOMPARE(atError, shownFault("8.0"));
    }

    void listView_data() { testsupport::addVersionRows(); }
    void listView()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewList list;
        // 7.0 and 8.0 are asked for a "list" here, and the request checked below must say "tree":
        // the service translates the type. 6.1 gets "tree" from the start.
        list.load("res.partner", 0, version == "6.1" ? "tree" : "list");
        QCOMPARE(list.status(), QString("Loading view..."));
        QVERIFY(finished(list));
        QCOMPARE(list.status(), QString());

        const QJsonObject sessionContext = erp.session()->context().toObject();
        if (version == "6.1") {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/listview/load");
            QCOMPARE(sent.id, QJsonValue("r200"));
            // View id 0 stands for "no particular view" and is sent as false, and so is the
            // context when none is given.
            QCOMPARE(sent.params, (QJsonObject{{"model", "res.partner"}, {"view_id", false}, {"view_type", "tree"},
                                              {"toolbar", true}, {"context", false},
                                              {"session_id", erp.session()->session_id()}}));
            // open_map is a column on 6.1 only. As columnsOfA61Tree() shows, the reader for 6.1
            // trees keeps the names of buttons, while columnsOfArch() drops them.
            QCOMPARE(list.visibleFields(), (QStringList{"name", "city", "open_map", "parent_id", "state"}));
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call_kw");
            QCOMPARE(sent.id, QJsonValue("r200"));
            // The positional arguments are view id, view type, context and toolbar flag. The
            // second load below changes the first and last of them to 202 and false.
            QJsonObject expected{{"model", "res.partner"}, {"method", "fields_view_get"},
                                 {"args", QJsonArray{false, "tree", sessionContext, true}}, {"kwargs", QJsonObject()}};
            if (version == "7.0")
                expected.insert("session_id", erp.session()->session_id());
            QCOMPARE(sent.params, expected);
            QCOMPARE(list.visibleFields(), (QStringList{"name", "city", "parent_id", "state"}));
        }
        QCOMPARE(list.lastResultObject().toObject().value("result").toObject().value("model"), QJsonValue("res.partner"));
        for (const char* name : {"name", "city", "parent_id", "state"})
            QVERIFY2(list.fieldNames().contains(name), qPrintable(name));
        // As many fields as names, so no field was added twice or left out of the name list. The
        // cast is there because QCOMPARE does not mix integer types.
        QCOMPARE(list.fields()->count(), int(list.fieldNames().size()));
        QCOMPARE(list.fields()->getType("parent_id"), QString("many2one"));
        QCOMPARE(list.fields()->getLabel("city"), QString("City"));
        QCOMPARE(list.fields()->getSelectionLabel("done"), QString("Done"));
        QVERIFY(list.toolbar().contains("print"));

        // A chosen view, with a context.
        list.load("res.partner", 202, "tree", false, QJsonObject{{"lang", "de_DE"}});
        QVERIFY(finished(list));
        // The columns of the first load are gone, so a new view replaces them and does not add to
        // them.
        QCOMPARE(list.visibleFields(), QStringList{"name"});
        if (version == "6.1") {
            const QJsonObject p = erp.lastParams("/web/listview/load");
            QCOMPARE(p.value("view_id"), QJsonValue(202));
            QCOMPARE(p.value("context"), QJsonValue(QJsonObject{{"lang", "de_DE"}}));
        } else {
            const QJsonObject p = erp.lastParams("/web/dataset/call_kw");
            // The caller's context does not replace the one in args, which stays the session's; it
            // travels as a separate "context" parameter. On 6.1 it takes the place of the false
            // sent before.
            QCOMPARE(p.value("args"), QJsonValue(QJsonArray{202, "tree", sessionContext, false}));
            QCOMPARE(p.value("context"), QJsonValue(QJsonObject{{"lang", "de_DE"}}));
        }
    }

    void listViewErrorEmptiesTheColumns()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewList list;
        list.load("res.partner");
        QVERIFY(finished(list));
        // A copy from the successful load, to compare with after the failed one.
        const QJsonObject toolbar = list.toolbar();
        FakeOdooServer& server = erp.server();
        server.setRouteHandler("/web/dataset/call_kw", [&server](const FakeHttpRequest&) { return error(server, "r200"); });
        QStringList atError;
        // Adds two entries per signal, so the two-element list expected below also proves that
        // oeError came once. The columns must already be empty when it does.
        connect(&list, &OdooService::oeError, [&] { atError << list.status() << list.visibleFields().join(","); });
        list.load("res.partner");
        QVERIFY(finished(list));
        QCOMPARE(atError, (QStringList{shownFault("7.0"), ""}));
        QVERIFY(list.fieldNames().isEmpty());
        QCOMPARE(list.fields()->count(), 0);
        // Only columns and fields are emptied on an error; the toolbar of the last good load
        // stays.
        QCOMPARE(list.toolbar(), toolbar);
    }

    void columnsOfAnXmlArchitecture_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::addColumn<QStringList>("columns");
        // Only direct children of the root count, so b, nested in a group, is left out.
        QTest::newRow("direct fields only") << "<tree><field name=\"a\"/><group><field name=\"b\"/></group><field name=\"c\"/></tree>"
                                            << QStringList{"a", "c"};
        QTest::newRow("buttons are no columns") << "<tree><button name=\"x\"/><field name=\"a\"/></tree>" << QStringList{"a"};
        // The field q belongs to the view inside "lines" and must not appear among the outer
        // columns.
        QTest::newRow("inline sub-view") << "<tree><field name=\"lines\"><tree><field name=\"q\"/></tree></field></tree>"
                                         << QStringList{"lines"};
        // The text ends in the middle of a tag. The columns found up to there are returned, not an
        // empty list.
        QTest::newRow("broken text keeps what was read") << "<tree><field name=\"a\"/><field" << QStringList{"a"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void columnsOfAnXmlArchitecture()
    {
        QFETCH(QString, arch);
        QFETCH(QStringList, columns);
        QCOMPARE(OdooViewList::columnsOfArch(arch), columns);
    }

    void columnsOfA61Tree()
    {
        // 6.1 sends the view as a JSON tree of tag, attrs and children. A child that is plain text
        // has no name and is skipped, while the button b counts as a column, in its place between
        // a and c.
        const QJsonObject arch = json(R"({"tag":"tree","attrs":{"string":"X"},"children":[
            {"tag":"field","attrs":{"name":"a"},"children":[]},
            {"tag":"button","attrs":{"name":"b","type":"object"},"children":[]},
            "stray text",
            {"tag":"field","attrs":{"name":"c"},"children":[]}]})").toObject();
        QCOMPARE(OdooViewList::columnsOfTree(arch), (QStringList{"a", "b", "c"}));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included after it.
QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
