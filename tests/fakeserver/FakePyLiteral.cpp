/*
 * Parses Python expression text and computes its value as JSON, and turns JSON values back into
 * Python text. Literal mode and evaluation mode share one recursive-descent parser; the difference
 * is whether a table of names is supplied, and constructs that need evaluation check for it. There
 * is no syntax tree: each parse method consumes its part of the text and returns the finished
 * value, so the nesting of the calls, from the conditional down to the atom, is the operator
 * precedence. Errors travel as exceptions from wherever they occur up to one catch, which turns
 * them into a flag and a message for the caller.
 */
#include "FakePyLiteral.h"

#include <QDateTime>
#include <QJsonArray>
#include <cmath>
#include <optional>

namespace {

// Thrown by the parser and its helpers and caught in run(), so it does not leave this file. The
// message starts with the Python exception name, such as "KeyError: ...", and is handed to the
// caller as it stands.
struct PyError
{
    QString message;
};

// Python's rule for conditions: None, False, 0, "" and empty lists or dicts count as false.
// Undefined counts as false too; attribute access on a dict yields it for a missing key.
bool truthy(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return false;
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: return v.toDouble() != 0.0;
    case QJsonValue::String: return !v.toString().isEmpty();
    case QJsonValue::Array: return !v.toArray().isEmpty();
    case QJsonValue::Object: return !v.toObject().isEmpty();
    }
    return false;
}

// Converts an operand for arithmetic. Booleans count as 1 and 0 as in Python, so True + True gives
// 2; strings, lists, dicts and None raise a TypeError instead of turning into 0.
double number(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isDouble())
        return v.toDouble();
    throw PyError{QStringLiteral("TypeError: unsupported operand type")};
}

// Three-way ordering for <, >, <= and >=: negative, zero or positive. Mixed types throw, unlike
// equal(), which just answers false for them.
int compare(const QJsonValue& a, const QJsonValue& b)
{
    if ((a.isDouble() || a.isBool()) && (b.isDouble() || b.isBool())) {
        const double x = number(a), y = number(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isString() && b.isString())
        return QString::compare(a.toString(), b.toString());
    // Lists compare by their first differing element, and if one is a prefix of the other the
    // shorter is smaller: [1, 2] < [1, 2, 0], but [1, 3] > [1, 2, 0].
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
            if (int c = compare(x[i], y[i]))
                return c;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    }
    if (a.isNull() && b.isNull())
        return 0;
    throw PyError{QStringLiteral("TypeError: unorderable types")};
}

// Equality for ==, !=, is, is not and membership in a list. Numbers and booleans go through
// number() first because QJsonValue treats true and 1 as different types, while Python has True ==
// 1.
bool equal(const QJsonValue& a, const QJsonValue& b)
{
    if ((a.isDouble() || a.isBool()) && (b.isDouble() || b.isBool()))
        return number(a) == number(b);
    return a == b;
}

// Works through the text once from left to right, computing as it reads. An instance is meant for
// one parseAll() call, since the position is not reset.
class Parser
{
public:
    Parser(const QString& text, const QJsonObject* names) : s(text), names(names) {}

    // Entry point: parses one expression or a bare tuple and insists that nothing is left over.
    // Blank text is an error, not None, and "1 2" fails at position 2 because the second number
    // belongs to no expression.
    QJsonValue parseAll()
    {
        skipWs();
        if (pos >= s.size())
            throw PyError{QStringLiteral("SyntaxError: unexpected EOF while parsing")};
        QJsonValue v = parseExprList();
        skipWs();
        if (pos < s.size())
            throw PyError{QStringLiteral("SyntaxError: invalid syntax at %1").arg(pos)};
        return v;
    }

private:
    // A reference, not a copy: the text must outlive the parser. run() ensures this by keeping the
    // parser local to the call.
    const QString& s;
    // Null selects literal mode. Code that dereferences it must call requireEval() first.
    const QJsonObject* names;
    // Index of the next unread character. The token helpers skip white space before they test, so
    // it may move forward even when they report no match.
    qsizetype pos = 0;

    // A backslash is skipped like a space, so an expression continued over several lines parses as
    // one.
    void skipWs()
    {
        while (pos < s.size() && (s[pos].isSpace() || s[pos] == QLatin1Char('\\'))) {
            ++pos;
        }
    }
    // Tests for a token by prefix alone, so "<" also matches the start of "<=". Callers have to
    // try the longer operators first.
    bool peek(QStringView tok)
    {
        skipWs();
        return QStringView(s).mid(pos).startsWith(tok);
    }
    // Like peek(), but the word must not run on into a longer identifier: "or" matches in "a or b"
    // and not at the start of "order".
    bool peekWord(QStringView word)
    {
        skipWs();
        if (!QStringView(s).mid(pos).startsWith(word))
            return false;
        const qsizetype end = pos + word.size();
        return end >= s.size() || !(s[end].isLetterOrNumber() || s[end] == QLatin1Char('_'));
    }
    bool accept(QStringView tok)
    {
        if (!peek(tok))
            return false;
        pos += tok.size();
        return true;
    }
    bool acceptWord(QStringView word)
    {
        if (!peekWord(word))
            return false;
        pos += word.size();
        return true;
    }
    void expect(QStringView tok)
    {
        if (!accept(tok))
            throw PyError{QStringLiteral("SyntaxError: expected '%1' at %2").arg(tok.toString()).arg(pos)};
    }
    // Guards what literal mode rejects, including names, comparisons, boolean operators and
    // subscripts. Sums and signs do not call it, so "-1" and "1 + 2" are accepted in both modes.
    void requireEval(const QString& what)
    {
        if (!names)
            throw PyError{QStringLiteral("ValueError: malformed string (%1)").arg(what)};
    }

    // a, b, c at top level makes a tuple
    QJsonValue parseExprList()
    {
        QJsonValue first = parseExpr();
        if (!peek(u","))
            return first;
        QJsonArray items{first};
        while (accept(u",")) {
            skipWs();
            // Allows a trailing comma: "1," stops here and yields the one-element list [1].
            if (pos >= s.size() || peek(u")"))
                break;
            items.append(parseExpr());
        }
        return items;
    }

    // Handles "v if cond else other". As values are computed during parsing, both branches are
    // evaluated and the condition merely picks one, so an undefined name in the branch not taken
    // still raises an error. The else part recurses into parseExpr(), which makes chained
    // conditionals group to the right.
    QJsonValue parseExpr()
    {
        QJsonValue v = parseOr();
        if (peekWord(u"if")) {
            requireEval(QStringLiteral("if"));
            acceptWord(u"if");
            QJsonValue cond = parseOr();
            if (!acceptWord(u"else"))
                throw PyError{QStringLiteral("SyntaxError: expected else")};
            QJsonValue other = parseExpr();
            return truthy(cond) ? v : other;
        }
        return v;
    }
    // Yields an operand rather than a boolean, as Python does: "0 or 5" gives 5. The right side
    // has to be parsed to move past it, so it is evaluated even when the left side already decides
    // the result.
    QJsonValue parseOr()
    {
        QJsonValue v = parseAnd();
        while (peekWord(u"or")) {
            requireEval(QStringLiteral("or"));
            acceptWord(u"or");
            QJsonValue r = parseAnd();
            if (!truthy(v))
                v = r;
        }
        return v;
    }
    // Counterpart of parseOr(): a false left operand is kept, otherwise the right one is taken, so
    // "0 and 5" gives 0 and "2 and 5" gives 5. Being called from parseOr(), it binds tighter than
    // "or".
    QJsonValue parseAnd()
    {
        QJsonValue v = parseNot();
        while (peekWord(u"and")) {
            requireEval(QStringLiteral("and"));
            acceptWord(u"and");
            QJsonValue r = parseNot();
            if (truthy(v))
                v = r;
        }
        return v;
    }
    // Sits below "and" and above the comparisons, so "not a == b" negates the whole comparison.
    // Recursion covers "not not x".
    QJsonValue parseNot()
    {
        if (peekWord(u"not")) {
            requireEval(QStringLiteral("not"));
            acceptWord(u"not");
            return !truthy(parseNot());
        }
        return parseComparison();
    }
    QJsonValue parseComparison()
    {
        QJsonValue left = parseSum();
        for (;;) {
            QString op;
            if (accept(u"==")) op = QStringLiteral("==");
            else if (accept(u"!=")) op = QStringLiteral("!=");
            else if (accept(u"<>")) op = QStringLiteral("!=");
            else if (accept(u"<=")) op = QStringLiteral("<=");
            else if (accept(u">=")) op = QStringLiteral(">=");
            else if (accept(u"<")) op = QStringLiteral("<");
            else if (accept(u">")) op = QStringLiteral(">");
            else if (acceptWord(u"in")) op = QStringLiteral("in");
            else if (peekWord(u"not")) {
                // "not" belongs to a comparison here only when "in" follows. Otherwise the
                // position is put back, so that the word is still unread for the caller.
                const qsizetype save = pos;
                acceptWord(u"not");
                if (acceptWord(u"in"))
                    op = QStringLiteral("not in");
                else {
                    pos = save;
                    return left;
                }
            } else if (acceptWord(u"is")) {
                op = acceptWord(u"not") ? QStringLiteral("is not") : QStringLiteral("is");
            } else
                return left;
            requireEval(op);
            // The right operand is a sum, so arithmetic binds tighter than comparison: "1 + 1 ==
            // 2" compares 2 with 2. "is" shares the value test of "==", as JSON values carry no
            // object identity.
            QJsonValue right = parseSum();
            bool r = false;
            if (op == QLatin1String("==") || op == QLatin1String("is")) r = equal(left, right);
            else if (op == QLatin1String("!=") || op == QLatin1String("is not")) r = !equal(left, right);
            else if (op == QLatin1String("<")) r = compare(left, right) < 0;
            else if (op == QLatin1String(">")) r = compare(left, right) > 0;
            else if (op == QLatin1String("<=")) r = compare(left, right) <= 0;
            else if (op == QLatin1String(">=")) r = compare(left, right) >= 0;
            else {
                // Membership depends on the container: equal elements for a list, a key for a
                // dict, a substring for a string.
                bool found = false;
                if (right.isArray()) {
                    for (const QJsonValue& item : right.toArray())
                        if (equal(item, left)) { found = true; break; }
                } else if (right.isObject()) {
                    found = right.toObject().contains(left.toString());
                } else if (right.isString()) {
                    found = right.toString().contains(left.toString());
                }
                r = op == QLatin1String("in") ? found : !found;
            }
            left = r;
        }
    }
    // Left-associative: "5 - 2 - 1" is computed as (5 - 2) - 1 = 2. "+" also joins two strings or
    // two lists; other pairs go through number(), so 'a' + 1 raises a TypeError.
    QJsonValue parseSum()
    {
        QJsonValue v = parseTerm();
        for (;;) {
            if (accept(u"+")) {
                QJsonValue r = parseTerm();
                if (v.isString() && r.isString())
                    v = v.toString() + r.toString();
                else if (v.isArray() && r.isArray()) {
                    QJsonArray a = v.toArray();
                    for (const QJsonValue& x : r.toArray())
                        a.append(x);
                    v = a;
                } else
                    v = number(v) + number(r);
            } else if (peek(u"-") && !peek(u"->")) {
                accept(u"-");
                QJsonValue r = parseTerm();
                v = number(v) - number(r);
            } else
                return v;
        }
    }
    // Binds tighter than parseSum(), so "1 + 2 * 3" gives 7. Division works on doubles: 7 / 2 is
    // 3.5.
    QJsonValue parseTerm()
    {
        QJsonValue v = parseUnary();
        for (;;) {
            if (accept(u"*")) {
                requireEval(QStringLiteral("*"));
                v = number(v) * number(parseUnary());
            } else if (accept(u"/")) {
                requireEval(QStringLiteral("/"));
                const double d = number(parseUnary());
                if (d == 0)
                    throw PyError{QStringLiteral("ZeroDivisionError: division by zero")};
                v = number(v) / d;
            } else if (accept(u"%")) {
                requireEval(QStringLiteral("%"));
                QJsonValue r = parseUnary();
                if (v.isString()) {
                    // "%s" formatting with one value or a tuple
                    QString fmt = v.toString();
                    // Tuples and lists are both JSON arrays here, so either one supplies several
                    // arguments. Another value is wrapped to act as a single argument.
                    QJsonArray args = r.isArray() ? r.toArray() : QJsonArray{r};
                    QString out;
                    int ai = 0;
                    for (qsizetype i = 0; i < fmt.size(); ++i) {
                        if (fmt[i] == QLatin1Char('%') && i + 1 < fmt.size()) {
                            const QChar c = fmt[++i];
                            // "%%" prints one percent sign and uses up no argument. The letter
                            // after another "%" is dropped without being examined, so "%d" and
                            // "%s" format alike.
                            if (c == QLatin1Char('%')) { out += c; continue; }
                            // When the arguments run out, the default null value is used and
                            // prints as None. Strings are inserted without quotes, other types
                            // through repr().
                            const QJsonValue a = ai < args.size() ? args[ai++] : QJsonValue();
                            out += a.isString() ? a.toString() : FakePyLiteral::repr(a);
                        } else
                            out += fmt[i];
                    }
                    v = out;
                } else {
                    v = std::fmod(number(v), number(r));
                }
            } else
                return v;
        }
    }
    // Signs apply after the postfix part has been read, so "-a[0]" negates the element. The
    // operand must be numeric or boolean.
    QJsonValue parseUnary()
    {
        if (accept(u"-"))
            return -number(parseUnary());
        if (accept(u"+"))
            return number(parseUnary());
        return parsePostfix();
    }

    // Reads a name or atom and then its attributes, calls and subscripts. A name found in the
    // table becomes a value at once. An unknown one is collected as a dotted path until a call
    // resolves it: "time.strftime('%Y')" gathers "time", then "time.strftime", and passes that to
    // callFunction(). If the table contains "time", the table's value is used instead.
    QJsonValue parsePostfix()
    {
        // A name followed by attribute/call chains is resolved as a path.
        skipWs();
        QJsonValue v;
        QString pendingName; // a callable by name (e.g. "time.strftime")
        if (pos < s.size() && (s[pos].isLetter() || s[pos] == QLatin1Char('_')) && !isStringPrefix()) {
            const QString name = readName();
            if (name == QLatin1String("True")) v = true;
            else if (name == QLatin1String("False")) v = false;
            else if (name == QLatin1String("None")) v = QJsonValue(QJsonValue::Null);
            else {
                // Ensures that the table exists before the lookups below. True, False and None
                // were handled earlier and so stay available in literal mode.
                requireEval(name);
                if (names->contains(name))
                    v = names->value(name);
                else
                    pendingName = name;
            }
        } else {
            v = parseAtom();
        }
        for (;;) {
            if (accept(u".")) {
                const QString attr = readName();
                if (!pendingName.isEmpty()) {
                    pendingName += QLatin1Char('.') + attr;
                    continue;
                }
                if (peek(u"(")) {
                    pendingName = attr;
                    // method call on v
                    expect(u"(");
                    QJsonArray args = parseArgs();
                    v = callMethod(v, attr, args);
                    pendingName.clear();
                    continue;
                }
                // An attribute without a call reads a dict entry. A missing key gives Undefined
                // here, whereas the subscript form raises a KeyError.
                if (v.isObject())
                    v = v.toObject().value(attr);
                else
                    throw PyError{QStringLiteral("AttributeError: %1").arg(attr)};
            } else if (peek(u"(")) {
                expect(u"(");
                QJsonArray args = parseArgs();
                if (pendingName.isEmpty())
                    throw PyError{QStringLiteral("TypeError: object is not callable")};
                v = callFunction(pendingName, args);
                pendingName.clear();
            } else if (peek(u"[")) {
                if (!pendingName.isEmpty())
                    throw PyError{QStringLiteral("NameError: name '%1' is not defined").arg(pendingName)};
                expect(u"[");
                QJsonValue key = parseExpr();
                expect(u"]");
                requireEval(QStringLiteral("subscript"));
                if (v.isObject()) {
                    const QJsonObject o = v.toObject();
                    if (!o.contains(key.toString()))
                        throw PyError{QStringLiteral("KeyError: %1").arg(FakePyLiteral::repr(key))};
                    v = o.value(key.toString());
                } else if (v.isArray()) {
                    const QJsonArray a = v.toArray();
                    qsizetype i = qsizetype(number(key));
                    // Negative indexes count from the end: with 3 elements, -1 becomes 2. Index -4
                    // becomes -1 and is caught by the range test.
                    if (i < 0) i += a.size();
                    if (i < 0 || i >= a.size())
                        throw PyError{QStringLiteral("IndexError: list index out of range")};
                    v = a[i];
                } else
                    throw PyError{QStringLiteral("TypeError: object is not subscriptable")};
            } else
                break;
        }
        // A path that was never called has no value, so it ends as a NameError.
        if (!pendingName.isEmpty())
            throw PyError{QStringLiteral("NameError: name '%1' is not defined").arg(pendingName)};
        return v;
    }

    // Expects the opening parenthesis to be consumed already and consumes the closing one.
    // Arguments are positional; a trailing comma is accepted, and "name=value" raises an error.
    QJsonArray parseArgs()
    {
        QJsonArray args;
        if (accept(u")"))
            return args;
        for (;;) {
            args.append(parseExpr());
            if (accept(u")"))
                return args;
            expect(u",");
            if (accept(u")"))
                return args;
        }
    }

    // Methods on values: get() on a dict and strftime() on a string holding an ISO date. The
    // string form exists because dates have no JSON type: context_today() returns text such as
    // "2024-05-17", and strftime('%Y-%m-01') on it gives "2024-05-01".
    QJsonValue callMethod(const QJsonValue& target, const QString& method, const QJsonArray& args)
    {
        if (method == QLatin1String("get") && target.isObject()) {
            const QJsonObject o = target.toObject();
            const QString key = args.isEmpty() ? QString() : args[0].toString();
            if (o.contains(key))
                return o.value(key);
            // As in Python, a missing key yields the second argument if there is one, otherwise
            // None.
            return args.size() > 1 ? args[1] : QJsonValue(QJsonValue::Null);
        }
        if (method == QLatin1String("strftime") && target.isString())
            return strftime(arg0(args).toString(), QDateTime::fromString(target.toString(), Qt::ISODate));
        throw PyError{QStringLiteral("AttributeError: %1").arg(method)};
    }

    // The callable names that need no entry in the table. The name arrives as the full dotted path
    // gathered by parsePostfix().
    QJsonValue callFunction(const QString& name, const QJsonArray& args)
    {
        if (name == QLatin1String("time.strftime"))
            return strftime(arg0(args).toString(), QDateTime::currentDateTime());
        if (name == QLatin1String("context_today"))
            return QDate::currentDate().toString(Qt::ISODate);
        if (name == QLatin1String("bool"))
            return truthy(arg0(args));
        if (name == QLatin1String("str"))
            return arg0(args).isString() ? arg0(args) : QJsonValue(FakePyLiteral::repr(arg0(args)));
        // Cuts towards zero, so int(-2.5) is -2 and int('3.7') is 3. Text that is not a number
        // converts to 0.
        if (name == QLatin1String("int"))
            return std::trunc(arg0(args).isString() ? arg0(args).toString().toDouble() : number(arg0(args)));
        if (name == QLatin1String("dict")) {
            QJsonObject o = args.isEmpty() ? QJsonObject() : args[0].toObject();
            return o;
        }
        throw PyError{QStringLiteral("NameError: name '%1' is not defined").arg(name)};
    }

    // First argument, or null when there are none, so that bool() is False and str() is "None"
    // without a check in each caller.
    static QJsonValue arg0(const QJsonArray& args)
    {
        return args.isEmpty() ? QJsonValue() : args.at(0);
    }

    // Translates Python's date codes into Qt's. The case of the month and minute letters is
    // swapped between the two: Python's %m is Qt's MM, and %M is mm. Unknown codes are copied
    // unchanged with their percent sign, as is a lone "%" at the end.
    static QString strftime(const QString& fmt, const QDateTime& when)
    {
        QString out;
        for (qsizetype i = 0; i < fmt.size(); ++i) {
            if (fmt[i] != QLatin1Char('%') || i + 1 >= fmt.size()) {
                out += fmt[i];
                continue;
            }
            const QChar c = fmt[++i];
            switch (c.unicode()) {
            case 'Y': out += when.toString(QStringLiteral("yyyy")); break;
            case 'm': out += when.toString(QStringLiteral("MM")); break;
            case 'd': out += when.toString(QStringLiteral("dd")); break;
            case 'H': out += when.toString(QStringLiteral("HH")); break;
            case 'M': out += when.toString(QStringLiteral("mm")); break;
            case 'S': out += when.toString(QStringLiteral("ss")); break;
            case '%': out += QLatin1Char('%'); break;
            default: out += QLatin1Char('%'); out += c; break;
            }
        }
        return out;
    }

    // Tells the string u'x' from a name that merely begins with u, r or b: the quote must follow
    // the letter directly. Both the name branch and the atom branch rely on this test.
    bool isStringPrefix() const
    {
        // u'..', r'..', b'..' prefixes
        if (pos + 1 >= s.size())
            return false;
        const QChar c = s[pos].toLower();
        const QChar n = s[pos + 1];
        return (c == QLatin1Char('u') || c == QLatin1Char('r') || c == QLatin1Char('b'))
            && (n == QLatin1Char('\'') || n == QLatin1Char('"'));
    }

    QString readName()
    {
        skipWs();
        const qsizetype start = pos;
        while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_')))
            ++pos;
        if (start == pos)
            throw PyError{QStringLiteral("SyntaxError: expected a name at %1").arg(pos)};
        return s.mid(start, pos - start);
    }

    // Reads a bracketed group, a string or a number. Tuples and lists both become JSON arrays, so
    // [('a', '=', 1)] yields [["a", "=", 1]].
    QJsonValue parseAtom()
    {
        skipWs();
        if (pos >= s.size())
            throw PyError{QStringLiteral("SyntaxError: unexpected EOF while parsing")};
        const QChar c = s[pos];
        if (c == QLatin1Char('(')) {
            ++pos;
            if (accept(u")"))
                return QJsonArray();
            QJsonValue first = parseExpr();
            // Without a comma the parentheses only group, so "(5)" is 5. The comma makes the
            // tuple: "(5,)" is [5].
            if (accept(u")"))
                return first; // parenthesised expression
            QJsonArray items{first};
            while (accept(u",")) {
                if (peek(u")"))
                    break;
                items.append(parseExpr());
            }
            expect(u")");
            return items;
        }
        if (c == QLatin1Char('[')) {
            ++pos;
            QJsonArray items;
            if (accept(u"]"))
                return items;
            for (;;) {
                items.append(parseExpr());
                if (accept(u"]"))
                    return items;
                expect(u",");
                if (accept(u"]"))
                    return items;
            }
        }
        if (c == QLatin1Char('{')) {
            ++pos;
            QJsonObject obj;
            if (accept(u"}"))
                return obj;
            for (;;) {
                QJsonValue key = parseExpr();
                expect(u":");
                QJsonValue value = parseExpr();
                // A repeated key keeps its last value. Keys become text first, so 1 and '1' are
                // the same key.
                obj.insert(keyText(key), value);
                if (accept(u"}"))
                    return obj;
                expect(u",");
                if (accept(u"}"))
                    return obj;
            }
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || isStringPrefix()) {
            QString out = readString();
            // adjacent literals concatenate
            while (true) {
                skipWs();
                if (pos < s.size() && (s[pos] == QLatin1Char('\'') || s[pos] == QLatin1Char('"') || isStringPrefix()))
                    out += readString();
                else
                    break;
            }
            return out;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const qsizetype start = pos;
            // A sign is part of the number only straight after an exponent letter: "1e-3" is read
            // whole, while "1-3" stops after the 1. Looking back one character is valid because
            // the first one is a digit or a dot and matches earlier in the condition.
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == QLatin1Char('.')
                                      || s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E')
                                      || ((s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+'))
                                          && (s[pos - 1] == QLatin1Char('e') || s[pos - 1] == QLatin1Char('E')))))
                ++pos;
            QString num = s.mid(start, pos - start);
            // Python 2 long integers carry an L suffix, which is skipped since all numbers are
            // stored as doubles.
            if (pos < s.size() && (s[pos] == QLatin1Char('L') || s[pos] == QLatin1Char('l')))
                ++pos;
            bool ok = false;
            const double d = num.toDouble(&ok);
            if (!ok)
                throw PyError{QStringLiteral("SyntaxError: bad number '%1'").arg(num)};
            return d;
        }
        throw PyError{QStringLiteral("SyntaxError: unexpected '%1' at %2").arg(c).arg(pos)};
    }

    // JSON keys must be strings, so other key types are converted: True becomes "true", None
    // "null", 1 "1". Whole numbers go through qint64 because the default formatting would write
    // 1000000 as "1e+06".
    static QString keyText(const QJsonValue& key)
    {
        if (key.isString())
            return key.toString();
        if (key.isBool())
            return key.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (key.isNull())
            return QStringLiteral("null");
        if (key.isDouble()) {
            const double d = key.toDouble();
            if (d == std::floor(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            return QString::number(d);
        }
        return FakePyLiteral::repr(key);
    }

    // Must be called on a quote or on a prefix letter that isStringPrefix() has confirmed, because
    // it steps over letters and takes the next character as the quote.
    QString readString()
    {
        bool raw = false;
        while (pos < s.size() && s[pos].isLetter()) {
            if (s[pos].toLower() == QLatin1Char('r'))
                raw = true;
            ++pos;
        }
        const QChar quote = s[pos];
        // Three quotes in a row open a string that only three quotes close. An empty string has
        // just two, so it takes the ordinary path and closes at once.
        bool triple = QStringView(s).mid(pos).startsWith(QString(3, quote));
        pos += triple ? 3 : 1;
        QString out;
        for (;;) {
            if (pos >= s.size())
                throw PyError{QStringLiteral("SyntaxError: EOL while scanning string literal")};
            const QChar ch = s[pos];
            if (triple ? QStringView(s).mid(pos).startsWith(QString(3, quote)) : ch == quote) {
                pos += triple ? 3 : 1;
                return out;
            }
            if (ch == QLatin1Char('\\') && pos + 1 < s.size()) {
                const QChar e = s[pos + 1];
                // A raw string keeps the backslash and the character after it. Taking both
                // together stops an escaped quote from ending the string.
                if (raw) {
                    out += ch;
                    out += e;
                    pos += 2;
                    continue;
                }
                pos += 2;
                switch (e.unicode()) {
                case 'n': out += QLatin1Char('\n'); break;
                case 't': out += QLatin1Char('\t'); break;
                case 'r': out += QLatin1Char('\r'); break;
                case '0': out += QChar(0); break;
                case '\\': out += QLatin1Char('\\'); break;
                case '\'': out += QLatin1Char('\''); break;
                case '"': out += QLatin1Char('"'); break;
                // A backslash at the end of a line joins it to the next, so neither character is
                // kept.
                case '\n': break;
                case 'u': {
                    out += QChar(s.mid(pos, 4).toUShort(nullptr, 16));
                    pos += 4;
                    break;
                }
                case 'x': {
                    out += QChar(s.mid(pos, 2).toUShort(nullptr, 16));
                    pos += 2;
                    break;
                }
                // Unknown escapes keep their backslash, as in Python: '\d' stays two characters.
                default: out += QLatin1Char('\\'); out += e; break;
                }
                continue;
            }
            out += ch;
            ++pos;
        }
    }
};

// Shared by both modes and the place where parser exceptions stop. Both output pointers are
// optional, and the error text is left untouched on success. Callers should test ok rather than
// the result: Undefined is returned on failure, but reading a missing attribute can also produce
// it.
QJsonValue run(const QString& text, const QJsonObject* names, bool* ok, QString* error)
{
    try {
        Parser p(text, names);
        QJsonValue v = p.parseAll();
        if (ok)
            *ok = true;
        return v;
    } catch (const PyError& e) {
        if (ok)
            *ok = false;
        if (error)
            *error = e.message;
        return QJsonValue(QJsonValue::Undefined);
    }
}

// Writes a single-quoted Python string that readString() can read back. Quotes, backslashes and
// newlines are escaped in one pass, so added backslashes are not escaped again; other characters
// are copied as they are.
QString quoted(const QString& s)
{
    QString out = QStringLiteral("'");
    for (QChar c : s) {
        if (c == QLatin1Char('\'')) out += QStringLiteral("\\'");
        else if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else out += c;
    }
    return out + QLatin1Char('\'');
}

} // namespace

namespace FakePyLiteral {

// Passing no table puts the parser in literal mode, where names other than True, False and None
// are errors.
QJsonValue literal(const QString& text, bool* ok, QString* error)
{
    return run(text, nullptr, ok, error);
}

// Even an empty table selects evaluation mode, because the parser tests the pointer and not the
// contents.
QJsonValue evaluate(const QString& text, const QJsonObject& names, bool* ok, QString* error)
{
    return run(text, &names, ok, error);
}

// Inverse of the parser for JSON data, recursing through lists and dicts. Some distinctions are
// lost: tuples come out as lists, and 3.0 prints as 3.
QString repr(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("None");
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Seventeen significant digits are enough for a double to read back as the same value, at
        // the price of longer text: 0.1 prints as 0.10000000000000001.
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::String: return quoted(value.toString());
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue& v : value.toArray())
            parts << repr(v);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QStringList parts;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            parts << quoted(it.key()) + QStringLiteral(": ") + repr(it.value());
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace FakePyLiteral
