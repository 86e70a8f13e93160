/*
 * Prepares and reads the server's domain and context texts. Filling substitutes widget values into
 * the raw text, one name after another, while parsing tries the Python literal reader first and a
 * JSON reading second. Values of different types are brought to text by the valueText overloads,
 * which meet in the QJsonValue one, where null and undefined become an empty text.
 */
#include "StringUtils.h"

#include "PyLiteral.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QString StringUtils::replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    // QString::replace with an empty search would insert the replacement between all characters.
    if (search.isEmpty())
        return text;
    QString out = text;
    out.replace(search, replacement);
    return out;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Every "," followed by blanks and then exactly name, with value in the
// name's place; one pass from left to right.
QString fillOne(const QString& text, const QString& name, const QString& value)
{
    if (name.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(','))
            continue;
        qsizetype start = i + 1;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        const qsizetype end = start + name.size();
        if (end > text.size() || QStringView(text).mid(start, name.size()) != name)
            continue;
        if (end < text.size() && isNameChar(text.at(end)))
            continue;
        // Copies up to start rather than to the comma, which keeps the comma and the blanks behind
        // it.
        out += QStringView(text).mid(from, start - from);
        out += value;
        from = end;
        // The loop's increment then continues at end, so the inserted value is not searched in
        // this pass.
        i = end - 1;
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace

QString StringUtils::fillDomainValues(const QString& domain, const QList<std::pair<QString, QString>>& values)
{
    if (domain.isEmpty())
        return QString();
    QString out = domain;
    for (const auto& [name, value] : values)
        out = fillOne(out, name, value);
    return out;
}

QJsonValue StringUtils::JSONParse(const QString& text, QString* errorMessage)
{
    QJsonValue value = PyLiteral::parse(text);
    if (!value.isUndefined()) {
        if (errorMessage)
            errorMessage->clear();
        return value;
    }
    // The text may hold any JSON value, a bare text or number too: read it as
    // the only element of a list.
    QString swapped = text;
    swapped.replace(QLatin1Char('\''), QLatin1Char('"'));
    QJsonParseError error;
    // The brackets also let the count below refuse an empty text, which gives [], and "1, 2",
    // which gives two elements.
    const QByteArray wrapped = "[" + swapped.toUtf8() + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1) {
        if (errorMessage)
            errorMessage->clear();
        return doc.array().first();
    }
    if (errorMessage) {
        *errorMessage = error.error == QJsonParseError::NoError ? QStringLiteral("not a single JSON value")
                                                                : error.errorString();
        // The added opening bracket shifts the reader's offset by one, which is taken off again.
        // The offset counts UTF-8 bytes, not characters.
        if (error.error != QJsonParseError::NoError)
            *errorMessage += QStringLiteral(" at offset %1").arg(qMax(0, error.offset - 1));
    }
    return QJsonValue::Undefined;
}

QString StringUtils::valueText(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return QString();
    return jsonv::toText(value);
}

QString StringUtils::valueText(const QVariant& value)
{
    // Tested before the conversion so that an unset or null variant gives an empty text whatever
    // type it carries.
    if (!value.isValid() || value.isNull())
        return QString();
    return valueText(QJsonValue::fromVariant(value));
}
