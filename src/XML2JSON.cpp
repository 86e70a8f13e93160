#include "XML2JSON.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace {

// The parsed element before conversion: its name, attributes and content
// (child elements and text pieces) after the parser settings have applied.
struct Element
{
    struct Item
    {
        std::unique_ptr<Element> element; // null for a text piece
        QString text;
    };

    QString name;
    QXmlStreamAttributes attributes;
    std::vector<Item> content;
};

// Reads the element at which reader stands, up to its end. Text between two
// markup items is collected first and trimmed once, so a comment or an
// entity reference does not split a piece.
// depth counts the element itself (the root is 1). An element deeper than
// XML2JSON::maxDepth puts the reader in error and is not read further.
std::unique_ptr<Element> readElement(QXmlStreamReader& reader, int depth)
{
    auto element = std::make_unique<Element>();
    element->name = reader.qualifiedName().toString();
    element->attributes = reader.attributes();
    if (depth > XML2JSON::maxDepth) {
        reader.raiseError(QStringLiteral("elements are nested deeper than %1 levels").arg(XML2JSON::maxDepth));
        return element;
    }

    QString pending;
    auto flushText = [&] {
        const QString piece = pending.trimmed();
        pending.clear();
        if (!piece.isEmpty())
            element->content.push_back({nullptr, piece});
    };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            flushText();
            element->content.push_back({readElement(reader, depth + 1), QString()});
            if (reader.hasError())
                return element;
            break;
        case QXmlStreamReader::EndElement:
            flushText();
            return element;
        case QXmlStreamReader::Characters:
            pending += reader.text();
            break;
        default: // comments, processing instructions, DTD pieces
            break;
        }
    }
    flushText();
    return element;
}

QJsonObject attributeRecord(const QXmlStreamAttributes& attributes)
{
    QJsonObject attrs;
    for (const QXmlStreamAttribute& attribute : attributes)
        attrs.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    return attrs;
}

bool isSingleText(const Element& element)
{
    return element.content.size() == 1 && !element.content.front().element;
}

QJsonValue convert(const Element& element);

// The entry a child element adds to its parent's children.
QJsonValue convertChild(const Element& child)
{
    if (isSingleText(child)) {
        const QString& text = child.content.front().text;
        if (child.attributes.isEmpty())
            return text;
        QJsonObject record = attributeRecord(child.attributes);
        record.insert(QStringLiteral("_content"), text);
        return record;
    }
    QJsonValue converted = convert(child);
    if (converted.isObject()) {
        QJsonObject record = converted.toObject();
        record.insert(QStringLiteral("tag"), child.name);
        return record;
    }
    return converted;
}

QJsonValue convert(const Element& element)
{
    if (element.content.empty()) {
        if (element.attributes.isEmpty())
            return QString();
        return QJsonObject{
            {QStringLiteral("children"), QJsonArray()},
            {QStringLiteral("attrs"), attributeRecord(element.attributes)},
            {QStringLiteral("_content"), QString()},
        };
    }

    QJsonArray children;
    for (const Element::Item& item : element.content) {
        if (item.element)
            children.append(convertChild(*item.element));
        else
            children.append(QString()); // a text piece beside other content
    }
    return QJsonObject{
        {QStringLiteral("children"), children},
        {QStringLiteral("attrs"), attributeRecord(element.attributes)},
    };
}

} // namespace

QJsonValue XML2JSON::parse(QXmlStreamReader& reader)
{
    if (reader.hasError() || !reader.isStartElement())
        return QJsonValue(QJsonValue::Undefined);
    const std::unique_ptr<Element> element = readElement(reader, 1);
    if (reader.hasError())
        return QJsonValue(QJsonValue::Undefined);
    return convert(*element);
}

QJsonValue XML2JSON::parse(const QString& xml, QString* errorMessage)
{
    QXmlStreamReader reader(xml);
    std::unique_ptr<Element> root;
    while (!reader.atEnd() && !root) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            root = readElement(reader, 1);
    }
    // The rest of the document must be well-formed too.
    while (!reader.atEnd())
        reader.readNext();

    QString message;
    if (reader.hasError())
        message = QStringLiteral("XML error at line %1, column %2: %3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
    else if (!root)
        message = QStringLiteral("XML holds no element");
    if (!message.isEmpty()) {
        if (errorMessage)
            *errorMessage = message;
        return QJsonValue(QJsonValue::Undefined);
    }
    if (errorMessage)
        errorMessage->clear();
    return convert(*root);
}
