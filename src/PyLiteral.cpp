/*
 * A recursive descent reader that turns literal text into a JSON value. One Reader serves one
 * text: a single position moves forward through it, and the first character of each value selects
 * the method that consumes it, with containers calling back for their elements. Failure is carried
 * by a stored message rather than by exceptions, so each nested read must be followed by a check
 * of failed() before its result is used. The public entry point turns that state into an Undefined
 * result and an optional message.
 */
#include "PyLiteral.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {

// Bounds the recursion, and with it the stack use. The outermost value has depth 0, so 257 nested
// empty-ended brackets are read and a 258th fails. Parentheses count as levels too.
constexpr int kMaxDepth = 256;

// Each read method expects m_pos on the first character of its construct and, on success, leaves
// it just behind the last one. The text is held by reference and must outlive the reader.
class Reader
{
public:
    explicit Reader(const QString& text) : m_text(text) {}

    QJsonValue readAll()
    {
        QJsonValue value = readValue(0);
        if (failed())
            return QJsonValue::Undefined;
        skipBlanks();
        // Without this check "1 2" would be accepted as 1.
        if (m_pos < m_text.size())
            return fail(QStringLiteral("unexpected text after the value"));
        return value;
    }

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    // Only the first failure is stored, so an outer level that fails as a consequence cannot hide
    // the real cause. The offset is taken from m_pos at the moment of the call, which is why some
    // callers move it back first.
    QJsonValue fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at offset %2").arg(what).arg(m_pos);
        return QJsonValue::Undefined;
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end this gives a null character, which matches no bracket, comma or quote. Callers
    // can therefore compare without an end check of their own and fall through to their error.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    QJsonValue readValue(int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("nested too deeply"));
        skipBlanks();
        if (atEnd())
            return fail(QStringLiteral("unexpected end of text"));
        const QChar c = peek();
        if (c == u'{')
            return readDict(depth);
        if (c == u'[')
            return readSequence(depth, u']');
        if (c == u'(')
            return readParenthesised(depth);
        if (c == u'\'' || c == u'"')
            return readString();
        if (c.isDigit() || c == u'-' || c == u'+' || c == u'.')
            return readNumber();
        if (c.isLetter() || c == u'_')
            return readName();
        return fail(QStringLiteral("unexpected character '%1'").arg(c));
    }

    // Reads the whole word before judging it, since a word may be a string prefix, a constant or
    // something that is not a literal. Nothing is looked up or evaluated.
    QJsonValue readName()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'_'))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start);
        // A string prefix: u'..', r'..', b'..', ur'..' and so on.
        if (!atEnd() && (peek() == u'\'' || peek() == u'"') && name.size() <= 2) {
            // m_pos already stands on the quote, where readString expects it. Of the prefixes only
            // r changes the reading; u and b texts are decoded like plain ones.
            const QString lower = name.toLower();
            if (lower == u"u" || lower == u"r" || lower == u"b" || lower == u"ur" || lower == u"br"
                || lower == u"rb")
                return readString(lower.contains(u'r'));
        }
        if (name == u"True" || name == u"true")
            return true;
        if (name == u"False" || name == u"false")
            return false;
        if (name == u"None" || name == u"null")
            return QJsonValue::Null;
        // Going back makes the message point at the start of the word: "[active_id]" reports
        // offset 1, not 10.
        m_pos = start;
        return fail(QStringLiteral("'%1' is not a literal").arg(name));
    }

    QJsonValue readNumber()
    {
        const qsizetype start = m_pos;
        if (peek() == u'-' || peek() == u'+')
            ++m_pos;
        skipBlanks(); // Python allows "- 1"
        const qsizetype digitsStart = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == u'.' || peek() == u'e' || peek() == u'E'
                            || peek() == u'_'
                            || ((peek() == u'-' || peek() == u'+') && m_pos > digitsStart
                                && (m_text.at(m_pos - 1) == u'e' || m_text.at(m_pos - 1) == u'E'))))
            ++m_pos;
        // Python 2 long integers: 10L
        qsizetype end = m_pos;
        // The suffix is consumed but lies beyond end, so it stays out of the conversion: for "10L"
        // end is 2, m_pos becomes 3 and "10" is converted.
        if (!atEnd() && (peek() == u'L' || peek() == u'l'))
            ++m_pos;
        QString number = m_text.mid(start, end - start);
        number.remove(u' ');
        number.remove(u'_');
        bool ok = false;
        const double value = number.toDouble(&ok);
        // JSON has no infinity or NaN, so a number too large for a double, such as 1e999, is an
        // error.
        if (!ok || !std::isfinite(value)) {
            m_pos = start;
            return fail(QStringLiteral("malformed number"));
        }
        // All numbers become doubles, so integers are exact only up to 2^53 in magnitude.
        return value;
    }

    // Starts on the opening quote, behind any prefix. The other kind of quote is an ordinary
    // character inside the text, so "it's" needs no escape.
    QJsonValue readString(bool raw = false)
    {
        const QChar quote = peek();
        ++m_pos;
        QString out;
        while (true) {
            if (atEnd())
                return fail(QStringLiteral("unterminated text"));
            const QChar c = m_text.at(m_pos++);
            if (c == quote)
                return out;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (atEnd())
                return fail(QStringLiteral("unterminated text"));
            const QChar e = m_text.at(m_pos++);
            if (raw) {
                // A raw text keeps the backslash; it still cannot end on an escaped quote.
                out.append(u'\\');
                // The escaped character is taken here without comparing it to the quote, so r'\''
                // does not end at its second quote and yields a backslash and a quote.
                out.append(e);
                continue;
            }
            switch (e.unicode()) {
            case '\\': out.append(u'\\'); break;
            case '\'': out.append(u'\''); break;
            case '"': out.append(u'"'); break;
            case 'n': out.append(u'\n'); break;
            case 't': out.append(u'\t'); break;
            case 'r': out.append(u'\r'); break;
            case 'b': out.append(u'\b'); break;
            case 'f': out.append(u'\f'); break;
            case 'a': out.append(QChar(7)); break;
            case 'v': out.append(QChar(11)); break;
            case '0': out.append(QChar(0)); break;
            case '\n': break; // line continuation
            case 'x':
            case 'u':
            case 'U': {
                const int len = e == u'x' ? 2 : (e == u'u' ? 4 : 8);
                // This tests against the end of the whole text, not the closing quote. '\x' alone
                // is truncated, whereas '\x4' passes here, picks up the quote as its second digit
                // and fails as malformed.
                if (m_pos + len > m_text.size())
                    return fail(QStringLiteral("truncated escape"));
                bool ok = false;
                const uint code = m_text.mid(m_pos, len).toUInt(&ok, 16);
                if (!ok || code > 0x10FFFF)
                    return fail(QStringLiteral("malformed escape"));
                m_pos += len;
                const char32_t cp = code;
                // A code point above 0xFFFF is appended as a surrogate pair, so it takes two
                // QChars.
                out.append(QString::fromUcs4(&cp, 1));
                break;
            }
            default:
                // Python keeps unknown escapes as they stand.
                out.append(u'\\');
                out.append(e);
            }
        }
    }

    // Elements separated by commas, a trailing comma allowed, up to close.
    QJsonValue readSequence(int depth, QChar close)
    {
        ++m_pos; // the opening bracket
        QJsonArray items;
        while (true) {
            skipBlanks();
            if (atEnd())
                return fail(QStringLiteral("unterminated list"));
            // Testing for the bracket before each element accepts both "[]" and the trailing comma
            // of "[1,]". In "[,]" the comma reaches readValue and is refused.
            if (peek() == close) {
                ++m_pos;
                return items;
            }
            QJsonValue item = readValue(depth + 1);
            if (failed())
                return QJsonValue::Undefined;
            items.append(item);
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == close) {
                ++m_pos;
                return items;
            }
            return fail(QStringLiteral("expected ',' or '%1'").arg(close));
        }
    }

    // A tuple, or a value in parentheses: (1) is 1, (1,) and (1, 2) are tuples.
    QJsonValue readParenthesised(int depth)
    {
        ++m_pos;
        skipBlanks();
        if (peek() == u')') {
            ++m_pos;
            return QJsonArray();
        }
        QJsonValue first = readValue(depth + 1);
        if (failed())
            return QJsonValue::Undefined;
        skipBlanks();
        if (peek() == u')') {
            ++m_pos;
            return first;
        }
        if (peek() != u',')
            return fail(QStringLiteral("expected ',' or ')'"));
        // A tuple: read the items after the first.
        ++m_pos;
        QJsonArray items{first};
        while (true) {
            skipBlanks();
            if (atEnd())
                return fail(QStringLiteral("unterminated tuple"));
            // Reached right after the first comma for "(1,)", which therefore becomes the
            // one-element list [1].
            if (peek() == u')') {
                ++m_pos;
                return items;
            }
            QJsonValue item = readValue(depth + 1);
            if (failed())
                return QJsonValue::Undefined;
            items.append(item);
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u')') {
                ++m_pos;
                return items;
            }
            return fail(QStringLiteral("expected ',' or ')'"));
        }
    }

    // JSON object keys are texts, so other scalars are spelled out the Python way.
    static QString keyText(const QJsonValue& key)
    {
        switch (key.type()) {
        case QJsonValue::String: return key.toString();
        case QJsonValue::Bool: return key.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QJsonValue::Null: return QStringLiteral("None");
        case QJsonValue::Double: {
            const double d = key.toDouble();
            // Whole numbers below 1e15 fit qint64 and are written without a fraction or exponent,
            // so the keys 1 and 1.0 both become "1". Others keep 17 significant digits, enough to
            // restore the same double.
            if (d == std::trunc(d) && std::fabs(d) < 1e15)
                return QString::number(qint64(d));
            return QString::number(d, 'g', 17);
        }
        default: return QString();
        }
    }

    QJsonValue readDict(int depth)
    {
        ++m_pos;
        QJsonObject object;
        while (true) {
            skipBlanks();
            if (atEnd())
                return fail(QStringLiteral("unterminated dict"));
            if (peek() == u'}') {
                ++m_pos;
                return object;
            }
            const QJsonValue key = readValue(depth + 1);
            if (failed())
                return QJsonValue::Undefined;
            // A tuple is a legal Python key but has been read as a list by now, so {(1, 2): 3} is
            // refused.
            if (key.isArray() || key.isObject())
                return fail(QStringLiteral("a dict key must be a text or a number"));
            skipBlanks();
            if (peek() != u':')
                return fail(QStringLiteral("expected ':'"));
            ++m_pos;
            QJsonValue value = readValue(depth + 1);
            if (failed())
                return QJsonValue::Undefined;
            // Keys that give the same text collide and the later one wins: {1: 'a', '1': 'b'} ends
            // as {"1": "b"}.
            object.insert(keyText(key), value);
            skipBlanks();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return object;
            }
            return fail(QStringLiteral("expected ',' or '}'"));
        }
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    // Empty means no failure so far; failed() depends on this, so it is never cleared once set.
    QString m_error;
};

} // namespace

QJsonValue PyLiteral::parse(const QString& text, QString* errorMessage)
{
    Reader reader(text);
    QJsonValue value = reader.readAll();
    // Failure is decided by the reader's state. A text of None succeeds with Null, which callers
    // can tell from Undefined.
    if (reader.failed()) {
        if (errorMessage)
            *errorMessage = reader.error();
        return QJsonValue::Undefined;
    }
    if (errorMessage)
        errorMessage->clear();
    return value;
}
