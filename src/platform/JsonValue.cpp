/*
 * Gives Qt's JSON values the conversions and comparisons of JavaScript, along with accessors that
 * return undefined or something empty where the type does not fit. Text and numbers are turned
 * into each other by two private converters, on which toNumber() and toText() rest. Arrays and
 * objects become numbers by way of their text. looseEquals() converts operands step by step until
 * their types match or a number and a text remain to be compared as numbers.
 */
#include "platform/JsonValue.h"

#include <QRegularExpression>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace jsonv {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// JavaScript's white space and line terminators, which Number() trims.
bool isJsSpace(QChar c)
{
    switch (c.unicode()) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
    case 0x00A0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000: case 0xFEFF:
        return true;
    default:
        return c.unicode() >= 0x2000 && c.unicode() <= 0x200A;
    }
}

// Returns a view into the caller's text without copying it, so that text must outlive the result.
// Text of nothing but white space gives an empty view.
QStringView trimJs(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isJsSpace(s[begin]))
        ++begin;
    while (end > begin && isJsSpace(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

// strtod in the C locale, whatever the process locale is.
double cStrtod(const QByteArray& text)
{
    // Under a process locale with a decimal comma, plain strtod would read "1.5" as 1. The locale
    // handle is made once and kept for the life of the process.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(text.constData(), nullptr, cLocale);
}

// One digit outside the radix spoils the whole number: "1F" in base 16 gives 1 * 16 + 15 = 31, but
// "12" in base 2 gives NaN. Adding up in a double lets long input lose precision instead of
// wrapping round.
double radixNumber(QStringView digits, int radix)
{
    if (digits.isEmpty())
        return kNaN;
    double result = 0;
    for (QChar c : digits) {
        int d = -1;
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'z')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'Z')
            d = u - 'A' + 10;
        if (d < 0 || d >= radix)
            return kNaN;
        result = result * radix + d;
    }
    return result;
}

// JavaScript's StringToNumber.
double stringToNumber(const QString& text)
{
    const QStringView s = trimJs(text);
    if (s.isEmpty())
        return 0;
    // A bare "0x" is too short for this branch and fails the decimal pattern below, giving NaN. So
    // does "-0x10", since a sign is not allowed before a prefix.
    if (s.size() > 2 && s[0] == u'0') {
        const char16_t p = s[1].toLower().unicode();
        if (p == 'x')
            return radixNumber(s.sliced(2), 16);
        if (p == 'o')
            return radixNumber(s.sliced(2), 8);
        if (p == 'b')
            return radixNumber(s.sliced(2), 2);
    }
    // The pattern is needed because strtod is more lenient: it takes "inf" and "nan" and stops
    // quietly at trailing text, so "12px" would become 12. Forms such as "5." and ".5" are
    // allowed.
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?(?:Infinity|(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)$"));
    if (!decimal.match(s).hasMatch())
        return kNaN;
    if (s.endsWith(u"Infinity"))
        return s.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
    // Nothing is lost in Latin-1, as the pattern admits ASCII characters only.
    return cStrtod(s.toLatin1());
}

// JavaScript's Number::toString(10).
QString numberToText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (d == 0)
        return QStringLiteral("0"); // also -0
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");

    // Shortest round-trip digits and the decimal exponent, from "d.ddde+XX".
    const QString e = QString::number(std::fabs(d), 'e', QLocale::FloatingPointShortest);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    // Leaves only significant digits, so that k counts them correctly; at least one digit stays.
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    const int k = int(digits.size());
    // For 1234.5 the text is "1.2345e+03", so digits is "12345", k is 5 and n is 4: the decimal
    // point belongs after the fourth digit.
    const int n = e.mid(ePos + 1).toInt() + 1; // d = 0.digits * 10^n

    QString out;
    if (k <= n && n <= 21) {
        // A whole number: 100 has the digits "1" and n = 3, so two zeros are added. 1e21 has n =
        // 22 and takes the exponent form instead.
        out = digits + QString(n - k, u'0');
    } else if (0 < n && n <= 21) {
        out = digits.left(n) + u'.' + digits.mid(n);
    } else if (-6 < n && n <= 0) {
        // 0.00012 has the digits "12" and n = -3, so three zeros follow the point. The smallest
        // power of ten written this way is 0.000001, with n = -5.
        out = QStringLiteral("0.") + QString(-n, u'0') + digits;
    } else {
        // 1.5e-7 has the digits "15" and n = -6, so the exponent is -7 and the point goes after
        // the first digit.
        const int exp = n - 1;
        out = digits.left(1);
        if (k > 1)
            out += u'.' + digits.mid(1);
        out += u'e';
        out += exp < 0 ? u'-' : u'+';
        out += QString::number(std::abs(exp));
    }
    return d < 0 ? u'-' + out : out;
}

bool strictEquals(const QJsonValue& a, const QJsonValue& b);

bool strictArrayEquals(const QJsonArray& a, const QJsonArray& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!strictEquals(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

bool strictObjectEquals(const QJsonObject& a, const QJsonObject& b)
{
    // Keys are unique within an object, so with equal sizes it is enough to look up the keys of
    // one side in the other. Their order plays no part.
    if (a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.constEnd() || !strictEquals(it.value(), other.value()))
            return false;
    }
    return true;
}

// JavaScript ===, with arrays and objects compared by value.
bool strictEquals(const QJsonValue& a, const QJsonValue& b)
{
    // Null and undefined are different types here and so not equal; looseEquals() makes them equal
    // by itself.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return true;
    case QJsonValue::Bool:
        return a.toBool() == b.toBool();
    case QJsonValue::Double:
        // The comparison of doubles already follows JavaScript: NaN differs from itself, and 0
        // equals -0.
        return a.toDouble() == b.toDouble();
    case QJsonValue::String:
        return a.toString() == b.toString();
    case QJsonValue::Array:
        return strictArrayEquals(a.toArray(), b.toArray());
    case QJsonValue::Object:
        return strictObjectEquals(a.toObject(), b.toObject());
    }
    return false;
}

bool isNullish(const QJsonValue& v)
{
    return v.isNull() || v.isUndefined();
}

bool isComposite(const QJsonValue& v)
{
    return v.isArray() || v.isObject();
}

} // namespace

// Text counts by its length and not its content, so "0" and "false" are true. Empty arrays and
// objects are true as well.
bool truthy(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object:
        return true;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return false;
}

bool looseEquals(const QJsonValue& a, const QJsonValue& b)
{
    if (a.type() == b.type())
        return strictEquals(a, b);
    // Must be settled before any conversion: toNumber() gives 0 for null, which would make null
    // equal to 0 and to false.
    if (isNullish(a) || isNullish(b))
        return isNullish(a) && isNullish(b);
    // Each recursive call replaces a boolean, array or object by a number or text, so the
    // recursion ends. true against "1" becomes 1 against "1", which is equal.
    if (a.isBool())
        return looseEquals(QJsonValue(a.toBool() ? 1.0 : 0.0), b);
    if (b.isBool())
        return looseEquals(a, QJsonValue(b.toBool() ? 1.0 : 0.0));
    if (isComposite(a) && isComposite(b))
        return false; // an array and an object
    // An array or object against a number or text: compare its primitive form.
    if (isComposite(a))
        return looseEquals(QJsonValue(toText(a)), b);
    if (isComposite(b))
        return looseEquals(a, QJsonValue(toText(b)));
    // A number and a text.
    return toNumber(a) == toNumber(b);
}

// An empty array has empty text and gives 0, [7] gives 7, and [1,2] gives NaN because "1,2" is not
// a number. An object gives NaN.
double toNumber(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return kNaN;
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return stringToNumber(value.toString());
    case QJsonValue::Array:
    case QJsonValue::Object:
        return stringToNumber(toText(value));
    }
    return kNaN;
}

quint32 toUInt32(const QJsonValue& value)
{
    const double d = toNumber(value);
    if (!std::isfinite(d))
        return 0;
    // Wraps modulo 2 to the power of 32: 4294967296 gives 0, and -1 gives 4294967295 once the next
    // step has made it positive.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    // fmod keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined.
    if (m < 0)
        m += 4294967296.0;
    return quint32(m);
}

int toInt(const QJsonValue& value, int fallback)
{
    // The fraction goes before the range check, so 2147483647.9 still fits. The check must precede
    // the cast, which is undefined for values outside int. Null becomes 0 and not the fallback.
    const double d = std::trunc(toNumber(value));
    if (!std::isfinite(d) || d < double(std::numeric_limits<int>::min())
        || d > double(std::numeric_limits<int>::max()))
        return fallback;
    return int(d);
}

// Null is "null" by itself but empty inside an array. Nested arrays are flattened by the
// recursion: [1,[2,null]] gives "1,2,".
QString toText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return QStringLiteral("undefined");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberToText(value.toDouble());
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        // Array.prototype.join(","): null and undefined elements give "".
        QStringList parts;
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            parts << (isNullish(element) ? QString() : toText(element));
        return parts.join(u',');
    }
    case QJsonValue::Object:
        return QStringLiteral("[object Object]");
    }
    return QString();
}

// An absent key also gives undefined, so calls can be nested along a path without checking each
// level.
QJsonValue get(const QJsonValue& object, const QString& key)
{
    if (!object.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return object.toObject().value(key);
}

QJsonValue at(const QJsonValue& array, int index)
{
    if (!array.isArray())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray a = array.toArray();
    if (index < 0 || index >= a.size())
        return QJsonValue(QJsonValue::Undefined);
    return a.at(index);
}

// A value of another type and an empty array look the same to the caller.
QJsonArray toArray(const QJsonValue& value)
{
    return value.isArray() ? value.toArray() : QJsonArray();
}

QJsonObject toObject(const QJsonValue& value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

// Only the length and the first element's type are checked, so [7,false] passes; m2oName() tests
// the second element itself.
bool isM2OPair(const QJsonValue& value)
{
    if (!value.isArray())
        return false;
    const QJsonArray a = value.toArray();
    return a.size() == 2 && a.at(0).isDouble();
}

// Also gives 0 when the number does not fit an int, through the default fallback of toInt().
int m2oId(const QJsonValue& value)
{
    return isM2OPair(value) ? toInt(value.toArray().at(0)) : 0;
}

QString m2oName(const QJsonValue& value)
{
    if (!isM2OPair(value))
        return QString();
    const QJsonValue name = value.toArray().at(1);
    return name.isString() ? name.toString() : QString();
}

} // namespace jsonv
