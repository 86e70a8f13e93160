#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// A minimal XML element tree for view architectures (QXmlStreamReader based).
struct FakeXmlNode
{
    bool isText = false;
    QString text;   // text nodes
    QString tag;    // elements
    QList<QPair<QString, QString>> attrs;
    QList<FakeXmlNode> children;

    QString attr(const QString& name, const QString& fallback = {}) const;
    bool hasAttr(const QString& name) const;
    void setAttr(const QString& name, const QString& value);

    // Parses an element; on failure returns a node with an empty tag and sets error.
    // Elements nested deeper than 256 levels are a failure, as in libxml2.
    static FakeXmlNode parse(const QString& xml, QString* error = nullptr);
    QString toXml() const;

    // The web client's JSON tree {"tag","attrs","children"}; whitespace-only text is
    // dropped unless preserveWhitespace. attrHook turns an attribute into JSON members
    // (return false to keep it as text).
    using AttrHook = std::function<bool(const QString& name, const QString& value, QJsonObject& attrs)>;
    QJsonObject toJsonTree(bool preserveWhitespace = false, const AttrHook& attrHook = {}) const;
};
