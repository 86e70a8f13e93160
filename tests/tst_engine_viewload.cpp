/*
 * Runs the view loaders against a fake server for the versions 6.1, 7.0 and 8.0 and checks both
 * what they send and what they make of the reply. A test builds a DemoErpFixture, calls load on a
 * service, waits for its signal or for it to become idle, and then reads the fixture's request
 * log, the application's view cache and the loader's tree, fields and status. Where the demo data
 * cannot give the wanted reply, a route handler is put in front of it before the load. The fixture
 * is created before the services that talk to it, and its cache and log are fresh each time, so
 * exact counts can be checked.
 */
#include "DemoErpFixture.h"
#include "ErpFixture.h"
#include "Main.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/models/OdooSearchViewArch.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/session/OdooSessionEvalDomainContext.h"
#include "odoo/services/view/OdooSearchView.h"
#include "odoo/services/view/OdooViewLoad.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using testsupport::DemoErpFixture;
using testsupport::waitIdle;

namespace {

// Fragments are parsed inside brackets because a JSON document needs an array or object as its
// root; the one element is then taken out again.
QJsonValue js(const QByteArray& json)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + json + "]");
    Q_ASSERT_X(doc.isArray() && doc.array().size() == 1, "js", json.constData());
    return doc.array().at(0);
}

// Compares better than the values themselves: keys are printed sorted, and a failed check shows
// readable text.
QByteArray text(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Indented);
}

// The nodes of a tree, whole: tag, attributes without the 6.1 literal
// forms of domains and contexts, the field descriptor's name and type.
QJsonValue describe(const OdooViewArch* node)
{
    // The tree is turned into plain JSON values, so the result can be kept after the loader that
    // owns the nodes has loaded something else or is gone.
    QJsonArray children;
    for (const OdooViewArch* child : node->children())
        children.append(describe(child));
    QJsonObject attrs = node->attrs();
    QJsonObject d{{"tag", node->tag()}, {"attrs", attrs}, {"children", children}};
    if (node->field())
        d.insert("field", node->field()->name() + ":" + node->field()->type());
    return d;
}

// A view reply whose arch is no well-formed XML.
FakeHttpReply brokenArchReply(const FakeHttpRequest&)
{
    // The group is closed by the form's end tag, so only the arch is broken: the HTTP reply and
    // the envelope around it are valid, and the failure has to be found when the XML is read. The
    // id is the one the view request carries, as formRequest checks.
    const QJsonObject view{{"arch", "<form><group></form>"}, {"fields", QJsonObject{}}, {"model", "x"}};
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "r107"}, {"result", view}});
}

// A form view of res.partner whose one field sits below `levels` nested
// groups, as the version's server would send it if it sent such a view:
// XML text on 7.0/8.0, the node tree on 6.1.
FakeOdooServer::RouteHandler deepViewReply(const QString& version, int levels)
{
    // Both values are captured by copy, since the handler runs after this function has returned.
    // The whole view is levels + 2 deep, counting the form and the field: 254 groups give 256.
    return [version, levels](const FakeHttpRequest&) {
        QJsonValue arch;
        if (version == QLatin1String("6.1")) {
            // Starts with the field and wraps it once per round, so the depth is reached without
            // recursion.
            QJsonObject node{{"tag", "field"}, {"attrs", QJsonObject{{"name", "name"}}}, {"children", QJsonArray()}};
            for (int i = 0; i < levels; ++i)
                node = QJsonObject{{"tag", "group"}, {"attrs", QJsonObject()}, {"children", QJsonArray{node}}};
            arch = QJsonObject{{"tag", "form"}, {"attrs", QJsonObject()}, {"children", QJsonArray{node}}};
        } else {
            // The same nesting as text: all opening tags, the field, then as many closing tags.
            arch = QStringLiteral("<form>") + QStringLiteral("<group>").repeated(levels)
                   + QStringLiteral("<field name=\"name\"/>") + QStringLiteral("</group>").repeated(levels)
                   + QStringLiteral("</form>");
        }
        const QJsonObject view{{"arch", arch},
                               {"fields", QJsonObject{{"name", QJsonObject{{"type", "char"}, {"string", "Name"}}}}},
                               {"model", "res.partner"}};
        return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "r107"}, {"result", view}});
    };
}

// Loads and waits for the outcome; false on timeout.
bool loadAndWait(OdooViewLoad& loader, const QString& model, quint32 viewId = 0, const QString& type = "form",
                 bool toolbar = true, bool useCache = true, const QJsonValue& context = QJsonValue::Undefined)
{
    // The true result only says that the loader became idle. A failed load is idle too, so callers
    // check the status, the tree or the error signal themselves.
    loader.load(model, viewId, type, toolbar, useCache, context);
    return waitIdle(loader);
}

} // namespace

// Tests with a _data slot run once for each of its rows, and each row builds its own fixture, so
// no cached view carries over from one version to the next.
class TestEngineViewLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formRequest_data() { testsupport::addVersionRows(); }
    void formRequest()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Both entries are set so that they would show up in the request if the loader added the
        // application's default context to it.
        erp.app().setDefault_context(QJsonObject{{"active_test", false}, {"lang", "fr_FR"}});
        const QJsonObject userContext = erp.session()->context().toObject();
        QVERIFY(userContext.contains("uid"));

        OdooViewLoad loader;
        QSignalSpy results(&loader, &OdooService::oeResult);
        const QJsonObject given{{"from_list", 1}};
        loader.load("sale.order", 0, "form", true, true, given);
        // These values are read before the event loop has run again, so they show the state that
        // load sets up itself, not one that comes with the reply.
        QVERIFY(loader.busy());
        QCOMPARE(loader.status(), QStringLiteral("Loading view..."));
        QCOMPARE(loader.model(), QStringLiteral("sale.order"));
        QVERIFY(results.wait(10000));
        QVERIFY(!loader.busy());
        QCOMPARE(loader.status(), QString());

        // The caller's context and the user's; the application's default
        // context (a list's) is not the loader's to add.
        QJsonObject expectedContext = given;
        // insert replaces an entry of the same key, so the expected context lets the user's value
        // win over the caller's.
        for (auto it = userContext.begin(); it != userContext.end(); ++it)
            expectedContext.insert(it.key(), it.value());
        // Makes the comparisons below meaningful: since active_test is not expected, a request
        // that carried it would fail them.
        QVERIFY(!expectedContext.contains("active_test"));

        if (version == "6.1") {
            // 6.1 has a route of its own for views, with named parameters. The view id 0 given to
            // load goes out as false, meaning that no particular view is asked for.
            const QList<FakeRequestLogEntry> sent = erp.requests("/web/view/load");
            QCOMPARE(sent.size(), 1);
            const QJsonObject params = sent.first().params;
            QCOMPARE(sent.first().id, QJsonValue("r107"));
            QCOMPARE(params.value("model"), QJsonValue("sale.order"));
            QCOMPARE(params.value("view_id"), QJsonValue(false));
            QCOMPARE(params.value("view_type"), QJsonValue("form"));
            QCOMPARE(params.value("toolbar"), QJsonValue(true));
            QCOMPARE(params.value("session_id"), QJsonValue(erp.session()->session_id()));
            QCOMPARE(params.value("context").toObject(), expectedContext);
            QVERIFY(erp.requests("/web/dataset/call_kw").isEmpty());
        } else {
            QVERIFY(erp.requests("/web/view/load").isEmpty());
            const QList<FakeRequestLogEntry> sent = erp.requests("/web/dataset/call_kw");
            QCOMPARE(sent.size(), 1);
            const QJsonObject params = sent.first().params;
            QCOMPARE(sent.first().id, QJsonValue("r107"));
            QCOMPARE(params.value("model"), QJsonValue("sale.order"));
            QCOMPARE(params.value("method"), QJsonValue("fields_view_get"));
            // On 7.0 and 8.0 the view is fetched by a method call with positional arguments: view
            // id, type, context, toolbar. The context among them is the user's alone; the one
            // merged with from_list travels beside the arguments, in "context".
            QCOMPARE(params.value("args").toArray(), (QJsonArray{false, "form", userContext, true}));
            QCOMPARE(params.value("kwargs").toObject(), QJsonObject());
            QCOMPARE(params.value("context").toObject(), expectedContext);
            // The session id is part of the parameters on 7.0 but not on 8.0.
            QCOMPARE(params.contains("session_id"), version == "7.0");
        }
        // The caller's context is not changed.
        QCOMPARE(given, (QJsonObject{{"from_list", 1}}));

        // The reply, processed.
        QVERIFY(loader.arch());
        QVERIFY(loader.fieldNames().contains("partner_id"));
        // The collection and the name list are filled from the same reply and must stay the same
        // length.
        QCOMPARE(loader.fields()->count(), loader.fieldNames().size());
        QCOMPARE(loader.fields()->getType("partner_id"), QStringLiteral("many2one"));
        QVERIFY(loader.visibleFields().contains("partner_id"));
        QVERIFY(loader.visibleFields().contains("amount_total"));
        QCOMPARE(loader.toolbarPrint().size(), 2);
        QCOMPARE(loader.toolbarAction().size(), 1);
        QVERIFY(loader.toolbar().isObject());
        // The reply as the owner reads it: the envelope, its arch a tree.
        const QJsonObject reply = loader.lastResultObject().toObject();
        // On 7.0 and 8.0 the server sent the arch as XML text, so an object here shows that the
        // loader put the parsed tree back into the reply it keeps.
        QVERIFY(jsonv::get(reply.value("result"), "arch").isObject());
    }

    // The fields keep the order of the reply's text (a server's dictionary
    // order, not sorted), and a 6.1 cache hit keeps the order of the reply
    // it came from.
    void fieldsInReplyOrder_data() { testsupport::addVersionRows(); }
    void fieldsInReplyOrder()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QString route = version == "6.1" ? "/web/view/load" : "/web/dataset/call_kw";

        // The server's own reply, as text.
        OdooViewLoad first;
        // This signal carries the reply as text. The demo server's real answer is taken from it
        // and serves as the template for the reordered one.
        QSignalSpy texts(&first, &OdooService::result);
        QVERIFY(loadAndWait(first, "sale.order"));
        QCOMPARE(texts.count(), 1);
        const QJsonObject original = QJsonDocument::fromJson(texts.first().first().toString().toUtf8()).object();
        QJsonObject result = original.value("result").toObject();
        // Reading into a QJsonObject sorts the names, so the order of the original text is lost
        // here. That does not matter, as the test makes an order of its own.
        const QJsonObject fields = result.value("fields").toObject();
        QVERIFY(fields.size() > 3);

        // The same reply with its fields written in another order.
        QStringList order = fields.keys();
        // Gives an order that is neither sorted nor simply reversed. Five names a b c d e become e
        // d c b a and then, moved round by two, c b a e d. The check for more than three fields
        // keeps the rotation in range and the result different from both.
        std::reverse(order.begin(), order.end());
        std::rotate(order.begin(), order.begin() + 2, order.end());
        QByteArray fieldsText = "{";
        for (const QString& name : std::as_const(order)) {
            if (fieldsText.size() > 1)
                fieldsText += ',';
            // Writes the name as a quoted and escaped JSON string: the one-element array prints as
            // ["name"], mid(1) drops the opening bracket and chopped(1) the closing one. The
            // descriptor follows after the colon.
            fieldsText += QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact).mid(1).chopped(1) + ':' +
                          QJsonDocument(fields.value(name).toObject()).toJson(QJsonDocument::Compact);
        }
        fieldsText += '}';
        // A marker stands where the fields belong. Putting the object itself here would sort its
        // keys again when the reply is printed, so the hand-written text replaces the marker,
        // quotes included, only in the finished body.
        result.insert("fields", "@fields@");
        // The handler refers to local variables of this test, so it must not be called once they
        // are gone; it is taken away again after the load that needs it.
        erp.server().setRouteHandler(route, [&](const FakeHttpRequest& request) {
            QJsonObject envelope = original;
            // The reply has to answer the request at hand, so its id is copied from there and not
            // from the recorded reply.
            envelope.insert("id", QJsonDocument::fromJson(request.body).object().value("id"));
            envelope.insert("result", result);
            FakeHttpReply reply = FakeHttpReply::json(envelope);
            reply.body.replace("\"@fields@\"", fieldsText);
            return reply;
        });

        OdooViewLoad loader;
        // The first load has already stored this view. With the cache allowed, 6.1 would answer
        // from that entry and the handler would not be asked.
        QVERIFY(loadAndWait(loader, "sale.order", 0, "form", true, false));
        QCOMPARE(loader.fieldNames(), order);
        QCOMPARE(loader.fields()->count(), int(order.size()));
        // The descriptors are checked by position as well, since the names could be in order while
        // the collection is not.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(loader.fields()->at(i)->name(), order.at(i));
        erp.server().clearRouteHandler(route);

        if (version == "6.1") {
            OdooViewLoad cached;
            cached.load("sale.order");
            // Not being busy straight after load shows that the answer came from the cache,
            // without a request.
            QVERIFY(!cached.busy());
            QCOMPARE(cached.fieldNames(), order);
        }
    }

    // A 6.1 cache hit answers before load returns; 7.0 and 8.0 always ask.
    void cache_data() { testsupport::addVersionRows(); }
    void cache()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QString route = version == "6.1" ? "/web/view/load" : "/web/dataset/call_kw";
        OdooViewLoad loader;
        QVERIFY(loadAndWait(loader, "sale.order"));
        QCOMPARE(erp.requests(route).size(), 1);
        QCOMPARE(erp.app().cache().size(), 1);
        // Keeps the first tree as values, to be held against the tree that the second loader
        // builds.
        const QJsonValue firstTree = describe(loader.arch());

        OdooViewLoad second;
        // The spy has to be in place before load, because a cache hit sends the signal from inside
        // that call and a spy made afterwards would miss it.
        QSignalSpy results(&second, &OdooService::oeResult);
        second.load("sale.order");
        if (version == "6.1") {
            QCOMPARE(results.count(), 1); // before load returned
            QVERIFY(!second.busy());
            QCOMPARE(second.status(), QString());
            QVERIFY(second.arch());
            QCOMPARE(text(describe(second.arch())), text(firstTree));
            QCOMPARE(second.fieldNames(), loader.fieldNames());
            QCOMPARE(second.toolbarPrint().size(), 2);
            // A hit also fills the last result with an envelope around the view, so owners read it
            // the same way as after a request.
            QVERIFY(jsonv::get(second.lastResultObject(), "result").isObject());
            // Leaves time for a request sent late by mistake to reach the log before it is counted
            // again.
            QTest::qWait(50);
            QCOMPARE(erp.requests(route).size(), 1);
        } else {
            // Nothing has been answered yet when load returns, so this was not a hit although the
            // cache holds an entry for the same view.
            QCOMPARE(results.count(), 0);
            QVERIFY(results.wait(10000));
            QCOMPARE(erp.requests(route).size(), 2);
            // The cache is written on every version, and holds the tree.
            QCOMPARE(erp.app().cache().size(), 2);
            QVERIFY(jsonv::get(erp.app().getViewFromCache("sale.order", 0, "form"), "arch").isObject());
        }
    }

    // A view loaded without its toolbar never answers a load that asks for it.
    void cacheKeyedByToolbar()
    {
        // Only 6.1 answers from the cache, so a mixed-up key could not be noticed on the other
        // versions.
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewLoad loader;
        QVERIFY(loadAndWait(loader, "sale.order", 0, "form", false));
        QCOMPARE(erp.requests("/web/view/load").last().params.value("toolbar"), QJsonValue(false));
        QVERIFY(loader.toolbarPrint().isEmpty());

        QVERIFY(loadAndWait(loader, "sale.order", 0, "form", true));
        // Model, id and type are the same as before and only the toolbar flag differs, yet a
        // second request was needed.
        QCOMPARE(erp.requests("/web/view/load").size(), 2);
        QCOMPARE(loader.toolbarPrint().size(), 2);

        // From here both variants are stored. Each load answers at once, so the signal count goes
        // to 1 and then 2 while the request count stays at 2.
        QSignalSpy results(&loader, &OdooService::oeResult);
        loader.load("sale.order", 0, "form", false);
        QCOMPARE(results.count(), 1);
        loader.load("sale.order", 0, "form", true);
        QCOMPARE(results.count(), 2);
        QCOMPARE(erp.requests("/web/view/load").size(), 2);
        // Another view type or id is another key.
        loader.load("sale.order", 0, "tree");
        // Still 2 right after load: the tree view was not found in the cache and waits for the
        // server, which makes the third request.
        QCOMPARE(results.count(), 2);
        QVERIFY(waitIdle(loader));
        QCOMPARE(erp.requests("/web/view/load").size(), 3);
        QCOMPARE(loader.view_type(), QStringLiteral("tree"));
    }

    // Without the cache flag the server is asked and a further entry stored;
    // the older entry keeps answering.
    void loadWithoutCache()
    {
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewLoad loader;
        QVERIFY(loadAndWait(loader, "sale.order"));
        // The last argument switches off reading from the cache, not writing to it: the view
        // stored by the first load is there, yet a second request is made and the cache grows to
        // two entries.
        QVERIFY(loadAndWait(loader, "sale.order", 0, "form", true, false));
        QCOMPARE(erp.requests("/web/view/load").size(), 2);
        QCOMPARE(erp.app().cache().size(), 2);
    }

    void failedLoadIsNotCached_data() { testsupport::addVersionRows(); }
    void failedLoadIsNotCached()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewLoad loader;
        QVERIFY(loadAndWait(loader, "sale.order"));
        // The address is kept to show later that the very same tree object is still in place, not
        // an equal one built anew.
        OdooViewArch* before = loader.arch();
        QVERIFY(before);

        // An unknown model: the server answers with an error.
        QSignalSpy errors(&loader, &OdooService::oeError);
        // The wait succeeds although the load fails, as an error reply makes the loader idle as
        // well.
        QVERIFY(loadAndWait(loader, "no.such.model"));
        QCOMPARE(errors.count(), 1);
        QVERIFY(loader.status().startsWith("Error:"));
        // An error reply empties the field lists but leaves the tree, so after a failure arch()
        // still belongs to the earlier model. Callers that need to know whether the load worked
        // have to look at the status or the error signal.
        QVERIFY(loader.fieldNames().isEmpty());
        QVERIFY(loader.visibleFields().isEmpty());
        QCOMPARE(loader.arch(), before); // the tree stays
        QVERIFY(erp.app().getViewFromCache("no.such.model", 0, "form").isNull());
        // The whole log is counted, whatever the route, so the repeated load must cause exactly
        // one more request. Had the failure been stored, 6.1 would have answered without asking.
        const int asked = erp.server().requestLog().size();
        QVERIFY(loadAndWait(loader, "no.such.model"));
        QCOMPARE(erp.server().requestLog().size(), asked + 1);
    }

    // XML that does not read gives no tree and no cache entry.
    void unreadableArch()
    {
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().setRouteHandler(QStringLiteral("/web/dataset/call_kw") + QLatin1Char('*'), brokenArchReply);
        OdooViewLoad loader;
        QSignalSpy results(&loader, &OdooService::oeResult);
        QVERIFY(loadAndWait(loader, "x"));
        // The reply itself was a success, so the result signal is still sent once; that the arch
        // could not be read shows only in the missing tree and in the status.
        QCOMPARE(results.count(), 1);
        QCOMPARE(loader.arch(), nullptr);
        QVERIFY(!loader.status().isEmpty());
        QVERIFY(erp.app().cache().isEmpty());
    }

    // A view nested deeper than the loader walks ends in a status that says
    // so, with no tree and no cache entry; one within the limit loads whole.
    void deeplyNestedView_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("groups");
        QTest::addColumn<bool>("loaded");
        for (const char* v : {"6.1", "8.0"}) {
            // The rows stand on both sides of the limit: 254 groups plus form and field are 256
            // levels and load, 255 groups make 257 and are refused.
            const QString version = QString::fromLatin1(v);
            // form, groups and the field: 256 levels
            QTest::newRow(qPrintable(version + " 254 groups")) << version << 254 << true;
            QTest::newRow(qPrintable(version + " 255 groups")) << version << 255 << false;
            // (Still within the nesting that Qt's JSON reader takes.)
            QTest::newRow(qPrintable(version + " 400 groups")) << version << 400 << false;
        }
        // Only for XML, which travels as one flat string in the reply. In a JSON tree each group
        // takes two nesting levels, its object and its list of children, so 20000 groups would
        // mean about 40000, far more than Qt's reader accepts. 400 groups need only some 800.
        QTest::newRow("8.0 20000 groups") << QStringLiteral("8.0") << 20000 << false;
    }
    void deeplyNestedView()
    {
        QFETCH(QString, version);
        QFETCH(int, groups);
        QFETCH(bool, loaded);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QString route = version == QLatin1String("6.1") ? QStringLiteral("/web/view/load")
                                                               : QStringLiteral("/web/dataset/call_kw*");
        // Set before the load, so that the first and only request of this test is answered by the
        // nested view.
        erp.server().setRouteHandler(route, deepViewReply(version, groups));
        OdooViewLoad loader;
        QSignalSpy results(&loader, &OdooService::oeResult);
        QVERIFY(loadAndWait(loader, "res.partner", 0, "form", true, false));
        // Holds for both outcomes: a view that is refused for its depth still ends in one result
        // signal, not in an error signal.
        QCOMPARE(results.count(), 1);
        if (loaded) {
            QVERIFY(loader.arch());
            QCOMPARE(loader.visibleFields(), QStringList{"name"});
            QVERIFY2(loader.status().isEmpty(), qPrintable(loader.status()));
            QCOMPARE(erp.app().cache().size(), 1);
            const OdooViewArch* node = loader.arch();
            // Counts the root as 1 and adds one per step, so form, groups and field give groups +
            // 2, for instance 256 for 254 groups.
            int levels = 1;
            for (; !node->children().isEmpty(); ++levels)
                node = node->children().first();
            QCOMPARE(levels, groups + 2);
            // The walk ends at the field, and its descriptor shows that the tree is linked right
            // down to the last allowed level.
            QVERIFY(node->field());
        } else {
            QCOMPARE(loader.arch(), nullptr);
            QVERIFY(loader.visibleFields().isEmpty());
            QVERIFY2(loader.status().contains("nested deeper than 256 levels"), qPrintable(loader.status()));
            QVERIFY(erp.app().cache().isEmpty());
        }
    }

    // One view served as a 6.1 tree and as 8.0 XML gives the same nodes.
    void sameTreeOnEveryVersion()
    {
        // Holds values, not nodes, because the fixture and the loader of each round are gone when
        // the two trees are compared.
        QJsonValue trees[2];
        int i = 0;
        for (const char* version : {"6.1", "8.0"}) {
            DemoErpFixture erp(version);
            QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
            OdooViewLoad loader;
            // A model whose fields are the same in both versions.
            QVERIFY(loadAndWait(loader, "hr.employee", 0, "tree", false, false));
            QVERIFY(loader.arch());
            QJsonObject d = describe(loader.arch()).toObject();
            d.remove("tag"); // the XML root carries none
            trees[i++] = d;
            QVERIFY(loader.visibleFields().contains("name"));
        }
        QCOMPARE(text(trees[0]), text(trees[1]));
    }

    void visibleFields_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        // One tree for two rows. It has fields directly under the root, inside a group, inside a
        // page and inside another field, and a named button that must not be taken for a field.
        const QByteArray form = R"({"tag": "form", "attrs": {}, "children": [
            {"tag": "field", "attrs": {"name": "top"}, "children": []},
            {"tag": "group", "attrs": {}, "children": [
                {"tag": "field", "attrs": {"name": "a"}, "children": []},
                {"tag": "notebook", "attrs": {}, "children": [
                    {"tag": "page", "attrs": {}, "children": [
                        {"tag": "field", "attrs": {"name": "b"}, "children": [
                            {"tag": "field", "attrs": {"name": "inner"}, "children": []}]},
                        {"tag": "button", "attrs": {"name": "act"}, "children": []}]}]},
                {"tag": "field", "attrs": {"name": "c"}, "children": []}]},
            {"tag": "field", "attrs": {"name": "bottom"}, "children": []}]})";
        // For a form, fields count only below a child of the root, so top and bottom are left out.
        // The others come in document order, parent before child: a, then b with its nested inner,
        // then c. The button act is skipped.
        QTest::newRow("form") << form << "form" << QStringList{"a", "b", "inner", "c"};
        QTest::newRow("form, fields only under the root")
            << QByteArray(R"({"tag": "form", "attrs": {}, "children": [{"tag": "field", "attrs": {"name": "a"}, "children": []}]})")
            << "form" << QStringList{};
        // For a tree the rule is the other way round: just the direct children count, of whatever
        // tag, as long as they have a name. So confirm is listed though it is a button, the field
        // without a name is not, and deep is not reached inside its group.
        QTest::newRow("tree: named children, buttons too")
            << QByteArray(R"({"tag": "tree", "attrs": {}, "children": [
                   {"tag": "field", "attrs": {"name": "name"}, "children": []},
                   {"tag": "button", "attrs": {"name": "confirm"}, "children": []},
                   {"tag": "field", "attrs": {}, "children": []},
                   {"tag": "group", "attrs": {}, "children": [{"tag": "field", "attrs": {"name": "deep"}, "children": []}]}]})")
            << "tree" << QStringList{"name", "confirm"};
        // The same tree that gives four names as a form gives none here, so the type decides and
        // not the root's tag.
        QTest::newRow("other types list nothing") << form << "search" << QStringList{};
    }
    void visibleFields()
    {
        QFETCH(QByteArray, tree);
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        // Called on the class with a plain JSON tree, so this rule is tested without a fixture or
        // a request.
        QCOMPARE(OdooViewLoad::collectVisibleFields(js(tree), type), expected);
    }

    void searchView_data() { testsupport::addVersionRows(); }
    void searchView()
    {
        QFETCH(QString, version);
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSearchView search;
        QSignalSpy results(&search, &OdooService::oeResult);
        QSignalSpy errors(&search, &OdooService::oeError);
        // Called with the model alone, so the checks on the request below also show what is sent
        // for a view id and context that were not given.
        search.load("sale.order");
        QCOMPARE(search.status(), QStringLiteral("Loading view..."));
        QCOMPARE(search.model(), QStringLiteral("sale.order"));
        // Off 6.1 the load sets the model and the status and stops there: no request, no signal,
        // not busy. The short wait gives anything delayed time to appear. Code that waits for a
        // signal from this service must therefore not do so on those versions.
        if (version != "6.1") {
            QVERIFY(!search.busy());
            QTest::qWait(100);
            QCOMPARE(results.count() + errors.count(), 0);
            QVERIFY(erp.server().requestLog().isEmpty());
            QCOMPARE(search.status(), QStringLiteral("Loading view..."));
            return;
        }
        QVERIFY(results.wait(10000));
        const FakeRequestLogEntry sent = erp.requests("/web/searchview/load").last();
        QCOMPARE(sent.id, QJsonValue("r727"));
        QCOMPARE(sent.params.value("model"), QJsonValue("sale.order"));
        QCOMPARE(sent.params.value("view_id"), QJsonValue(false));
        // With no context given, false is sent in its place, just as for the view id. The second
        // load below passes 7 and an object, and both go out unchanged.
        QCOMPARE(sent.params.value("context"), QJsonValue(false));
        QCOMPARE(sent.params.value("session_id"), QJsonValue(erp.session()->session_id()));
        QCOMPARE(search.status(), QString());
        QVERIFY(search.arch());
        QCOMPARE(search.arch()->tag(), OdooSearchViewArch::SEARCH);
        QVERIFY(!search.fieldNames().isEmpty());
        QCOMPARE(search.fields()->count(), search.fieldNames().size());
        // Makes sure the loop compared something; a tree without any linked field would pass it
        // otherwise.
        bool sawField = false;
        for (const OdooSearchViewArch* node : search.arch()->children()) {
            if (node->tag() == OdooSearchViewArch::FIELD && node->field()) {
                sawField = true;
                QCOMPARE(node->field()->name(), node->attr("name"));
            }
        }
        QVERIFY(sawField);

        // An error reply empties the field lists and keeps the tree.
        OdooSearchViewArch* tree = search.arch();
        // The spy on errors has seen nothing yet, so the wait can end only with the error of this
        // load.
        search.load("no.such.model", 7, QJsonObject{{"a", 1}});
        QVERIFY(errors.wait(10000));
        QCOMPARE(erp.requests("/web/searchview/load").last().params.value("view_id"), QJsonValue(7));
        QCOMPARE(erp.requests("/web/searchview/load").last().params.value("context"), QJsonValue(QJsonObject{{"a", 1}}));
        QVERIFY(search.fieldNames().isEmpty());
        // The collection is emptied together with the names, while the address of the tree is
        // compared to show that it was neither dropped nor rebuilt.
        QCOMPARE(search.fields()->count(), 0);
        QCOMPARE(search.arch(), tree);
    }

    // A search view nested deeper than the walk goes gives no tree (not the
    // last one either) and a status that says so.
    void deeplyNestedSearchView_data()
    {
        QTest::addColumn<int>("groups"); // between <search> and its field
        QTest::addColumn<bool>("loaded");
        QTest::newRow("254 groups: 256 levels") << 254 << true;
        QTest::newRow("255 groups") << 255 << false;
        QTest::newRow("400 groups") << 400 << false;
    }
    void deeplyNestedSearchView()
    {
        QFETCH(int, groups);
        QFETCH(bool, loaded);
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSearchView search;
        QSignalSpy results(&search, &OdooService::oeResult);
        // A normal view is loaded first so that there is a tree to lose. The null check further
        // down then proves that a view refused for its depth drops the old tree, unlike an error
        // reply, which keeps it.
        search.load("sale.order");
        QVERIFY(results.wait(10000));
        QVERIFY(search.arch());

        // The number of groups is copied into the handler. The reply has one level more than that
        // of a form: the view sits under "fields_view" inside the result.
        erp.server().setRouteHandler("/web/searchview/load", [groups](const FakeHttpRequest&) {
            QJsonObject node{{"tag", "field"}, {"attrs", QJsonObject{{"name", "name"}}}, {"children", QJsonArray()}};
            for (int i = 0; i < groups; ++i)
                node = QJsonObject{{"tag", "group"}, {"attrs", QJsonObject()}, {"children", QJsonArray{node}}};
            const QJsonObject arch{{"tag", "search"}, {"attrs", QJsonObject()}, {"children", QJsonArray{node}}};
            const QJsonObject view{{"arch", arch},
                                   {"fields", QJsonObject{{"name", QJsonObject{{"type", "char"}, {"string", "Name"}}}}}};
            return FakeHttpReply::json(
                QJsonObject{{"jsonrpc", "2.0"}, {"id", "r727"}, {"result", QJsonObject{{"fields_view", view}}}});
        });
        search.load("sale.order");
        // The spy already holds the signal of the first load; wait looks for a new one, so the old
        // one cannot end it early.
        QVERIFY(results.wait(10000));
        if (!loaded) {
            QCOMPARE(search.arch(), nullptr);
            QVERIFY2(search.status().contains("nested deeper than 256 levels"), qPrintable(search.status()));
            // Nothing is left to walk when the view was refused.
            return;
        }
        QVERIFY2(search.status().isEmpty(), qPrintable(search.status()));
        const OdooSearchViewArch* node = search.arch();
        QVERIFY(node);
        int levels = 1;
        // Goes down the only child of each node. The search root, the groups and the field make
        // groups + 2 levels, the same limit of 256 as for forms.
        for (; !node->children().isEmpty(); ++levels)
            node = node->children().first();
        QCOMPARE(levels, groups + 2);
        QCOMPARE(node->tag(), OdooSearchViewArch::FIELD);
        QVERIFY(node->field());
    }

    void evalDomainAndContext()
    {
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooSessionEvalDomainContext eval;
        QSignalSpy done(&eval, &OdooService::oeResult);
        QSignalSpy failed(&eval, &OdooService::oeError);
        // Three arrays inside each other: the list of domains, one domain in it, and that domain's
        // single condition. The contexts are a plain list of objects.
        const QJsonArray domains{QJsonArray{QJsonArray{"state", "=", "draft"}}};
        const QJsonArray contexts{QJsonObject{{"group_by", "partner_id"}}};
        eval.evalDomainAndContext(domains, contexts, QJsonArray());
        QVERIFY(waitIdle(eval));
        // Either outcome will do, as long as there is exactly one. What this test pins is the
        // request: its id, its parameters and the session id.
        QCOMPARE(done.count() + failed.count(), 1);
        const FakeRequestLogEntry sent = erp.requests("/web/session/eval_domain_and_context").last();
        QCOMPARE(sent.id, QJsonValue("r105"));
        QCOMPARE(sent.params.value("domains").toArray(), domains);
        QCOMPARE(sent.params.value("contexts").toArray(), contexts);
        QCOMPARE(sent.params.value("group_by_seq").toArray(), QJsonArray());
        QCOMPARE(sent.params.value("session_id"), QJsonValue(erp.session()->session_id()));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included after it.
QTEST_MAIN(TestEngineViewLoad)
#include "tst_engine_viewload.moc"
