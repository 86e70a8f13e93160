/*
 * Reads XML text into a tree of nodes held by value and writes such a tree back as XML or as the
 * JSON tree. One type serves both kinds of node: isText decides whether text counts, or tag, attrs
 * and children. parse() builds the tree bottom-up with a stack, and both writers walk it
 * recursively, so the depth limit of the parser also bounds their recursion on a parsed tree.
 */
#include "FakeXml.h"

#include <QJsonArray>
#include <QXmlStreamReader>

// The first match wins. An attribute that is present but empty gives its empty value, not the
// fallback; hasAttr() tells the two apart.
QString FakeXmlNode::attr(const QString& name, const QString& fallback) const
{
    for (const auto& [k, v] : attrs)
        if (k == name)
            return v;
    return fallback;
}

bool FakeXmlNode::hasAttr(const QString& name) const
{
    for (const auto& [k, v] : attrs)
        if (k == name)
            return true;
    return false;
}

// A known name keeps its place in the list and a new one goes last, so toXml() writes the
// attributes in a stable order.
void FakeXmlNode::setAttr(const QString& name, const QString& value)
{
    for (auto& [k, v] : attrs)
        if (k == name) {
            v = value;
            return;
        }
    attrs.append({name, value});
}

namespace {
constexpr int kMaxDepth = 256;
}

FakeXmlNode FakeXmlNode::parse(const QString& xml, QString* error)
{
    QXmlStreamReader r(xml);
    QList<FakeXmlNode> stack;
    FakeXmlNode root;
    bool haveRoot = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // libxml2 (under lxml, which the servers parse views with) stops
            // at 256 nested elements unless told to read huge trees.
            if (stack.size() >= kMaxDepth) {
                // The root arrives with an empty stack, so 256 levels pass and the 257th raises
                // this. The raised error makes hasError() true below.
                r.raiseError(QStringLiteral("Excessive depth in document: %1 use XML_PARSE_HUGE option, line %2, column %3")
                                 .arg(kMaxDepth)
                                 .arg(r.lineNumber())
                                 .arg(r.columnNumber()));
                break;
            }
            FakeXmlNode n;
            n.tag = r.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                n.attrs.append({a.qualifiedName().toString(), a.value().toString()});
            stack.append(n);
        } else if (r.isEndElement()) {
            // A node joins its parent only when it closes, because children are stored as copies
            // and must be complete by then.
            FakeXmlNode n = stack.takeLast();
            if (stack.isEmpty()) {
                root = n;
                haveRoot = true;
            } else {
                stack.last().children.append(n);
            }
        } else if (r.isCharacters() && !stack.isEmpty()) {
            FakeXmlNode t;
            t.isText = true;
            t.text = r.text().toString();
            auto& kids = stack.last().children;
            // Comments are passed over, so the text around one arrives in pieces; joining them
            // leaves a single text node.
            if (!kids.isEmpty() && kids.last().isText)
                kids.last().text += t.text;
            else
                kids.append(t);
        }
    }
    // The error counts even when a root was read, since content after the closing tag fails only
    // then.
    if (r.hasError() || !haveRoot) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("no root element");
        return {};
    }
    return root;
}

static QString escapeText(const QString& s, bool attr)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"':
            if (attr) { out += QStringLiteral("&quot;"); break; }
            out += c;
            break;
        case '\n':
            // A reader turns a raw newline in an attribute value into a space; the character
            // reference survives.
            if (attr) { out += QStringLiteral("&#10;"); break; }
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

QString FakeXmlNode::toXml() const
{
    if (isText)
        return escapeText(text, false);
    QString out = QLatin1Char('<') + tag;
    for (const auto& [k, v] : attrs)
        out += QLatin1Char(' ') + k + QStringLiteral("=\"") + escapeText(v, true) + QLatin1Char('"');
    if (children.isEmpty())
        return out + QStringLiteral("/>");
    out += QLatin1Char('>');
    for (const FakeXmlNode& c : children)
        out += c.toXml();
    return out + QStringLiteral("</") + tag + QLatin1Char('>');
}

QJsonObject FakeXmlNode::toJsonTree(bool preserveWhitespace, const AttrHook& attrHook) const
{
    QJsonObject o;
    const qsizetype colon = tag.indexOf(QLatin1Char(':'));
    o.insert(QStringLiteral("tag"), colon >= 0 ? tag.mid(colon + 1) : tag);
    QJsonObject a;
    for (const auto& [k, v] : attrs) {
        // A hook that returns true has put its own members into a, so the plain text is left out.
        if (attrHook && attrHook(k, v, a))
            continue;
        a.insert(k, v);
    }
    o.insert(QStringLiteral("attrs"), a);
    QJsonArray kids;
    for (const FakeXmlNode& c : children) {
        if (c.isText) {
            if (preserveWhitespace || !c.text.trimmed().isEmpty())
                kids.append(c.text);
        } else {
            kids.append(c.toJsonTree(preserveWhitespace, attrHook));
        }
    }
    o.insert(QStringLiteral("children"), kids);
    return o;
}
