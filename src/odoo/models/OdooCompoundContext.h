#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A context that the server evaluates itself: the 6.1 web client's
// "compound_context". It goes out as
//   {"__ref": "compound_context", "__eval_context": null,
//    "__contexts": [{"active_id": id, "active_ids": [id], "active_model": model}]}
class OdooCompoundContext
{
public:
    OdooCompoundContext(quint32 recordId = 0, const QString& model = QString());

    // The contexts the server merges, in order; the first is a plain object
    // unless someone replaced it.
    QJsonArray contexts() const { return m_contexts; }
    void setContexts(const QJsonArray& contexts) { m_contexts = contexts; }

    QJsonObject toJson() const;

    // value is a compound context as it goes over the wire.
    static bool isCompound(const QJsonValue& value);

    // What the 6.1 server makes of a compound context: base (the session's
    // context) with every plain object of __contexts merged in, in order, the
    // later winning (__eval_context only feeds the evaluation of expressions,
    // which plain objects do not have).
    // Servers 7.0 and 8.0 reject compound contexts, so the client sends them
    // this instead. A value that is not compound gives base merged with the
    // value when it is a plain object, else base.
    static QJsonObject evaluate(const QJsonValue& value, const QJsonObject& base);

    friend bool operator==(const OdooCompoundContext&, const OdooCompoundContext&) = default;

private:
    QJsonArray m_contexts;
};
