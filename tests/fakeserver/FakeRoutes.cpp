// The web routes of each version and the ORM dispatch behind call_kw, call,
// call_button, onchange and /jsonrpc.
#include "FakeOdooServer.h"
#include "FakePyLiteral.h"
#include "FakeXml.h"

#include <QCryptographicHash>
#include <QDate>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace {

// Follows Python truth rules, because the handlers test values that Python code would test with
// "if x". The numbers 0, "", [] and {} are false, and null and undefined reach the last return and
// are false too. A non-empty string is true whatever it says, so "0" and "False" count as true.
bool isTrue(const QJsonValue& v)
{
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) return !v.toString().isEmpty();
    if (v.isArray()) return !v.toArray().isEmpty();
    if (v.isObject()) return !v.toObject().isEmpty();
    return false;
}

// Accepts the shapes in which ids arrive: one number, a list of numbers, or a list of [id, name]
// pairs, of which the first element is taken. For example [3, [7, "Agrolait"], "x"] gives 3 and 7,
// since entries of other kinds are skipped. False, null and undefined give an empty list, because
// toArray() on them is empty.
QList<int> idList(const QJsonValue& v)
{
    QList<int> ids;
    if (v.isDouble())
        ids << v.toInt();
    else
        for (const QJsonValue& x : v.toArray())
            if (x.isDouble())
                ids << x.toInt();
            else if (x.isArray() && !x.toArray().isEmpty())
                ids << x.toArray().at(0).toInt();
    return ids;
}

// Lets one name stand for a list of one, so "name" and ["name"] give the same result. A string has
// no array form, so the loop adds nothing after it. False and null give an empty list, which is
// how an unset field list reaches the store.
QStringList stringList(const QJsonValue& v)
{
    QStringList out;
    if (v.isString())
        out << v.toString();
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Folds the forms of "no limit" into -1: null, false, 0 and negative numbers. Callers that compute
// with the result must test for limit > 0, as the search_read route does.
int limitOf(const QJsonValue& v)
{
    if (v.isDouble() && v.toInt() > 0)
        return v.toInt();
    return -1;
}

// Clients send false or null for "no order", and both become a null string here instead of a text
// that would be parsed as a field name.
QString orderOf(const QJsonValue& v)
{
    return v.isString() ? v.toString() : QString();
}

// Works like dict.update on a copy: on equal keys the value in over wins, and neither argument of
// the caller changes. It is shallow, so a nested object is replaced as a whole and not merged key
// by key.
QJsonObject merged(QJsonObject base, const QJsonObject& over)
{
    for (auto it = over.begin(); it != over.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// Describes one method well enough for runBuiltin to bind arguments as Python would. The order of
// params decides which positional argument goes where, so it must match the server version being
// played.
struct Signature
{
    QString name;
    QStringList params;        // after cr, uid
    // A parameter that is missing here is required. Presence of the key is what counts, so a
    // default of null still makes a parameter optional.
    QJsonObject defaults;      // params with a default
};

// The old-API signatures the fake ORM answers (8.0 @api.model methods put the
// context after their own parameters).
std::optional<Signature> signatureOf(const QString& method, FakeVersion v)
{
    // The version matters for the methods whose parameter order or set differs. A positional call
    // that is right for one version can land its values in other parameters in another, and tests
    // rely on that difference.
    const bool v80 = v == FakeVersion::V80;
    // Stands for Python's None as a default. runBuiltin later treats a null context as "not given"
    // and takes the fallback context.
    const QJsonValue none(QJsonValue::Null);
    auto sig = [&](QStringList params, QJsonObject defaults) {
        return Signature{method, params, defaults};
    };
    if (method == QLatin1String("search"))
        return sig({"args", "offset", "limit", "order", "context", "count"},
                   {{"offset", 0}, {"limit", none}, {"order", none}, {"context", none}, {"count", false}});
    if (method == QLatin1String("search_count"))
        return sig({"args", "context"}, {{"context", none}});
    if (method == QLatin1String("read"))
        return sig({"ids", "fields", "context", "load"}, {{"fields", none}, {"context", none}, {"load", "_classic_read"}});
    if (method == QLatin1String("write"))
        return sig({"ids", "vals", "context"}, {{"context", none}});
    if (method == QLatin1String("create"))
        return sig({"vals", "context"}, {{"context", none}});
    if (method == QLatin1String("unlink"))
        return sig({"ids", "context"}, {{"context", none}});
    if (method == QLatin1String("exists"))
        return sig({"ids", "context"}, {{"context", none}});
    if (method == QLatin1String("name_get"))
        return sig({"ids", "context"}, {{"context", none}});
    if (method == QLatin1String("name_search")) {
        // In 8.0 limit comes before context, in 6.1 and 7.0 after it. With the arguments ["Ag",
        // [], "ilike", 8] an 8.0 server uses the limit 8, while an older one binds 8 to context,
        // ignores it as it is no object, and keeps the limit of 100.
        if (v80)
            return sig({"name", "args", "operator", "limit", "context"},
                       {{"name", ""}, {"args", none}, {"operator", "ilike"}, {"limit", 100}, {"context", none}});
        return sig({"name", "args", "operator", "context", "limit"},
                   {{"name", ""}, {"args", none}, {"operator", "ilike"}, {"context", none}, {"limit", 100}});
    }
    if (method == QLatin1String("name_create"))
        return sig({"name", "context"}, {{"context", none}});
    if (method == QLatin1String("default_get"))
        return sig({"fields_list", "context"}, {{"context", none}});
    if (method == QLatin1String("fields_get")) {
        // In 8.0 the second position is write_access and the context comes last. The 6.1 routes
        // below pass the context as the second argument, which fits the older order only.
        if (v80)
            return sig({"allfields", "write_access", "attributes", "context"},
                       {{"allfields", none}, {"write_access", true}, {"attributes", none}, {"context", none}});
        return sig({"allfields", "context", "write_access"}, {{"allfields", none}, {"context", none}, {"write_access", true}});
    }
    if (method == QLatin1String("fields_view_get"))
        return sig({"view_id", "view_type", "context", "toolbar", "submenu"},
                   {{"view_id", none}, {"view_type", "form"}, {"context", none}, {"toolbar", false}, {"submenu", false}});
    if (method == QLatin1String("read_group")) {
        // Only 8.0 knows lazy. For the older versions the parameter is absent from the bound
        // arguments, and runBuiltin then passes true.
        if (v80)
            return sig({"domain", "fields", "groupby", "offset", "limit", "context", "orderby", "lazy"},
                       {{"offset", 0}, {"limit", none}, {"context", none}, {"orderby", false}, {"lazy", true}});
        return sig({"domain", "fields", "groupby", "offset", "limit", "context", "orderby"},
                   {{"offset", 0}, {"limit", none}, {"context", none}, {"orderby", false}});
    }
    // 6.1 has no search_read on models, so the name falls through to the end and the caller gets
    // an AttributeError fault. The 6.1 route /web/dataset/search_read is separate and does not
    // come through here.
    if (method == QLatin1String("search_read") && v != FakeVersion::V61)
        return sig({"domain", "fields", "offset", "limit", "order", "context"},
                   {{"domain", none}, {"fields", none}, {"offset", 0}, {"limit", none}, {"order", none}, {"context", none}});
    if (method == QLatin1String("copy"))
        return sig({"id", "default", "context"}, {{"default", none}, {"context", none}});
    if (method == QLatin1String("context_get"))
        return sig({"context"}, {{"context", none}});
    // These two menu methods are reachable as model calls in 8.0 only, where the /web/menu/load
    // and /web/menu/get_user_roots routes are not registered. runBuiltin also requires the model
    // to be ir.ui.menu.
    if (method == QLatin1String("load_menus") && v80)
        return sig({"context"}, {{"context", none}});
    if (method == QLatin1String("get_user_roots") && v80)
        return sig({"context"}, {{"context", none}});
    // No value means the method is unknown: runBuiltin turns that into an AttributeError, while
    // positionalContext assumes an object method with the context in second place.
    return std::nullopt;
}

// The context a 7.0/8.0 method finds among the positional arguments that
// call and call_button pass on as they are (method(cr, uid, *args)): the
// argument in the place of its context parameter, the second for object
// methods such as buttons (ids, context); none when that is no object.
QJsonObject positionalContext(const QString& method, const QJsonArray& args, FakeVersion v)
{
    // For a known method the place comes from its signature: read(ids, fields, context) has it at
    // index 2, so [[5], ["name"], {"lang": "fr_FR"}] gives the French context. For an unknown
    // method, such as a button with [[5], {"lang": "fr_FR"}], index 1 is used.
    const auto sig = signatureOf(method, v);
    const qsizetype at = sig ? sig->params.indexOf(QStringLiteral("context")) : 1;
    // A shorter argument list is normal, since the context is optional. The call then runs with an
    // empty context and not with that of the request.
    if (at < 0 || at >= args.size() || !args.at(at).isObject())
        return {};
    return args.at(at).toObject();
}

// The key depends on the text alone, so parsing the same text again overwrites its own entry in
// the session and the store does not grow with repeated view loads. Twelve hexadecimal digits of
// the hash are kept.
QString nonLiteralKey(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}

} // namespace

// --- 6.1 non-literals and context evaluation -----------------------------------

QJsonObject FakeOdooServer::evalContext61(Call& call, const QJsonValue& contextToEval) const
{
    // session context, then the context to evaluate (compound contexts evaluated in order)
    QJsonObject out = call.session ? call.session->context : QJsonObject();
    // The result is laid over the session's context, so a request can override a session value:
    // with {"lang": "en_US"} in the session and {"lang": "fr_FR"} in the request, French wins. A
    // value that does not evaluate to an object, such as an absent context, leaves the session's
    // context alone.
    const QJsonValue v = evalNonLiterals61(call, contextToEval);
    if (v.isObject())
        out = merged(out, v.toObject());
    return out;
}

// Resolves the references that parseDomain61 and parseContext61 hand to the client and that come
// back in later requests, as well as compound ones that the client builds from them. It calls
// itself for nested references and raises a web exception fault when a text can't be evaluated or
// a key is unknown.
QJsonValue FakeOdooServer::evalNonLiterals61(Call& call, const QJsonValue& v) const
{
    if (!v.isObject())
        return v;
    const QJsonObject o = v.toObject();
    const QString ref = o.value(QStringLiteral("__ref")).toString();
    // An object without a "__ref" string is ordinary data and comes back unchanged. This is what
    // lets callers run every argument of a call through this method without sorting them first.
    if (ref.isEmpty())
        return v;
    // Builds the names an expression may use, weakest first: the session context, then uid and
    // current_date, then the request's own __eval_context. A later layer replaces an equal name of
    // an earlier one.
    QJsonObject names = call.session ? call.session->context : QJsonObject();
    names.insert(QStringLiteral("uid"), call.session ? call.session->uid : QJsonValue(false));
    names.insert(QStringLiteral("current_date"), QDate::currentDate().toString(Qt::ISODate));
    // The evaluation context may itself be a reference, hence the recursive call. A plain object
    // passes through it as it is.
    if (o.value(QStringLiteral("__eval_context")).isObject())
        names = merged(names, evalNonLiterals61(call, o.value(QStringLiteral("__eval_context"))).toObject());
    // Evaluates one text against ctx. The names are also offered together under "context", so both
    // "active_id" and "context.get('active_id')" work. The nested object is ctx as it was before
    // that insertion, so it does not contain itself.
    auto evalText = [&](const QString& text, const QJsonObject& ctx) {
        QJsonObject n = ctx;
        n.insert(QStringLiteral("context"), ctx);
        bool ok = false;
        QString err;
        const QJsonValue r = FakePyLiteral::evaluate(text, n, &ok, &err);
        // The error text is expected as "Type: message". The part before the first colon becomes
        // the exception type and all that follows becomes the message, with any further colons
        // kept.
        if (!ok)
            throw FakeFault::webException(err.section(QLatin1Char(':'), 0, 0), err.section(QLatin1Char(':'), 1).trimmed());
        return r;
    };
    // Evaluates the parts in order and lets each one see the results of those before it. With
    // {"a": 1} followed by a stored text "{'b': a}" the result is {"a": 1, "b": 1}. In the reverse
    // order the name a would be unknown to the first part.
    if (ref == QLatin1String("compound_context")) {
        QJsonObject final;
        for (const QJsonValue& c : o.value(QStringLiteral("__contexts")).toArray()) {
            // Values from earlier parts hide equal names of the session. Only final is returned,
            // so the session's names serve for lookups and do not leak into the result;
            // evalContext61 adds the session context itself.
            QJsonObject ctx = merged(names, final);
            QJsonValue r;
            if (c.isObject() && c.toObject().contains(QStringLiteral("__ref"))) {
                const QJsonObject co = c.toObject();
                // A stored context is evaluated here and not by recursion, because the recursive
                // call builds its names afresh and would not see what the earlier parts produced.
                // An id without a stored text counts as "{}" here, whereas a reference standing on
                // its own raises a KeyError.
                if (co.value(QStringLiteral("__ref")).toString() == QLatin1String("context")) {
                    const QString text = call.session ? call.session->contexts.value(co.value(QStringLiteral("__id")).toString()) : QString();
                    r = evalText(text.isEmpty() ? QStringLiteral("{}") : text, ctx);
                } else {
                    r = evalNonLiterals61(call, c);
                }
            } else if (c.isObject()) {
                r = c;
            } else {
                // Null, strings, numbers and lists are refused with the TypeError a Python server
                // would show, with the value written in Python notation.
                throw FakeFault::webException(QStringLiteral("TypeError"),
                                              QStringLiteral("Context %1 is not a dictionary").arg(FakePyLiteral::repr(c)));
            }
            final = merged(final, r.toObject());
        }
        return final;
    }
    // Joins the parts by appending their terms to one list, which domain syntax reads as an
    // implicit "and". [["a", "=", 1]] and [["b", "=", 2]] become [["a", "=", 1], ["b", "=", 2]].
    if (ref == QLatin1String("compound_domain")) {
        QJsonArray final;
        for (const QJsonValue& d : o.value(QStringLiteral("__domains")).toArray()) {
            // A list is taken as it stands and an object is evaluated first. Anything else, such
            // as a domain still in text form, is a TypeError.
            QJsonValue r = d;
            if (d.isObject())
                r = evalNonLiterals61(call, d);
            else if (!d.isArray())
                throw FakeFault::webException(QStringLiteral("TypeError"),
                                              QStringLiteral("Domain %1 is not a list or a nonliteral Domain").arg(FakePyLiteral::repr(d)));
            // If a reference evaluates to something other than a list, toArray() is empty and the
            // part adds no terms.
            for (const QJsonValue& t : r.toArray())
                final.append(t);
        }
        return final;
    }
    // A single reference: its id is looked up in the session's store for that kind. The stores are
    // per session, so a key obtained in one session means nothing in another.
    if (ref == QLatin1String("context") || ref == QLatin1String("domain")) {
        const QString key = o.value(QStringLiteral("__id")).toString();
        const QString text = !call.session ? QString()
            : (ref == QLatin1String("context") ? call.session->contexts.value(key) : call.session->domains.value(key));
        // An unknown id shows up as an empty text. The fault names the key in quotes, as Python's
        // KeyError does.
        if (text.isEmpty())
            throw FakeFault::webException(QStringLiteral("KeyError"), QStringLiteral("'%1'").arg(key));
        // The values that travel with the reference are laid on last and so win over the session
        // context, uid and __eval_context.
        QJsonObject ctx = names;
        if (o.value(QStringLiteral("own_values")).isObject())
            ctx = merged(ctx, o.value(QStringLiteral("own_values")).toObject());
        return evalText(text, ctx);
    }
    // A "__ref" of some other kind is left for the caller as the object it is.
    return v;
}

// Gives a list in all cases that do not raise a fault. A list is used without looking inside it,
// an object goes through evalNonLiterals61, and false, null or text mean no restriction.
QJsonArray FakeOdooServer::evalDomain61(Call& call, const QJsonValue& domain) const
{
    if (domain.isArray())
        return domain.toArray();
    if (!domain.isObject())
        return {};
    return evalNonLiterals61(call, domain).toArray();
}

// Turns a domain text into what a 6.1 client receives. "[('state','=','draft')]" is a literal and
// is sent as a list. "[('user_id','=',uid)]" needs a name, so the text stays in the session and
// the client gets a reference, which evalNonLiterals61 resolves when it comes back. The method is
// const for the server, yet it writes to the session through the call's pointer.
QJsonValue FakeOdooServer::parseDomain61(Call& call, const QString& text) const
{
    bool ok = false;
    const QJsonValue v = FakePyLiteral::literal(text, &ok);
    if (ok)
        return v;
    const QString key = nonLiteralKey(text);
    if (call.session)
        call.session->domains.insert(key, text);
    return QJsonObject{{"__ref", "domain"}, {"__id", key}};
}

// The counterpart of parseDomain61 with a store of its own. A domain and a context with the same
// text get the same key, so the "__ref" kind is needed to pick the right store.
QJsonValue FakeOdooServer::parseContext61(Call& call, const QString& text) const
{
    bool ok = false;
    const QJsonValue v = FakePyLiteral::literal(text, &ok);
    if (ok)
        return v;
    const QString key = nonLiteralKey(text);
    if (call.session)
        call.session->contexts.insert(key, text);
    return QJsonObject{{"__ref", "context"}, {"__id", key}};
}

// Handlers should take the context from here and not from call.context, which in 6.1 may still
// hold references and lacks the session's values. In 6.1 each call evaluates again and can raise a
// fault; in 7.0 and 8.0 it is a plain copy.
QJsonObject FakeOdooServer::requestContext(Call& call) const
{
    if (m_version == Version::V61)
        return evalContext61(call, call.context);
    return call.context;
}

// --- ORM dispatch ------------------------------------------------------------------

QJsonValue FakeOdooServer::runBuiltin(Call& call, const QString& model, const QString& method,
                                      const QJsonArray& args, const QJsonObject& kwargs,
                                      const QJsonObject& fallbackContext)
{
    Q_UNUSED(call);
    // Works in two stages: the arguments are first bound to parameter names as Python would do it,
    // with Python's TypeErrors for a bad call, and then the method name selects the store
    // operation. After the binding each parameter of the signature is present in a.
    const auto sig = signatureOf(method, m_version);
    if (!sig)
        throw FakeFault::exception(QStringLiteral("AttributeError"),
                                   QStringLiteral("'%1' object has no attribute '%2'").arg(model, method));
    // The 3 added to both numbers stands for self, cr and uid, which Python counts too. unlink
    // takes ids and context, so a call with three arguments reads "unlink() takes at most 5
    // arguments (6 given)".
    if (args.size() > sig->params.size())
        throw FakeFault::exception(QStringLiteral("TypeError"),
                                   QStringLiteral("%1() takes at most %2 arguments (%3 given)")
                                       .arg(method).arg(sig->params.size() + 3).arg(args.size() + 3 + kwargs.size()));
    // Positional arguments are bound first, so that the loop over the keywords can tell a
    // parameter that was given twice.
    QJsonObject a;
    for (qsizetype i = 0; i < args.size(); ++i)
        a.insert(sig->params[i], args[i]);
    // Passing fields both as the second argument of read and as a keyword raises "multiple
    // values". The test for an unknown name comes first, so a misspelt keyword is reported as
    // unexpected.
    for (auto it = kwargs.begin(); it != kwargs.end(); ++it) {
        if (!sig->params.contains(it.key()))
            throw FakeFault::exception(QStringLiteral("TypeError"),
                                       QStringLiteral("%1() got an unexpected keyword argument '%2'").arg(method, it.key()));
        if (a.contains(it.key()))
            throw FakeFault::exception(QStringLiteral("TypeError"),
                                       QStringLiteral("%1() got multiple values for keyword argument '%2'").arg(method, it.key()));
        a.insert(it.key(), it.value());
    }
    // Fills in what the caller left out. For write with nothing but ids, the required count is 3
    // parameters less 1 default plus 3, which reads "write() takes at least 5 arguments (4
    // given)".
    for (const QString& p : sig->params) {
        if (!a.contains(p)) {
            if (!sig->defaults.contains(p))
                throw FakeFault::exception(QStringLiteral("TypeError"),
                                           QStringLiteral("%1() takes at least %2 arguments (%3 given)")
                                               .arg(method).arg(sig->params.size() - sig->defaults.size() + 3)
                                               .arg(args.size() + 3));
            a.insert(p, sig->defaults.value(p));
        }
    }
    // A context object bound above wins, even an empty one. The fallback is used only when the
    // context is null or something other than an object.
    const QJsonObject ctx = a.value(QStringLiteral("context")).isObject() ? a.value(QStringLiteral("context")).toObject()
                                                                          : fallbackContext;
    FakeModelStore& s = m_store;
    if (method == QLatin1String("search")) {
        const QJsonArray dom = a.value(QStringLiteral("args")).toArray();
        // With count set the answer is a number and not a list of ids, and offset, limit and order
        // play no part.
        if (isTrue(a.value(QStringLiteral("count"))))
            return s.searchCount(model, dom, ctx);
        QJsonArray out;
        for (int id : s.search(model, dom, a.value(QStringLiteral("offset")).toInt(), limitOf(a.value(QStringLiteral("limit"))),
                               orderOf(a.value(QStringLiteral("order"))), ctx))
            out.append(id);
        return out;
    }
    if (method == QLatin1String("search_count"))
        return s.searchCount(model, a.value(QStringLiteral("args")).toArray(), ctx);
    if (method == QLatin1String("read")) {
        const QJsonValue ids = a.value(QStringLiteral("ids"));
        const QJsonArray rows = s.read(model, idList(ids), stringList(a.value(QStringLiteral("fields"))), ctx);
        // The shape of the answer follows the shape of the request: read(5) gives one object, or
        // false when there is no row, while read([5]) gives a list that may be empty.
        if (ids.isDouble())
            return rows.isEmpty() ? QJsonValue(false) : rows.at(0);
        return rows;
    }
    if (method == QLatin1String("search_read")) {
        return s.searchRead(model, a.value(QStringLiteral("domain")).toArray(), stringList(a.value(QStringLiteral("fields"))),
                            a.value(QStringLiteral("offset")).toInt(), limitOf(a.value(QStringLiteral("limit"))),
                            orderOf(a.value(QStringLiteral("order"))), ctx);
    }
    if (method == QLatin1String("write")) {
        s.write(model, idList(a.value(QStringLiteral("ids"))), a.value(QStringLiteral("vals")).toObject(), ctx);
        return true;
    }
    if (method == QLatin1String("create")) {
        // The fixed text names a list, the usual wrong value here, and is used for any value that
        // is not an object.
        if (!a.value(QStringLiteral("vals")).isObject())
            throw FakeFault::exception(QStringLiteral("AttributeError"), QStringLiteral("'list' object has no attribute 'keys'"));
        return s.create(model, a.value(QStringLiteral("vals")).toObject(), ctx);
    }
    if (method == QLatin1String("unlink")) {
        s.unlink(model, idList(a.value(QStringLiteral("ids"))));
        return true;
    }
    if (method == QLatin1String("exists")) {
        QJsonArray out;
        // The ids found keep the order in which they were asked for, and missing ones are left out
        // without a fault.
        for (int id : idList(a.value(QStringLiteral("ids"))))
            if (s.exists(model, id))
                out.append(id);
        return out;
    }
    if (method == QLatin1String("name_get"))
        return s.nameGet(model, idList(a.value(QStringLiteral("ids"))));
    if (method == QLatin1String("name_search")) {
        const QJsonValue limit = a.value(QStringLiteral("limit"));
        // The limit does not go through limitOf, so 0 is passed on as 0 and only a value that is
        // no number becomes -1. An operator that is not a string falls back to "ilike".
        return s.nameSearch(model, a.value(QStringLiteral("name")).toString(), a.value(QStringLiteral("args")).toArray(),
                            a.value(QStringLiteral("operator")).toString(QStringLiteral("ilike")),
                            limit.isDouble() ? limit.toInt() : -1, ctx);
    }
    if (method == QLatin1String("name_create"))
        return s.nameCreate(model, a.value(QStringLiteral("name")).toString(), ctx);
    if (method == QLatin1String("default_get"))
        return s.defaultGet(model, stringList(a.value(QStringLiteral("fields_list"))), ctx);
    // In 6.1 and 7.0 the signature has no attributes, so the lookup is undefined and gives an
    // empty list.
    if (method == QLatin1String("fields_get"))
        return s.fieldsGet(model, stringList(a.value(QStringLiteral("allfields"))), stringList(a.value(QStringLiteral("attributes"))));
    if (method == QLatin1String("fields_view_get")) {
        const QJsonValue vid = a.value(QStringLiteral("view_id"));
        // Clients send false or null for "no particular view", which becomes the id 0.
        return s.fieldsViewGet(model, vid.isDouble() ? vid.toInt() : 0,
                               a.value(QStringLiteral("view_type")).toString(QStringLiteral("form")), ctx,
                               isTrue(a.value(QStringLiteral("toolbar"))));
    }
    if (method == QLatin1String("read_group")) {
        // groupby is handed over as it came, since it may be one field name or a list of them. A
        // lazy that is absent or no boolean counts as true.
        return s.readGroup(model, a.value(QStringLiteral("domain")).toArray(), stringList(a.value(QStringLiteral("fields"))),
                           a.value(QStringLiteral("groupby")), a.value(QStringLiteral("offset")).toInt(),
                           limitOf(a.value(QStringLiteral("limit"))), ctx, orderOf(a.value(QStringLiteral("orderby"))),
                           a.value(QStringLiteral("lazy")).isBool() ? a.value(QStringLiteral("lazy")).toBool() : true);
    }
    if (method == QLatin1String("copy")) {
        const QJsonValue id = a.value(QStringLiteral("id"));
        // A one-element list is accepted in place of the id, and an empty list gives 0. A default
        // of null becomes an empty object, so nothing is overridden in the copy.
        return s.copy(model, id.isArray() ? idList(id).value(0) : id.toInt(), a.value(QStringLiteral("default")).toObject(), ctx);
    }
    if (method == QLatin1String("context_get") && model == QLatin1String("res.users")) {
        // Without a signed-in user the context of user 0 is asked for. The uid is taken out
        // afterwards because it is not part of what context_get answers.
        QJsonObject c = userContext(call.session && call.session->uid.isDouble() ? call.session->uid.toInt() : 0);
        c.remove(QStringLiteral("uid"));
        return c;
    }
    if ((method == QLatin1String("load_menus") || method == QLatin1String("get_user_roots"))
        && model == QLatin1String("ir.ui.menu")) {
        // menuTree reads the context from the call it is given, so it gets a copy that carries the
        // context of this method call. The caller's call object keeps its own.
        Call inner = call;
        inner.context = ctx;
        if (method == QLatin1String("get_user_roots")) {
            QJsonArray roots;
            for (int id : m_store.search(QStringLiteral("ir.ui.menu"), QJsonArray{QJsonArray{"parent_id", "=", false}}, 0, -1, {}, ctx))
                roots.append(id);
            return roots;
        }
        return menuTree(inner, true, true);
    }
    // Reached when the name has a signature but belongs to another model, for example load_menus
    // on res.partner. The fault is the same as for a method with no signature.
    throw FakeFault::exception(QStringLiteral("AttributeError"),
                               QStringLiteral("'%1' object has no attribute '%2'").arg(model, method));
}

// The common way into a model for the RPC routes. It refuses private names, then unknown models,
// then prefers a handler registered for this model and method, and only then uses runBuiltin. A
// test can thus replace even write or read for one model.
QJsonValue FakeOdooServer::callModel(Call& call, const QString& model, const QString& method, QJsonArray args,
                                     QJsonObject kwargs, const QJsonObject& fallbackContext)
{
    // This comes before the model lookup, so a private name on an unknown model is reported as
    // access denied.
    if (method.startsWith(QLatin1Char('_'))) {
        if (m_version == Version::V80)
            throw FakeFault::exception(QStringLiteral("Exception"),
                                       QStringLiteral("Access Denied: Underscore prefixed methods cannot be remotely called"));
        throw FakeFault::exceptOsv(QStringLiteral("Access Denied"),
                                   QStringLiteral("Private methods (such as %1) cannot be called remotely.").arg(method));
    }
    if (!m_store.hasModel(model)) {
        // In 8.0 the missing model appears as Python's None, so the fault is an AttributeError
        // that names the method and not the model. The older versions name the model.
        if (m_version == Version::V80)
            throw FakeFault::exception(QStringLiteral("AttributeError"),
                                       QStringLiteral("'NoneType' object has no attribute '%1'").arg(method));
        throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
    }
    // Must be set before the handler or the store runs, as it tells who the call is made for. It
    // is 0 when nobody is signed in.
    m_activeUid = call.session && call.session->uid.isDouble() ? call.session->uid.toInt() : 0;
    // The newline can't occur in a model or method name, so two different pairs can't form the
    // same key.
    auto handler = m_methods.constFind(model + QLatin1Char('\n') + method);
    if (handler != m_methods.constEnd()) {
        FakeCall fc{model, method, args, kwargs, fallbackContext,
                    call.session && call.session->uid.isDouble() ? call.session->uid.toInt() : 0,
                    m_version, m_store};
        // A keyword context takes precedence over the fallback. A context among the positional
        // arguments is not searched for here, which is why callers that pass one also hand it over
        // as fallbackContext.
        if (kwargs.value(QStringLiteral("context")).isObject())
            fc.context = kwargs.value(QStringLiteral("context")).toObject();
        return handler.value()(fc);
    }
    return runBuiltin(call, model, method, args, kwargs, fallbackContext);
}

// Signals have handlers of their own, apart from those for methods, and there is no built-in
// behaviour behind them. The handler finds the record id as the only entry of its argument list.
QJsonValue FakeOdooServer::execWorkflow(Call& call, const QString& model, int id, const QString& signal)
{
    if (!m_store.hasModel(model))
        throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
    auto handler = m_signals.constFind(model + QLatin1Char('\n') + signal);
    if (handler == m_signals.constEnd())
        return false; // no workflow instance reacts to the signal
    FakeCall fc{model, signal, QJsonArray{id}, {}, requestContext(call),
                call.session && call.session->uid.isDouble() ? call.session->uid.toInt() : 0, m_version, m_store};
    return handler.value()(fc);
}

// --- actions, views and menus --------------------------------------------------------

QJsonValue FakeOdooServer::cleanAction(Call& call, QJsonObject action, bool doNotEval)
{
    // Prepares an action the way the web layer does before a client sees it: flags and type are
    // filled in, the 6.1 texts are evaluated, and window actions get a usable list of views. The
    // order matters, as the early return below depends on the type.
    if (!action.contains(QStringLiteral("flags")))
        action.insert(QStringLiteral("flags"), QJsonObject());
    if (m_version == Version::V61) {
        // Only 6.1 works on the context and domain texts at this point. For 7.0 and 8.0 they stay
        // strings, and evaluating them is left to the client.
        const QJsonObject ctx = evalContext61(call, call.context);
        QJsonObject names = ctx;
        names.insert(QStringLiteral("uid"), call.session ? call.session->uid : QJsonValue(false));
        names.insert(QStringLiteral("current_date"), QDate::currentDate().toString(Qt::ISODate));
        names.insert(QStringLiteral("context"), ctx);
        auto evalText = [&](const QString& text) {
            bool ok = false;
            QString err;
            const QJsonValue r = FakePyLiteral::evaluate(text, names, &ok, &err);
            if (!ok)
                throw FakeFault::webException(err.section(QLatin1Char(':'), 0, 0), err.section(QLatin1Char(':'), 1).trimmed());
            return r;
        };
        // Evaluates now, so the client gets plain values. An empty string is left as it is.
        if (!doNotEval) {
            if (action.value(QStringLiteral("context")).isString() && !action.value(QStringLiteral("context")).toString().isEmpty()) {
                const QJsonValue r = evalText(action.value(QStringLiteral("context")).toString());
                // A false result is replaced by an empty object, and for domains by an empty list,
                // so the client can rely on the type: the text "False" as a context gives {}.
                action.insert(QStringLiteral("context"), isTrue(r) ? r : QJsonValue(QJsonObject()));
            }
            if (action.value(QStringLiteral("domain")).isString() && !action.value(QStringLiteral("domain")).toString().isEmpty()) {
                const QJsonValue r = evalText(action.value(QStringLiteral("domain")).toString());
                action.insert(QStringLiteral("domain"), isTrue(r) ? r : QJsonValue(QJsonArray()));
            }
        } else {
            // Here a text that needs names becomes a reference into the session, to be evaluated
            // when the client sends it back. Literal texts turn into values at once.
            if (action.value(QStringLiteral("context")).isString())
                action.insert(QStringLiteral("context"), parseContext61(call, action.value(QStringLiteral("context")).toString()));
            if (action.value(QStringLiteral("domain")).isString())
                action.insert(QStringLiteral("domain"), parseDomain61(call, action.value(QStringLiteral("domain")).toString()));
        }
    }
    // A dictionary without a type means that the dialog should close. An empty object returned by
    // a button therefore arrives as a close action and not as an error.
    if (!action.contains(QStringLiteral("type")))
        action.insert(QStringLiteral("type"), QStringLiteral("ir.actions.act_window_close"));
    // What follows concerns view lists, which only window actions have.
    if (action.value(QStringLiteral("type")).toString() != QLatin1String("ir.actions.act_window"))
        return action;
    // fix_view_modes
    if (!isTrue(action.value(QStringLiteral("views")))) {
        QJsonValue viewId = action.value(QStringLiteral("view_id"));
        // A many2one value is read as [id, name], of which only the id is wanted here.
        if (viewId.isArray())
            viewId = viewId.toArray().at(0);
        if (!isTrue(viewId))
            viewId = false;
        // With "tree,form" and no view id the list becomes [[false, "tree"], [false, "form"]]. A
        // single mode such as "form" with the id 12 gives [[12, "form"]].
        const QStringList modes = action.value(QStringLiteral("view_mode")).toString().split(QLatin1Char(','));
        QJsonArray views;
        if (modes.size() > 1) {
            // One view id can't belong to several modes at once, so this combination is refused.
            // Actions that carry their own views never get here.
            if (isTrue(viewId))
                throw FakeFault::webException(QStringLiteral("ValueError"),
                                              QStringLiteral("Non-db action dictionaries should provide either multiple view modes or a single view mode and an optional view id.\n\n Got view modes %1 and view id %2 for action %3")
                                                  .arg(FakePyLiteral::repr(QJsonArray::fromStringList(modes)), FakePyLiteral::repr(viewId), FakePyLiteral::repr(action)));
            for (const QString& mode : modes)
                views.append(QJsonArray{false, mode});
        } else {
            views.append(QJsonArray{viewId, modes.value(0)});
        }
        action.insert(QStringLiteral("views"), views);
    }
    QJsonArray views = action.value(QStringLiteral("views")).toArray();
    // 6.1 has a read-only page view beside the form. It goes right after the form and shares its
    // id: [[1, "tree"], [2, "form"]] becomes [[1, "tree"], [2, "form"], [2, "page"]]. Only the
    // first form gets one.
    if (m_version == Version::V61) {
        for (qsizetype i = 0; i < views.size(); ++i) {
            if (views[i].toArray().at(1).toString() == QLatin1String("form")) {
                views.insert(i + 1, QJsonArray{views[i].toArray().at(0), QStringLiteral("page")});
                break;
            }
        }
    }
    // The key is removed from the action as it is read, so the client does not see it. When it is
    // absent, "form" is assumed.
    const QString viewType = action.contains(QStringLiteral("view_type"))
        ? action.take(QStringLiteral("view_type")).toString() : QStringLiteral("form");
    // With view_type "form" a "tree" view is the flat list and is renamed to "list". With
    // view_type "tree" the name stays, because there it means the real hierarchy.
    if (viewType == QLatin1String("form")) {
        for (qsizetype i = 0; i < views.size(); ++i) {
            QJsonArray v = views[i].toArray();
            if (v.at(1).toString() == QLatin1String("tree"))
                v[1] = QStringLiteral("list");
            views[i] = v;
        }
        // The later versions rename the modes in view_mode as well, so "tree,form" becomes
        // "list,form" and agrees with views. 6.1 leaves the text untouched.
        if (m_version != Version::V61 && action.value(QStringLiteral("view_mode")).isString()) {
            QStringList modes = action.value(QStringLiteral("view_mode")).toString().split(QLatin1Char(','));
            for (QString& mode : modes)
                if (mode == QLatin1String("tree"))
                    mode = QStringLiteral("list");
            action.insert(QStringLiteral("view_mode"), modes.join(QLatin1Char(',')));
        }
    }
    // views is a copy, so without this line the page view and the renaming would be lost.
    action.insert(QStringLiteral("views"), views);
    return action;
}

QJsonObject FakeOdooServer::processView61(Call& call, QJsonObject fvg, bool toolbar)
{
    // Turns a fields_view_get result into the 6.1 form: the XML text in arch becomes a JSON tree,
    // and domain and context texts become values or references. The references are stored in the
    // session of this call, so the same session must be used to resolve them.
    const bool kanban = fvg.value(QStringLiteral("type")).toString() == QLatin1String("kanban");
    FakeXmlNode root = FakeXmlNode::parse(fvg.value(QStringLiteral("arch")).toString());
    // Decides about one XML attribute. For domains and contexts it stores the parsed value under
    // the name and the text under name + "_string", and reports true. With false the attribute has
    // not been handled here, which includes blank ones.
    auto hook = [&](const QString& name, const QString& value, QJsonObject& attrs) {
        const QString text = value.trimmed();
        if (text.isEmpty())
            return false;
        if (name == QLatin1String("domain") || name == QLatin1String("filter_domain")) {
            attrs.insert(name, parseDomain61(call, text));
            attrs.insert(name + QStringLiteral("_string"), text);
            return true;
        }
        if (name == QLatin1String("context") || name == QLatin1String("default_get")) {
            attrs.insert(name, parseContext61(call, text));
            attrs.insert(name + QStringLiteral("_string"), text);
            return true;
        }
        return false;
    };
    fvg.insert(QStringLiteral("arch"), root.toJsonTree(kanban, hook));
    QJsonObject fields = fvg.value(QStringLiteral("fields")).toObject();
    // The id field gets a type of its own, and the former type, for example "integer", moves to
    // original_type. It must be read before it is overwritten.
    if (fields.contains(QStringLiteral("id"))) {
        QJsonObject idField = fields.value(QStringLiteral("id")).toObject();
        idField.insert(QStringLiteral("original_type"), idField.value(QStringLiteral("type")));
        idField.insert(QStringLiteral("type"), QStringLiteral("id"));
        fields.insert(QStringLiteral("id"), idField);
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QJsonObject f = it.value().toObject();
        // Views embedded in a one2many or many2many field need the same treatment, at any depth.
        // They are processed without a toolbar.
        if (f.value(QStringLiteral("views")).isObject()) {
            QJsonObject views = f.value(QStringLiteral("views")).toObject();
            for (auto v = views.begin(); v != views.end(); ++v) {
                // sub-views keep no whitespace, kanban ones neither
                v.value() = processView61(call, v.value().toObject(), false);
            }
            f.insert(QStringLiteral("views"), views);
        }
        // Relational fields can carry texts that need names, such as
        // "[('partner_id','=',partner_id)]". An empty text is left alone.
        if (f.value(QStringLiteral("domain")).isString() && !f.value(QStringLiteral("domain")).toString().isEmpty())
            f.insert(QStringLiteral("domain"), parseDomain61(call, f.value(QStringLiteral("domain")).toString()));
        if (f.value(QStringLiteral("context")).isString() && !f.value(QStringLiteral("context")).toString().isEmpty())
            f.insert(QStringLiteral("context"), parseContext61(call, f.value(QStringLiteral("context")).toString()));
        // f is a copy of the value, so the changes take effect only when it is written back. The
        // same holds for views, the toolbar and its actions.
        it.value() = f;
    }
    fvg.insert(QStringLiteral("fields"), fields);
    // The toolbar holds lists of actions under several keys, and all of them are treated alike.
    // Only strings are parsed; a context or domain that is already a value stays.
    if (toolbar && fvg.value(QStringLiteral("toolbar")).isObject()) {
        QJsonObject tb = fvg.value(QStringLiteral("toolbar")).toObject();
        for (auto it = tb.begin(); it != tb.end(); ++it) {
            QJsonArray actions = it.value().toArray();
            for (qsizetype i = 0; i < actions.size(); ++i) {
                QJsonObject a = actions[i].toObject();
                if (a.contains(QStringLiteral("context")))
                    a.insert(QStringLiteral("context"), a.value(QStringLiteral("context")).isString()
                                 ? parseContext61(call, a.value(QStringLiteral("context")).toString()) : a.value(QStringLiteral("context")));
                if (a.contains(QStringLiteral("domain")))
                    a.insert(QStringLiteral("domain"), a.value(QStringLiteral("domain")).isString()
                                 ? parseDomain61(call, a.value(QStringLiteral("domain")).toString()) : a.value(QStringLiteral("domain")));
                actions[i] = a;
            }
            it.value() = actions;
        }
        fvg.insert(QStringLiteral("toolbar"), tb);
    }
    return fvg;
}

QJsonObject FakeOdooServer::menuTree(Call& call, bool withAction, bool allMenuIds)
{
    // Reads the menus in two searches and one read, then builds the tree in memory by parent id.
    // withAction adds the action field to each node, and allMenuIds adds a flat list of the ids to
    // the root.
    const QString menuModel = QStringLiteral("ir.ui.menu");
    const QJsonObject ctx = requestContext(call);
    QStringList fields{QStringLiteral("name"), QStringLiteral("sequence"), QStringLiteral("parent_id")};
    if (withAction)
        fields << QStringLiteral("action");
    const QList<int> roots = m_store.search(menuModel, QJsonArray{QJsonArray{"parent_id", "=", false}}, 0, -1, {}, ctx);
    // The root is no record. It is made up to hold the top-level menus, with false as its id and
    // [-1, ""] in place of a parent.
    QJsonObject root{{"id", false}, {"name", "root"}, {"parent_id", QJsonArray{-1, ""}}};
    QList<int> all = roots;
    // Without top-level menus the second search is skipped, and the result is a root with no
    // children.
    if (!roots.isEmpty()) {
        QJsonArray rootIds;
        for (int id : roots)
            rootIds.append(id);
        all = m_store.search(menuModel, QJsonArray{QJsonArray{"id", "child_of", rootIds}}, 0, -1, {}, ctx);
    }
    const QJsonArray items = m_store.read(menuModel, all, fields, ctx);
    QHash<int, QJsonObject> byId;
    QHash<int, QList<int>> childrenOf;
    QList<int> order;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        const int id = o.value(QStringLiteral("id")).toInt();
        byId.insert(id, o);
        order << id;
        // The parent is read as [id, name], or false for a top-level menu, which then gets no
        // entry in childrenOf.
        const QJsonValue parent = o.value(QStringLiteral("parent_id"));
        if (parent.isArray())
            childrenOf[parent.toArray().at(0).toInt()] << id;
    }
    // Builds a node with its whole subtree. It can't run in circles: each menu has a single parent
    // and the walk starts at menus without one, so each menu is visited at most once.
    std::function<QJsonObject(int)> build = [&](int id) {
        QJsonObject node = byId.value(id);
        QList<int> kids = childrenOf.value(id);
        // Sorts by sequence. The stable sort keeps menus with equal sequence in the order in which
        // the store returned them, so the result is the same on each run.
        std::stable_sort(kids.begin(), kids.end(), [&](int a, int b) {
            return byId.value(a).value(QStringLiteral("sequence")).toInt() < byId.value(b).value(QStringLiteral("sequence")).toInt();
        });
        QJsonArray children;
        for (int k : kids)
            children.append(build(k));
        node.insert(QStringLiteral("children"), children);
        return node;
    };
    QList<int> sortedRoots = roots;
    std::stable_sort(sortedRoots.begin(), sortedRoots.end(), [&](int a, int b) {
        return byId.value(a).value(QStringLiteral("sequence")).toInt() < byId.value(b).value(QStringLiteral("sequence")).toInt();
    });
    QJsonArray children;
    for (int id : sortedRoots)
        children.append(build(id));
    root.insert(QStringLiteral("children"), children);
    // These ids come in the order of the search and not in that of the tree, and cover the
    // top-level menus and all below them.
    if (allMenuIds) {
        QJsonArray ids;
        for (int id : all)
            ids.append(id);
        root.insert(QStringLiteral("all_menu_ids"), ids);
    }
    return root;
}

// --- /jsonrpc (8.0) ---------------------------------------------------------------------

QJsonValue FakeOdooServer::jsonRpcService(Call& call)
{
    // Handles the services common, db and object, each with its own kind of fault for an unknown
    // method. Arguments go by position; a missing one reads as undefined and becomes "" or 0, so a
    // short list ends in a failed login or an unknown model.
    const QString service = call.params.value(QStringLiteral("service")).toString();
    const QString method = call.params.value(QStringLiteral("method")).toString();
    const QJsonArray args = call.params.value(QStringLiteral("args")).toArray();
    // A server version set explicitly takes precedence over the text for the version being played.
    const QString version = m_serverVersion.isEmpty() ? versionText(m_version) : m_serverVersion;
    if (service == QLatin1String("common")) {
        if (method == QLatin1String("version"))
            return QJsonObject{{"server_version", version}, {"server_version_info", QJsonArray{8, 0, 0, "final", 0}},
                               {"server_serie", "8.0"}, {"protocol_version", 1}};
        if (method == QLatin1String("login") || method == QLatin1String("authenticate")) {
            const int uid = authenticateUser(args.at(0).toString(), args.at(1).toString(), args.at(2).toString());
            // A uid of 0 means the login failed, and the caller gets false and not a fault.
            return uid ? QJsonValue(uid) : QJsonValue(false);
        }
        if (method == QLatin1String("about"))
            return QStringLiteral("See http://openerp.com");
        throw FakeFault::exception(QStringLiteral("NameError"), QStringLiteral("Method not available %1").arg(method));
    }
    if (service == QLatin1String("db")) {
        if (method == QLatin1String("list"))
            return QJsonArray{m_dbName};
        if (method == QLatin1String("server_version"))
            return version;
        throw FakeFault::exception(QStringLiteral("KeyError"), QStringLiteral("'%1'").arg(method));
    }
    if (service == QLatin1String("object")) {
        // The method name is checked before the credentials, so an unknown method is reported as
        // such even with a wrong password.
        if (method != QLatin1String("execute") && method != QLatin1String("execute_kw") && method != QLatin1String("exec_workflow"))
            throw FakeFault::exception(QStringLiteral("NameError"), QStringLiteral("Method not available %1").arg(method));
        const QString db = args.at(0).toString();
        const int uid = args.at(1).toInt();
        const QString password = args.at(2).toString();
        // There is no session behind this service, so database, user id and password are checked
        // again on each call. All three must match.
        bool ok = db == m_dbName;
        if (ok) {
            ok = false;
            for (const User& u : m_users)
                if (u.id == uid && u.password == password)
                    ok = true;
        }
        if (!ok)
            throw FakeFault::accessDenied();
        // the call runs as that user
        OeSession as;
        // A temporary session makes the rest of the code see this user, and leaves the session of
        // the HTTP request unchanged. It lives on the stack, which is enough because the model
        // call finishes before this method returns.
        as.uid = uid;
        as.context = userContext(uid);
        Call inner = call;
        inner.session = &as;
        const QString model = args.at(3).toString();
        const QString name = args.at(4).toString();
        // For exec_workflow the fifth argument is the signal and the sixth the record id: [db,
        // uid, password, "sale.order", "order_confirm", 7].
        if (method == QLatin1String("exec_workflow"))
            return execWorkflow(inner, model, args.at(5).toInt(), name);
        // callModel checks private names and missing models too, but with the 8.0 web texts. This
        // service answers with except_osv faults, so its checks must come first.
        if (name.startsWith(QLatin1Char('_')))
            throw FakeFault::exceptOsv(QStringLiteral("Access Denied"),
                                       QStringLiteral("Private methods (such as %1) cannot be called remotely.").arg(name));
        if (!m_store.hasModel(model))
            throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
        QJsonArray callArgs;
        QJsonObject kwargs;
        // execute takes the method's arguments one after another from index 5, and execute_kw
        // takes them as a list at 5 with a dictionary at 6. Reading the name of record 3 is ...,
        // [3], ["name"] in the first form and ..., [[3], ["name"]], {} in the second.
        if (method == QLatin1String("execute")) {
            for (qsizetype i = 5; i < args.size(); ++i)
                callArgs.append(args.at(i));
        } else {
            callArgs = args.at(5).toArray();
            kwargs = args.at(6).toObject();
        }
        // The fallback context is empty: a caller of this service gets a context only by passing
        // one.
        return callModel(inner, model, name, callArgs, kwargs, QJsonObject());
    }
    throw FakeFault::exception(QStringLiteral("KeyError"), QStringLiteral("'%1'").arg(service));
}

// --- route table ----------------------------------------------------------------------------

void FakeOdooServer::buildRoutes()
{
    // Fills m_routes for the version in m_version, which must be set by then. A path the version
    // lacks is simply not added. The handlers stay in the table after this method returns, so they
    // capture this and small helpers by value and none of the locals by reference.
    const bool v61 = m_version == Version::V61;
    const bool v70 = m_version == Version::V70;
    const bool v80 = m_version == Version::V80;
    // Adds one JSON route. function is the Python name used in messages, and required and optional
    // list the parameters the request may carry. A second call with the same path would replace
    // the first.
    auto json = [&](const QString& path, const QString& function, QStringList required, QStringList optional,
                    bool authUser, JsonRoute fn) {
        Route r;
        r.function = function;
        r.required = required;
        r.optional = optional;
        r.authUser = authUser;
        r.json = std::move(fn);
        m_routes.insert(path, r);
    };
    // 6.1/7.0 check the session where the handler uses it; 8.0 before the handler.
    auto auth = [this](Call& c) {
        // Most handlers begin with this call, before they read parameters or evaluate contexts, so
        // that an expired session is reported ahead of any other fault.
        if (m_version != Version::V80)
            requireSession(c);
    };

    // --- session ---
    json(QStringLiteral("/web/session/authenticate"), QStringLiteral("authenticate"),
         {"db", "login", "password"}, {"base_location"}, false, [this](Call& c) -> QJsonValue {
             const QString db = c.params.value(QStringLiteral("db")).toString();
             const QString login = c.params.value(QStringLiteral("login")).toString();
             const int uid = authenticateUser(db, login, c.params.value(QStringLiteral("password")).toString());
             // Writes the result into the session in either case. After a failed login uid is
             // false and the context empty, so a user who was signed in on this session no longer
             // is. The session must be filled before sessionInfo, which answers from it.
             OeSession& s = *c.session;
             s.db = db;
             s.login = login;
             s.password = c.params.value(QStringLiteral("password")).toString();
             s.uid = uid ? QJsonValue(uid) : QJsonValue(false);
             s.context = uid ? userContext(uid) : QJsonObject();
             return sessionInfo(c);
         });
    json(QStringLiteral("/web/session/get_session_info"), QStringLiteral("get_session_info"), {}, {}, false,
         [this](Call& c) -> QJsonValue { return sessionInfo(c); });
    json(QStringLiteral("/web/session/modules"), QStringLiteral("modules"), {}, {}, true, [this, auth](Call& c) -> QJsonValue {
        auth(c);
        QJsonArray out;
        for (const QString& m : m_modules) {
            // base is left out for every version, and web for 6.1 only. A test that lists modules
            // with setModules will not see these come back.
            if (m == QLatin1String("base"))
                continue;
            if (m_version == Version::V61 && m == QLatin1String("web"))
                continue;
            out.append(m);
        }
        return out;
    });
    json(QStringLiteral("/web/session/check"), QStringLiteral("check"), {}, {}, true, [this](Call& c) -> QJsonValue {
        // Calls requireSession directly, so the check runs in 8.0 as well. Null is the answer for
        // a live session; a dead one ends in a fault.
        requireSession(c);
        return QJsonValue(QJsonValue::Null);
    });
    json(QStringLiteral("/web/session/destroy"), QStringLiteral("destroy"), {}, {}, true, [this](Call& c) -> QJsonValue {
        // In 8.0 the session's contents are replaced by those of an anonymous session, with null
        // for uid, db and login, and a rotation is requested. The older versions only mark the
        // session here, and its values stay in place while this handler runs.
        if (m_version == Version::V80) {
            OeSession fresh;
            fresh.uid = QJsonValue(QJsonValue::Null);
            fresh.db = QJsonValue(QJsonValue::Null);
            fresh.login = QJsonValue(QJsonValue::Null);
            *c.session = fresh;
            c.rotate = true;
        } else {
            c.session->suicide = true;
        }
        return QJsonValue(QJsonValue::Null);
    });
    if (v61) {
        json(QStringLiteral("/web/session/eval_domain_and_context"), QStringLiteral("eval_domain_and_context"),
             {"contexts", "domains"}, {"group_by_seq"}, true, [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 // Wraps the client's list so that evalNonLiterals61 evaluates the contexts in
                 // order, each seeing the earlier ones, with the session context underneath.
                 const QJsonObject context = evalContext61(
                     c, QJsonObject{{"__ref", "compound_context"}, {"__contexts", c.params.value(QStringLiteral("contexts")).toArray()}});
                 Call inner = c;
                 inner.context = context;
                 const QJsonArray domain = evalDomain61(
                     c, QJsonObject{{"__ref", "compound_domain"}, {"__domains", c.params.value(QStringLiteral("domains")).toArray()}});
                 QJsonArray groupBy;
                 for (const QJsonValue& candidate : c.params.value(QStringLiteral("group_by_seq")).toArray()) {
                     // Each candidate is evaluated on its own and laid over the common context. A
                     // candidate that has no group_by takes the one of the common context, if
                     // there is one.
                     const QJsonObject g = merged(context, evalContext61(c, candidate));
                     const QJsonValue gb = g.value(QStringLiteral("group_by"));
                     if (!isTrue(gb))
                         continue;
                     // group_by may be one name or a list, and the result is flat: "user_id"
                     // followed by ["state", "date"] gives three entries in that order. Candidates
                     // with an empty group_by add nothing.
                     if (gb.isString())
                         groupBy.append(gb);
                     else
                         for (const QJsonValue& x : gb.toArray())
                             groupBy.append(x);
                 }
                 return QJsonObject{{"context", context}, {"domain", domain}, {"group_by", groupBy}};
             });
    }

    // --- webclient ---
    json(QStringLiteral("/web/webclient/version_info"), QStringLiteral("version_info"), {}, {}, false,
         [this](Call&) -> QJsonValue {
             const QString text = m_serverVersion.isEmpty() ? versionText(m_version) : m_serverVersion;
             // 6.1 answers with a single key, so a client can tell it from the later versions by
             // the missing server_version_info.
             if (m_version == Version::V61)
                 return QJsonObject{{"version", text}};
             // 6.1 has returned already, so only 7.0 and 8.0 are left to tell apart.
             const int major = m_version == Version::V70 ? 7 : 8;
             return QJsonObject{{"server_version", text},
                                {"server_version_info", QJsonArray{major, 0, 0, "final", 0}},
                                {"server_serie", QStringLiteral("%1.0").arg(major)},
                                {"protocol_version", 1}};
         });

    // --- menus ---
    if (v61 || v70) {
        json(QStringLiteral("/web/menu/load"), QStringLiteral("load"), {}, {}, true, [this, auth](Call& c) -> QJsonValue {
            auth(c);
            // 6.1 wraps the tree in "data" and leaves out the actions, which its client asks for
            // by /web/menu/action. 7.0 sends the bare tree with actions and the list of all ids.
            if (m_version == Version::V61)
                return QJsonObject{{"data", menuTree(c, false, false)}};
            return menuTree(c, true, true);
        });
        json(QStringLiteral("/web/menu/get_user_roots"), QStringLiteral("get_user_roots"), {}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonArray out;
                 for (int id : m_store.search(QStringLiteral("ir.ui.menu"), QJsonArray{QJsonArray{"parent_id", "=", false}},
                                              0, -1, {}, requestContext(c)))
                     out.append(id);
                 return out;
             });
        json(QStringLiteral("/web/menu/action"), QStringLiteral("action"), {"menu_id"}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonArray out;
                 for (const QJsonValue& entry : m_store.irValuesActions(QStringLiteral("tree_but_open"), QStringLiteral("ir.ui.menu"),
                                                                        c.params.value(QStringLiteral("menu_id")).toInt())) {
                     // Each entry is a list with the action in third place. Only that element is
                     // replaced, and since e is a copy it is appended to a new list.
                     QJsonArray e = entry.toArray();
                     e[2] = cleanAction(c, e.at(2).toObject(), false);
                     out.append(e);
                 }
                 return QJsonObject{{"action", out}};
             });
    }
    if (v70 || v80) {
        json(QStringLiteral("/web/menu/load_needaction"), QStringLiteral("load_needaction"), {"menu_ids"}, {}, true,
             [auth](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonObject out;
                 // JSON keys are strings, so menu 12 is answered under "12". Each requested menu
                 // gets an entry, with the counters off.
                 for (const QJsonValue& id : c.params.value(QStringLiteral("menu_ids")).toArray())
                     out.insert(QString::number(id.toInt()), QJsonObject{{"needaction_enabled", false}, {"needaction_counter", false}});
                 return out;
             });
    }

    // --- actions ---
    json(QStringLiteral("/web/action/load"), QStringLiteral("load"), {"action_id"},
         v80 ? QStringList{"do_not_eval", "additional_context"} : QStringList{"do_not_eval"}, true,
         [this, auth](Call& c) -> QJsonValue {
             auth(c);
             // The action may be given as a number, as a number in text form such as "42", or,
             // from 7.0 on, as an external id such as "base.action_partner_form".
             QJsonValue aid = c.params.value(QStringLiteral("action_id"));
             int id = 0;
             if (aid.isDouble()) {
                 id = aid.toInt();
             } else if (aid.isString()) {
                 bool ok = false;
                 id = aid.toString().toInt(&ok);
                 if (!ok) {
                     // 6.1 passes the text to the database as an integer, so the client sees a
                     // database error and not a missing action.
                     if (m_version == Version::V61)
                         throw FakeFault::exception(QStringLiteral("psycopg2.DataError"),
                                                    QStringLiteral("invalid input syntax for integer: \"%1\"").arg(aid.toString()));
                     const auto [model, xid] = m_store.xmlId(aid.toString());
                     // An external id that names another kind of record, for instance a view, must
                     // not be read as an action id. It becomes 0 and so does not refer to that
                     // record.
                     id = model.startsWith(QLatin1String("ir.actions.")) ? xid : 0;
                 }
             }
             QJsonObject ctx = requestContext(c);
             // Values of additional_context win over those of the request context. The parameter
             // is not accepted before 8.0.
             if (m_version == Version::V80 && c.params.value(QStringLiteral("additional_context")).isObject())
                 ctx = merged(ctx, c.params.value(QStringLiteral("additional_context")).toObject());
             QJsonObject action = m_store.action(id, ctx);
             // An unknown action is not a fault: the client receives false, in 6.1 as {"result":
             // false}.
             QJsonValue value = false;
             if (!action.isEmpty()) {
                 if (action.value(QStringLiteral("type")).toString() == QLatin1String("ir.actions.report.xml"))
                     ctx.insert(QStringLiteral("bin_size"), true);
                 value = cleanAction(c, action, isTrue(c.params.value(QStringLiteral("do_not_eval"))));
             }
             if (m_version == Version::V61)
                 return QJsonObject{{"result", value}};
             return value;
         });

    // --- dataset ---
    json(QStringLiteral("/web/dataset/search_read"), QStringLiteral("search_read"), {"model"},
         {"fields", "offset", "limit", "domain", "sort"}, true, [this, auth](Call& c) -> QJsonValue {
             auth(c);
             const QString model = c.params.value(QStringLiteral("model")).toString();
             const QJsonObject ctx = requestContext(c);
             // The store is used directly here and not through callModel, so the model must be
             // checked first. It also means that handlers registered for search or read have no
             // effect on this route.
             if (!m_store.hasModel(model))
                 throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
             const QJsonArray domain = m_version == Version::V61 ? evalDomain61(c, c.params.value(QStringLiteral("domain")))
                                                                 : c.params.value(QStringLiteral("domain")).toArray();
             const int offset = c.params.value(QStringLiteral("offset")).toInt();
             const int limit = limitOf(c.params.value(QStringLiteral("limit")));
             const QString sort = orderOf(c.params.value(QStringLiteral("sort")));
             const QStringList fields = stringList(c.params.value(QStringLiteral("fields")));
             const QList<int> ids = m_store.search(model, domain, offset, limit, sort, ctx);
             // An empty page gives the length 0 in 8.0 whatever the offset. The older versions go
             // on and report the offset: no records at offset 80 gives 80.
             if (m_version == Version::V80 && ids.isEmpty())
                 return QJsonObject{{"length", 0}, {"records", QJsonArray()}};
             // Only a full page may hide further records, and only then is the count needed. With
             // limit 80, 80 ids lead to a count of all matches. With 30 ids at offset 80 the end
             // has been reached, and the length is 30 + 80 = 110.
             const int length = (limit > 0 && ids.size() == limit) ? m_store.searchCount(model, domain, ctx)
                                                                  : int(ids.size()) + offset;
             QJsonArray records;
             // When only the ids are wanted, 6.1 and 7.0 build the records from the search result
             // and skip the read.
             if (fields == QStringList{QStringLiteral("id")} && m_version != Version::V80) {
                 for (int id : ids)
                     records.append(QJsonObject{{"id", id}});
             } else {
                 records = m_store.read(model, ids, fields, ctx);
             }
             QJsonObject out{{"length", length}, {"records", records}};
             if (m_version == Version::V61) {
                 // 6.1 clients also expect the ids as a list of their own, in the order of the
                 // records.
                 QJsonArray idArray;
                 for (int id : ids)
                     idArray.append(id);
                 out.insert(QStringLiteral("ids"), idArray);
             }
             return out;
         });
    json(QStringLiteral("/web/dataset/load"), QStringLiteral("load"), {"model", "id", "fields"}, {}, true,
         [this, auth](Call& c) -> QJsonValue {
             auth(c);
             const QString model = c.params.value(QStringLiteral("model")).toString();
             if (!m_store.hasModel(model))
                 throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
             // Reads the record with an empty field list. A record that does not exist gives an
             // empty object as value and not a fault.
             const QJsonArray r = m_store.read(model, {c.params.value(QStringLiteral("id")).toInt()}, {}, requestContext(c));
             return QJsonObject{{"value", r.isEmpty() ? QJsonObject() : r.at(0).toObject()}};
         });
    // The part that call, call_button and the 6.1 onchange share: it prepares the arguments as the
    // version does and passes them to callModel. It does not check the session, so the routes must
    // do so before calling it.
    auto callCommon = [this](Call& c, bool withDomain) -> QJsonValue {
        const QString model = c.params.value(QStringLiteral("model")).toString();
        const QString method = c.params.value(QStringLiteral("method")).toString();
        QJsonValue argsValue = c.params.value(QStringLiteral("args"));
        QJsonArray args = argsValue.toArray();
        QJsonObject fallback = requestContext(c);
        if (m_version == Version::V61) {
            // In 6.1 domain_id and context_id are positions in args and not record ids. With args
            // [[5], {...}] and context_id 1 the second argument is the context. onchange has no
            // domain_id, and an index past the end counts as absent.
            const QJsonValue di = withDomain ? c.params.value(QStringLiteral("domain_id")) : QJsonValue();
            const QJsonValue ci = c.params.value(QStringLiteral("context_id"));
            const bool hasDomain = di.isDouble() && di.toInt() < args.size();
            const bool hasContext = ci.isDouble() && ci.toInt() < args.size();
            // Evaluated before args is changed, with the session context as its base. Without a
            // context_id this gives the session context alone.
            const QJsonObject ctx = evalContext61(c, hasContext ? args.at(ci.toInt()) : QJsonValue(QJsonObject()));
            if (hasDomain)
                args[di.toInt()] = evalDomain61(c, args.at(di.toInt()));
            if (hasContext) {
                // The evaluated context goes both into the argument list, where the method expects
                // it, and into the fallback, from which a registered handler gets its context.
                args[ci.toInt()] = ctx;
                fallback = ctx;
            }
            // Resolves references in the other positions too. The domain and context put in above
            // are plain values by now and pass through.
            for (qsizetype i = 0; i < args.size(); ++i)
                args[i] = evalNonLiterals61(c, args.at(i));
        } else {
            // 7.0 and 8.0 ignore context_id and the request's context: the
            // method runs with the context among its arguments.
            fallback = positionalContext(method, args, m_version);
        }
        return callModel(c, model, method, args, {}, fallback);
    };
    json(QStringLiteral("/web/dataset/call"), QStringLiteral("call"), {"model", "method", "args"},
         {"domain_id", "context_id"}, true, [auth, callCommon](Call& c) -> QJsonValue {
             auth(c);
             return callCommon(c, true);
         });
    json(QStringLiteral("/web/dataset/call_kw"), QStringLiteral("call_kw"), {"model", "method", "args", "kwargs"},
         v80 ? QStringList{"path"} : QStringList{}, true, [this, auth](Call& c) -> QJsonValue {
             auth(c);
             const QJsonValue argsValue = c.params.value(QStringLiteral("args"));
             QJsonArray args = argsValue.toArray(); // *{} passes no positional argument
             // Python's *args over a dictionary passes its keys, so {"a": 1} calls the method with
             // the one argument "a".
             if (argsValue.isObject() && !argsValue.toObject().isEmpty())
                 for (const QString& k : argsValue.toObject().keys())
                     args.append(k);
             QJsonObject kwargs = c.params.value(QStringLiteral("kwargs")).toObject();
             // call_kw has no index parameters, so 6.1 looks for references in every positional
             // and keyword argument.
             if (m_version == Version::V61) {
                 for (qsizetype i = 0; i < args.size(); ++i)
                     args[i] = evalNonLiterals61(c, args.at(i));
                 for (auto it = kwargs.begin(); it != kwargs.end(); ++it)
                     it.value() = evalNonLiterals61(c, it.value());
             }
             // The context must be among the keyword arguments. The context of the request itself
             // is not used as a fallback, and without the keyword the fallback is empty.
             return callModel(c, c.params.value(QStringLiteral("model")).toString(),
                              c.params.value(QStringLiteral("method")).toString(), args, kwargs,
                              kwargs.value(QStringLiteral("context")).toObject());
         });
    json(QStringLiteral("/web/dataset/call_button"), QStringLiteral("call_button"), {"model", "method", "args"},
         {"domain_id", "context_id"}, true, [this, auth, callCommon](Call& c) -> QJsonValue {
             auth(c);
             const QJsonValue action = callCommon(c, true);
             QJsonValue result = false;
             // Only a dictionary can be an action; a button that returns true or null is answered
             // with false. A missing type, or one that is no string, reads as "x" and passes, so
             // cleanAction can make it a close action. An empty type is refused.
             if (action.isObject() && action.toObject().value(QStringLiteral("type")).toString(QStringLiteral("x")) != QLatin1String(""))
                 result = cleanAction(c, action.toObject(), false);
             if (m_version == Version::V61)
                 return QJsonObject{{"result", result}};
             return result;
         });
    json(QStringLiteral("/web/dataset/exec_workflow"), QStringLiteral("exec_workflow"), {"model", "id", "signal"}, {}, true,
         [this, auth](Call& c) -> QJsonValue {
             auth(c);
             // Unlike a button, the result is passed on as the handler gave it, without
             // cleanAction. It is false when the signal has no handler.
             const QJsonValue r = execWorkflow(c, c.params.value(QStringLiteral("model")).toString(),
                                               c.params.value(QStringLiteral("id")).toInt(),
                                               c.params.value(QStringLiteral("signal")).toString());
             if (m_version == Version::V61)
                 return QJsonObject{{"result", r}};
             return r;
         });
    if (v70 || v80) {
        json(QStringLiteral("/web/dataset/resequence"), QStringLiteral("resequence"), {"model", "ids"}, {"field", "offset"}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QString model = c.params.value(QStringLiteral("model")).toString();
                 const QString field = c.params.value(QStringLiteral("field")).toString(QStringLiteral("sequence"));
                 const FakeModel* m = m_store.model(model);
                 // A model without the field can't be ordered, and the client is told so by false
                 // and not by a fault.
                 if (!m || !m->fields.contains(field))
                     return false;
                 int i = c.params.value(QStringLiteral("offset")).toInt();
                 // Numbers the records in the order given, one write each: ids [7, 3, 9] with
                 // offset 5 give record 7 the value 5, record 3 the value 6 and record 9 the value
                 // 7.
                 for (int id : idList(c.params.value(QStringLiteral("ids"))))
                     m_store.write(model, {id}, QJsonObject{{field, i++}}, requestContext(c));
                 return true;
             });
    }

    if (v61) {
        json(QStringLiteral("/web/dataset/fields"), QStringLiteral("fields"), {"model"}, {}, true, [this, auth](Call& c) -> QJsonValue {
            auth(c);
            // The arguments fit the 6.1 signature: false for allfields, meaning no restriction to
            // certain fields, and then the context. As it goes through callModel, a handler
            // registered for fields_get is used.
            return QJsonObject{{"fields", callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("fields_get"),
                                                    {false, requestContext(c)}, {}, requestContext(c))}};
        });
        json(QStringLiteral("/web/dataset/get"), QStringLiteral("get"), {"model", "ids"}, {"fields"}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QString model = c.params.value(QStringLiteral("model")).toString();
                 if (!m_store.hasModel(model))
                     throw FakeFault::exceptOsv(QStringLiteral("Object Error"), QStringLiteral("Object %1 doesn't exist").arg(model));
                 // Reads from the store directly, so a handler registered for read is not called.
                 return m_store.read(model, idList(c.params.value(QStringLiteral("ids"))),
                                     stringList(c.params.value(QStringLiteral("fields"))), requestContext(c));
             });
        json(QStringLiteral("/web/dataset/read"), QStringLiteral("read"), {"model", "ids"}, {"fields"}, true,
             [auth](Call& c) -> QJsonValue {
                 // The session is checked first, so a request without one gets the session fault.
                 // With a session the route fails in every case.
                 auth(c);
                 // passes the ids as the fields of do_search_read
                 throw FakeFault::exception(QStringLiteral("TypeError"), QStringLiteral("'int' object is not iterable"));
             });
        json(QStringLiteral("/web/dataset/create"), QStringLiteral("create"), {"model", "data"}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QJsonObject ctx = requestContext(c);
                 // The context is passed twice: as an argument for the built-in create, and as
                 // fallback for a registered handler, which takes its context from there.
                 return QJsonObject{{"result", callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("create"),
                                                         {c.params.value(QStringLiteral("data")), ctx}, {}, ctx)}};
             });
        json(QStringLiteral("/web/dataset/save"), QStringLiteral("save"), {"model", "id", "data"}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QJsonObject ctx = requestContext(c);
                 // The route saves one record while write takes a list of ids, hence the wrapping.
                 // The result is that of write, which is true for the built-in one.
                 return QJsonObject{{"result", callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("write"),
                                                         {QJsonArray{c.params.value(QStringLiteral("id"))}, c.params.value(QStringLiteral("data")), ctx},
                                                         {}, ctx)}};
             });
        json(QStringLiteral("/web/dataset/unlink"), QStringLiteral("unlink"), {"model"}, {"ids"}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QJsonObject ctx = requestContext(c);
                 return callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("unlink"),
                                  {c.params.value(QStringLiteral("ids")).isUndefined() ? QJsonValue(QJsonArray()) : c.params.value(QStringLiteral("ids")), ctx},
                                  {}, ctx);
             });
        json(QStringLiteral("/web/dataset/default_get"), QStringLiteral("default_get"), {"model", "fields"}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QJsonObject ctx = requestContext(c);
                 return callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("default_get"),
                                  {c.params.value(QStringLiteral("fields")), ctx}, {}, ctx);
             });
        json(QStringLiteral("/web/dataset/onchange"), QStringLiteral("onchange"), {"model", "method", "args"}, {"context_id"}, true,
             [this, auth, callCommon](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonValue result = callCommon(c, false);
                 // An onchange may return nothing or a dictionary without domains, and such a
                 // result goes back unchanged.
                 if (!isTrue(result) || !result.isObject() || !result.toObject().contains(QStringLiteral("domain")))
                     return result;
                 QJsonObject r = result.toObject();
                 QJsonObject domains = r.value(QStringLiteral("domain")).toObject();
                 // Domains given as text are turned into values or session references, like those
                 // in views, so that the client can treat both alike. Domains that are lists
                 // already stay as they are.
                 for (auto it = domains.begin(); it != domains.end(); ++it)
                     if (it.value().isString())
                         it.value() = parseDomain61(c, it.value().toString());
                 r.insert(QStringLiteral("domain"), domains);
                 return r;
             });
        json(QStringLiteral("/web/dataset/name_search"), QStringLiteral("name_search"), {"model", "search_str"},
             {"domain", "context"}, true, [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 const QJsonObject ctx = requestContext(c);
                 // "Ag" is sent as "Ag%" with "=ilike", so names that begin with the text match,
                 // not those that merely contain it. The fourth place is the context in the 6.1
                 // signature. The empty object there is a context of its own, so the built-in
                 // search runs without the request's context, while a registered handler still
                 // gets it.
                 return QJsonObject{{"result", callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("name_search"),
                                                         {c.params.value(QStringLiteral("search_str")).toString() + QLatin1Char('%'),
                                                          c.params.value(QStringLiteral("domain")).toArray(), QStringLiteral("=ilike"), QJsonObject()},
                                                         {}, ctx)}};
             });
        json(QStringLiteral("/web/group/read"), QStringLiteral("read"), {"model", "fields", "group_by_fields"}, {"domain", "sort"}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonObject ctx = requestContext(c);
                 const QJsonArray domain = evalDomain61(c, c.params.value(QStringLiteral("domain")));
                 // The grouping is put into the context as well as into the arguments. This must
                 // happen before the call, which copies ctx into both places.
                 ctx.insert(QStringLiteral("group_by"), c.params.value(QStringLiteral("group_by_fields")));
                 return callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("read_group"),
                                  {domain, c.params.value(QStringLiteral("fields")), c.params.value(QStringLiteral("group_by_fields")),
                                   0, false, ctx, c.params.value(QStringLiteral("sort")).isString() ? c.params.value(QStringLiteral("sort")) : QJsonValue(false)},
                                  {}, ctx);
             });
        // Loads a view for the 6.1 routes. It checks the session itself, which is why the routes
        // that use it do not. The view comes from callModel, so that a test can replace it, and is
        // then converted by processView61.
        auto viewLoad = [this, auth](Call& c, const QString& viewType, bool toolbar) -> QJsonObject {
            auth(c);
            const QJsonObject ctx = requestContext(c);
            const QJsonValue vid = c.params.value(QStringLiteral("view_id"));
            const QJsonValue fvg = callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("fields_view_get"),
                                             {vid.isDouble() ? vid : QJsonValue(false), viewType, ctx, toolbar, false}, {}, ctx);
            return processView61(c, fvg.toObject(), toolbar);
        };
        // The three paths differ in name only, and the view type comes from the request.
        for (const QString& path : {QStringLiteral("/web/view/load"), QStringLiteral("/web/listview/load"), QStringLiteral("/web/treeview/load")}) {
            json(path, QStringLiteral("load"), {"model", "view_id", "view_type"}, {"toolbar"}, true, [viewLoad](Call& c) -> QJsonValue {
                return viewLoad(c, c.params.value(QStringLiteral("view_type")).toString(), isTrue(c.params.value(QStringLiteral("toolbar"))));
            });
        }
        json(QStringLiteral("/web/searchview/load"), QStringLiteral("load"), {"model", "view_id"}, {}, true, [viewLoad](Call& c) -> QJsonValue {
            // The type is fixed to "search" and the toolbar is off, and the view is wrapped in
            // "fields_view", which the other view routes do not do.
            return QJsonObject{{"fields_view", viewLoad(c, QStringLiteral("search"), false)}};
        });
        json(QStringLiteral("/web/searchview/fields_get"), QStringLiteral("fields_get"), {"model"}, {}, true,
             [this, auth](Call& c) -> QJsonValue {
                 auth(c);
                 QJsonObject fields = callModel(c, c.params.value(QStringLiteral("model")).toString(), QStringLiteral("fields_get"),
                                                {false, requestContext(c)}, {}, requestContext(c)).toObject();
                 // Gives domains and contexts of fields the same treatment as processView61, so
                 // that the search view can use them without loading a view first. The values are
                 // copies and must be written back.
                 for (auto it = fields.begin(); it != fields.end(); ++it) {
                     QJsonObject f = it.value().toObject();
                     if (f.value(QStringLiteral("domain")).isString() && !f.value(QStringLiteral("domain")).toString().isEmpty())
                         f.insert(QStringLiteral("domain"), parseDomain61(c, f.value(QStringLiteral("domain")).toString()));
                     if (f.value(QStringLiteral("context")).isString() && !f.value(QStringLiteral("context")).toString().isEmpty())
                         f.insert(QStringLiteral("context"), parseContext61(c, f.value(QStringLiteral("context")).toString()));
                     it.value() = f;
                 }
                 return QJsonObject{{"fields", fields}};
             });
    }

    // TreeView.action exists in every version
    json(QStringLiteral("/web/treeview/action"), QStringLiteral("action"), {"model", "id"}, {}, true,
         [this, auth](Call& c) -> QJsonValue {
             auth(c);
             QJsonArray out;
             // Like /web/menu/action, but for any model, and the answer is the bare list without
             // an "action" key.
             for (const QJsonValue& entry : m_store.irValuesActions(QStringLiteral("tree_but_open"), c.params.value(QStringLiteral("model")).toString(),
                                                                    c.params.value(QStringLiteral("id")).toInt())) {
                 QJsonArray e = entry.toArray();
                 e[2] = cleanAction(c, e.at(2).toObject(), false);
                 out.append(e);
             }
             return out;
         });

    // --- report (type http) ---
    {
        // Built by hand, because the json helper above makes JSON routes only. The http flag marks
        // a form post whose answer is a whole HTTP reply and not a JSON-RPC result.
        Route r;
        r.function = QStringLiteral("index");
        r.required = {QStringLiteral("action"), QStringLiteral("token")};
        r.authUser = true;
        r.http = true;
        r.httpHandler = [this](Call& c) { return reportRoute(c); };
        m_routes.insert(QStringLiteral("/web/report"), r);
    }

    if (v80) {
        // No signed-in session is required, because calls to the object service carry their own
        // credentials, which jsonRpcService checks.
        json(QStringLiteral("/jsonrpc"), QStringLiteral("jsonrpc"), {"service", "method", "args"}, {}, false,
             [this](Call& c) -> QJsonValue { return jsonRpcService(c); });
        // A fixed page with the login form. It ignores all parameters and signs nobody in, so the
        // reply is the same for any request that reaches it. All parameters are optional, so the
        // page can be asked for without any.
        Route login;
        login.function = QStringLiteral("web_login");
        login.optional = {QStringLiteral("redirect"), QStringLiteral("db"), QStringLiteral("login"), QStringLiteral("password")};
        login.authUser = false;
        login.http = true;
        login.httpHandler = [](Call&) {
            return FakeHttpReply::html(200, "<!DOCTYPE html>\n<html><head><title>Odoo</title></head><body>"
                                            "<form class=\"oe_login_form\" method=\"post\" action=\"/web/login\">"
                                            "<input name=\"login\"/><input name=\"password\" type=\"password\"/></form>"
                                            "</body></html>\n");
        };
        m_routes.insert(QStringLiteral("/web/login"), login);
    }
}
