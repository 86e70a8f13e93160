/*
 * Evaluates search domains against a record on the client and gathers the invisible, readonly and
 * required modifiers of a view element. evaluate walks a domain and hands its terms to
 * evaluateTerm, which finds the field's value and passes it to holds, or to holdsForList when it
 * is a list of ids. Comparisons go through normalized, so a many2one pair can be matched by its
 * id. modifiersOf yields flags or domains, which evaluateModifier turns into yes or no for a given
 * record.
 */
#include "odoo/models/OdooDomain.h"

#include "PyLiteral.h"
#include "platform/JsonValue.h"

#include <QJsonDocument>

#include <QList>
#include <QRegularExpression>
#include <optional>

namespace {

// Undefined, null and false all count as empty, since a field without a value may be given as
// false. The number 0 and the empty string are values.
bool isEmptyValue(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isBool() && !value.toBool());
}

// A many2one pair as a read gives it: [id, display name].
bool isPair(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return array.size() == 2 && array.at(0).isDouble() && array.at(1).isString();
}

// A value as a term compares it: a pair by its id, an empty value as false.
QJsonValue normalized(const QJsonValue& value)
{
    if (isEmptyValue(value))
        return false;
    if (isPair(value))
        return value.toArray().at(0);
    return value;
}

// Values are equal only within one JSON type after normalizing. The pair [7, "Ann"] equals 7, and
// null equals false, but 0 does not equal false and 7 does not equal "7".
bool sameValue(const QJsonValue& left, const QJsonValue& right)
{
    const QJsonValue a = normalized(left);
    const QJsonValue b = normalized(right);
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    if (a.isString() && b.isString())
        return a.toString() == b.toString();
    if (a.isBool() && b.isBool())
        return a.toBool() == b.toBool();
    if (a.isArray() && b.isArray())
        return a.toArray() == b.toArray();
    if (a.isObject() && b.isObject())
        return a.toObject() == b.toObject();
    return false;
}

// -1, 0 or 1; nothing when the two do not compare (an empty value, or a
// number against a text that holds no number).
std::optional<int> order(const QJsonValue& left, const QJsonValue& right)
{
    const QJsonValue a = normalized(left);
    const QJsonValue b = normalized(right);
    if (isEmptyValue(a) || isEmptyValue(b))
        return std::nullopt;
    auto sign = [](double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); };
    // Two texts compare by character code, case-sensitively, even when both hold digits: "10"
    // comes before "9". As soon as one side is a number, both are compared as numbers.
    if (a.isString() && b.isString())
        return sign(QString::compare(a.toString(), b.toString()));
    const bool numeric = (a.isDouble() || a.isString() || a.isBool()) && (b.isDouble() || b.isString() || b.isBool());
    if (!numeric)
        return std::nullopt;
    const double x = jsonv::toNumber(a);
    const double y = jsonv::toNumber(b);
    // NaN is the only number that differs from itself. It has to be caught here, because sign
    // would turn it into 0 and report the two as equal.
    if (x != x || y != y) // NaN
        return std::nullopt;
    return sign(x - y);
}

// Lets "in" accept a single value as its right side. A pair stays whole as one entry, so that it
// is matched by its id and its display name is not taken for a second entry.
QJsonArray asList(const QJsonValue& value)
{
    if (value.isArray() && !isPair(value))
        return value.toArray();
    return QJsonArray{value};
}

bool inList(const QJsonValue& value, const QJsonArray& list)
{
    for (const QJsonValue& entry : list) {
        if (sameValue(value, entry))
            return true;
    }
    return false;
}

enum class Op {
    Eq, Ne, Lt, Gt, Le, Ge, In, NotIn, Like, ILike, NotLike, NotILike, EqLike, EqILike, Unknown
};

// Case and outer spaces do not matter: " NOT IN " gives NotIn. A text not listed here gives
// Unknown, for which holds returns false.
Op opOf(const QString& text)
{
    const QString op = text.trimmed().toLower();
    if (op == QLatin1String("=") || op == QLatin1String("=="))
        return Op::Eq;
    if (op == QLatin1String("!=") || op == QLatin1String("<>"))
        return Op::Ne;
    if (op == QLatin1String("<"))
        return Op::Lt;
    if (op == QLatin1String(">"))
        return Op::Gt;
    if (op == QLatin1String("<="))
        return Op::Le;
    if (op == QLatin1String(">="))
        return Op::Ge;
    if (op == QLatin1String("in"))
        return Op::In;
    if (op == QLatin1String("not in"))
        return Op::NotIn;
    if (op == QLatin1String("like"))
        return Op::Like;
    if (op == QLatin1String("ilike"))
        return Op::ILike;
    if (op == QLatin1String("not like"))
        return Op::NotLike;
    if (op == QLatin1String("not ilike"))
        return Op::NotILike;
    if (op == QLatin1String("=like"))
        return Op::EqLike;
    if (op == QLatin1String("=ilike"))
        return Op::EqILike;
    return Op::Unknown;
}

// The term on one scalar value (not a list of ids).
bool holds(const QJsonValue& value, Op op, const QJsonValue& right)
{
    switch (op) {
    case Op::Eq:
        return sameValue(value, right);
    case Op::Ne:
        return !sameValue(value, right);
    // For the four order comparisons, values that do not compare make the term false. An empty
    // field is therefore neither below nor above 5, and "<" is not simply the opposite of ">=".
    case Op::Lt: {
        const auto o = order(value, right);
        return o && *o < 0;
    }
    case Op::Gt: {
        const auto o = order(value, right);
        return o && *o > 0;
    }
    case Op::Le: {
        const auto o = order(value, right);
        return o && *o <= 0;
    }
    case Op::Ge: {
        const auto o = order(value, right);
        return o && *o >= 0;
    }
    case Op::In:
        return inList(value, asList(right));
    case Op::NotIn:
        return !inList(value, asList(right));
    case Op::Like:
    case Op::ILike:
    case Op::NotLike:
    case Op::NotILike:
    case Op::EqLike:
    case Op::EqILike: {
        // An empty right side becomes an empty pattern instead of a text such as "false".
        const QString pattern = isEmptyValue(right) ? QString() : jsonv::toText(right);
        const bool contains = op != Op::EqLike && op != Op::EqILike;
        const bool negated = op == Op::NotLike || op == Op::NotILike;
        if (contains && pattern.isEmpty() && !negated)
            return true; // the server adds "OR IS NULL" for an empty pattern
        const QJsonValue v = normalized(value);
        if (isEmptyValue(v))
            return false; // NULL LIKE x and NULL NOT LIKE x are both unknown
        const Qt::CaseSensitivity cs =
            (op == Op::ILike || op == Op::NotILike || op == Op::EqILike) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // The like forms search anywhere in the text, so "ab" becomes "%ab%". The "=like" forms
        // use the pattern as given and have to cover the whole text.
        const QString full = contains ? QLatin1Char('%') + pattern + QLatin1Char('%') : pattern;
        const bool match = OdooDomain::likeMatch(jsonv::toText(v), full, cs);
        return negated ? !match : match;
    }
    case Op::Unknown:
        return false;
    }
    return false;
}

// The term on a list of ids.
bool holdsForList(const QJsonArray& ids, Op op, const QJsonValue& right)
{
    // Against an empty value the question is whether the list has entries: "=" false holds for []
    // and "!=" false for [4]. This has to come before the loop, which could never find a match in
    // an empty list.
    if (isEmptyValue(right) && (op == Op::Eq || op == Op::Ne))
        return op == Op::Eq ? ids.isEmpty() : !ids.isEmpty();
    // A negative operator is the opposite of its positive form over the whole list. For [1, 2] the
    // term "!=" 1 is false because 1 is present; testing the ids one by one would make it true
    // because of the 2.
    switch (op) {
    case Op::Ne:
        return !holdsForList(ids, Op::Eq, right);
    case Op::NotIn:
        return !holdsForList(ids, Op::In, right);
    case Op::NotLike:
        return !holdsForList(ids, Op::Like, right);
    case Op::NotILike:
        return !holdsForList(ids, Op::ILike, right);
    default:
        break;
    }
    // A positive term holds as soon as one id meets it, so it is false for an empty list.
    for (const QJsonValue& id : ids) {
        if (holds(id, op, right))
            return true;
    }
    return false;
}

bool isOperator(const QJsonValue& entry, QString* op)
{
    if (!entry.isString())
        return false;
    const QString text = entry.toString();
    if (text == QLatin1String("&") || text == QLatin1String("|") || text == QLatin1String("!")) {
        *op = text;
        return true;
    }
    return false;
}

} // namespace

bool OdooDomain::evaluateTerm(const QJsonArray& term, const QJsonObject& record)
{
    // A malformed term counts as true and so does not restrict the result in a plain "and" list.
    // An unknown operator differs: its term is false.
    if (term.size() != 3 || !term.at(1).isString())
        return true;
    const QJsonValue left = term.at(0);
    const Op op = opOf(term.at(1).toString());
    const QJsonValue right = term.at(2);
    // A text on the left names a field; anything else is compared as a literal, so [1, "=", 1]
    // holds. A field the record lacks comes out undefined and counts as empty.
    const QJsonValue value = left.isString() ? record.value(left.toString()) : left;
    if (value.isArray() && !isPair(value))
        return holdsForList(value.toArray(), op, right);
    return holds(value, op, right);
}

bool OdooDomain::evaluate(const QJsonArray& domain, const QJsonObject& record)
{
    // Prefix notation read from the right: operands pile up on a stack and
    // each operator takes its operands from the top.
    QList<bool> stack;
    // An operand missing from the domain counts as true, so a short domain never takes from an
    // empty stack.
    auto pop = [&stack] { return stack.isEmpty() ? true : stack.takeLast(); };
    for (qsizetype i = domain.size() - 1; i >= 0; --i) {
        const QJsonValue entry = domain.at(i);
        QString op;
        if (isOperator(entry, &op)) {
            if (op == QLatin1String("!")) {
                stack.append(!pop());
            } else {
                // Both operands are taken before they are combined. Calling pop inside the
                // condition would let short-circuiting leave the second one on the stack, to be
                // counted again at the end.
                const bool first = pop();
                const bool second = pop();
                stack.append(op == QLatin1String("&") ? (first && second) : (first || second));
            }
        } else if (entry.isArray()) {
            stack.append(evaluateTerm(entry.toArray(), record));
        } else {
            stack.append(true);
        }
    }
    // Terms not joined by an operator are combined with "and". For ["|", A, B, C] the walk pushes
    // C, B and A, the "|" takes A and B, and the result is (A or B) and C. An empty domain leaves
    // nothing here and is true.
    for (bool value : stack) {
        if (!value)
            return false;
    }
    return true;
}

// An array is evaluated as a domain, even an empty one, which gives true. Other values count by
// their truthiness and ignore the record.
bool OdooDomain::evaluateModifier(const QJsonValue& modifier, const QJsonObject& record)
{
    if (modifier.isArray())
        return evaluate(modifier.toArray(), record);
    return jsonv::truthy(modifier);
}

bool OdooDomain::isDomain(const QJsonValue& modifier)
{
    return modifier.isArray();
}

// Translates an SQL LIKE pattern into a regular expression: "%" becomes ".*", "_" becomes "." and
// the rest is escaped. "a%_b" turns into "\A(?:a.*.b)\z", which matches "axxb" but not "ab".
bool OdooDomain::likeMatch(const QString& text, const QString& pattern, Qt::CaseSensitivity cs)
{
    QString regex;
    regex.reserve(pattern.size() * 2 + 4);
    regex += QLatin1String("\\A(?:");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A backslash makes the next character literal, and the increment skips that character. A
        // backslash at the very end has nothing to escape and is matched as itself.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            regex += QRegularExpression::escape(QString(pattern.at(++i)));
        } else if (c == QLatin1Char('%')) {
            regex += QLatin1String(".*");
        } else if (c == QLatin1Char('_')) {
            regex += QLatin1Char('.');
        } else {
            regex += QRegularExpression::escape(QString(c));
        }
    }
    // "\z" is the true end of the text, whereas "$" would also match before a final line break.
    // DotMatchesEverythingOption lets "%" and "_" match line breaks too.
    regex += QLatin1String(")\\z");
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(regex, options).match(text).hasMatch();
}

namespace {

const QString kInvisible = QStringLiteral("invisible");
const QString kReadonly = QStringLiteral("readonly");
const QString kRequired = QStringLiteral("required");

// Copies just the three known keys, so whatever else the source holds never reaches the result. A
// key that is absent stays absent instead of becoming false.
QJsonObject onlyModifierKeys(const QJsonObject& record)
{
    QJsonObject modifiers;
    for (const QString& key : {kInvisible, kReadonly, kRequired}) {
        if (record.contains(key))
            modifiers.insert(key, record.value(key));
    }
    return modifiers;
}

// An attribute holding a record: the record itself, or its text.
QJsonObject recordOf(const QJsonValue& value, bool json)
{
    if (value.isObject())
        return value.toObject();
    if (!value.isString())
        return QJsonObject();
    // Text that is not a JSON object falls through to the Python literal parser, so a modifiers
    // text in Python notation can still be read.
    if (json) {
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return PyLiteral::parse(value.toString()).toObject();
}

} // namespace

// A "modifiers" attribute is final: when present, attrs, states and the single flags are ignored.
// Otherwise the three sources are applied in that order, and the later steps build on what the
// earlier ones left.
QJsonObject OdooDomain::modifiersOf(const QJsonObject& attrs)
{
    if (attrs.contains(QStringLiteral("modifiers")))
        return onlyModifierKeys(recordOf(attrs.value(QStringLiteral("modifiers")), true));

    QJsonObject modifiers = onlyModifierKeys(recordOf(attrs.value(QStringLiteral("attrs")), false));

    const QJsonValue states = attrs.value(QStringLiteral("states"));
    // "draft, open" becomes the term ["state", "not in", ["draft", "open"]], which hides the
    // element in other states. It is appended to a domain from attrs, so both conditions must hold
    // to hide it; an invisible value that is not a domain is replaced.
    if (states.isString() && !states.toString().trimmed().isEmpty()) {
        QJsonArray list;
        for (const QString& state : states.toString().split(QLatin1Char(',')))
            list.append(state.trimmed());
        const QJsonArray term{QStringLiteral("state"), QStringLiteral("not in"), list};
        QJsonArray invisible = modifiers.value(kInvisible).isArray() ? modifiers.value(kInvisible).toArray() : QJsonArray();
        invisible.append(term);
        modifiers.insert(kInvisible, invisible);
    }

    for (const QString& key : {kInvisible, kReadonly, kRequired}) {
        const QJsonValue text = attrs.value(key);
        if (text.isUndefined())
            continue;
        bool flag = false;
        if (text.isString()) {
            // An attribute that is present but blank says nothing and must not add a false flag.
            if (text.toString().trimmed().isEmpty())
                continue;
            flag = jsonv::truthy(PyLiteral::parse(text.toString()));
        } else {
            flag = jsonv::truthy(text);
        }
        // A true flag overrides a domain because it holds for every record. A false one leaves a
        // domain from attrs or states in place and is stored only where there is none.
        if (flag || !modifiers.value(key).isArray())
            modifiers.insert(key, flag);
    }
    return modifiers;
}
