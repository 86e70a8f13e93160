#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <type_traits>
#include <utility>

// Text operations on the server's domain and context texts.
class StringUtils
{
public:
    // text with every occurrence of search replaced by replacement, taken
    // from left to right without overlap. An empty search changes nothing.
    static QString replaceAll(const QString& text, const QString& search, const QString& replacement);

    // Puts the values of a form's field widgets into a domain text: for each
    // (field name, value text) pair in order, every "," immediately followed
    // by the name becomes "," followed by the value. Plain text matching: a
    // blank after the comma prevents it, and a name that begins a longer name
    // matches inside it. An empty domain gives "".
    static QString fillDomainValues(const QString& domain, const QList<std::pair<QString, QString>>& values);

    // The same for field widgets: anything with oeName() and getValue()
    // (the widget contract of the form engine). Null entries are skipped.
    template <typename Widget>
    static QString fillDomainValues(const QString& domain, const QList<Widget*>& widgets)
    {
        QList<std::pair<QString, QString>> values;
        for (Widget* widget : widgets) {
            if (widget)
                values.append({widget->oeName(), valueText(widget->getValue())});
        }
        return fillDomainValues(domain, values);
    }

    // Parses a server text that may use single quotes. The text is read as
    // JSON with every single quote turned into a double quote; when that is
    // not JSON, it is read as a Python literal (quotes inside texts,
    // True/False/None, tuples). A text that neither reading accepts gives
    // Undefined, with the JSON reader's message in errorMessage.
    static QJsonValue JSONParse(const QString& text, QString* errorMessage = nullptr);

    // A widget value as it goes into a domain text.
    static QString valueText(const QJsonValue& value);
    static QString valueText(const QVariant& value);
    static QString valueText(const QString& value) { return value; }
    template <typename T>
        requires std::is_arithmetic_v<T>
    static QString valueText(T value)
    {
        return valueText(QJsonValue(double(value)));
    }
};
