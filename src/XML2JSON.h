#pragma once

#include <QJsonValue>
#include <QString>

class QXmlStreamReader;

// Turns a view architecture given as XML text (servers 7.0 and 8.0) into the
// node tree that server 6.1 sends ready-made: records {tag, attrs, children}
// whose children are nodes and texts in document order.
//
// Parser settings: comments and processing instructions are dropped, every
// text piece is trimmed and pieces of only white space are dropped (adjacent
// pieces, also around a dropped comment, form one piece).
//
// Conversion of an element:
// - its content items, in order, each add one entry to "children":
//   - a child element whose whole content is one text piece gives that
//     text when it has no attributes, else a record {"_content": text,
//     <attribute>: value...} (no tag, attrs or children);
//   - any other child element gives its own conversion, with "tag" set to
//     the element's name when that is a record;
//   - a text piece beside other content gives "";
// - "attrs" holds the element's attributes, name to text;
// - an element without content gives "" when it has no attributes, else the
//   record with empty "children", its "attrs" and "_content" "".
// The element handed to parse itself gets no "tag".
//
// Elements nested deeper than maxDepth (the root element is level 1) are an
// error, as malformed XML is: the text gives Undefined and a message.
class XML2JSON
{
public:
    static constexpr int maxDepth = 256;

    // Converts the element at which reader stands (a StartElement) and
    // leaves the reader on its EndElement. A reader in error gives Undefined.
    static QJsonValue parse(QXmlStreamReader& reader);

    // Parses xml and converts its root element. Undefined (and the reader's
    // message in errorMessage) when the text is not well-formed XML or holds
    // no element.
    static QJsonValue parse(const QString& xml, QString* errorMessage = nullptr);
};
