#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>

class FakeModelStore;

enum class FakeVersion { V61, V70, V80 };

// One call of a model method (call_kw, call, call_button, onchange, /jsonrpc
// execute_kw) or of a workflow signal, as a registered handler sees it.
struct FakeCall
{
    QString model;
    QString method;      // the method name, or the workflow signal
    QJsonArray args;     // positional arguments as sent (6.1: compound contexts evaluated)
    QJsonObject kwargs;  // keyword arguments as sent
    QJsonObject context; // the call's context (kwargs.context, the context argument, or the request's)
    int uid = 0;
    FakeVersion version = FakeVersion::V61;
    FakeModelStore& store;

    // The record ids of the call: args[0] as a list (an int becomes a one-item list).
    QList<int> ids() const;
};

using MethodHandler = std::function<QJsonValue(FakeCall&)>;
