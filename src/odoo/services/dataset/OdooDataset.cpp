#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/OdooRequestIds.h"
#include "odoo/OdooVersions.h"

#include "StringUtils.h"
#include "odoo/models/OdooFieldCollection.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"

OdooDataset::OdooDataset(QObject* parent) : OdooService(parent) {}

void OdooDataset::search_read(const QString& model, const QJsonArray& fields, const QJsonArray& domain, quint32 limit,
                              quint32 offset, const QString& sort, const QString& keyword, const QJsonValue& context)
{
    setModel(model);
    setFields(fields);
    setDomain(domain);
    setLimit(limit);
    setOffset(offset);
    setSort(sort);
    setSearch_keyword(keyword);
    if (jsonv::truthy(context))
        setContext(context);
    sendRead();
}

void OdooDataset::readNext()
{
    // The offset moves before the reply is in, so call this only once the earlier page has
    // arrived: from offset 0 with limit 20, two quick calls ask for 20 and then 40, and the second
    // supersedes the page at 20.
    setOffset(m_offset + m_limit);
    sendRead();
}

void OdooDataset::refresh()
{
    setOffset(0);
    sendRead();
}

QJsonArray OdooDataset::keywordTerms() const
{
    QJsonArray terms;
    // The QPointer reads as null once the view is destroyed, and the keyword then adds no terms.
    // The cast holds because setOeView alone stores the pointer.
    const auto* view = static_cast<const OdooViewList*>(m_oeView.data());
    if (m_search_keyword.isEmpty() || !view)
        return terms;
    for (const QString& column : view->visibleFields()) {
        const QString type = view->fields()->getType(column);
        if (type == u"many2one" || type == u"char")
            terms.append(QJsonArray{column, QStringLiteral("ilike"), m_search_keyword});
    }
    // Domains are in prefix form, where each "|" joins the two operands after it, so n terms need
    // n - 1 of them in front. Columns name and partner_id with keyword "abc" give ["|", ["name",
    // "ilike", "abc"], ["partner_id", "ilike", "abc"]]; a single term gets no "|".
    QJsonArray out;
    for (qsizetype i = 1; i < terms.size(); ++i)
        out.append(QStringLiteral("|"));
    for (const QJsonValue& term : terms)
        out.append(term);
    return out;
}

// superDomain is changed in place: the list read from the text stays in the caller's variable,
// even when it is empty. On a failed read it keeps its former value.
QJsonValue OdooDataset::withSuperDomain(QJsonArray& superDomain, const QString& superDomainText,
                                        const QJsonArray& domain, QString* errorMessage)
{
    if (!superDomainText.isEmpty()) {
        QString error;
        const QJsonValue parsed = StringUtils::JSONParse(superDomainText, &error);
        if (!parsed.isArray()) {
            // Undefined stands for text that could not be parsed, with the reason in error; any
            // other value was parsed but is not a list.
            if (errorMessage)
                *errorMessage = parsed.isUndefined() ? error : QStringLiteral("the domain text is not a list");
            return QJsonValue::Undefined;
        }
        superDomain = parsed.toArray();
    }
    if (superDomain.isEmpty())
        return domain;
    QJsonArray out = superDomain;
    for (const QJsonValue& term : domain)
        out.append(term);
    return out;
}

void OdooDataset::sendRead()
{
    setStatus(QStringLiteral("Loading data..."));
    const ServerVersion version = serverVersion();
    if (OdooVersions::givesActionContextAsText(version) && context().isString()) {
        // The server wants an object back.
        const QJsonValue parsed = StringUtils::JSONParse(context().toString());
        if (parsed.isObject())
            setContext(parsed);
    }

    QJsonArray callerDomain = m_domain;
    for (const QJsonValue& term : keywordTerms())
        callerDomain.append(term);
    QString error;
    const QJsonValue domain = withSuperDomain(m_superDomain, m_superDomain_stringData, callerDomain, &error);
    if (domain.isUndefined()) {
        // The latest question cannot be asked: an earlier read's answer
        // would be the wrong one.
        abandonRequest();
        setStatus(error);
        platform::callLater(this, [this] { Q_EMIT oeError(); });
        return;
    }

    QJsonObject params{
        {QStringLiteral("model"), m_model},
        {QStringLiteral("fields"), m_fields},
        {QStringLiteral("domain"), domain},
        {QStringLiteral("offset"), double(m_offset)},
        {QStringLiteral("sort"), m_sort},
    };
    if (m_limit != 0)
        params.insert(QStringLiteral("limit"), double(m_limit));
    // 7.0 reads with the context sent, and 8.0 puts a sent one in the place
    // of the session's: the user's language, time zone and id go along,
    // under the caller's own keys.
    if (OdooVersions::sendsSessionContext(version))
        putContext(params, mergedWithSessionContext(context()));
    else
        putContext(params, context());
    addSessionId(params);
    post(RequestKind::Read, QStringLiteral("/web/dataset/search_read"), OdooRequestId::kRead, params,
         [this](const QJsonObject& reply) { onResult(reply); });
}

void OdooDataset::onResult(const QJsonObject& reply)
{
    if (reply.contains(QLatin1String("result"))) {
        const QJsonValue result = reply.value(QLatin1String("result"));
        const QJsonArray records = jsonv::toArray(jsonv::get(result, QStringLiteral("records")));
        if (m_offset == 0) {
            setRecords(records);
        } else {
            // Appended in place: the records held stay where they are (a
            // list shown over them takes only the new ones).
            const int from = int(m_records.size());
            for (const QJsonValue& record : records)
                m_records.append(record);
            m_appendedFrom = from;
            Q_EMIT recordsChanged();
        }
        setStatus(QString());
        const QJsonValue length = jsonv::get(result, QStringLiteral("length"));
        if (!length.isUndefined())
            setLength(jsonv::toUInt32(length));
    } else if (reply.contains(QLatin1String("error"))) {
        setStatus(faultText(reply));
    }
}

QJsonObject OdooDataset::getRecordAsContext(quint32 index) const
{
    if (index >= quint32(m_records.size()))
        return QJsonObject();
    const QJsonObject record = m_records.at(index).toObject();
    QJsonObject out;
    // A record with partner_id [7, "Ann"] and tag_ids [] gives partner_id 7 and no tag_ids.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().isArray()) {
            const QJsonArray list = it.value().toArray();
            if (!list.isEmpty())
                out.insert(it.key(), list.first());
        } else {
            out.insert(it.key(), it.value());
        }
    }
    const QJsonValue id = record.value(QLatin1String("id"));
    // The active_ keys go in last, so they win over record fields of the same name.
    out.insert(QStringLiteral("active_id"), id);
    out.insert(QStringLiteral("active_ids"), QJsonArray{id});
    out.insert(QStringLiteral("active_model"), m_model);
    return out;
}

// Like the setters below that compare first, this one stays silent when the value is unchanged, so
// repeating a search_read with equal arguments emits no property signals for them. None of the
// setters sends a read.
void OdooDataset::setModel(const QString& model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

void OdooDataset::setFields(const QJsonArray& fields)
{
    if (m_fields == fields)
        return;
    m_fields = fields;
    Q_EMIT fieldsChanged();
}

void OdooDataset::setDomain(const QJsonArray& domain)
{
    if (m_domain == domain)
        return;
    m_domain = domain;
    Q_EMIT domainChanged();
}

void OdooDataset::setLimit(quint32 limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
}

void OdooDataset::setOffset(quint32 offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}

void OdooDataset::setSort(const QString& sort)
{
    if (m_sort == sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
}

void OdooDataset::setSearch_keyword(const QString& keyword)
{
    if (m_search_keyword == keyword)
        return;
    m_search_keyword = keyword;
    Q_EMIT search_keywordChanged();
}

void OdooDataset::setLength(quint32 length)
{
    if (m_length == length)
        return;
    m_length = length;
    Q_EMIT lengthChanged();
}

OdooViewList* OdooDataset::oeView() const
{
    return static_cast<OdooViewList*>(m_oeView.data());
}

void OdooDataset::setOeView(OdooViewList* view)
{
    if (m_oeView == view)
        return;
    m_oeView = view;
    Q_EMIT oeViewChanged();
}

void OdooDataset::setRecords(const QJsonArray& records)
{
    m_records = records;
    m_appendedFrom = -1;
    Q_EMIT recordsChanged();
}
