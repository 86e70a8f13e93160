// The demo data set: loaded in each server version it must be coherent (views name
// real fields, relations point at records, menus and bindings resolve, reports agree
// with the documents) and every button and on_change its views name must run.
#include "DemoHandlers.h"
#include "FakeFault.h"
#include "FakeOdooServer.h"
#include "FakePyLiteral.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

using Obj = QJsonObject;
using Arr = QJsonArray;

// Brings both forms of a many2one value down to the id: a bare number, or an array whose first
// element is the id, so [30, "a name"] gives 30. False, null, a missing value and an empty array
// give 0, which the callers read as "not set".
int m2oId(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toInt();
    if (v.isArray() && !v.toArray().isEmpty())
        return v.toArray().at(0).toInt();
    return 0;
}

// QJsonDocument takes only an array or an object at the top, while the case table also holds
// scalars such as true. The brackets make any value parseable and at(0) takes it out again. Text
// that does not parse gives Undefined, which toArray() and toObject() then turn into an empty
// value without a word.
QJsonValue parseJson(const QByteArray& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]");
    return doc.array().at(0);
}

// Makes a new server with its own store on each call, so a test may change records without
// touching another test. A failed load is only logged and the server is returned all the same, so
// callers dereference the pointer unchecked and the reason stands in the log when their checks
// fail.
std::unique_ptr<FakeOdooServer> loadDemo(FakeVersion v)
{
    auto server = std::make_unique<FakeOdooServer>(v);
    QString error;
    if (!server->loadDemo(&error))
        qWarning() << "loading the demo failed:" << error;
    return server;
}

// Feeds the tests that run once for each version. The column name and type must match QFETCH(int,
// version); the tests cast the number back with FakeVersion(version).
void addVersionRows()
{
    QTest::addColumn<int>("version");
    QTest::newRow("6.1") << int(FakeVersion::V61);
    QTest::newRow("7.0") << int(FakeVersion::V70);
    QTest::newRow("8.0") << int(FakeVersion::V80);
}

// A button or on_change named by a view: where it is and what it calls.
struct ViewCall
{
    QString model;
    QString method;
    // True for a workflow signal, sent with exec_workflow; false for a method, called with
    // call_kw. It is part of the identity, so a signal and a method of the same name on one model
    // are two calls, and a handler case for one does not cover the other.
    bool signal = false;
    bool operator==(const ViewCall& o) const { return model == o.model && method == o.method && signal == o.signal; }
};
// QSet finds this by argument-dependent lookup, so it has to stay in the namespace of ViewCall. It
// must hash no member that operator== ignores, or equal calls could land in different buckets.
size_t qHash(const ViewCall& c, size_t seed = 0)
{
    return qHashMulti(seed, c.model, c.method, c.signal);
}

// Walks one arch: every <field> must be a field of the model it stands in (x2many
// sub-views stand in the relation), every on_change must pass fields of its model,
// parent.<field> of the parent model, literals or context, and button states must be
// states of the model. Collects the calls the arch names and its fields.
struct ArchCheck
{
    // Only a reference: the server that owns the store has to outlive the check. The tests fill
    // this struct as an aggregate, {store, {}, {}, {}, {}}, so the order and number of the members
    // matter to them.
    const FakeModelStore& store;
    // Grows over all check() calls on one object. Nothing stops at the first finding, so a test
    // that joins the list shows the whole damage in one run.
    QStringList problems;
    QSet<ViewCall> calls;
    QSet<QString> fields;  // "model.field" of every field element
    // Ids of the actions that buttons of type "action" open. The menu test uses them to tell which
    // actions can be reached.
    QSet<int> actionButtons;

    // Keeps two stacks while it reads. The one called stack has an entry for each open element;
    // models holds the models in force, and its last entry is the one that fields are looked up
    // in. In a sale.order form, models starts as [sale.order]; a one2many field to sale.order.line
    // adds that model, the fields inside it are checked there, and the end of the field element
    // takes it off again.
    void check(const QString& where, const QString& arch, const QString& model, const QString& type)
    {
        QXmlStreamReader xml(arch);
        // x2many marks the levels that added a model, so that only their end removes one.
        struct Level { QString model; QString element; bool x2many; };
        QList<Level> stack;
        QStringList models{model};
        bool root = true;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement()) {
                if (!stack.isEmpty()) {
                    // Pops exactly what the matching start element pushed. Without the flag, the
                    // end of a plain field or group would drop the model of the view that
                    // surrounds it, and the next fields would be looked up in the wrong one.
                    if (stack.last().x2many)
                        models.removeLast();
                    stack.removeLast();
                }
                continue;
            }
            if (!xml.isStartElement())
                continue;
            // This is the local name, without a namespace prefix.
            const QString tag = xml.name().toString();
            const auto attrs = xml.attributes();
            // Only the first start element is compared: a view stored as "tree" must have <tree>
            // at its root, while a <tree> nested in a form is fine.
            if (root && tag != type)
                problems << QStringLiteral("%1: root <%2> in a %3 view").arg(where, tag, type);
            root = false;
            const QString current = models.last();
            // May be null, for instance inside a relation that names an unknown model. The uses
            // below allow for that.
            const FakeModel* m = store.model(current);
            bool pushModel = false;
            if (tag == QLatin1String("field")) {
                const QString name = attrs.value(QStringLiteral("name")).toString();
                // An unknown model and an unknown field both end as an empty descriptor, so one
                // test covers the two.
                const QJsonObject descriptor = m ? m->fields.value(name).toObject() : QJsonObject();
                if (descriptor.isEmpty())
                    problems << QStringLiteral("%1: %2 has no field %3").arg(where, current, name);
                // Recorded whether or not the model has the field, and under the model in force,
                // so the same field name in a sub-view counts separately.
                fields.insert(current + QLatin1Char('.') + name);
                const QString ftype = descriptor.value(QStringLiteral("type")).toString();
                // The relation is pushed even when the field has no sub-view in the arch.
                // QXmlStreamReader reports an end element for <field/> too, so the push is undone
                // at once in that case.
                if (ftype == QLatin1String("one2many") || ftype == QLatin1String("many2many")) {
                    models << descriptor.value(QStringLiteral("relation")).toString();
                    pushModel = true;
                }
                const QString onChange = attrs.value(QStringLiteral("on_change")).toString();
                // For a plain field in a sub-view the parent is the entry below the top of models.
                // In the outer view there is only one entry, and the empty name is passed instead.
                if (!onChange.isEmpty())
                    checkOnChange(where, onChange, current, models.size() > 1 ? models.at(models.size() - 2) : QString());
            } else if (tag == QLatin1String("button")) {
                const QString name = attrs.value(QStringLiteral("name")).toString();
                const QString btype = attrs.value(QStringLiteral("type")).toString();
                // A button with a special attribute adds nothing: it is neither an action to look
                // up nor a call that needs a handler case.
                if (attrs.hasAttribute(QStringLiteral("special"))) {
                } else if (btype == QLatin1String("action")) {
                    bool ok = false;
                    // An action button carries the action's id as text in its name. toInt() gives
                    // 0 for anything else, so ok has to be looked at as well.
                    const int id = name.toInt(&ok);
                    if (!ok || store.action(id).isEmpty())
                        problems << QStringLiteral("%1: action button names no action (%2)").arg(where, name);
                    actionButtons.insert(id);
                } else {
                    // A button with no type counts as a workflow button. So name="order_confirm"
                    // without a type is recorded as the signal order_confirm, and the same name
                    // with type="object" as a method.
                    calls.insert({current, name, btype.isEmpty() || btype == QLatin1String("workflow")});
                }
                const QString states = attrs.value(QStringLiteral("states")).toString();
                // Skipped when the model is unknown, as there are no states to compare with.
                if (!states.isEmpty() && m) {
                    QSet<QString> known;
                    // The selection of the state field is a list of arrays whose first element is
                    // the key. A model without a state field leaves known empty, so each state the
                    // button names is reported.
                    for (const QJsonValue& s : m->fields.value(QStringLiteral("state")).toObject().value(QStringLiteral("selection")).toArray())
                        known.insert(s.toArray().at(0).toString());
                    // The attribute is a comma-separated list such as "draft,sent"; blanks around
                    // a name do not matter.
                    for (const QString& s : states.split(QLatin1Char(',')))
                        if (!known.contains(s.trimmed()))
                            problems << QStringLiteral("%1: button %2 names the state %3 that %4 lacks").arg(where, name, s, current);
                }
            }
            // Done for each start element, whatever its tag, because each end element takes one
            // level off.
            stack.append({current, tag, pushModel});
        }
        // atEnd() is also true after a parse error, so a broken arch leaves the loop quietly and
        // has to be reported here. What was collected before the break stays in the sets.
        if (xml.hasError())
            problems << QStringLiteral("%1: %2 at line %3").arg(where, xml.errorString()).arg(xml.lineNumber());
    }

    // Takes the text of an on_change attribute apart and checks its arguments.
    // "onchange_partner_id(partner_id, context)" records the method onchange_partner_id, looks
    // partner_id up in the model and lets context pass. An argument parent.partner_id is looked up
    // in the parent model instead.
    void checkOnChange(const QString& where, const QString& call, const QString& model, const QString& parent)
    {
        // Static, so the pattern is compiled once for all views. The first group takes word
        // characters only; the second is greedy and runs to the last closing bracket.
        static const QRegularExpression re(QStringLiteral("^\\s*(\\w+)\\((.*)\\)\\s*$"));
        const auto match = re.match(call);
        if (!match.hasMatch()) {
            problems << QStringLiteral("%1: on_change %2 is no call").arg(where, call);
            return;
        }
        // Recorded before the arguments are judged, so a call with a bad argument still needs its
        // handler case.
        calls.insert({model, match.captured(1), false});
        // The split is at each comma, so the arguments are expected to be names and plain
        // literals, not lists or nested calls. Skipping empty parts lets "method()" pass with no
        // arguments. The loop variable is a copy because it is trimmed and shortened below.
        for (QString a : match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            a = a.trimmed();
            if (a == QLatin1String("False") || a == QLatin1String("True") || a == QLatin1String("context")
                || a.startsWith(QLatin1Char('\'')) || a.at(0).isDigit())
                continue;
            QString target = model;
            if (a.startsWith(QLatin1String("parent."))) {
                target = parent;
                // 7 is the length of "parent.", so parent.partner_id becomes partner_id.
                a = a.mid(7);
            }
            const FakeModel* m = store.model(target);
            if (!m || !m->fields.contains(a))
                problems << QStringLiteral("%1: on_change %2 passes %3, no field of %4").arg(where, call, a, target);
        }
    }
};

// JSON-RPC over HTTP to an in-process server, signed in as the demo user.
class Rpc
{
public:
    // Keeps only a reference. The tests call listen() before they send anything, as each request
    // is built on the server's base URL.
    Rpc(FakeOdooServer& server) : m_server(server) {}

    // Sends one request, waits for it and returns the whole reply object, with "result" or "error"
    // still inside. A body that is no JSON object gives an empty object, which unwrap() turns into
    // an undefined value with no error text.
    QJsonObject post(const QString& route, QJsonObject params)
    {
        // 6.1 and 7.0 are sent the session id inside the parameters, 8.0 is not. Before signIn()
        // the id is empty and left out, so the sign-in request itself goes without one.
        if (m_server.version() != FakeVersion::V80 && !m_sessionId.isEmpty())
            params.insert(QStringLiteral("session_id"), m_sessionId);
        const Obj body{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("call")},
                       {QStringLiteral("params"), params}, {QStringLiteral("id"), ++m_id}};
        // resolved() replaces the path of the base URL with the route, since the routes start with
        // a slash.
        QNetworkRequest request(m_server.baseUrl().resolved(QUrl(route)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(m_nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // isFinished() is asked first because the spy sees only signals sent after it was made;
        // for a reply already finished, wait() would sit out the full 15 seconds. wait() runs the
        // event loop, which the network access needs to make progress. A timeout becomes an
        // "error" member, so callers see it as any other failed call.
        if (!reply->isFinished() && !finished.wait(15000))
            return Obj{{QStringLiteral("error"), QStringLiteral("no reply")}};
        return QJsonDocument::fromJson(reply->readAll()).object();
    }

    // Has to run before the other calls, as it stores the session id that post() adds for 6.1 and
    // 7.0. It succeeds only for uid 1, the same uid that withUser() puts into the contexts; a
    // failed call gives uid 0 and so false.
    bool signIn()
    {
        const Obj r = post(QStringLiteral("/web/session/authenticate"),
                           Obj{{QStringLiteral("db"), QStringLiteral("demo")}, {QStringLiteral("login"), QStringLiteral("demo")},
                               {QStringLiteral("password"), QStringLiteral("demo")}, {QStringLiteral("base_location"), m_server.baseUrl().toString()}});
        const Obj result = r.value(QStringLiteral("result")).toObject();
        m_sessionId = result.value(QStringLiteral("session_id")).toString();
        return result.value(QStringLiteral("uid")).toInt() == 1;
    }

    // The result of a model method, or an undefined value with error() set.
    QJsonValue callKw(const QString& model, const QString& method, const Arr& args, const Obj& context = {})
    {
        // The context travels as a keyword argument, so args holds nothing but the positional
        // ones.
        Obj kwargs;
        kwargs.insert(QStringLiteral("context"), withUser(context));
        return unwrap(post(QStringLiteral("/web/dataset/call_kw"),
                           Obj{{QStringLiteral("model"), model}, {QStringLiteral("method"), method},
                               {QStringLiteral("args"), args}, {QStringLiteral("kwargs"), kwargs}}), false);
    }

    // 6.1 packs the result of this route in a second object, {"result": {"result": true}}, where
    // the later versions send {"result": true}. unwrap() removes the extra layer, so callers
    // compare with true in each version.
    QJsonValue execWorkflow(const QString& model, int id, const QString& signal)
    {
        return unwrap(post(QStringLiteral("/web/dataset/exec_workflow"),
                           Obj{{QStringLiteral("model"), model}, {QStringLiteral("id"), id}, {QStringLiteral("signal"), signal}}),
                      m_server.version() == FakeVersion::V61);
    }

    // A failed call gives an empty list, the same as no match. Callers take value(0), which is 0
    // for an empty list, and test that for "no record"; error() tells the two cases apart.
    QList<int> search(const QString& model, const Arr& domain)
    {
        QList<int> ids;
        for (const QJsonValue& v : callKw(model, QStringLiteral("search"), Arr{domain}).toArray())
            ids << v.toInt();
        return ids;
    }

    // Passes an empty field list, and the tests then pick what they compare from the record. When
    // the call fails or returns no row, at(0) is undefined and the result is an empty object, so a
    // wrong id shows up as missing values.
    Obj read(const QString& model, int id)
    {
        return callKw(model, QStringLiteral("read"), Arr{Arr{id}, Arr{}}).toArray().at(0).toObject();
    }

    QString error() const { return m_error; }

private:
    // Fills in language and user only where the caller gave none, so a test can still set its own.
    // The parameter is a copy, and the caller's context stays as it was.
    Obj withUser(Obj context) const
    {
        if (!context.contains(QStringLiteral("lang")))
            context.insert(QStringLiteral("lang"), QStringLiteral("en_US"));
        if (!context.contains(QStringLiteral("uid")))
            context.insert(QStringLiteral("uid"), 1);
        return context;
    }

    // Splits a reply into value and error text. Undefined stands for failure, because null, false
    // and 0 can all be proper results of a method; the tests therefore ask isUndefined() and not
    // whether the value is true.
    QJsonValue unwrap(const Obj& reply, bool wrapped)
    {
        // Cleared first, so error() speaks of the latest unwrapped call only.
        m_error.clear();
        if (reply.contains(QStringLiteral("error"))) {
            // The whole error is kept as compact JSON, and the tests look for a message inside it
            // with contains(). A bare string such as "no reply" is put under "text" first, since
            // QJsonDocument cannot hold a string alone.
            m_error = QString::fromUtf8(QJsonDocument(reply.value(QStringLiteral("error")).isObject()
                                                          ? reply.value(QStringLiteral("error")).toObject()
                                                          : Obj{{QStringLiteral("text"), reply.value(QStringLiteral("error"))}})
                                            .toJson(QJsonDocument::Compact));
            return QJsonValue(QJsonValue::Undefined);
        }
        const QJsonValue r = reply.value(QStringLiteral("result"));
        return wrapped ? r.toObject().value(QStringLiteral("result")) : r;
    }

    FakeOdooServer& m_server;
    QNetworkAccessManager m_nam;
    QString m_sessionId;
    QString m_error;
    // Raised before each request, so the first one has the id 1.
    int m_id = 0;
};

// Is every key of `want` in `have` with the same value (objects compared recursively)?
bool containsAll(const QJsonValue& have, const QJsonValue& want)
{
    // Walks the wanted object and ignores extra keys in the result. {"value": {"price_unit": 349}}
    // accepts a result whose value also has a name. An empty object asks for nothing, so {"value":
    // {}} only requires the result to be an object. A key that is missing from the result compares
    // as undefined and fails.
    if (want.isObject()) {
        const Obj w = want.toObject();
        for (auto it = w.begin(); it != w.end(); ++it)
            if (!have.isObject() || !containsAll(have.toObject().value(it.key()), it.value()))
                return false;
        return true;
    }
    // Arrays end up here as well and must match as a whole, in order and length.
    return have == want;
}

// One handler run: the record it works on is found by `domain` (or made from
// `create`), "$ACTIVE" in create/context stands for a record of activeModel found by
// activeDomain, "$ID" in args for the record itself.
struct HandlerCase
{
    // The rows below fill these members by position and stop where the defaults will do. A new
    // member therefore belongs at the end, with a default.
    const char* model;
    const char* method;
    // True sends method as a workflow signal. That path passes the model, the id and the signal
    // only, so args is not used and context serves just a create.
    bool signal;
    const char* domain;       // JSON domain; "" when the call needs no record
    const char* args = "[]";  // JSON arguments after the ids
    const char* expect = "";  // JSON fragment the result must contain
    const char* create = "";  // JSON values of a record to create and call on
    // Goes with the create call and with the method call alike.
    const char* context = "{}";
    // Empty when the case needs no such record; "$ACTIVE" then becomes 0.
    const char* activeModel = "";
    const char* activeDomain = "[]";
    const char* onlyIn = "";  // the versions ("6.1", "7.0 8.0") that alone have the call; "" for all
};

// The rows run from top to bottom on one data set per version, so a row can depend on what those
// above it left behind. The action_assign row, for one, looks for a picking with the origin "Shelf
// refill", which only rows above it create. Moving, removing or adding a row can take away the
// record a later one searches for. The table is also what everyViewCallHasAHandlerCase compares
// the views with, so a new button or on_change in a view needs a row here.
const HandlerCase kHandlerCases[] = {
    // sales
    {"sale.order", "onchange_partner_id", false, "", "[2]", R"({"value": {"pricelist_id": 1, "partner_invoice_id": 28, "partner_shipping_id": 2}})"},
    {"sale.order", "onchange_partner_id", false, "", "[false]", R"({"value": {"partner_invoice_id": false}})"},
    {"sale.order.line", "product_id_change", false, "", "[1, 12, 2, false, false, 2, false, {}]", R"({"value": {"price_unit": 349, "product_uom": 1}})"},
    {"sale.order", "button_dummy", false, R"([["state","=","draft"]])", "[]", "true"},
    {"sale.order", "write", false, R"([["state","=","draft"]])", R"([{"client_order_ref": "Call before delivery"}])", "true"},
    {"sale.order", "action_quotation_send", false, R"([["state","=","draft"]])", "[]", R"({"type": "ir.actions.act_window", "res_model": "mail.compose.message", "target": "new"})"},
    {"mail.compose.message", "send_mail", false, "", "[]", R"({"type": "ir.actions.act_window_close"})",
     R"({"model": "sale.order", "res_id": "$ACTIVE", "subject": "Your quotation", "body": "Please find it attached."})", R"({"mark_so_as_sent": true})",
     "sale.order", R"([["state","=","draft"]])"},
    {"sale.order", "print_quotation", false, R"([["state","in",["draft","sent"]]])", "[]", R"({"type": "ir.actions.report.xml", "report_name": "sale.order"})"},
    {"sale.order", "order_confirm", true, R"([["state","=","draft"]])", "[]", "true"},
    {"sale.order", "action_view_delivery", false, R"([["state","=","progress"]])", "[]", R"({"type": "ir.actions.act_window", "res_model": "stock.picking"})"},
    {"sale.order", "action_cancel", false, R"([["state","=","manual"],["shipped","=",false]])", "[]", "true"},
    {"sale.order", "action_cancel_draft", false, R"([["state","=","cancel"]])", "[]", "true"},
    {"sale.order", "cancel", true, R"([["state","=","draft"]])", "[]", "true"},
    {"sale.advance.payment.inv", "onchange_method", false, "", R"(["percentage", false])", R"({"value": {"amount": 0}})"},
    {"sale.advance.payment.inv", "create_invoices", false, "", "[]", R"({"type": "ir.actions.act_window_close"})",
     R"({"advance_payment_method": "all"})", R"({"active_ids": ["$ACTIVE"], "active_id": "$ACTIVE", "active_model": "sale.order"})",
     "sale.order", R"([["state","=","manual"]])"},
    // purchases
    {"purchase.order", "onchange_partner_id", false, "", "[21]", R"({"value": {"pricelist_id": 2, "fiscal_position": false}})"},
    {"purchase.order", "onchange_dest_address_id", false, "", "[2]", R"({"value": {"location_id": 5}})"},
    {"purchase.order", "onchange_warehouse_id", false, "", "[1]", R"({"value": {"location_id": 13}})"},
    {"purchase.order", "onchange_pricelist", false, "", "[2]", R"({"value": {"currency_id": 1}})"},
    {"purchase.order.line", "onchange_product_id", false, "", "[2, 9, 10, false, 21, false, false, false, false, {}]", R"({"value": {"product_uom": 2, "price_unit": 13.2}})"},
    {"purchase.order", "create", false, "", R"([{"partner_id": 22, "partner_address_id": 22, "location_id": 13, "pricelist_id": 2, "order_line": [[0, 0, {"name": "Garden Hose 25 m", "product_id": 5, "product_qty": 10, "product_uom": 1, "price_unit": 15.8, "date_planned": "2030-01-01"}]]}])", "", "", "{}", "", "[]", "6.1"},
    {"purchase.order", "create", false, "", R"([{"partner_id": 22, "location_id": 13, "pricelist_id": 2, "order_line": [[0, 0, {"name": "Garden Hose 25 m", "product_id": 5, "product_qty": 10, "product_uom": 1, "price_unit": 15.8, "date_planned": "2030-01-01"}]]}])", "", "", "{}", "", "[]", "7.0 8.0"},
    {"purchase.order", "write", false, R"([["state","=","draft"]])", R"([{"notes": "Deliver on a pallet."}])", "true"},
    {"purchase.order", "button_dummy", false, R"([["state","=","draft"]])", "[]", "true"},
    {"purchase.order", "view_picking", false, R"([["state","=","approved"]])", "[]", R"({"type": "ir.actions.act_window", "res_model": "stock.picking"})"},
    {"purchase.order", "purchase_confirm", true, R"([["state","=","draft"]])", "[]", "true"},
    {"purchase.order", "purchase_cancel", true, R"([["state","=","confirmed"]])", "[]", "true"},
    {"purchase.order", "action_cancel_draft", false, R"([["state","=","cancel"]])", "[]", "true"},
    {"purchase.order", "picking_ok", true, R"([["state","=","approved"]])", "[]", "true"},
    // warehouse
    {"stock.picking", "onchange_partner_in", false, "", "[2]", R"({"value": {}})"},
    {"stock.picking", "draft_force_assign", false, "", "[]", "true",
     R"({"type": "internal", "origin": "Shelf refill", "location_id": 10, "location_dest_id": 11, "move_lines": [[0, 0, {"name": "Leaf Rake", "product_id": 3, "product_qty": 2, "product_uom": 1, "location_id": 10, "location_dest_id": 11}]]})"},
    {"stock.picking", "draft_validate", false, "", "[]", R"({"type": "ir.actions.act_window", "res_model": "stock.partial.picking", "target": "new"})",
     R"({"type": "internal", "origin": "Shelf refill", "location_id": 10, "location_dest_id": 12, "move_lines": [[0, 0, {"name": "Parasol 3 m", "product_id": 14, "product_qty": 1, "product_uom": 1, "location_id": 10, "location_dest_id": 12}]]})"},
    {"stock.picking", "action_assign", false, R"([["state","=","confirmed"],["origin","=","Shelf refill"]])", "[]", "true"},
    {"stock.picking", "force_assign", false, R"([["state","=","confirmed"]])", "[]", "true"},
    {"stock.picking", "action_process", false, R"([["state","=","assigned"]])", "[]", R"({"type": "ir.actions.act_window", "res_model": "stock.partial.picking"})"},
    {"stock.picking", "do_partial", false, R"([["state","=","assigned"]])", "[{}]", "", "", "{}", "", "[]", "6.1 7.0"},
    {"stock.transfer_details", "default_get", false, "", R"([["picking_id", "item_ids"]])", R"({"picking_id": "$ACTIVE"})", "",
     R"({"active_ids": ["$ACTIVE"], "active_id": "$ACTIVE", "active_model": "stock.picking"})", "stock.picking", R"([["state","=","assigned"]])", "8.0"},
    {"stock.transfer_details", "do_detailed_transfer", false, "", "[]", "true", R"({})",
     R"({"active_ids": ["$ACTIVE"], "active_id": "$ACTIVE", "active_model": "stock.picking"})", "stock.picking", R"([["state","=","assigned"]])", "8.0"},
    {"stock.inventory", "prepare_inventory", false, "", "[]", "true", R"({"name": "Shelf B count", "filter": "partial", "location_id": 12})",
     "{}", "", "[]", "8.0"},
    {"stock.partial.picking", "default_get", false, "", R"([["picking_id", "date", "move_ids"]])", R"({"picking_id": "$ACTIVE"})", "",
     R"({"active_ids": ["$ACTIVE"], "active_id": "$ACTIVE", "active_model": "stock.picking"})", "stock.picking", R"([["state","=","assigned"]])"},
    {"stock.partial.picking", "do_partial", false, "", "[]", R"({"type": "ir.actions.act_window_close"})",
     R"({"picking_id": "$ACTIVE", "date": "2024-01-01 10:00:00"})", "{}", "stock.picking", R"([["state","=","assigned"]])"},
    {"stock.picking", "button_cancel", true, R"([["state","=","assigned"],["origin","=","Shelf refill"]])", "[]", "true"},
    {"stock.move", "onchange_product_id", false, "", "[1, 10, 5, false]", R"({"value": {"product_uom": 1, "name": "Spade, Carbon Steel"}})"},
    {"stock.move", "onchange_quantity", false, "", "[1, 0, 1]", R"({"value": {"product_qty": 0}})"},
    {"stock.move", "onchange_date", false, "", R"([false, "2024-05-02 10:00:00"])", R"({"value": {"date": "2024-05-02 10:00:00"}})"},
    {"stock.move", "action_confirm", false, "", "[]", "true",
     R"({"name": "Spade, Carbon Steel", "product_id": 1, "product_qty": 1, "product_uom": 1, "location_id": 10, "location_dest_id": 14})"},
    {"stock.move", "force_assign", false, R"([["state","=","confirmed"]])", "[]", "true"},
    {"stock.move", "action_done", false, R"([["state","=","assigned"]])", "[]", "true"},
    {"stock.move", "action_cancel", false, R"([["state","=","confirmed"]])", "[]", "true"},
    {"stock.inventory", "action_confirm", false, R"([["state","=","draft"]])", "[]", "true"},
    {"stock.inventory", "action_done", false, R"([["state","=","confirm"]])", "[]", "true"},
    {"stock.inventory", "action_cancel_inventory", false, R"([["state","in",["draft","confirm"]]])", "[]", "true"},
    {"stock.inventory", "action_cancel_draft", false, R"([["state","=","cancel"]])", "[]", "true"},
    {"stock.inventory.line", "on_change_product_id", false, "", "[10, 1, false, false]", R"({"value": {"product_uom": 1}})", "", "{}", "", "[]", "6.1 7.0"},
    {"stock.inventory.line", "on_change_product_id", false, "", "[10, 1, false, false]", R"({"value": {"product_uom_id": 1}})", "", "{}", "", "[]", "8.0"},
    {"stock.warehouse.orderpoint", "onchange_product_id", false, "", "[4]", R"({"value": {"product_uom": 1}})"},
    {"stock.warehouse.orderpoint", "onchange_warehouse_id", false, "", "[1]", R"({"value": {"location_id": 10}})"},
    {"product.product", "onchange_uom", false, "", "[3, 1]", R"({"value": {"uom_po_id": 3}})"},
    {"product.product", "action_view_moves", false, R"([["type","=","product"]])", "[]", R"({"res_model": "stock.move"})"},
    {"product.uom", "onchange_type", false, "", R"(["reference"])", R"({"value": {"factor": 1}})"},
    // accounting
    {"account.invoice", "onchange_partner_id", false, "", R"(["out_invoice", 2, false, false])", R"({"value": {"account_id": 6}})"},
    {"account.invoice", "onchange_payment_term_date_invoice", false, "", R"([2, "2024-03-01"])", R"({"value": {"date_due": "2024-03-31"}})"},
    {"account.invoice", "onchange_journal_id", false, "", "[1]", R"({"value": {"currency_id": 1}})"},
    {"account.invoice.line", "product_id_change", false, "", R"([17, false, 2, "", "out_invoice", 2, 1, {}])", R"({"value": {"price_unit": 75, "account_id": 16, "uos_id": 7}})"},
    {"account.invoice", "invoice_open", true, "", "[]", "true",
     R"({"partner_id": 3, "type": "out_invoice", "account_id": 6, "journal_id": 1, "currency_id": 1, "invoice_line": [[0, 0, {"name": "Leaf Rake", "product_id": 3, "quantity": 4, "price_unit": 14.9, "account_id": 15, "invoice_line_tax_id": [[6, 0, [1]]]}]]})"},
    {"account.invoice", "invoice_proforma2", true, "", "[]", "true",
     R"({"partner_id": 4, "type": "out_invoice", "account_id": 6, "journal_id": 1, "currency_id": 1, "invoice_line": [[0, 0, {"name": "Spade", "product_id": 1, "quantity": 1, "price_unit": 24.9, "account_id": 15}]]})"},
    {"account.invoice", "invoice_print", false, R"([["state","=","open"]])", "[]", R"({"type": "ir.actions.report.xml", "report_name": "account.invoice"})"},
    {"account.invoice", "invoice_cancel", true, R"([["state","=","open"]])", "[]", "true"},
    {"account.invoice", "action_cancel_draft", false, R"([["state","=","cancel"]])", "[]", "true"},
    {"account.move", "button_validate", false, R"([["state","=","posted"]])", "[]", "true"},
    {"account.move", "button_cancel", false, R"([["journal_id","=",4]])", "[]", "true"},
    {"account.fiscalyear", "create_period", false, R"([["state","=","draft"]])", "[]", "true"},
    {"account.period", "action_draft", false, R"([["state","=","draft"]])", "[]", "true"},
    // partners, people, requests
    {"res.partner", "onchange_type", false, "", "[true]", R"({"value": {"title": false}})"},
    {"res.partner", "onchange_address", false, "", "[true, 2]", R"({"value": {"city": "Gent"}})"},
    {"res.partner", "geo_localize", false, R"([["customer","=",true]])", "[]", "true"},
    {"hr.employee", "onchange_user", false, "", "[2]", R"({"value": {"work_email": "sarah.peeters@alderfinch.example"}})"},
    {"hr.employee", "onchange_address_id", false, "", "[1]", R"({"value": {"work_phone": "+32 2 555 01 00"}})"},
    {"hr.employee", "onchange_department_id", false, "", "[2]", R"({"value": {"parent_id": 2}})"},
    {"hr.employee", "onchange_company", false, "", "[1]", R"({"value": {"address_id": 1}})"},
    {"res.request", "request_send", false, "", "[]", "true", R"({"name": "Stock of benches", "act_from": 1, "act_to": 3, "body": "How many are left?"})"},
    {"res.request", "request_reply", false, R"([["state","=","waiting"]])", "[]", "true"},
    {"res.request", "request_close", false, R"([["state","in",["waiting","active"]]])", "[]", "true"},
};

// The quotes are replaced along with the name, so the id becomes a JSON number: {"active_id":
// "$ACTIVE"} with active 7 turns into {"active_id": 7}. The work is on the text, before parsing,
// and so reaches any depth.
QByteArray substitute(const char* json, int id, int active)
{
    QByteArray t(json);
    t.replace("\"$ACTIVE\"", QByteArray::number(active));
    t.replace("\"$ID\"", QByteArray::number(id));
    return t;
}

} // namespace

// Each test loads its own servers, so the order of the slots does not matter and one can be run
// alone. Qt Test calls a slot named like a test with _data added first, and then runs the test
// once per row.
class TestFakeDemo : public QObject
{
    Q_OBJECT

private slots:
    void viewsNameFieldsOfTheirModels_data() { addVersionRows(); }
    void viewsNameFieldsOfTheirModels();
    void formsOfBothLayoutsShowTheSameFields();
    void everyViewBuildsThroughFieldsViewGet_data() { addVersionRows(); }
    void everyViewBuildsThroughFieldsViewGet();
    void everyViewLoadsThroughTheVersionsRoute_data() { addVersionRows(); }
    void everyViewLoadsThroughTheVersionsRoute();
    void relationsPointAtExistingRecords_data() { addVersionRows(); }
    void relationsPointAtExistingRecords();
    void menusActionsAndBindingsResolve_data() { addVersionRows(); }
    void menusActionsAndBindingsResolve();
    void salesSpreadOverMonthsAndStates();
    void reportsAgreeWithTheDocuments();
    void fiscalYearsAndPeriodsCoverTheData();
    void everyViewCallHasAHandlerCase();
    void handlersRunOnDemoRecords_data() { addVersionRows(); }
    void handlersRunOnDemoRecords();
    void confirmingAnOrderShipsAndInvoicingPostsEntries();
    void processingAPickingMovesStock_data();
    void processingAPickingMovesStock();
    void errorsOfTheBusinessRules_data();
    void errorsOfTheBusinessRules();
};

// Runs all views of one version through ArchCheck and fails once, with the full list.
void TestFakeDemo::viewsNameFieldsOfTheirModels()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    const FakeModelStore& store = server->store();
    // Guards against a data set that loads almost nothing, for which the loop below would pass
    // without checking anything.
    QVERIFY(store.views().size() > 100);
    ArchCheck check{store, {}, {}, {}, {}};
    for (const FakeView& v : store.views()) {
        QVERIFY2(store.hasModel(v.model), qPrintable(v.name));
        // The arch to check depends on the version: 6.1 and 8.0 take their own one where the view
        // has it, and otherwise the common arch. 7.0 always takes the common one.
        const bool v61 = FakeVersion(version) == FakeVersion::V61 && !v.arch61.isEmpty();
        const bool v80 = FakeVersion(version) == FakeVersion::V80 && !v.arch80.isEmpty();
        check.check(v.name, v61 ? v.arch61 : v80 ? v.arch80 : v.arch, v.model, v.type);
    }
    QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(QLatin1Char('\n'))));
}

// Compares the 7.0 layout of a view with its 6.1 layout. They may arrange things differently but
// must offer the same fields and the same calls, or a function would be missing in one version.
void TestFakeDemo::formsOfBothLayoutsShowTheSameFields()
{
    auto server = loadDemo(FakeVersion::V70);
    auto server61 = loadDemo(FakeVersion::V61);
    // A model whose fields differ in 6.1 has a 6.1 view of its own fields.
    auto sameFields = [&](const QString& model) {
        // Compares field names only. fields is a QJsonObject, whose keys come sorted, so the order
        // in which the fields were declared plays no part. A model absent from either version
        // counts as different.
        const FakeModel* m70 = server->store().model(model);
        const FakeModel* m61 = server61->store().model(model);
        return m70 && m61 && m70->fields.keys() == m61->fields.keys();
    };
    int pairs = 0;
    for (const FakeView& v : server->store().views()) {
        // Views with one layout have nothing to compare. Where the models differ, the 6.1 arch
        // rightly names other fields, so these views are left to the version-by-version test
        // above.
        if (v.arch61.isEmpty() || !sameFields(v.model))
            continue;
        // Both layouts are read against the 7.0 store, which is allowed because the models have
        // the same field names. Two separate checks are needed, as the sets of one object would
        // run together.
        ArchCheck a{server->store(), {}, {}, {}, {}}, b{server->store(), {}, {}, {}, {}};
        a.check(v.name, v.arch, v.model, v.type);
        b.check(v.name, v.arch61, v.model, v.type);
        // Sets of "model.field", so neither the order nor a repeated field matters, but a field
        // moved into a sub-view of another model does.
        QCOMPARE(a.fields, b.fields);
        QCOMPARE(a.calls, b.calls);
        // The form of the newer layout has to say so in its version attribute, and the older one
        // must do without the <sheet> element.
        QVERIFY2(v.arch.contains(QLatin1String("version=\"7.0\"")), qPrintable(v.name));
        QVERIFY2(!v.arch61.contains(QLatin1String("<sheet")), qPrintable(v.name));
        ++pairs;
    }
    // Keeps the two filters above from skipping so much that the test proves nothing.
    QVERIFY(pairs >= 30);
}

// Calls the store directly, without a server port, so a fault here lies in building the view and
// not in the transport. The HTTP side has its own test below.
void TestFakeDemo::everyViewBuildsThroughFieldsViewGet()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    FakeModelStore& store = server->store();
    // Holds the models that have at least one view, for the second loop.
    QSet<QString> withActions;
    for (const FakeView& v : store.views()) {
        QJsonObject fvg;
        try {
            fvg = store.fieldsViewGet(v.model, v.id, v.type, {}, true);
        } catch (const FakeFault& f) {
            // An escaped fault would end the test without a hint; caught here, it is reported with
            // the name of the view that caused it.
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(v.name, f.message)));
        }
        QCOMPARE(fvg.value(QStringLiteral("model")).toString(), v.model);
        QCOMPARE(fvg.value(QStringLiteral("type")).toString(), v.type);
        // The arch must begin straight with the root tag, "<form" for a form: no XML declaration
        // and no blank in front.
        QVERIFY2(fvg.value(QStringLiteral("arch")).toString().startsWith(QLatin1Char('<') + v.type), qPrintable(v.name));
        QVERIFY2(!fvg.value(QStringLiteral("fields")).toObject().isEmpty(), qPrintable(v.name));
        withActions.insert(v.model);
    }
    // The default view of each type, as a screen that asks for view id 0 gets it.
    for (const QString& model : withActions)
        for (const QString& type : {QStringLiteral("form"), QStringLiteral("tree"), QStringLiteral("search")}) {
            // Asks for all three types for each model, also where the data set has no view of that
            // type, so the store has to come up with a default one.
            try {
                // The last argument asks for the toolbar, which is left out for search views.
                const QJsonObject fvg = store.fieldsViewGet(model, 0, type, {}, type != QLatin1String("search"));
                QCOMPARE(fvg.value(QStringLiteral("type")).toString(), type);
            } catch (const FakeFault& f) {
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3").arg(model, type, f.message)));
            }
        }
    // The sale order form lists its toolbar: the two reports, the invoicing action and the relate.
    const QJsonObject toolbar = store.fieldsViewGet(QStringLiteral("sale.order"), 0, QStringLiteral("form"), {}, true)
                                    .value(QStringLiteral("toolbar")).toObject();
    // These counts are fixed for all three versions. Binding another report or action to
    // sale.order means changing them.
    QCOMPARE(toolbar.value(QStringLiteral("print")).toArray().size(), 2);
    QCOMPARE(toolbar.value(QStringLiteral("action")).toArray().size(), 1);
    QCOMPARE(toolbar.value(QStringLiteral("relate")).toArray().size(), 1);
}

// Fetches each view over HTTP the way a client of that version does: 6.1 has its own load routes,
// while 7.0 and 8.0 call fields_view_get on the model.
void TestFakeDemo::everyViewLoadsThroughTheVersionsRoute()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    // Port 0 takes any free port, so test programs can run side by side; the client gets the real
    // one from baseUrl().
    QVERIFY(server->listen(0));
    Rpc rpc(*server);
    QVERIFY(rpc.signIn());
    for (const FakeView& v : server->store().views()) {
        QJsonObject view;
        if (FakeVersion(version) == FakeVersion::V61) {
            // In 6.1 a search view has a route of its own, which takes no view type and no toolbar
            // flag.
            const bool search = v.type == QLatin1String("search");
            const QJsonObject reply = rpc.post(search ? QStringLiteral("/web/searchview/load") : QStringLiteral("/web/view/load"),
                                               search ? Obj{{QStringLiteral("model"), v.model}, {QStringLiteral("view_id"), v.id}}
                                                      : Obj{{QStringLiteral("model"), v.model}, {QStringLiteral("view_id"), v.id},
                                                            {QStringLiteral("view_type"), v.type}, {QStringLiteral("toolbar"), true}});
            // post() is used directly here, so the error has to be looked for in the raw reply and
            // rpc.error() is of no use.
            QVERIFY2(!reply.contains(QStringLiteral("error")), qPrintable(v.name + QJsonDocument(reply).toJson(QJsonDocument::Compact)));
            view = reply.value(QStringLiteral("result")).toObject();
            // The search route wraps the view in "fields_view"; the other route returns it as the
            // result itself.
            if (search)
                view = view.value(QStringLiteral("fields_view")).toObject();
            QVERIFY2(view.value(QStringLiteral("arch")).isObject(), qPrintable(v.name));  // the JSON tree of 6.1
        } else {
            view = rpc.callKw(v.model, QStringLiteral("fields_view_get"), Arr{v.id, v.type}, Obj{}).toObject();
            // The later versions send the arch as XML text, not as a tree. A failed call gives an
            // empty view, which fails here with the error text added.
            QVERIFY2(view.value(QStringLiteral("arch")).isString(), qPrintable(v.name + rpc.error()));
        }
        QCOMPARE(view.value(QStringLiteral("model")).toString(), v.model);
    }
}

// Goes through each model twice: first the descriptors, whose relations must name known models,
// then the stored records, whose ids must exist. It reads the raw records of the store, so values
// are checked as they are kept and not as read() would present them.
void TestFakeDemo::relationsPointAtExistingRecords()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    const FakeModelStore& store = server->store();
    QStringList problems;
    for (const QString& name : store.modelNames()) {
        const FakeModel* m = store.model(name);
        for (auto f = m->fields.begin(); f != m->fields.end(); ++f) {
            const QJsonObject d = f.value().toObject();
            const QString type = d.value(QStringLiteral("type")).toString();
            const QString relation = d.value(QStringLiteral("relation")).toString();
            if (type == QLatin1String("many2one") || type == QLatin1String("one2many") || type == QLatin1String("many2many")) {
                // Leaving the field here also protects the lookup below, which dereferences the
                // model of the relation.
                if (!store.hasModel(relation)) {
                    problems << QStringLiteral("%1.%2 names the unknown model %3").arg(name, f.key(), relation);
                    continue;
                }
            }
            if (type == QLatin1String("one2many")) {
                // A one2many has to be backed by a many2one that points back to the same model.
                // For a list of sale order lines on sale.order, that is order_id on
                // sale.order.line with the relation sale.order. Both the type and the target are
                // compared, as either could be wrong alone.
                const QJsonObject inverse = store.model(relation)->fields.value(d.value(QStringLiteral("relation_field")).toString()).toObject();
                if (inverse.value(QStringLiteral("type")).toString() != QLatin1String("many2one") || inverse.value(QStringLiteral("relation")).toString() != name)
                    problems << QStringLiteral("%1.%2: its inverse is no many2one to %1").arg(name, f.key());
            }
        }
        for (const auto& [id, rec] : m->records)
            for (auto v = rec.begin(); v != rec.end(); ++v) {
                // A key without a descriptor has an empty type here and is passed over.
                const QJsonObject d = m->fields.value(v.key()).toObject();
                const QString type = d.value(QStringLiteral("type")).toString();
                const QString relation = d.value(QStringLiteral("relation")).toString();
                // An id of 0 means the field is not set, which is allowed; only a real id must
                // lead to a record.
                if (type == QLatin1String("many2one") && m2oId(v.value()) && !store.exists(relation, m2oId(v.value())))
                    problems << QStringLiteral("%1,%2: %3 points at the missing %4,%5").arg(name).arg(id).arg(v.key(), relation).arg(m2oId(v.value()));
                // A many2many is kept as a plain list of ids, each of which is looked up.
                if (type == QLatin1String("many2many"))
                    for (const QJsonValue& x : v.value().toArray())
                        if (!store.exists(relation, x.toInt()))
                            problems << QStringLiteral("%1,%2: %3 lists the missing %4,%5").arg(name).arg(id).arg(v.key(), relation).arg(x.toInt());
            }
    }
    // Attachments name their record by a model name and an id in two ordinary fields, so the loop
    // over relations cannot see them.
    for (int id : store.allIds(QStringLiteral("ir.attachment"))) {
        const QJsonObject a = store.record(QStringLiteral("ir.attachment"), id);
        const QString resModel = a.value(QStringLiteral("res_model")).toString();
        if (!store.exists(resModel, a.value(QStringLiteral("res_id")).toInt()))
            problems << QStringLiteral("attachment %1 hangs on no record").arg(id);
        // For a stored file, the decoded length must be the size the record claims. Other
        // attachment types are not held to that.
        if (a.value(QStringLiteral("type")).toString() == QLatin1String("binary")
            && QByteArray::fromBase64(a.value(QStringLiteral("datas")).toString().toLatin1()).size() != a.value(QStringLiteral("file_size")).toInt())
            problems << QStringLiteral("attachment %1 holds no file of its size").arg(id);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Makes sure the attachment loop had something to look at, and that sale orders are among the
    // documents with files.
    QVERIFY(!store.search(QStringLiteral("ir.attachment"), Arr{Arr{QStringLiteral("res_model"), QStringLiteral("="), QStringLiteral("sale.order")}}).isEmpty());
}

// Works in three steps: menus and bindings must lead to real actions, the ids they lead to are
// gathered in reached, and then each window action and report is checked and must be reachable.
// The gathering has to be complete before the last step, or actions would be reported wrongly.
void TestFakeDemo::menusActionsAndBindingsResolve()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    const FakeModelStore& store = server->store();
    QStringList problems;
    QSet<int> reached;
    for (int id : store.allIds(QStringLiteral("ir.ui.menu"))) {
        const QJsonObject menu = store.record(QStringLiteral("ir.ui.menu"), id);
        // 0 for a top-level menu. Those need an icon, the others an existing parent.
        const int parent = m2oId(menu.value(QStringLiteral("parent_id")));
        if (parent && !store.exists(QStringLiteral("ir.ui.menu"), parent))
            problems << QStringLiteral("menu %1 hangs under no menu").arg(id);
        if (!parent && menu.value(QStringLiteral("web_icon_data")).toString().isEmpty())
            problems << QStringLiteral("root menu %1 has no icon").arg(id);
        const QString action = menu.value(QStringLiteral("action")).toString();
        // A menu without an action only groups others.
        if (action.isEmpty())
            continue;
        // The reference has the form "ir.actions.act_window,12": the part before the comma is the
        // action's type, the part after it the id.
        const int actionId = action.section(QLatin1Char(','), 1).toInt();
        const QJsonObject a = store.action(actionId);
        // Also catches an id that does not exist, since an empty record has no type and so differs
        // from the one named.
        if (a.value(QStringLiteral("type")).toString() != action.section(QLatin1Char(','), 0, 0))
            problems << QStringLiteral("menu %1: %2 does not resolve").arg(id).arg(action);
        reached.insert(actionId);
    }
    // Bindings hang reports and actions on a model, and hold their reference in "value" in the
    // same form as the menus. The model they hang on must exist too.
    for (int id : store.allIds(QStringLiteral("ir.values"))) {
        const QJsonObject b = store.record(QStringLiteral("ir.values"), id);
        const QString value = b.value(QStringLiteral("value")).toString();
        const QJsonObject a = store.action(value.section(QLatin1Char(','), 1).toInt());
        if (a.value(QStringLiteral("type")).toString() != value.section(QLatin1Char(','), 0, 0) || !store.hasModel(b.value(QStringLiteral("model")).toString()))
            problems << QStringLiteral("binding %1: %2 does not resolve").arg(id).arg(value);
        reached.insert(value.section(QLatin1Char(','), 1).toInt());
    }
    QSet<int> buttonActions;
    {
        // Used only for the action ids of the buttons. Its list of problems is not read here;
        // viewsNameFieldsOfTheirModels judges those.
        ArchCheck check{store, {}, {}, {}, {}};
        for (const FakeView& v : store.views())
            check.check(v.name, v.arch, v.model, v.type);
        buttonActions = check.actionButtons;
    }
    for (const QString& actionModel : {QStringLiteral("ir.actions.act_window"), QStringLiteral("ir.actions.report.xml")})
        for (int id : store.allIds(actionModel)) {
            const QJsonObject a = store.action(id);
            const bool window = actionModel == QLatin1String("ir.actions.act_window");
            // A window action names its model in res_model, a report in model.
            const QString model = a.value(window ? QStringLiteral("res_model") : QStringLiteral("model")).toString();
            if (!store.hasModel(model)) {
                problems << QStringLiteral("action %1 names the unknown model %2").arg(id).arg(model);
                // The checks that follow need the model, so one finding per action is enough here.
                continue;
            }
            // Dialogs, with the target "new", are exempt, as a method can open one with its
            // result; the quotation mail in the case table is such a dialog.
            if (!reached.contains(id) && !buttonActions.contains(id) && a.value(QStringLiteral("target")).toString() != QLatin1String("new"))
                problems << QStringLiteral("action %1 (%2) is reached by no menu, binding or button").arg(id).arg(a.value(QStringLiteral("name")).toString());
            if (!window)
                continue;
            // The domain and the defaults of the action name fields the model has
            // in this version.
            const QJsonValue domainText = a.value(QStringLiteral("domain"));
            // The domain is stored as Python text, and an action without one is skipped.
            if (domainText.isString()) {
                bool ok = false;
                // literal() gets no names to work with, unlike evaluate() further down, so a
                // domain that uses a variable is expected to be reported as unreadable.
                const QJsonArray domain = FakePyLiteral::literal(domainText.toString(), &ok).toArray();
                if (!ok)
                    problems << QStringLiteral("action %1: unreadable domain %2").arg(id).arg(domainText.toString());
                try {
                    // The ids found do not matter. The search runs for the fault it throws when
                    // the domain does not fit the model in this version.
                    store.search(model, domain);
                } catch (const FakeFault& f) {
                    problems << QStringLiteral("action %1: %2").arg(id).arg(f.message);
                }
            }
            const QJsonValue contextText = a.value(QStringLiteral("context"));
            if (contextText.isString()) {
                const QJsonObject fields = store.fieldsGet(model);
                const QJsonObject names{{QStringLiteral("uid"), 1}, {QStringLiteral("active_id"), 1},
                                        {QStringLiteral("active_ids"), QJsonArray{1}}, {QStringLiteral("context"), QJsonObject{}}};
                bool ok = false;
                const QJsonObject context = FakePyLiteral::evaluate(contextText.toString(), names, &ok).toObject();
                if (!ok)
                    problems << QStringLiteral("action %1: unreadable context %2").arg(id).arg(contextText.toString());
                // "default_" has 8 characters, so default_type is checked as the field type. Keys
                // without that prefix may be anything.
                for (auto it = context.begin(); it != context.end(); ++it)
                    if (it.key().startsWith(QLatin1String("default_")) && !fields.contains(it.key().mid(8)))
                        problems << QStringLiteral("action %1: %2 names no field of %3").arg(id).arg(it.key(), model);
            }
            // Each list a menu opens has its own views of the modes it offers, and a search view.
            QStringList modes = a.value(QStringLiteral("view_mode")).toString().split(QLatin1Char(','));
            // Dialogs have no search bar, so the search view is asked only of the others.
            if (a.value(QStringLiteral("target")).toString() != QLatin1String("new"))
                modes << QStringLiteral("search");
            for (QString mode : modes) {
                // "list" and "tree" name the same mode, and the views are stored as "tree". The
                // loop variable is a copy so that it can be changed.
                mode = mode.trimmed() == QLatin1String("list") ? QStringLiteral("tree") : mode.trimmed();
                bool found = false;
                for (const FakeView& v : store.views())
                    found = found || (v.model == model && v.type == mode);
                // Models with "report" in their name hold computed rows that may lack a form; any
                // other mode they offer still needs its view.
                if (!found && !(mode == QLatin1String("form") && model.contains(QLatin1String("report"))))
                    problems << QStringLiteral("%1 has no %2 view").arg(model, mode);
            }
        }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Both kinds of report exist on sale orders.
    QStringList kinds;
    for (int id : store.allIds(QStringLiteral("ir.actions.report.xml"))) {
        const QJsonObject a = store.action(id);
        // Joins type and input format, so a report of type pdf without an input format reads
        // "pdf/". contains() below compares the whole entry, while filter() accepts "genshi-raw"
        // with any format after it.
        if (a.value(QStringLiteral("model")).toString() == QLatin1String("sale.order"))
            kinds << a.value(QStringLiteral("report_type")).toString() + QLatin1Char('/') + a.value(QStringLiteral("in_format")).toString();
    }
    QVERIFY2(kinds.contains(QStringLiteral("pdf/")), qPrintable(kinds.join(QLatin1Char(' '))));
    QVERIFY2(!kinds.filter(QStringLiteral("genshi-raw")).isEmpty(), qPrintable(kinds.join(QLatin1Char(' '))));
}

// Checks that the sales data gives the dashboards and task apps something to show. The expected
// dates are counted from store.today(), not fixed, so the test holds on whatever day it runs.
void TestFakeDemo::salesSpreadOverMonthsAndStates()
{
    auto server = loadDemo(FakeVersion::V70);
    const FakeModelStore& store = server->store();
    const QList<int> orders = store.allIds(QStringLiteral("sale.order"));
    // The message shows the real number when the data set has shrunk.
    QVERIFY2(orders.size() > 45, qPrintable(QString::number(orders.size())));
    const QDate today = store.today();
    QSet<QString> months, states;
    int thisMonth = 0, sameMonthLastYear = 0;
    for (int id : orders) {
        const QJsonObject o = store.record(QStringLiteral("sale.order"), id);
        const QDate d = QDate::fromString(o.value(QStringLiteral("date_order")).toString(), Qt::ISODate);
        // No order lies in the future or more than 15 months back.
        QVERIFY(d.isValid() && d <= today && d >= today.addMonths(-15));
        months.insert(d.toString(QStringLiteral("yyyy-MM")));
        states.insert(o.value(QStringLiteral("state")).toString());
        // The comparison adds 1 or 0, so these are counts of orders. Having both lets a chart set
        // this month against the same month a year ago.
        thisMonth += d.year() == today.year() && d.month() == today.month();
        sameMonthLastYear += d.year() == today.year() - 1 && d.month() == today.month();
        // An order without lines would be missing from sale.report, which has its rows per line.
        QVERIFY2(!store.search(QStringLiteral("sale.order.line"), Arr{Arr{QStringLiteral("order_id"), QStringLiteral("="), id}}).isEmpty(),
                 qPrintable(o.value(QStringLiteral("name")).toString()));
    }
    // 13 different months are a full year and the month before it, so a comparison with last year
    // has both ends.
    QVERIFY2(months.size() >= 13, qPrintable(QStringList(months.values()).join(QLatin1Char(' '))));
    QVERIFY(thisMonth > 0);
    QVERIFY(sameMonthLastYear > 0);
    for (const QString& s : {QStringLiteral("draft"), QStringLiteral("progress"), QStringLiteral("manual"), QStringLiteral("done"), QStringLiteral("cancel")})
        QVERIFY2(states.contains(s), qPrintable(s));
    // the order monitor compares today with yesterday
    QVERIFY(!store.search(QStringLiteral("sale.order"), Arr{Arr{QStringLiteral("date_order"), QStringLiteral("="), today.toString(Qt::ISODate)}}).isEmpty());
    QVERIFY(!store.search(QStringLiteral("sale.order"), Arr{Arr{QStringLiteral("date_order"), QStringLiteral("="), today.addDays(-1).toString(Qt::ISODate)}}).isEmpty());
    // the task apps find work of every kind
    for (const QString& kind : {QStringLiteral("in"), QStringLiteral("out"), QStringLiteral("internal")})
        QVERIFY2(!store.search(QStringLiteral("stock.picking"), Arr{Arr{QStringLiteral("type"), QStringLiteral("="), kind},
                                                                      Arr{QStringLiteral("state"), QStringLiteral("in"), Arr{QStringLiteral("assigned"), QStringLiteral("confirmed")}}}).isEmpty(),
                 qPrintable(kind));
    // At least two draft counts are wanted, as one may be used up while the other is still open.
    QVERIFY(store.search(QStringLiteral("stock.inventory"), Arr{Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("draft")}}).size() >= 2);
    QVERIFY(!store.search(QStringLiteral("purchase.order"), Arr{Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("draft")}}).isEmpty());
    // Counts partners with a position, for anything that puts them on a map.
    QVERIFY(store.search(QStringLiteral("res.partner"), Arr{Arr{QStringLiteral("partner_latitude"), QStringLiteral("!="), 0}}).size() >= 20);
    QVERIFY(!store.record(QStringLiteral("hr.employee"), 1).value(QStringLiteral("image_small")).toString().isEmpty());
    // The photo is base64 text; decoded, it must start with the signature of a PNG file, so a
    // placeholder text would fail.
    QVERIFY(QByteArray::fromBase64(store.record(QStringLiteral("hr.employee"), 1).value(QStringLiteral("photo")).toString().toLatin1()).startsWith("\x89PNG"));
}

void TestFakeDemo::reportsAgreeWithTheDocuments()
{
    auto server = loadDemo(FakeVersion::V80);
    const FakeModelStore& store = server->store();
    // sale.report: one row per order line, in the order's state and date
    double orders = 0.0, rows = 0.0;
    for (int id : store.allIds(QStringLiteral("sale.order"))) {
        const QJsonObject o = store.record(QStringLiteral("sale.order"), id);
        // Cancelled orders are left out here, and cancelled rows in the loop below, so both sums
        // cover the same sales.
        if (o.value(QStringLiteral("state")).toString() == QLatin1String("cancel"))
            continue;
        orders += o.value(QStringLiteral("amount_untaxed")).toDouble();
    }
    for (int id : store.allIds(QStringLiteral("sale.report"))) {
        const QJsonObject r = store.record(QStringLiteral("sale.report"), id);
        const QJsonObject line = store.record(QStringLiteral("sale.order.line"), id);
        // The report row has the date of the order, so the test goes from the row to its line and
        // on to the order.
        const QJsonObject o = store.record(QStringLiteral("sale.order"), m2oId(line.value(QStringLiteral("order_id"))));
        // 8.0 reports the line's state; it has no year or month columns.
        QCOMPARE(r.value(QStringLiteral("state")), line.value(QStringLiteral("state")));
        QCOMPARE(r.value(QStringLiteral("date")), o.value(QStringLiteral("date_order")));
        // Clients of 8.0 group by the date itself; a leftover year or month column would let a
        // request meant for older versions pass unnoticed.
        QVERIFY(!r.contains(QStringLiteral("year")) && !r.contains(QStringLiteral("month")));
        if (r.value(QStringLiteral("state")).toString() != QLatin1String("cancel"))
            rows += r.value(QStringLiteral("price_total")).toDouble();
    }
    // A little slack, as each side adds up many amounts in floating point.
    QVERIFY(qAbs(orders - rows) < 0.05);
    // purchase.report likewise
    for (int id : store.allIds(QStringLiteral("purchase.report"))) {
        const QJsonObject r = store.record(QStringLiteral("purchase.report"), id);
        const QJsonObject line = store.record(QStringLiteral("purchase.order.line"), id);
        QCOMPARE(r.value(QStringLiteral("price_total")), line.value(QStringLiteral("price_subtotal")));
        QCOMPARE(r.value(QStringLiteral("product_id")), line.value(QStringLiteral("product_id")));
    }
    // The loop above starts from the report and would not notice a line that has no row. With
    // equal ids and equal counts, each line has exactly one.
    QCOMPARE(store.allIds(QStringLiteral("purchase.report")).size(), store.allIds(QStringLiteral("purchase.order.line")).size());
    // account.entries.report: one row per journal item, same amounts, balanced entries
    double debit = 0.0, credit = 0.0;
    // Starts from the journal items, so an item without a report row is seen as well.
    for (int id : store.allIds(QStringLiteral("account.move.line"))) {
        const QJsonObject l = store.record(QStringLiteral("account.move.line"), id);
        const QJsonObject r = store.record(QStringLiteral("account.entries.report"), id);
        // Rounded to cents before comparing, because the difference of two amounts is rarely
        // exact: 0.3 - 0.1 gives 0.19999999999999998, times 100 and rounded 20, and so 0.2.
        QCOMPARE(r.value(QStringLiteral("balance")).toDouble(), std::round((l.value(QStringLiteral("debit")).toDouble() - l.value(QStringLiteral("credit")).toDouble()) * 100) / 100);
        // The row repeats the type of the item's account, reached through account_id. m2oId()
        // makes the two comparable if one is a pair and the other a bare id.
        QCOMPARE(m2oId(r.value(QStringLiteral("user_type"))), m2oId(store.record(QStringLiteral("account.account"), m2oId(l.value(QStringLiteral("account_id")))).value(QStringLiteral("user_type"))));
        debit += l.value(QStringLiteral("debit")).toDouble();
        credit += l.value(QStringLiteral("credit")).toDouble();
    }
    // Over all entries together the books must balance.
    QVERIFY(qAbs(debit - credit) < 0.01);
    // income and expense both have entries, so the accounting dashboard has two series
    for (const QString& code : {QStringLiteral("income"), QStringLiteral("expense")}) {
        const QList<int> types = store.search(QStringLiteral("account.account.type"), Arr{Arr{QStringLiteral("code"), QStringLiteral("="), code}});
        // Exactly one type per code, which also makes first() valid in the next line.
        QCOMPARE(types.size(), 1);
        QVERIFY(!store.search(QStringLiteral("account.entries.report"), Arr{Arr{QStringLiteral("user_type"), QStringLiteral("="), types.first()}}).isEmpty());
    }
    // 8.0 has stock.history instead of report.stock.inventory: its rows at
    // internal locations add up to each product's stock
    QVERIFY(!store.hasModel(QStringLiteral("report.stock.inventory")));
    for (int product : store.search(QStringLiteral("product.product"), Arr{Arr{QStringLiteral("type"), QStringLiteral("="), QStringLiteral("product")}})) {
        // Adds up what the history holds for one product. The domain goes through the relation to
        // the location's usage, so customer and supplier locations stay out of the sum.
        double qty = 0.0;
        for (int id : store.search(QStringLiteral("stock.history"), Arr{Arr{QStringLiteral("product_id"), QStringLiteral("="), product},
                                                                          Arr{QStringLiteral("location_id.usage"), QStringLiteral("="), QStringLiteral("internal")}}))
            qty += store.record(QStringLiteral("stock.history"), id).value(QStringLiteral("quantity")).toDouble();
        const double onHand = store.record(QStringLiteral("product.product"), product).value(QStringLiteral("qty_available")).toDouble();
        // The stock must agree with the history and must not be negative. The product's id is
        // printed on failure.
        QVERIFY2(qAbs(qty - onHand) < 1e-6 && onHand >= 0, qPrintable(QString::number(product)));
    }
    // 6.1 and 7.0: report.stock.inventory's done internal rows add up likewise
    auto older = loadDemo(FakeVersion::V70);
    // A second server is loaded, as the older report model does not exist in the 8.0 store.
    const FakeModelStore& store70 = older->store();
    for (int product : store70.search(QStringLiteral("product.product"), Arr{Arr{QStringLiteral("type"), QStringLiteral("="), QStringLiteral("product")}})) {
        double qty = 0.0;
        // Only moves that are done count towards the stock on hand; rows in other states are still
        // plans.
        for (int id : store70.search(QStringLiteral("report.stock.inventory"), Arr{Arr{QStringLiteral("product_id"), QStringLiteral("="), product},
                                                                                     Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("done")},
                                                                                     Arr{QStringLiteral("location_type"), QStringLiteral("="), QStringLiteral("internal")}}))
            qty += store70.record(QStringLiteral("report.stock.inventory"), id).value(QStringLiteral("product_qty")).toDouble();
        const double onHand = store70.record(QStringLiteral("product.product"), product).value(QStringLiteral("qty_available")).toDouble();
        QVERIFY2(qAbs(qty - onHand) < 1e-6, qPrintable(QString::number(product)));
    }
}

// Uses 6.1 because its sale.report has the year column, which the test above shows to be absent in
// 8.0.
void TestFakeDemo::fiscalYearsAndPeriodsCoverTheData()
{
    auto server = loadDemo(FakeVersion::V61);
    const FakeModelStore& store = server->store();
    QSet<QString> years;
    for (int id : store.allIds(QStringLiteral("sale.report")))
        years.insert(store.record(QStringLiteral("sale.report"), id).value(QStringLiteral("year")).toString());
    // The sales reach back more than twelve months, so they touch at least two years.
    QVERIFY(years.size() >= 2);
    for (const QString& y : years) {
        const QList<int> fy = store.search(QStringLiteral("account.fiscalyear"), Arr{Arr{QStringLiteral("name"), QStringLiteral("="), y}});
        // One fiscal year must carry the name of each year with sales. A second one of the same
        // name would make the choice below arbitrary.
        QCOMPARE(fy.size(), 1);
        const QJsonObject f = store.record(QStringLiteral("account.fiscalyear"), fy.first());
        // The fiscal years are calendar years, from the first of January to the last of December.
        QCOMPARE(f.value(QStringLiteral("date_start")).toString(), y + QStringLiteral("-01-01"));
        QCOMPARE(f.value(QStringLiteral("date_stop")).toString(), y + QStringLiteral("-12-31"));
        QCOMPARE(store.search(QStringLiteral("account.period"), Arr{Arr{QStringLiteral("fiscalyear_id"), QStringLiteral("="), fy.first()}}).size(), 12);
    }
    for (int id : store.allIds(QStringLiteral("account.move.line"))) {
        const QJsonObject l = store.record(QStringLiteral("account.move.line"), id);
        const QJsonObject p = store.record(QStringLiteral("account.period"), m2oId(l.value(QStringLiteral("period_id"))));
        const QString d = l.value(QStringLiteral("date")).toString();
        // The dates are ISO text, year first, so comparing the strings gives the order of the
        // days. Both ends of the period belong to it. An item without a period fails on the empty
        // record.
        QVERIFY2(!p.isEmpty() && p.value(QStringLiteral("date_start")).toString() <= d && d <= p.value(QStringLiteral("date_stop")).toString(), qPrintable(QString::number(id)));
    }
}

// Needs no running server: it collects the calls the views name and looks for each in the case
// table. Together with handlersRunOnDemoRecords this means that a button cannot be added to a
// checked view without a case that presses it.
void TestFakeDemo::everyViewCallHasAHandlerCase()
{
    QSet<ViewCall> named;
    for (const FakeVersion v : {FakeVersion::V61, FakeVersion::V80}) {
        auto server = loadDemo(v);
        ArchCheck check{server->store(), {}, {}, {}, {}};
        // Picks the arch as viewsNameFieldsOfTheirModels does: the version's own one if there is
        // one, else the common arch.
        for (const FakeView& view : server->store().views())
            check.check(view.name, v == FakeVersion::V61 && !view.arch61.isEmpty() ? view.arch61
                                   : v == FakeVersion::V80 && !view.arch80.isEmpty() ? view.arch80 : view.arch,
                        view.model, view.type);
        // The calls of both versions run together in one set, so each needs a case only once.
        named += check.calls;
    }
    QSet<ViewCall> covered;
    // A row counts here whatever versions onlyIn limits it to.
    for (const HandlerCase& c : kHandlerCases)
        covered.insert({QLatin1String(c.model), QLatin1String(c.method), c.signal});
    QStringList missing;
    // Checked in one direction only. Rows for calls that no view names, such as create or write,
    // are welcome.
    for (const ViewCall& c : named)
        if (!covered.contains(c))
            missing << QStringLiteral("%1 %2%3").arg(c.model, c.method, c.signal ? QStringLiteral(" (signal)") : QString());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    // Shows that calls were really collected; an empty set would have nothing missing.
    QVERIFY(named.size() > 50);
}

// Runs the case table over HTTP. For each row it finds the active record if one is named, creates
// or finds the record to work on, makes the call and compares the result with the expected part.
// All rows share one server, so the changes of one are there for the next.
void TestFakeDemo::handlersRunOnDemoRecords()
{
    QFETCH(int, version);
    auto server = loadDemo(FakeVersion(version));
    QVERIFY(server->listen(0));
    Rpc rpc(*server);
    QVERIFY(rpc.signIn());
    for (const HandlerCase& c : kHandlerCases) {
        // An empty onlyIn means all versions. Otherwise the list is split at blanks and the
        // version text must be one of the parts, so "7.0 8.0" leaves out 6.1.
        if (*c.onlyIn && !QString::fromLatin1(c.onlyIn).split(QLatin1Char(' ')).contains(FakeOdooServer::versionText(FakeVersion(version))))
            continue;
        const QString what = QStringLiteral("%1 %2").arg(QLatin1String(c.model), QLatin1String(c.method));
        int active = 0;
        if (*c.activeModel) {
            // The first match is taken. It is searched for afresh in each row, as an earlier row
            // may have moved a record to another state.
            active = rpc.search(QLatin1String(c.activeModel), parseJson(c.activeDomain).toArray()).value(0);
            QVERIFY2(active, qPrintable(what + QStringLiteral(": no record for the context")));
        }
        int id = 0;
        // create goes before domain when a row has both. The new record has no id yet, so "$ID"
        // would be 0 in its values.
        if (*c.create) {
            const QJsonValue created = rpc.callKw(QLatin1String(c.model), QStringLiteral("create"),
                                                  Arr{parseJson(substitute(c.create, 0, active))},
                                                  parseJson(substitute(c.context, 0, active)).toObject());
            // A successful create returns the new id as a number, while a failure is undefined.
            QVERIFY2(created.isDouble(), qPrintable(what + QStringLiteral(": create failed: ") + rpc.error()));
            id = created.toInt();
        } else if (*c.domain) {
            id = rpc.search(QLatin1String(c.model), parseJson(c.domain).toArray()).value(0);
            // Fails with the domain in the message. The usual cause to look for is an earlier row
            // that used up the last matching record.
            QVERIFY2(id, qPrintable(what + QStringLiteral(": no demo record matches ") + QLatin1String(c.domain)));
        }
        QJsonValue result;
        if (c.signal) {
            // With neither create nor domain, id would still be 0 here, so a signal row needs one
            // of the two.
            result = rpc.execWorkflow(QLatin1String(c.model), id, QLatin1String(c.method));
        } else {
            // Methods get the list of ids first. An on_change called on a form not yet saved gets
            // an empty list, so the args "[2]" are sent as [[], 2].
            Arr args{id ? QJsonValue(Arr{id}) : QJsonValue(Arr{})};
            // These two work on the model and not on records, so the list of ids must not be sent.
            if (QLatin1String(c.method) == QLatin1String("default_get") || QLatin1String(c.method) == QLatin1String("create"))
                args = Arr{};
            for (const QJsonValue& a : parseJson(substitute(c.args, id, active)).toArray())
                args.append(a);
            result = rpc.callKw(QLatin1String(c.model), QLatin1String(c.method), args, parseJson(substitute(c.context, id, active)).toObject());
        }
        // Any value but undefined counts as success, also false or null; what it should be is up
        // to expect.
        QVERIFY2(!result.isUndefined(), qPrintable(what + QStringLiteral(": ") + rpc.error()));
        // A row with an empty expect only has to run. Otherwise the message shows the whole
        // result, put in an array so that a scalar can be printed too.
        if (*c.expect)
            QVERIFY2(containsAll(result, parseJson(substitute(c.expect, id, active))),
                     qPrintable(what + QStringLiteral(" gave ") + QString::fromUtf8(QJsonDocument(Arr{result}).toJson(QJsonDocument::Compact))));
    }
}

// Follows one sale from the empty form to the posted invoice and checks after each step what the
// other documents make of it: totals, picking, planned stock, sales report, invoice and journal
// items. The steps build on each other, so the numbers of an early one return in the later ones.
void TestFakeDemo::confirmingAnOrderShipsAndInvoicingPostsEntries()
{
    auto server = loadDemo(FakeVersion::V70);
    QVERIFY(server->listen(0));
    Rpc rpc(*server);
    QVERIFY(rpc.signIn());
    // A new order as the form makes it: partner on_change, then a line from the product on_change.
    const QJsonObject partner = rpc.callKw(QStringLiteral("sale.order"), QStringLiteral("onchange_partner_id"), Arr{Arr{}, 6}).toObject().value(QStringLiteral("value")).toObject();
    QCOMPARE(partner.value(QStringLiteral("partner_shipping_id")).toInt(), 30);  // the delivery contact
    // The arguments go by position: no ids, the price list that the partner on_change gave,
    // product 4, a quantity of 3, and partner 6 further on.
    const QJsonObject line = rpc.callKw(QStringLiteral("sale.order.line"), QStringLiteral("product_id_change"),
                                        Arr{Arr{}, partner.value(QStringLiteral("pricelist_id")), 4, 3, false, false, 6, false, Obj{}})
                                 .toObject().value(QStringLiteral("value")).toObject();
    QCOMPARE(line.value(QStringLiteral("price_unit")).toDouble(), 89.0);
    QVERIFY(line.value(QStringLiteral("name")).toString().contains(QLatin1String("Wheelbarrow")));
    // As in a form, the on_change values are the starting point and what the user picked is put on
    // top.
    Obj values = partner;
    values.insert(QStringLiteral("partner_id"), 6);
    Obj lineValues = line;
    lineValues.insert(QStringLiteral("product_id"), 4);
    lineValues.insert(QStringLiteral("product_uom_qty"), 3);
    // The on_change gives the taxes as a plain list of ids, but a write needs a command: [6, 0,
    // ids] sets the relation to exactly these.
    lineValues.insert(QStringLiteral("tax_id"), Arr{Arr{6, 0, line.value(QStringLiteral("tax_id"))}});
    // [0, 0, values] creates the line along with the order.
    values.insert(QStringLiteral("order_line"), Arr{Arr{0, 0, lineValues}});
    const int order = rpc.callKw(QStringLiteral("sale.order"), QStringLiteral("create"), Arr{values}).toInt();
    QVERIFY2(order, qPrintable(rpc.error()));
    const QJsonObject created = rpc.read(QStringLiteral("sale.order"), order);
    QCOMPARE(created.value(QStringLiteral("name")).toString(), QStringLiteral("SO063"));  // the next of the sequence
    // 3 x 89.00, before tax.
    QCOMPARE(created.value(QStringLiteral("amount_untaxed")).toDouble(), 267.0);
    // editing a line through the order recomputes its totals
    const int lineId = rpc.search(QStringLiteral("sale.order.line"), Arr{Arr{QStringLiteral("order_id"), QStringLiteral("="), order}}).value(0);
    // [1, id, values] changes an existing line. 4 x 89.00 makes 356.00, which the order has to
    // show without a call of its own to recompute.
    QCOMPARE(rpc.callKw(QStringLiteral("sale.order"), QStringLiteral("write"),
                        Arr{Arr{order}, Obj{{QStringLiteral("order_line"), Arr{Arr{1, lineId, Obj{{QStringLiteral("product_uom_qty"), 4}}}}}}}),
             QJsonValue(true));
    QCOMPARE(rpc.read(QStringLiteral("sale.order"), order).value(QStringLiteral("amount_untaxed")).toDouble(), 356.0);
    // Back to 3 pieces, as the amounts checked from here on are based on 267.00.
    QCOMPARE(rpc.callKw(QStringLiteral("sale.order"), QStringLiteral("write"),
                        Arr{Arr{order}, Obj{{QStringLiteral("order_line"), Arr{Arr{1, lineId, Obj{{QStringLiteral("product_uom_qty"), 3}}}}}}}),
             QJsonValue(true));
    // Read just before confirming, so that the difference afterwards is the work of this order
    // alone.
    const double stockBefore = rpc.read(QStringLiteral("product.product"), 4).value(QStringLiteral("virtual_available")).toDouble();

    QCOMPARE(rpc.execWorkflow(QStringLiteral("sale.order"), order, QStringLiteral("order_confirm")), QJsonValue(true));
    const QJsonObject confirmed = rpc.read(QStringLiteral("sale.order"), order);
    // The order waits in "manual" until it is invoiced, and the wizard below moves it on to
    // "progress".
    QCOMPARE(confirmed.value(QStringLiteral("state")).toString(), QStringLiteral("manual"));
    QCOMPARE(confirmed.value(QStringLiteral("amount_total")).toDouble(), 323.07);  // 3 x 89.00 + 21 %
    const QList<int> pickings = rpc.search(QStringLiteral("stock.picking"), Arr{Arr{QStringLiteral("sale_id"), QStringLiteral("="), order}});
    // Exactly one delivery belongs to the order, so first() is valid below.
    QCOMPARE(pickings.size(), 1);
    const QJsonObject picking = rpc.read(QStringLiteral("stock.picking"), pickings.first());
    QCOMPARE(picking.value(QStringLiteral("state")).toString(), QStringLiteral("assigned"));
    // The goods go to the delivery contact that the on_change filled in, not to partner 6 itself.
    QCOMPARE(m2oId(picking.value(QStringLiteral("partner_id"))), 30);
    // The planned stock falls by the 3 pieces on confirming, although nothing has been shipped
    // yet.
    QCOMPARE(rpc.read(QStringLiteral("product.product"), 4).value(QStringLiteral("virtual_available")).toDouble(), stockBefore - 3);
    // the sales report now counts the order in its state
    const QList<int> rows = rpc.search(QStringLiteral("sale.report"), Arr{Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("manual")},
                                                                          Arr{QStringLiteral("partner_id"), QStringLiteral("="), 6},
                                                                          Arr{QStringLiteral("price_total"), QStringLiteral("="), 267.0}});
    // Found by state, partner and amount together, so that other orders of the same partner do not
    // count.
    QCOMPARE(rows.size(), 1);

    // Invoicing through the wizard, then validating the invoice, posts balanced entries.
    const Obj ctx{{QStringLiteral("active_ids"), Arr{order}}, {QStringLiteral("active_id"), order}, {QStringLiteral("open_invoices"), true}};
    // The wizard is a record too: it is created first and its button is then called on it. Both
    // calls get the same context, from which it learns which order to invoice.
    const int wizard = rpc.callKw(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("create"), Arr{Obj{{QStringLiteral("advance_payment_method"), QStringLiteral("all")}}}, ctx).toInt();
    // open_invoices in the context makes the wizard answer with the action that shows the invoice.
    // The case table runs it without that key and expects the dialog just to close.
    const QJsonObject action = rpc.callKw(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("create_invoices"), Arr{Arr{wizard}}, ctx).toObject();
    QCOMPARE(action.value(QStringLiteral("res_model")).toString(), QStringLiteral("account.invoice"));
    const int invoice = action.value(QStringLiteral("res_id")).toInt();
    QCOMPARE(rpc.read(QStringLiteral("sale.order"), order).value(QStringLiteral("state")).toString(), QStringLiteral("progress"));
    QCOMPARE(rpc.execWorkflow(QStringLiteral("account.invoice"), invoice, QStringLiteral("invoice_open")), QJsonValue(true));
    const QJsonObject inv = rpc.read(QStringLiteral("account.invoice"), invoice);
    QCOMPARE(inv.value(QStringLiteral("state")).toString(), QStringLiteral("open"));
    // The journal's prefix shows that opening the invoice has drawn a number.
    QVERIFY(inv.value(QStringLiteral("number")).toString().startsWith(QLatin1String("SAJ/")));
    QCOMPARE(inv.value(QStringLiteral("amount_total")).toDouble(), 323.07);
    const QList<int> items = rpc.search(QStringLiteral("account.move.line"), Arr{Arr{QStringLiteral("move_id"), QStringLiteral("="), m2oId(inv.value(QStringLiteral("move_id")))}});
    // Adds up both sides of the entry. Each must come to the invoice total of 323.07, to within
    // half a cent.
    double debit = 0.0, credit = 0.0;
    for (int item : items) {
        const QJsonObject l = rpc.read(QStringLiteral("account.move.line"), item);
        debit += l.value(QStringLiteral("debit")).toDouble();
        credit += l.value(QStringLiteral("credit")).toDouble();
        // Each item needs a period and a row in the entries report, so the accounting screens see
        // the new entry as well.
        QVERIFY(m2oId(l.value(QStringLiteral("period_id"))));
        QVERIFY(!rpc.read(QStringLiteral("account.entries.report"), item).isEmpty());
    }
    QCOMPARE(items.size(), 3);
    QVERIFY(qAbs(debit - 323.07) < 0.005 && qAbs(credit - 323.07) < 0.005);
    // At least the new total, as the partner may owe for earlier invoices too.
    QCOMPARE(rpc.read(QStringLiteral("res.partner"), 6).value(QStringLiteral("credit")).toDouble() >= 323.07, true);
}

// Both rows run the same test; partial decides how much is sent and which outcome is expected of
// the picking.
void TestFakeDemo::processingAPickingMovesStock_data()
{
    QTest::addColumn<bool>("partial");
    QTest::newRow("all of it") << false;
    QTest::newRow("part of it") << true;
}

// Ships a delivery with do_partial and checks that the stock, the picking, its moves and the stock
// report all tell the same story. In the partial case it sends a single piece of one move and
// leaves the rest open.
void TestFakeDemo::processingAPickingMovesStock()
{
    QFETCH(bool, partial);
    auto server = loadDemo(FakeVersion::V61);
    QVERIFY(server->listen(0));
    Rpc rpc(*server);
    QVERIFY(rpc.signIn());
    // a delivery waiting to ship, processed the way the warehouse app sends it
    int picking = 0;
    QList<QJsonObject> moves;
    QJsonObject move;  // the move whose product the test follows
    // Takes the first assigned delivery that has a move of 2 or more, since a partial shipment of
    // 1 must leave something over.
    for (int id : rpc.search(QStringLiteral("stock.picking"), Arr{Arr{QStringLiteral("type"), QStringLiteral("="), QStringLiteral("out")},
                                                                  Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("assigned")}})) {
        // Emptied for each delivery, so after the break it holds the moves of the chosen one only.
        moves.clear();
        for (int m : rpc.search(QStringLiteral("stock.move"), Arr{Arr{QStringLiteral("picking_id"), QStringLiteral("="), id}})) {
            moves << rpc.read(QStringLiteral("stock.move"), m);
            // Keeps the first move that is large enough; later ones do not replace it.
            if (moves.last().value(QStringLiteral("product_qty")).toDouble() >= 2 && move.isEmpty())
                move = moves.last();
        }
        if (!move.isEmpty()) {
            picking = id;
            break;
        }
    }
    QVERIFY2(picking, "no assigned delivery with a move of 2 or more");
    const int product = m2oId(move.value(QStringLiteral("product_id")));
    const int moveId = move.value(QStringLiteral("id")).toInt();
    const double qty = move.value(QStringLiteral("product_qty")).toDouble();
    // The stock before shipping. It is lowered by what was sent once the call has been checked.
    double onHand = rpc.read(QStringLiteral("product.product"), product).value(QStringLiteral("qty_available")).toDouble();
    double sent = 0.0;
    Obj data;
    for (const QJsonObject& m : moves) {
        const int id = m.value(QStringLiteral("id")).toInt();
        // A partial shipment sends 1 of the followed move and 0 of the others, a full one all of
        // each. With moves of 5 and 3 that is 1 and 0, or 5 and 3.
        const double q = partial ? (id == moveId ? 1.0 : 0.0) : m.value(QStringLiteral("product_qty")).toDouble();
        // The product can stand in several moves of the picking, and each of them lowers its
        // stock.
        if (m2oId(m.value(QStringLiteral("product_id"))) == product)
            sent += q;
        // Moves of which nothing is sent are left out of the data and not passed with a zero. The
        // keys are "move" with the id, as in "move12".
        if (q > 0)
            data.insert(QStringLiteral("move%1").arg(id), Obj{{QStringLiteral("move_id"), id}, {QStringLiteral("product_id"), m2oId(m.value(QStringLiteral("product_id")))},
                                                              {QStringLiteral("product_qty"), q}, {QStringLiteral("product_uom"), m2oId(m.value(QStringLiteral("product_uom")))}});
    }
    const QJsonObject result = rpc.callKw(QStringLiteral("stock.picking"), QStringLiteral("do_partial"), Arr{Arr{picking}, data}).toObject();
    // The result is keyed by the picking's id as text, {"12": {"delivered_picking": 12}}. A failed
    // call gives an empty object, so delivered becomes 0 and the next line prints the error.
    const int delivered = m2oId(result.value(QString::number(picking)).toObject().value(QStringLiteral("delivered_picking")));
    QVERIFY2(delivered, qPrintable(rpc.error()));
    QCOMPARE(rpc.read(QStringLiteral("product.product"), product).value(QStringLiteral("qty_available")).toDouble(), onHand - sent);
    QCOMPARE(rpc.read(QStringLiteral("stock.picking"), delivered).value(QStringLiteral("state")).toString(), QStringLiteral("done"));
    if (partial) {
        // After a partial shipment, the goods sent stand in a new picking that is done. The
        // original one keeps the rest, stays ready to ship and names the new one in backorder_id.
        QVERIFY(delivered != picking);
        const QJsonObject rest = rpc.read(QStringLiteral("stock.picking"), picking);
        QCOMPARE(rest.value(QStringLiteral("state")).toString(), QStringLiteral("assigned"));
        QCOMPARE(m2oId(rest.value(QStringLiteral("backorder_id"))), delivered);
        // Of a move of 5, 4 remain. As qty was at least 2, the move is never used up and the
        // number of moves stays the same.
        QCOMPARE(rpc.read(QStringLiteral("stock.move"), moveId).value(QStringLiteral("product_qty")).toDouble(), qty - 1);
        QCOMPARE(rpc.search(QStringLiteral("stock.move"), Arr{Arr{QStringLiteral("picking_id"), QStringLiteral("="), picking}}).size(), int(moves.size()));
    } else {
        // When all is sent, no second picking is made: the original itself is done, with all its
        // moves.
        QCOMPARE(delivered, picking);
        for (const QJsonObject& m : moves)
            QCOMPARE(rpc.read(QStringLiteral("stock.move"), m.value(QStringLiteral("id")).toInt()).value(QStringLiteral("state")).toString(), QStringLiteral("done"));
        const int sale = m2oId(rpc.read(QStringLiteral("stock.picking"), picking).value(QStringLiteral("sale_id")));
        // A delivery need not come from a sale order, so 0 is allowed here. If it does, the order
        // must now count as shipped.
        if (sale)
            QCOMPARE(rpc.read(QStringLiteral("sale.order"), sale).value(QStringLiteral("shipped")).toBool(), true);
    }
    onHand -= sent;
    // the stock chart's report follows: done internal rows still add up to the stock
    double rows = 0.0;
    // The same sum as in reportsAgreeWithTheDocuments, but over HTTP and after a change, so the
    // report must have followed the shipment.
    for (int id : rpc.search(QStringLiteral("report.stock.inventory"), Arr{Arr{QStringLiteral("product_id"), QStringLiteral("="), product},
                                                                          Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("done")},
                                                                          Arr{QStringLiteral("location_type"), QStringLiteral("="), QStringLiteral("internal")}}))
        rows += rpc.read(QStringLiteral("report.stock.inventory"), id).value(QStringLiteral("product_qty")).toDouble();
    QCOMPARE(rows, onHand);
}

// Each row is a call that must be refused, with a part of the message expected. The domain picks
// the record, and the first match is used.
void TestFakeDemo::errorsOfTheBusinessRules_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancel a shipped order") << "sale.order" << "action_cancel" << false << R"([["state","=","done"]])" << "[]"
                                            << "You must first cancel all delivery order(s) attached to this sales order.";
    // The empty model marks a case that needs a wizard and a context, which these columns cannot
    // express. The test has a branch of its own for it.
    QTest::newRow("invoice a quotation") << "" << "" << false << "" << "" << "";
    QTest::newRow("cancel a paid invoice") << "account.invoice" << "invoice_cancel" << true << R"([["state","=","paid"]])" << "[]"
                                           << "You cannot cancel an invoice which is partially paid.";
    QTest::newRow("cancel a bank entry") << "account.move" << "button_cancel" << false << R"([["journal_id","=",3]])" << "[]"
                                         << "You cannot modify a posted entry of this journal.";
    // Relies on the first assigned picking not containing move 1.
    QTest::newRow("move not in the picking") << "stock.picking" << "do_partial" << false << R"([["state","=","assigned"]])"
                                             << R"([{"move1": {"move_id": 1, "product_qty": 1}}])" << "is not part of the picking";
    // Here the move must really belong to the picking, so that the quantity is what gets refused.
    // Its id is known only at run time and replaces "$FIRSTMOVE".
    QTest::newRow("negative quantity") << "stock.picking" << "do_partial" << false << R"([["state","=","assigned"]])"
                                       << R"([{"moveX": {"move_id": "$FIRSTMOVE", "product_qty": -1}}])" << "Please provide proper quantity.";
}

// Makes each forbidden call in two versions and expects an undefined result with the right
// message. Checking the message as well matters, since a wrong model name or missing record would
// also fail.
void TestFakeDemo::errorsOfTheBusinessRules()
{
    QFETCH(QString, model);
    QFETCH(QString, method);
    QFETCH(bool, signal);
    QFETCH(QString, domain);
    QFETCH(QString, args);
    QFETCH(QString, message);
    // 8.0 has no do_partial.
    const QList<FakeVersion> versions = method == QLatin1String("do_partial")
        ? QList<FakeVersion>{FakeVersion::V61, FakeVersion::V70} : QList<FakeVersion>{FakeVersion::V61, FakeVersion::V80};
    for (const FakeVersion v : versions) {
        // A new server for each version inside the loop; nothing carries over from one to the
        // other.
        auto server = loadDemo(v);
        QVERIFY(server->listen(0));
        Rpc rpc(*server);
        QVERIFY(rpc.signIn());
        if (model.isEmpty()) {
            // the invoicing wizard refuses a quotation
            const int quotation = rpc.search(QStringLiteral("sale.order"), Arr{Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("draft")}}).value(0);
            // The wizard takes its orders from active_ids, so the quotation is handed over in the
            // context and not as an argument.
            const Obj ctx{{QStringLiteral("active_ids"), Arr{quotation}}};
            const int wizard = rpc.callKw(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("create"), Arr{Obj{{QStringLiteral("advance_payment_method"), QStringLiteral("all")}}}, ctx).toInt();
            QVERIFY(rpc.callKw(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("create_invoices"), Arr{Arr{wizard}}, ctx).isUndefined());
            QVERIFY2(rpc.error().contains(QLatin1String("in its current state")), qPrintable(rpc.error()));
            continue;
        }
        const int id = rpc.search(model, parseJson(domain.toUtf8()).toArray()).value(0);
        // Without a matching record the call would be refused for the wrong reason.
        QVERIFY(id);
        // 0 or a meaningless id when the model is not a picking. That does no harm, as only the
        // args with the placeholder use it.
        const int firstMove = rpc.search(QStringLiteral("stock.move"), Arr{Arr{QStringLiteral("picking_id"), QStringLiteral("="), id}}).value(0);
        QString a = args;
        a.replace(QStringLiteral("\"$FIRSTMOVE\""), QString::number(firstMove));
        // The ids come first, as for any record method, then the arguments of the row.
        Arr callArgs{Arr{id}};
        for (const QJsonValue& x : parseJson(a.toUtf8()).toArray())
            callArgs.append(x);
        const QJsonValue result = signal ? rpc.execWorkflow(model, id, method) : rpc.callKw(model, method, callArgs);
        QVERIFY(result.isUndefined());
        // The message is looked for inside the whole error JSON, so a row may give only the
        // telling part of it.
        QVERIFY2(rpc.error().contains(message), qPrintable(rpc.error()));
    }
}

// Supplies main(). The class with Q_OBJECT is declared in a .cpp file, so its generated code has
// to be included below, after the class.
QTEST_MAIN(TestFakeDemo)
#include "tst_fake_demo.moc"
