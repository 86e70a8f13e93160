/*
 * Reads a period in two stages and turns the result into day rows. readHistorical sends the
 * opening reads; onGroupResult waits until none is busy and sends the period read; onResult then
 * has the rows generated. m_waiting is true during the first stage only, and the handlers ignore
 * signals outside it. The static helpers map moments to calendar days in the platform's time zone
 * and to the UTC texts of a day's bounds.
 */
#include "odoo/services/dataset/OdooDatasetHistory.h"

#include "TimeUtils.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonValue.h"

#include <QJsonObject>
#include <cmath>

OdooDatasetHistory::OdooDatasetHistory(QObject* parent) : OdooDataset(parent)
{
    setSort(QStringLiteral("date"));
}

OdooDatasetHistory::~OdooDatasetHistory() = default;

void OdooDatasetHistory::setDateStart(const QDateTime& start)
{
    // QDateTime equality compares instants, so 12:00 UTC equals 14:00 at UTC+2. The timeSpec test
    // lets a change from UTC to local time through.
    if (m_dateStart == start && m_dateStart.timeSpec() == start.timeSpec())
        return;
    m_dateStart = start;
    Q_EMIT dateStartChanged();
}

void OdooDatasetHistory::setDateEnd(const QDateTime& end)
{
    if (m_dateEnd == end && m_dateEnd.timeSpec() == end.timeSpec())
        return;
    m_dateEnd = end;
    Q_EMIT dateEndChanged();
}

void OdooDatasetHistory::setHistoricalRecords(const QJsonArray& rows)
{
    m_historicalRecords = rows;
    Q_EMIT historicalRecordsChanged();
}

void OdooDatasetHistory::watchOpeningRead(OdooService* read)
{
    // Call this once for each read, as a second call would connect the handlers twice.
    connect(read, &OdooService::oeResult, this, &OdooDatasetHistory::onGroupResult);
    connect(read, &OdooService::oeError, this, [this, read] { openingFailed(read, false); });
    connect(read, &OdooService::fault, this, [this, read] { openingFailed(read, true); });
}

void OdooDatasetHistory::readHistorical()
{
    // The answer to an earlier question must not land on this one.
    abandonRequest();
    // Set before the reads go out, since an answer arriving during sendOpeningReads would
    // otherwise be ignored.
    m_waiting = true;
    setBusy(true);
    setStatus(QStringLiteral("Loading data..."));
    for (OdooService* read : openingReads())
        read->setLastResultObject(QJsonValue());
    sendOpeningReads();
}

void OdooDatasetHistory::onGroupResult()
{
    if (!m_waiting)
        return;
    // With two reads, the first answer finds the other busy and returns; the second sends the
    // period read. A read must therefore drop busy before it emits oeResult.
    for (OdooService* read : openingReads()) {
        if (read->busy())
            return;
    }
    m_waiting = false;
    sendPeriodRead();
}

void OdooDatasetHistory::openingFailed(OdooService* read, bool noReply)
{
    // The first failure ends the stage; later answers or failures of the other reads stop here.
    if (!m_waiting)
        return;
    m_waiting = false;
    // Dropped before the signals, so a handler can start a new read at once.
    setBusy(false);
    if (noReply) {
        // The read's status already names the address it could not reach.
        setStatus(read->status());
        Q_EMIT fault(read->status());
        return;
    }
    // An error reply is the read's lastResultObject by now; a reply that is
    // not JSON leaves the one before there and the reader's message in the
    // read's status.
    // (readHistorical empties it before the reads go out.)
    const QJsonObject reply = jsonv::toObject(read->lastResultObject());
    if (reply.contains(QLatin1String("error"))) {
        setLastResultObject(reply);
        setStatus(QStringLiteral("Error:") + faultText(reply));
    } else {
        setStatus(read->status());
    }
    // A failure raises either fault or oeError, not both.
    Q_EMIT oeError();
}

void OdooDatasetHistory::onResult(const QJsonObject& reply)
{
    // The base goes first, so that the rows are built from this reply's records.
    OdooDataset::onResult(reply);
    // An error leaves the rows of the last period as they were, rather than
    // folding the old records into the new period.
    if (reply.contains(QLatin1String("result")))
        generateHistoricalRecords();
}

// The end is exclusive: from 1 March 10:00 to 3 March 10:00 gives two moments, to 3 March 10:01
// three. A start at or after the end gives none.
QList<QDateTime> OdooDatasetHistory::dayMoments(const QDateTime& start, const QDateTime& end)
{
    QList<QDateTime> out;
    if (!start.isValid() || !end.isValid())
        return out;
    const QDateTime first = start.toTimeZone(platform::timeZone());
    for (qint64 i = 0;; ++i) {
        // Counted from the first moment in the local zone, so the clock time holds across daylight
        // saving changes and a shift on one day does not carry over to the next.
        const QDateTime moment = first.addDays(i);
        if (!moment.isValid() || moment >= end)
            break;
        out.append(moment);
    }
    return out;
}

QString OdooDatasetHistory::dayKey(const QDateTime& moment)
{
    if (!moment.isValid())
        return QString();
    // The zone decides the day: 23:30 UTC on 1 March belongs to 2 March at UTC+2.
    return moment.toTimeZone(platform::timeZone()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString OdooDatasetHistory::recordDayKey(const QJsonValue& dateText)
{
    // Odoo sends false for an empty field, which gives an empty key.
    if (!dateText.isString())
        return QString();
    return dayKey(TimeUtils::parseDate(dateText.toString()));
}

namespace {

QString utcText(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

QString OdooDatasetHistory::dayStartUtc(const QDateTime& moment)
{
    if (!moment.isValid())
        return QString();
    const QTimeZone zone = platform::timeZone();
    // At UTC+2, 2 March starts at 22:00:00 UTC on 1 March. startOfDay also copes with zones where
    // a clock change skips midnight.
    return utcText(moment.toTimeZone(zone).date().startOfDay(zone));
}

QString OdooDatasetHistory::dayEndUtc(const QDateTime& moment)
{
    if (!moment.isValid())
        return QString();
    const QTimeZone zone = platform::timeZone();
    // The format drops the milliseconds of the day's last moment, leaving 23:59:59 local time, so
    // this suits an inclusive bound.
    return utcText(moment.toTimeZone(zone).date().endOfDay(zone));
}

QDateTime OdooDatasetHistory::rowDate(const QJsonValue& row)
{
    // A missing or malformed date gives an invalid QDateTime.
    return QDateTime::fromString(jsonv::toText(jsonv::get(row, QStringLiteral("date"))), Qt::ISODateWithMs);
}

double OdooDatasetHistory::sumOf(const QJsonArray& rows, const QString& field)
{
    double sum = 0;
    for (const QJsonValue& row : rows) {
        const double value = jsonv::toNumber(jsonv::get(row, field));
        // One NaN would spoil the whole sum; 10, NaN and 5 give 15.
        if (std::isfinite(value))
            sum += value;
    }
    return sum;
}
