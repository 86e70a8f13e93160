// Loading a data set folder (see README.md for the format).
#include "FakeOdooServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <functional>

namespace {

// Fills the fake server's store from a folder of JSON files, reduced to the one server version
// that the store plays. loadDataSet drives it: it reads database.json, then each model file, which
// modelForVersion merges into the shape of that version, then views, actions, menus, bindings and
// users. Loader does the file access and turns "@" placeholders into values, and typeDateValues
// then fits dates to their field types. Failures travel through the shared error text of the
// Loader, and since resolve has no other way to report one, its callers have to look at that text
// afterwards. The order matters: model definitions come before records, and users come after the
// res.users records they refer to.
struct Loader
{
    QDir dir;
    // The day that "@today" counts from; it comes from the store, so the data and the store agree
    // on it.
    QDate today;
    // Taken once per load, so "@now" and the filled-in create_date and write_date are the same in
    // all records.
    QString loadTime;
    // Empty as long as nothing failed. It is not cleared between calls, so a text set by resolve
    // stays until a caller looks at it.
    QString error;

    // Returns false with error set when the file can't be used. A missing optional file counts as
    // success and leaves *out untouched, so a caller's fresh QJsonValue stays null and its
    // toArray() gives an empty list to loop over. An optional file that exists must still open and
    // parse.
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

    // The result alone can't show a failure, because an empty file also gives an empty string;
    // that is what *ok is for.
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
            // The elements are resolved in a copy, at any depth, because the recursion comes back
            // here for nested arrays and objects.
            QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                a[i] = resolve(a[i]);
            return a;
        }
        if (v.isObject()) {
            // Values are resolved but keys are not, so a key that starts with "@" stays as
            // written.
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
        // Captures the sign, the number of days, the time as hh:mm and the seconds with their
        // colon. The anchors make the whole string match, so a text that merely begins with
        // "@today" is left alone.
        static const QRegularExpression day(
            QStringLiteral("^@today(?:([+-])(\\d+))?(?:\\s+(\\d{2}:\\d{2})(:\\d{2})?)?$"));
        const auto m = day.match(s);
        if (m.hasMatch()) {
            // Without an offset the capture is empty and toInt() gives 0, which is today itself.
            // With today on the 10th, "@today-3 09:30" captures "-", "3" and "09:30", n becomes
            // -3, and the result is the 7th with the time 09:30:00.
            int n = m.captured(2).toInt();
            if (m.captured(1) == QLatin1String("-"))
                n = -n;
            const QString date = today.addDays(n).toString(QStringLiteral("yyyy-MM-dd"));
            if (m.captured(3).isEmpty())
                return date;
            // The captured seconds already carry their colon, so the default needs one too.
            const QString seconds = m.captured(4).isEmpty() ? QStringLiteral(":00") : m.captured(4);
            return date + QLatin1Char(' ') + m.captured(3) + seconds;
        }
        if (s.startsWith(QLatin1String("@file:"))) {
            const QString rel = s.mid(6);
            // cleanPath folds any ".." before the comparison, which works on plain text. The slash
            // added to the folder's path keeps a neighbour with a longer name out: for a folder
            // "demo", a file in "demo2" doesn't match "demo/".
            const QString path = QDir::cleanPath(dir.filePath(rel));
            if (!path.startsWith(QDir::cleanPath(dir.absolutePath()) + QLatin1Char('/'))) {
                error = QStringLiteral("%1: outside the data set").arg(rel);
                // The false is just a placeholder value; the failure is in error.
                return false;
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("%1: %2").arg(rel, f.errorString());
                return false;
            }
            // JSON can't hold raw bytes, so the file's content becomes Base64 text.
            return QString::fromLatin1(f.readAll().toBase64());
        }
        // A string with an unknown "@" form is ordinary data and passes unchanged.
        return v;
    }
};

// One model file as the loaded version has it: "by_version" applied (fields
// renamed, dropped, added or replaced; defaults, records and record values
// merged). Returns an empty object with *error set on a mistake in the file.
QJsonObject modelForVersion(const QJsonObject& file, const QString& version, QString* error)
{
    static const QStringList known{QStringLiteral("6.1"), QStringLiteral("7.0"), QStringLiteral("8.0")};
    const QJsonObject byVersion = file.value(QStringLiteral("by_version")).toObject();
    // A mistyped version key would otherwise never be looked up, and its changes would be lost
    // without a word. The keys of all versions are checked, not just that of the loaded one.
    for (auto it = byVersion.begin(); it != byVersion.end(); ++it)
        if (!known.contains(it.key())) {
            *error = QStringLiteral("by_version: unknown version %1").arg(it.key());
            return {};
        }
    const QJsonObject v = byVersion.value(version).toObject();
    // Starts from the whole file, so keys not handled below, such as the model's name, order or
    // rec_name, keep their common value; the same keys inside a version block have no effect. The
    // two version keys are removed because they steer the loading and are no part of the model.
    QJsonObject out = file;
    out.remove(QStringLiteral("by_version"));
    out.remove(QStringLiteral("versions"));
    QJsonObject fields = file.value(QStringLiteral("fields")).toObject();
    QJsonObject defaults = file.value(QStringLiteral("defaults")).toObject();
    QJsonArray records = file.value(QStringLiteral("records")).toArray();
    // at() returns a copy, so each record is changed outside the array and then written back.
    auto forEachRecord = [&records](const std::function<void(QJsonObject&)>& f) {
        for (qsizetype i = 0; i < records.size(); ++i) {
            QJsonObject rec = records.at(i).toObject();
            f(rec);
            records[i] = rec;
        }
    };

    // Renames and drops apply to the common part; what the version states
    // itself (fields, records, record values) uses the version's own names.
    const QJsonObject renames = v.value(QStringLiteral("rename_fields")).toObject();
    // A rename moves the field's definition, its default and its value in each record together, so
    // that the three keep using one name. Records without the field stay without it.
    for (auto it = renames.begin(); it != renames.end(); ++it) {
        const QString from = it.key();
        const QString to = it.value().toString();
        if (!fields.contains(from) || to.isEmpty()) {
            *error = QStringLiteral("by_version %1: rename of %2, which is no field").arg(version, from);
            return {};
        }
        fields.insert(to, fields.take(from));
        if (defaults.contains(from))
            defaults.insert(to, defaults.take(from));
        forEachRecord([&](QJsonObject& rec) {
            if (rec.contains(from))
                rec.insert(to, rec.take(from));
        });
    }
    // Runs after the renames, so a field that was renamed has to be dropped by its new name.
    for (const QJsonValue& dv : v.value(QStringLiteral("drop_fields")).toArray()) {
        const QString name = dv.toString();
        if (!fields.contains(name)) {
            *error = QStringLiteral("by_version %1: drop of %2, which is no field").arg(version, name);
            return {};
        }
        fields.remove(name);
        defaults.remove(name);
        forEachRecord([&](QJsonObject& rec) { rec.remove(name); });
    }
    // Appended after the renames and drops, which must not touch the version's own records, and
    // before record_values, which can therefore change these records too.
    for (const QJsonValue& r : v.value(QStringLiteral("records")).toArray())
        records.append(r);
    const QJsonObject recordValues = v.value(QStringLiteral("record_values")).toObject();
    for (auto it = recordValues.begin(); it != recordValues.end(); ++it) {
        bool found = false;
        forEachRecord([&](QJsonObject& rec) {
            // Ids are compared as text because JSON object keys are strings: the key "12" matches
            // the id 12, while "012" matches nothing. A record without an id is skipped first,
            // since its missing id would read as 0 and match the key "0".
            if (!rec.contains(QStringLiteral("id")) || QString::number(rec.value(QStringLiteral("id")).toInt()) != it.key())
                return;
            const QJsonObject values = it.value().toObject();
            // Merges by key: the values listed here replace or extend those of the record, and its
            // other values stay.
            for (auto val = values.begin(); val != values.end(); ++val)
                rec.insert(val.key(), val.value());
            found = true;
        });
        if (!found) {
            *error = QStringLiteral("by_version %1: record_values for id %2, which has no record").arg(version, it.key());
            return {};
        }
    }
    // A field given here replaces the common definition as a whole. To change one attribute, the
    // version block has to repeat the others, including the type, without which loadDataSet
    // rejects the field.
    const QJsonObject added = v.value(QStringLiteral("fields")).toObject();
    for (auto it = added.begin(); it != added.end(); ++it)
        fields.insert(it.key(), it.value());
    const QJsonObject moreDefaults = v.value(QStringLiteral("defaults")).toObject();
    for (auto it = moreDefaults.begin(); it != moreDefaults.end(); ++it)
        defaults.insert(it.key(), it.value());

    // Merged by key: a version's list of paths for a field replaces the common list instead of
    // extending it.
    QJsonObject depends = file.value(QStringLiteral("depends_80")).toObject();
    const QJsonObject moreDepends = v.value(QStringLiteral("depends_80")).toObject();
    for (auto it = moreDepends.begin(); it != moreDepends.end(); ++it)
        depends.insert(it.key(), it.value());
    // A union: the common names come first and the version's names follow, each added only if it
    // is not there yet.
    QJsonArray onchange = file.value(QStringLiteral("onchange_80")).toArray();
    for (const QJsonValue& f : v.value(QStringLiteral("onchange_80")).toArray())
        if (!onchange.contains(f))
            onchange.append(f);

    out.insert(QStringLiteral("fields"), fields);
    out.insert(QStringLiteral("defaults"), defaults);
    out.insert(QStringLiteral("records"), records);
    out.insert(QStringLiteral("depends_80"), depends);
    out.insert(QStringLiteral("onchange_80"), onchange);
    return out;
}

// A date field keeps only the date of a value written with a time; a datetime
// field gets midnight for a plain date. Other values are left as they are.
QJsonValue typedDateValue(const QString& type, const QJsonValue& value)
{
    // Values such as false or null have no text to adjust.
    if (!value.isString())
        return value;
    const QString text = value.toString();
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression withTime(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[ T]\\d{2}:\\d{2}(:\\d{2})?$"));
    if (type == QLatin1String("date")) {
        const auto m = withTime.match(text);
        return m.hasMatch() ? QJsonValue(m.captured(1)) : value;
    }
    if (type == QLatin1String("datetime")) {
        if (dateOnly.match(text).hasMatch())
            return text + QStringLiteral(" 00:00:00");
        // The seconds are optional in the pattern, so an empty second capture means hh:mm alone.
        // "T" or a blank at position 10 becomes a blank in both cases: a time written as "T09:30"
        // ends as " 09:30:00".
        const auto m = withTime.match(text);
        if (m.hasMatch() && m.captured(2).isEmpty())
            return text.left(10) + QLatin1Char(' ') + text.mid(11) + QStringLiteral(":00");
        if (m.hasMatch())
            return text.left(10) + QLatin1Char(' ') + text.mid(11);
    }
    return value;
}

// Changes the values in place. A key that is no field gives an empty type, and its value stays as
// it is. Placeholders must be resolved before this, because "@today" itself matches no date
// pattern.
void typeDateValues(const QJsonObject& fields, QJsonObject& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString type = fields.value(it.key()).toObject().value(QStringLiteral("type")).toString();
        it.value() = typedDateValue(type, it.value());
    }
}

} // namespace

// Returns false at the first problem, with the reason in *errorOut if the caller passed one.
// Nothing is rolled back then: what was stored before the failure stays in the store and the
// server.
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
    // The name is kept when the file gives none, whereas the server version and the module list
    // are replaced in any case.
    if (db.contains(QStringLiteral("name")))
        m_dbName = db.value(QStringLiteral("name")).toString();
    m_serverVersion = db.value(QStringLiteral("server_version")).toString();
    // The version of the store decides which version blocks apply; the server_version text read
    // above plays no part in that.
    const QString version = versionText(m_store.version());
    m_modules.clear();
    for (const QJsonValue& m : db.value(QStringLiteral("modules")).toArray())
        m_modules << m.toString();
    // Removal comes before adding, so a module named in both lists ends up installed, at the end
    // of the list.
    const QJsonObject moduleChanges = db.value(QStringLiteral("modules_by_version")).toObject().value(version).toObject();
    for (const QJsonValue& m : moduleChanges.value(QStringLiteral("remove")).toArray())
        m_modules.removeAll(m.toString());
    for (const QJsonValue& m : moduleChanges.value(QStringLiteral("add")).toArray())
        if (!m_modules.contains(m.toString()))
            m_modules << m.toString();

    // models
    const QDir modelsDir(l.dir.filePath(QStringLiteral("models")));
    // Sorting by name makes the load order the same on each run, whatever the file system returns.
    const QStringList modelFiles = modelsDir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // Holds the records back until all model files are read, so that the definitions of all models
    // are registered before the first record is stored.
    struct Pending { QString model; QJsonArray records; };
    QList<Pending> pending;
    for (const QString& file : modelFiles) {
        QJsonValue v;
        if (!l.readJson(QStringLiteral("models/") + file, &v, false))
            return fail(l.error);
        const QJsonObject whole = v.toObject();
        // Without "versions" a model exists everywhere; with an empty list it exists nowhere. A
        // skipped file is left before modelForVersion runs, so mistakes in its "by_version" part
        // show up only when a version that has the model is loaded.
        if (whole.contains(QStringLiteral("versions"))) {
            bool here = false;
            for (const QJsonValue& ver : whole.value(QStringLiteral("versions")).toArray())
                here = here || ver.toString() == version;
            if (!here)
                continue; // the loaded version has no such model
        }
        QString versionError;
        const QJsonObject o = modelForVersion(whole, version, &versionError);
        if (!versionError.isEmpty())
            return fail(QStringLiteral("models/%1: %2").arg(file, versionError));
        // Without a "model" key the file name serves, less the five characters of ".json":
        // "res.partner.json" gives "res.partner".
        const QString name = o.value(QStringLiteral("model")).toString(file.chopped(5));
        FakeModel& m = m_store.addModel(name, o.value(QStringLiteral("description")).toString());
        // The record name and the order keep what addModel set unless the file states them; the
        // parent field becomes empty when it is not stated.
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
                // The label falls back to the field's technical name.
                if (!d.contains(QStringLiteral("string")))
                    d.insert(QStringLiteral("string"), it.key());
                m.fields.insert(it.key(), d);
            }
        }
        // The order counts: resolving turns "@today" into a plain date, and typing then adds
        // midnight if the field is a datetime. The typing reads m.fields, so the fields have to be
        // filled in before this point.
        QJsonObject defaults = l.resolve(o.value(QStringLiteral("defaults"))).toObject();
        typeDateValues(m.fields, defaults);
        for (auto it = defaults.begin(); it != defaults.end(); ++it)
            m.defaults.insert(it.key(), it.value());
        pending.append({name, o.value(QStringLiteral("records")).toArray()});
        if (!l.error.isEmpty())
            return fail(QStringLiteral("models/%1: %2").arg(file, l.error));
    }
    for (const Pending& p : pending) {
        // Each pending name was registered in the loop above, so the lookup is dereferenced
        // without a check.
        FakeModel& m = *m_store.model(p.model);
        for (const QJsonValue& rv : p.records) {
            QJsonObject rec = l.resolve(rv).toObject();
            if (!l.error.isEmpty())
                return fail(QStringLiteral("models/%1.json: %2").arg(p.model, l.error));
            typeDateValues(m.fields, rec);
            for (auto it = m.fields.begin(); it != m.fields.end(); ++it)
                if (it.value().toObject().value(QStringLiteral("type")).toString() == QLatin1String("one2many"))
                    rec.remove(it.key()); // computed from the children
            // Stamps written in the file win; the load time just fills the gaps.
            if (!rec.contains(QStringLiteral("create_date")))
                rec.insert(QStringLiteral("create_date"), l.loadTime);
            if (!rec.contains(QStringLiteral("write_date")))
                rec.insert(QStringLiteral("write_date"), l.loadTime);
            m_store.putRecord(p.model, rec);
        }
    }

    // A view or action with "versions" exists only in those.
    const auto inVersion = [&](const QJsonObject& o) {
        if (!o.contains(QStringLiteral("versions")))
            return true;
        for (const QJsonValue& ver : o.value(QStringLiteral("versions")).toArray())
            if (ver.toString() == version)
                return true;
        return false;
    };

    // views
    QJsonValue views;
    if (!l.readJson(QStringLiteral("views.json"), &views, true))
        return fail(l.error);
    for (const QJsonValue& vv : views.toArray()) {
        const QJsonObject o = vv.toObject();
        if (!inVersion(o))
            continue;
        FakeView v;
        v.id = o.value(QStringLiteral("id")).toInt();
        v.name = o.value(QStringLiteral("name")).toString();
        v.model = o.value(QStringLiteral("model")).toString();
        v.type = o.value(QStringLiteral("type")).toString();
        v.priority = o.value(QStringLiteral("priority")).toInt(16);
        v.xmlId = o.value(QStringLiteral("xml_id")).toString();
        // The arch keys hold file paths relative to the data set folder, not the XML itself. Once
        // a read fails the later ones are skipped, so the error names the file that failed first.
        // All the given variants are kept, whichever version is loaded.
        bool ok = true;
        if (o.value(QStringLiteral("arch")).isString())
            v.arch = l.readText(o.value(QStringLiteral("arch")).toString(), &ok);
        if (ok && o.value(QStringLiteral("arch_61")).isString())
            v.arch61 = l.readText(o.value(QStringLiteral("arch_61")).toString(), &ok);
        if (ok && o.value(QStringLiteral("arch_80")).isString())
            v.arch80 = l.readText(o.value(QStringLiteral("arch_80")).toString(), &ok);
        if (!ok)
            return fail(QStringLiteral("views.json: %1").arg(l.error));
        // A missing id reads as 0, so the test for a positive id covers that case too.
        if (v.id <= 0 || v.model.isEmpty() || v.type.isEmpty())
            return fail(QStringLiteral("views.json: a view needs id, model and type"));
        m_store.addView(v);
    }

    // actions
    QJsonValue actions;
    if (!l.readJson(QStringLiteral("actions.json"), &actions, true))
        return fail(l.error);
    for (const QJsonValue& av : actions.toArray()) {
        if (!inVersion(av.toObject()))
            continue;
        QJsonObject action = l.resolve(av).toObject();
        // The key only steers the loading and would otherwise show up as a value of the action.
        action.remove(QStringLiteral("versions"));
        m_store.addAction(action);
    }

    // menus, and their tree_but_open bindings
    QJsonValue menus;
    if (!l.readJson(QStringLiteral("menus.json"), &menus, true))
        return fail(l.error);
    for (const QJsonValue& mv : menus.toArray()) {
        if (!inVersion(mv.toObject()))
            continue;
        QJsonObject o = l.resolve(mv).toObject();
        o.remove(QStringLiteral("versions"));
        if (!l.error.isEmpty())
            return fail(QStringLiteral("menus.json: %1").arg(l.error));
        if (!o.contains(QStringLiteral("sequence")))
            o.insert(QStringLiteral("sequence"), 10);
        const int id = m_store.putRecord(QStringLiteral("ir.ui.menu"), o);
        // A menu without an action gets no binding. Otherwise the binding's id is the menu's id
        // plus 100000, so menu 12 gets 100012, away from low ids used in ir_values.json. The
        // menu's id is taken from putRecord, not from the file.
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
        // These entries are stored as written: neither "@" placeholders nor "versions" are handled
        // here, unlike in the menus and actions. An entry without a key counts as an action
        // binding.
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
        // Logins come from database.json but the user records come from the model files, so this
        // has to run after the records are stored. A user without an id is looked up as 0.
        if (!m_store.exists(QStringLiteral("res.users"), id))
            return fail(QStringLiteral("database.json: user %1 is no res.users record").arg(id));
        addUser(id, u.value(QStringLiteral("login")).toString(), u.value(QStringLiteral("password")).toString());
    }
    // Runs after the data set's own models and records are in the store; a failed load returns
    // before it.
    m_store.ensureBuiltinModels();
    return true;
}
