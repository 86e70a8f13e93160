#pragma once

#include "FakeCall.h"
#include "FakeFault.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

// One model of the store: its field descriptors and its records.
struct FakeModel
{
    QString name;
    QString description;
    QString recName = QStringLiteral("name");
    QString order = QStringLiteral("id");
    QString parentField;            // for child_of; "parent_id" when empty
    QJsonObject fields;             // name -> fields_get descriptor
    QJsonObject defaults;           // name -> static default
    std::map<int, QJsonObject> records; // id -> stored values (one2many not stored)
    int nextId = 1;
    bool looseRecords = false;      // read() without fields gives every stored key (actions)
    // 8.0 new-API fields: computed field -> the dependency paths of its
    // @api.depends, and the fields that have an @api.onchange method. Their
    // view nodes get on_change="1" in 8.0 mode.
    QHash<QString, QStringList> depends80;
    QStringList onchange80;
};

struct FakeView
{
    int id = 0;
    QString name;
    QString model;
    QString type;
    int priority = 16;
    QString arch;    // XML text
    QString arch61;  // XML text served in 6.1 mode instead of arch, when not empty
    QString arch80;  // XML text served in 8.0 mode instead of arch, when not empty
    QString xmlId;
};

// The in-memory database behind the routes: models and records, with the ORM
// methods the routes and handlers call. Errors are thrown as FakeFault.
class FakeModelStore
{
public:
    explicit FakeModelStore(FakeVersion version = FakeVersion::V61);

    FakeVersion version() const { return m_version; }
    void setVersion(FakeVersion v) { m_version = v; }

    // The day "@today" stands for (the day the server started, by default).
    QDate today() const { return m_today; }
    void setToday(const QDate& d) { m_today = d; }

    // --- models -----------------------------------------------------------
    FakeModel& addModel(const QString& name, const QString& description = {});
    bool hasModel(const QString& name) const { return m_models.contains(name); }
    FakeModel* model(const QString& name);
    const FakeModel* model(const QString& name) const;
    QStringList modelNames() const { return m_models.keys(); }
    void addField(const QString& model, const QString& field, const QJsonObject& descriptor);

    // --- raw record access (tests, handlers) --------------------------------
    // The stored values of a record (many2one as an id, many2many as ids), or empty.
    QJsonObject record(const QString& model, int id) const;
    bool exists(const QString& model, int id) const;
    // Puts a record as stored values, replacing one with the same id; returns its id.
    int putRecord(const QString& model, QJsonObject values);
    QList<int> allIds(const QString& model) const;

    // --- ORM ----------------------------------------------------------------
    QList<int> search(const QString& model, const QJsonArray& domain, int offset = 0,
                      int limit = -1, const QString& order = {},
                      const QJsonObject& context = {}) const;
    int searchCount(const QString& model, const QJsonArray& domain,
                    const QJsonObject& context = {}) const;
    // fields empty: every field. Missing ids are skipped; the ids' order is kept.
    QJsonArray read(const QString& model, const QList<int>& ids,
                    const QStringList& fields = {}, const QJsonObject& context = {}) const;
    QJsonArray searchRead(const QString& model, const QJsonArray& domain,
                          const QStringList& fields = {}, int offset = 0, int limit = -1,
                          const QString& order = {}, const QJsonObject& context = {}) const;
    int create(const QString& model, const QJsonObject& values, const QJsonObject& context = {});
    void write(const QString& model, const QList<int>& ids, const QJsonObject& values,
               const QJsonObject& context = {});
    void unlink(const QString& model, const QList<int>& ids);
    int copy(const QString& model, int id, const QJsonObject& defaults = {},
             const QJsonObject& context = {});
    QJsonArray nameGet(const QString& model, const QList<int>& ids) const;
    QString displayName(const QString& model, int id) const;
    QJsonArray nameSearch(const QString& model, const QString& name, const QJsonArray& domain = {},
                          const QString& op = QStringLiteral("ilike"), int limit = 100,
                          const QJsonObject& context = {}) const;
    QJsonValue nameCreate(const QString& model, const QString& name, const QJsonObject& context = {});
    QJsonObject defaultGet(const QString& model, const QStringList& fields,
                           const QJsonObject& context = {}) const;
    // allfields empty: every field; attributes empty: every key (8.0).
    QJsonObject fieldsGet(const QString& model, const QStringList& allfields = {},
                          const QStringList& attributes = {}) const;
    // groupby as sent (a text or a list of texts). lazy only counts on 8.0.
    QJsonArray readGroup(const QString& model, const QJsonArray& domain, const QStringList& fields,
                         const QJsonValue& groupby, int offset = 0, int limit = -1,
                         const QJsonObject& context = {}, const QString& orderby = {},
                         bool lazy = true) const;

    // Domain evaluation on one stored record.
    bool matches(const QString& model, int id, const QJsonArray& domain) const;

    // --- views --------------------------------------------------------------
    void addView(const FakeView& view);
    const FakeView* view(int id) const;
    QList<FakeView> views() const { return m_views.values(); }
    // fields_view_get as the version does (arch as XML text).
    QJsonObject fieldsViewGet(const QString& model, int viewId, const QString& viewType,
                              const QJsonObject& context = {}, bool toolbar = false) const;

    // --- actions, menus, ir.values, xml ids ----------------------------------
    // An action as its concrete model reads it (views computed for act_window), or empty.
    QJsonObject action(int id, const QJsonObject& context = {}) const;
    int addAction(const QJsonObject& action);
    void setXmlId(const QString& xmlId, const QString& model, int id);
    // model and id of an xml id "module.name"; id 0 when unknown.
    QPair<QString, int> xmlId(const QString& xmlId) const;
    // ir.values 'action' bindings: [[ir_values_id, name, action dict], ...]
    QJsonArray irValuesActions(const QString& key2, const QString& model, int resId) const;

    // Sets up the built-in models (ir.ui.menu, ir.values, ir.actions.*, ir.model,
    // ir.ui.view, ir.attachment) when the data set did not define them.
    void ensureBuiltinModels();

    // The methods that one2many/many2many commands call on the comodel (create,
    // write, unlink) go through this first, as the real ORM calls the model's own
    // (possibly overridden) method: it returns true when it handled the call.
    using Override = std::function<bool(const QString& model, const QString& method, const QJsonArray& args,
                                        const QJsonObject& context, QJsonValue* result)>;
    void setOverride(Override o) { m_override = std::move(o); }

    // The Python-like "now" used for create_date/write_date.
    static QString nowText();

    // The warnings the server writes to its log (8.0: reads, creates and writes
    // of unknown fields), oldest first.
    QStringList serverLog() const { return m_serverLog; }
    void clearServerLog() { m_serverLog.clear(); }

private:
    friend class FakeDomainEval;
    QJsonValue readValue(const FakeModel& m, const QJsonObject& rec, int id, const QString& field,
                         const QJsonObject& context) const;
    QJsonValue storedValue(const FakeModel& m, const QJsonObject& rec, int id, const QString& field) const;
    QList<int> one2manyIds(const FakeModel& m, int id, const QJsonObject& descriptor) const;
    void sortIds(const FakeModel& m, QList<int>& ids, const QString& order) const;
    void applyValues(FakeModel& m, int id, const QJsonObject& values, bool creating,
                     const QJsonObject& context);
    void applyX2Many(FakeModel& m, int id, const QString& field, const QJsonObject& descriptor,
                     const QJsonValue& commands, const QJsonObject& context);
    QList<int> childOf(const QString& model, const QList<int>& roots) const;
    FakeModel& requireModel(const QString& name);
    const FakeModel& requireModel(const QString& name) const;
    QString recNameField(const FakeModel& m) const;
    QList<FakeView> viewsOf(const QString& model, const QString& type) const;

    int nestedCreate(const QString& model, const QJsonObject& values, const QJsonObject& context);
    void nestedWrite(const QString& model, int id, const QJsonObject& values, const QJsonObject& context);
    void nestedUnlink(const QString& model, int id, const QJsonObject& context);

    FakeVersion m_version;
    QDate m_today;
    Override m_override;
    QMap<QString, FakeModel> m_models;
    QMap<int, FakeView> m_views;
    QHash<QString, QPair<QString, int>> m_xmlIds;
    mutable QStringList m_serverLog;
};
