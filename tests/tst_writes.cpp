/*
 * Runs the dataset services against a fake server and compares the request that was sent, the
 * status text during and after the call, and the reply as the service exposes it. A test builds an
 * ErpFixture, starts a call that returns before its reply has come, waits through finished() and
 * only then reads results. Versioned tests repeat this per server version, because routes and
 * parameter shapes differ: 6.1 has its own routes for save, create, default_get and on_change
 * where later versions use call_kw, and 8.0 sends no session_id. Handlers registered on the server
 * decide what a method answers, so they must be in place before the call they are meant to affect.
 */
#include "ErpFixture.h"
#include "odoo/models/OdooCompoundContext.h"
#include "odoo/services/dataset/OdooDatasetCallButton.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "odoo/services/dataset/OdooDatasetDefaultGet.h"
#include "odoo/services/dataset/OdooDatasetDelete.h"
#include "odoo/services/dataset/OdooDatasetExecWorkflow.h"
#include "odoo/services/dataset/OdooDatasetNameGet.h"
#include "odoo/services/dataset/OdooDatasetOnChange.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using testsupport::ErpFixture;

namespace {

// Save, create, default_get and on_change are expected here on 7.0 and 8.0 only; call_kw itself
// uses this route on 6.1 as well.
constexpr const char* kCallKw = "/web/dataset/call_kw";

// Wraps the text in brackets because a JSON document is parsed from an array or object, then takes
// the first element: "26" is parsed as [26] and gives 26. Malformed text gives an undefined value,
// which matches no real result.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// Counts the outcome events of a service and notes the status at each.
struct Outcome
{
    // A reply of false still counts as a result; only a fault counts as an error.
    int results = 0;
    int errors = 0;
    // Read inside the signal handler, so it can differ from status() after the call: on a fault it
    // holds the bare fault text, while the final status has "Error:" in front.
    QString statusAtEvent;
    // Both handlers write through this, so an Outcome must keep its address while the service can
    // still emit. Create it before the call that is to be counted.
    explicit Outcome(OdooService* s)
    {
        QObject::connect(s, &OdooService::oeResult, [this, s] { ++results; statusAtEvent = s->status(); });
        QObject::connect(s, &OdooService::oeError, [this, s] { ++errors; statusAtEvent = s->status(); });
    }
};

// Callers wrap this in QVERIFY, which leaves the test on false, so nothing is compared while a
// call is still running.
bool finished(OdooService& s)
{
    return testsupport::waitIdle(s);
}

// Completes the expected parameters for the fixture's version. Tests compare the whole object, so
// a session_id that is missing on 6.1 or 7.0, or present on 8.0, fails the comparison. The object
// is taken by value and the caller's copy stays as it was.
QJsonObject withSessionId(QJsonObject params, ErpFixture& erp)
{
    if (erp.version() != "8.0")
        params.insert("session_id", erp.session()->session_id());
    return params;
}

// Separates the 6.1 request shape from the one shared by 7.0 and 8.0. It can't be used for
// session_id, where 7.0 goes with 6.1 instead.
bool old61(ErpFixture& erp)
{
    return erp.version() == "6.1";
}

// Builds a fault reply whose id is fixed at "r237". Services that send another id, such as
// call_button with "r1335", are still expected to report the fault.
FakeHttpReply errorReply(FakeOdooServer& server)
{
    return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "r237"},
                                           {"error", server.errorObject(FakeFault::exceptOsv("Error!", "Refused"))}});
}

} // namespace

// Each private slot is run by Qt Test as a test, and a slot with the suffix _data supplies rows to
// the slot of the same name. Every test builds its own fixture, which the expected record ids
// depend on: both create and failedCreate count on 26 for the first new partner.
class TestWrites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Supplies the "version" column that save() fetches; save() then runs once per row, with a new
    // fixture each time.
    void save_data() { testsupport::addVersionRows(); }
    void save()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        // A fixture that failed to set up ends the row here with its own message, before the
        // session or the store is used.
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetSave saver;
        Outcome outcome(&saver);
        const QJsonObject data{{"city", "Namur"}};
        saver.save("res.partner", 4, data);
        // Checked before waiting: status and model are set within save() itself, while the reply
        // is still outstanding.
        QCOMPARE(saver.status(), QString("Saving..."));
        QCOMPARE(saver.model(), QString("res.partner"));
        QVERIFY(finished(saver));
        QCOMPARE(outcome.results, 1);
        QCOMPARE(saver.status(), QString("Saved"));
        // Looks in the server's store, so the test shows that the write took effect and not merely
        // that the service said "Saved".
        QCOMPARE(erp.server().store().record("res.partner", 4).value("city"), QJsonValue("Namur"));
        // Every version's reply takes the 6.1 form.
        QCOMPARE(saver.lastResultObject().toObject().value("result"), json(R"({"result":true})"));

        const QJsonObject sessionContext = erp.session()->context().toObject();
        if (old61(erp)) {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/save");
            QCOMPARE(sent.id, QJsonValue("r237"));
            // On 6.1 the id and the data travel as separate named parameters, and no context is
            // sent.
            QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"data", data}, {"id", 4}}, erp));
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest(kCallKw);
            QCOMPARE(sent.id, QJsonValue("r237"));
            // Later versions pass positional arguments with the id in a list, so saving record 4
            // gives args [[4], {"city": "Namur"}], and the session's context goes in kwargs.
            QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"method", "write"},
                                                 {"args", QJsonArray{QJsonArray{4}, data}},
                                                 {"kwargs", QJsonObject{{"context", sessionContext}}}}, erp));
        }

        // A write that says false.
        erp.server().registerMethod("res.partner", "write", [](FakeCall&) { return QJsonValue(false); });
        // The same service is used again, so the count goes from 1 to 2. A false reply arrives as
        // a result and not as an error; the status text is what tells it from a successful save.
        saver.save("res.partner", 4, data);
        QVERIFY(finished(saver));
        QCOMPARE(outcome.results, 2);
        QCOMPARE(saver.status(), QString("Oops, we have a problem..."));
    }

    void saveError_data() { testsupport::addVersionRows(); }
    void saveError()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // The throw makes the server answer with a fault, so the service takes its error path.
        erp.server().registerMethod("res.partner", "write", [](FakeCall&) -> QJsonValue {
            throw FakeFault::exceptOsv("Error!", "Refused");
        });
        OdooDatasetSave saver;
        Outcome outcome(&saver);
        saver.save("res.partner", 4, QJsonObject{{"city", "X"}});
        QVERIFY(finished(saver));
        // 8.0 shows title and message on adjoining lines. 6.1 and 7.0 put "warning -- " in front
        // and a blank line between the two.
        const QString shown = version == "8.0" ? "Error!\nRefused" : "warning -- Error!\n\nRefused";
        QCOMPARE(outcome.errors, 1);
        QCOMPARE(outcome.results, 0);
        QCOMPARE(outcome.statusAtEvent, shown);
        // "Error:" is added after oeError has been emitted, so on 8.0 the text goes from
        // "Error!\nRefused" to "Error:Error!\nRefused".
        QCOMPARE(saver.status(), "Error:" + shown);
    }

    void aWriteIsNotSentWhileBusy()
    {
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Holds back the first reply so that the second save is certain to meet a busy service.
        erp.server().setReplyDelay(kCallKw, 200);
        OdooDatasetSave saver;
        Outcome outcome(&saver);
        saver.save("res.partner", 4, QJsonObject{{"city", "A"}});
        // This call is dropped, not queued: record 5 must keep its city, and no second request may
        // follow.
        saver.save("res.partner", 5, QJsonObject{{"city", "B"}});
        QVERIFY(finished(saver));
        // Waits longer than the reply delay after the service is idle. Without this, a queued save
        // that had not left yet would also give a request count of 1.
        QTest::qWait(300);
        QCOMPARE(erp.server().requests(kCallKw).size(), 1);
        QCOMPARE(outcome.results, 1);
        QCOMPARE(erp.server().store().record("res.partner", 5).value("city"), QJsonValue("Brussels"));
        // The same save goes through once the service is idle, which shows that only the pending
        // call had held it back.
        saver.save("res.partner", 5, QJsonObject{{"city", "B"}});
        QVERIFY(finished(saver));
        QCOMPARE(erp.server().store().record("res.partner", 5).value("city"), QJsonValue("B"));
    }

    void create_data() { testsupport::addVersionRows(); }
    void create()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Taken before the create, to build the expected context and to prove afterwards that the
        // session's own one did not change.
        const QJsonObject sessionContext = erp.session()->context().toObject();
        OdooDatasetCreate creator;
        Outcome outcome(&creator);
        // The third argument is extra context for this one call, kept apart from the record's
        // values.
        creator.create("res.partner", QJsonObject{{"name", "New"}}, QJsonObject{{"default_city", "Gent"}});
        QCOMPARE(creator.status(), QString("Saving..."));
        QVERIFY(finished(creator));
        QCOMPARE(outcome.results, 1);
        QCOMPARE(creator.status(), QString("Saved"));
        // The first record created in a fresh fixture gets id 26; the second create below gets 27.
        QCOMPARE(creator.lastCreatedID(), 26u);
        QCOMPARE(erp.server().store().record("res.partner", 26).value("name"), QJsonValue("New"));
        QCOMPARE(creator.lastResultObject().toObject().value("result"), json(R"({"result":26})"));

        // Expected context: every key of the session's context plus the caller's default_city.
        QJsonObject merged = sessionContext;
        merged.insert("default_city", "Gent");
        const QString route = old61(erp) ? "/web/dataset/create" : kCallKw;
        const FakeRequestLogEntry sent = erp.lastRequest(route);
        QCOMPARE(sent.id, QJsonValue("r237"));
        if (old61(erp)) {
            // 6.1 takes the merged context as a top-level parameter beside the data.
            QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"data", QJsonObject{{"name", "New"}}},
                                                 {"context", merged}}, erp));
        } else {
            // Here the values are the single positional argument, not wrapped in a further list,
            // and the merged context moves into kwargs.
            QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"method", "create"},
                                                 {"args", QJsonArray{QJsonObject{{"name", "New"}}}},
                                                 {"kwargs", QJsonObject{{"context", merged}}}}, erp));
        }
        // The session's own context is untouched, and a later create sends it alone.
        QCOMPARE(erp.session()->context().toObject(), sessionContext);
        // No extra context this time, so a default_city left over from the first call would show
        // up in the comparison below.
        creator.create("res.partner", QJsonObject{{"name", "Other"}});
        QVERIFY(finished(creator));
        const QJsonObject later = erp.lastParams(route);
        const QJsonValue sentContext = old61(erp) ? later.value("context") : later.value("kwargs").toObject().value("context");
        QCOMPARE(sentContext, QJsonValue(sessionContext));
        QCOMPARE(creator.lastCreatedID(), 27u);
    }

    // A failed create never shows the previous record's id.
    void failedCreate_data()
    {
        // Has its own columns in place of addVersionRows, since each of the three versions is run
        // with a fault and with a false reply: six rows, from "6.1 error" to "8.0 false".
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("errorReply");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s error", v) << QString(v) << true;
            QTest::addRow("%s false", v) << QString(v) << false;
        }
    }
    void failedCreate()
    {
        QFETCH(QString, version);
        QFETCH(bool, errorReply);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetCreate creator;
        // A successful create comes first so that lastCreatedID() is 26. Starting from a new
        // service, a later 0 would prove nothing about the id being cleared.
        creator.create("res.partner", QJsonObject{{"name", "First"}});
        QVERIFY(finished(creator));
        QCOMPARE(creator.lastCreatedID(), 26u);
        // Registered only now, because the first create needs the server's normal behaviour.
        erp.server().registerMethod("res.partner", "create", [errorReply](FakeCall&) -> QJsonValue {
            if (errorReply)
                throw FakeFault::exceptOsv("Error!", "Refused");
            return false;
        });
        // Connected after the first create, so the counts below cover the second one alone.
        Outcome outcome(&creator);
        creator.create("res.partner", QJsonObject{{"name", "Second"}});
        QVERIFY(finished(creator));
        // 0 stands for no created record, after a fault and after a false reply alike.
        QCOMPARE(creator.lastCreatedID(), 0u);
        QCOMPARE(outcome.errors, errorReply ? 1 : 0);
        QCOMPARE(outcome.results, errorReply ? 0 : 1);
        // A false reply to create leaves the status empty, unlike save and unlink, which show a
        // problem text.
        if (!errorReply)
            QCOMPARE(creator.status(), QString());
    }

    void unlink_data() { testsupport::addVersionRows(); }
    void unlink()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetDelete remover;
        Outcome outcome(&remover);
        remover.unlink("res.partner", 25);
        QCOMPARE(remover.status(), QString("Removing..."));
        QVERIFY(finished(remover));
        QCOMPARE(remover.status(), QString("Removed"));
        QCOMPARE(outcome.results, 1);
        QVERIFY(!erp.server().store().exists("res.partner", 25));
        // unlink uses this route on every version, with the id in a list inside args and no
        // context.
        const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call");
        QCOMPARE(sent.id, QJsonValue("r237"));
        QCOMPARE(sent.jsonMethod, QString("call"));
        QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"method", "unlink"},
                                             {"args", QJsonArray{QJsonArray{25}}}}, erp));

        // With this handler in place record 24 gets a plain false, which again counts as a result
        // and shows only in the status.
        erp.server().registerMethod("res.partner", "unlink", [](FakeCall&) { return QJsonValue(false); });
        remover.unlink("res.partner", 24);
        QVERIFY(finished(remover));
        QCOMPARE(remover.status(), QString("Oops, we have a problem..."));
        QCOMPARE(outcome.results, 2);
    }

    void callButton_data() { testsupport::addVersionRows(); }
    void callButton()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonObject seenContext;
        erp.server().registerMethod("sale.order", "action_wizard", [&](FakeCall& call) -> QJsonValue {
            // Index 0 holds the record ids. When the call carries ids only, as in the last case of
            // this test, at(1) is undefined and toObject() turns it into an empty object.
            seenContext = call.args.at(1).toObject(); // the method's context argument
            return QJsonObject{{"type", "ir.actions.act_window"}, {"res_model", "res.partner"}, {"view_mode", "form"},
                               {"target", "new"}};
        });
        OdooDatasetCallButton button;
        Outcome outcome(&button);
        // Of these three keys the service passes on active_id and active_model; search_default_x
        // is there to show that other keys are left out.
        button.callButton("sale.order", "action_wizard", 2,
                          QJsonObject{{"active_id", 7}, {"active_model", "sale.order"}, {"search_default_x", 1}});
        QCOMPARE(button.status(), QString("Loading..."));
        QCOMPARE(button.oeID(), 2u);
        QVERIFY(finished(button));
        QCOMPARE(outcome.results, 1);
        QCOMPARE(button.status(), QString());

        const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call_button");
        QCOMPARE(sent.id, QJsonValue("r1335"));
        QJsonObject sentContext;
        if (old61(erp)) {
            // 6.1 gets the compound context unevaluated and resolves it on the server.
            sentContext = OdooCompoundContext(7, "sale.order").toJson();
        } else {
            // 7.0 refuses compound contexts: the evaluated one goes instead.
            sentContext = erp.session()->context().toObject();
            // The record's keys are laid over the session's context, and active_ids repeats
            // active_id as a list: 7 gives [7].
            sentContext.insert("active_id", 7);
            sentContext.insert("active_ids", QJsonArray{7});
            sentContext.insert("active_model", "sale.order");
        }
        // context_id is the position of the context within args: in [[2], context] the ids are at
        // 0 and the context at 1.
        QCOMPARE(sent.params, withSessionId({{"model", "sale.order"}, {"method", "action_wizard"}, {"domain_id", QJsonValue::Null},
                                             {"context_id", 1}, {"args", QJsonArray{QJsonArray{2}, sentContext}}}, erp));
        // The method got the record's context on every version (6.1 evaluates
        // the compound one); nothing else of the caller's context.
        QCOMPARE(seenContext.value("active_id"), QJsonValue(7));
        QCOMPARE(seenContext.value("active_model"), QJsonValue("sale.order"));
        QVERIFY(!seenContext.contains("search_default_x"));
        // The action is the "result" member of the reply's "result" on every version.
        const QJsonValue action = jsonv::get(jsonv::get(button.lastResultObject(), "result"), "result");
        QCOMPARE(jsonv::get(action, "res_model"), QJsonValue("res.partner"));

        // Without active_model only the ids go.
        button.callButton("sale.order", "action_wizard", 2, QJsonObject{{"active_id", 7}});
        QVERIFY(finished(button));
        QCOMPARE(erp.lastParams("/web/dataset/call_button").value("args"), QJsonValue(QJsonArray{QJsonArray{2}}));
        QCOMPARE(outcome.results, 2);
    }

    void buttonWithoutAnAction()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        erp.server().registerMethod("sale.order", "action_done", [](FakeCall&) { return QJsonValue(true); });
        OdooDatasetCallButton button;
        Outcome outcome(&button);
        button.callButton("sale.order", "action_done", 2);
        QVERIFY(finished(button));
        QCOMPARE(outcome.results, 1);
        // The method returned true, yet the inner "result" is false: a return value that is not an
        // action is not handed on, so a caller must expect false here as well as an object.
        QCOMPARE(jsonv::get(jsonv::get(button.lastResultObject(), "result"), "result"), QJsonValue(false));
    }

    void execWorkflow_data() { testsupport::addVersionRows(); }
    void execWorkflow()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QList<int> signalled;
        erp.server().registerWorkflowSignal("sale.order", "order_confirm", [&](FakeCall& call) -> QJsonValue {
            // The request names the record as the plain number 3, and the handler sees it as the
            // list [3].
            signalled = call.ids();
            return true;
        });
        OdooDatasetExecWorkflow workflow;
        Outcome outcome(&workflow);
        workflow.exec_workflow("sale.order", "order_confirm", 3);
        // Signal and id can be read as soon as the call is made, before any reply.
        QCOMPARE(workflow.signal(), QString("order_confirm"));
        QCOMPARE(workflow.oeID(), 3u);
        QVERIFY(finished(workflow));
        QCOMPARE(outcome.results, 1);
        QCOMPARE(signalled, QList<int>{3});
        const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/exec_workflow");
        QCOMPARE(sent.id, QJsonValue("r401"));
        QCOMPARE(sent.params, withSessionId({{"model", "sale.order"}, {"signal", "order_confirm"}, {"id", 3}}, erp));
        // The outer "result" is itself an object with a "result" member, so the answer to the
        // signal lies two levels down.
        QCOMPARE(jsonv::get(workflow.lastResultObject(), "result"), json(R"({"result":true})"));
    }

    void defaultGet_data() { testsupport::addVersionRows(); }
    void defaultGet()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetDefaultGet defaults;
        defaults.default_get("res.partner", QJsonArray{"state", "customer", "city"});
        QCOMPARE(defaults.status(), QString("Loading data..."));
        QVERIFY(finished(defaults));
        // The reply is one object of default values, which the service exposes as a list with a
        // single record.
        QCOMPARE(defaults.records().size(), 1);
        const QJsonObject values = defaults.records().first().toObject();
        QCOMPARE(values.value("state"), QJsonValue("draft"));
        QCOMPARE(values.value("customer"), QJsonValue(true));
        // Holds the fields that were asked for, in their order, whether or not the server had a
        // default for each.
        QCOMPARE(defaults.fields(), (QJsonArray{"state", "customer", "city"}));
        if (old61(erp)) {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/default_get");
            QCOMPARE(sent.id, QJsonValue("r602"));
            // With no context given, 6.1 sends null, while later versions send the session's
            // context in kwargs.
            QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"fields", QJsonArray{"state", "customer", "city"}},
                                                 {"context", QJsonValue::Null}}, erp));
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest(kCallKw);
            QCOMPARE(sent.id, QJsonValue("r602"));
            QCOMPARE(sent.params.value("method"), QJsonValue("default_get"));
            // The list of names is one positional argument, hence the second pair of brackets.
            QCOMPARE(sent.params.value("args"), QJsonValue(QJsonArray{QJsonArray{"state", "customer", "city"}}));
            QCOMPARE(sent.params.value("kwargs").toObject().value("context"), QJsonValue(erp.session()->context()));
        }

        // A context default wins, on every version.
        defaults.default_get("res.partner", QJsonArray{"city"}, QJsonObject{{"default_city", "Gent"}});
        QVERIFY(finished(defaults));
        // The key default_city sets the default for the field city.
        QCOMPARE(defaults.records().first().toObject().value("city"), QJsonValue("Gent"));
    }

    void nameGet_data() { testsupport::addVersionRows(); }
    void nameGet()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetNameGet names;
        names.name_get("res.partner", 3, 1);
        QCOMPARE(names.status(), QString("Loading..."));
        QVERIFY(finished(names));
        // The answer is a list of id and name pairs, so even one record comes back nested two
        // lists deep.
        QCOMPARE(jsonv::get(names.lastResultObject(), "result"), json(R"([[3,"Partner 03"]])"));
        const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call");
        QCOMPARE(sent.id, QJsonValue("r426"));
        // 6.1 merges the session's context into the argument at context_id;
        // 7.0 and 8.0 take the user's as sent.
        const QJsonValue context = version == "6.1" ? QJsonValue(QJsonObject()) : erp.session()->context();
        // domain_id is 0 here, where call_button sends null. context_id 1 again points at the
        // context behind the id list.
        QCOMPARE(sent.params, withSessionId({{"model", "res.partner"}, {"method", "name_get"}, {"domain_id", 0},
                                             {"context_id", 1}, {"args", QJsonArray{QJsonArray{3}, context}}}, erp));
    }

    void onChange_data() { testsupport::addVersionRows(); }
    void onChange()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        QJsonArray seenArgs;
        erp.server().registerMethod("sale.order", "onchange_partner_id", [&](FakeCall& call) -> QJsonValue {
            seenArgs = call.args;
            return QJsonObject{{"value", QJsonObject{{"note", "from partner"}}}};
        });
        OdooDatasetOnChange onchange;
        const QJsonObject compound = OdooCompoundContext(2, "sale.order").toJson();
        // The record id goes in front as a list, so these three arguments become four: [[2], 3,
        // "x", context].
        onchange.on_change("sale.order", "onchange_partner_id", 2, QJsonArray{3, "x", compound});
        QVERIFY(finished(onchange));
        QCOMPARE(jsonv::get(jsonv::get(jsonv::get(onchange.lastResultObject(), "result"), "value"), "note"),
                 QJsonValue("from partner"));
        const QString route = old61(erp) ? "/web/dataset/onchange" : kCallKw;
        const FakeRequestLogEntry sent = erp.lastRequest(route);
        QCOMPARE(sent.id, QJsonValue("r451"));
        const QJsonArray args = sent.params.value("args").toArray();
        QCOMPARE(args.size(), 4);
        QCOMPARE(args.at(0), QJsonValue(QJsonArray{2}));
        QCOMPARE(args.at(1), QJsonValue(3));
        QCOMPARE(args.at(2), QJsonValue("x"));
        if (old61(erp)) {
            QCOMPARE(args.at(3), QJsonValue(compound));
            QVERIFY(!sent.params.contains("kwargs"));
        } else {
            // For 7.0 and 8.0 the compound context is evaluated before sending: the result is a
            // plain object with the session's lang and the record's active_id of 2.
            QVERIFY(!OdooCompoundContext::isCompound(args.at(3)));
            QCOMPARE(args.at(3).toObject().value("active_id"), QJsonValue(2));
            QCOMPARE(args.at(3).toObject().value("lang"), QJsonValue("fr_FR"));
            // kwargs is sent but stays empty, because the context already travels as the last
            // positional argument.
            QCOMPARE(sent.params.value("kwargs"), QJsonValue(QJsonObject()));
        }
        // The method got the record's context on every version.
        QCOMPARE(jsonv::get(seenArgs.last(), "active_model"), QJsonValue("sale.order"));
        // The parameters are checked one by one in this test, so the session_id rule needs a check
        // of its own.
        QCOMPARE(sent.params.contains("session_id"), version != "8.0");
    }

    void callKw_data() { testsupport::addVersionRows(); }
    void callKw()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Returns the ids and language it was given, so the reply shows what reached the method.
        erp.server().registerMethod("sale.order", "do_transfer", [](FakeCall& call) -> QJsonValue {
            return QJsonObject{{"ids", call.args.at(0)}, {"lang", call.context.value("lang")}};
        });
        OdooDatasetCallKw call;
        Outcome outcome(&call);
        // Records the order of the two signals: result comes before oeResult, and listeners to
        // either may depend on that.
        QStringList order;
        connect(&call, &OdooService::result, [&] { order << "result"; });
        connect(&call, &OdooService::oeResult, [&] { order << "oeResult"; });
        // The given context is sent as it is. Unlike create, nothing from the session is merged
        // in, so the expected kwargs hold lang "nl_NL" and no other key.
        call.call_kw("sale.order", "do_transfer", QJsonArray{QJsonArray{1, 2}}, QJsonObject{{"lang", "nl_NL"}});
        QCOMPARE(call.status(), QString("Loading..."));
        QVERIFY(finished(call));
        QCOMPARE(order, (QStringList{"result", "oeResult"}));
        QCOMPARE(call.status(), QString());
        QCOMPARE(jsonv::get(call.lastResultObject(), "result"), json(R"({"ids":[1,2],"lang":"nl_NL"})"));
        const FakeRequestLogEntry sent = erp.lastRequest(kCallKw);
        QCOMPARE(sent.id, QJsonValue("r1335"));
        QCOMPARE(sent.params, withSessionId({{"model", "sale.order"}, {"method", "do_transfer"},
                                             {"args", QJsonArray{QJsonArray{1, 2}}},
                                             {"kwargs", QJsonObject{{"context", QJsonObject{{"lang", "nl_NL"}}}}}}, erp));
    }

    void errorStatusOfTheFamily()
    {
        // Each member sets the fault text before oeError, "Error:" after.
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        FakeOdooServer& server = erp.server();
        // Answers every route with the fault, so the method and signal named "x" need not exist.
        // It is set after the fixture is built, which leaves the fixture's own setup to the normal
        // replies.
        server.setRouteHandler("*", [&server](const FakeHttpRequest&) { return errorReply(server); });
        const QString shown = "warning -- Error!\n\nRefused";
        OdooDatasetDelete remover;
        OdooDatasetCallButton button;
        OdooDatasetExecWorkflow workflow;
        OdooDatasetDefaultGet defaults;
        // Gives the service a record beforehand, to show at the end that a failed load does not
        // clear what was loaded earlier.
        defaults.setRecords(QJsonArray{QJsonObject{{"kept", 1}}});
        OdooDatasetNameGet names;
        OdooDatasetOnChange onchange;
        OdooDatasetCallKw call;
        QList<OdooService*> services{&remover, &button, &workflow, &defaults, &names, &onchange, &call};
        // Shared pointers keep each Outcome at a fixed address while the list grows; the signal
        // handlers hold that address. The index pairs an outcome with its service.
        QList<std::shared_ptr<Outcome>> outcomes;
        for (OdooService* s : services)
            outcomes << std::make_shared<Outcome>(s);
        // All seven calls start before the first wait. Being busy applies to one service object,
        // so they do not hold each other up.
        remover.unlink("res.partner", 1);
        button.callButton("sale.order", "x", 1);
        workflow.exec_workflow("sale.order", "x", 1);
        defaults.default_get("res.partner", QJsonArray{"name"});
        names.name_get("res.partner", 1, 1);
        onchange.on_change("res.partner", "x", 1, QJsonArray());
        call.call_kw("res.partner", "x", QJsonArray(), QJsonObject());
        // A service may already be idle when its turn comes, so the checks use the counts and text
        // its Outcome stored rather than waiting for a new signal.
        for (int i = 0; i < services.size(); ++i) {
            QVERIFY(finished(*services[i]));
            QCOMPARE(outcomes[i]->errors, 1);
            QCOMPARE(outcomes[i]->statusAtEvent, shown);
            QCOMPARE(services[i]->status(), "Error:" + shown);
        }
        QCOMPARE(defaults.records(), (QJsonArray{QJsonObject{{"kept", 1}}}));
    }
};

// Supplies main(). The moc include after it is needed because a Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
