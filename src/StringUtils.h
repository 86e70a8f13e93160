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
    // (field name, value text) pair in order, every "," followed by the name
    // (blanks between them allowed and kept) becomes "," followed by the
    // value. Only a whole name matches: ",partner_id" is not found inside
    // ",partner_id_invoice". Each later pair works on the text as the earlier
    // ones left it. An empty domain gives "".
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

    // Parses a server text (a domain or a context as the server writes it).
    // The text is read as a Python literal (single or double quotes, quotes
    // inside texts, True/False/None, tuples; JSON reads the same way). Only
    // when that fails is it read as JSON with every single quote turned into
    // a double quote. A text that neither reading accepts gives Undefined,
    // with the JSON reader's message in errorMessage.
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
