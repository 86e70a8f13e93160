#pragma once

// A check shared by the stock screens' tests: the requests of a session
// name only fields that the server's models of its version have.

#include "ShellHomeTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace shelltest {

// The names of a leaf list's fields (leaves only, operators skipped).
inline QStringList domainFields(const QJsonArray& domain)
{
    QStringList names;
    for (const QJsonValue& leaf : domain)
        if (leaf.isArray())
            names << leaf.toArray().at(0).toString().section(QLatin1Char('.'), 0, 0);
    return names;
}

// Every model.field that a search_read or call of the session named
// (fields read, domain leaves, values written or created) and the
// server's model of its version lacks.
inline QStringList lackingFields(ShellApp& shell)
{
    QStringList lacking;
    FakeModelStore& store = shell.server().store();
    auto check = [&](const QString& model, const QStringList& names) {
        const FakeModel* m = store.model(model);
        for (const QString& name : names) {
            if (name == QLatin1String("id"))
                continue;
            if (!m || !m->fields.contains(name))
                lacking << model + QLatin1Char('.') + name;
        }
    };
    for (const auto& entry : shell.requests(QStringLiteral("/web/dataset/*"))) {
        const QJsonObject p = entry.params;
        const QString model = p.value("model").toString();
        QStringList names = domainFields(p.value("domain").toArray());
        for (const QJsonValue& f : p.value("fields").toArray())
            names << f.toString();
        const QString method = p.value("method").toString();
        if (method == QLatin1String("create") || method == QLatin1String("write")) {
            const QJsonArray args = p.value("args").toArray();
            const QJsonObject values = args.last().toObject();
            names << values.keys();
            for (const QJsonValue& command : values.value("item_ids").toArray())
                check(QStringLiteral("stock.transfer_details_items"), command.toArray().at(2).toObject().keys());
        }
        if (p.value("data").isObject())
            names << p.value("data").toObject().keys();
        check(model, names);
    }
    return lacking;
}

} // namespace shelltest
