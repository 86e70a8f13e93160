#pragma once

#include <QJsonValue>
#include <QString>

// Reads the literal notation the server writes its domains and contexts in:
// Python literals. Texts in single or double quotes (with backslash escapes
// and an optional u/r/b prefix), numbers, True/False/None (and JSON's
// true/false/null), lists, tuples (read as lists) and dicts (keys become
// texts). Anything else (a name such as active_id, an expression, a call) is
// an error: the result is Undefined and errorMessage says where. Never
// crashes, also on deeply nested or truncated input.
class PyLiteral
{
public:
    static QJsonValue parse(const QString& text, QString* errorMessage = nullptr);
};
