#pragma once

#include "odoo/services/dataset/OdooDataset.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QPointer>

// The common part of the movement-history datasets: the records of one
// period folded into one row per day, each row carrying a running balance
// that starts from an opening balance made of everything before the period.
//
// The caller sets dateStart and dateEnd (and the subclass's ids) and calls
// readHistorical():
//   1. busy is set and the opening reads (the subclass's own service
//      objects) are sent together; a period read of an earlier call that
//      is still in flight is dropped;
//   2. once every opening read has answered with a result, the period read
//      goes out as search_read on the dataset itself;
//   3. its reply replaces records, the fold replaces historicalRecords, and
//      then busy clears and oeResult follows.
// A failure anywhere ends the sequence with records and historicalRecords
// as they were: busy clears, status tells the failure ("Error:" and the
// fault of an error reply, or the transport's "Unable to reach network
// site: ..."), and oeError (an error reply) or fault (no reply) follows.
// A new readHistorical supersedes one still running.
//
// Days: the rows start at dateStart and step one calendar day in the user's
// zone (platform::timeZone()) while before dateEnd, so every row has a day
// of its own, also where the clocks change. A record belongs to the row of
// its day: its `date` read by TimeUtils::parseDate (a datetime is a UTC
// moment, a date a calendar day in every zone) and taken in the user's zone.
class OdooDatasetHistory : public OdooDataset
{
    Q_OBJECT
    Q_PROPERTY(QDateTime dateStart READ dateStart WRITE setDateStart NOTIFY dateStartChanged)
    Q_PROPERTY(QDateTime dateEnd READ dateEnd WRITE setDateEnd NOTIFY dateEndChanged)
    Q_PROPERTY(QJsonArray historicalRecords READ historicalRecords NOTIFY historicalRecordsChanged)

public:
    explicit OdooDatasetHistory(QObject* parent = nullptr);
    ~OdooDatasetHistory() override;

    // The moment at which the first row starts; its day in the user's zone
    // is the first day of the period.
    QDateTime dateStart() const { return m_dateStart; }
    void setDateStart(const QDateTime& start);
    // Rows are made for the moments before it.
    QDateTime dateEnd() const { return m_dateEnd; }
    void setDateEnd(const QDateTime& end);

    // The day rows of the last fold; a new list at every fold.
    QJsonArray historicalRecords() const { return m_historicalRecords; }

    // Reads the opening balances and then the period (see above).
    Q_INVOKABLE void readHistorical();

    // The moments of the rows: start, then one calendar day later in the
    // user's zone each, while before end. None for an invalid start or end.
    static QList<QDateTime> dayMoments(const QDateTime& start, const QDateTime& end);
    // "yyyy-MM-dd" of a moment's day in the user's zone ("" for none).
    static QString dayKey(const QDateTime& moment);
    // The day key of a server date or datetime text ("" for none).
    static QString recordDayKey(const QJsonValue& dateText);
    // "yyyy-MM-dd HH:mm:ss" in UTC of the first and of the last second of a
    // moment's day in the user's zone: how a datetime field is compared
    // with a local day.
    static QString dayStartUtc(const QDateTime& moment);
    static QString dayEndUtc(const QDateTime& moment);
    // A day row's `date` (an ISO 8601 text with its offset) as a moment.
    static QDateTime rowDate(const QJsonValue& row);
    // The sum of one field over every row of a grouped read (0 for none).
    static double sumOf(const QJsonArray& rows, const QString& field);

Q_SIGNALS:
    void dateStartChanged();
    void dateEndChanged();
    void historicalRecordsChanged();

protected:
    // The opening reads of the subclass; each must be one of the objects
    // given to watchOpeningRead.
    virtual QList<OdooService*> openingReads() const = 0;
    // Sends every opening read.
    virtual void sendOpeningReads() = 0;
    // Sends the period read (search_read on this dataset).
    virtual void sendPeriodRead() = 0;
    // The fold of records into historicalRecords.
    virtual void generateHistoricalRecords() = 0;

    // Makes read an opening read: its outcomes reach the gate.
    void watchOpeningRead(OdooService* read);
    // The gate: sends the period read once no opening read is busy.
    void onGroupResult();
    // The period read's reply: the records, then the fold (results only).
    void onResult(const QJsonObject& reply) override;

    void setHistoricalRecords(const QJsonArray& rows);

private:
    void openingFailed(OdooService* read, bool noReply);

    QDateTime m_dateStart;
    QDateTime m_dateEnd;
    QJsonArray m_historicalRecords;
    // Between readHistorical and the sending of the period read.
    bool m_waiting = false;
};
