#pragma once

#include "odoo/services/OdooService.h"

#include <QJsonArray>

class OdooViewList;

// A paged record set over one model ("/web/dataset/search_read"). Records
// are plain objects keyed by field name, in the server's order; a read from
// offset 0 replaces them, a later page is appended. length is the server's
// count of every matching record.
class OdooDataset : public OdooService
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/view/OdooViewList.h")
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QJsonArray fields READ fields WRITE setFields NOTIFY fieldsChanged)
    Q_PROPERTY(QJsonArray domain READ domain WRITE setDomain NOTIFY domainChanged)
    Q_PROPERTY(QJsonArray superDomain READ superDomain WRITE setSuperDomain)
    Q_PROPERTY(QString superDomain_stringData READ superDomain_stringData WRITE setSuperDomain_stringData)
    Q_PROPERTY(quint32 limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(quint32 offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(QString search_keyword READ search_keyword WRITE setSearch_keyword NOTIFY search_keywordChanged)
    Q_PROPERTY(quint32 length READ length WRITE setLength NOTIFY lengthChanged)
    Q_PROPERTY(OdooViewList* oeView READ oeView WRITE setOeView NOTIFY oeViewChanged)
    Q_PROPERTY(QJsonArray records READ records WRITE setRecords NOTIFY recordsChanged)

public:
    explicit OdooDataset(QObject* parent = nullptr);

    // Stores the arguments and reads one page. A context that is not truthy
    // leaves the object's context in place. A keyword searches the char and
    // many2one columns of oeView. On 7.0 and 8.0 the context sent is the
    // session's user context with the object's context merged over it (the
    // object's context itself stays as given). Outcome: oeResult or oeError.
    Q_INVOKABLE void search_read(const QString& model, const QJsonArray& fields, const QJsonArray& domain,
                                 quint32 limit = 20, quint32 offset = 0, const QString& sort = QString(),
                                 const QString& keyword = QString(), const QJsonValue& context = false);
    // The next page: offset grows by limit; the records are appended.
    Q_INVOKABLE void readNext();
    // The first page again: the records are replaced.
    Q_INVOKABLE void refresh();

    // The record at index as a context: list values give their first item
    // (a many2one its id; an empty list no value), plus active_id,
    // active_ids and active_model. Empty beyond the end.
    Q_INVOKABLE QJsonObject getRecordAsContext(quint32 index) const;

    // The domain a read sends: superDomain (first replaced by the list in
    // superDomainText when that is not empty) followed by domain. Undefined
    // when superDomainText is not a list; errorMessage says why.
    static QJsonValue withSuperDomain(QJsonArray& superDomain, const QString& superDomainText,
                                      const QJsonArray& domain, QString* errorMessage);

    QString model() const { return m_model; }
    void setModel(const QString& model);
    QJsonArray fields() const { return m_fields; }
    void setFields(const QJsonArray& fields);
    // The caller's domain, without keyword terms and superDomain.
    QJsonArray domain() const { return m_domain; }
    void setDomain(const QJsonArray& domain);
    // Terms put in front of the domain of every read.
    QJsonArray superDomain() const { return m_superDomain; }
    void setSuperDomain(const QJsonArray& superDomain) { m_superDomain = superDomain; }
    // When not empty, read (StringUtils::JSONParse) into superDomain at every
    // read. A text that is no list sends nothing: status says why and
    // oeError follows on the next frame.
    QString superDomain_stringData() const { return m_superDomain_stringData; }
    void setSuperDomain_stringData(const QString& text) { m_superDomain_stringData = text; }
    quint32 limit() const { return m_limit; }
    void setLimit(quint32 limit);
    quint32 offset() const { return m_offset; }
    void setOffset(quint32 offset);
    QString sort() const { return m_sort; }
    void setSort(const QString& sort);
    QString search_keyword() const { return m_search_keyword; }
    void setSearch_keyword(const QString& keyword);
    quint32 length() const { return m_length; }
    void setLength(quint32 length);
    // The list view whose columns the keyword search covers. Not owned.
    OdooViewList* oeView() const;
    void setOeView(OdooViewList* view);
    QJsonArray records() const { return m_records; }
    void setRecords(const QJsonArray& records);
    // For the latest recordsChanged: the index of the first record that
    // change appended (the records before it are the ones held before, so a
    // list over them need only add the rest), or -1 when the change
    // replaced the records.
    int appendedFrom() const { return m_appendedFrom; }

Q_SIGNALS:
    void modelChanged();
    void fieldsChanged();
    void domainChanged();
    void limitChanged();
    void offsetChanged();
    void sortChanged();
    void search_keywordChanged();
    void lengthChanged();
    void oeViewChanged();
    void recordsChanged();

protected:
    // The handler of a read's reply, before the transport completes it
    // (busy still true, lastResultObject the bare result). An override calls
    // this first.
    virtual void onResult(const QJsonObject& reply);

    // Sends the stored read.
    void sendRead();
    // The keyword terms over the char and many2one columns of oeView, OR-ed.
    QJsonArray keywordTerms() const;

private:
    QString m_model;
    QJsonArray m_fields;
    QJsonArray m_domain;
    QJsonArray m_superDomain;
    QString m_superDomain_stringData;
    quint32 m_limit = 20;
    quint32 m_offset = 0;
    QString m_sort;
    QString m_search_keyword;
    quint32 m_length = 0;
    QPointer<QObject> m_oeView;
    QJsonArray m_records;
    int m_appendedFrom = -1;
};
