#pragma once

#include "odoo/services/dataset/OdooDatasetHistory.h"

class OdooGroupRead;

// The balance of one account (with the accounts below it in the chart of
// accounts), of one partner or of all, day by day ("account.move.line",
// valid journal items).
//
// The opening read, sent by readHistorical: oeRPCStart, one grouped read
// (by "account_id") of the items dated before the first day of the period;
// the opening balance is the debit minus the credit summed over every
// account of its reply (credit minus debit when inverted). The period read
// takes the items from the first day up to dateEnd's day, that day not
// included (the filter's "Until (not included)"). A journal item's date is a
// calendar day in every zone.
//
// Day rows: date, balanceIn (the day's debit, credit when inverted),
// balanceOut (the day's credit, debit when inverted) and balance, the
// running balance from the opening balance. A partnerID of 0 follows every
// partner (no partner term in the requests).
class OdooDatasetAccountMove : public OdooDatasetHistory
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted NOTIFY invertedChanged)
    Q_PROPERTY(quint32 accountID READ accountID WRITE setAccountID NOTIFY accountIDChanged)
    Q_PROPERTY(quint32 partnerID READ partnerID WRITE setPartnerID NOTIFY partnerIDChanged)
    Q_PROPERTY(OdooGroupRead* oeRPCStart READ oeRPCStart CONSTANT)

public:
    static constexpr quint32 kPeriodLimit = 999999999;

    explicit OdooDatasetAccountMove(QObject* parent = nullptr);
    ~OdooDatasetAccountMove() override;

    bool inverted() const { return m_inverted; }
    void setInverted(bool inverted);
    quint32 accountID() const { return m_accountID; }
    void setAccountID(quint32 id);
    quint32 partnerID() const { return m_partnerID; }
    void setPartnerID(quint32 id);

    OdooGroupRead* oeRPCStart() const { return m_oeRPCStart; }

    static QJsonArray openingFields();
    static QJsonArray periodFields();

Q_SIGNALS:
    void invertedChanged();
    void accountIDChanged();
    void partnerIDChanged();

protected:
    QList<OdooService*> openingReads() const override;
    void sendOpeningReads() override;
    void sendPeriodRead() override { oeRetrieve(); }
    void generateHistoricalRecords() override;

    // The period read.
    void oeRetrieve();

private:
    // The partner term when a partner is followed, then the account terms.
    void appendPartnerAndAccount(QJsonArray& domain) const;

    bool m_inverted = false;
    quint32 m_accountID = 0;
    quint32 m_partnerID = 0;
    OdooGroupRead* m_oeRPCStart;
};
