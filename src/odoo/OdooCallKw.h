#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// A model's method called by name through "/web/dataset/call_kw", the one
// route every version has for it (7.0 and 8.0 lack most of 6.1's
// dedicated routes and use it in their place).

// "/web/dataset/call_kw".
QString callKwRoute();

// The params of a call_kw request: the model, the method, its positional
// args (a list; load_menus on 8.0 takes an empty object) and its keyword
// args, an empty object when the method takes none. The caller adds the
// session id and whatever else its version sends beside them.
QJsonObject callKwParams(const QString& model, const QString& method, const QJsonValue& args,
                         const QJsonObject& kwargs = QJsonObject());
