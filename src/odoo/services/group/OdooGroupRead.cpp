#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/OdooVersions.h"
#include "odoo/OdooCallKw.h"

#include "odoo/OdooRequestIds.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"

#include <algorithm>
#include <cmath>

void OdooGroupRead::read(const QString& model, const QJsonArray& fields, const QJsonArray& domain,
                         const QJsonArray& group_by_fields, const QString& sort, quint32 limit,
                         const QJsonValue& givenContext)
{
    setModel(model);
    setFields(fields);
    setDomain(domain);
    setGroup_by_fields(group_by_fields);
    setSort(sort);
    setLimit(limit);
    if (jsonv::truthy(givenContext))
        setContext(givenContext);
    setStatus(QStringLiteral("Loading data..."));

    QString error;
    const QJsonValue sentDomain = OdooDataset::withSuperDomain(m_superDomain, m_superDomain_stringData, domain, &error);
    if (sentDomain.isUndefined()) {
        abandonRequest();
        setStatus(error);
        platform::callLater(this, [this] { Q_EMIT oeError(); });
        return;
    }

    if (OdooVersions::callsThroughCallKw(serverVersion())) {
        QJsonObject kwargs{{QStringLiteral("context"), mergedWithSessionContext(context())}};
        if (!sort.isEmpty())
            kwargs.insert(QStringLiteral("orderby"), sort);
        QJsonObject params =
            callKwParams(model, QStringLiteral("read_group"), QJsonArray{sentDomain, fields, group_by_fields}, kwargs);
        addSessionId(params);
        post(RequestKind::Read, callKwRoute(), OdooRequestId::kRead, params,
             [this](const QJsonObject& reply) { onReply(reply); });
        return;
    }
    QJsonObject params{
        {QStringLiteral("model"), model},
        {QStringLiteral("fields"), fields},
        {QStringLiteral("domain"), sentDomain},
        {QStringLiteral("group_by_fields"), group_by_fields},
    };
    if (!sort.isEmpty())
        params.insert(QStringLiteral("sort"), sort);
    putContext(params, context());
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/group/read"), OdooRequestId::kRead, params,
         [this](const QJsonObject& reply) { onReply(reply); });
}

void OdooGroupRead::onReply(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
        return;
    }
    if (!reply.contains(QLatin1String("result")))
        return;
    QJsonArray groups = jsonv::toArray(reply.value(QLatin1String("result")));
    if (!m_sort.isEmpty())
        groups = sorted(groups, m_sort);
    m_length = quint32(groups.size());
    setRecords(groups);
    Q_EMIT lengthChanged();
    setStatus(QString());
    if (m_limit > 0) {
        m_aggregateRecords = folded(m_records, m_limit, m_group_by_fields);
        Q_EMIT aggregateRecordsChanged();
    }
}

namespace {

struct SortTerm
{
    QString field;
    bool descending = false;
};

// -1, 0, 1: numbers (and false, null, missing) by value, before texts; texts
// (lists and objects by their text) alphabetically.
int compareValues(const QJsonValue& a, const QJsonValue& b)
{
    auto isText = [](const QJsonValue& v) { return v.isString() || v.isArray() || v.isObject(); };
    const bool textA = isText(a);
    const bool textB = isText(b);
    // A group without a value, such as false, therefore comes before "Bolts" when ascending.
    if (textA != textB)
        return textA ? 1 : -1;
    if (textA) {
        // The comparison is case-sensitive by character code, so "Zinc" comes before "apple".
        const int c = QString::compare(jsonv::toText(a), jsonv::toText(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    double x = a.isUndefined() ? 0 : jsonv::toNumber(a);
    double y = b.isUndefined() ? 0 : jsonv::toNumber(b);
    // NaN compares as neither smaller nor larger than any number, which would give the sort an
    // inconsistent order, so it counts as 0.
    if (std::isnan(x))
        x = 0;
    if (std::isnan(y))
        y = 0;
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// The sort text is a comma-separated list without spaces after the commas: "date desc,name" sorts
// by date downwards, then by name upwards. Anything but a lower-case "desc" after the field means
// ascending.
QJsonArray OdooGroupRead::sorted(const QJsonArray& groups, const QString& sort)
{
    QList<SortTerm> terms;
    for (const QString& term : sort.split(QLatin1Char(','))) {
        const QStringList pieces = term.split(QLatin1Char(' '));
        SortTerm t;
        t.field = pieces.value(0);
        t.descending = pieces.value(1) == u"desc";
        terms.append(t);
    }
    QList<QJsonObject> rows;
    rows.reserve(groups.size());
    for (const QJsonValue& g : groups)
        rows.append(g.toObject());
    // Stable, so groups equal in all terms keep the server's order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        for (const SortTerm& t : terms) {
            const int c = compareValues(a.value(t.field), b.value(t.field));
            if (c != 0)
                return t.descending ? c > 0 : c < 0;
        }
        return false;
    });
    QJsonArray out;
    for (const QJsonObject& row : rows)
        out.append(row);
    return out;
}

QJsonArray OdooGroupRead::folded(const QJsonArray& groups, quint32 limit, const QJsonArray& groupFields)
{
    QJsonArray out;
    const qsizetype keep = qsizetype(limit) + 1;
    for (qsizetype i = 0; i < groups.size() && i < keep; ++i)
        out.append(groups.at(i));
    if (groups.size() <= keep)
        return out;
    const QJsonValue othersKey = QJsonArray{0, QStringLiteral("Others")};
    QJsonObject others = groups.at(keep - 1).toObject();
    // The folded row stands for several groups: it keeps the name of none
    // of them, also when the later ones have no value (false).
    for (const QJsonValue& f : groupFields) {
        const QString field = f.toString().section(QLatin1Char(':'), 0, 0);
        if (!field.isEmpty())
            others.insert(field, othersKey);
    }
    for (qsizetype i = keep; i < groups.size(); ++i) {
        const QJsonObject later = groups.at(i).toObject();
        for (auto it = others.begin(); it != others.end(); ++it) {
            const QJsonValue value = later.value(it.key());
            if (value.isArray()) {
                it.value() = othersKey;
            } else if (value.isDouble()) {
                const QJsonValue current = it.value();
                if (current.isDouble())
                    it.value() = current.toDouble() + value.toDouble();
                else if (!jsonv::truthy(current))
                    it.value() = value.toDouble();
            }
        }
    }
    out.replace(keep - 1, others);
    return out;
}

// This and the setters below notify only on a real change, and none of them sends a request.
void OdooGroupRead::setModel(const QString& model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void OdooGroupRead::setFields(const QJsonArray& fields)
{
    if (m_fields == fields)
        return;
    m_fields = fields;
    Q_EMIT fieldsChanged();
}

void OdooGroupRead::setDomain(const QJsonArray& domain)
{
    if (m_domain == domain)
        return;
    m_domain = domain;
    Q_EMIT domainChanged();
}

void OdooGroupRead::setGroup_by_fields(const QJsonArray& fields)
{
    if (m_group_by_fields == fields)
        return;
    m_group_by_fields = fields;
    Q_EMIT group_by_fieldsChanged();
}

void OdooGroupRead::setSort(const QString& sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
}

void OdooGroupRead::setLimit(quint32 limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
}

// Has no equality check, so recordsChanged follows every result, even one with the same groups.
void OdooGroupRead::setRecords(const QJsonArray& records)
{
    m_records = records;
    Q_EMIT recordsChanged();
}
