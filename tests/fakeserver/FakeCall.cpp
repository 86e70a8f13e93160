/*
 * Reads record ids from the first argument, dropping list items that are not numbers; other input
 * gives an empty list.
 */
#include "FakeCall.h"

QList<int> FakeCall::ids() const
{
    QList<int> out;
    const QJsonValue first = args.isEmpty() ? QJsonValue() : args.at(0);
    if (first.isArray()) {
        for (const QJsonValue& v : first.toArray())
            if (v.isDouble())
                out << v.toInt();
    } else if (first.isDouble()) {
        out << first.toInt();
    }
    return out;
}
