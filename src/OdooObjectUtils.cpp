/*
 * Folds the members of one JSON context into another, with the source winning on equal keys. Both
 * public overloads rest on the same two helpers: one copies members, the other applies that copy
 * to the first element of a list. Qt's JSON containers are handed out by value, so each branch
 * edits a local copy and must store it back into the target. When nothing could be merged, the
 * target is not written.
 */
#include "OdooObjectUtils.h"

#include "StringUtils.h"
#include "odoo/models/OdooCompoundContext.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Inserting under an existing key replaces its value, which is what makes the source win: {"a": 1,
// "b": 2} with source {"b": 3} ends as {"a": 1, "b": 3}.
void copyMembers(QJsonObject& target, const QJsonValue& source)
{
    if (!source.isObject())
        return;
    const QJsonObject members = source.toObject();
    for (auto it = members.begin(); it != members.end(); ++it)
        target.insert(it.key(), it.value());
}

// The source goes into the first element of list when that is a plain
// object (or, with createFirst, when the list is empty or starts with null).
bool mergeIntoFirst(QJsonArray& list, const QJsonValue& source, bool createFirst)
{
    if (list.isEmpty()) {
        if (!createFirst)
            return false;
        // A source that is no object still leaves an empty object here, so an empty list becomes
        // [{}].
        QJsonObject first;
        copyMembers(first, source);
        list.append(first);
        return true;
    }
    QJsonValue head = list.at(0);
    if (head.isObject()) {
        QJsonObject first = head.toObject();
        copyMembers(first, source);
        list.replace(0, first);
        return true;
    }
    if (createFirst && (head.isNull() || head.isUndefined())) {
        QJsonObject first;
        copyMembers(first, source);
        list.replace(0, first);
        return true;
    }
    return false;
}

} // namespace

QJsonValue OdooObjectUtils::mergeContext(QJsonValue& target, const QJsonValue& source)
{
    if (!jsonv::truthy(target)) {
        QJsonObject fresh;
        copyMembers(fresh, source);
        target = fresh;
        return target;
    }
    if (target.isArray()) {
        QJsonArray list = target.toArray();
        if (mergeIntoFirst(list, source, false))
            target = list;
        return target;
    }
    if (target.isObject()) {
        QJsonObject object = target.toObject();
        if (object.contains(QLatin1String("__contexts"))) {
            QJsonValue contexts = object.value(QLatin1String("__contexts"));
            if (contexts.isArray()) {
                QJsonArray list = contexts.toArray();
                if (mergeIntoFirst(list, source, true)) {
                    object.insert(QLatin1String("__contexts"), list);
                    target = object;
                }
            }
            return target;
        }
        copyMembers(object, source);
        target = object;
        return target;
    }
    if (target.isString()) {
        QJsonValue parsed = StringUtils::JSONParse(target.toString());
        if (parsed.isObject()) {
            // The target is now an object, so the nested call takes an object branch and the
            // recursion ends there.
            target = parsed;
            return mergeContext(target, source);
        }
    }
    return target;
}

OdooCompoundContext& OdooObjectUtils::mergeContext(OdooCompoundContext& target, const QJsonValue& source)
{
    QJsonArray list = target.contexts();
    if (mergeIntoFirst(list, source, false))
        target.setContexts(list);
    return target;
}
