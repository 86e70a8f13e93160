// Loading a data set folder (see README.md for the format).
#include "FakeOdooServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

struct Loader
{
    QDir dir;
    QDate today;
    QString loadTime;
    QString error;

    bool readJson(const QString& relative, QJsonValue* out, bool optional)
    {
        QFile f(dir.filePath(relative));
        if (!f.exists()) {
            if (optional)
                return true;
            error = QStringLiteral("%1: missing").arg(relative);
            return false;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("%1: %2").arg(relative, f.errorString());
            return false;
        }
        QJsonParseError perr;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
        if (perr.error != QJsonParseError::NoError) {
            error = QStringLiteral("%1: %2 at offset %3").arg(relative, perr.errorString()).arg(perr.offset);
            return false;
        }
        *out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        return true;
    }

    QString readText(const QString& relative, bool* ok)
    {
        QFile f(dir.filePath(relative));
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("%1: %2").arg(relative, f.errorString());
            *ok = false;
            return {};
        }
        *ok = true;
        return QString::fromUtf8(f.readAll());
    }

    // "@today", "@today-N", "@today+N", with an optional time; "@now"; "@file:<path>"
    QJsonValue resolve(const QJsonValue& v)
    {
        if (v.isArray()) {
            QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                a[i] = resolve(a[i]);
            return a;
        }
        if (v.isObject()) {
            QJsonObject o = v.toObject();
            for (auto it = o.begin(); it != o.end(); ++it)
                it.value() = resolve(it.value());
            return o;
        }
        if (!v.isString() || !v.toString().startsWith(QLatin1Char('@')))
            return v;
        const QString s = v.toString();
        if (s == QLatin1String("@now"))
            return loadTime;
        static const QRegularExpression day(QStringLiteral("^@today(?:([+-])(\\d+))?(?:\\s+(\\d{2}:\\d{2}:\\d{2}))?$"));
        const auto m = day.match(s);
        if (m.hasMatch()) {
            int n = m.captured(2).toInt();
            if (m.captured(1) == QLatin1String("-"))
                n = -n;
            const QString date = today.addDays(n).toString(QStringLiteral("yyyy-MM-dd"));
            return m.captured(3).isEmpty() ? date : date + QLatin1Char(' ') + m.captured(3);
        }
        if (s.startsWith(QLatin1String("@file:"))) {
            const QString rel = s.mid(6);
            const QString path = QDir::cleanPath(dir.filePath(rel));
            if (!path.startsWith(QDir::cleanPath(dir.absolutePath()) + QLatin1Char('/'))) {
                error = QStringLiteral("%1: outside the data set").arg(rel);
                return false;
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("%1: %2").arg(rel, f.errorString());
                return false;
            }
            return QString::fromLatin1(f.readAll().toBase64());
        }
        return v;
    }
};

} // namespace

bool FakeOdooServer::loadDataSet(const QString& path, QString* errorOut)
{
    Loader l{QDir(path), m_store.today(), FakeModelStore::nowText(), {}};
    auto fail = [&](const QString& e) {
        if (errorOut)
            *errorOut = e;
        return false;
    };
    if (!l.dir.exists())
        return fail(QStringLiteral("%1: no such folder").arg(path));
    QJsonValue database;
    if (!l.readJson(QStringLiteral("database.json"), &database, false))
        return fail(l.error);
    const QJsonObject db = database.toObject();
    if (db.contains(QStringLiteral("name")))
        m_dbName = db.value(QStringLiteral("name")).toString();
    m_serverVersion = db.value(QStringLiteral("server_version")).toString();
    m_modules.clear();
    for (const QJsonValue& m : db.value(QStringLiteral("modules")).toArray())
        m_modules << m.toString();

    // models
    const QDir modelsDir(l.dir.filePath(QStringLiteral("models")));
    const QStringList modelFiles = modelsDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    struct Pending { QString model; QJsonArray records; };
    QList<Pending> pending;
    for (const QString& file : modelFiles) {
        QJsonValue v;
        if (!l.readJson(QStringLiteral("models/") + file, &v, false))
            return fail(l.error);
        const QJsonObject o = v.toObject();
        const QString name = o.value(QStringLiteral("model")).toString(file.chopped(5));
        FakeModel& m = m_store.addModel(name, o.value(QStringLiteral("description")).toString());
        if (o.contains(QStringLiteral("rec_name")))
            m.recName = o.value(QStringLiteral("rec_name")).toString();
        if (o.contains(QStringLiteral("order")))
            m.order = o.value(QStringLiteral("order")).toString();
        m.parentField = o.value(QStringLiteral("parent_field")).toString();
        const QJsonObject depends = o.value(QStringLiteral("depends_80")).toObject();
        for (auto it = depends.begin(); it != depends.end(); ++it) {
            QStringList paths;
            for (const QJsonValue& path : it.value().toArray())
                paths.append(path.toString());
            m.depends80.insert(it.key(), paths);
        }
        for (const QJsonValue& field : o.value(QStringLiteral("onchange_80")).toArray())
            m.onchange80.append(field.toString());
        if (o.contains(QStringLiteral("fields"))) {
            const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                QJsonObject d = it.value().toObject();
                if (!d.contains(QStringLiteral("type")))
                    return fail(QStringLiteral("models/%1: field %2 has no type").arg(file, it.key()));
                if (!d.contains(QStringLiteral("string")))
                    d.insert(QStringLiteral("string"), it.key());
                m.fields.insert(it.key(), d);
            }
        }
        const QJsonObject defaults = l.resolve(o.value(QStringLiteral("defaults"))).toObject();
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            m.defaults.insert(it.key(), it.value());
        pending.append({name, o.value(QStringLiteral("records")).toArray()});
        if (!l.error.isEmpty())
            return fail(QStringLiteral("models/%1: %2").arg(file, l.error));
    }
    for (const Pending& p : pending) {
        FakeModel& m = *m_store.model(p.model);
        for (const QJsonValue& rv : p.records) {
            QJsonObject rec = l.resolve(rv).toObject();
            if (!l.error.isEmpty())
                return fail(QStringLiteral("models/%1.json: %2").arg(p.model, l.error));
            for (auto it = m.fields.begin(); it != m.fields.end(); ++it)
                if (it.value().toObject().value(QStringLiteral("type")).toString() == QLatin1String("one2many"))
                    rec.remove(it.key()); // computed from the children
            if (!rec.contains(QStringLiteral("create_date")))
                rec.insert(QStringLiteral("create_date"), l.loadTime);
            if (!rec.contains(QStringLiteral("write_date")))
                rec.insert(QStringLiteral("write_date"), l.loadTime);
            m_store.putRecord(p.model, rec);
        }
    }

    // views
    QJsonValue views;
    if (!l.readJson(QStringLiteral("views.json"), &views, true))
        return fail(l.error);
    for (const QJsonValue& vv : views.toArray()) {
        const QJsonObject o = vv.toObject();
        FakeView v;
        v.id = o.value(QStringLiteral("id")).toInt();
        v.name = o.value(QStringLiteral("name")).toString();
        v.model = o.value(QStringLiteral("model")).toString();
        v.type = o.value(QStringLiteral("type")).toString();
        v.priority = o.value(QStringLiteral("priority")).toInt(16);
        v.xmlId = o.value(QStringLiteral("xml_id")).toString();
        bool ok = true;
        if (o.value(QStringLiteral("arch")).isString())
            v.arch = l.readText(o.value(QStringLiteral("arch")).toString(), &ok);
        if (ok && o.value(QStringLiteral("arch_61")).isString())
            v.arch61 = l.readText(o.value(QStringLiteral("arch_61")).toString(), &ok);
        if (!ok)
            return fail(QStringLiteral("views.json: %1").arg(l.error));
        if (v.id <= 0 || v.model.isEmpty() || v.type.isEmpty())
            return fail(QStringLiteral("views.json: a view needs id, model and type"));
        m_store.addView(v);
    }

    // actions
    QJsonValue actions;
    if (!l.readJson(QStringLiteral("actions.json"), &actions, true))
        return fail(l.error);
    for (const QJsonValue& av : actions.toArray())
        m_store.addAction(l.resolve(av).toObject());

    // menus, and their tree_but_open bindings
    QJsonValue menus;
    if (!l.readJson(QStringLiteral("menus.json"), &menus, true))
        return fail(l.error);
    for (const QJsonValue& mv : menus.toArray()) {
        QJsonObject o = l.resolve(mv).toObject();
        if (!l.error.isEmpty())
            return fail(QStringLiteral("menus.json: %1").arg(l.error));
        if (!o.contains(QStringLiteral("sequence")))
            o.insert(QStringLiteral("sequence"), 10);
        const int id = m_store.putRecord(QStringLiteral("ir.ui.menu"), o);
        const QString action = o.value(QStringLiteral("action")).toString();
        if (!action.isEmpty())
            m_store.putRecord(QStringLiteral("ir.values"),
                              QJsonObject{{"id", 100000 + id}, {"name", o.value(QStringLiteral("name"))}, {"key", "action"},
                                          {"key2", "tree_but_open"}, {"model", "ir.ui.menu"}, {"res_id", id},
                                          {"value", action}});
    }

    QJsonValue values;
    if (!l.readJson(QStringLiteral("ir_values.json"), &values, true))
        return fail(l.error);
    for (const QJsonValue& vv : values.toArray()) {
        QJsonObject o = vv.toObject();
        if (!o.contains(QStringLiteral("key")))
            o.insert(QStringLiteral("key"), QStringLiteral("action"));
        if (!o.contains(QStringLiteral("res_id")))
            o.insert(QStringLiteral("res_id"), 0);
        m_store.putRecord(QStringLiteral("ir.values"), o);
    }

    // users
    for (const QJsonValue& uv : db.value(QStringLiteral("users")).toArray()) {
        const QJsonObject u = uv.toObject();
        const int id = u.value(QStringLiteral("id")).toInt();
        if (!m_store.exists(QStringLiteral("res.users"), id))
            return fail(QStringLiteral("database.json: user %1 is no res.users record").arg(id));
        addUser(id, u.value(QStringLiteral("login")).toString(), u.value(QStringLiteral("password")).toString());
    }
    m_store.ensureBuiltinModels();
    return true;
}
