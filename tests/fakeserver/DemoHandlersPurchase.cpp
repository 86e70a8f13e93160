// The purchase order lines of the demo company as the server's function
// fields keep them: a line created, written or removed on its own (not
// through its order's form) gets its subtotal, and its order's amounts
// follow the lines.
#include "DemoHandlers.h"

#include "FakeOdooServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace {

// Replaces create, write and unlink on the order lines with handlers that change the store first
// and then bring the affected orders up to date. Each handler finds the orders through the lines'
// order_id and passes them to recomputeOrder, which rereads the lines from the store, so it must
// run after the change. The small helpers turn loosely typed JSON into numbers and ids, with zero
// standing for no value.
const QString kOrder = QStringLiteral("purchase.order");
const QString kLine = QStringLiteral("purchase.order.line");

// Text that does not parse as a number counts as 0, as do null, booleans and lists.
double amount(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return v.toString().toDouble();
    return 0.0;
}

// Takes a bare id or an [id, name] pair, so 7 and [7, "PO7"] both give 7. An unset link gives 0,
// which recomputeOrder skips.
int idOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toInt();
    if (v.isArray() && !v.toArray().isEmpty())
        return v.toArray().at(0).toInt();
    return 0;
}

double round2(double v)
{
    // Halves go away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
    return std::round(v * 100.0) / 100.0;
}

QList<int> idsIn(const QJsonValue& v)
{
    QList<int> ids;
    if (v.isDouble())
        ids << v.toInt();
    // toArray() is empty for a plain number, so the id taken above is not added twice. Nested
    // lists are skipped: [[6, 0, [3]]] gives no ids.
    for (const QJsonValue& x : v.toArray())
        if (x.isDouble())
            ids << x.toInt();
    return ids;
}

void recomputeOrder(FakeModelStore& s, int orderId)
{
    if (!orderId || !s.exists(kOrder, orderId))
        return;
    double untaxed = 0.0, tax = 0.0;
    for (int l : s.search(kLine, QJsonArray{QJsonArray{QStringLiteral("order_id"), QStringLiteral("="), orderId}})) {
        const QJsonObject line = s.record(kLine, l);
        // Rounded per line before summing, so the order matches its printed lines: two lines of 1
        // x 0.125 give 0.13 each and 0.26 together, not 0.25.
        const double sub = round2(amount(line.value(QStringLiteral("product_qty"))) * amount(line.value(QStringLiteral("price_unit"))));
        s.write(kLine, {l}, QJsonObject{{QStringLiteral("price_subtotal"), sub}});
        double rate = 0.0;
        // Rates are fractions and add up without compounding: 0.2 and 0.05 on a subtotal of 100
        // give 25 of tax.
        for (int t : idsIn(line.value(QStringLiteral("taxes_id"))))
            rate += amount(s.record(QStringLiteral("account.tax"), t).value(QStringLiteral("amount")));
        untaxed += sub;
        tax += sub * rate;
    }
    s.write(kOrder, {orderId}, QJsonObject{{QStringLiteral("amount_untaxed"), round2(untaxed)},
                                           {QStringLiteral("amount_tax"), round2(tax)},
                                           {QStringLiteral("amount_total"), round2(untaxed + round2(tax))}});
}

QJsonValue arg(const FakeCall& c, int i)
{
    return i < c.args.size() ? c.args.at(i) : QJsonValue();
}

} // namespace

void installPurchaseLineHandlers(FakeOdooServer& server)
{
    server.registerMethod(kLine, QStringLiteral("create"), [](FakeCall& c) -> QJsonValue {
        const int id = c.store.create(kLine, arg(c, 0).toObject(), c.context);
        recomputeOrder(c.store, idOf(c.store.record(kLine, id).value(QStringLiteral("order_id"))));
        return id;
    });
    server.registerMethod(kLine, QStringLiteral("write"), [](FakeCall& c) -> QJsonValue {
        const QList<int> ids = idsIn(arg(c, 0));
        QSet<int> orders;
        // Read before the write as well as after it: a line moved from order 4 to order 5 changes
        // the amounts of both. The set keeps an order shared by several lines from being computed
        // twice.
        for (int id : ids)
            orders.insert(idOf(c.store.record(kLine, id).value(QStringLiteral("order_id"))));
        c.store.write(kLine, ids, arg(c, 1).toObject(), c.context);
        for (int id : ids)
            orders.insert(idOf(c.store.record(kLine, id).value(QStringLiteral("order_id"))));
        for (int order : orders)
            recomputeOrder(c.store, order);
        return true;
    });
    server.registerMethod(kLine, QStringLiteral("unlink"), [](FakeCall& c) -> QJsonValue {
        const QList<int> ids = idsIn(arg(c, 0));
        QSet<int> orders;
        // The links must be read before unlink, since the removed lines can no longer tell which
        // orders they belonged to.
        for (int id : ids)
            orders.insert(idOf(c.store.record(kLine, id).value(QStringLiteral("order_id"))));
        c.store.unlink(kLine, ids);
        for (int order : orders)
            recomputeOrder(c.store, order);
        return true;
    });
}
