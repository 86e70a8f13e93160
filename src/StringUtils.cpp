#include "StringUtils.h"

#include "PyLiteral.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QString StringUtils::replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    QString out = text;
    out.replace(search, replacement);
    return out;
}

QString StringUtils::fillDomainValues(const QString& domain, const QList<std::pair<QString, QString>>& values)
{
    if (domain.isEmpty())
        return QString();
    QString out = domain;
    for (const auto& [name, value] : values)
        out = replaceAll(out, QLatin1Char(',') + name, QLatin1Char(',') + value);
    return out;
}

QJsonValue StringUtils::JSONParse(const QString& text, QString* errorMessage)
{
    // The text may hold any JSON value, a bare text or number too: read it as
    // the only element of a list.
    QString swapped = text;
    swapped.replace(QLatin1Char('\''), QLatin1Char('"'));
    QJsonParseError error;
    const QByteArray wrapped = "[" + swapped.toUtf8() + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1) {
        if (errorMessage)
            errorMessage->clear();
        return doc.array().first();
    }
    QString jsonMessage = error.error == QJsonParseError::NoError ? QStringLiteral("not a single JSON value")
                                                                   : error.errorString();
    if (error.error != QJsonParseError::NoError)
        jsonMessage += QStringLiteral(" at offset %1").arg(qMax(0, error.offset - 1));
    QJsonValue value = PyLiteral::parse(text);
    if (!value.isUndefined()) {
        if (errorMessage)
            errorMessage->clear();
        return value;
    }
    if (errorMessage)
        *errorMessage = jsonMessage;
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
    if (!value.isValid() || value.isNull())
        return QString();
    return valueText(QJsonValue::fromVariant(value));
}
