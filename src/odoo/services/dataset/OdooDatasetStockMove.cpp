#include "odoo/services/dataset/OdooDatasetStockMove.h"

#include "odoo/services/group/OdooGroupRead.h"
#include "platform/JsonValue.h"

#include <QHash>
#include <QJsonObject>
#include <cmath>

namespace {

const QString kQty = QStringLiteral("product_qty");

// One leaf of a search domain, such as ["state", "=", "done"].
QJsonArray term(const QString& field, const QString& op, const QJsonValue& value)
{
    return QJsonArray{field, op, value};
}

QJsonArray doneTerm()
{
    return term(QStringLiteral("state"), QStringLiteral("="), QStringLiteral("done"));
}

QJsonArray plannedStates()
{
    return QJsonArray{QStringLiteral("done"), QStringLiteral("assigned"), QStringLiteral("waiting")};
}

QJsonArray plannedTerm()
{
    return term(QStringLiteral("state"), QStringLiteral("in"), plannedStates());
}

// Anything that does not read as a finite number counts as 0: a single NaN would otherwise spread
// through the running balance into the rows of all later days.
double number(const QJsonValue& value)
{
    const double n = jsonv::toNumber(value);
    return std::isfinite(n) ? n : 0;
}

} // namespace

OdooDatasetStockMove::OdooDatasetStockMove(QObject* parent)
    : OdooDatasetHistory(parent)
    , m_oeRPCStartIn(new OdooGroupRead(this))
    , m_oeRPCStartOut(new OdooGroupRead(this))
    , m_oeRPCStartInVirtual(new OdooGroupRead(this))
    , m_oeRPCStartOutVirtual(new OdooGroupRead(this))
    , m_oeStockRule(new OdooDataset(this))
    , m_oeLocationTree(new OdooDataset(this))
{
    setModel(QStringLiteral("stock.move"));
    m_oeRPCStartIn->setObjectName(QStringLiteral("oeRPCStartIn"));
    m_oeRPCStartOut->setObjectName(QStringLiteral("oeRPCStartOut"));
    m_oeRPCStartInVirtual->setObjectName(QStringLiteral("oeRPCStartInVirtual"));
    m_oeRPCStartOutVirtual->setObjectName(QStringLiteral("oeRPCStartOutVirtual"));
    m_oeStockRule->setObjectName(QStringLiteral("oeStockRule"));
    m_oeLocationTree->setObjectName(QStringLiteral("oeLocationTree"));
    // The virtual call resolves to this class's own openingReads while the constructor runs. The
    // pointers it lists are already set by the initializer list.
    for (OdooService* read : openingReads())
        watchOpeningRead(read);
}

OdooDatasetStockMove::~OdooDatasetStockMove() = default;

// Stores the id and notifies; no request goes out until readHistorical is called.
void OdooDatasetStockMove::setProductID(quint32 id)
{
    if (m_productID == id)
        return;
    m_productID = id;
    Q_EMIT productIDChanged();
}

void OdooDatasetStockMove::setLocationID(quint32 id)
{
    if (m_locationID == id)
        return;
    m_locationID = id;
    Q_EMIT locationIDChanged();
}

// Must list the same objects that sendOpeningReads sends: the fold uses the results of all of
// them, so the period read has to wait for each one.
QList<OdooService*> OdooDatasetStockMove::openingReads() const
{
    return {m_oeRPCStartIn, m_oeRPCStartOut, m_oeRPCStartInVirtual, m_oeRPCStartOutVirtual, m_oeStockRule,
            m_oeLocationTree};
}

QJsonArray OdooDatasetStockMove::openingFields()
{
    return QJsonArray{QStringLiteral("id"),          QStringLiteral("product_id"), QStringLiteral("date"),
                      QStringLiteral("product_qty"), QStringLiteral("location_id"), QStringLiteral("location_dest_id")};
}

QJsonArray OdooDatasetStockMove::periodFields()
{
    return QJsonArray{QStringLiteral("id"),          QStringLiteral("date"),        QStringLiteral("name"),
                      QStringLiteral("picking_id"),  QStringLiteral("partner_id"),  QStringLiteral("product_id"),
                      QStringLiteral("product_qty"), QStringLiteral("location_id"),
                      QStringLiteral("location_dest_id"), QStringLiteral("state")};
}

// Domains are in prefix notation: plain terms are joined by "and", and "|" joins the two terms
// after it. The side is the destination for incoming moves and the source for outgoing ones. For a
// period starting on 10 March in a zone two hours ahead of UTC, the date term is "<" 9 March
// 22:00:00.
QJsonArray OdooDatasetStockMove::openingDomain(const QJsonArray& stateTerm, const QString& side) const
{
    // Moves are dated in UTC: everything before the first moment of the
    // period's first day in the user's zone.
    return QJsonArray{
        stateTerm,
        term(QStringLiteral("date"), QStringLiteral("<"), dayStartUtc(dateStart())),
        term(QStringLiteral("product_id"), QStringLiteral("="), double(m_productID)),
        QStringLiteral("|"),
        term(side, QStringLiteral("="), double(m_locationID)),
        term(side, QStringLiteral("child_of"), double(m_locationID)),
    };
}

void OdooDatasetStockMove::sendOpeningReads()
{
    const QString in = QStringLiteral("location_dest_id");
    const QString out = QStringLiteral("location_id");
    // The domain already fixes the product, so grouping by it lets the server return one summed
    // quantity instead of the single moves.
    const QJsonArray groupBy{QStringLiteral("product_id")};
    const QString sortByDate = QStringLiteral("date");
    m_oeRPCStartIn->read(model(), openingFields(), openingDomain(doneTerm(), in), groupBy, sortByDate);
    m_oeRPCStartOut->read(model(), openingFields(), openingDomain(doneTerm(), out), groupBy, sortByDate);
    m_oeRPCStartInVirtual->read(model(), openingFields(), openingDomain(plannedTerm(), in), groupBy, sortByDate);
    m_oeRPCStartOutVirtual->read(model(), openingFields(), openingDomain(plannedTerm(), out), groupBy, sortByDate);
    m_oeStockRule->search_read(
        QStringLiteral("stock.warehouse.orderpoint"),
        QJsonArray{QStringLiteral("product_min_qty"), QStringLiteral("product_max_qty")},
        QJsonArray{term(QStringLiteral("product_id"), QStringLiteral("="), double(m_productID)),
                   term(QStringLiteral("location_id"), QStringLiteral("="), double(m_locationID))},
        kRuleLimit, 0, QString());
    // "child_of" matches the location itself as well as those below it. The fold needs these ids
    // to decide the direction of a move by itself, as the period read fetches both directions at
    // once.
    m_oeLocationTree->search_read(QStringLiteral("stock.location"), QJsonArray{QStringLiteral("id")},
                                  QJsonArray{term(QStringLiteral("id"), QStringLiteral("child_of"),
                                                  double(m_locationID))},
                                  0, 0, QString());
}

void OdooDatasetStockMove::oeRetrieveStock()
{
    const QString loc = QStringLiteral("location_id");
    const QString dest = QStringLiteral("location_dest_id");
    const QString childOf = QStringLiteral("child_of");
    const QString eq = QStringLiteral("=");
    const double id = m_locationID;
    const QJsonArray domain{
        plannedTerm(),
        term(QStringLiteral("date"), QStringLiteral(">="), dayStartUtc(dateStart())),
        term(QStringLiteral("date"), QStringLiteral("<"), dayStartUtc(dateEnd())),
        term(QStringLiteral("product_id"), eq, double(m_productID)),
        QStringLiteral("|"),
        QStringLiteral("|"),
        QStringLiteral("|"),
        term(loc, eq, id),
        term(loc, childOf, id),
        term(dest, eq, id),
        term(dest, childOf, id),
    };
    search_read(model(), periodFields(), domain, kPeriodLimit, 0, QStringLiteral("date"));
}

QSet<int> OdooDatasetStockMove::locationTree() const
{
    // The location itself is put in first, so it belongs to the tree even when the tree read
    // returned no rows.
    QSet<int> tree{int(m_locationID)};
    for (const QJsonValue& location : m_oeLocationTree->records())
        tree.insert(jsonv::toInt(jsonv::get(location, QStringLiteral("id"))));
    return tree;
}

namespace {

// The id of a many2one value (a pair, or a bare id); 0 for none.
int idOf(const QJsonValue& value)
{
    if (value.isDouble())
        return jsonv::toInt(value);
    return jsonv::m2oId(value);
}

} // namespace

// Groups the moves by day, then walks the days in order, adding each day's net quantity to both
// running levels. Days without moves still get a row, which repeats the level of the day before.
void OdooDatasetStockMove::generateHistoricalRecords()
{
    const QSet<int> tree = locationTree();
    // With 100 moved in and 30 moved out before the period, the first day starts from 70.
    double balance = sumOf(m_oeRPCStartIn->records(), kQty) - sumOf(m_oeRPCStartOut->records(), kQty);
    double balanceVirtual =
        sumOf(m_oeRPCStartInVirtual->records(), kQty) - sumOf(m_oeRPCStartOutVirtual->records(), kQty);

    const QJsonArray rules = m_oeStockRule->records();
    // Kept apart from the limits themselves, so that a product without a rule gets rows without
    // minStock and maxStock, while a rule with limits of 0 still shows them.
    const bool hasRule = m_oeStockRule->length() > 0 && !rules.isEmpty();
    const double minStock = hasRule ? number(jsonv::get(rules.first(), QStringLiteral("product_min_qty"))) : 0;
    const double maxStock = hasRule ? number(jsonv::get(rules.first(), QStringLiteral("product_max_qty"))) : 0;

    QJsonArray moves = records();
    // Holds positions rather than copies, because the tagged move has to be written back to its
    // place in the list. A move on a day that has no row is never visited: with dateEnd at
    // midnight of 4 March the last row is 3 March, and moves of the 4th stay untagged.
    QHash<QString, QList<qsizetype>> byDay;
    for (qsizetype i = 0; i < moves.size(); ++i)
        byDay[recordDayKey(jsonv::get(moves.at(i), QStringLiteral("date")))].append(i);

    QJsonArray rows;
    for (const QDateTime& moment : dayMoments(dateStart(), dateEnd())) {
        double in = 0;
        double out = 0;
        double inVirtual = 0;
        double outVirtual = 0;
        for (qsizetype i : byDay.value(dayKey(moment))) {
            QJsonObject move = jsonv::toObject(moves.at(i));
            const double qty = number(move.value(kQty));
            // The period read also brings assigned and waiting moves; these change the virtual
            // sums alone.
            const bool done = move.value(QLatin1String("state")) == QLatin1String("done");
            if (tree.contains(idOf(move.value(QLatin1String("location_id"))))) {
                if (done)
                    out += qty;
                outVirtual += qty;
                move.insert(QStringLiteral("type"), QStringLiteral("out"));
            }
            // Not an "else": a move inside the tree must pass through both branches. Its quantity
            // is then added to both sides and cancels out, and this later insert overwrites the
            // tag "out".
            if (tree.contains(idOf(move.value(QLatin1String("location_dest_id"))))) {
                if (done)
                    in += qty;
                inVirtual += qty;
                move.insert(QStringLiteral("type"), QStringLiteral("in"));
            }
            moves.replace(i, move);
        }
        // From 70, a day with a done receipt of 10 and a done internal move of 5 has in 15 and out
        // 5, which gives 80. A further planned receipt of 20 would raise the virtual level alone.
        balance += in - out;
        balanceVirtual += inVirtual - outVirtual;
        QJsonObject row{
            {QStringLiteral("date"), moment.toString(Qt::ISODateWithMs)},
            {QStringLiteral("stockIn"), in},
            {QStringLiteral("stockOut"), out},
            {QStringLiteral("stockInVirtual"), inVirtual},
            {QStringLiteral("stockOutVirtual"), outVirtual},
            {QStringLiteral("balance"), balance},
            {QStringLiteral("balanceVirtual"), balanceVirtual},
        };
        if (hasRule) {
            row.insert(QStringLiteral("minStock"), minStock);
            row.insert(QStringLiteral("maxStock"), maxStock);
        }
        rows.append(row);
    }
    // The moves were tagged in a working copy, so records changes once, after the fold. It goes
    // first so that listeners to the new day rows already find the tagged moves.
    setRecords(moves);
    setHistoricalRecords(rows);
}
