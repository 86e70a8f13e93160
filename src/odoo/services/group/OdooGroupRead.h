#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

// Sums of records grouped by fields ("/web/group/read" on 6.1, read_group
// through call_kw on 7.0 and 8.0), ordered on the client by sort, with a
// top-N view: aggregateRecords holds the first limit groups of records and,
// when there are more, one remainder row "Others" built from the rest.
// records stays as the server sent it (in the sort order); entry i of
// aggregateRecords equals entry i of records for every i below limit.
class OdooGroupRead : public OdooService
{
    Q_OBJECT
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QJsonArray fields READ fields WRITE setFields NOTIFY fieldsChanged)
    Q_PROPERTY(QJsonArray domain READ domain WRITE setDomain NOTIFY domainChanged)
    Q_PROPERTY(QJsonArray group_by_fields READ group_by_fields WRITE setGroup_by_fields NOTIFY group_by_fieldsChanged)
    Q_PROPERTY(QJsonArray superDomain READ superDomain WRITE setSuperDomain)
    Q_PROPERTY(QString superDomain_stringData READ superDomain_stringData WRITE setSuperDomain_stringData)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(quint32 limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(QJsonArray records READ records WRITE setRecords NOTIFY recordsChanged)
    Q_PROPERTY(quint32 length READ length NOTIFY lengthChanged)
    Q_PROPERTY(QJsonArray aggregateRecords READ aggregateRecords NOTIFY aggregateRecordsChanged)

public:
    using OdooService::OdooService;

    // Stores the arguments and reads every group (no limit goes to the
    // server). A context that is not truthy leaves the object's in place.
    Q_INVOKABLE void read(const QString& model, const QJsonArray& fields, const QJsonArray& domain,
                          const QJsonArray& group_by_fields, const QString& sort = QString(), quint32 limit = 0,
                          const QJsonValue& context = false);

    // groups ordered by sort: terms split at ",", each "field" or
    // "field desc" (any other second word is ascending); equal groups keep
    // their order. Numbers (and false/null) compare by value, texts (lists
    // by their text) alphabetically; numbers come before texts.
    static QJsonArray sorted(const QJsonArray& groups, const QString& sort);
    // The first limit + 1 groups; every later group folded into a copy of
    // group limit: the grouping fields (groupFields, "field" or
    // "field:interval") and members whose value in a later group is a list
    // become [0, "Others"], whatever the folded groups hold (false for
    // groups without a value included); numbers are added (an empty value
    // counts as 0).
    static QJsonArray folded(const QJsonArray& groups, quint32 limit, const QJsonArray& groupFields = {});

    QString model() const { return m_model; }
    void setModel(const QString& model);
    QJsonArray fields() const { return m_fields; }
    void setFields(const QJsonArray& fields);
    QJsonArray domain() const { return m_domain; }
    void setDomain(const QJsonArray& domain);
    QJsonArray group_by_fields() const { return m_group_by_fields; }
    void setGroup_by_fields(const QJsonArray& fields);
    QJsonArray superDomain() const { return m_superDomain; }
    void setSuperDomain(const QJsonArray& superDomain) { m_superDomain = superDomain; }
    QString superDomain_stringData() const { return m_superDomain_stringData; }
    void setSuperDomain_stringData(const QString& text) { m_superDomain_stringData = text; }
    QString sort() const { return m_sort; }
    void setSort(const QString& sort);
    quint32 limit() const { return m_limit; }
    void setLimit(quint32 limit);
    QJsonArray records() const { return m_records; }
    void setRecords(const QJsonArray& records);
    quint32 length() const { return m_length; }
    QJsonArray aggregateRecords() const { return m_aggregateRecords; }

Q_SIGNALS:
    void modelChanged();
    void fieldsChanged();
    void domainChanged();
    void group_by_fieldsChanged();
    void sortChanged();
    void limitChanged();
    void recordsChanged();
    void lengthChanged();
    void aggregateRecordsChanged();

private:
    void onReply(const QJsonObject& reply);

    QString m_model;
    QJsonArray m_fields;
    QJsonArray m_domain;
    QJsonArray m_group_by_fields;
    QJsonArray m_superDomain;
    QString m_superDomain_stringData;
    QString m_sort;
    quint32 m_limit = 0;
    QJsonArray m_records;
    quint32 m_length = 0;
    QJsonArray m_aggregateRecords;
};
