#pragma once

#include "odoo/services/dataset/OdooDatasetHistory.h"

#include <QSet>

class OdooGroupRead;

// The stock of one product at one location, day by day ("stock.move").
//
// Opening reads, sent together by readHistorical (moves dated before the
// first day of the period, of the product, to or from the location or a
// location below it):
// - oeRPCStartIn, oeRPCStartOut: done moves into and out of the location,
//   summed by product ("product_qty");
// - oeRPCStartInVirtual, oeRPCStartOutVirtual: the same over the states
//   "done", "assigned" and "waiting" (the planned stock);
// - oeStockRule: the product's reorder rules at the location
//   ("stock.warehouse.orderpoint", product_min_qty and product_max_qty);
// - oeLocationTree: the ids of the location and of every location below it.
// The period read takes the moves in those three states from the first day
// up to dateEnd's day, that day not included (the filter's "Until (not
// included)"). Dates of moves are UTC moments: the
// requests compare them with the UTC bounds of the user's days.
//
// Day rows: date, stockIn, stockOut (done moves), stockInVirtual,
// stockOutVirtual (done and planned moves), balance and balanceVirtual (the
// running levels from the opening balances), and, when the product has a
// rule at the location, minStock and maxStock of the first rule on every
// row. A move enters when its destination lies in the location tree and
// leaves when its source does, so a move between two locations of the tree
// counts on both sides and changes no balance. The fold tags each move it
// counts with `type` "out" or "in" ("in" when it does both); an uncounted
// move has no `type`.
class OdooDatasetStockMove : public OdooDatasetHistory
{
    Q_OBJECT
    Q_MOC_INCLUDE("odoo/services/group/OdooGroupRead.h")
    Q_PROPERTY(quint32 productID READ productID WRITE setProductID NOTIFY productIDChanged)
    Q_PROPERTY(quint32 locationID READ locationID WRITE setLocationID NOTIFY locationIDChanged)
    Q_PROPERTY(OdooGroupRead* oeRPCStartIn READ oeRPCStartIn CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeRPCStartOut READ oeRPCStartOut CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeRPCStartInVirtual READ oeRPCStartInVirtual CONSTANT)
    Q_PROPERTY(OdooGroupRead* oeRPCStartOutVirtual READ oeRPCStartOutVirtual CONSTANT)
    Q_PROPERTY(OdooDataset* oeStockRule READ oeStockRule CONSTANT)
    Q_PROPERTY(OdooDataset* oeLocationTree READ oeLocationTree CONSTANT)

public:
    static constexpr quint32 kRuleLimit = 999999;
    static constexpr quint32 kPeriodLimit = 999999999;

    explicit OdooDatasetStockMove(QObject* parent = nullptr);
    ~OdooDatasetStockMove() override;

    quint32 productID() const { return m_productID; }
    void setProductID(quint32 id);
    quint32 locationID() const { return m_locationID; }
    void setLocationID(quint32 id);

    OdooGroupRead* oeRPCStartIn() const { return m_oeRPCStartIn; }
    OdooGroupRead* oeRPCStartOut() const { return m_oeRPCStartOut; }
    OdooGroupRead* oeRPCStartInVirtual() const { return m_oeRPCStartInVirtual; }
    OdooGroupRead* oeRPCStartOutVirtual() const { return m_oeRPCStartOutVirtual; }
    OdooDataset* oeStockRule() const { return m_oeStockRule; }
    OdooDataset* oeLocationTree() const { return m_oeLocationTree; }

    // The fields of the opening reads and of the period read.
    static QJsonArray openingFields();
    static QJsonArray periodFields();

Q_SIGNALS:
    void productIDChanged();
    void locationIDChanged();

protected:
    QList<OdooService*> openingReads() const override;
    void sendOpeningReads() override;
    void sendPeriodRead() override { oeRetrieveStock(); }
    void generateHistoricalRecords() override;

    // The period read.
    void oeRetrieveStock();

private:
    // The domain of one opening read: the state term, the date, the product
    // and the side of the move at the location.
    QJsonArray openingDomain(const QJsonArray& stateTerm, const QString& side) const;
    // The location and those below it, as the last tree read gave them.
    QSet<int> locationTree() const;

    quint32 m_productID = 0;
    quint32 m_locationID = 0;
    OdooGroupRead* m_oeRPCStartIn;
    OdooGroupRead* m_oeRPCStartOut;
    OdooGroupRead* m_oeRPCStartInVirtual;
    OdooGroupRead* m_oeRPCStartOutVirtual;
    OdooDataset* m_oeStockRule;
    OdooDataset* m_oeLocationTree;
};
