#include "odoo/services/dataset/OdooDatasetAccountMove.h"

#include "odoo/services/group/OdooGroupRead.h"
#include "platform/JsonValue.h"

#include <QHash>
#include <QJsonObject>
#include <cmath>

namespace {

const QString kDebit = QStringLiteral("debit");
const QString kCredit = QStringLiteral("credit");

QJsonArray term(const QString& field, const QString& op, const QJsonValue& value)
{
    return QJsonArray{field, op, value};
}

// A value that gives no finite number counts as 0; a single NaN would otherwise spread through the
// running balance to every later day.
double number(const QJsonValue& value)
{
    const double n = jsonv::toNumber(value);
    return std::isfinite(n) ? n : 0;
}

} // namespace

OdooDatasetAccountMove::OdooDatasetAccountMove(QObject* parent)
    : OdooDatasetHistory(parent)
    , m_oeRPCStart(new OdooGroupRead(this))
{
    setModel(QStringLiteral("account.move.line"));
    m_oeRPCStart->setObjectName(QStringLiteral("oeRPCStart"));
    for (OdooService* read : openingReads())
        watchOpeningRead(read);
}

// The two group reads have this object as parent and are deleted with it.
OdooDatasetAccountMove::~OdooDatasetAccountMove() = default;

void OdooDatasetAccountMove::setInverted(bool inverted)
{
    if (m_inverted == inverted)
        return;
    m_inverted = inverted;
    Q_EMIT invertedChanged();
}

void OdooDatasetAccountMove::setAccountID(quint32 id)
{
    if (m_accountID == id)
        return;
    m_accountID = id;
    Q_EMIT accountIDChanged();
}

void OdooDatasetAccountMove::setPartnerID(quint32 id)
{
    if (m_partnerID == id)
        return;
    m_partnerID = id;
    Q_EMIT partnerIDChanged();
}

QList<OdooService*> OdooDatasetAccountMove::openingReads() const
{
    return {m_oeRPCStart};
}

QJsonArray OdooDatasetAccountMove::openingFields()
{
    return QJsonArray{QStringLiteral("id"), QStringLiteral("account_id"), QStringLiteral("date"),
                      kDebit,               kCredit,                      QStringLiteral("partner_id")};
}

QJsonArray OdooDatasetAccountMove::periodFields()
{
    return QJsonArray{QStringLiteral("id"),         QStringLiteral("date"),       QStringLiteral("name"),
                      QStringLiteral("move_id"),    QStringLiteral("partner_id"), QStringLiteral("account_id"),
                      kDebit,                       kCredit,                      QStringLiteral("state")};
}

void OdooDatasetAccountMove::appendPartnerAndAccount(QJsonArray& domain) const
{
    // Partner 0 means no partner filter. The "|" covers just the two account terms after it, so
    // the partner term still applies to both: partner 7 and account 14 give partner = 7 and
    // (account = 14 or child of 14).
    if (m_partnerID != 0)
        domain.append(term(QStringLiteral("partner_id"), QStringLiteral("="), double(m_partnerID)));
    domain.append(QStringLiteral("|"));
    domain.append(term(QStringLiteral("account_id"), QStringLiteral("="), double(m_accountID)));
    domain.append(term(QStringLiteral("account_id"), QStringLiteral("child_of"), double(m_accountID)));
}

void OdooDatasetAccountMove::sendOpeningReads()
{
    // Journal items carry a calendar day: everything before the first day.
    QJsonArray domain{
        term(QStringLiteral("state"), QStringLiteral("="), QStringLiteral("valid")),
        term(QStringLiteral("date"), QStringLiteral("<"), dayKey(dateStart())),
    };
    appendPartnerAndAccount(domain);
    // One read gives both sums: debit and credit per account.
    const QJsonArray groupBy{QStringLiteral("account_id")};
    m_oeRPCStart->read(model(), openingFields(), domain, groupBy, QStringLiteral("date"));
}

void OdooDatasetAccountMove::oeRetrieve()
{
    QJsonArray domain{
        term(QStringLiteral("state"), QStringLiteral("in"), QJsonArray{QStringLiteral("valid")}),
        term(QStringLiteral("date"), QStringLiteral(">="), dayKey(dateStart())),
        term(QStringLiteral("date"), QStringLiteral("<"), dayKey(dateEnd())),
    };
    appendPartnerAndAccount(domain);
    search_read(model(), periodFields(), domain, kPeriodLimit, 0, QStringLiteral("date"));
}

void OdooDatasetAccountMove::generateHistoricalRecords()
{
    const QString& inField = m_inverted ? kCredit : kDebit;
    const QString& outField = m_inverted ? kDebit : kCredit;
    const QJsonArray opening = m_oeRPCStart->records();
    double balance = sumOf(opening, inField) - sumOf(opening, outField);

    const QJsonArray items = records();
    QHash<QString, QList<qsizetype>> byDay;
    for (qsizetype i = 0; i < items.size(); ++i)
        byDay[recordDayKey(jsonv::get(items.at(i), QStringLiteral("date")))].append(i);

    QJsonArray rows;
    for (const QDateTime& moment : dayMoments(dateStart(), dateEnd())) {
        double in = 0;
        double out = 0;
        for (qsizetype i : byDay.value(dayKey(moment))) {
            in += number(jsonv::get(items.at(i), inField));
            out += number(jsonv::get(items.at(i), outField));
        }
        balance += in - out;
        rows.append(QJsonObject{
            {QStringLiteral("date"), moment.toString(Qt::ISODateWithMs)},
            {QStringLiteral("balanceIn"), in},
            {QStringLiteral("balanceOut"), out},
            {QStringLiteral("balance"), balance},
        });
    }
    setHistoricalRecords(rows);
}
