#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A small reader of the Python expressions the server keeps as text in actions and
// views: domains "[('state','=','draft')]", contexts "{'default_type': 'out'}",
// True/False/None, tuples (read as lists), numbers, strings (also u'...'), and,
// when an evaluation context is given, names (uid, active_id, context, ...),
// attribute and item access, context.get(key, default), comparisons, and/or/not,
// the conditional expression and + - * / %.
namespace FakePyLiteral {

// ast.literal_eval: names other than True/False/None are an error.
QJsonValue literal(const QString& text, bool* ok = nullptr, QString* error = nullptr);

// eval(text, names): names are looked up in `names`; an unknown name is an error.
QJsonValue evaluate(const QString& text, const QJsonObject& names,
                    bool* ok = nullptr, QString* error = nullptr);

// Python's repr of a JSON value (lists as lists, objects as dicts, u-less strings).
QString repr(const QJsonValue& value);

} // namespace FakePyLiteral
