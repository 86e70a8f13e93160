/*
 * Answers in memory the calls a client makes on a 6.1, 7.0 or 8.0 server, with m_version choosing
 * between their behaviours. A search has FakeDomainEval check the domain, evaluates it per record,
 * then sorts and pages the ids; read() turns stored values into reply values. create() and write()
 * share applyValues(), which stores plain columns first and then runs x2many commands, where
 * m_override may step in. A many2one is stored as a bare id and a many2many as a list of ids,
 * while a one2many is found from its children's inverse field. Errors meant for the client are
 * thrown as FakeFault.
 */
#include "FakeModelStore.h"
#include "FakePyLiteral.h"

#include <QTimeZone>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

// Decides what counts as NULL in this store: a missing value, null and false. Zero, an empty text
// and an empty array are set, so a stored 0 is not matched by a comparison with False. Sorting,
// domains, grouping and the required check all rest on this rule.
bool isSet(const QJsonValue& v)
{
    if (v.isUndefined() || v.isNull())
        return false;
    if (v.isBool())
        return v.toBool();
    return true;
}

// A missing descriptor gives an empty text, which equals none of the type names compared against,
// so a field without a descriptor is handled like a plain scalar.
QString typeOf(const QJsonObject& descriptor)
{
    return descriptor.value(QStringLiteral("type")).toString();
}

bool isX2Many(const QString& type)
{
    return type == QLatin1String("one2many") || type == QLatin1String("many2many");
}

// Accepts both shapes of a many2one, the bare id 7 and the pair [7, "Name"], and gives 7 for each.
// The result 0 means no record: the store hands out positive ids, so callers test the result as a
// truth value.
int idOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toInt();
    if (v.isArray() && !v.toArray().isEmpty() && v.toArray().at(0).isDouble())
        return v.toArray().at(0).toInt();
    return 0;
}

// SQL LIKE with % and _ wildcards.
bool likeMatch(const QString& pattern, const QString& text, bool caseInsensitive)
{
    // The pattern is rewritten as an anchored regular expression, so it has to cover the whole
    // text: a%b_ becomes ^a.*b.$ and matches "axxbc" but not "axxb". Callers that want a substring
    // match add the % signs themselves.
    QString rx;
    rx.reserve(pattern.size() * 2 + 4);
    rx += QLatin1Char('^');
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A backslash makes the next character literal, so \% matches a percent sign. The index
        // moves past that character here; a backslash at the very end has nothing to quote and
        // falls through to the last branch as an ordinary character.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            rx += QRegularExpression::escape(QString(pattern[++i]));
        } else if (c == QLatin1Char('%')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('_')) {
            rx += QLatin1Char('.');
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    rx += QLatin1Char('$');
    // Without DotMatchesEverythingOption, % and _ would stop at line breaks and multi-line text
    // fields would fail to match.
    QRegularExpression re(rx, QRegularExpression::DotMatchesEverythingOption
                                  | (caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                                                     : QRegularExpression::NoPatternOption));
    return re.match(text).hasMatch();
}

// The text form used for LIKE, mixed comparisons, names and error messages. True and False are
// spelled as in Python; null, arrays and objects give an empty text.
QString valueText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // JSON numbers are doubles, so a whole number is printed without a fraction or exponent:
        // 1000000 stays "1000000", where the plain conversion below would give "1e+06". Below 1e15
        // the cast to qint64 is exact.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

// <0, 0, >0; both values set.
int compareSet(const QJsonValue& a, const QJsonValue& b)
{
    // Reads a value as a number and reports through ok whether that worked. A boolean counts as 1
    // or 0, and a text counts when it can be parsed, so 12 equals "12".
    auto num = [](const QJsonValue& v, bool* ok) -> double {
        if (v.isDouble()) { *ok = true; return v.toDouble(); }
        if (v.isBool()) { *ok = true; return v.toBool() ? 1 : 0; }
        if (v.isString()) return v.toString().toDouble(ok);
        *ok = false;
        return 0;
    };
    // Two texts are compared as texts before any numeric attempt, so "10" sorts before "9" as in a
    // char column. Dates rely on this too: their fixed-width year-first form sorts by time.
    if (a.isString() && b.isString())
        return QString::compare(a.toString(), b.toString());
    bool oka = false, okb = false;
    const double x = num(a, &oka), y = num(b, &okb);
    if (oka && okb)
        return x < y ? -1 : (x > y ? 1 : 0);
    // Reached when at least one side is not a number, for example 5 against "abc"; both are then
    // compared in their text form.
    return QString::compare(valueText(a), valueText(b));
}

// Divides by 1024 until the value fits: 1536 gives "1.50 Kb" and 500 gives "500.00 bytes". The
// bound on i keeps the index inside units, so anything larger stays in Gb.
QString humanSize(qint64 size)
{
    const char* units[] = {"bytes", "Kb", "Mb", "Gb"};
    double s = double(size);
    int i = 0;
    while (s >= 1024 && i < 3) {
        s /= 1024;
        ++i;
    }
    return QStringLiteral("%1 %2").arg(s, 0, 'f', 2).arg(QLatin1String(units[i]));
}

// Only builds the fault; the caller throws it, which lets the compiler see that the code path ends
// there.
FakeFault invalidDomain(const QJsonValue& term)
{
    return FakeFault::exception(QStringLiteral("ValueError"),
                                QStringLiteral("Invalid domain term %1").arg(valueText(term)));
}

} // namespace

// ---------------------------------------------------------------------------
// Domain evaluation

class FakeDomainEval
{
public:
    // Holds references to the store and the model, so both must outlive the evaluator. It keeps no
    // state between records, and one instance serves a whole search.
    FakeDomainEval(const FakeModelStore& store, const FakeModel& model)
        : store(store), m(model) {}

    // Terms left side by side at the top level are joined by AND, and an empty domain matches. In
    // ['|', A, B, C] the first evalNode() call consumes three items and the second consumes C.
    // evalNode() stands left of && so that it runs, and moves pos, even when the result is already
    // false.
    bool eval(int id, const QJsonObject& rec, const QJsonArray& domain) const
    {
        qsizetype pos = 0;
        bool result = true;
        while (pos < domain.size())
            result = evalNode(id, rec, domain, pos) && result;
        return result;
    }

    // The server parses the whole domain before it touches a row: a leaf on a
    // field the model lacks is an error even when no record would reach it.
    void check(const QJsonArray& domain) const
    {
        for (const QJsonValue& item : domain) {
            // Operators, malformed terms and constant leaves such as (1, '=', 1) name no field and
            // are passed over here. evalNode() judges their form when a record is evaluated.
            if (!item.isArray() || item.toArray().size() != 3 || !item.toArray().at(0).isString())
                continue;
            const QJsonArray leaf = item.toArray();
            const FakeModel* model = &m;
            QString rest = leaf.at(0).toString();
            // Follows a dotted path one model at a time: for partner_id.country_id.code it checks
            // partner_id here, country_id on the partner's model and code on the country's. An
            // unknown relation yields a null model and ends the walk, leaving the rest of that
            // path unchecked.
            while (model) {
                const QString field = rest.section(QLatin1Char('.'), 0, 0);
                if (!model->fields.contains(field) && !magicColumn(field))
                    throw invalidField(*model, rest, leaf, domain);
                if (!rest.contains(QLatin1Char('.')))
                    break;
                rest = rest.section(QLatin1Char('.'), 1);
                model = store.model(model->fields.value(field).toObject().value(QStringLiteral("relation")).toString());
            }
        }
    }

    // Columns every table has; 6.1/7.0 accept them in domains without a descriptor.
    static bool magicColumn(const QString& f)
    {
        return f == QLatin1String("id") || f == QLatin1String("create_date") || f == QLatin1String("write_date")
            || f == QLatin1String("create_uid") || f == QLatin1String("write_uid");
    }

private:
    const FakeModelStore& store;
    const FakeModel& m;

    // 6.1 names the whole domain; 7.0/8.0 name the leaf and the table.
    FakeFault invalidField(const FakeModel& model, const QString& path, const QJsonArray& leaf,
                           const QJsonArray& domain) const
    {
        const QString left = FakePyLiteral::repr(path);
        if (store.version() == FakeVersion::V61)
            return FakeFault::exception(QStringLiteral("ValueError"),
                                        QStringLiteral("Invalid field %1 in domain expression %2")
                                            .arg(left, FakePyLiteral::repr(domain)));
        // Takes the list brackets off the leaf's repr; the format below puts round ones in their
        // place, so the leaf reads as a Python tuple.
        const QString tuple = FakePyLiteral::repr(leaf).mid(1).chopped(1);
        // The table name is the model name with underscores, res.partner becoming res_partner. The
        // arg() call with two arguments fills both places in one pass, so a percent mark inside
        // the leaf is not taken for a placeholder.
        const QString extended = QStringLiteral("<osv.ExtendedLeaf: (%1) on %2 (ctx: )>")
                                     .arg(tuple, QString(model.name).replace(QLatin1Char('.'), QLatin1Char('_')));
        // repr() quotes a text holding single quotes with double quotes
        const QString quoted = extended.contains(QLatin1Char('"')) ? FakePyLiteral::repr(extended)
                                                                  : QLatin1Char('"') + extended + QLatin1Char('"');
        return FakeFault::exception(QStringLiteral("ValueError"),
                                    QStringLiteral("Invalid field %1 in leaf %2").arg(left, quoted));
    }

    // Consumes exactly one complete expression in prefix notation, starting at pos, and leaves pos
    // just behind it. For ['|', A, '&', B, C] the call for '|' reads A, then a nested call reads
    // '&' with B and C.
    bool evalNode(int id, const QJsonObject& rec, const QJsonArray& domain, qsizetype& pos) const
    {
        // Reached when an operator has too few operands: in ['&', A] the second operand would
        // start past the end.
        if (pos >= domain.size())
            throw FakeFault::exception(QStringLiteral("ValueError"),
                                       QStringLiteral("Invalid domain: missing operand"));
        const QJsonValue item = domain.at(pos++);
        if (item.isString()) {
            const QString op = item.toString();
            if (op == QLatin1String("&")) {
                // Both operands are evaluated before they are combined. Short-circuiting would
                // leave pos in front of the second operand, which would then be read as a separate
                // top-level term.
                const bool a = evalNode(id, rec, domain, pos);
                const bool b = evalNode(id, rec, domain, pos);
                return a && b;
            }
            if (op == QLatin1String("|")) {
                const bool a = evalNode(id, rec, domain, pos);
                const bool b = evalNode(id, rec, domain, pos);
                return a || b;
            }
            if (op == QLatin1String("!"))
                return !evalNode(id, rec, domain, pos);
            throw invalidDomain(item);
        }
        if (!item.isArray() || item.toArray().size() != 3)
            throw invalidDomain(item);
        return evalTerm(id, rec, item.toArray());
    }

    // Evaluates one leaf, and the order of the cases matters: constants, id, dotted paths,
    // child_of, many2one, x2many, and last a plain column. Each case either returns or leaves a
    // simpler situation for the ones below.
    bool evalTerm(int id, const QJsonObject& rec, const QJsonArray& term) const
    {
        const QJsonValue left = term.at(0);
        // Lower-casing accepts "ILIKE" as well. An operator that is not a text becomes empty here
        // and fails the ops check below.
        const QString op = term.at(1).toString().toLower();
        const QJsonValue right = term.at(2);
        if (left.isDouble()) {
            // TRUE_LEAF (1, '=', 1) / FALSE_LEAF (0, '=', 1)
            return compareOp(left, op, right, QString());
        }
        const QString path = left.toString();
        const QString field = path.section(QLatin1Char('.'), 0, 0);
        // For a.b.c the field is a and the rest is b.c; without a dot the rest stays empty, which
        // marks a direct comparison.
        const QString rest = path.contains(QLatin1Char('.')) ? path.section(QLatin1Char('.'), 1) : QString();
        static const QStringList ops = {
            QStringLiteral("="), QStringLiteral("!="), QStringLiteral("<>"), QStringLiteral("<"),
            QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("in"),
            QStringLiteral("not in"), QStringLiteral("like"), QStringLiteral("ilike"),
            QStringLiteral("not like"), QStringLiteral("not ilike"), QStringLiteral("=like"),
            QStringLiteral("=ilike"), QStringLiteral("child_of"), QStringLiteral("=?")};
        if (!ops.contains(op))
            throw FakeFault::exception(QStringLiteral("AssertionError"),
                                       QStringLiteral("Invalid operator %1 in domain term %2")
                                           .arg(op, left.isString() ? left.toString() : QString()));
        // The id comes from the argument, not from the record, and is handled before the field
        // lookup, so a model need not declare an id field.
        if (field == QLatin1String("id")) {
            if (op == QLatin1String("child_of"))
                return store.childOf(m.name, idsOfValue(m.name, right)).contains(id);
            return compareOp(QJsonValue(id), op, right, QStringLiteral("integer"));
        }
        // search() has already run check(), but matches() evaluates without it, so the field has
        // to be tested here too.
        if (!m.fields.contains(field) && !magicColumn(field))
            throw invalidField(m, path, term, QJsonArray{term});
        // The magic columns get a descriptor made up on the spot: create_uid and write_uid are
        // links to res.users, the two dates are datetimes. The relation entry has no effect on the
        // dates.
        const QJsonObject d = m.fields.contains(field)
            ? m.fields.value(field).toObject()
            : QJsonObject{{"type", field.endsWith(QLatin1String("_uid")) ? "many2one" : "datetime"},
                          {"relation", "res.users"}};
        const QString type = typeOf(d);
        const QString relation = d.value(QStringLiteral("relation")).toString();

        // A dotted path is true as soon as one related record satisfies the rest. That also holds
        // for negative operators: line_ids.name != 'x' matches when any line has another name, and
        // a record with no related records does not match.
        if (!rest.isEmpty()) {
            // dotted path: evaluate the rest on the related records
            const QJsonArray sub{QJsonArray{rest, term.at(1), right}};
            const FakeModel* target = store.model(relation);
            if (!target)
                return false;
            QList<int> related;
            if (type == QLatin1String("many2one")) {
                if (int rid = idOf(rec.value(field)))
                    related << rid;
            } else if (isX2Many(type)) {
                related = store.storedValue(m, rec, id, field).isArray()
                    ? [&] { QList<int> l; for (const QJsonValue& v : store.storedValue(m, rec, id, field).toArray()) l << v.toInt(); return l; }()
                    : QList<int>();
            }
            // The recursion handles one dot per level, each with an evaluator for the model it has
            // reached. Links to records that no longer exist are passed over.
            for (int rid : related) {
                auto it = target->records.find(rid);
                if (it != target->records.end() && FakeDomainEval(store, *target).eval(rid, it->second, sub))
                    return true;
            }
            return false;
        }

        if (op == QLatin1String("child_of")) {
            // The operand may be an id, a list of ids or a name to look up. Without a relation the
            // tree is that of the model itself.
            QList<int> roots = idsOfValue(relation.isEmpty() ? m.name : relation, right);
            if (type == QLatin1String("many2one")) {
                // childOf() includes the roots, so a link straight to the named record matches as
                // well as a link to one of its descendants.
                const QList<int> all = store.childOf(relation, roots);
                return all.contains(idOf(rec.value(field)));
            }
            if (isX2Many(type)) {
                const QList<int> all = store.childOf(relation, roots);
                for (const QJsonValue& v : store.storedValue(m, rec, id, field).toArray())
                    if (all.contains(v.toInt()))
                        return true;
                return false;
            }
            return false;
        }

        if (type == QLatin1String("many2one")) {
            const int value = idOf(rec.value(field));
            QJsonValue r = right;
            // A text operand, or a list that starts with a text, is compared with the target's
            // display name instead of its id. An empty link has no name to compare, so it
            // satisfies only the "not in", "not like" and "not ilike" forms; with != it does not
            // match, as NULL would not in SQL.
            if (right.isString() || (right.isArray() && !right.toArray().isEmpty()
                                     && right.toArray().at(0).isString())) {
                // compare by name: the target's records whose name matches
                if (!value)
                    return op == QLatin1String("not in") || op == QLatin1String("not like")
                        || op == QLatin1String("not ilike");
                const QString name = store.displayName(relation, value);
                return compareOp(QJsonValue(name), op, right, QStringLiteral("char"));
            }
            // Clients may send back the pair that read() gave them: for = and !=, [3, "Paris"] is
            // cut down to 3. Lists for "in" are left whole.
            if (right.isArray() && (op == QLatin1String("=") || op == QLatin1String("!=")
                                    || op == QLatin1String("<>")) && right.toArray().size() == 2
                && right.toArray().at(1).isString())
                r = right.toArray().at(0);
            // An empty link is passed on as false, not 0, because compareOp() treats 0 as a set
            // value and would lose the NULL rules.
            return compareOp(value ? QJsonValue(value) : QJsonValue(false), op, r, type);
        }
        if (isX2Many(type)) {
            QList<int> linked;
            for (const QJsonValue& v : store.storedValue(m, rec, id, field).toArray())
                linked << v.toInt();
            // Compared with False, an x2many field is tested for emptiness: = False holds without
            // links and != False holds with at least one.
            if (!isSet(right) && (op == QLatin1String("=") || op == QLatin1String("!=")
                                  || op == QLatin1String("<>"))) {
                return op == QLatin1String("=") ? linked.isEmpty() : !linked.isEmpty();
            }
            // A negative operator means that no link matches the positive form. With links 3 and
            // 5, "not in [3]" is false because 3 is found; negating link by link would wrongly
            // accept 5. So the operator is turned positive, the links are searched, and the result
            // is inverted at the end.
            const bool negative = op == QLatin1String("!=") || op == QLatin1String("<>")
                || op == QLatin1String("not in") || op == QLatin1String("not like")
                || op == QLatin1String("not ilike");
            QString positive = op;
            if (op == QLatin1String("!=") || op == QLatin1String("<>")) positive = QStringLiteral("=");
            else if (op == QLatin1String("not in")) positive = QStringLiteral("in");
            else if (op == QLatin1String("not like")) positive = QStringLiteral("like");
            else if (op == QLatin1String("not ilike")) positive = QStringLiteral("ilike");
            bool any = false;
            for (int lid : linked) {
                bool hit;
                // Texts are matched against each linked record's display name, numbers against its
                // id.
                if (right.isString() || (right.isArray() && !right.toArray().isEmpty() && right.toArray().at(0).isString()))
                    hit = compareOp(QJsonValue(store.displayName(relation, lid)), positive, right, QStringLiteral("char"));
                else
                    hit = compareOp(QJsonValue(lid), positive, right, QStringLiteral("integer"));
                if (hit) { any = true; break; }
            }
            return negative ? !any : any;
        }
        return compareOp(rec.value(field), op, castToColumn(right, type), type);
    }

    // PostgreSQL casts a literal to the column's type: a plain date compared with
    // a timestamp is midnight UTC of that day; a timestamp compared with a date
    // is its day.
    static QJsonValue castToColumn(const QJsonValue& right, const QString& type)
    {
        // The list of an "in" term is cast element by element, so each entry gets the same
        // treatment as a single operand.
        if (right.isArray()) {
            QJsonArray a = right.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                a[i] = castToColumn(a.at(i), type);
            return a;
        }
        if (!right.isString())
            return right;
        static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        static const QRegularExpression dateTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[ T]\\d{2}:\\d{2}(:\\d{2})?"));
        const QString text = right.toString();
        // Stored datetimes are compared as text, where "2015-03-01" is shorter than "2015-03-01
        // 00:00:00" and sorts before it. With the time added, a record at midnight satisfies both
        // = and <= for that day.
        if (type == QLatin1String("datetime") && dateOnly.match(text).hasMatch())
            return text + QStringLiteral(" 00:00:00");
        // For a date column "2015-03-01 10:30:00" is reduced to "2015-03-01"; the longer text
        // would never equal a stored date.
        if (type == QLatin1String("date")) {
            const auto match = dateTime.match(text);
            if (match.hasMatch())
                return match.captured(1);
        }
        return right;
    }

    // Turns the operand of child_of into root ids. A number is taken as it is, a text is looked up
    // by name without a limit and may give several roots, and a list contributes its numbers.
    // Anything else, False included, gives no roots.
    QList<int> idsOfValue(const QString& model, const QJsonValue& v) const
    {
        QList<int> ids;
        if (v.isDouble())
            ids << v.toInt();
        else if (v.isString())
            for (const QJsonValue& pair : store.nameSearch(model, v.toString(), {}, QStringLiteral("ilike"), -1))
                ids << pair.toArray().at(0).toInt();
        else if (v.isArray())
            for (const QJsonValue& x : v.toArray())
                if (x.isDouble())
                    ids << x.toInt();
        return ids;
    }

    // A stored scalar against the right operand, with the database's NULL rules.
    static bool compareOp(const QJsonValue& valueIn, const QString& op, const QJsonValue& right,
                          const QString& type)
    {
        // A boolean column has no NULL here: a missing value is read as False before anything is
        // compared, so its set flag is true in all cases.
        const bool boolean = type == QLatin1String("boolean");
        QJsonValue value = valueIn;
        if (boolean)
            value = isSet(value);
        const bool set = boolean ? true : isSet(value);
        // This operator switches itself off: with an unset right side each row matches, otherwise
        // it is a plain =.
        if (op == QLatin1String("=?")) {
            if (!isSet(right))
                return true;
            return compareOp(valueIn, QStringLiteral("="), right, type);
        }
        if (op == QLatin1String("=")) {
            // = False asks for NULL rows. On a boolean column a real False is a value to compare
            // with, so that case goes on to the next test; only null or a missing operand is
            // answered here.
            if (!isSet(right) && !(boolean && right.isBool()))
                return boolean ? !value.toBool() : !set;
            if (boolean)
                return value.toBool() == isSet(right);
            // A NULL row equals no value, so set is tested before compareSet(), which expects two
            // set values.
            return set && compareSet(value, right) == 0;
        }
        // As in SQL, a NULL row fails != 5 just as it fails = 5. Only != False, which asks for any
        // value at all, is answered from the set flag alone.
        if (op == QLatin1String("!=") || op == QLatin1String("<>")) {
            if (!isSet(right) && !(boolean && right.isBool()))
                return boolean ? value.toBool() : set;
            if (boolean)
                return value.toBool() != isSet(right);
            return set && compareSet(value, right) != 0;
        }
        if (op == QLatin1String("<") || op == QLatin1String(">") || op == QLatin1String("<=")
            || op == QLatin1String(">=")) {
            // NULL takes part in no ordering, so the four range operators are false for it. A
            // right side of False is let through and counts as 0 against a number.
            if (!set || right.isNull() || right.isUndefined())
                return false;
            const int c = compareSet(value, right);
            if (op == QLatin1String("<")) return c < 0;
            if (op == QLatin1String(">")) return c > 0;
            if (op == QLatin1String("<=")) return c <= 0;
            return c >= 0;
        }
        if (op == QLatin1String("in") || op == QLatin1String("not in")) {
            // A single value is accepted in place of a list and treated as a list of one.
            const QJsonArray list = right.isArray() ? right.toArray() : QJsonArray{right};
            bool hasFalse = false;
            bool found = false;
            for (const QJsonValue& x : list) {
                // False or null in the list stands for NULL rows and is remembered apart from the
                // ordinary values. For a boolean column False is an ordinary value and is compared
                // below.
                if (!isSet(x) && !(boolean && x.isBool())) {
                    hasFalse = true;
                    continue;
                }
                if (boolean ? value.toBool() == isSet(x) : (set && compareSet(value, x) == 0))
                    found = true;
            }
            // With ['a', False], "in" accepts the text a and also rows with no value; "not in"
            // with the same list rejects both.
            if (op == QLatin1String("in"))
                return found || (hasFalse && !set);
            // not in: NULL rows are kept unless False is in the list
            if (!set)
                return !hasFalse;
            return !found;
        }
        // like family
        const bool wildcard = op == QLatin1String("like") || op == QLatin1String("ilike")
            || op == QLatin1String("not like") || op == QLatin1String("not ilike");
        // The test covers ilike, not ilike and =ilike in one go.
        const bool ci = op.contains(QLatin1String("ilike"));
        const bool negative = op.startsWith(QLatin1String("not"));
        const QString rtext = valueText(right);
        if (wildcard && rtext.isEmpty())
            return true; // '%%' matches everything, NULL included
        // The plain forms search for a substring, while =like and =ilike use the operand as the
        // complete pattern: like 'ab' becomes %ab% and =like 'ab%' stays as written.
        const QString pattern = wildcard ? QStringLiteral("%") + rtext + QStringLiteral("%") : rtext;
        if (!set)
            return negative; // NULL rows are added for the negative forms
        // The stored value is matched in its text form, so a number column can be searched too: 42
        // matches like '4'.
        const bool hit = likeMatch(pattern, valueText(value), ci);
        return negative ? !hit : hit;
    }
};

// ---------------------------------------------------------------------------

FakeModelStore::FakeModelStore(FakeVersion version)
    : m_version(version), m_today(QDate::currentDate())
{
}

// UTC in the same fixed-width form that domains and grouping expect, so a comparison as text is a
// comparison in time.
QString FakeModelStore::nowText()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Creates the model or returns the existing one with its fields and records untouched, so a second
// call can add to it. An empty description keeps the earlier one, and a new model falls back to
// its name. The reference points into m_models.
FakeModel& FakeModelStore::addModel(const QString& name, const QString& description)
{
    FakeModel& m = m_models[name];
    m.name = name;
    if (!description.isEmpty())
        m.description = description;
    if (m.description.isEmpty())
        m.description = name;
    return m;
}

// Returns null for an unknown model, for callers that can go on without it. requireModel() is the
// variant that turns an unknown name into a fault for the client.
FakeModel* FakeModelStore::model(const QString& name)
{
    auto it = m_models.find(name);
    return it == m_models.end() ? nullptr : &it.value();
}

const FakeModel* FakeModelStore::model(const QString& name) const
{
    auto it = m_models.constFind(name);
    return it == m_models.constEnd() ? nullptr : &it.value();
}

FakeModel& FakeModelStore::requireModel(const QString& name)
{
    if (FakeModel* m = model(name))
        return *m;
    throw FakeFault::exceptOsv(QStringLiteral("Object Error"),
                               QStringLiteral("Object %1 doesn't exist").arg(name));
}

const FakeModel& FakeModelStore::requireModel(const QString& name) const
{
    if (const FakeModel* m = model(name))
        return *m;
    throw FakeFault::exceptOsv(QStringLiteral("Object Error"),
                               QStringLiteral("Object %1 doesn't exist").arg(name));
}

// The model must exist already, and a second call for the same field replaces its descriptor
// completely. The label defaults to the field name, so replies have a "string".
void FakeModelStore::addField(const QString& modelName, const QString& field, const QJsonObject& descriptor)
{
    FakeModel& m = requireModel(modelName);
    QJsonObject d = descriptor;
    if (!d.contains(QStringLiteral("string")))
        d.insert(QStringLiteral("string"), field);
    m.fields.insert(field, d);
}

// Gives an empty text when the model does not really have the field that recName points to.
// Callers then show "model,id" or drop the name condition.
QString FakeModelStore::recNameField(const FakeModel& m) const
{
    if (m.fields.contains(m.recName))
        return m.recName;
    return {};
}

// An unknown model and a missing record both give an empty object; exists() tells whether the
// record is there.
QJsonObject FakeModelStore::record(const QString& modelName, int id) const
{
    const FakeModel* m = model(modelName);
    if (!m)
        return {};
    auto it = m->records.find(id);
    return it == m->records.end() ? QJsonObject() : it->second;
}

bool FakeModelStore::exists(const QString& modelName, int id) const
{
    const FakeModel* m = model(modelName);
    return m && m->records.count(id);
}

// Stores the values exactly as given: no defaults, no required check, no dates and no x2many
// commands, unlike create(). A positive id in the values is kept and overwrites a record already
// under that id; otherwise the next free id is used.
int FakeModelStore::putRecord(const QString& modelName, QJsonObject values)
{
    FakeModel& m = requireModel(modelName);
    int id = values.value(QStringLiteral("id")).toInt();
    if (id <= 0)
        id = m.nextId;
    values.insert(QStringLiteral("id"), id);
    m.records[id] = values;
    // Keeps nextId above the ids in use, so a record placed at 50 makes the next created one at
    // least 51.
    m.nextId = std::max(m.nextId, id + 1);
    return id;
}

QList<int> FakeModelStore::allIds(const QString& modelName) const
{
    QList<int> ids;
    if (const FakeModel* m = model(modelName))
        for (const auto& [id, rec] : m->records)
            ids << id;
    return ids;
}

// The children are the truth for a one2many: each record of the related model whose inverse field
// points at id belongs to the list. Changing the inverse on a child therefore moves it between
// parents without touching either parent. An unknown relation or a missing relation_field gives an
// empty list.
QList<int> FakeModelStore::one2manyIds(const FakeModel& m, int id, const QJsonObject& d) const
{
    Q_UNUSED(m);
    QList<int> ids;
    const FakeModel* child = model(d.value(QStringLiteral("relation")).toString());
    const QString inverse = d.value(QStringLiteral("relation_field")).toString();
    if (!child || inverse.isEmpty())
        return ids;
    for (const auto& [cid, crec] : child->records)
        if (idOf(crec.value(inverse)) == id)
            ids << cid;
    // The ids come back in the child model's own order, so a one2many reads in the same sequence
    // as a search on that model.
    sortIds(*child, ids, child->order);
    return ids;
}

// The value as domains and read() should see it, with relations resolved to lists of ids; scalars
// and many2one values come back as they are stored.
QJsonValue FakeModelStore::storedValue(const FakeModel& m, const QJsonObject& rec, int id,
                                       const QString& field) const
{
    const QJsonObject d = m.fields.value(field).toObject();
    const QString type = typeOf(d);
    if (type == QLatin1String("one2many")) {
        QJsonArray a;
        for (int cid : one2manyIds(m, id, d))
            a.append(cid);
        return a;
    }
    if (type == QLatin1String("many2many")) {
        QJsonArray a;
        const FakeModel* target = model(d.value(QStringLiteral("relation")).toString());
        // The stored list may name records the target model does not have, and these are left out.
        // If the target model itself is unknown nothing can be checked, and the list is kept
        // whole.
        for (const QJsonValue& v : rec.value(field).toArray())
            if (!target || target->records.count(v.toInt()))
                a.append(v.toInt());
        return a;
    }
    return rec.value(field);
}

// Turns a stored value into the form the server replies with: relations get names, binaries may
// shrink to a size, and missing values become False or 0.
QJsonValue FakeModelStore::readValue(const FakeModel& m, const QJsonObject& rec, int id,
                                     const QString& field, const QJsonObject& context) const
{
    if (field == QLatin1String("id"))
        return id;
    // A model that declares its own display_name field is read like any other; the computed name
    // steps in only when it does not.
    if (field == QLatin1String("display_name") && !m.fields.contains(field))
        return displayName(m.name, id);
    if (field == QLatin1String("__last_update")) {
        // A record without a write date reports its creation date as the last change.
        const QJsonValue w = rec.value(QStringLiteral("write_date"));
        return isSet(w) ? w : rec.value(QStringLiteral("create_date"));
    }
    const QJsonObject d = m.fields.value(field).toObject();
    const QString type = typeOf(d);
    if (type == QLatin1String("one2many") || type == QLatin1String("many2many"))
        return storedValue(m, rec, id, field);
    const QJsonValue v = rec.value(field);
    if (type == QLatin1String("many2one")) {
        // A many2one reads as [id, name]. An empty link, or one to a record that is gone, reads as
        // False. When the target model is not set up, the id doubles as the name, so tests can use
        // links without defining the other side.
        const int rid = idOf(v);
        if (!rid)
            return false;
        const QString relation = d.value(QStringLiteral("relation")).toString();
        const FakeModel* target = model(relation);
        if (!target)
            return QJsonArray{rid, QString::number(rid)};
        if (!target->records.count(rid))
            return false;
        return QJsonArray{rid, displayName(relation, rid)};
    }
    // With bin_size in the context the client gets a size text in place of the content: base64
    // that decodes to 1536 bytes reads as "1.50 Kb".
    if (type == QLatin1String("binary") && context.value(QStringLiteral("bin_size")).toBool()) {
        if (!isSet(v))
            return false;
        return humanSize(QByteArray::fromBase64(v.toString().toLatin1()).size());
    }
    if (v.isUndefined() || v.isNull()) {
        // 8.0 answers 0 for a missing integer or float, while 6.1 and 7.0 answer False for any
        // missing value.
        if (m_version == FakeVersion::V80 && (type == QLatin1String("integer") || type == QLatin1String("float")))
            return 0;
        return false;
    }
    return v;
}

// Rows follow the order of ids and repeat for a repeated id. Ids without a record are dropped
// silently, so the reply can be shorter than the request and callers should match rows by id, not
// by position.
QJsonArray FakeModelStore::read(const QString& modelName, const QList<int>& ids,
                                const QStringList& fieldsIn, const QJsonObject& context) const
{
    const FakeModel& m = requireModel(modelName);
    QStringList fields = fieldsIn;
    // No field list means all declared fields. 8.0 adds its automatic columns to that list; the
    // older versions do not.
    if (fields.isEmpty()) {
        fields = m.fields.keys();
        if (m_version == FakeVersion::V80) {
            for (const QString& magic : {QStringLiteral("display_name"), QStringLiteral("__last_update"),
                                         QStringLiteral("create_date"), QStringLiteral("write_date")})
                if (!fields.contains(magic))
                    fields << magic;
        }
    }
    QJsonArray out;
    for (int id : ids) {
        auto it = m.records.find(id);
        if (it == m.records.end())
            continue;
        QJsonObject row;
        row.insert(QStringLiteral("id"), id);
        // Raw values of a loose model go in first, so that the loop below can overwrite the
        // declared fields with their reply form. In the other order the raw values would win.
        if (m.looseRecords && fieldsIn.isEmpty()) {
            for (auto k = it->second.begin(); k != it->second.end(); ++k)
                row.insert(k.key(), k.value());
        }
        for (const QString& f : fields) {
            const bool known = m.fields.contains(f) || f == QLatin1String("id")
                || f == QLatin1String("display_name") || f == QLatin1String("__last_update")
                || f == QLatin1String("create_date") || f == QLatin1String("write_date");
            // An undeclared name is still answered on a loose model if the record holds it. On a
            // strict 8.0 model it leaves a warning, and only while the first row is being built,
            // so that a read of many records does not repeat it.
            if (!known) {
                if (m.looseRecords && it->second.contains(f))
                    row.insert(f, it->second.value(f));
                else if (m_version == FakeVersion::V80 && out.isEmpty())
                    m_serverLog.append(QStringLiteral("WARNING %1.read() with unknown field '%2'").arg(m.name, f));
                continue; // unknown fields are dropped
            }
            row.insert(f, readValue(m, it->second, id, f, context));
        }
        out.append(row);
    }
    return out;
}

// Sorts ids in place by a SQL-like order text, falling back to the model's own order when none is
// given. search(), one2manyIds() and the older versions' read_group all use it.
void FakeModelStore::sortIds(const FakeModel& m, QList<int>& ids, const QString& orderIn) const
{
    const QString order = orderIn.trimmed().isEmpty() ? m.order : orderIn;
    struct Key { QString field; bool desc; QString type; QString relation; };
    QList<Key> keys;
    // Only names with an optional asc or desc, separated by commas, are accepted. "name DESC, id"
    // passes; "name nulls last" raises the fault below.
    static const QRegularExpression valid(
        QStringLiteral("^\\s*[a-z0-9_\\.]+(\\s+(asc|desc))?(\\s*,\\s*[a-z0-9_\\.]+(\\s+(asc|desc))?)*\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!valid.match(order).hasMatch())
        throw FakeFault::exceptOsv(QStringLiteral("AccessError"),
                                   QStringLiteral("Invalid \"order\" specified. A valid \"order\" specification is a "
                                                  "comma-separated list of valid field names (optionally followed by "
                                                  "asc/desc for the direction)"));
    for (const QString& part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        // value() gives an empty text for a missing second word, so a plain "name" sorts
        // ascending.
        Key k{words.value(0), words.value(1).toLower() == QLatin1String("desc"), {}, {}};
        if (k.field == QLatin1String("id")) {
            k.type = QStringLiteral("integer");
        } else {
            // Fields that are unknown, not stored or x2many have no column to sort on and are
            // passed over without an error, leaving the other keys in force. A descriptor without
            // "store" counts as stored.
            if (!m.fields.contains(k.field))
                continue;
            const QJsonObject d = m.fields.value(k.field).toObject();
            if (d.contains(QStringLiteral("store")) && !d.value(QStringLiteral("store")).toBool())
                continue;
            k.type = typeOf(d);
            if (isX2Many(k.type))
                continue;
            k.relation = d.value(QStringLiteral("relation")).toString();
        }
        keys << k;
    }
    // This order by id is what the stable sort below preserves for ties, and it is the whole
    // result when no usable key is left. It makes the outcome independent of the order the ids
    // came in.
    std::sort(ids.begin(), ids.end());
    if (keys.isEmpty())
        return;
    // precompute sort values
    QHash<int, QJsonArray> values;
    // The sort values are worked out once per id, since a many2one needs a name lookup that would
    // otherwise run again in each comparison.
    for (int id : ids) {
        auto it = m.records.find(id);
        const QJsonObject rec = it == m.records.end() ? QJsonObject() : it->second;
        QJsonArray row;
        for (const Key& k : keys) {
            if (k.field == QLatin1String("id")) {
                row.append(id);
            } else if (k.type == QLatin1String("many2one")) {
                // A link sorts by the display name of its target, not by its id, and an empty link
                // becomes null.
                const int rid = idOf(rec.value(k.field));
                row.append(rid ? QJsonValue(displayName(k.relation, rid)) : QJsonValue(QJsonValue::Null));
            } else if (k.type == QLatin1String("boolean")) {
                // A missing boolean sorts as False, so this column has no nulls.
                row.append(rec.value(k.field).toBool());
            } else {
                const QJsonValue v = rec.value(k.field);
                row.append(isSet(v) ? v : QJsonValue(QJsonValue::Null));
            }
        }
        values.insert(id, row);
    }
    std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
        const QJsonArray& va = values[a];
        const QJsonArray& vb = values[b];
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QJsonValue x = va.at(i), y = vb.at(i);
            const bool xn = x.isNull(), yn = y.isNull();
            int c;
            // One null against a value puts the null last. The sign change for desc comes after
            // this, so a descending order puts nulls first, as PostgreSQL does by default.
            if (xn || yn)
                c = xn == yn ? 0 : (xn ? 1 : -1); // NULLS LAST ascending
            else
                c = compareSet(x, y);
            if (keys[i].desc)
                c = -c;
            if (c)
                return c < 0;
        }
        return false;
    });
}

// The steps have a fixed order: check the domain, filter, sort, then cut out the page. Paging
// before sorting would return the wrong records.
QList<int> FakeModelStore::search(const QString& modelName, const QJsonArray& domain, int offset,
                                  int limit, const QString& order, const QJsonObject& context) const
{
    const FakeModel& m = requireModel(modelName);
    QList<int> ids;
    FakeDomainEval ev(*this, m);
    ev.check(domain);
    // The filter on active is on unless the context holds active_test with a false value.
    const bool activeTest = context.value(QStringLiteral("active_test")).isUndefined()
        || context.value(QStringLiteral("active_test")).toBool();
    // A leaf on active at any position in the domain shows that the caller wants to decide this
    // alone, and it turns the filter off. A dotted path such as partner_id.active does not count.
    bool domainNamesActive = false;
    for (const QJsonValue& t : domain)
        if (t.isArray() && t.toArray().at(0).toString() == QLatin1String("active"))
            domainNamesActive = true;
    const bool filterActive = activeTest && !domainNamesActive
        && typeOf(m.fields.value(QStringLiteral("active")).toObject()) == QLatin1String("boolean");
    for (const auto& [id, rec] : m.records) {
        // Only a record that holds active with a false value is hidden; one that never had the
        // field stored stays visible.
        if (filterActive && rec.contains(QStringLiteral("active")) && !rec.value(QStringLiteral("active")).toBool())
            continue;
        if (ev.eval(id, rec, domain))
            ids << id;
    }
    sortIds(m, ids, order);
    if (offset > 0)
        ids = ids.mid(offset);
    // A negative limit means no limit, while 0 gives an empty result.
    if (limit >= 0 && ids.size() > limit)
        ids = ids.mid(0, limit);
    return ids;
}

// Counts through the full search with no paging, so the count agrees with what search() would
// return, the active filter included.
int FakeModelStore::searchCount(const QString& modelName, const QJsonArray& domain,
                                const QJsonObject& context) const
{
    return int(search(modelName, domain, 0, -1, QString(), context).size());
}

// read() keeps the order of the ids, so the rows come out in search order.
QJsonArray FakeModelStore::searchRead(const QString& modelName, const QJsonArray& domain,
                                      const QStringList& fields, int offset, int limit,
                                      const QString& order, const QJsonObject& context) const
{
    return read(modelName, search(modelName, domain, offset, limit, order, context), fields, context);
}

// Tests one record without the active filter, so an inactive record can match. A missing record
// simply does not match, while an unknown model is a fault.
bool FakeModelStore::matches(const QString& modelName, int id, const QJsonArray& domain) const
{
    const FakeModel& m = requireModel(modelName);
    auto it = m.records.find(id);
    if (it == m.records.end())
        return false;
    return FakeDomainEval(*this, m).eval(id, it->second, domain);
}

// Returns the roots followed by all their descendants. Without the model or its parent field there
// is no tree, and the roots come back alone.
QList<int> FakeModelStore::childOf(const QString& modelName, const QList<int>& roots) const
{
    const FakeModel* m = model(modelName);
    if (!m)
        return roots;
    const QString parent = m->parentField.isEmpty() ? QStringLiteral("parent_id") : m->parentField;
    QList<int> out = roots;
    if (!m->fields.contains(parent))
        return out;
    QSet<int> seen(roots.begin(), roots.end());
    // Walks breadth first while out grows: from root 1 with 2 below 1 and 3 below 2, the first
    // pass adds 2 and the second adds 3. The loop must use an index, since appending may move the
    // list. The seen set ends the walk if parents form a circle.
    for (qsizetype i = 0; i < out.size(); ++i) {
        for (const auto& [id, rec] : m->records) {
            if (idOf(rec.value(parent)) == out[i] && !seen.contains(id)) {
                seen.insert(id);
                out << id;
            }
        }
    }
    return out;
}

// Falls back step by step: the bare id for an unknown model, "model,id" when there is no name
// field, an empty text for a missing record, and "False" for a record whose name is unset.
QString FakeModelStore::displayName(const QString& modelName, int id) const
{
    const FakeModel* m = model(modelName);
    if (!m)
        return QString::number(id);
    const QString rn = recNameField(*m);
    if (rn.isEmpty())
        return QStringLiteral("%1,%2").arg(modelName).arg(id);
    auto it = m->records.find(id);
    if (it == m->records.end())
        return {};
    const QJsonObject d = m->fields.value(rn).toObject();
    const QJsonValue v = it->second.value(rn);
    // When the name field is itself a link, the name is taken from the linked record, through as
    // many levels as needed.
    if (typeOf(d) == QLatin1String("many2one")) {
        const int rid = idOf(v);
        return rid ? displayName(d.value(QStringLiteral("relation")).toString(), rid) : QStringLiteral("False");
    }
    if (!isSet(v))
        return QStringLiteral("False");
    return valueText(v);
}

// Pairs of id and name in the order of ids; missing records are left out, so a caller that takes
// the first pair must know the record exists.
QJsonArray FakeModelStore::nameGet(const QString& modelName, const QList<int>& ids) const
{
    const FakeModel& m = requireModel(modelName);
    QJsonArray out;
    for (int id : ids)
        if (m.records.count(id))
            out.append(QJsonArray{id, displayName(modelName, id)});
    return out;
}

QJsonArray FakeModelStore::nameSearch(const QString& modelName, const QString& name,
                                      const QJsonArray& domain, const QString& op, int limit,
                                      const QJsonObject& context) const
{
    const FakeModel& m = requireModel(modelName);
    QJsonArray dom = domain;
    const QString rn = recNameField(m);
    // 8.0 drops the name condition only for an empty name with ilike, so an empty name with "="
    // still filters. 6.1 and 7.0 drop it for an empty name with any operator.
    const bool addTerm = m_version == FakeVersion::V80
        ? !(name.isEmpty() && op == QLatin1String("ilike"))
        : !name.isEmpty();
    // Without a name field the name cannot be compared, and the search runs on the given domain
    // alone.
    if (addTerm && !rn.isEmpty())
        dom.append(QJsonArray{rn, op, name});
    return nameGet(modelName, search(modelName, dom, 0, limit, QString(), context));
}

QJsonValue FakeModelStore::nameCreate(const QString& modelName, const QString& name,
                                      const QJsonObject& context)
{
    const FakeModel& m = requireModel(modelName);
    const QString rn = recNameField(m);
    // With no field to put the name in, 8.0 returns False and the older versions fail with a
    // KeyError on the configured name.
    if (rn.isEmpty()) {
        if (m_version == FakeVersion::V80)
            return false;
        throw FakeFault::exception(QStringLiteral("KeyError"), QStringLiteral("'%1'").arg(m.recName));
    }
    // Goes through create(), so defaults and the required check apply, and a model with other
    // mandatory fields can refuse a bare name.
    const int id = create(modelName, QJsonObject{{rn, name}}, context);
    return nameGet(modelName, {id}).at(0);
}

// Returns defaults for the requested fields only. Relation defaults come back as they were set;
// create() is what turns them into commands.
QJsonObject FakeModelStore::defaultGet(const QString& modelName, const QStringList& fields,
                                       const QJsonObject& context) const
{
    const FakeModel& m = requireModel(modelName);
    QJsonObject out;
    for (const QString& f : fields) {
        if (m.defaults.contains(f))
            out.insert(f, m.defaults.value(f));
    }
    // Context entries come second so that they override the model's defaults. The prefix
    // "default_" is 8 characters long: default_partner_id = 5 sets partner_id to 5. Entries for
    // fields not asked for are ignored, so a context meant for another model does no harm.
    for (auto it = context.begin(); it != context.end(); ++it) {
        if (it.key().startsWith(QLatin1String("default_"))) {
            const QString f = it.key().mid(8);
            if (fields.contains(f))
                out.insert(f, it.value());
        }
    }
    return out;
}

QJsonObject FakeModelStore::fieldsGet(const QString& modelName, const QStringList& allfields,
                                      const QStringList& attributes) const
{
    const FakeModel& m = requireModel(modelName);
    QJsonObject all = m.fields;
    // 8.0 also lists its automatic columns. A field the model declares under the same name keeps
    // its own descriptor.
    if (m_version == FakeVersion::V80) {
        auto magic = [&](const QString& name, const QJsonObject& d) {
            if (!all.contains(name))
                all.insert(name, d);
        };
        magic(QStringLiteral("id"), {{"type", "integer"}, {"string", "ID"}, {"readonly", true}});
        magic(QStringLiteral("display_name"), {{"type", "char"}, {"string", "Display Name"}, {"readonly", true}});
        magic(QStringLiteral("__last_update"), {{"type", "datetime"}, {"string", "Last Modified on"}, {"readonly", true}});
        magic(QStringLiteral("create_date"), {{"type", "datetime"}, {"string", "Created on"}, {"readonly", true}});
        magic(QStringLiteral("write_date"), {{"type", "datetime"}, {"string", "Last Updated on"}, {"readonly", true}});
    }
    QJsonObject out;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!allfields.isEmpty() && !allfields.contains(it.key()))
            continue;
        QJsonObject d = it.value().toObject();
        // ondelete and group_operator steer unlink() and readGroup() here and are not part of the
        // reply. The descriptor is a copy, so the model keeps them.
        d.remove(QStringLiteral("ondelete"));
        d.remove(QStringLiteral("group_operator"));
        d.remove(QStringLiteral("default"));
        if (!d.contains(QStringLiteral("string")))
            d.insert(QStringLiteral("string"), it.key());
        if (m_version != FakeVersion::V80)
            d.remove(QStringLiteral("store"));
        // An empty attribute list means all of them; a requested attribute the field lacks is left
        // out rather than reported as an error.
        if (!attributes.isEmpty()) {
            QJsonObject filtered;
            for (const QString& a : attributes)
                if (d.contains(a))
                    filtered.insert(a, d.value(a));
            d = filtered;
        }
        out.insert(it.key(), d);
    }
    return out;
}

// --- writes ------------------------------------------------------------------

void FakeModelStore::applyValues(FakeModel& m, int id, const QJsonObject& values, bool creating,
                                 const QJsonObject& context)
{
    // Unknown names, before anything is written: 8.0 leaves them out with a
    // warning; 6.1/7.0 look them up among the inherited fields and fail with a
    // KeyError.
    QStringList unknown;
    // The id and the two dates are accepted on any model even when undeclared, since tests and
    // copies may pass them.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (!m.fields.contains(it.key()) && !m.looseRecords && it.key() != QLatin1String("id")
            && it.key() != QLatin1String("create_date") && it.key() != QLatin1String("write_date"))
            unknown.append(it.key());
    if (!unknown.isEmpty() && m_version != FakeVersion::V80) {
        // create() has already put the record in place before calling here, so a refused creation
        // has to take it out again.
        if (creating)
            m.records.erase(id);
        throw FakeFault::exception(QStringLiteral("KeyError"), FakePyLiteral::repr(unknown.first()));
    }
    if (!unknown.isEmpty()) {
        // Sorted, so the warning has a fixed text whatever order the names were collected in.
        unknown.sort();
        m_serverLog.append(QStringLiteral("WARNING %1.%2() with unknown fields: %3")
                               .arg(m.name, creating ? QStringLiteral("create") : QStringLiteral("write"),
                                    unknown.join(QStringLiteral(", "))));
    }

    // A NULL in a required (NOT NULL) column, as the servers' IntegrityError
    // handler words it: it reads the quoted name in PostgreSQL's "null value
    // in column "x" violates not-null constraint" as a table name.
    auto notNull = [this](const QString& column) {
        // For column product_id the reference is product.id. No model has that name, so the
        // message ends in "product_id - product.id]". A column whose dotted form does match a
        // model shows that model's description instead.
        const QString reference = QString(column).replace(QLatin1Char('_'), QLatin1Char('.'));
        const FakeModel* named = model(reference);
        const QString name = !named ? column : named->description.isEmpty() ? named->name : named->description;
        return FakeFault::exceptOsv(
            QStringLiteral("Integrity Error"),
            QStringLiteral("The operation cannot be completed, probably due to the following:\n"
                           "- deletion: you may be trying to delete a record while other records still reference it\n"
                           "- creation/update: a mandatory field is not correctly set\n\n"
                           "[object with reference: %1 - %2]").arg(name, reference));
    };
    // A write checks just the values it was given, and does so before storing any of them, so a
    // refused null leaves the record unchanged. A creation is checked further down, when all
    // values are in and missing fields can be seen.
    if (!creating) {
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QJsonObject d = m.fields.value(it.key()).toObject();
            const QString type = typeOf(d);
            if (!d.value(QStringLiteral("required")).toBool() || isX2Many(type) || type == QLatin1String("boolean"))
                continue;
            const QJsonValue v = it.value();
            // Null, False and a many2one id of 0 or less would store NULL. Zero and an empty text
            // are values and pass.
            const bool null = v.isNull() || (v.isBool() && !v.toBool())
                || (type == QLatin1String("many2one") && v.isDouble() && v.toInt() <= 0);
            if (null)
                throw notNull(it.key());
        }
    }

    QJsonObject& rec = m.records[id];
    // Commands are held back until the plain columns are stored. Children created by them find a
    // complete parent, and a creation that fails the required check below has not produced any
    // children yet.
    QList<QPair<QString, QJsonValue>> x2many;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString f = it.key();
        if (f == QLatin1String("id"))
            continue;
        if (!m.fields.contains(f)) {
            // On creation a given date replaces the one that create() has just set, which lets a
            // test fix the time. On a write, write() sets write_date again afterwards.
            if (f == QLatin1String("create_date") || f == QLatin1String("write_date")) {
                rec.insert(f, it.value());
                continue;
            }
            if (m.looseRecords) {
                rec.insert(f, it.value());
                continue;
            }
            continue; // 8.0: left out (see above)
        }
        const QJsonObject d = m.fields.value(f).toObject();
        const QString type = typeOf(d);
        QJsonValue v = it.value();
        if (isX2Many(type)) {
            x2many.append({f, v});
            continue;
        }
        if (type == QLatin1String("many2one")) {
            // A link takes a number or False. Sending back the pair that read() returned is an
            // error, as on the real database adapter.
            if (v.isArray() || v.isObject() || v.isString())
                throw FakeFault::exception(QStringLiteral("psycopg2.ProgrammingError"),
                                           QStringLiteral("can't adapt type '%1'")
                                               .arg(v.isArray() ? "list" : v.isObject() ? "dict" : "str"));
            // Anything that is not a positive number is stored as False, so that idOf() and
            // isSet() agree that the link is empty.
            v = (v.isDouble() && v.toInt() > 0) ? QJsonValue(v.toInt()) : QJsonValue(false);
        } else if (type == QLatin1String("selection") && isSet(v)) {
            bool ok = false;
            // The value has to equal the first element of one of the options. A selection that is
            // not a list, such as one named by a function, has nothing to compare with and is not
            // checked.
            for (const QJsonValue& opt : d.value(QStringLiteral("selection")).toArray())
                if (opt.toArray().at(0) == v)
                    ok = true;
            if (!ok && d.value(QStringLiteral("selection")).isArray())
                throw FakeFault::exceptOsv(QStringLiteral("ValidateError"),
                                           QStringLiteral("The value \"%1\" for the field \"%2.%3\" is not in the selection")
                                               .arg(valueText(v), QString(m.name).replace(QLatin1Char('.'), QLatin1Char('_')), f));
        } else if (v.isNull()) {
            // Null is stored as False, the form in which the servers return an empty field.
            v = false;
        }
        rec.insert(f, v);
    }
    if (creating) {
        // All declared fields are looked at, not just the given ones, since a creation also fails
        // on what was left out. Defaults have been merged in by create() before this point.
        // Booleans are exempt because a missing one means False.
        for (auto it = m.fields.begin(); it != m.fields.end(); ++it) {
            const QJsonObject d = it.value().toObject();
            if (!d.value(QStringLiteral("required")).toBool() || isX2Many(typeOf(d)))
                continue;
            if (typeOf(d) == QLatin1String("boolean"))
                continue;
            if (!isSet(rec.value(it.key()))) {
                // Removes the half-made record. The reference rec refers to it and must not be
                // used after this line.
                m.records.erase(id);
                throw notNull(it.key());
            }
        }
    }
    for (const auto& [f, v] : x2many)
        applyX2Many(m, id, f, m.fields.value(f).toObject(), v, context);
}

int FakeModelStore::nestedCreate(const QString& model, const QJsonObject& values, const QJsonObject& context)
{
    // Work on related records first asks m_override, which can take over a model's own create. A
    // true result means it did the work and left the new id in r; otherwise the store's create()
    // runs. nestedWrite() and nestedUnlink() follow the same scheme.
    QJsonValue r;
    if (m_override && m_override(model, QStringLiteral("create"), QJsonArray{values}, context, &r))
        return r.toInt();
    return create(model, values, context);
}

void FakeModelStore::nestedWrite(const QString& model, int id, const QJsonObject& values, const QJsonObject& context)
{
    QJsonValue r;
    // The arguments have the shape of a client call, a list of ids followed by the values.
    if (m_override && m_override(model, QStringLiteral("write"), QJsonArray{QJsonArray{id}, values}, context, &r))
        return;
    write(model, {id}, values, context);
}

void FakeModelStore::nestedUnlink(const QString& model, int id, const QJsonObject& context)
{
    QJsonValue r;
    if (m_override && m_override(model, QStringLiteral("unlink"), QJsonArray{QJsonArray{id}}, context, &r))
        return;
    // The store's own unlink() takes no context, so the context matters to the override alone.
    unlink(model, {id});
}

// Runs the command list of a one2many or many2many field on a record that is already stored. The
// two kinds share the command numbers but not their effect: a one2many changes the children's
// inverse field, a many2many changes the list on the record itself.
void FakeModelStore::applyX2Many(FakeModel& m, int id, const QString& field, const QJsonObject& d,
                                 const QJsonValue& commands, const QJsonObject& context)
{
    const QString type = typeOf(d);
    const QString relation = d.value(QStringLiteral("relation")).toString();
    FakeModel& target = requireModel(relation);
    // False or null leaves the existing links alone; it does not clear them. Clearing takes
    // command 5, or 6 with an empty list.
    if (!commands.isArray()) {
        if (!isSet(commands))
            return;
        throw FakeFault::exception(QStringLiteral("TypeError"),
                                   QStringLiteral("'%1' object is not iterable").arg(commands.isDouble() ? "int" : "dict"));
    }
    const QJsonArray list = commands.toArray();
    if (type == QLatin1String("one2many")) {
        const QString inverse = d.value(QStringLiteral("relation_field")).toString();
        // When the inverse field deletes on cascade, a child cannot live without its parent, so
        // taking it off the list deletes it. Otherwise its inverse is just emptied.
        const bool cascade = target.fields.value(inverse).toObject().value(QStringLiteral("ondelete")).toString()
            == QLatin1String("cascade");
        auto detach = [&](int cid) {
            if (cascade)
                nestedUnlink(relation, cid, context);
            else if (target.records.count(cid))
                target.records[cid].insert(inverse, false);
        };
        for (const QJsonValue& cv : list) {
            if (!cv.isArray())
                throw FakeFault::exception(QStringLiteral("TypeError"),
                                           QStringLiteral("'int' object has no attribute '__getitem__'"));
            const QJsonArray c = cv.toArray();
            if (c.isEmpty())
                throw FakeFault::exception(QStringLiteral("IndexError"), QStringLiteral("list index out of range"));
            const int cmd = c.at(0).toInt();
            const int cid = c.size() > 1 ? idOf(c.at(1)) : 0;
            switch (cmd) {
            case 0: {
                QJsonObject vals = c.at(2).toObject();
                // The link to the parent is set last and replaces whatever the client sent for the
                // inverse field.
                vals.insert(inverse, id);
                nestedCreate(relation, vals, context);
                break;
            }
            case 1:
                nestedWrite(relation, cid, c.at(2).toObject(), context);
                break;
            case 2:
                nestedUnlink(relation, cid, context);
                break;
            case 3:
                detach(cid);
                break;
            case 4:
                // A child has one inverse value, so linking it here takes it away from any other
                // parent. The field is set directly, without nestedWrite(), so neither the
                // override nor the child's write_date sees the change.
                if (target.records.count(cid) && idOf(target.records[cid].value(inverse)) != id)
                    target.records[cid].insert(inverse, id);
                break;
            case 5:
                // one2manyIds() returns its own list, so detaching children during the loop does
                // not disturb it.
                for (int linked : one2manyIds(m, id, d))
                    detach(linked);
                break;
            // Replaces the set: the listed records are linked first, then children not in the list
            // are detached. With children 1, 2, 3 and the list [2, 4], record 4 joins and 1 and 3
            // leave.
            case 6: {
                QList<int> keep;
                for (const QJsonValue& x : c.at(2).toArray())
                    keep << x.toInt();
                for (int k : keep)
                    if (target.records.count(k))
                        target.records[k].insert(inverse, id);
                for (int linked : one2manyIds(m, id, d))
                    if (!keep.contains(linked))
                        detach(linked);
                break;
            }
            default:
                throw FakeFault::exception(QStringLiteral("ValueError"),
                                           QStringLiteral("Invalid one2many command %1").arg(cmd));
            }
        }
        return;
    }
    // many2many: the relation is the list stored on the record
    QList<int> keepFromCommands;
    // Ids named by commands 1 and 4 are gathered before any command runs, because command 6 must
    // not drop them even when its own list lacks them. With links [1, 2, 3], the commands (4, 2)
    // and (6, 0, [3]) leave [2, 3].
    for (const QJsonValue& cv : list) {
        const QJsonArray c = cv.toArray();
        if (cv.isArray() && c.size() > 1 && (c.at(0).toInt() == 1 || c.at(0).toInt() == 4))
            keepFromCommands << idOf(c.at(1));
    }
    for (const QJsonValue& cv : list) {
        if (!cv.isArray() || cv.toArray().isEmpty())
            continue; // non-list entries are skipped
        const QJsonArray c = cv.toArray();
        const int cmd = c.at(0).toInt();
        const int cid = c.size() > 1 ? idOf(c.at(1)) : 0;
        // A fresh copy for each command, written back at the end of the loop, so each command sees
        // the effect of the one before.
        QJsonArray rel = m.records[id].value(field).toArray();
        auto has = [&](int x) {
            for (const QJsonValue& v : rel)
                if (v.toInt() == x)
                    return true;
            return false;
        };
        switch (cmd) {
        case 0: {
            const int nid = nestedCreate(relation, c.at(2).toObject(), context);
            // Read again because the nested creation can run an override or touch the same model,
            // and may have changed this list in the meantime.
            rel = m.records[id].value(field).toArray();
            rel.append(nid);
            break;
        }
        case 1:
            nestedWrite(relation, cid, c.at(2).toObject(), context);
            break;
        case 2:
            nestedUnlink(relation, cid, context);
            // unlink() has just taken the deleted id out of the stored lists. Writing back the
            // copy read earlier would bring it back, so it is replaced first.
            rel = m.records[id].value(field).toArray();
            break;
        // Drops the link and leaves the target record alone, unlike command 2.
        case 3: {
            QJsonArray next;
            for (const QJsonValue& v : rel)
                if (v.toInt() != cid)
                    next.append(v);
            rel = next;
            break;
        }
        case 4:
            // Linking twice has no effect, so the list holds no duplicate. The target's existence
            // is not tested here; storedValue() leaves out ids that have no record.
            if (!has(cid))
                rel.append(cid);
            break;
        case 5:
            rel = QJsonArray();
            break;
        case 6: {
            QList<int> ids;
            for (const QJsonValue& x : c.at(2).toArray())
                ids << x.toInt();
            QJsonArray next;
            // Links that stay keep their position and new ones go to the end: [3, 1] replaced by
            // [1, 5] becomes [1, 5], and replaced by [5, 3] becomes [3, 5].
            for (const QJsonValue& v : rel)
                if (ids.contains(v.toInt()) || keepFromCommands.contains(v.toInt()))
                    next.append(v);
            for (int x : ids) {
                bool present = false;
                for (const QJsonValue& v : next)
                    if (v.toInt() == x)
                        present = true;
                if (!present)
                    next.append(x);
            }
            rel = next;
            break;
        }
        default:
            throw FakeFault::exception(QStringLiteral("ValueError"),
                                       QStringLiteral("Invalid many2many command %1").arg(cmd));
        }
        m.records[id].insert(field, rel);
    }
}

int FakeModelStore::create(const QString& modelName, const QJsonObject& valuesIn, const QJsonObject& context)
{
    FakeModel& m = requireModel(modelName);
    // missing fields take their defaults (static, then context default_<field>)
    QStringList missing;
    // Only fields absent from the call take defaults. A field sent as False counts as given and
    // stays empty.
    for (auto it = m.fields.begin(); it != m.fields.end(); ++it)
        if (!valuesIn.contains(it.key()))
            missing << it.key();
    QJsonObject values = valuesIn;
    const QJsonObject defaults = defaultGet(modelName, missing, context);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const QString type = typeOf(m.fields.value(it.key()).toObject());
        QJsonValue v = it.value();
        // applyX2Many() expects commands, but defaults may be plain: a list of ids for a many2many
        // becomes a replace command, and a list of objects for a one2many becomes one create
        // command each. A list that already holds commands starts with an array and passes
        // unchanged.
        if (type == QLatin1String("many2many") && v.isArray() && !v.toArray().isEmpty()
            && v.toArray().at(0).isDouble())
            v = QJsonArray{QJsonArray{6, 0, v}};
        else if (type == QLatin1String("one2many") && v.isArray() && !v.toArray().isEmpty()
                 && v.toArray().at(0).isObject()) {
            QJsonArray cmds;
            for (const QJsonValue& x : v.toArray())
                cmds.append(QJsonArray{0, 0, x});
            v = cmds;
        }
        values.insert(it.key(), v);
    }
    // The id is used up even if the creation fails later, which leaves a gap as a database
    // sequence does.
    const int id = m.nextId++;
    QJsonObject& rec = m.records[id];
    rec.insert(QStringLiteral("id"), id);
    // The dates go in before applyValues(), so dates among the given values take precedence.
    rec.insert(QStringLiteral("create_date"), nowText());
    rec.insert(QStringLiteral("write_date"), nowText());
    applyValues(m, id, values, true, context);
    return id;
}

void FakeModelStore::write(const QString& modelName, const QList<int>& ids, const QJsonObject& values,
                           const QJsonObject& context)
{
    FakeModel& m = requireModel(modelName);
    // All ids are checked before the first change, so one missing record makes the call fail with
    // nothing written.
    for (int id : ids)
        if (!m.records.count(id))
            throw FakeFault::exceptOsv(QStringLiteral("Missing document(s)"),
                                       QStringLiteral("One of the documents you are trying to access has been "
                                                      "deleted, please try again after refreshing."));
    for (int id : ids) {
        applyValues(m, id, values, false, context);
        // Set after the values, so a write_date sent by the client does not survive a write.
        m.records[id].insert(QStringLiteral("write_date"), nowText());
    }
}

void FakeModelStore::unlink(const QString& modelName, const QList<int>& ids)
{
    FakeModel& m = requireModel(modelName);
    QList<int> gone;
    // Ids without a record are ignored. All given records are erased before references are
    // followed, so a cascade that leads back to them finds nothing more to delete and stops.
    for (int id : ids)
        if (m.records.erase(id))
            gone << id;
    if (gone.isEmpty())
        return;
    // references to the deleted records
    for (auto mit = m_models.begin(); mit != m_models.end(); ++mit) {
        FakeModel& other = mit.value();
        // Each field of each model that points at the deleted records' model is cleaned. One2many
        // fields need no work, since their lists are computed from the children.
        for (auto fit = other.fields.begin(); fit != other.fields.end(); ++fit) {
            const QJsonObject d = fit.value().toObject();
            if (d.value(QStringLiteral("relation")).toString() != modelName)
                continue;
            const QString type = typeOf(d);
            const QString f = fit.key();
            if (type == QLatin1String("many2one")) {
                // The ids to cascade to are collected first and deleted after the loop, because
                // unlink() erases from the very map being walked. A link without cascade is
                // emptied, and no required check runs for it.
                QList<int> cascade;
                for (auto& [rid, rec] : other.records) {
                    if (gone.contains(idOf(rec.value(f)))) {
                        if (d.value(QStringLiteral("ondelete")).toString() == QLatin1String("cascade"))
                            cascade << rid;
                        else
                            rec.insert(f, false);
                    }
                }
                if (!cascade.isEmpty())
                    unlink(other.name, cascade);
            } else if (type == QLatin1String("many2many")) {
                for (auto& [rid, rec] : other.records) {
                    if (!rec.value(f).isArray())
                        continue;
                    QJsonArray next;
                    for (const QJsonValue& v : rec.value(f).toArray())
                        if (!gone.contains(v.toInt()))
                            next.append(v);
                    rec.insert(f, next);
                }
            }
        }
    }
}

int FakeModelStore::copy(const QString& modelName, int id, const QJsonObject& defaults,
                         const QJsonObject& context)
{
    FakeModel& m = requireModel(modelName);
    if (!m.records.count(id))
        throw FakeFault::exceptOsv(QStringLiteral("Missing document(s)"),
                                   QStringLiteral("One of the documents you are trying to access has been "
                                                  "deleted, please try again after refreshing."));
    const QJsonObject src = m.records[id];
    QJsonObject values;
    for (auto it = m.fields.begin(); it != m.fields.end(); ++it) {
        const QString type = typeOf(it.value().toObject());
        // Children belong to one parent; carrying the list over would not duplicate them, so the
        // copy starts without any.
        if (type == QLatin1String("one2many"))
            continue; // not copied
        if (type == QLatin1String("many2many")) {
            // The list is sent as a replace command, since applyX2Many() does not accept bare ids.
            // Both records then link to the same targets.
            values.insert(it.key(), QJsonArray{QJsonArray{6, 0, src.value(it.key()).toArray()}});
            continue;
        }
        // A declared field the source never stored is left out and so gets its default in
        // create(). Undeclared entries, such as the id, are not carried over.
        if (src.contains(it.key()))
            values.insert(it.key(), src.value(it.key()));
    }
    // The caller's values come last and win over the copied ones. For x2many fields they have to
    // be commands.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        values.insert(it.key(), it.value());
    return create(modelName, values, context);
}

// --- read_group --------------------------------------------------------------

QJsonArray FakeModelStore::readGroup(const QString& modelName, const QJsonArray& domain,
                                     const QStringList& fields, const QJsonValue& groupbyIn, int offset,
                                     int limit, const QJsonObject& context, const QString& orderby,
                                     bool lazy) const
{
    const FakeModel& m = requireModel(modelName);
    QStringList groupbyList;
    // Remembered because 6.1 and 7.0 add __context only when groupby came as a list, even a list
    // of one.
    const bool groupbyIsList = groupbyIn.isArray();
    if (groupbyIn.isArray())
        for (const QJsonValue& g : groupbyIn.toArray())
            groupbyList << g.toString();
    else if (groupbyIn.isString() && !groupbyIn.toString().isEmpty())
        groupbyList << groupbyIn.toString();

    // All matching records are needed to form the groups; offset and limit count groups and are
    // applied at the very end.
    const QList<int> ids = search(modelName, domain, 0, -1, QString(), context);
    const QString lang = context.value(QStringLiteral("lang")).toString();
    QLocale locale(lang.isEmpty() ? QStringLiteral("en_US") : lang);
    // Qt falls back to the C locale for a language it does not know; US English takes its place
    // for the labels.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);

    const bool v80 = m_version == FakeVersion::V80;
    // Only 8.0 with lazy off groups by all levels at once. In the other cases the first level is
    // used and the rest is handed back for the client's next call.
    const QStringList used = v80 ? (lazy ? groupbyList.mid(0, 1) : groupbyList) : groupbyList.mid(0, 1);

    struct Gb { QString spec; QString field; QString interval; QString type; QString relation; };
    QList<Gb> gbs;
    static const QStringList intervals{QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                                       QStringLiteral("quarter"), QStringLiteral("year")};
    for (const QString& spec : used) {
        Gb g;
        g.spec = spec;
        // only 8.0 reads "field:interval"; 6.1/7.0 take the whole text as a field name
        g.field = v80 ? spec.section(QLatin1Char(':'), 0, 0) : spec;
        // "date:week" gives the field date and the interval week; without a colon the interval is
        // month.
        g.interval = v80 && spec.contains(QLatin1Char(':')) ? spec.section(QLatin1Char(':'), 1) : QStringLiteral("month");
        if (v80 && !m.fields.contains(g.field))
            throw FakeFault::exception(QStringLiteral("KeyError"), FakePyLiteral::repr(g.field));
        // The interval matters for dates only, so an odd one on another type is let through.
        if (v80 && !intervals.contains(g.interval)
            && (typeOf(m.fields.value(g.field).toObject()) == QLatin1String("date")
                || typeOf(m.fields.value(g.field).toObject()) == QLatin1String("datetime")))
            throw FakeFault::exception(QStringLiteral("KeyError"), FakePyLiteral::repr(g.interval));
        // The client has to request the field it groups by; naming it in groupby alone is refused.
        if (!fields.contains(g.field))
            throw FakeFault::exception(QStringLiteral("AssertionError"),
                                       QStringLiteral("Fields in 'groupby' must appear in the list of fields to read "
                                                      "(perhaps it's missing in the list view?)"));
        const QJsonObject d = m.fields.value(g.field).toObject();
        if (!m.fields.contains(g.field) || (d.contains(QStringLiteral("store")) && !d.value(QStringLiteral("store")).toBool()))
            throw FakeFault::exception(QStringLiteral("AssertionError"),
                                       QStringLiteral("Fields in 'groupby' must be regular database-persisted fields (no "
                                                      "function or related fields), or function fields with store=True"));
        g.type = typeOf(d);
        g.relation = d.value(QStringLiteral("relation")).toString();
        gbs << g;
    }

    // Picks the fields that get a total: requested, stored, integer or float, and neither id nor
    // sequence. 8.0 also leaves out fields named in any groupby level, including levels that are
    // not used in this call.
    QStringList aggregated;
    for (const QString& f : fields) {
        if (f == QLatin1String("id") || f == QLatin1String("sequence"))
            continue;
        // 6.1/7.0 look every name up in fields_get: an unknown one is a KeyError;
        // 8.0 skips it
        if (!m.fields.contains(f) && !v80)
            throw FakeFault::exception(QStringLiteral("KeyError"), FakePyLiteral::repr(f));
        if (!m.fields.contains(f))
            continue;
        if (v80 && groupbyList.contains(f))
            continue;
        const QJsonObject d = m.fields.value(f).toObject();
        const QString t = typeOf(d);
        if (t != QLatin1String("integer") && t != QLatin1String("float"))
            continue;
        if (d.contains(QStringLiteral("store")) && !d.value(QStringLiteral("store")).toBool())
            continue;
        aggregated << f;
    }

    // The group key of a record for one groupby: a text; plus its range for dates.
    auto dateStart = [&](const QDate& dt, const QString& interval) -> QDate {
        if (interval == QLatin1String("day")) return dt;
        // dayOfWeek() runs from 1 for Monday to 7, so this steps back to Monday: Wednesday
        // 2015-04-15 moves by 1 - 3 = -2 days to 2015-04-13.
        if (interval == QLatin1String("week")) return dt.addDays(1 - dt.dayOfWeek());
        // Integer division finds the quarter: May gives (5 - 1) / 3 = 1 and so month 1 * 3 + 1 =
        // 4, the first of April.
        if (interval == QLatin1String("quarter")) return QDate(dt.year(), ((dt.month() - 1) / 3) * 3 + 1, 1);
        if (interval == QLatin1String("year")) return QDate(dt.year(), 1, 1);
        return QDate(dt.year(), dt.month(), 1);
    };
    // The end is the first day after the interval, so it serves as an exclusive bound.
    auto dateEnd = [&](const QDate& start, const QString& interval) -> QDate {
        if (interval == QLatin1String("day")) return start.addDays(1);
        if (interval == QLatin1String("week")) return start.addDays(7);
        if (interval == QLatin1String("quarter")) return start.addMonths(3);
        if (interval == QLatin1String("year")) return start.addYears(1);
        return start.addMonths(1);
    };
    // 8.0 groups datetimes by the day in the context's time zone, when that is
    // a zone pytz knows; 6.1/7.0 group the stored UTC value.
    const QByteArray tzName = context.value(QStringLiteral("tz")).toString().toUtf8();
    const QTimeZone tz = v80 && !tzName.isEmpty() && QTimeZone::isTimeZoneIdAvailable(tzName)
        ? QTimeZone(tzName) : QTimeZone();
    auto tzConvert = [&](const Gb& g) { return tz.isValid() && g.type == QLatin1String("datetime"); };
    // Two records share a group when their keys are equal. Dates are reduced to the first day of
    // their interval, links to their id, and anything unset becomes False, so empty values form a
    // group of their own.
    auto keyOf = [&](const Gb& g, const QJsonObject& rec) -> QJsonValue {
        const QJsonValue v = rec.value(g.field);
        if (g.type == QLatin1String("many2one"))
            return idOf(v) ? QJsonValue(idOf(v)) : QJsonValue(false);
        if (g.type == QLatin1String("boolean"))
            return v.toBool();
        if (g.type == QLatin1String("date") || g.type == QLatin1String("datetime")) {
            if (!isSet(v))
                return false;
            QDate dt = QDate::fromString(v.toString().left(10), Qt::ISODate);
            if (tzConvert(g)) {
                QDateTime utc = QDateTime::fromString(v.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                // A stored value without a readable time counts as midnight of its day.
                if (!utc.isValid())
                    utc = QDateTime(dt, QTime(0, 0));
                // The parsed time carries the machine's zone. setTimeZone() keeps the clock
                // reading and declares it to be UTC, and only then is it converted: 2015-03-31
                // 23:30:00 in Europe/Brussels becomes 01:30 on 1 April and lands in the April
                // group.
                utc.setTimeZone(QTimeZone::utc());
                dt = utc.toTimeZone(tz).date();
            }
            return dateStart(dt, v80 ? g.interval : QStringLiteral("month")).toString(Qt::ISODate);
        }
        return isSet(v) ? v : QJsonValue(false);
    };

    struct Group { QJsonArray keys; QList<int> ids; };
    QList<Group> groups;
    // Groups appear in the order in which the search first meets them. The later sorts are stable,
    // so this order decides ties. With no groupby the keys are empty for all records and they
    // share one group.
    for (int id : ids) {
        const QJsonObject& rec = m.records.at(id);
        QJsonArray keys;
        for (const Gb& g : gbs)
            keys.append(keyOf(g, rec));
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& gr) { return gr.keys == keys; });
        if (it == groups.end())
            groups.append(Group{keys, {id}});
        else
            it->ids << id;
    }
    // Without a groupby there is one total row even when no record matches, with a count of 0.
    // With a groupby, no records means no rows.
    if (gbs.isEmpty() && groups.isEmpty())
        groups.append(Group{{}, {}});

    auto aggregate = [&](const QString& f, const QList<int>& gids) -> QJsonValue {
        // The field's group_operator decides; a field without one is summed.
        const QString op = m.fields.value(f).toObject().value(QStringLiteral("group_operator")).toString(QStringLiteral("sum"));
        double acc = 0;
        bool first = true;
        bool any = false;
        for (int id : gids) {
            const QJsonValue v = m.records.at(id).value(f);
            if (!v.isDouble())
                continue;
            any = true;
            const double x = v.toDouble();
            // The first value replaces the starting 0. Otherwise the maximum of -3 and -5 would
            // come out as 0.
            if (op == QLatin1String("max")) acc = first ? x : std::max(acc, x);
            else if (op == QLatin1String("min")) acc = first ? x : std::min(acc, x);
            else acc += x;
            first = false;
        }
        // The average divides by the records that hold a number, so 2, missing and 4 give 6 / 2 =
        // 3.
        if (op == QLatin1String("avg") && any) {
            int n = 0;
            for (int id : gids)
                if (m.records.at(id).value(f).isDouble())
                    ++n;
            acc /= n;
        }
        // A group without a single number totals 0 in 8.0 and False in the older versions.
        if (!any)
            return v80 ? QJsonValue(0) : QJsonValue(false);
        return acc;
    };

    // 8.0 formats with babel: 'dd MMM YYYY', "'W'w YYYY", 'MMMM YYYY',
    // 'QQQ YYYY', 'YYYY'. Babel's "Y" is the year of the locale's week: a day
    // before the first week of its year (week 0) counts in the year before.
    // Weeks follow the locale's first day and minimal days of week 1 (CLDR).
    static const QStringList minDays4{"AD", "AN", "AT", "AX", "BE", "BG", "CH", "CZ", "DE", "DK", "EE", "ES",
                                      "FI", "FJ", "FO", "FR", "GB", "GF", "GG", "GI", "GP", "GR", "HU", "IE",
                                      "IM", "IS", "IT", "JE", "LI", "LT", "LU", "MC", "MQ", "NL", "NO", "PL",
                                      "PT", "RE", "RU", "SE", "SJ", "SK", "SM", "VA"};
    // Decides whether a short first week counts as week 1: with 4 days required, a year that
    // starts on a Friday begins in week 0.
    const int minWeekDays = minDays4.contains(QLocale::territoryToCode(locale.territory())) ? 4 : 1;
    const int firstWeekDay = int(locale.firstDayOfWeek()) - 1; // Monday = 0, as Python's weekday()
    auto weekNumber = [&](const QDate& d, int dayOfPeriod) {
        // Finds where the first day of the year falls within the locale's week. For 2016-01-01, a
        // Friday, in de_DE this is (4 - 0 - 1 + 1) % 7 = 4. The remainder can be negative in C++,
        // hence the correction below.
        int firstDay = ((d.dayOfWeek() - 1) - firstWeekDay - dayOfPeriod + 1) % 7;
        if (firstDay < 0)
            firstDay += 7;
        int week = (dayOfPeriod + firstDay - 1) / 7;
        // The week is counted only if enough of it lies in the year. In the example 7 - 4 = 3 days
        // are fewer than 4, so the week number stays 0.
        if (7 - firstDay >= minWeekDays)
            ++week;
        return week;
    };
    // Week 0 belongs to the year before, so 2016-01-01 is shown with 2015 in de_DE and with 2016
    // in en_US.
    auto weekYear = [&](const QDate& d) { return weekNumber(d, d.dayOfYear()) == 0 ? d.year() - 1 : d.year(); };
    auto label = [&](const Gb& g, const QString& startText) -> QString {
        const QDate d = QDate::fromString(startText, Qt::ISODate);
        if (!v80)
            return locale.toString(d, QStringLiteral("MMMM yyyy"));
        const QString year = QString::number(weekYear(d));
        if (g.interval == QLatin1String("day"))
            return locale.toString(d, QStringLiteral("dd MMM ")) + year;
        if (g.interval == QLatin1String("week")) {
            int week = weekNumber(d, d.dayOfYear());
            // Week 0 is shown as the last week of the previous year. Subtracting the day of the
            // year lands on 31 December: in de_DE 2016-01-01 leads to 2015-12-31, which is week
            // 53.
            if (week == 0) {
                const QDate lastOfPrevious = d.addDays(-d.dayOfYear());
                week = weekNumber(lastOfPrevious, lastOfPrevious.dayOfYear());
            }
            return QStringLiteral("W%1 %2").arg(week).arg(year);
        }
        if (g.interval == QLatin1String("quarter"))
            return QStringLiteral("Q%1 %2").arg((d.month() - 1) / 3 + 1).arg(year);
        if (g.interval == QLatin1String("year"))
            return year;
        return locale.toString(d, QStringLiteral("MMMM ")) + year;
    };

    QList<QPair<QJsonObject, QList<int>>> rows;
    for (const Group& gr : groups) {
        QJsonObject row;
        // Collects conditions that select the records of this group, so a client can open the
        // group by searching with them.
        QJsonArray gdomain;
        for (qsizetype i = 0; i < gbs.size(); ++i) {
            const Gb& g = gbs[i];
            const QJsonValue key = gr.keys.at(i);
            if (g.type == QLatin1String("many2one")) {
                const int rid = key.toInt();
                // The row uses the groupby text as its key, interval included, while the domain
                // has to use the bare field name.
                row.insert(g.spec, rid ? QJsonValue(QJsonArray{rid, displayName(g.relation, rid)}) : QJsonValue(false));
                gdomain.append(QJsonArray{g.field, QStringLiteral("="), rid ? QJsonValue(rid) : QJsonValue(false)});
            } else if ((g.type == QLatin1String("date") || g.type == QLatin1String("datetime")) && isSet(key)) {
                const QDate start = QDate::fromString(key.toString(), Qt::ISODate);
                row.insert(g.spec, label(g, key.toString()));
                const bool dt = g.type == QLatin1String("datetime");
                // converted groups: the local range in UTC, both ends with the
                // start's UTC offset (pytz localizes the start only)
                const int offset = tzConvert(g) ? tz.offsetFromUtc(QDateTime(start, QTime(0, 0), tz)) : 0;
                // Expresses a local midnight in UTC by subtracting the zone's offset. For April
                // 2015 in Europe/Brussels the offset is 7200 seconds, so the range starts at
                // 2015-03-31 22:00:00. Without a conversion the offset is 0.
                auto fmt = [&](const QDate& x) {
                    if (!dt)
                        return x.toString(Qt::ISODate);
                    QDateTime local(x, QTime(0, 0), QTimeZone::utc());
                    return local.addSecs(-offset).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                };
                // 8.0 uses a half-open range up to the start of the next interval. The older
                // versions name the last day of the month: April 2015 runs from >= 2015-04-01 to
                // <= 2015-04-30.
                if (v80) {
                    gdomain.append(QJsonArray{g.field, QStringLiteral(">="), fmt(start)});
                    gdomain.append(QJsonArray{g.field, QStringLiteral("<"), fmt(dateEnd(start, g.interval))});
                } else {
                    gdomain.append(QJsonArray{g.field, QStringLiteral(">="), start.toString(Qt::ISODate)});
                    gdomain.append(QJsonArray{g.field, QStringLiteral("<="), start.addMonths(1).addDays(-1).toString(Qt::ISODate)});
                }
            } else {
                // Also taken by dates that are unset: their key is False, and "= False" finds the
                // empty ones.
                row.insert(g.spec, key);
                gdomain.append(QJsonArray{g.field, QStringLiteral("="), key});
            }
        }
        // Terms at the top level are joined by AND, so the original domain can simply follow the
        // group's own conditions, even if it begins with an operator.
        for (const QJsonValue& t : domain)
            gdomain.append(t);
        if (!gbs.isEmpty())
            row.insert(QStringLiteral("__domain"), gdomain);
        else
            row.insert(QStringLiteral("__domain"), domain);
        // count key
        QString countKey;
        // A lazy 8.0 call counts under the first groupby text, for example partner_id_count; a
        // full grouping or a call without groupby uses __count. With group_by_no_leaf in the
        // context, the last level also uses __count.
        if (v80) {
            const bool noLeaf = lazy && groupbyList.size() < 2 && context.value(QStringLiteral("group_by_no_leaf")).toBool();
            countKey = (groupbyList.isEmpty() || !lazy || noLeaf) ? QStringLiteral("__count")
                                                                  : groupbyList.first() + QStringLiteral("_count");
        } else {
            const bool noLeaf = groupbyList.size() < 2 && context.value(QStringLiteral("group_by_no_leaf")).toBool();
            countKey = (noLeaf || groupbyList.isEmpty()) ? QStringLiteral("__count")
                                                         : groupbyList.first() + QStringLiteral("_count");
        }
        row.insert(countKey, int(gr.ids.size()));
        // __context
        if (v80) {
            // The levels not used yet are handed back for the client's next call. 8.0 leaves the
            // entry out when none remain, while the older versions send an empty list.
            if (groupbyList.size() > gbs.size()) {
                QJsonArray rest;
                for (const QString& g : groupbyList.mid(gbs.size()))
                    rest.append(g);
                row.insert(QStringLiteral("__context"), QJsonObject{{"group_by", rest}});
            }
        } else if (groupbyIsList && !gbs.isEmpty()) {
            QJsonArray rest;
            for (const QString& g : groupbyList.mid(1))
                rest.append(g);
            row.insert(QStringLiteral("__context"), QJsonObject{{"group_by", rest}});
        }
        for (const QString& f : aggregated)
            row.insert(f, aggregate(f, gr.ids));
        // 8.0 stock_account's stock.history overrides read_group: asked for
        // inventory_value, each group gets the sum of its lines' quantity
        // times the unit cost, the quant's for real-cost products, else the
        // product's cost (the fake keeps no cost history).
        if (modelName == QLatin1String("stock.history") && fields.contains(QStringLiteral("inventory_value"))) {
            double value = 0;
            for (int id : gr.ids) {
                const QJsonObject& line = m.records.at(id);
                // record() gives an empty object for an unknown product, which makes the price 0
                // instead of failing.
                const QJsonObject product = record(QStringLiteral("product.product"), idOf(line.value(QStringLiteral("product_id"))));
                const double price = product.value(QStringLiteral("cost_method")).toString() == QLatin1String("real")
                    ? line.value(QStringLiteral("price_unit_on_quant")).toDouble()
                    : product.value(QStringLiteral("standard_price")).toDouble();
                value += price * line.value(QStringLiteral("quantity")).toDouble();
            }
            row.insert(QStringLiteral("inventory_value"), value);
        }
        // The ids stay with the row because the ordering below needs a record from each group.
        rows.append({row, gr.ids});
    }

    // order of the groups
    if (v80) {
        QString order = orderby.isEmpty() ? used.join(QLatin1Char(',')) : orderby;
        QList<QPair<QString, bool>> terms;
        for (const QString& part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList w = part.simplified().split(QLatin1Char(' '));
            const QString f = w.value(0);
            // Only grouped fields and totals exist in a row, so other order terms are dropped. A
            // groupby with an interval has to be written in full, as in "date:week desc".
            if (used.contains(f) || aggregated.contains(f))
                terms.append({f, w.value(1).toLower() == QLatin1String("desc")});
        }
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            for (const auto& [f, desc] : terms) {
                QJsonValue x = a.first.value(f), y = b.first.value(f);
                // groups sort by their raw key (dates by start, many2one by name)
                const qsizetype gi = std::find_if(gbs.begin(), gbs.end(), [&](const Gb& g) { return g.spec == f; }) - gbs.begin();
                if (gi < gbs.size()) {
                    if (gbs[gi].type == QLatin1String("many2one")) {
                        x = x.isArray() ? x.toArray().at(1) : QJsonValue(QJsonValue::Null);
                        y = y.isArray() ? y.toArray().at(1) : QJsonValue(QJsonValue::Null);
                    } else if (gbs[gi].type == QLatin1String("date") || gbs[gi].type == QLatin1String("datetime")) {
                        // The key is worked out again from the group's first record, since the row
                        // keeps just the label. A group has at least one record here: the empty
                        // group exists only when there is no groupby.
                        x = keyOf(gbs[gi], m.records.at(a.second.first()));
                        y = keyOf(gbs[gi], m.records.at(b.second.first()));
                        if (!isSet(x))
                            x = QJsonValue(QJsonValue::Null);
                        if (!isSet(y))
                            y = QJsonValue(QJsonValue::Null);
                    }
                }
                // Null goes last in ascending order, but a boolean False is a real value and is
                // compared, since False is also the key of a boolean group.
                const bool xn = !isSet(x) && !x.isBool(), yn = !isSet(y) && !y.isBool();
                int c = (xn || yn) ? (xn == yn ? 0 : (xn ? 1 : -1)) : compareSet(x, y);
                if (desc)
                    c = -c;
                if (c)
                    return c < 0;
            }
            return false;
        });
    } else if (!gbs.isEmpty()) {
        // 6.1/7.0 order the groups by searching their first records with the order
        QList<int> reps;
        // Each group is represented by its lowest id. A record belongs to one group, so the id
        // leads back to exactly one row.
        QHash<int, qsizetype> byRep;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int rep = *std::min_element(rows[i].second.begin(), rows[i].second.end());
            reps << rep;
            byRep.insert(rep, i);
        }
        QList<int> sorted = reps;
        // Without an order the groups follow the grouped field itself, so links sort by name and
        // dates by the value of the representing record.
        sortIds(m, sorted, orderby.isEmpty() ? gbs.first().field : orderby);
        QList<QPair<QJsonObject, QList<int>>> next;
        for (int rep : sorted)
            next.append(rows[byRep.value(rep)]);
        rows = next;
    }

    QJsonArray out;
    // A negative offset counts as 0, and an offset past the last group gives an empty reply.
    qsizetype start = std::max(0, offset);
    for (qsizetype i = start; i < rows.size(); ++i) {
        if (limit >= 0 && out.size() >= limit)
            break;
        out.append(rows[i].first);
    }
    return out;
}

// --- views, actions, menus, ir.values -----------------------------------------

void FakeModelStore::addView(const FakeView& view)
{
    // A view is kept in up to three places: by id for view(), by its external name if it has one,
    // and as a record of ir.ui.view so that clients can search and read it. The record is written
    // only if that model exists at this time.
    m_views.insert(view.id, view);
    if (!view.xmlId.isEmpty())
        m_xmlIds.insert(view.xmlId, {QStringLiteral("ir.ui.view"), view.id});
    if (FakeModel* vm = model(QStringLiteral("ir.ui.view"))) {
        vm->records[view.id] = QJsonObject{{"id", view.id}, {"name", view.name}, {"model", view.model},
                                           {"type", view.type}, {"priority", view.priority},
                                           {"arch", view.arch}};
        vm->nextId = std::max(vm->nextId, view.id + 1);
    }
}

// The pointer refers to the store's own entry, so the caller does not own it; null means an
// unknown id.
const FakeView* FakeModelStore::view(int id) const
{
    auto it = m_views.constFind(id);
    return it == m_views.constEnd() ? nullptr : &it.value();
}

QList<FakeView> FakeModelStore::viewsOf(const QString& modelName, const QString& type) const
{
    QList<FakeView> out;
    for (const FakeView& v : m_views)
        if (v.model == modelName && v.type == type)
            out << v;
    // The lowest priority number comes first and ties go by id, so the result does not depend on
    // the order in which views were added.
    std::sort(out.begin(), out.end(), [](const FakeView& a, const FakeView& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.id < b.id;
    });
    return out;
}

void FakeModelStore::setXmlId(const QString& xml, const QString& modelName, int id)
{
    m_xmlIds.insert(xml, {modelName, id});
}

// An unknown name gives an empty model and the id 0, which no stored record has.
QPair<QString, int> FakeModelStore::xmlId(const QString& xml) const
{
    return m_xmlIds.value(xml, {QString(), 0});
}

static const QStringList kActionModels = {
    QStringLiteral("ir.actions.act_window"), QStringLiteral("ir.actions.report.xml"),
    QStringLiteral("ir.actions.act_url"), QStringLiteral("ir.actions.server"),
    QStringLiteral("ir.actions.client"), QStringLiteral("ir.actions.act_window_close")};

int FakeModelStore::addAction(const QJsonObject& actionIn)
{
    // Has to come first: the code below dereferences the ir.actions.actions model without a check.
    ensureBuiltinModels();
    QJsonObject a = actionIn;
    QString type = a.value(QStringLiteral("type")).toString();
    if (type.isEmpty())
        type = QStringLiteral("ir.actions.act_window");
    a.insert(QStringLiteral("type"), type);
    if (type == QLatin1String("ir.actions.act_window")) {
        // Fills in what the caller left out and never replaces a given value, not even a False.
        auto def = [&](const char* key, const QJsonValue& v) {
            if (!a.contains(QLatin1String(key)))
                a.insert(QLatin1String(key), v);
        };
        def("view_type", QStringLiteral("form"));
        def("view_mode", QStringLiteral("tree,form"));
        def("view_id", false);
        def("search_view_id", false);
        def("domain", false);
        def("context", QStringLiteral("{}"));
        def("target", QStringLiteral("current"));
        def("limit", 80);
        def("res_id", 0);
        def("src_model", false);
        def("auto_search", true);
        def("multi", false);
        def("usage", false);
        def("help", false);
        def("view_ids", QJsonArray());
    } else if (type == QLatin1String("ir.actions.report.xml")) {
        if (!a.contains(QStringLiteral("multi")))
            a.insert(QStringLiteral("multi"), false);
        if (!a.contains(QStringLiteral("report_type")))
            a.insert(QStringLiteral("report_type"), QStringLiteral("pdf"));
        if (!a.contains(QStringLiteral("attachment")))
            a.insert(QStringLiteral("attachment"), false);
    }
    // The record goes to the model named by its type; an unlisted type is filed under
    // ir.actions.act_window.
    const QString modelName = kActionModels.contains(type) ? type : QStringLiteral("ir.actions.act_window");
    FakeModel* am = model(modelName);
    if (!am)
        am = &addModel(modelName);
    int id = a.value(QStringLiteral("id")).toInt();
    // Ids are drawn from this shared model for all kinds of action. An id therefore identifies an
    // action without its type, which action() relies on.
    FakeModel& base = *model(QStringLiteral("ir.actions.actions"));
    if (id <= 0)
        id = base.nextId;
    a.insert(QStringLiteral("id"), id);
    // take() removes the external name from the values, so it ends up in the lookup table and not
    // in the record.
    const QString xml = a.take(QStringLiteral("xml_id")).toString();
    if (!xml.isEmpty())
        m_xmlIds.insert(xml, {modelName, id});
    am->records[id] = a;
    am->nextId = std::max(am->nextId, id + 1);
    // The shared entry holds the type, by which action() finds the model with the full record. A
    // help value that is not a text becomes False.
    base.records[id] = QJsonObject{{"id", id}, {"name", a.value(QStringLiteral("name"))},
                                   {"type", type}, {"help", a.value(QStringLiteral("help")).isString() ? a.value(QStringLiteral("help")) : QJsonValue(false)}};
    base.nextId = std::max(base.nextId, id + 1);
    return id;
}

QJsonObject FakeModelStore::action(int id, const QJsonObject& context) const
{
    Q_UNUSED(context);
    const FakeModel* base = model(QStringLiteral("ir.actions.actions"));
    if (!base || !base->records.count(id))
        return {};
    // The lookup has two steps: the shared model gives the type, and the type names the model that
    // holds the whole action. If either part is missing the result is empty.
    const QString type = base->records.at(id).value(QStringLiteral("type")).toString();
    const FakeModel* am = model(type);
    if (!am || !am->records.count(id))
        return {};
    QJsonObject a = am->records.at(id);
    if (type == QLatin1String("ir.actions.act_window")) {
        // Replaces a stored view id with [id, name], or with False if there is no such view, and
        // returns the view. It works on a copy, so the stored action keeps the bare id.
        auto m2o = [&](const char* key) {
            const int vid = idOf(a.value(QLatin1String(key)));
            const FakeView* v = vid ? view(vid) : nullptr;
            a.insert(QLatin1String(key), v ? QJsonValue(QJsonArray{vid, v->name}) : QJsonValue(false));
            return v;
        };
        const FakeView* mainView = m2o("view_id");
        m2o("search_view_id");
        if (!a.contains(QStringLiteral("views"))) {
            // ir.actions.act_window's views: the view_id's mode first, then the other modes
            QJsonArray views;
            QStringList modes;
            for (const QString& mode : a.value(QStringLiteral("view_mode")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                modes << mode.trimmed();
            // With view_mode "tree,form" and view 7 being a form, the result is [[7, "form"],
            // [false, "tree"]]. The mode is removed first so that it is not listed twice; a view
            // whose type is not among the modes is not listed. False leaves the choice of view to
            // the client.
            if (mainView && modes.contains(mainView->type)) {
                modes.removeOne(mainView->type);
                views.append(QJsonArray{mainView->id, mainView->type});
            }
            for (const QString& mode : modes)
                views.append(QJsonArray{false, mode});
            a.insert(QStringLiteral("views"), views);
        }
    }
    return a;
}

QJsonArray FakeModelStore::irValuesActions(const QString& key2, const QString& modelName, int resId) const
{
    QJsonArray out;
    const FakeModel* iv = model(QStringLiteral("ir.values"));
    if (!iv)
        return out;
    for (const auto& [id, rec] : iv->records) {
        // A record without a key counts as an action; other kinds, such as stored defaults, are
        // passed over.
        if (rec.value(QStringLiteral("key")).toString(QStringLiteral("action")) != QLatin1String("action"))
            continue;
        if (rec.value(QStringLiteral("key2")).toString() != key2 || rec.value(QStringLiteral("model")).toString() != modelName)
            continue;
        // A binding without a record id applies to all records of the model, and one with an id
        // applies to that record alone.
        const int rid = rec.value(QStringLiteral("res_id")).toInt();
        if (rid && rid != resId)
            continue;
        const QString value = rec.value(QStringLiteral("value")).toString();
        // The value has the form "ir.actions.act_window,12". Only the number is used, because
        // action() finds the type by itself.
        const int aid = value.section(QLatin1Char(','), 1).toInt();
        QJsonObject a = action(aid);
        // A binding to an action that cannot be found is left out of the list.
        if (a.isEmpty())
            continue;
        // The binding's own name is shown if it has one, otherwise the action's.
        out.append(QJsonArray{id, rec.value(QStringLiteral("name")).toString(a.value(QStringLiteral("name")).toString()), a});
    }
    return out;
}

// Adds the system models that are not there yet and leaves existing ones as they are, so it can be
// called repeatedly and a test can define its own version first.
void FakeModelStore::ensureBuiltinModels()
{
    auto field = [](const char* type, const char* string, const char* relation = nullptr) {
        QJsonObject d{{"type", type}, {"string", string}};
        if (relation)
            d.insert(QStringLiteral("relation"), QLatin1String(relation));
        return d;
    };
    if (!hasModel(QStringLiteral("ir.actions.actions"))) {
        FakeModel& m = addModel(QStringLiteral("ir.actions.actions"), QStringLiteral("Actions"));
        m.fields = QJsonObject{{"name", field("char", "Name")}, {"type", field("char", "Action Type")},
                               {"help", field("text", "Action description")}};
    }
    for (const QString& name : kActionModels) {
        if (hasModel(name))
            continue;
        FakeModel& m = addModel(name);
        // Actions carry many more keys than the few declared here. Loose records let applyValues()
        // store them and read() return them.
        m.looseRecords = true;
        m.fields = QJsonObject{{"name", field("char", "Action Name")}, {"type", field("char", "Action Type")},
                               {"help", field("text", "Action description")}};
        if (name == QLatin1String("ir.actions.act_window")) {
            m.fields.insert(QStringLiteral("res_model"), field("char", "Destination Model"));
            m.fields.insert(QStringLiteral("view_mode"), field("char", "View Mode"));
            m.fields.insert(QStringLiteral("domain"), field("char", "Domain Value"));
            m.fields.insert(QStringLiteral("context"), field("char", "Context Value"));
        } else if (name == QLatin1String("ir.actions.report.xml")) {
            m.fields.insert(QStringLiteral("model"), field("char", "Object"));
            m.fields.insert(QStringLiteral("report_name"), field("char", "Service Name"));
            m.fields.insert(QStringLiteral("report_type"), field("char", "Report Type"));
        }
    }
    if (!hasModel(QStringLiteral("ir.ui.menu"))) {
        FakeModel& m = addModel(QStringLiteral("ir.ui.menu"), QStringLiteral("ir.ui.menu"));
        m.order = QStringLiteral("sequence,id");
        // child_id is the inverse of parent_id, so placing a menu under another takes nothing but
        // its parent_id, and the child list follows by itself.
        m.fields = QJsonObject{{"name", field("char", "Menu")},
                               {"parent_id", field("many2one", "Parent Menu", "ir.ui.menu")},
                               {"child_id", QJsonObject{{"type", "one2many"}, {"string", "Child IDs"},
                                                        {"relation", "ir.ui.menu"}, {"relation_field", "parent_id"}}},
                               {"sequence", field("integer", "Sequence")},
                               {"action", QJsonObject{{"type", "reference"}, {"string", "Action"}}},
                               {"icon", field("char", "Icon")},
                               {"web_icon", field("char", "Web Icon File")},
                               {"web_icon_hover", field("char", "Web Icon File (hover)")},
                               {"web_icon_data", field("binary", "Web Icon Image")},
                               {"web_icon_hover_data", field("binary", "Web Icon Image (hover)")},
                               {"module", field("char", "Module")},
                               {"complete_name", field("char", "Full Path")}};
        // Defaults apply in create(); a menu stored with putRecord() gets no sequence unless it is
        // given one.
        m.defaults = QJsonObject{{"sequence", 10}};
    }
    if (!hasModel(QStringLiteral("ir.values"))) {
        FakeModel& m = addModel(QStringLiteral("ir.values"), QStringLiteral("ir.values"));
        m.fields = QJsonObject{{"name", field("char", "Name")}, {"key", field("char", "Type")},
                               {"key2", field("char", "Qualifier")}, {"model", field("char", "Model Name")},
                               {"res_id", field("integer", "Record ID")}, {"value", field("text", "Default value or action reference")}};
    }
    if (!hasModel(QStringLiteral("ir.ui.view"))) {
        FakeModel& m = addModel(QStringLiteral("ir.ui.view"), QStringLiteral("ir.ui.view"));
        m.order = QStringLiteral("priority,name");
        m.fields = QJsonObject{{"name", field("char", "View Name")}, {"model", field("char", "Object")},
                               {"type", field("char", "View Type")}, {"priority", field("integer", "Sequence")},
                               {"arch", field("text", "View Architecture")}};
    }
    if (!hasModel(QStringLiteral("ir.attachment"))) {
        FakeModel& m = addModel(QStringLiteral("ir.attachment"), QStringLiteral("ir.attachment"));
        m.fields = QJsonObject{{"name", field("char", "Attachment Name")},
                               {"datas", field("binary", "File Content")},
                               {"datas_fname", field("char", "File Name")},
                               {"description", field("text", "Description")},
                               {"res_model", field("char", "Resource Model")},
                               {"res_id", field("integer", "Resource ID")},
                               {"res_name", field("char", "Resource Name")},
                               {"type", QJsonObject{{"type", "selection"}, {"string", "Type"},
                                                    {"selection", QJsonArray{QJsonArray{"url", "URL"}, QJsonArray{"binary", "Binary"}}}}},
                               {"url", field("char", "Url")},
                               {"mimetype", field("char", "Mime Type")},
                               {"file_size", field("integer", "File Size")}};
        m.defaults = QJsonObject{{"type", "binary"}};
    }
    if (!hasModel(QStringLiteral("ir.model")))
        addModel(QStringLiteral("ir.model"), QStringLiteral("Models"));
    // ir.model: one record per model
    FakeModel& irModel = *model(QStringLiteral("ir.model"));
    if (irModel.fields.isEmpty())
        irModel.fields = QJsonObject{{"name", field("char", "Model Description")}, {"model", field("char", "Model")}};
    // Models already described are left out, so a repeated call adds no second record for them.
    QSet<QString> known;
    for (const auto& [id, rec] : irModel.records)
        known.insert(rec.value(QStringLiteral("model")).toString());
    // Runs last so that the system models added above, ir.model included, get their record too. A
    // model added later gets one at the next call. The loop adds records to ir.model but no entry
    // to m_models, which is being walked.
    for (auto it = m_models.begin(); it != m_models.end(); ++it) {
        if (known.contains(it.key()))
            continue;
        const int id = irModel.nextId++;
        irModel.records[id] = QJsonObject{{"id", id}, {"model", it.key()}, {"name", it.value().description}};
    }
}
