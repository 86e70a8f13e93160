// The demo company's business logic: the on_change methods, object buttons and
// workflow signals that the demo views name, and the start-up step that gives the
// data set its fiscal years and the date-derived fields of its records.
#include "DemoHandlers.h"

#include "FakeOdooServer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <cmath>

namespace {

using Obj = QJsonObject;
using Arr = QJsonArray;

// --- value helpers -------------------------------------------------------------

int m2oId(const QJsonValue& v)
{
    // A many2one value can be a bare id such as 7, a pair such as [7, "Desk"], or false. The first
    // two give 7, while false, null and an empty array give 0, so 0 stands for "no record" in the
    // handlers below.
    if (v.isDouble())
        return v.toInt();
    if (v.isArray() && !v.toArray().isEmpty())
        return v.toArray().at(0).toInt();
    return 0;
}

// Reads a number leniently: "12.5" gives 12.5, true gives 1, and false, null, an absent value or
// unparsable text gives 0. Amount code can thus add up fields that are unset without testing them
// first.
double num(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString())
        return v.toString().toDouble();
    if (v.isBool())
        return v.toBool() ? 1.0 : 0.0;
    return 0.0;
}

// An unset text field is stored as false on this kind of server, and here it becomes an empty
// string. Callers can then test with isEmpty() or compare states without looking at the JSON type.
QString text(const QJsonValue& v)
{
    return v.isString() ? v.toString() : QString();
}

// The reverse of m2oId for an empty link: id 0 goes back out as false, which is how the server
// writes a many2one without a record.
QJsonValue idOrFalse(int id)
{
    return id ? QJsonValue(id) : QJsonValue(false);
}

// An argument the client left out reads as null, so the handlers need no length checks. In object
// methods the first argument holds the record ids, which is why their own parameters are read from
// index 1.
QJsonValue arg(const FakeCall& c, int i)
{
    return i < c.args.size() ? c.args.at(i) : QJsonValue();
}

// The nudge of 1e-9 away from zero repairs halves that binary fractions store slightly too low.
// 1.005 * 100 comes out just under 100.5 and would round to 1.00, but with the nudge it gives
// 1.01; negative amounts are treated symmetrically.
double round2(double v)
{
    return std::round(v * 100.0 + (v >= 0 ? 1e-9 : -1e-9)) / 100.0;
}

// Puts new field values in the envelope an on_change reply uses. An empty object gives {"value":
// {}}, meaning that the form keeps what it has.
Obj onchange(const Obj& value)
{
    return Obj{{QStringLiteral("value"), value}};
}

// The action a wizard button returns when its work is finished and its dialog should close.
Obj closeAction()
{
    return Obj{{QStringLiteral("type"), QStringLiteral("ir.actions.act_window_close")}};
}

QString todayText(const FakeModelStore& s)
{
    return s.today().toString(Qt::ISODate);
}

// Takes the first ten characters, so "2024-03-17 08:00:00" and "2024-03-17" both give 17 March
// 2024. False or blank text gives an invalid date, and callers must check isValid() before they
// calculate with it.
QDate dateOf(const QJsonValue& v)
{
    return QDate::fromString(text(v).left(10), Qt::ISODate);
}

// Accepts one id or a list of ids. toArray() of a plain number is empty, so a single id is not
// added twice, and entries that are not numbers are skipped.
QList<int> idsOf(const QJsonValue& v)
{
    QList<int> out;
    if (v.isDouble())
        out << v.toInt();
    for (const QJsonValue& x : v.toArray())
        if (x.isDouble())
            out << x.toInt();
    return out;
}

Arr toArray(const QList<int>& ids)
{
    Arr a;
    for (int id : ids)
        a.append(id);
    return a;
}

// The records a call works on; a call without a record is an error as on the server.
QList<int> requireIds(FakeCall& c)
{
    // The whole list is checked before it is returned, so a call that names one missing record
    // fails before its handler has changed the others. Handlers may call first() on the result
    // because an empty list has already been refused.
    const QList<int> ids = c.ids();
    if (ids.isEmpty())
        throw FakeFault::exception(QStringLiteral("IndexError"), QStringLiteral("list index out of range"));
    for (int id : ids)
        if (!c.store.exists(c.model, id))
            throw FakeFault::exceptOsv(QStringLiteral("Error"),
                                       QStringLiteral("Record does not exist or has been deleted."));
    return ids;
}

// The store answers an unknown id with an empty object, and this turns that into the server's
// error. Handlers use it for ids that come from the client, while plain record() serves where a
// missing record may count as empty values.
Obj requireRecord(FakeModelStore& s, const QString& model, int id)
{
    const Obj r = s.record(model, id);
    if (r.isEmpty())
        throw FakeFault::exceptOsv(QStringLiteral("Error"),
                                   QStringLiteral("Record does not exist or has been deleted."));
    return r;
}

// Reads a one2many from its other end: the records of model whose field points at id. It asks the
// store on each call, so a list fetched earlier does not contain lines created since.
QList<int> children(FakeModelStore& s, const QString& model, const QString& field, int id)
{
    return s.search(model, Arr{Arr{field, QStringLiteral("="), id}});
}

// "OUT/00012" style references: the next free number after the highest one.
QString nextName(FakeModelStore& s, const QString& model, const QString& field, const QString& prefix,
                 int width = 5)
{
    // With "OUT/00012" as the highest name the result is "OUT/00013", and with no matching name it
    // ends in 00001. Gaps are not filled, and the width pads without cutting: after 99999 comes
    // 100000. Names that do not consist of the prefix and digits are ignored.
    int highest = 0;
    // The prefix is escaped so that its characters count literally in the pattern, and the anchors
    // keep longer names that merely contain it from matching.
    const QRegularExpression re(QStringLiteral("^%1(\\d+)$").arg(QRegularExpression::escape(prefix)));
    for (int id : s.allIds(model)) {
        const auto m = re.match(text(s.record(model, id).value(field)));
        if (m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    }
    return prefix + QStringLiteral("%1").arg(highest + 1, width, 10, QLatin1Char('0'));
}

// Opens records in the main window. One id gives a form on that record; several, or none, give a
// list limited by a domain in text form, such as [('id','in',[4,9])]. An empty list therefore
// opens an empty list view and is not an error.
Obj windowAction(const QString& name, const QString& model, const QList<int>& ids, const QJsonObject& context = {})
{
    Obj a{{QStringLiteral("type"), QStringLiteral("ir.actions.act_window")},
          {QStringLiteral("name"), name},
          {QStringLiteral("res_model"), model},
          {QStringLiteral("view_type"), QStringLiteral("form")},
          {QStringLiteral("context"), context},
          {QStringLiteral("target"), QStringLiteral("current")}};
    if (ids.size() == 1) {
        a.insert(QStringLiteral("view_mode"), QStringLiteral("form"));
        a.insert(QStringLiteral("res_id"), ids.first());
    } else {
        QStringList parts;
        for (int id : ids)
            parts << QString::number(id);
        a.insert(QStringLiteral("view_mode"), QStringLiteral("tree,form"));
        a.insert(QStringLiteral("domain"), QStringLiteral("[('id','in',[%1])]").arg(parts.join(QLatin1Char(','))));
    }
    return a;
}

// The report gets its records in "datas": the full id list and, as "id", the first of them, or 0
// when the list is empty.
Obj reportAction(const QString& reportName, const QString& model, const QList<int>& ids)
{
    return Obj{{QStringLiteral("type"), QStringLiteral("ir.actions.report.xml")},
               {QStringLiteral("report_name"), reportName},
               {QStringLiteral("datas"), Obj{{QStringLiteral("model"), model},
                                             {QStringLiteral("ids"), toArray(ids)},
                                             {QStringLiteral("id"), ids.value(0)}}},
               {QStringLiteral("nodestroy"), true}};
}

// The view with the lowest priority number wins, and the earlier one wins a tie. Testing !best
// first lets the first form view in whatever its priority is, since the starting priority of 0
// means nothing yet. The result is 0 when the model has no form view.
int formViewOf(const FakeModelStore& s, const QString& model)
{
    int best = 0, priority = 0;
    for (const FakeView& v : s.views())
        if (v.model == model && v.type == QLatin1String("form") && (!best || v.priority < priority)) {
            best = v.id;
            priority = v.priority;
        }
    return best;
}

// Describes a form opened in a dialog, which is what target "new" asks for. The form view is named
// twice, as an [id, name] pair in view_id and as a pair in views; without a form view both carry
// false. The context reaches the wizard, whose default_get and buttons read it.
Obj wizardAction(const FakeModelStore& s, const QString& name, const QString& model, const Obj& context)
{
    const int view = formViewOf(s, model);
    return Obj{{QStringLiteral("type"), QStringLiteral("ir.actions.act_window")},
               {QStringLiteral("name"), name},
               {QStringLiteral("res_model"), model},
               {QStringLiteral("view_type"), QStringLiteral("form")},
               {QStringLiteral("view_mode"), QStringLiteral("form")},
               {QStringLiteral("view_id"), view ? QJsonValue(Arr{view, name}) : QJsonValue(false)},
               {QStringLiteral("views"), Arr{Arr{idOrFalse(view), QStringLiteral("form")}}},
               {QStringLiteral("target"), QStringLiteral("new")},
               {QStringLiteral("context"), context}};
}

// --- dates, fiscal years, periods --------------------------------------------------

int periodFor(FakeModelStore& s, const QDate& d)
{
    // Finds the ordinary period that contains a date, with both ends included. Dates are compared
    // as ISO text, whose alphabetical order is also date order. An invalid date or one outside the
    // known periods gives 0, which callers must handle.
    if (!d.isValid())
        return 0;
    const QString t = d.toString(Qt::ISODate);
    const QList<int> ids = s.search(QStringLiteral("account.period"),
                                    Arr{Arr{QStringLiteral("date_start"), QStringLiteral("<="), t},
                                        Arr{QStringLiteral("date_stop"), QStringLiteral(">="), t},
                                        Arr{QStringLiteral("special"), QStringLiteral("="), false}});
    return ids.value(0);
}

// Creates the fiscal year and its twelve monthly periods unless a year of that name exists, so
// repeated calls add nothing. Years before the current one are made closed, which later makes
// account.period action_draft refuse to reopen their periods.
void ensureFiscalYear(FakeModelStore& s, int year)
{
    const QString name = QString::number(year);
    if (!s.search(QStringLiteral("account.fiscalyear"), Arr{Arr{QStringLiteral("name"), QStringLiteral("="), name}}).isEmpty())
        return;
    const bool closed = year < s.today().year();
    const int fy = s.create(QStringLiteral("account.fiscalyear"),
                            Obj{{QStringLiteral("name"), name},
                                {QStringLiteral("code"), QStringLiteral("FY%1").arg(year)},
                                {QStringLiteral("company_id"), 1},
                                {QStringLiteral("date_start"), QDate(year, 1, 1).toString(Qt::ISODate)},
                                {QStringLiteral("date_stop"), QDate(year, 12, 31).toString(Qt::ISODate)},
                                {QStringLiteral("state"), closed ? QStringLiteral("done") : QStringLiteral("draft")}});
    // A period ends the day before the next month starts, so month lengths need no table: for
    // February 2024, 1 March minus one day gives 2024-02-29. Its code is month and year, here
    // "02/2024".
    for (int m = 1; m <= 12; ++m) {
        const QDate start(year, m, 1);
        const QString code = QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(year);
        s.create(QStringLiteral("account.period"),
                 Obj{{QStringLiteral("name"), code},
                     {QStringLiteral("code"), code},
                     {QStringLiteral("special"), false},
                     {QStringLiteral("date_start"), start.toString(Qt::ISODate)},
                     {QStringLiteral("date_stop"), start.addMonths(1).addDays(-1).toString(Qt::ISODate)},
                     {QStringLiteral("fiscalyear_id"), fy},
                     {QStringLiteral("company_id"), 1},
                     {QStringLiteral("state"), closed ? QStringLiteral("done") : QStringLiteral("draft")}});
    }
}

// An absent model counts as lacking the field, so callers can ask without checking the model
// first. The handlers use this where versions differ in their columns.
bool hasField(const FakeModelStore& s, const QString& model, const QString& field)
{
    const FakeModel* m = s.model(model);
    return m && m->fields.contains(field);
}

// year ("2024"), month ("03") and day ("2024-03-17") of a report row, from its date,
// where the version's report has those columns (8.0's have none).
void putYearMonthDay(const FakeModelStore& s, const QString& model, Obj& row, const QDate& d)
{
    // Leaving the row untouched for an invalid date or a version without these columns lets
    // callers use this on any report row without a test of their own.
    if (!d.isValid() || !hasField(s, model, QStringLiteral("year")))
        return;
    row.insert(QStringLiteral("year"), QString::number(d.year()));
    row.insert(QStringLiteral("month"), QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    row.insert(QStringLiteral("day"), d.toString(Qt::ISODate));
}

// Sets period_id from the record's own date field. When no period covers the date the record is
// left as it is, so the fiscal years have to exist before this is called.
void linkPeriod(FakeModelStore& s, const QString& model, int id, const QString& dateField)
{
    Obj r = s.record(model, id);
    const QDate d = dateOf(r.value(dateField));
    const int period = periodFor(s, d);
    if (!period)
        return;
    r.insert(QStringLiteral("period_id"), period);
    s.putRecord(model, r);
}

// --- reports kept in line with the documents ------------------------------------------

// sale.report has one row per order line (same id).
void syncSaleReport(FakeModelStore& s, int orderId)
{
    // Rebuilds the report rows of one order from its current lines. Row and line share an id, so
    // running it again replaces the rows instead of adding to them. Call it after recomputeOrder,
    // because price_total is copied from the subtotal that function stores.
    const Obj order = s.record(QStringLiteral("sale.order"), orderId);
    for (int lineId : children(s, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), orderId)) {
        const Obj l = s.record(QStringLiteral("sale.order.line"), lineId);
        const int product = m2oId(l.value(QStringLiteral("product_id")));
        const Obj p = s.record(QStringLiteral("product.product"), product);
        // A line without a product still gets a row; its product and category are then false.
        // Quantities, partner and salesman are plain copies, so a later change to the order needs
        // another call here.
        Obj row{{QStringLiteral("id"), lineId},
                {QStringLiteral("date"), order.value(QStringLiteral("date_order"))},
                {QStringLiteral("date_confirm"), order.value(QStringLiteral("date_confirm"))},
                {QStringLiteral("product_id"), idOrFalse(product)},
                {QStringLiteral("product_uom"), l.value(QStringLiteral("product_uom"))},
                {QStringLiteral("product_uom_qty"), l.value(QStringLiteral("product_uom_qty"))},
                {QStringLiteral("partner_id"), order.value(QStringLiteral("partner_id"))},
                {QStringLiteral("shop_id"), order.value(QStringLiteral("shop_id"))},
                {QStringLiteral("company_id"), order.value(QStringLiteral("company_id"))},
                {QStringLiteral("user_id"), order.value(QStringLiteral("user_id"))},
                {QStringLiteral("price_total"), l.value(QStringLiteral("price_subtotal"))},
                {QStringLiteral("delay"), 0.0},
                {QStringLiteral("categ_id"), p.isEmpty() ? QJsonValue(false) : p.value(QStringLiteral("categ_id"))},
                {QStringLiteral("nbr"), 1},
                // 8.0 reports the line's state, 6.1 and 7.0 the order's.
                {QStringLiteral("state"), s.version() == FakeVersion::V80 ? l.value(QStringLiteral("state"))
                                                                          : order.value(QStringLiteral("state"))},
                {QStringLiteral("pricelist_id"), order.value(QStringLiteral("pricelist_id"))}};
        // The date parts come last because they are added to the finished row just where the
        // version's report model has them.
        putYearMonthDay(s, QStringLiteral("sale.report"), row, dateOf(order.value(QStringLiteral("date_order"))));
        s.putRecord(QStringLiteral("sale.report"), row);
    }
}

// purchase.report has one row per order line (same id).
void syncPurchaseReport(FakeModelStore& s, int orderId)
{
    // The purchase counterpart of syncSaleReport, with the same rule about ids and the same need
    // for up-to-date subtotals. The user reported is the order's validator, which is filled in
    // when the purchase is confirmed.
    const Obj order = s.record(QStringLiteral("purchase.order"), orderId);
    for (int lineId : children(s, QStringLiteral("purchase.order.line"), QStringLiteral("order_id"), orderId)) {
        const Obj l = s.record(QStringLiteral("purchase.order.line"), lineId);
        const int product = m2oId(l.value(QStringLiteral("product_id")));
        const Obj p = s.record(QStringLiteral("product.product"), product);
        // price_standard is what the line would cost at the product's standard price: 10 pieces at
        // 4.50 give 45.00, to be set against the real price_total. A missing product gives 0,
        // since num() reads its absent price as 0.
        Obj row{{QStringLiteral("id"), lineId},
                {QStringLiteral("date"), order.value(QStringLiteral("date_order"))},
                {QStringLiteral("state"), order.value(QStringLiteral("state"))},
                {QStringLiteral("product_id"), idOrFalse(product)},
                {QStringLiteral("partner_id"), order.value(QStringLiteral("partner_id"))},
                {QStringLiteral("category_id"), p.isEmpty() ? QJsonValue(false) : p.value(QStringLiteral("categ_id"))},
                {QStringLiteral("user_id"), order.value(QStringLiteral("validator"))},
                {QStringLiteral("location_id"), order.value(QStringLiteral("location_id"))},
                {QStringLiteral("warehouse_id"), order.value(QStringLiteral("warehouse_id"))},
                {QStringLiteral("company_id"), order.value(QStringLiteral("company_id"))},
                {QStringLiteral("quantity"), l.value(QStringLiteral("product_qty"))},
                {QStringLiteral("product_uom"), l.value(QStringLiteral("product_uom"))},
                {QStringLiteral("price_total"), l.value(QStringLiteral("price_subtotal"))},
                {QStringLiteral("price_average"), l.value(QStringLiteral("price_unit"))},
                {QStringLiteral("price_standard"), round2(num(p.value(QStringLiteral("standard_price"))) * num(l.value(QStringLiteral("product_qty"))))},
                {QStringLiteral("nbr"), 1},
                {QStringLiteral("expected_date"), l.value(QStringLiteral("date_planned"))},
                {QStringLiteral("pricelist_id"), order.value(QStringLiteral("pricelist_id"))}};
        putYearMonthDay(s, QStringLiteral("purchase.report"), row, dateOf(order.value(QStringLiteral("date_order"))));
        s.putRecord(QStringLiteral("purchase.report"), row);
    }
}

// Collects each location's usage once, so code that walks many moves can look it up without
// fetching a location record per move. An id that is not in the map reads as empty text and so
// does not count as internal.
QHash<int, QString> locationUsages(FakeModelStore& s)
{
    QHash<int, QString> usage;
    for (int id : s.allIds(QStringLiteral("stock.location")))
        usage.insert(id, text(s.record(QStringLiteral("stock.location"), id).value(QStringLiteral("usage"))));
    return usage;
}

// 8.0's stock.history: rows 2n-1 and 2n are the source and destination sides of done
// move n where that side is an internal location (quantity out negative, in positive).
void syncStockHistory(FakeModelStore& s, int moveId)
{
    // Reads the move afresh, so it can be called after any change of state. A move that has been
    // deleted gives an empty object, and both of its rows are then removed.
    const Obj m = s.record(QStringLiteral("stock.move"), moveId);
    const int product = m2oId(m.value(QStringLiteral("product_id")));
    const Obj p = s.record(QStringLiteral("product.product"), product);
    const double qty = num(m.value(QStringLiteral("product_qty")));
    const QHash<int, QString> usage = locationUsages(s);
    const QString sides[2] = {QStringLiteral("location_id"), QStringLiteral("location_dest_id")};
    for (int k = 0; k < 2; ++k) {
        // Move 5 owns rows 9 and 10: 2 * 5 - 1 is the source side, and adding k = 1 gives the
        // destination. The fixed numbering lets a later call find and replace the same rows.
        const int id = 2 * moveId - 1 + k;
        const int loc = m2oId(m.value(sides[k]));
        // A side counts when the move is done and that location is internal. If not, a row left
        // from an earlier state is deleted, so cancelling a done move also takes it out of the
        // history.
        if (m.isEmpty() || text(m.value(QStringLiteral("state"))) != QLatin1String("done")
            || usage.value(loc) != QLatin1String("internal")) {
            if (s.exists(QStringLiteral("stock.history"), id))
                s.unlink(QStringLiteral("stock.history"), {id});
            continue;
        }
        // A done delivery of 3 from an internal location to a customer leaves one row of -3. A
        // done move between two internal locations leaves a row of -3 and a row of +3.
        s.putRecord(QStringLiteral("stock.history"),
                    Obj{{QStringLiteral("id"), id},
                        {QStringLiteral("move_id"), moveId},
                        {QStringLiteral("location_id"), loc},
                        {QStringLiteral("company_id"), 1},
                        {QStringLiteral("product_id"), product},
                        {QStringLiteral("product_categ_id"), p.value(QStringLiteral("categ_id"))},
                        {QStringLiteral("quantity"), k == 0 ? -qty : qty},
                        {QStringLiteral("date"), m.value(QStringLiteral("date"))},
                        {QStringLiteral("price_unit_on_quant"), num(p.value(QStringLiteral("standard_price")))},
                        {QStringLiteral("source"), m.value(QStringLiteral("origin"))}});
    }
}

// report.stock.inventory rows 2n-1 and 2n are the source and destination sides of move n.
void syncStockReport(FakeModelStore& s, int moveId)
{
    // The versions keep stock reports in different models, so each is updated just where it
    // exists. Callers need not know which version they run on.
    if (s.hasModel(QStringLiteral("stock.history")))
        syncStockHistory(s, moveId);
    if (!s.hasModel(QStringLiteral("report.stock.inventory")))
        return;
    // Unlike the history, this report has rows for moves in any state and carries the state along.
    // Both sides are written whatever the usage of their location, which is stored as
    // location_type.
    const Obj m = s.record(QStringLiteral("stock.move"), moveId);
    if (m.isEmpty())
        return;
    const int product = m2oId(m.value(QStringLiteral("product_id")));
    const Obj p = s.record(QStringLiteral("product.product"), product);
    const double qty = num(m.value(QStringLiteral("product_qty")));
    const double cost = num(p.value(QStringLiteral("standard_price")));
    const QHash<int, QString> usage = locationUsages(s);
    const QString sides[2] = {QStringLiteral("location_id"), QStringLiteral("location_dest_id")};
    for (int k = 0; k < 2; ++k) {
        const int loc = m2oId(m.value(sides[k]));
        const double sign = k == 0 ? -1.0 : 1.0;
        // The source side is negative and the destination positive: 3 pieces at a cost of 20 give
        // -3 with value -60.00 and +3 with value 60.00. The fixed ids make a repeated call
        // overwrite the pair.
        s.putRecord(QStringLiteral("report.stock.inventory"),
                    Obj{{QStringLiteral("id"), 2 * moveId - 1 + k},
                        {QStringLiteral("date"), m.value(QStringLiteral("date"))},
                        {QStringLiteral("product_id"), product},
                        {QStringLiteral("product_categ_id"), p.value(QStringLiteral("categ_id"))},
                        {QStringLiteral("location_id"), loc},
                        {QStringLiteral("location_type"), usage.value(loc)},
                        {QStringLiteral("partner_id"), m.value(QStringLiteral("partner_id"))},
                        {QStringLiteral("company_id"), 1},
                        {QStringLiteral("product_qty"), sign * qty},
                        {QStringLiteral("value"), round2(sign * qty * cost)},
                        {QStringLiteral("state"), m.value(QStringLiteral("state"))},
                        {QStringLiteral("scrap_location"), false}});
    }
}

// account.entries.report has one row per journal item (same id).
void syncEntriesReport(FakeModelStore& s, int lineId)
{
    // Serves creation and deletion alike. When the journal item is gone its report row is removed,
    // so code that deletes items must call this afterwards with their old ids.
    const Obj l = s.record(QStringLiteral("account.move.line"), lineId);
    if (l.isEmpty()) {
        if (s.exists(QStringLiteral("account.entries.report"), lineId))
            s.unlink(QStringLiteral("account.entries.report"), {lineId});
        return;
    }
    const int account = m2oId(l.value(QStringLiteral("account_id")));
    const Obj a = s.record(QStringLiteral("account.account"), account);
    const int period = m2oId(l.value(QStringLiteral("period_id")));
    const Obj p = s.record(QStringLiteral("account.period"), period);
    const int product = m2oId(l.value(QStringLiteral("product_id")));
    const double debit = num(l.value(QStringLiteral("debit"))), credit = num(l.value(QStringLiteral("credit")));
    // The fiscal year is taken from the item's period, not from its date, so the period has to be
    // linked before this runs. Balance is debit minus credit, which makes a credit of 100 show as
    // -100.
    Obj row{{QStringLiteral("id"), lineId},
            {QStringLiteral("date"), l.value(QStringLiteral("date"))},
            {QStringLiteral("date_maturity"), l.value(QStringLiteral("date_maturity"))},
            {QStringLiteral("period_id"), idOrFalse(period)},
            {QStringLiteral("fiscalyear_id"), p.isEmpty() ? QJsonValue(false) : p.value(QStringLiteral("fiscalyear_id"))},
            {QStringLiteral("journal_id"), l.value(QStringLiteral("journal_id"))},
            {QStringLiteral("account_id"), account},
            {QStringLiteral("user_type"), a.value(QStringLiteral("user_type"))},
            {QStringLiteral("type"), a.value(QStringLiteral("type"))},
            {QStringLiteral("partner_id"), l.value(QStringLiteral("partner_id"))},
            {QStringLiteral("product_id"), idOrFalse(product)},
            {QStringLiteral("product_uom_id"), product ? s.record(QStringLiteral("product.product"), product).value(QStringLiteral("uom_id")) : QJsonValue(false)},
            {QStringLiteral("quantity"), l.value(QStringLiteral("quantity"))},
            {QStringLiteral("debit"), debit},
            {QStringLiteral("credit"), credit},
            {QStringLiteral("balance"), round2(debit - credit)},
            {QStringLiteral("amount_currency"), 0.0},
            {QStringLiteral("currency_id"), false},
            {QStringLiteral("move_state"), QStringLiteral("posted")},
            {QStringLiteral("move_line_state"), l.value(QStringLiteral("state"))},
            {QStringLiteral("company_id"), 1},
            {QStringLiteral("nbr"), 1},
            {QStringLiteral("reconcile_id"), false}};
    putYearMonthDay(s, QStringLiteral("account.entries.report"), row, dateOf(l.value(QStringLiteral("date"))));
    s.putRecord(QStringLiteral("account.entries.report"), row);
}

// On-hand and forecast quantities of every stockable product, from the stock moves.
void refreshProductQuantities(FakeModelStore& s)
{
    // Adds up every stock move from the start instead of adjusting the stored figures, so the
    // result depends on the moves alone and calling it twice is harmless. It has to run after move
    // states or quantities change.
    const QHash<int, QString> usage = locationUsages(s);
    QHash<int, double> onHand, incoming, outgoing;
    for (int id : s.allIds(QStringLiteral("stock.move"))) {
        const Obj m = s.record(QStringLiteral("stock.move"), id);
        const bool fromInside = usage.value(m2oId(m.value(QStringLiteral("location_id")))) == QLatin1String("internal");
        const bool toInside = usage.value(m2oId(m.value(QStringLiteral("location_dest_id")))) == QLatin1String("internal");
        // A move between two internal locations, or between two outside ones, does not change what
        // the company holds, so it is skipped.
        if (fromInside == toInside)
            continue;
        const int product = m2oId(m.value(QStringLiteral("product_id")));
        const double qty = num(m.value(QStringLiteral("product_qty")));
        const QString state = text(m.value(QStringLiteral("state")));
        // Done moves change the stock on hand with their sign. Open moves are kept as positive
        // sums, separately for goods coming in and going out. Moves in other states, such as draft
        // or cancel, count nowhere.
        if (state == QLatin1String("done"))
            onHand[product] += toInside ? qty : -qty;
        else if (state == QLatin1String("confirmed") || state == QLatin1String("assigned") || state == QLatin1String("waiting"))
            (toInside ? incoming : outgoing)[product] += qty;
    }
    for (int id : s.allIds(QStringLiteral("product.product"))) {
        Obj p = s.record(QStringLiteral("product.product"), id);
        if (text(p.value(QStringLiteral("type"))) == QLatin1String("service"))
            continue;
        // With 10 on hand, 5 expected and 8 promised the forecast is 7. Services hold no stock and
        // are left as they are, while a product without moves gets zeros through value().
        const double forecast = onHand.value(id) + incoming.value(id) - outgoing.value(id);
        p.insert(QStringLiteral("qty_available"), onHand.value(id));
        p.insert(QStringLiteral("incoming_qty"), incoming.value(id));
        p.insert(QStringLiteral("outgoing_qty"), outgoing.value(id));
        p.insert(QStringLiteral("virtual_available"), forecast);
        p.insert(QStringLiteral("qty_virtual"), forecast);
        s.putRecord(QStringLiteral("product.product"), p);
    }
}

// --- stock model per version ------------------------------------------------------

// The values the model has in the loaded version: the handlers state one set
// for every version.
Obj ownFields(FakeModelStore& s, const QString& model, Obj values)
{
    // erase() returns the next entry, so the iterator moves on just when the current one stays.
    // The id is kept although it may not be declared as a field. If the model itself is unknown,
    // the values come back unfiltered.
    const FakeModel* m = s.model(model);
    for (auto it = values.begin(); m && it != values.end();) {
        if (it.key() != QLatin1String("id") && !m->fields.contains(it.key()))
            it = values.erase(it);
        else
            ++it;
    }
    return values;
}

// A picking's kind, "in", "out" or "internal": its type on 6.1/7.0, its
// picking type's code on 8.0.
QString pickingKind(const Obj& picking)
{
    // The old type wins when it is filled. On 8.0 "incoming" and "outgoing" are translated to "in"
    // and "out", while other codes pass through, which is right for "internal" because both
    // schemes spell it the same.
    const QString type = text(picking.value(QStringLiteral("type")));
    if (!type.isEmpty())
        return type;
    const QString code = text(picking.value(QStringLiteral("picking_type_code")));
    return code == QLatin1String("incoming") ? QStringLiteral("in")
         : code == QLatin1String("outgoing") ? QStringLiteral("out") : code;
}

// product.uom conversions as the server's _compute_qty and _compute_price
// make them (units of another category are left as they are).
double uomFactor(FakeModelStore& s, int uom, int other, bool* sameCategory)
{
    // The result is how many of the other unit make one of the first. With factor 1 for a piece
    // and 1/12 for a dozen, dozen to piece gives 1 / (1/12) = 12. A missing unit or a different
    // category sets the flag to false and returns 1.
    const Obj a = s.record(QStringLiteral("product.uom"), uom);
    const Obj b = s.record(QStringLiteral("product.uom"), other);
    *sameCategory = uom && other && !a.isEmpty() && !b.isEmpty()
        && m2oId(a.value(QStringLiteral("category_id"))) == m2oId(b.value(QStringLiteral("category_id")));
    return *sameCategory ? num(b.value(QStringLiteral("factor"))) / num(a.value(QStringLiteral("factor"))) : 1.0;
}

// Converts a quantity and rounds it up to the target unit's step, so 2 dozen become 24 pieces. A
// quantity that needs no conversion, or cannot be converted, is returned without rounding.
double uomQty(FakeModelStore& s, int fromUom, double qty, int toUom)
{
    bool same = false;
    const double factor = uomFactor(s, fromUom, toUom, &same);
    if (!same || fromUom == toUom)
        return qty;
    const double rounding = num(s.record(QStringLiteral("product.uom"), toUom).value(QStringLiteral("rounding")));
    const double amount = qty * factor;
    // Taking 1e-9 off before rounding up keeps float noise from adding a step: 24.0000000001 stays
    // 24 and does not become 25, while 2.3 with a step of 1 still becomes 3. Without a positive
    // step the amount stays exact.
    return rounding > 0 ? std::ceil(amount / rounding - 1e-9) * rounding : amount;
}

// Prices run the opposite way to quantities, hence the division: 24 per dozen with a factor of 12
// is 2 per piece. Units of different categories leave the price alone.
double uomPrice(FakeModelStore& s, int fromUom, double price, int toUom)
{
    bool same = false;
    const double factor = uomFactor(s, fromUom, toUom, &same);
    return same ? price / factor : price;
}

// A move's quantity in its own unit (8.0 keeps it in product_uom_qty).
double moveQty(FakeModelStore& s, const Obj& move)
{
    return num(move.value(s.version() == FakeVersion::V80 ? QStringLiteral("product_uom_qty") : QStringLiteral("product_qty")));
}

// The quantity values of a move of qty in its unit uom: on 8.0 product_qty is
// the same quantity in the product's unit.
Obj moveQtyValues(FakeModelStore& s, int product, int uom, double qty)
{
    // For a product kept in pieces, 2 dozen give product_uom_qty 2 and product_qty 24 on 8.0. A
    // product without a unit falls back to the move's unit, which makes both numbers equal.
    if (s.version() != FakeVersion::V80)
        return Obj{{QStringLiteral("product_qty"), qty}};
    const int productUom = m2oId(s.record(QStringLiteral("product.product"), product).value(QStringLiteral("uom_id")));
    return Obj{{QStringLiteral("product_uom_qty"), qty},
               {QStringLiteral("product_qty"), uomQty(s, uom, qty, productUom ? productUom : uom)}};
}

// The unit of an inventory line (8.0 renamed it).
QString lineUomField(FakeModelStore& s)
{
    return s.version() == FakeVersion::V80 ? QStringLiteral("product_uom_id") : QStringLiteral("product_uom");
}

// Takes the quantity in the move's own unit and writes it through moveQtyValues, so the two
// quantity fields of 8.0 stay in step. It does not update the stock reports; the callers do that,
// directly or by changing the state afterwards.
void setMoveQty(FakeModelStore& s, int move, double qty)
{
    const Obj m = s.record(QStringLiteral("stock.move"), move);
    s.write(QStringLiteral("stock.move"), {move},
            moveQtyValues(s, m2oId(m.value(QStringLiteral("product_id"))), m2oId(m.value(QStringLiteral("product_uom"))), qty));
}

// The done quantity of a product at one location (moves into it less moves out of it).
double quantityAt(FakeModelStore& s, int product, int location)
{
    // Stock is not stored per location but worked out from done moves. The two tests are separate,
    // so a move from a location to itself adds and subtracts the same amount. Confirmed or
    // assigned moves do not count, which lets callers plan new moves without changing this answer.
    double q = 0.0;
    for (int id : s.search(QStringLiteral("stock.move"),
                           Arr{Arr{QStringLiteral("product_id"), QStringLiteral("="), product},
                               Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("done")}})) {
        const Obj m = s.record(QStringLiteral("stock.move"), id);
        if (m2oId(m.value(QStringLiteral("location_dest_id"))) == location)
            q += num(m.value(QStringLiteral("product_qty")));
        if (m2oId(m.value(QStringLiteral("location_id"))) == location)
            q -= num(m.value(QStringLiteral("product_qty")));
    }
    return q;
}

// Use this for state changes so that the reports follow. Becoming done also stamps the move with
// the current time. Product quantities are not refreshed here, because callers change several
// moves in a row and refresh once at the end.
void setMoveState(FakeModelStore& s, int moveId, const QString& state)
{
    Obj values{{QStringLiteral("state"), state}};
    if (state == QLatin1String("done"))
        values.insert(QStringLiteral("date"), FakeModelStore::nowText());
    s.write(QStringLiteral("stock.move"), {moveId}, values);
    syncStockReport(s, moveId);
}

// The picking's state is passed on to its moves. Moves already done or cancelled are final and
// keep theirs, so cancelling a picking does not undo goods that have moved. The product quantities
// are refreshed once, after the last move.
void setPickingState(FakeModelStore& s, int pickingId, const QString& state)
{
    Obj values{{QStringLiteral("state"), state}};
    if (state == QLatin1String("done"))
        values.insert(QStringLiteral("date_done"), FakeModelStore::nowText());
    s.write(QStringLiteral("stock.picking"), {pickingId}, values);
    for (int move : children(s, QStringLiteral("stock.move"), QStringLiteral("picking_id"), pickingId)) {
        const QString ms = text(s.record(QStringLiteral("stock.move"), move).value(QStringLiteral("state")));
        if (ms != QLatin1String("done") && ms != QLatin1String("cancel"))
            setMoveState(s, move, state);
    }
    refreshProductQuantities(s);
}

// The documents a picking was made for follow it: a done delivery marks its order shipped.
void pickingDone(FakeModelStore& s, int pickingId)
{
    // Must run after the picking has its final state, since that state is read back from the
    // store. Pickings that belong to no order fall through without effect.
    const Obj p = s.record(QStringLiteral("stock.picking"), pickingId);
    const int sale = m2oId(p.value(QStringLiteral("sale_id")));
    if (sale) {
        // A sales order counts as shipped when none of its pickings is still open; cancelled ones
        // do not hold it back. After a partial delivery the remaining picking is open, so the
        // order stays unshipped and its rate, where the field exists, stays 0.
        bool allDone = true;
        for (int pk : children(s, QStringLiteral("stock.picking"), QStringLiteral("sale_id"), sale)) {
            const QString st = text(s.record(QStringLiteral("stock.picking"), pk).value(QStringLiteral("state")));
            allDone = allDone && (st == QLatin1String("done") || st == QLatin1String("cancel"));
        }
        Obj shipped{{QStringLiteral("shipped"), allDone}};
        if (hasField(s, QStringLiteral("sale.order"), QStringLiteral("picked_rate"))) // not in 8.0
            shipped.insert(QStringLiteral("picked_rate"), allDone ? 100.0 : 0.0);
        s.write(QStringLiteral("sale.order"), {sale}, shipped);
    }
    const int purchase = m2oId(p.value(QStringLiteral("purchase_id")));
    if (purchase)
        s.write(QStringLiteral("purchase.order"), {purchase}, Obj{{QStringLiteral("shipped"), true},
                                                                  {QStringLiteral("shipped_rate"), 100.0}});
}

int createPicking(FakeModelStore& s, const QString& type, const QString& origin, int partner, int src, int dst,
                  const Obj& extra)
{
    // Kinds other than "in" and "out" are treated as internal, for the name prefix as well as for
    // the type id and code below. The new picking takes the next number of its own prefix.
    const QString prefix = type == QLatin1String("in") ? QStringLiteral("IN/")
                         : type == QLatin1String("out") ? QStringLiteral("OUT/") : QStringLiteral("INT/");
    const int pickingType = type == QLatin1String("in") ? 1 : type == QLatin1String("out") ? 2 : 3;
    const QString code = type == QLatin1String("in") ? QStringLiteral("incoming")
                       : type == QLatin1String("out") ? QStringLiteral("outgoing") : QStringLiteral("internal");
    // This is one set of values for all versions: the kind is given as type, as type id and as
    // code, and the partner under two field names. ownFields then drops what the loaded model
    // lacks.
    Obj values{{QStringLiteral("name"), nextName(s, QStringLiteral("stock.picking"), QStringLiteral("name"), prefix)},
               {QStringLiteral("origin"), origin},
               {QStringLiteral("type"), type},
               {QStringLiteral("picking_type_id"), pickingType},
               {QStringLiteral("picking_type_code"), code},
               {QStringLiteral("state"), QStringLiteral("confirmed")},
               {QStringLiteral("partner_id"), idOrFalse(partner)},
               {QStringLiteral("address_id"), idOrFalse(partner)},
               {QStringLiteral("date"), FakeModelStore::nowText()},
               {QStringLiteral("min_date"), FakeModelStore::nowText()},
               {QStringLiteral("max_date"), FakeModelStore::nowText()},
               {QStringLiteral("location_id"), src},
               {QStringLiteral("location_dest_id"), dst},
               {QStringLiteral("move_type"), QStringLiteral("direct")},
               {QStringLiteral("invoice_state"), QStringLiteral("none")},
               {QStringLiteral("company_id"), 1}};
    // The caller's values are applied last, so they can replace the ones above, such as the
    // "confirmed" state that processPicking changes to "assigned".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        values.insert(it.key(), it.value());
    return s.create(QStringLiteral("stock.picking"), ownFields(s, QStringLiteral("stock.picking"), values));
}

// Adds one move in state "confirmed" and returns its id. It changes no stock on hand until it is
// done, and the caller has to refresh the product quantities. A picking of 0 makes a move that
// stands alone, as an inventory correction does.
int createMove(FakeModelStore& s, int picking, int product, double qty, int uom, int src, int dst,
               const QString& origin, int partner, const Obj& extra = {})
{
    const Obj p = s.record(QStringLiteral("product.product"), product);
    // A unit of 0 means the product's own unit. The quantity passed in has to be in the unit
    // chosen here, because moveQtyValues converts from it on 8.0.
    const int unit = uom ? uom : m2oId(p.value(QStringLiteral("uom_id")));
    Obj values = moveQtyValues(s, product, unit, qty);
    values.insert(QStringLiteral("name"), p.value(QStringLiteral("name")));
    values.insert(QStringLiteral("product_id"), product);
    values.insert(QStringLiteral("product_uom"), idOrFalse(unit));
    const Obj common{{QStringLiteral("location_id"), src},
                     {QStringLiteral("location_dest_id"), dst},
                     {QStringLiteral("picking_id"), idOrFalse(picking)},
                     {QStringLiteral("state"), QStringLiteral("confirmed")},
                     {QStringLiteral("date"), FakeModelStore::nowText()},
                     {QStringLiteral("date_expected"), FakeModelStore::nowText()},
                     {QStringLiteral("origin"), origin},
                     {QStringLiteral("partner_id"), idOrFalse(partner)},
                     {QStringLiteral("price_unit"), p.value(QStringLiteral("standard_price"))},
                     {QStringLiteral("company_id"), 1},
                     {QStringLiteral("priority"), QStringLiteral("1")}};
    for (auto it = common.begin(); it != common.end(); ++it)
        values.insert(it.key(), it.value());
    // Extra values override the common ones, which is how an inventory replaces the product name
    // with its own label and links the move to itself.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        values.insert(it.key(), it.value());
    const int id = s.create(QStringLiteral("stock.move"), ownFields(s, QStringLiteral("stock.move"), values));
    syncStockReport(s, id);
    return id;
}

// Processes the quantities of a picking's moves (partial: "move<id>" -> {move_id,
// product_qty, ...}). Fully processed: the picking is done. Otherwise the processed
// quantities go to a new, done picking and the picking keeps the rest, as back order.
Obj processPicking(FakeModelStore& s, int pickingId, const Obj& partial)
{
    // The work has two halves: the request is checked completely first, and the store is changed
    // after that. A refused request therefore leaves the picking, its moves and the stock as they
    // were.
    const Obj picking = requireRecord(s, QStringLiteral("stock.picking"), pickingId);
    const QList<int> moves = children(s, QStringLiteral("stock.move"), QStringLiteral("picking_id"), pickingId);
    const QSet<int> own(moves.begin(), moves.end());
    // The keys must begin with "move" and the move_id inside must belong to this picking. A
    // negative quantity is refused as well, while zero is allowed and means that the move is not
    // processed.
    for (auto it = partial.begin(); it != partial.end(); ++it) {
        const Obj line = it.value().toObject();
        const int move = m2oId(line.value(QStringLiteral("move_id")));
        if (!it.key().startsWith(QLatin1String("move")) || !own.contains(move))
            throw FakeFault::exceptOsv(QStringLiteral("Warning!"),
                                       QStringLiteral("The move %1 is not part of the picking %2.")
                                           .arg(it.key(), text(picking.value(QStringLiteral("name")))));
        if (num(line.value(QStringLiteral("product_qty"))) < 0)
            throw FakeFault::exceptOsv(QStringLiteral("Warning!"), QStringLiteral("Please provide proper quantity."));
    }
    // Collects the moves that have something to process. Moves that are already done or cancelled
    // are passed over and do not make the picking incomplete.
    QList<QPair<int, double>> done;  // move, processed quantity
    bool complete = true;
    for (int move : moves) {
        const Obj m = s.record(QStringLiteral("stock.move"), move);
        const QString state = text(m.value(QStringLiteral("state")));
        if (state == QLatin1String("done") || state == QLatin1String("cancel"))
            continue;
        // The quantity is in the move's own unit. A move the request does not mention reads as 0,
        // so it counts as left over and leads to a split.
        const double qty = num(partial.value(QStringLiteral("move%1").arg(move)).toObject().value(QStringLiteral("product_qty")));
        if (qty > 0)
            done.append({move, qty});
        if (qty < moveQty(s, m))
            complete = false;
    }
    // With nothing to process, no empty picking is created and no state changes. The reply then
    // names no delivered picking.
    if (done.isEmpty())
        return Obj{{QString::number(pickingId), Obj{{QStringLiteral("delivered_picking"), false}}}};
    int delivered = pickingId;
    // Take moves of 10 and 4 with 6 and 4 processed. The new picking receives a fresh move of 6
    // and the whole move of 4, and is set to done; the original picking keeps a move of 4, the
    // rest of the first.
    if (!complete) {
        // Versions name the recipient differently, so partner_id is tried first and address_id
        // used when it is empty.
        const int partner = m2oId(picking.value(QStringLiteral("partner_id")))
            ? m2oId(picking.value(QStringLiteral("partner_id"))) : m2oId(picking.value(QStringLiteral("address_id")));
        delivered = createPicking(s, pickingKind(picking), text(picking.value(QStringLiteral("origin"))),
                                  partner, m2oId(picking.value(QStringLiteral("location_id"))),
                                  m2oId(picking.value(QStringLiteral("location_dest_id"))),
                                  Obj{{QStringLiteral("sale_id"), picking.value(QStringLiteral("sale_id"))},
                                      {QStringLiteral("purchase_id"), picking.value(QStringLiteral("purchase_id"))},
                                      {QStringLiteral("state"), QStringLiteral("assigned")}});
        for (const auto& [move, qty] : done) {
            const Obj m = s.record(QStringLiteral("stock.move"), move);
            const double left = moveQty(s, m) - qty;
            // A move with nothing left is handed over by changing its picking, which keeps its id
            // and its links. It is split just when a remainder has to stay behind.
            if (left <= 0) {
                s.write(QStringLiteral("stock.move"), {move}, Obj{{QStringLiteral("picking_id"), delivered}});
            } else {
                // The old move shrinks to the remainder and its report rows are brought up to date
                // at once, since its state does not change later here. The processed part becomes
                // a new move with the same product, unit, route and partner.
                setMoveQty(s, move, left);
                syncStockReport(s, move);
                createMove(s, delivered, m2oId(m.value(QStringLiteral("product_id"))), qty, m2oId(m.value(QStringLiteral("product_uom"))),
                           m2oId(m.value(QStringLiteral("location_id"))), m2oId(m.value(QStringLiteral("location_dest_id"))),
                           text(m.value(QStringLiteral("origin"))), m2oId(m.value(QStringLiteral("partner_id"))));
            }
        }
        // The link is kept on the picking that still has goods to process and points at the one
        // that was delivered.
        s.write(QStringLiteral("stock.picking"), {pickingId}, Obj{{QStringLiteral("backorder_id"), delivered}});
    } else {
        // Here the processed quantities are at least the planned ones, so a difference means that
        // more was moved. The moves are raised to the real quantity before they become done, since
        // stock is counted from them.
        for (const auto& [move, qty] : done)
            if (qty != moveQty(s, s.record(QStringLiteral("stock.move"), move)))
                setMoveQty(s, move, qty);
    }
    // The state is set before pickingDone runs, because that function decides whether the order is
    // shipped from the states in the store. Setting it also finishes the moves and refreshes the
    // product quantities.
    setPickingState(s, delivered, QStringLiteral("done"));
    pickingDone(s, delivered);
    // The reply is keyed by the picking the client asked for, as text, and names the picking that
    // was really delivered. The two ids differ after a split.
    return Obj{{QString::number(pickingId), Obj{{QStringLiteral("delivered_picking"), delivered}}}};
}

// do_partial's cost averaging (6.1/7.0 stock.picking.do_partial): on an
// incoming picking, each average-cost product's standard_price becomes the
// mean of the stock on hand at its cost and the quantity received at the
// partial's product_price (in product_currency, per product_uom; a move
// without them brings its quantity at 0). Run before the moves are done.
void averageIncomingCosts(FakeModelStore& s, int pickingId, const Obj& partial)
{
    // This has to run before processPicking, since it needs the stock on hand as it was before the
    // receipt. Pickings of another kind, and products that are not costed by average, are left
    // alone.
    const Obj picking = requireRecord(s, QStringLiteral("stock.picking"), pickingId);
    if (pickingKind(picking) != QLatin1String("in"))
        return;
    QHash<int, double> available;
    for (int move : children(s, QStringLiteral("stock.move"), QStringLiteral("picking_id"), pickingId)) {
        const Obj m = s.record(QStringLiteral("stock.move"), move);
        const QString state = text(m.value(QStringLiteral("state")));
        if (state == QLatin1String("done") || state == QLatin1String("cancel"))
            continue;
        const int productId = m2oId(m.value(QStringLiteral("product_id")));
        const Obj product = s.record(QStringLiteral("product.product"), productId);
        if (text(product.value(QStringLiteral("cost_method"))) != QLatin1String("average"))
            continue;
        const Obj line = partial.value(QStringLiteral("move%1").arg(move)).toObject();
        const int lineUom = m2oId(line.value(QStringLiteral("product_uom")));
        const int productUom = m2oId(product.value(QStringLiteral("uom_id")));
        // The received quantity is brought to the product's unit so that it can be added to the
        // stock on hand: 2 dozen count as 24 pieces. A move that the request leaves out gives 0.
        const double qty = uomQty(s, lineUom, num(line.value(QStringLiteral("product_qty"))), productUom);
        const double onHand = num(product.value(QStringLiteral("qty_available")));
        if (available.contains(productId))
            available[productId] += qty;
        else
            available.insert(productId, onHand);
        // Nothing was received for this move, so it must not touch the cost. Written as a negated
        // comparison, the test also stops a value that is not a number.
        if (!(qty > 0))
            continue;
        // The price in the move's company currency, then per product unit.
        double price = num(line.value(QStringLiteral("product_price")));
        // The currency comes from the request and the target from the move's company, or from
        // company 1 if the move has none.
        const int from = m2oId(line.value(QStringLiteral("product_currency")));
        const int company = m2oId(m.value(QStringLiteral("company_id")));
        const int to = m2oId(s.record(QStringLiteral("res.company"), company ? company : 1).value(QStringLiteral("currency_id")));
        if (from && to && from != to) {
            const double fromRate = num(s.record(QStringLiteral("res.currency"), from).value(QStringLiteral("rate")));
            const double toRate = num(s.record(QStringLiteral("res.currency"), to).value(QStringLiteral("rate")));
            // Rates are units of a currency per common base, so a price is multiplied by the
            // target rate and divided by its own: 10 at rate 2 becomes 5 at rate 1. Unusable rates
            // leave the price as typed.
            if (fromRate > 0 && toRate > 0)
                price = price * toRate / fromRate;
        }
        // The unit conversion follows the currency conversion: 24 per dozen becomes 2 per piece,
        // which is comparable with standard_price.
        price = uomPrice(s, lineUom, price, productUom);
        const double cost = num(product.value(QStringLiteral("standard_price")));
        // With 10 on hand at 4 and 5 received at 7 the new cost is (40 + 35) / 15 = 5. When
        // nothing is on hand, or the stock is negative, there is no old value to blend in and the
        // received price becomes the cost.
        const double averaged = onHand <= 0 ? price
            : (cost * available.value(productId) + price * qty) / (available.value(productId) + qty);
        s.write(QStringLiteral("product.product"), {productId}, Obj{{QStringLiteral("standard_price"), averaged}});
        // The move records the price and currency as they were entered, not the average. A request
        // without a price stores 0, and ownFields drops the currency field where the version has
        // none.
        s.write(QStringLiteral("stock.move"), {move},
                ownFields(s, QStringLiteral("stock.move"),
                          Obj{{QStringLiteral("price_unit"), line.value(QStringLiteral("product_price")).isUndefined()
                                                                 ? QJsonValue(0.0) : line.value(QStringLiteral("product_price"))},
                              {QStringLiteral("price_currency_id"), idOrFalse(from)}}));
    }
}

// --- amounts ----------------------------------------------------------------------

double taxRate(FakeModelStore& s, const QJsonValue& taxIds)
{
    // Tax amounts are fractions and are simply added: 0.20 and 0.05 make 0.25. A tax id without a
    // record adds nothing.
    double rate = 0.0;
    for (int t : idsOf(taxIds))
        rate += num(s.record(QStringLiteral("account.tax"), t).value(QStringLiteral("amount")));
    return rate;
}

// Subtotals of the lines, then untaxed, tax and total of the order.
void recomputeOrder(FakeModelStore& s, const QString& model, int orderId)
{
    // Sales and purchase orders share this code; they differ in their line model, in the names of
    // the quantity and tax fields, and in that just sales lines have a discount.
    const bool sale = model == QLatin1String("sale.order");
    const QString lineModel = sale ? QStringLiteral("sale.order.line") : QStringLiteral("purchase.order.line");
    double untaxed = 0.0, tax = 0.0;
    for (int l : children(s, lineModel, QStringLiteral("order_id"), orderId)) {
        const Obj line = s.record(lineModel, l);
        const double qty = num(line.value(sale ? QStringLiteral("product_uom_qty") : QStringLiteral("product_qty")));
        const double disc = sale ? num(line.value(QStringLiteral("discount"))) : 0.0;
        // Subtotals are rounded line by line, the tax once at the end. 3 at 19.99 less 10 percent
        // is 53.973, stored as 53.97; 20 percent of that is 10.794, so the tax is 10.79 and the
        // total 64.76.
        const double sub = round2(qty * num(line.value(QStringLiteral("price_unit"))) * (1.0 - disc / 100.0));
        s.write(lineModel, {l}, Obj{{QStringLiteral("price_subtotal"), sub}});
        untaxed += sub;
        tax += sub * taxRate(s, line.value(sale ? QStringLiteral("tax_id") : QStringLiteral("taxes_id")));
    }
    // The total is built from the rounded tax, so the three amounts shown on a document add up to
    // the cent. An order without lines ends with zeros.
    s.write(model, {orderId}, Obj{{QStringLiteral("amount_untaxed"), round2(untaxed)},
                                  {QStringLiteral("amount_tax"), round2(tax)},
                                  {QStringLiteral("amount_total"), round2(untaxed + round2(tax))}});
}

// Applies the order rules to an invoice, with its own field names and with the amount still owed
// on top. It has to run again whenever the invoice lines change.
void recomputeInvoice(FakeModelStore& s, int invoiceId)
{
    double untaxed = 0.0, tax = 0.0;
    for (int l : children(s, QStringLiteral("account.invoice.line"), QStringLiteral("invoice_id"), invoiceId)) {
        const Obj line = s.record(QStringLiteral("account.invoice.line"), l);
        const double sub = round2(num(line.value(QStringLiteral("quantity"))) * num(line.value(QStringLiteral("price_unit")))
                                  * (1.0 - num(line.value(QStringLiteral("discount"))) / 100.0));
        s.write(QStringLiteral("account.invoice.line"), {l}, Obj{{QStringLiteral("price_subtotal"), sub}});
        untaxed += sub;
        tax += sub * taxRate(s, line.value(QStringLiteral("invoice_line_tax_id")));
    }
    const double total = round2(untaxed + round2(tax));
    Obj values{{QStringLiteral("amount_untaxed"), round2(untaxed)},
               {QStringLiteral("amount_tax"), round2(tax)},
               {QStringLiteral("amount_total"), total}};
    // The residual depends on the stored state: a paid invoice keeps the one it has, a cancelled
    // one owes nothing, and others owe the full total. Code that changes the state must therefore
    // write it before calling this.
    const QString state = text(s.record(QStringLiteral("account.invoice"), invoiceId).value(QStringLiteral("state")));
    if (state != QLatin1String("paid"))
        values.insert(QStringLiteral("residual"), state == QLatin1String("cancel") ? 0.0 : total);
    s.write(QStringLiteral("account.invoice"), {invoiceId}, values);
}

// Recalculates what a partner owes and is owed from the open invoices alone. It has to be called
// after an invoice's state or residual is stored. Id 0 is ignored, so callers can pass an empty
// partner.
void refreshPartnerBalance(FakeModelStore& s, int partner)
{
    if (!partner)
        return;
    double credit = 0.0, debit = 0.0;
    for (int i : s.search(QStringLiteral("account.invoice"), Arr{Arr{QStringLiteral("partner_id"), QStringLiteral("="), partner},
                                                                 Arr{QStringLiteral("state"), QStringLiteral("="), QStringLiteral("open")}})) {
        // Invoices whose type starts with "out" are the customer side and add to credit; the
        // others add to debit. Open customer invoices of 100 and 50 give the partner a credit of
        // 150.
        const Obj inv = s.record(QStringLiteral("account.invoice"), i);
        (text(inv.value(QStringLiteral("type"))).startsWith(QLatin1String("out")) ? credit : debit) += num(inv.value(QStringLiteral("residual")));
    }
    Obj p = s.record(QStringLiteral("res.partner"), partner);
    p.insert(QStringLiteral("credit"), round2(credit));
    p.insert(QStringLiteral("debit"), round2(debit));
    s.putRecord(QStringLiteral("res.partner"), p);
}

// --- price lookups -----------------------------------------------------------------

double currencyRate(FakeModelStore& s, int pricelist)
{
    // The rate of the price list's currency, used to multiply prices kept in the base currency. A
    // missing price list, currency or rate counts as 1, so prices then pass unchanged.
    const int currency = m2oId(s.record(QStringLiteral("product.pricelist"), pricelist).value(QStringLiteral("currency_id")));
    const double rate = num(s.record(QStringLiteral("res.currency"), currency).value(QStringLiteral("rate")));
    return rate > 0 ? rate : 1.0;
}

// This overload reads one unit's own factor and replaces a missing or non-positive one by 1, so
// that callers can divide by the result. The overload with two units above returns their ratio
// instead.
double uomFactor(FakeModelStore& s, int uom)
{
    const double f = num(s.record(QStringLiteral("product.uom"), uom).value(QStringLiteral("factor")));
    return f > 0 ? f : 1.0;
}

// Units can be converted into each other just within one category, so callers compare these ids
// before they keep a unit chosen on a form.
int uomCategory(FakeModelStore& s, int uom)
{
    return m2oId(s.record(QStringLiteral("product.uom"), uom).value(QStringLiteral("category_id")));
}

// The price of a product in a unit: list (sale) or cost price, given in the product's unit.
double priceIn(FakeModelStore& s, const Obj& product, const QString& priceField, int uom)
{
    // A product priced at 2 per piece costs 2 * 1 / (1/12) = 24 per dozen. For no unit, the same
    // unit or one of another category the stored price is returned, still unrounded; callers round
    // after their last step.
    double price = num(product.value(priceField));
    const int base = m2oId(product.value(QStringLiteral("uom_id")));
    if (uom && uom != base && uomCategory(s, uom) == uomCategory(s, base))
        price = price * uomFactor(s, base) / uomFactor(s, uom);
    return price;
}

// ============================== handlers ========================================

// create and write of the orders: references come from the sequences, and the
// totals follow the lines, as the server's function fields do.
void installDocumentBookkeeping(FakeOdooServer& server)
{
    // One row per order model: its name field, the prefix and the number of digits, so a first
    // sale is "SO001" and a first purchase "PO00001". The handlers copy the row, which is needed
    // because they outlive this loop.
    struct Sequenced { const char* model; const char* field; const char* prefix; int width; };
    for (const Sequenced& sq : {Sequenced{"sale.order", "name", "SO", 3}, Sequenced{"purchase.order", "name", "PO", 5}}) {
        const QString model = QLatin1String(sq.model);
        server.registerMethod(model, QStringLiteral("create"), [sq, model](FakeCall& c) -> QJsonValue {
            Obj values = arg(c, 0).toObject();
            const QString field = QLatin1String(sq.field);
            const QString given = text(values.value(field));
            // An empty name or the placeholder "/" takes the next number. A name the client really
            // gives is kept.
            if (given.isEmpty() || given == QLatin1String("/"))
                values.insert(field, nextName(c.store, model, field, QLatin1String(sq.prefix), sq.width));
            const int id = c.store.create(model, values, c.context);
            // The order matters: the record is created with its lines, then the subtotals and
            // totals are stored, then the report rows copy them. Syncing earlier would leave the
            // report without amounts.
            recomputeOrder(c.store, model, id);
            if (model == QLatin1String("sale.order"))
                syncSaleReport(c.store, id);
            else
                syncPurchaseReport(c.store, id);
            return id;
        });
        server.registerMethod(model, QStringLiteral("write"), [model](FakeCall& c) -> QJsonValue {
            // A write can replace lines as well as header fields, so totals and report rows are
            // renewed for each order written, whatever the fields were. The ids may come as one
            // number or as a list.
            const QList<int> ids = idsOf(arg(c, 0));
            c.store.write(model, ids, arg(c, 1).toObject(), c.context);
            for (int id : ids) {
                recomputeOrder(c.store, model, id);
                if (model == QLatin1String("sale.order"))
                    syncSaleReport(c.store, id);
                else
                    syncPurchaseReport(c.store, id);
            }
            return true;
        });
    }
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("create"), [](FakeCall& c) -> QJsonValue {
        Obj values = arg(c, 0).toObject();
        const QString given = text(values.value(QStringLiteral("name")));
        if (given.isEmpty() || given == QLatin1String("/")) {
            // The kind is taken from the values and, if missing there, from the default the client
            // passes in the context. If neither names "in" or "out" the picking gets an internal
            // number.
            const QString type = text(values.value(QStringLiteral("type"))).isEmpty() ? text(c.context.value(QStringLiteral("default_type")))
                                                                                      : text(values.value(QStringLiteral("type")));
            values.insert(QStringLiteral("name"), nextName(c.store, QStringLiteral("stock.picking"), QStringLiteral("name"),
                                                           type == QLatin1String("in") ? QStringLiteral("IN/")
                                                           : type == QLatin1String("out") ? QStringLiteral("OUT/") : QStringLiteral("INT/")));
        }
        // 8.0: the related code follows the picking type.
        const int pickingType = m2oId(values.value(QStringLiteral("picking_type_id")));
        // The code is copied from the chosen type because pickingKind and the client read it from
        // the picking itself. The model check skips this on versions without picking types.
        if (pickingType && c.store.hasModel(QStringLiteral("stock.picking.type")))
            values.insert(QStringLiteral("picking_type_code"),
                          c.store.record(QStringLiteral("stock.picking.type"), pickingType).value(QStringLiteral("code")));
        return c.store.create(QStringLiteral("stock.picking"), values, c.context);
    });
}

void installSales(FakeOdooServer& server)
{
    // Choosing a customer fills in the addresses, price list, payment term and salesman. Clearing
    // it empties the address and term fields and leaves the price list alone.
    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("onchange_partner_id"), [](FakeCall& c) -> QJsonValue {
        const int partner = m2oId(arg(c, 1));
        if (!partner)
            return onchange(Obj{{QStringLiteral("partner_invoice_id"), false}, {QStringLiteral("partner_shipping_id"), false},
                                {QStringLiteral("payment_term"), false}, {QStringLiteral("fiscal_position"), false}});
        const Obj p = requireRecord(c.store, QStringLiteral("res.partner"), partner);
        // The partner itself serves for both addresses unless a contact below it has the matching
        // type. Comparing with partner makes the first such contact win, since later ones find the
        // value already changed.
        int invoice = partner, delivery = partner;
        for (int child : children(c.store, QStringLiteral("res.partner"), QStringLiteral("parent_id"), partner)) {
            const QString type = text(c.store.record(QStringLiteral("res.partner"), child).value(QStringLiteral("type")));
            if (type == QLatin1String("invoice") && invoice == partner)
                invoice = child;
            if (type == QLatin1String("delivery") && delivery == partner)
                delivery = child;
        }
        // A partner without a price list gets number 1, so that a product can be chosen
        // afterwards; the line's on_change refuses to price without one.
        const int pricelist = m2oId(p.value(QStringLiteral("property_product_pricelist")));
        Obj value{{QStringLiteral("partner_invoice_id"), invoice},
                  {QStringLiteral("partner_shipping_id"), delivery},
                  {QStringLiteral("partner_order_id"), partner},
                  {QStringLiteral("pricelist_id"), pricelist ? pricelist : 1},
                  {QStringLiteral("payment_term"), p.value(QStringLiteral("property_payment_term"))}};
        // The customer's own salesman is used if there is one, otherwise the user who is making
        // the call.
        const int salesman = m2oId(p.value(QStringLiteral("user_id")));
        value.insert(QStringLiteral("user_id"), salesman ? salesman : c.uid);
        return onchange(value);
    });

    // product_id_change(pricelist, product, qty, uom, name, partner_id, date_order, context)
    server.registerMethod(QStringLiteral("sale.order.line"), QStringLiteral("product_id_change"), [](FakeCall& c) -> QJsonValue {
        const int pricelist = m2oId(arg(c, 1));
        const int product = m2oId(arg(c, 2));
        // An absent quantity means 1, but a quantity of 0 stays 0. The distinction matters for the
        // stock warning and for the weight further down.
        const double qty = arg(c, 3).isUndefined() || arg(c, 3).isNull() ? 1.0 : num(arg(c, 3));
        int uom = m2oId(arg(c, 4));
        // Without a product there is nothing to price. The reply resets the weight and lifts the
        // restriction on units, so that any unit may be picked again.
        if (!product)
            return Obj{{QStringLiteral("value"), Obj{{QStringLiteral("th_weight"), 0}, {QStringLiteral("product_uos_qty"), qty}}},
                       {QStringLiteral("domain"), Obj{{QStringLiteral("product_uom"), Arr{}}, {QStringLiteral("product_uos"), Arr{}}}}};
        // The missing price list is reported as a warning inside a normal reply, not as an error,
        // so the form stays open and the user can choose one. No values are changed.
        if (!pricelist)
            return Obj{{QStringLiteral("value"), Obj{}},
                       {QStringLiteral("warning"), Obj{{QStringLiteral("title"), QStringLiteral("No Pricelist ! : ")},
                                                       {QStringLiteral("message"), QStringLiteral("You have to select a pricelist or a customer in the sales form !\nPlease set one before choosing a product.")}}}};
        const Obj p = requireRecord(c.store, QStringLiteral("product.product"), product);
        const int base = m2oId(p.value(QStringLiteral("uom_id")));
        // A unit the user chose is kept if it measures the same kind of thing as the product's
        // unit. Otherwise, for example kilograms on a product sold by the piece, the product's own
        // unit replaces it.
        if (!uom || uomCategory(c.store, uom) != uomCategory(c.store, base))
            uom = base;
        QString name = text(p.value(QStringLiteral("name")));
        // The description reads "[CODE] Name", followed on a new line by the sales text. Parts
        // that are empty leave no brackets or blank line behind.
        if (!text(p.value(QStringLiteral("default_code"))).isEmpty())
            name = QStringLiteral("[%1] %2").arg(text(p.value(QStringLiteral("default_code"))), name);
        if (!text(p.value(QStringLiteral("description_sale"))).isEmpty())
            name += QLatin1Char('\n') + text(p.value(QStringLiteral("description_sale")));
        // The list price goes through the unit, then the currency, and is rounded once. 10 per
        // piece sold by the dozen at a rate of 1.1 gives 132.00.
        const double price = round2(priceIn(c.store, p, QStringLiteral("list_price"), uom) * currencyRate(c.store, pricelist));
        Obj value{{QStringLiteral("name"), name},
                  {QStringLiteral("price_unit"), price},
                  {QStringLiteral("product_uom"), uom},
                  {QStringLiteral("product_uos_qty"), qty},
                  {QStringLiteral("delay"), p.value(QStringLiteral("sale_delay"))},
                  {QStringLiteral("type"), p.value(QStringLiteral("procure_method"))},
                  {QStringLiteral("th_weight"), num(p.value(QStringLiteral("weight"))) * qty},
                  {QStringLiteral("tax_id"), p.value(QStringLiteral("taxes_id"))}};
        // The domain limits the unit field of the form to the product's category, so the units
        // offered are ones this handler will accept.
        Obj result{{QStringLiteral("value"), value},
                   {QStringLiteral("domain"), Obj{{QStringLiteral("product_uom"), Arr{Arr{QStringLiteral("category_id"), QStringLiteral("="), uomCategory(c.store, base)}}}}}};
        // The stock figures are in the product's unit, so the ordered quantity is converted before
        // comparing: 2 dozen count as 24 pieces.
        const double qtyInBase = qty * uomFactor(c.store, base) / uomFactor(c.store, uom);
        // Just products of type "product" are checked against the forecast. The warning travels
        // beside the values, so the price and name are filled in even when there is too little
        // stock.
        if (text(p.value(QStringLiteral("type"))) == QLatin1String("product") && qtyInBase > num(p.value(QStringLiteral("virtual_available"))))
            result.insert(QStringLiteral("warning"),
                          Obj{{QStringLiteral("title"), QStringLiteral("Not enough stock ! : ")},
                              {QStringLiteral("message"), QStringLiteral("You plan to sell %1 %2 but you only have %3 %4 available !\nThe real stock is %5 %6. (without reservations)")
                                   .arg(QLocale::c().toString(qty, 'f', 2), c.store.displayName(QStringLiteral("product.uom"), uom))
                                   .arg(QLocale::c().toString(num(p.value(QStringLiteral("virtual_available"))), 'f', 2), c.store.displayName(QStringLiteral("product.uom"), base))
                                   .arg(QLocale::c().toString(num(p.value(QStringLiteral("qty_available"))), 'f', 2), c.store.displayName(QStringLiteral("product.uom"), base))}});
        return result;
    });

    // The button has no action of its own on the order's state; it recalculates the amounts from
    // the stored lines, and the client reads the record again afterwards.
    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("button_dummy"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c))
            recomputeOrder(c.store, c.model, id);
        return true;
    });

    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("action_quotation_send"), [](FakeCall& c) -> QJsonValue {
        // The dialog is for one order, so further ids are ignored. The default_ entries in the
        // context prefill the mail form, and mark_so_as_sent tells send_mail below to move the
        // quotation on.
        const int id = requireIds(c).first();
        const Obj o = c.store.record(c.model, id);
        const int partner = m2oId(o.value(QStringLiteral("partner_id")));
        return wizardAction(c.store, QStringLiteral("Compose Email"), QStringLiteral("mail.compose.message"),
                            Obj{{QStringLiteral("default_model"), QStringLiteral("sale.order")},
                                {QStringLiteral("default_res_id"), id},
                                {QStringLiteral("default_composition_mode"), QStringLiteral("comment")},
                                {QStringLiteral("default_subject"), QStringLiteral("Alder & Finch Trading Order (Ref %1)").arg(text(o.value(QStringLiteral("name"))))},
                                {QStringLiteral("default_partner_ids"), Arr{partner}},
                                {QStringLiteral("mark_so_as_sent"), true}});
    });

    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("print_quotation"), [](FakeCall& c) -> QJsonValue {
        const QList<int> ids = requireIds(c);
        // Printing turns a draft into "sent" on 7.0 and 8.0, while 6.1 leaves the state alone.
        // Orders in later states are printed without a change.
        if (c.version != FakeVersion::V61)
            for (int id : ids)
                if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("draft"))
                    c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("sent")}});
        return reportAction(QStringLiteral("sale.order"), c.model, ids);
    });

    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("action_view_delivery"), [](FakeCall& c) -> QJsonValue {
        // The deliveries of the selected orders are gathered into one list. A single one opens as
        // a form and several as a list, as windowAction decides.
        QList<int> pickings;
        for (int id : requireIds(c))
            pickings += children(c.store, QStringLiteral("stock.picking"), QStringLiteral("sale_id"), id);
        return windowAction(QStringLiteral("Delivery Orders"), QStringLiteral("stock.picking"), pickings,
                            Obj{{QStringLiteral("default_type"), QStringLiteral("out")}});
    });

    // Cancelling a confirmed order needs its deliveries and invoices out of the way. For each
    // order both are checked before anything of it is changed.
    auto cancelOrder = [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const QList<int> pickings = children(c.store, QStringLiteral("stock.picking"), QStringLiteral("sale_id"), id);
            for (int pk : pickings)
                if (text(c.store.record(QStringLiteral("stock.picking"), pk).value(QStringLiteral("state"))) == QLatin1String("done"))
                    throw FakeFault::exceptOsv(QStringLiteral("Cannot cancel sales order!"),
                                               QStringLiteral("You must first cancel all delivery order(s) attached to this sales order."));
            // Invoices that are still draft or already cancelled do not stand in the way; others,
            // such as open or paid ones, must be cancelled first.
            for (int inv : idsOf(c.store.record(c.model, id).value(QStringLiteral("invoice_ids")))) {
                const QString st = text(c.store.record(QStringLiteral("account.invoice"), inv).value(QStringLiteral("state")));
                if (st != QLatin1String("draft") && st != QLatin1String("cancel"))
                    throw FakeFault::exceptOsv(QStringLiteral("Cannot cancel this sales order!"),
                                               QStringLiteral("First cancel all invoices attached to this sales order."));
            }
            // Reaching this point means no delivery is done, so cancelling the pickings also
            // cancels their open moves and takes them out of the forecast. The report is synced
            // last, when order and lines have their new state.
            for (int pk : pickings)
                setPickingState(c.store, pk, QStringLiteral("cancel"));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            const QList<int> lines = children(c.store, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), id);
            c.store.write(QStringLiteral("sale.order.line"), lines, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            syncSaleReport(c.store, id);
        }
        return true;
    };
    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("action_cancel"), cancelOrder);

    server.registerMethod(QStringLiteral("sale.order"), QStringLiteral("action_cancel_draft"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // Just cancelled orders return to draft; others are passed over without an error.
            // Confirmation date and delivery marks are cleared, and the lines lose their invoiced
            // mark, so the order can run through the process again.
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) != QLatin1String("cancel"))
                continue;
            Obj draft{{QStringLiteral("state"), QStringLiteral("draft")}, {QStringLiteral("date_confirm"), false},
                      {QStringLiteral("shipped"), false}};
            if (hasField(c.store, c.model, QStringLiteral("picked_rate"))) // not in 8.0
                draft.insert(QStringLiteral("picked_rate"), 0.0);
            c.store.write(c.model, {id}, draft);
            const QList<int> lines = children(c.store, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), id);
            c.store.write(QStringLiteral("sale.order.line"), lines, Obj{{QStringLiteral("state"), QStringLiteral("draft")}, {QStringLiteral("invoiced"), false}});
            syncSaleReport(c.store, id);
        }
        return true;
    });

    server.registerWorkflowSignal(QStringLiteral("sale.order"), QStringLiteral("order_confirm"), [](FakeCall& c) -> QJsonValue {
        // Confirming stores the totals, moves the order and its lines on, and prepares a delivery
        // for the goods. The steps below build that delivery line by line and give it its state at
        // the end.
        for (int id : requireIds(c)) {
            const Obj o = c.store.record(c.model, id);
            const QString state = text(o.value(QStringLiteral("state")));
            if (state != QLatin1String("draft") && state != QLatin1String("sent"))
                continue;  // a signal the workflow is not waiting for changes nothing
            const QList<int> lines = children(c.store, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), id);
            // An order without lines is refused before it is changed, so it stays a draft.
            if (lines.isEmpty())
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot confirm a sales order which has no line."));
            recomputeOrder(c.store, c.model, id);
            // The order policy decides what comes next: with "manual" the order waits in that
            // state until an invoice is made, and its picking is marked as to be invoiced. Other
            // policies go straight to "progress".
            const bool manual = text(o.value(QStringLiteral("order_policy"))) == QLatin1String("manual");
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), manual ? QStringLiteral("manual") : QStringLiteral("progress")},
                                             {QStringLiteral("date_confirm"), todayText(c.store)}});
            c.store.write(QStringLiteral("sale.order.line"), lines, Obj{{QStringLiteral("state"), QStringLiteral("confirmed")}});
            const int shop = m2oId(o.value(QStringLiteral("shop_id")));
            // The goods leave from the stock location of the warehouse behind the order's shop.
            // When no shop or warehouse is found, warehouse 1 is used.
            const int warehouse = m2oId(c.store.record(QStringLiteral("sale.shop"), shop).value(QStringLiteral("warehouse_id")));
            const int stock = m2oId(c.store.record(QStringLiteral("stock.warehouse"), warehouse ? warehouse : 1).value(QStringLiteral("lot_stock_id")));
            const int customers = c.store.search(QStringLiteral("stock.location"), Arr{Arr{QStringLiteral("usage"), QStringLiteral("="), QStringLiteral("customer")}}).value(0);
            const int shipping = m2oId(o.value(QStringLiteral("partner_shipping_id")));
            int picking = 0;
            bool available = true;
            for (int l : lines) {
                const Obj line = c.store.record(QStringLiteral("sale.order.line"), l);
                const int product = m2oId(line.value(QStringLiteral("product_id")));
                const Obj p = c.store.record(QStringLiteral("product.product"), product);
                // Lines without a product and lines with a service have nothing to ship.
                if (!product || text(p.value(QStringLiteral("type"))) == QLatin1String("service"))
                    continue;
                // The picking is made when the first line with goods turns up, so an order of
                // services alone gets no empty delivery.
                if (!picking)
                    picking = createPicking(c.store, QStringLiteral("out"), text(o.value(QStringLiteral("name"))), shipping, stock, customers,
                                            Obj{{QStringLiteral("sale_id"), id}, {QStringLiteral("invoice_state"), manual ? QStringLiteral("2binvoiced") : QStringLiteral("none")}});
                const int uom = m2oId(line.value(QStringLiteral("product_uom")));
                // The move is kept in the product's unit: an order for 2 dozen becomes a move of
                // 24 pieces. A line without a unit is read as being in unit 1.
                const double qty = num(line.value(QStringLiteral("product_uom_qty"))) * uomFactor(c.store, m2oId(p.value(QStringLiteral("uom_id")))) / uomFactor(c.store, uom ? uom : 1);
                // One line that exceeds the stock at the source location is enough to hold back
                // the whole picking. The moves made in this loop are not done yet and so do not
                // lower the quantity seen by later lines.
                available = available && qty <= quantityAt(c.store, product, stock);
                createMove(c.store, picking, product, qty, m2oId(p.value(QStringLiteral("uom_id"))), stock, customers,
                           text(o.value(QStringLiteral("name"))), shipping, Obj{{QStringLiteral("sale_line_id"), l}});
            }
            // The state is set after the moves exist because setPickingState hands it on to them
            // and refreshes the forecast. "assigned" means ready to deliver, "confirmed" that the
            // picking still waits for goods.
            if (picking)
                setPickingState(c.store, picking, available ? QStringLiteral("assigned") : QStringLiteral("confirmed"));
            syncSaleReport(c.store, id);
        }
        return true;
    });

    server.registerWorkflowSignal(QStringLiteral("sale.order"), QStringLiteral("cancel"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // This signal is for quotations that were not confirmed. They have no deliveries yet,
            // so there is nothing more to undo; confirmed orders go through the action_cancel
            // method.
            const QString state = text(c.store.record(c.model, id).value(QStringLiteral("state")));
            if (state != QLatin1String("draft") && state != QLatin1String("sent"))
                continue;
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            c.store.write(QStringLiteral("sale.order.line"), children(c.store, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            syncSaleReport(c.store, id);
        }
        return true;
    });

    // The e-mail wizard: it sends nothing (the fake has no mail server) and marks the
    // quotation as sent.
    server.registerMethod(QStringLiteral("mail.compose.message"), QStringLiteral("send_mail"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj w = c.store.record(c.model, id);
            const QString model = text(w.value(QStringLiteral("model")));
            const int resId = int(num(w.value(QStringLiteral("res_id"))));
            // Three things must hold before the order becomes "sent": the mail is about a sales
            // order, the context asks for the mark, and the order is still a draft. Sending it
            // again later therefore does not set a confirmed order back.
            if (model == QLatin1String("sale.order") && c.context.value(QStringLiteral("mark_so_as_sent")).toBool()
                && text(c.store.record(model, resId).value(QStringLiteral("state"))) == QLatin1String("draft"))
                c.store.write(model, {resId}, Obj{{QStringLiteral("state"), QStringLiteral("sent")}});
        }
        return closeAction();
    });

    server.registerMethod(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("onchange_method"), [](FakeCall& c) -> QJsonValue {
        // A percentage needs no product and starts at 0. With another method the list price of the
        // chosen product is proposed as the amount, or 0 when no product is chosen.
        const QString method = text(arg(c, 1));
        if (method == QLatin1String("percentage"))
            return onchange(Obj{{QStringLiteral("amount"), 0}, {QStringLiteral("product_id"), false}});
        const int product = m2oId(arg(c, 2));
        if (product)
            return onchange(Obj{{QStringLiteral("amount"), requireRecord(c.store, QStringLiteral("product.product"), product).value(QStringLiteral("list_price"))}});
        return onchange(Obj{{QStringLiteral("amount"), 0}});
    });

    server.registerMethod(QStringLiteral("sale.advance.payment.inv"), QStringLiteral("create_invoices"), [](FakeCall& c) -> QJsonValue {
        const int wizardId = requireIds(c).first();
        const Obj w = c.store.record(c.model, wizardId);
        // The wizard record does not hold the orders; they come from the context of the screen it
        // was opened on. active_ids is preferred, and a lone active_id is accepted instead.
        QList<int> orders = idsOf(c.context.value(QStringLiteral("active_ids")));
        if (orders.isEmpty() && c.context.value(QStringLiteral("active_id")).isDouble())
            orders << c.context.value(QStringLiteral("active_id")).toInt();
        if (orders.isEmpty())
            throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("There is no sales order to invoice."));
        const QString method = text(w.value(QStringLiteral("advance_payment_method")));
        QList<int> created;
        for (int orderId : orders) {
            const Obj o = requireRecord(c.store, QStringLiteral("sale.order"), orderId);
            // Just confirmed orders can be invoiced. Quotations and cancelled orders raise an
            // error that names the order.
            const QString state = text(o.value(QStringLiteral("state")));
            if (state == QLatin1String("draft") || state == QLatin1String("sent") || state == QLatin1String("cancel"))
                throw FakeFault::exceptOsv(QStringLiteral("Warning!"), QStringLiteral("You cannot invoice the order %1 in its current state.").arg(text(o.value(QStringLiteral("name")))));
            const int partner = m2oId(o.value(QStringLiteral("partner_invoice_id")));
            // The due date is today plus the days of the payment term. Without a term the days
            // read as 0, which makes the invoice due today.
            const QDate due = c.store.today().addDays(int(num(c.store.record(QStringLiteral("account.payment.term"), m2oId(o.value(QStringLiteral("payment_term")))).value(QStringLiteral("days")))));
            const int inv = c.store.create(QStringLiteral("account.invoice"),
                                           Obj{{QStringLiteral("name"), o.value(QStringLiteral("name"))},
                                               {QStringLiteral("origin"), o.value(QStringLiteral("name"))},
                                               {QStringLiteral("type"), QStringLiteral("out_invoice")},
                                               {QStringLiteral("state"), QStringLiteral("draft")},
                                               {QStringLiteral("partner_id"), partner},
                                               {QStringLiteral("account_id"), 6},
                                               {QStringLiteral("journal_id"), 1},
                                               {QStringLiteral("currency_id"), 1},
                                               {QStringLiteral("company_id"), 1},
                                               {QStringLiteral("user_id"), o.value(QStringLiteral("user_id"))},
                                               {QStringLiteral("payment_term"), o.value(QStringLiteral("payment_term"))},
                                               {QStringLiteral("date_invoice"), todayText(c.store)},
                                               {QStringLiteral("date_due"), due.toString(Qt::ISODate)}});
            // The two advance methods put a single line on the invoice and leave the order lines
            // unmarked. Other methods bill the order's lines themselves.
            if (method == QLatin1String("percentage") || method == QLatin1String("fixed")) {
                const double amount = num(w.value(QStringLiteral("amount")));
                if (amount <= 0)
                    throw FakeFault::exceptOsv(QStringLiteral("Incorrect Data"), QStringLiteral("The value of Advance Amount must be positive."));
                // A percentage is taken from the untaxed total: 30 percent of 200.00 is an advance
                // of 60.00. A fixed advance is used as entered.
                const double price = method == QLatin1String("percentage") ? round2(num(o.value(QStringLiteral("amount_untaxed"))) * amount / 100.0) : amount;
                c.store.create(QStringLiteral("account.invoice.line"),
                               Obj{{QStringLiteral("invoice_id"), inv}, {QStringLiteral("name"), QStringLiteral("Advance of %1").arg(text(o.value(QStringLiteral("name"))))},
                                   {QStringLiteral("product_id"), idOrFalse(m2oId(w.value(QStringLiteral("product_id"))))}, {QStringLiteral("quantity"), 1.0},
                                   {QStringLiteral("price_unit"), price}, {QStringLiteral("account_id"), 16}, {QStringLiteral("origin"), o.value(QStringLiteral("name"))}});
            } else {
                // Order lines are copied one by one. The sequence runs 10, 20, 30, and the taxes
                // are linked by the command [6, 0, ids], which sets the complete list in one go.
                int seq = 0;
                for (int l : children(c.store, QStringLiteral("sale.order.line"), QStringLiteral("order_id"), orderId)) {
                    const Obj line = c.store.record(QStringLiteral("sale.order.line"), l);
                    const int product = m2oId(line.value(QStringLiteral("product_id")));
                    const bool service = text(c.store.record(QStringLiteral("product.product"), product).value(QStringLiteral("type"))) == QLatin1String("service");
                    c.store.create(QStringLiteral("account.invoice.line"),
                                   Obj{{QStringLiteral("invoice_id"), inv}, {QStringLiteral("name"), line.value(QStringLiteral("name"))},
                                       {QStringLiteral("product_id"), idOrFalse(product)}, {QStringLiteral("quantity"), line.value(QStringLiteral("product_uom_qty"))},
                                       {QStringLiteral("uos_id"), line.value(QStringLiteral("product_uom"))}, {QStringLiteral("price_unit"), line.value(QStringLiteral("price_unit"))},
                                       {QStringLiteral("discount"), line.value(QStringLiteral("discount"))}, {QStringLiteral("invoice_line_tax_id"), Arr{Arr{6, 0, line.value(QStringLiteral("tax_id"))}}},
                                       {QStringLiteral("account_id"), service ? 16 : 15}, {QStringLiteral("origin"), o.value(QStringLiteral("name"))},
                                       {QStringLiteral("sequence"), ++seq * 10}, {QStringLiteral("company_id"), 1}, {QStringLiteral("partner_id"), partner}});
                    // The mark shows that the line has been billed; action_cancel_draft clears it
                    // again.
                    c.store.write(QStringLiteral("sale.order.line"), {l}, Obj{{QStringLiteral("invoiced"), true}});
                }
            }
            // The amounts can be calculated now that the invoice lines exist. Run before them,
            // this would have stored zeros.
            recomputeInvoice(c.store, inv);
            // The link command replaces the whole list, so the invoices the order already had are
            // put back in together with the new one. cancelOrder relies on this list to find what
            // is still billed.
            QList<int> invoices = idsOf(o.value(QStringLiteral("invoice_ids")));
            invoices << inv;
            Obj values{{QStringLiteral("invoice_ids"), Arr{Arr{6, 0, toArray(invoices)}}}};
            // An order that was waiting for its invoice moves on; orders already in progress keep
            // their state.
            if (state == QLatin1String("manual"))
                values.insert(QStringLiteral("state"), QStringLiteral("progress"));
            c.store.write(QStringLiteral("sale.order"), {orderId}, values);
            syncSaleReport(c.store, orderId);
            created << inv;
        }
        // The button that also wants to see the result sets open_invoices in the context. Then the
        // new invoices open, one as a form or several as a list; otherwise the dialog just closes.
        if (c.context.value(QStringLiteral("open_invoices")).toBool())
            return windowAction(QStringLiteral("Customer Invoices"), QStringLiteral("account.invoice"), created,
                                Obj{{QStringLiteral("type"), QStringLiteral("out_invoice")}});
        return closeAction();
    });
}

void installPurchases(FakeOdooServer& server)
{
    // onchange_partner_id(partner_id): the supplier's purchase pricelist and
    // fiscal position; 6.1 also its default address, 7.0 and 8.0 its
    // payment term.
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("onchange_partner_id"), [](FakeCall& c) -> QJsonValue {
        // The reply may name just fields that the version's form has, so both the cleared values
        // and the filled ones differ between 6.1 and the later versions.
        const bool v61 = c.version == FakeVersion::V61;
        const int partner = m2oId(arg(c, 1));
        if (!partner)
            return onchange(v61 ? Obj{{QStringLiteral("partner_address_id"), false}, {QStringLiteral("fiscal_position"), false}}
                                : Obj{{QStringLiteral("fiscal_position"), false}, {QStringLiteral("payment_term_id"), false}});
        const Obj p = requireRecord(c.store, QStringLiteral("res.partner"), partner);
        // Price list 2 stands in for a supplier that has none of its own.
        const int pricelist = m2oId(p.value(QStringLiteral("property_product_pricelist_purchase")));
        Obj value{{QStringLiteral("pricelist_id"), pricelist ? pricelist : 2}, {QStringLiteral("fiscal_position"), false}};
        if (v61) {
            // address_get(['default']): the default address, else the first.
            const Arr mine{Arr{QStringLiteral("partner_id"), QStringLiteral("="), partner}};
            Arr byDefault = mine;
            byDefault.append(Arr{QStringLiteral("type"), QStringLiteral("="), QStringLiteral("default")});
            // The search is made twice: first for an address marked as default, then for any
            // address of the supplier. If there is none at all the field is cleared.
            int address = c.store.search(QStringLiteral("res.partner.address"), byDefault).value(0);
            if (!address)
                address = c.store.search(QStringLiteral("res.partner.address"), mine).value(0);
            value.insert(QStringLiteral("partner_address_id"), idOrFalse(address));
        } else {
            value.insert(QStringLiteral("payment_term_id"), p.value(QStringLiteral("property_payment_term")));
        }
        return onchange(value);
    });
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("onchange_dest_address_id"), [](FakeCall& c) -> QJsonValue {
        // Goods sent straight to a customer do not enter the warehouse, so the destination becomes
        // the first customer location. Clearing the address returns an empty reply and leaves the
        // location as it is.
        if (!m2oId(arg(c, 1)))
            return Obj{};
        const int customers = c.store.search(QStringLiteral("stock.location"), Arr{Arr{QStringLiteral("usage"), QStringLiteral("="), QStringLiteral("customer")}}).value(0);
        return onchange(Obj{{QStringLiteral("location_id"), customers}});
    });
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("onchange_warehouse_id"), [](FakeCall& c) -> QJsonValue {
        const int warehouse = m2oId(arg(c, 1));
        if (!warehouse)
            return Obj{};
        const Obj w = requireRecord(c.store, QStringLiteral("stock.warehouse"), warehouse);
        // Goods now arrive at the warehouse's input location. The direct delivery address is
        // cleared because the two fields describe alternative destinations.
        return onchange(Obj{{QStringLiteral("location_id"), w.value(QStringLiteral("lot_input_id"))}, {QStringLiteral("dest_address_id"), false}});
    });
    // 8.0: the destination is the picking type's.
    if (server.version() == FakeVersion::V80)
        server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("onchange_picking_type_id"), [](FakeCall& c) -> QJsonValue {
            const int type = m2oId(arg(c, 1));
            if (!type)
                return onchange(Obj{});
            // A picking type without a default destination clears the related location but leaves
            // the order's own location_id alone. With a destination, the usage is sent as well,
            // since the form depends on it.
            const int dest = m2oId(requireRecord(c.store, QStringLiteral("stock.picking.type"), type).value(QStringLiteral("default_location_dest_id")));
            Obj value{{QStringLiteral("related_location_id"), idOrFalse(dest)}};
            if (dest) {
                value.insert(QStringLiteral("location_id"), dest);
                value.insert(QStringLiteral("related_usage"), c.store.record(QStringLiteral("stock.location"), dest).value(QStringLiteral("usage")));
            }
            return onchange(value);
        });
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("onchange_pricelist"), [](FakeCall& c) -> QJsonValue {
        const int pricelist = m2oId(arg(c, 1));
        if (!pricelist)
            return Obj{};
        // The order is priced in the currency of its price list, so the currency follows the list.
        // An empty choice changes nothing.
        return onchange(Obj{{QStringLiteral("currency_id"), requireRecord(c.store, QStringLiteral("product.pricelist"), pricelist).value(QStringLiteral("currency_id"))}});
    });

    // onchange_product_id(pricelist, product, qty, uom, partner, date_order, fiscal_position,
    // date_planned, name, price_unit, ...)
    server.registerMethod(QStringLiteral("purchase.order.line"), QStringLiteral("onchange_product_id"), [](FakeCall& c) -> QJsonValue {
        const int product = m2oId(arg(c, 2));
        // A quantity that is not a number, such as false from an empty field, counts as 1.
        const double qty = arg(c, 3).isDouble() ? arg(c, 3).toDouble() : 1.0;
        int uom = m2oId(arg(c, 4));
        // With the product cleared, what the user typed as price, name and unit is handed back, so
        // that a free text line is not wiped. Absent values become 0 and an empty name.
        if (!product)
            return onchange(Obj{{QStringLiteral("price_unit"), arg(c, 10).isDouble() ? arg(c, 10) : QJsonValue(0.0)},
                                {QStringLiteral("name"), arg(c, 9).isString() ? arg(c, 9) : QJsonValue(QString())},
                                {QStringLiteral("product_uom"), idOrFalse(uom)}});
        const Obj p = requireRecord(c.store, QStringLiteral("product.product"), product);
        // Purchasing has its own unit on the product. The unit on the form is kept if it belongs
        // to the same category, and the purchase unit is used otherwise.
        const int poUom = m2oId(p.value(QStringLiteral("uom_po_id")));
        if (!uom || uomCategory(c.store, uom) != uomCategory(c.store, poUom))
            uom = poUom;
        QString name = text(p.value(QStringLiteral("name")));
        if (!text(p.value(QStringLiteral("default_code"))).isEmpty())
            name = QStringLiteral("[%1] %2").arg(text(p.value(QStringLiteral("default_code"))), name);
        if (!text(p.value(QStringLiteral("description_purchase"))).isEmpty())
            name += QLatin1Char('\n') + text(p.value(QStringLiteral("description_purchase")));
        // A date that is already on the line is kept. A new line is planned a week after today.
        const QString planned = text(arg(c, 8)).isEmpty() ? c.store.today().addDays(7).toString(Qt::ISODate) : text(arg(c, 8));
        // The proposed price is the product's cost in the chosen unit: 2 per piece is 24 per
        // dozen. A quantity of zero or less is raised to 1, and the domain limits the unit field
        // to the purchase unit's category.
        return Obj{{QStringLiteral("value"), Obj{{QStringLiteral("name"), name},
                                                 {QStringLiteral("price_unit"), round2(priceIn(c.store, p, QStringLiteral("standard_price"), uom))},
                                                 {QStringLiteral("product_uom"), uom},
                                                 {QStringLiteral("product_qty"), qty > 0 ? qty : 1.0},
                                                 {QStringLiteral("date_planned"), planned},
                                                 {QStringLiteral("taxes_id"), p.value(QStringLiteral("supplier_taxes_id"))}}},
                   {QStringLiteral("domain"), Obj{{QStringLiteral("product_uom"), Arr{Arr{QStringLiteral("category_id"), QStringLiteral("="), uomCategory(c.store, poUom)}}}}}};
    });

    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("button_dummy"), [](FakeCall& c) -> QJsonValue {
        // As on the sales side, the button recalculates the stored amounts and leaves the order's
        // state alone.
        for (int id : requireIds(c))
            recomputeOrder(c.store, c.model, id);
        return true;
    });
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("view_picking"), [](FakeCall& c) -> QJsonValue {
        // Collects the receipts of the selected purchases; one opens as a form and several as a
        // list.
        QList<int> pickings;
        for (int id : requireIds(c))
            pickings += children(c.store, QStringLiteral("stock.picking"), QStringLiteral("purchase_id"), id);
        return windowAction(QStringLiteral("Incoming Shipments"), QStringLiteral("stock.picking"), pickings,
                            Obj{{QStringLiteral("default_type"), QStringLiteral("in")}});
    });
    server.registerMethod(QStringLiteral("purchase.order"), QStringLiteral("action_cancel_draft"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // Just cancelled purchases return to draft. The lines go back with the order, and the
            // report rows are synced last so that they show the new state.
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) != QLatin1String("cancel"))
                continue;
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("draft")}, {QStringLiteral("shipped"), false}});
            c.store.write(QStringLiteral("purchase.order.line"), children(c.store, QStringLiteral("purchase.order.line"), QStringLiteral("order_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
            syncPurchaseReport(c.store, id);
        }
        return true;
    });

    server.registerWorkflowSignal(QStringLiteral("purchase.order"), QStringLiteral("purchase_confirm"), [](FakeCall& c) -> QJsonValue {
        // Confirming approves the purchase in one step and prepares the receipt of its goods.
        // Orders in a state that is already past approval are passed over, so a repeated signal
        // makes no second receipt.
        for (int id : requireIds(c)) {
            const Obj o = c.store.record(c.model, id);
            const QString state = text(o.value(QStringLiteral("state")));
            if (state != QLatin1String("draft") && state != QLatin1String("sent") && state != QLatin1String("confirmed"))
                continue;
            const QList<int> lines = children(c.store, QStringLiteral("purchase.order.line"), QStringLiteral("order_id"), id);
            if (lines.isEmpty())
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot confirm a purchase order without any purchase order line."));
            recomputeOrder(c.store, c.model, id);
            // The user who confirms is stored as validator, and syncPurchaseReport below reports
            // the purchase under that user.
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("approved")},
                                             {QStringLiteral("date_approve"), todayText(c.store)},
                                             {QStringLiteral("validator"), c.uid}});
            c.store.write(QStringLiteral("purchase.order.line"), lines, Obj{{QStringLiteral("state"), QStringLiteral("confirmed")}});
            const int suppliers = c.store.search(QStringLiteral("stock.location"), Arr{Arr{QStringLiteral("usage"), QStringLiteral("="), QStringLiteral("supplier")}}).value(0);
            // The goods go from the first supplier location to the destination that the order
            // names, which the warehouse or picking type handlers have filled in on the form.
            const int dest = m2oId(o.value(QStringLiteral("location_id")));
            const int partner = m2oId(o.value(QStringLiteral("partner_id")));
            int picking = 0;
            for (int l : lines) {
                const Obj line = c.store.record(QStringLiteral("purchase.order.line"), l);
                const int product = m2oId(line.value(QStringLiteral("product_id")));
                const Obj p = c.store.record(QStringLiteral("product.product"), product);
                if (!product || text(p.value(QStringLiteral("type"))) == QLatin1String("service"))
                    continue;
                // As with deliveries, the receipt is created at the first line with goods, so a
                // purchase of services alone has none.
                if (!picking)
                    picking = createPicking(c.store, QStringLiteral("in"), text(o.value(QStringLiteral("name"))), partner, suppliers, dest,
                                            Obj{{QStringLiteral("purchase_id"), id}});
                const int uom = m2oId(line.value(QStringLiteral("product_uom")));
                const int base = m2oId(p.value(QStringLiteral("uom_id")));
                // The receipt is counted in the product's unit: 2 dozen ordered make a move of 24
                // pieces. A line without a unit is taken to be in the product's unit already.
                const double qty = num(line.value(QStringLiteral("product_qty"))) * uomFactor(c.store, base) / uomFactor(c.store, uom ? uom : base);
                createMove(c.store, picking, product, qty, base, suppliers, dest, text(o.value(QStringLiteral("name"))), partner,
                           Obj{{QStringLiteral("purchase_line_id"), l}, {QStringLiteral("date_expected"), line.value(QStringLiteral("date_planned"))}});
            }
            // Goods from a supplier need no stock to be there first, so the receipt is ready at
            // once, unlike a delivery. Setting the state also adds the quantities to the incoming
            // forecast.
            if (picking)
                setPickingState(c.store, picking, QStringLiteral("assigned"));
            syncPurchaseReport(c.store, id);
        }
        return true;
    });
    server.registerWorkflowSignal(QStringLiteral("purchase.order"), QStringLiteral("purchase_cancel"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const QList<int> pickings = children(c.store, QStringLiteral("stock.picking"), QStringLiteral("purchase_id"), id);
            // The receipts are all checked before the first is cancelled, so a finished one stops
            // the cancellation with the order unchanged.
            for (int pk : pickings)
                if (text(c.store.record(QStringLiteral("stock.picking"), pk).value(QStringLiteral("state"))) == QLatin1String("done"))
                    throw FakeFault::exceptOsv(QStringLiteral("Unable to cancel this purchase order."),
                                               QStringLiteral("First cancel all receptions related to this purchase order."));
            // Cancelling the open receipts takes their moves out of the incoming quantities before
            // the order and its lines are marked.
            for (int pk : pickings)
                setPickingState(c.store, pk, QStringLiteral("cancel"));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            c.store.write(QStringLiteral("purchase.order.line"), children(c.store, QStringLiteral("purchase.order.line"), QStringLiteral("order_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            syncPurchaseReport(c.store, id);
        }
        return true;
    });
    server.registerWorkflowSignal(QStringLiteral("purchase.order"), QStringLiteral("picking_ok"), [](FakeCall& c) -> QJsonValue {
        // The signal puts a purchase with a picking exception back to "approved"; in other states
        // it has no effect.
        for (int id : requireIds(c))
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("except_picking"))
                c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("approved")}});
        return true;
    });
}

void installStock(FakeOdooServer& server)
{
    // The method is registered so that the form's call gets a valid answer. It proposes no
    // changes.
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("onchange_partner_in"), [](FakeCall&) -> QJsonValue {
        return onchange(Obj{});
    });
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("draft_force_assign"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // Just drafts are confirmed. The check for moves comes before the state change, so an
            // empty picking stays a draft.
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) != QLatin1String("draft"))
                continue;
            if (children(c.store, QStringLiteral("stock.move"), QStringLiteral("picking_id"), id).isEmpty())
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot process picking without stock moves."));
            setPickingState(c.store, id, QStringLiteral("confirmed"));
        }
        return true;
    });
    // Both reservation buttons share this code. With force set, the stock check is skipped and the
    // picking becomes ready whatever is on the shelf.
    auto assign = [](FakeCall& c, bool force) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj p = c.store.record(c.model, id);
            const QString state = text(p.value(QStringLiteral("state")));
            if (state != QLatin1String("confirmed") && state != QLatin1String("partially_available"))
                continue;
            // Receipts are not checked, as their goods come from outside. For other kinds one move
            // that exceeds the done stock at its source location raises the error, and the picking
            // then keeps its state.
            if (!force && pickingKind(p) != QLatin1String("in")) {
                for (int move : children(c.store, QStringLiteral("stock.move"), QStringLiteral("picking_id"), id)) {
                    const Obj m = c.store.record(QStringLiteral("stock.move"), move);
                    if (num(m.value(QStringLiteral("product_qty"))) > quantityAt(c.store, m2oId(m.value(QStringLiteral("product_id"))), m2oId(m.value(QStringLiteral("location_id")))))
                        throw FakeFault::exceptOsv(QStringLiteral("Warning!"), QStringLiteral("Not enough stock, unable to reserve the products."));
                }
            }
            setPickingState(c.store, id, QStringLiteral("assigned"));
        }
        return true;
    };
    // The shared lambda is captured by copy, because the registered handlers are called long after
    // this function has returned.
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("action_assign"), [assign](FakeCall& c) { return assign(c, false); });
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("force_assign"), [assign](FakeCall& c) { return assign(c, true); });
    // Processing is done by a wizard. The pickings travel in its context, where the default_get of
    // stock.partial.picking finds them and proposes their open moves.
    auto process = [](FakeCall& c) -> QJsonValue {
        const QList<int> ids = requireIds(c);
        return wizardAction(c.store, QStringLiteral("Process Document"), QStringLiteral("stock.partial.picking"),
                            Obj{{QStringLiteral("active_model"), QStringLiteral("stock.picking")},
                                {QStringLiteral("active_ids"), toArray(ids)},
                                {QStringLiteral("active_id"), ids.first()}});
    };
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("action_process"), process);
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("draft_validate"), [process](FakeCall& c) -> QJsonValue {
        // A draft is made ready first and the processing dialog opened after that, so one button
        // covers both steps. Pickings in other states go straight to the dialog.
        for (int id : requireIds(c))
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("draft"))
                setPickingState(c.store, id, QStringLiteral("assigned"));
        return process(c);
    });
    server.registerWorkflowSignal(QStringLiteral("stock.picking"), QStringLiteral("button_cancel"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const QString state = text(c.store.record(c.model, id).value(QStringLiteral("state")));
            // Goods that have already moved cannot be undone by cancelling. Other states, drafts
            // included, pass to "cancel" along with their open moves.
            if (state == QLatin1String("done"))
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot cancel a picking that is already processed."));
            setPickingState(c.store, id, QStringLiteral("cancel"));
        }
        return true;
    });
    // do_partial([picking_id], {"move<id>": {move_id, product_id, product_qty, product_uom}})
    server.registerMethod(QStringLiteral("stock.picking"), QStringLiteral("do_partial"), [](FakeCall& c) -> QJsonValue {
        // 8.0 processes pickings through stock.transfer_details.
        if (c.version == FakeVersion::V80)
            throw FakeFault::exception(QStringLiteral("AttributeError"),
                                       QStringLiteral("'stock.picking' object has no attribute 'do_partial'"));
        const QList<int> ids = requireIds(c);
        // The quantities may come as the second positional argument or by the name partial_datas.
        // Anything but an object is answered like a call that lacks the argument.
        const QJsonValue partial = c.args.size() > 1 ? c.args.at(1) : c.kwargs.value(QStringLiteral("partial_datas"));
        if (!partial.isObject())
            throw FakeFault::exception(QStringLiteral("TypeError"), QStringLiteral("do_partial() takes at least 5 arguments (4 given)"));
        Obj result;
        for (int id : ids) {
            // The costs are averaged first, while the stock on hand still excludes this receipt.
            // Processing sets the moves to done and raises that stock, which would distort the
            // mean.
            averageIncomingCosts(c.store, id, partial.toObject());
            const Obj r = processPicking(c.store, id, partial.toObject());
            // The replies are merged into one object, with one entry for each picking that was
            // asked for.
            for (auto it = r.begin(); it != r.end(); ++it)
                result.insert(it.key(), it.value());
        }
        return result;
    });

    // 8.0 stock.transfer_details: default_get builds one item per product,
    // unit and locations of the picking's open moves (the pack operations
    // of do_prepare_partial, in the product's unit); create takes the items
    // given or those; do_detailed_transfer moves each item's quantity, in
    // its unit, onto the picking's moves of its product and locations and
    // transfers them (the rest stays as a back order).
    auto transferItems = [](FakeModelStore& s, int picking) {
        // The result is a list of [0, 0, values] create commands, usable both as a default for the
        // form and as input to create. Finished and cancelled moves have nothing left to transfer
        // and are left out.
        Arr items;
        QHash<QString, int> at;
        for (int move : children(s, QStringLiteral("stock.move"), QStringLiteral("picking_id"), picking)) {
            const Obj m = s.record(QStringLiteral("stock.move"), move);
            const QString st = text(m.value(QStringLiteral("state")));
            if (st == QLatin1String("done") || st == QLatin1String("cancel"))
                continue;
            const int product = m2oId(m.value(QStringLiteral("product_id")));
            const int uom = m2oId(s.record(QStringLiteral("product.product"), product).value(QStringLiteral("uom_id")));
            const int src = m2oId(m.value(QStringLiteral("location_id")));
            const int dst = m2oId(m.value(QStringLiteral("location_dest_id")));
            // Moves are grouped by product and route, for instance "7/12/9" for product 7 from
            // location 12 to 9. The hash remembers at which index of the list a group's item
            // stands.
            const QString key = QStringLiteral("%1/%2/%3").arg(product).arg(src).arg(dst);
            const double qty = num(m.value(QStringLiteral("product_qty")));
            if (at.contains(key)) {
                // JSON arrays and objects are copied when they are read, so the changed values
                // must be put back into the command and the command into the list. Two moves of 5
                // and 3 thus end as one item of 8.
                Arr command = items.at(at.value(key)).toArray();
                Obj values = command.at(2).toObject();
                values.insert(QStringLiteral("quantity"), num(values.value(QStringLiteral("quantity"))) + qty);
                command[2] = values;
                items[at.value(key)] = command;
                continue;
            }
            at.insert(key, int(items.size()));
            items.append(Arr{0, 0, Obj{{QStringLiteral("product_id"), product},
                                       {QStringLiteral("product_uom_id"), idOrFalse(uom)},
                                       {QStringLiteral("quantity"), qty},
                                       {QStringLiteral("sourceloc_id"), src},
                                       {QStringLiteral("destinationloc_id"), dst},
                                       {QStringLiteral("date"), FakeModelStore::nowText()}}});
        }
        return items;
    };
    auto activePicking = [](FakeCall& c) {
        // The wizard works on exactly one picking, named in the context. Another model, no id or
        // several ids stop the call, and so does an id without a record.
        const QList<int> active = idsOf(c.context.value(QStringLiteral("active_ids")));
        if (text(c.context.value(QStringLiteral("active_model"))) != QLatin1String("stock.picking") || active.size() != 1)
            throw FakeFault::exception(QStringLiteral("AssertionError"), QStringLiteral("Bad context propagation"));
        return requireRecord(c.store, QStringLiteral("stock.picking"), active.first()).value(QStringLiteral("id")).toInt();
    };
    server.registerMethod(QStringLiteral("stock.transfer_details"), QStringLiteral("default_get"),
                          [transferItems, activePicking](FakeCall& c) -> QJsonValue {
        QStringList fields;
        for (const QJsonValue& f : arg(c, 0).toArray())
            fields << f.toString();
        // The generic defaults come first and the picking's data is laid over them. The items are
        // worked out if the client asks for that field or names no fields at all.
        Obj values = c.store.defaultGet(c.model, fields, c.context);
        const int picking = activePicking(c);
        values.insert(QStringLiteral("picking_id"), picking);
        if (fields.isEmpty() || fields.contains(QStringLiteral("item_ids")))
            values.insert(QStringLiteral("item_ids"), transferItems(c.store, picking));
        return values;
    });
    server.registerMethod(QStringLiteral("stock.transfer_details"), QStringLiteral("create"),
                          [transferItems, activePicking](FakeCall& c) -> QJsonValue {
        // 8.0 create fills the missing fields from default_get, which
        // needs the picking in the context.
        Obj values = arg(c, 0).toObject();
        // The picking is looked up even when the values already name one, so a create without the
        // right context fails here as well.
        const int picking = activePicking(c);
        if (!values.contains(QStringLiteral("picking_id")))
            values.insert(QStringLiteral("picking_id"), picking);
        // Items edited by the user arrive in the values and win. A create without them transfers
        // everything that is still open.
        if (!values.contains(QStringLiteral("item_ids")))
            values.insert(QStringLiteral("item_ids"), transferItems(c.store, picking));
        return c.store.create(c.model, values, c.context);
    });
    server.registerMethod(QStringLiteral("stock.transfer_details"), QStringLiteral("do_detailed_transfer"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj w = requireRecord(c.store, c.model, id);
            const int picking = m2oId(w.value(QStringLiteral("picking_id")));
            const Obj p = requireRecord(c.store, QStringLiteral("stock.picking"), picking);
            const QString state = text(p.value(QStringLiteral("state")));
            // The picking must be reserved, at least in part, before it can be transferred. The
            // error text carries the state it was found in.
            if (state != QLatin1String("assigned") && state != QLatin1String("partially_available"))
                throw FakeFault::exceptOsv(QStringLiteral("Warning!"),
                                           QStringLiteral("You cannot transfer a picking in state '%1'.").arg(state));
            // Each item's quantity, in the moves' units, over its moves in order.
            Obj partial;
            // The items have to be turned into the per-move quantities that processPicking
            // expects. The map is built up over all items, so two items for the same move add
            // together.
            const QList<int> moves = children(c.store, QStringLiteral("stock.move"), QStringLiteral("picking_id"), picking);
            for (int item : children(c.store, QStringLiteral("stock.transfer_details_items"), QStringLiteral("transfer_id"), id)) {
                const Obj it = c.store.record(QStringLiteral("stock.transfer_details_items"), item);
                // Two units are in play: left is counted in the item's unit, while taken, room and
                // share below are in the move's unit. Each crossing between them goes through
                // uomQty.
                double left = num(it.value(QStringLiteral("quantity")));
                int last = 0;
                for (int move : moves) {
                    const Obj m = c.store.record(QStringLiteral("stock.move"), move);
                    const QString ms = text(m.value(QStringLiteral("state")));
                    // An item can fill just open moves with its own product, source and
                    // destination. This undoes the grouping made by transferItems, where one item
                    // may stand for several moves.
                    if (ms == QLatin1String("done") || ms == QLatin1String("cancel")
                        || m2oId(m.value(QStringLiteral("product_id"))) != m2oId(it.value(QStringLiteral("product_id")))
                        || m2oId(m.value(QStringLiteral("location_id"))) != m2oId(it.value(QStringLiteral("sourceloc_id")))
                        || m2oId(m.value(QStringLiteral("location_dest_id"))) != m2oId(it.value(QStringLiteral("destinationloc_id"))))
                        continue;
                    const int moveUom = m2oId(m.value(QStringLiteral("product_uom")));
                    const QString key = QStringLiteral("move%1").arg(move);
                    // What earlier items have already put on this move reduces the room that is
                    // left on it.
                    const double taken = num(partial.value(key).toObject().value(QStringLiteral("product_qty")));
                    const double inMoveUnit = uomQty(c.store, m2oId(it.value(QStringLiteral("product_uom_id"))), left, moveUom);
                    const double room = std::max(0.0, moveQty(c.store, m) - taken);
                    const double share = std::min(room, inMoveUnit);
                    // Remembered even when the move turns out to be full, so that a surplus has a
                    // move to go to.
                    last = move;
                    if (share <= 0)
                        continue;
                    // With moves of 4 and 6 and an item of 7, the first move gets 4 and the second
                    // 3. The second is then short by 3, and processPicking keeps that rest as a
                    // back order.
                    partial.insert(key, Obj{{QStringLiteral("move_id"), move}, {QStringLiteral("product_qty"), taken + share}});
                    left -= uomQty(c.store, moveUom, share, m2oId(it.value(QStringLiteral("product_uom_id"))));
                }
                // More than the moves hold goes onto the last of them.
                if (left > 1e-9 && last) {
                    // With the same moves of 4 and 6 an item of 12 fills both, and the remaining 2
                    // are added to the second, making it 8. An item that matches no move has no
                    // last one and is dropped; the small tolerance ignores float remainders.
                    const Obj m = c.store.record(QStringLiteral("stock.move"), last);
                    const QString key = QStringLiteral("move%1").arg(last);
                    const double taken = num(partial.value(key).toObject().value(QStringLiteral("product_qty")));
                    partial.insert(key, Obj{{QStringLiteral("move_id"), last},
                                            {QStringLiteral("product_qty"),
                                             taken + uomQty(c.store, m2oId(it.value(QStringLiteral("product_uom_id"))), left,
                                                            m2oId(m.value(QStringLiteral("product_uom"))))}});
                }
            }
            // Items that gave no quantities leave the map empty, and processPicking then changes
            // nothing.
            processPicking(c.store, picking, partial);
        }
        return true;
    });

    server.registerMethod(QStringLiteral("stock.partial.picking"), QStringLiteral("default_get"), [](FakeCall& c) -> QJsonValue {
        QStringList fields;
        for (const QJsonValue& f : arg(c, 0).toArray())
            fields << f.toString();
        Obj values = c.store.defaultGet(c.model, fields, c.context);
        // The first of the active ids is used, or active_id when that list is empty. Without an
        // existing picking the plain defaults are returned, so the form opens without lines.
        const int picking = idsOf(c.context.value(QStringLiteral("active_ids"))).value(0, m2oId(c.context.value(QStringLiteral("active_id"))));
        if (!picking || !c.store.exists(QStringLiteral("stock.picking"), picking))
            return values;
        values.insert(QStringLiteral("picking_id"), picking);
        values.insert(QStringLiteral("date"), FakeModelStore::nowText());
        Arr lines;
        for (int move : children(c.store, QStringLiteral("stock.move"), QStringLiteral("picking_id"), picking)) {
            const Obj m = c.store.record(QStringLiteral("stock.move"), move);
            const QString st = text(m.value(QStringLiteral("state")));
            // Just moves that are still open are offered, each with its full quantity. The user
            // lowers the numbers to process less.
            if (st == QLatin1String("done") || st == QLatin1String("cancel"))
                continue;
            lines.append(Arr{0, 0, Obj{{QStringLiteral("move_id"), move},
                                       {QStringLiteral("product_id"), m.value(QStringLiteral("product_id"))},
                                       {QStringLiteral("quantity"), m.value(QStringLiteral("product_qty"))},
                                       {QStringLiteral("product_uom"), m.value(QStringLiteral("product_uom"))},
                                       {QStringLiteral("location_id"), m.value(QStringLiteral("location_id"))},
                                       {QStringLiteral("location_dest_id"), m.value(QStringLiteral("location_dest_id"))}}});
        }
        // The lines are sent if the client asks for the field or gives no field list.
        if (fields.isEmpty() || fields.contains(QStringLiteral("move_ids")))
            values.insert(QStringLiteral("move_ids"), lines);
        return values;
    });
    // Turns the lines of the dialog into the map from "move<id>" to quantities and passes it to
    // processPicking, which does the splitting and the state changes. The dialog closes
    // afterwards.
    server.registerMethod(QStringLiteral("stock.partial.picking"), QStringLiteral("do_partial"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj w = c.store.record(c.model, id);
            const int picking = m2oId(w.value(QStringLiteral("picking_id")));
            Obj partial;
            for (int line : children(c.store, QStringLiteral("stock.partial.picking.line"), QStringLiteral("wizard_id"), id)) {
                const Obj l = c.store.record(QStringLiteral("stock.partial.picking.line"), line);
                const int move = m2oId(l.value(QStringLiteral("move_id")));
                // A line that is not tied to a move cannot be matched to the picking and is left
                // out.
                if (!move)
                    continue;
                partial.insert(QStringLiteral("move%1").arg(move), Obj{{QStringLiteral("move_id"), move},
                                                                      {QStringLiteral("product_id"), m2oId(l.value(QStringLiteral("product_id")))},
                                                                      {QStringLiteral("product_qty"), l.value(QStringLiteral("quantity"))},
                                                                      {QStringLiteral("product_uom"), m2oId(l.value(QStringLiteral("product_uom")))}});
            }
            processPicking(c.store, picking, partial);
        }
        return closeAction();
    });

    // stock.move
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("onchange_product_id"), [](FakeCall& c) -> QJsonValue {
        const int product = m2oId(arg(c, 1));
        if (!product)
            return Obj{};
        const Obj p = requireRecord(c.store, QStringLiteral("product.product"), product);
        // A newly chosen product brings its name and unit, and the quantity starts again at 1.
        return onchange(Obj{{QStringLiteral("name"), p.value(QStringLiteral("name"))},
                            {QStringLiteral("product_uom"), p.value(QStringLiteral("uom_id"))},
                            {QStringLiteral("product_qty"), 1.0}});
    });
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("onchange_quantity"), [](FakeCall& c) -> QJsonValue {
        // Without a product, or with a quantity that is not positive, the field is reset to 0.
        // Otherwise the entry is accepted and nothing is changed.
        if (!m2oId(arg(c, 1)) || num(arg(c, 2)) <= 0.0)
            return onchange(Obj{{QStringLiteral("product_qty"), 0.0}});
        return onchange(Obj{});
    });
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("onchange_date"), [](FakeCall& c) -> QJsonValue {
        // The scheduled date follows the expected one, and falls back to the present moment when
        // the expected date is empty.
        const QString expected = text(arg(c, 2));
        return onchange(Obj{{QStringLiteral("date"), expected.isEmpty() ? FakeModelStore::nowText() : expected}});
    });
    // Builds a button handler from the states it accepts and the state it leads to. Moves in other
    // states are skipped without an error, and the product quantities are refreshed once for the
    // whole call.
    auto moveTransition = [](const QStringList& from, const QString& to) {
        return [from, to](FakeCall& c) -> QJsonValue {
            for (int id : requireIds(c))
                if (from.contains(text(c.store.record(c.model, id).value(QStringLiteral("state")))))
                    setMoveState(c.store, id, to);
            refreshProductQuantities(c.store);
            return true;
        };
    };
    // The lists of accepted states are the rules of the move's life: done and cancelled appear in
    // none of them, so these buttons cannot bring such a move back.
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("action_confirm"), moveTransition({QStringLiteral("draft")}, QStringLiteral("confirmed")));
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("force_assign"), moveTransition({QStringLiteral("confirmed"), QStringLiteral("waiting")}, QStringLiteral("assigned")));
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("action_done"),
                          moveTransition({QStringLiteral("draft"), QStringLiteral("confirmed"), QStringLiteral("waiting"), QStringLiteral("assigned")}, QStringLiteral("done")));
    server.registerMethod(QStringLiteral("stock.move"), QStringLiteral("action_cancel"),
                          moveTransition({QStringLiteral("draft"), QStringLiteral("confirmed"), QStringLiteral("waiting"), QStringLiteral("assigned")}, QStringLiteral("cancel")));

    // stock.inventory: confirming makes the moves that bring each counted location to
    // the counted quantity; validating processes them.
    // 8.0 "Start Inventory": a manual selection of products starts empty;
    // otherwise one line per product on hand in the location.
    server.registerMethod(QStringLiteral("stock.inventory"), QStringLiteral("prepare_inventory"), [](FakeCall& c) -> QJsonValue {
        if (c.version != FakeVersion::V80)
            throw FakeFault::exception(QStringLiteral("AttributeError"),
                                       QStringLiteral("'stock.inventory' object has no attribute 'prepare_inventory'"));
        for (int id : requireIds(c)) {
            const Obj inv = requireRecord(c.store, c.model, id);
            const int location = m2oId(inv.value(QStringLiteral("location_id")));
            // Lines are proposed when the inventory has none yet and the filter does not ask for a
            // manual selection. Lines already entered are thus not overwritten or doubled.
            if (text(inv.value(QStringLiteral("filter"))) != QLatin1String("partial")
                && children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id).isEmpty()) {
                for (int product : c.store.allIds(QStringLiteral("product.product"))) {
                    const double qty = quantityAt(c.store, product, location);
                    // Products that are not at this location, or stand below zero there, get no
                    // line. The others start with the quantity the system believes in, for the
                    // user to correct.
                    if (qty <= 0)
                        continue;
                    c.store.create(QStringLiteral("stock.inventory.line"),
                                   Obj{{QStringLiteral("inventory_id"), id}, {QStringLiteral("product_id"), product},
                                       {QStringLiteral("location_id"), location}, {QStringLiteral("product_qty"), qty},
                                       {QStringLiteral("product_uom_id"), c.store.record(QStringLiteral("product.product"), product).value(QStringLiteral("uom_id"))}});
                }
            }
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("confirm")},
                                             {QStringLiteral("date"), FakeModelStore::nowText()}});
        }
        return true;
    });
    server.registerMethod(QStringLiteral("stock.inventory"), QStringLiteral("action_confirm"), [](FakeCall& c) -> QJsonValue {
        // Differences are booked against this location. It stands for stock that was lost or
        // found.
        const int loss = c.store.search(QStringLiteral("stock.location"), Arr{Arr{QStringLiteral("usage"), QStringLiteral("="), QStringLiteral("inventory")}}, 0, 1).value(0);
        for (int id : requireIds(c)) {
            const Obj inv = c.store.record(c.model, id);
            // An inventory is turned into moves just once, from draft; calling the button again
            // makes no further corrections.
            if (text(inv.value(QStringLiteral("state"))) != QLatin1String("draft"))
                continue;
            const QString name = QStringLiteral("INV:") + text(inv.value(QStringLiteral("name")));
            for (int l : children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id)) {
                const Obj line = c.store.record(QStringLiteral("stock.inventory.line"), l);
                const int product = m2oId(line.value(QStringLiteral("product_id")));
                const int location = m2oId(line.value(QStringLiteral("location_id")));
                // With 10 in stock and 12 counted, the change is 2 and a move of 2 comes from the
                // loss location. With 7 counted it is -3, and a move of 3 goes the other way.
                // Differences below 1e-9 are float noise and need no move.
                const double change = num(line.value(QStringLiteral("product_qty"))) - quantityAt(c.store, product, location);
                if (std::abs(change) < 1e-9)
                    continue;
                // Move quantities are positive, so the sign decides the direction instead. The
                // move belongs to no picking and carries the inventory's id, by which action_done
                // and the cancel button find it.
                createMove(c.store, 0, product, std::abs(change), m2oId(line.value(lineUomField(c.store))),
                           change > 0 ? loss : location, change > 0 ? location : loss, name, 0,
                           Obj{{QStringLiteral("name"), name}, {QStringLiteral("inventory_id"), id}});
            }
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("confirm")}});
            c.store.write(QStringLiteral("stock.inventory.line"), children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("confirm")}});
        }
        refreshProductQuantities(c.store);
        return true;
    });
    server.registerMethod(QStringLiteral("stock.inventory"), QStringLiteral("action_done"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // Just confirmed inventories can be finished. Their moves become done here, and that
            // is the moment when the counted quantities turn into stock.
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) != QLatin1String("confirm"))
                continue;
            for (int move : children(c.store, QStringLiteral("stock.move"), QStringLiteral("inventory_id"), id))
                if (text(c.store.record(QStringLiteral("stock.move"), move).value(QStringLiteral("state"))) != QLatin1String("done"))
                    setMoveState(c.store, move, QStringLiteral("done"));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("done")}, {QStringLiteral("date_done"), FakeModelStore::nowText()}});
            c.store.write(QStringLiteral("stock.inventory.line"), children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("done")}});
        }
        // Refreshed once after the loop, since the calculation walks through all stock moves.
        refreshProductQuantities(c.store);
        return true;
    });
    server.registerMethod(QStringLiteral("stock.inventory"), QStringLiteral("action_cancel_draft"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // Returning to draft is possible from "cancel" alone. The moves were cancelled
            // earlier, so the next confirmation compares the count with the stock anew.
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) != QLatin1String("cancel"))
                continue;
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
            c.store.write(QStringLiteral("stock.inventory.line"), children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
        }
        return true;
    });
    server.registerMethod(QStringLiteral("stock.inventory"), QStringLiteral("action_cancel_inventory"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // The moves are cancelled whatever their state. Cancelling a done one takes its
            // quantity out of the stock again, since just done moves are counted, and removes its
            // row from the 8.0 history.
            for (int move : children(c.store, QStringLiteral("stock.move"), QStringLiteral("inventory_id"), id))
                setMoveState(c.store, move, QStringLiteral("cancel"));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
            c.store.write(QStringLiteral("stock.inventory.line"), children(c.store, QStringLiteral("stock.inventory.line"), QStringLiteral("inventory_id"), id),
                          Obj{{QStringLiteral("state"), QStringLiteral("cancel")}});
        }
        refreshProductQuantities(c.store);
        return true;
    });
    // on_change_product_id(location_id, product, uom, to_date)
    server.registerMethod(QStringLiteral("stock.inventory.line"), QStringLiteral("on_change_product_id"), [](FakeCall& c) -> QJsonValue {
        const int location = m2oId(arg(c, 1));
        const int product = m2oId(arg(c, 2));
        if (!product)
            return onchange(Obj{{QStringLiteral("product_qty"), 0.0}, {lineUomField(c.store), false}});
        const Obj p = requireRecord(c.store, QStringLiteral("product.product"), product);
        // The count starts with what the system expects at that location, so the user changes it
        // just where reality differs. Without a location it starts at 0.
        return onchange(Obj{{QStringLiteral("product_qty"), location ? quantityAt(c.store, product, location) : 0.0},
                            {lineUomField(c.store), p.value(QStringLiteral("uom_id"))}});
    });

    server.registerMethod(QStringLiteral("stock.warehouse.orderpoint"), QStringLiteral("onchange_product_id"), [](FakeCall& c) -> QJsonValue {
        const int product = m2oId(arg(c, 1));
        if (!product)
            return Obj{};
        // The reordering rule is kept in the product's own unit, so choosing a product sets it.
        return onchange(Obj{{QStringLiteral("product_uom"), requireRecord(c.store, QStringLiteral("product.product"), product).value(QStringLiteral("uom_id"))}});
    });
    server.registerMethod(QStringLiteral("stock.warehouse.orderpoint"), QStringLiteral("onchange_warehouse_id"), [](FakeCall& c) -> QJsonValue {
        const int warehouse = m2oId(arg(c, 1));
        if (!warehouse)
            return Obj{};
        // The stock to watch is that of the warehouse's main stock location.
        return onchange(Obj{{QStringLiteral("location_id"), requireRecord(c.store, QStringLiteral("stock.warehouse"), warehouse).value(QStringLiteral("lot_stock_id"))}});
    });

    server.registerMethod(QStringLiteral("product.product"), QStringLiteral("onchange_uom"), [](FakeCall& c) -> QJsonValue {
        const int uom = m2oId(arg(c, 1)), poUom = m2oId(arg(c, 2));
        // The purchase unit must be convertible to the stock unit. If the two are in different
        // categories the stock unit is proposed for both; otherwise the reply is empty and the
        // choice stands.
        if (uom && poUom && uomCategory(c.store, uom) != uomCategory(c.store, poUom))
            return onchange(Obj{{QStringLiteral("uom_po_id"), uom}});
        return Obj{};
    });
    server.registerMethod(QStringLiteral("product.product"), QStringLiteral("action_view_moves"), [](FakeCall& c) -> QJsonValue {
        const QList<int> ids = requireIds(c);
        // The action is built with no ids and its domain is then replaced by one on the product.
        // The list is thus not fixed to the moves that exist now, and the context switches on the
        // filter for done moves.
        Obj a = windowAction(QStringLiteral("Stock Moves"), QStringLiteral("stock.move"), {}, Obj{{QStringLiteral("search_default_done"), 1}});
        a.insert(QStringLiteral("domain"), QStringLiteral("[('product_id','=',%1)]").arg(ids.first()));
        return a;
    });
    server.registerMethod(QStringLiteral("product.uom"), QStringLiteral("onchange_type"), [](FakeCall& c) -> QJsonValue {
        // The reference unit of a category is the measure for the others, so its factor has to be
        // 1. Other types keep the factor they have.
        if (text(arg(c, 1)) == QLatin1String("reference"))
            return onchange(Obj{{QStringLiteral("factor"), 1.0}});
        return onchange(Obj{});
    });
}

// Opening an invoice gives it its number and its journal entry.
void openInvoice(FakeModelStore& s, int id)
{
    // The amounts are recalculated before the record is read, because the journal entry below is
    // built from the stored totals and subtotals.
    recomputeInvoice(s, id);
    Obj inv = s.record(QStringLiteral("account.invoice"), id);
    const QList<int> lines = children(s, QStringLiteral("account.invoice.line"), QStringLiteral("invoice_id"), id);
    // This check and the one for the period come before a number is given and an entry created, so
    // an invoice that cannot be opened leaves nothing behind in the books.
    if (lines.isEmpty())
        throw FakeFault::exceptOsv(QStringLiteral("No Invoice Lines!"), QStringLiteral("Please create some invoice lines."));
    const bool customer = text(inv.value(QStringLiteral("type"))).startsWith(QLatin1String("out"));
    // An invoice without a date is dated today, and the date used is written back to it at the
    // end.
    const QDate date = dateOf(inv.value(QStringLiteral("date_invoice"))).isValid() ? dateOf(inv.value(QStringLiteral("date_invoice"))) : s.today();
    // A period set on the invoice is respected, otherwise the one containing the date is taken. No
    // period at all is an error, since the entry could not be placed in a fiscal year.
    int period = m2oId(inv.value(QStringLiteral("period_id")));
    if (!period)
        period = periodFor(s, date);
    if (!period)
        throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("There is no period defined for this date: %1.\nPlease create one.").arg(date.toString(Qt::ISODate)));
    const int journal = m2oId(inv.value(QStringLiteral("journal_id")));
    const QString code = text(s.record(QStringLiteral("account.journal"), journal).value(QStringLiteral("code")));
    // Numbers run per journal: code "ABC" gives "ABC/00001" first and then counts on from the
    // highest one in use. The journal entry gets the same text as its name.
    const QString number = nextName(s, QStringLiteral("account.invoice"), QStringLiteral("number"), code + QLatin1Char('/'));
    const int partner = m2oId(inv.value(QStringLiteral("partner_id")));
    const double total = num(inv.value(QStringLiteral("amount_total")));
    const double tax = num(inv.value(QStringLiteral("amount_tax")));
    const QString d = date.toString(Qt::ISODate);
    const int move = s.create(QStringLiteral("account.move"),
                              Obj{{QStringLiteral("name"), number}, {QStringLiteral("ref"), inv.value(QStringLiteral("origin"))},
                                  {QStringLiteral("journal_id"), journal}, {QStringLiteral("period_id"), period}, {QStringLiteral("date"), d},
                                  {QStringLiteral("state"), QStringLiteral("posted")}, {QStringLiteral("partner_id"), idOrFalse(partner)},
                                  {QStringLiteral("company_id"), 1}, {QStringLiteral("amount"), total}});
    // Adds one item to the entry and its report row in the same step. Accounts 6 and 10, which the
    // partner on_change gives to customer and supplier invoices, also get the invoice's due date.
    auto item = [&](int account, double debit, double credit, const QJsonValue& name, const QJsonValue& product, const QJsonValue& qty) {
        const int line = s.create(QStringLiteral("account.move.line"),
                                  Obj{{QStringLiteral("name"), name}, {QStringLiteral("move_id"), move}, {QStringLiteral("journal_id"), journal},
                                      {QStringLiteral("period_id"), period}, {QStringLiteral("date"), d}, {QStringLiteral("account_id"), account},
                                      {QStringLiteral("partner_id"), idOrFalse(partner)}, {QStringLiteral("debit"), round2(debit)},
                                      {QStringLiteral("credit"), round2(credit)}, {QStringLiteral("state"), QStringLiteral("valid")},
                                      {QStringLiteral("ref"), inv.value(QStringLiteral("origin"))}, {QStringLiteral("product_id"), product},
                                      {QStringLiteral("quantity"), qty}, {QStringLiteral("invoice"), id}, {QStringLiteral("company_id"), 1},
                                      {QStringLiteral("date_maturity"), (account == 6 || account == 10) ? inv.value(QStringLiteral("date_due")) : QJsonValue(false)}});
        syncEntriesReport(s, line);
    };
    const int counterpart = m2oId(inv.value(QStringLiteral("account_id")));
    // Both sides must balance. A customer invoice of 100 plus 20 tax debits 120 on the invoice's
    // account and credits 100 on the line's account and 20 on the tax account. A supplier invoice
    // has the same items with debit and credit exchanged.
    item(counterpart, customer ? total : 0.0, customer ? 0.0 : total, number, false, 0.0);
    for (int l : lines) {
        const Obj line = s.record(QStringLiteral("account.invoice.line"), l);
        const double sub = num(line.value(QStringLiteral("price_subtotal")));
        item(m2oId(line.value(QStringLiteral("account_id"))), customer ? 0.0 : sub, customer ? sub : 0.0, line.value(QStringLiteral("name")),
             line.value(QStringLiteral("product_id")), line.value(QStringLiteral("quantity")));
    }
    // An invoice without tax gets no tax item. Customer and supplier tax go to different accounts,
    // on the side opposite to the total.
    if (tax > 0)
        item(customer ? 11 : 9, customer ? 0.0 : tax, customer ? tax : 0.0, QStringLiteral("VAT"), false, 0.0);
    // The invoice becomes open last, with its number, entry and period, and with the full total
    // still to be paid.
    s.write(QStringLiteral("account.invoice"), {id}, Obj{{QStringLiteral("state"), QStringLiteral("open")}, {QStringLiteral("number"), number},
                                                        {QStringLiteral("move_id"), move}, {QStringLiteral("period_id"), period},
                                                        {QStringLiteral("date_invoice"), d}, {QStringLiteral("residual"), total}});
    // The balance is summed from stored open invoices, so it has to wait until this one has been
    // written as open.
    refreshPartnerBalance(s, partner);
}

// BaseModel.onchange(values, field_name, field_onchange) of 8.0 for a model
// whose new-API computed fields compute gives from the form's values: the
// computed fields the form holds whose value differs from the form's, in
// "value"; never the changed x2many field itself. A field name the model
// lacks gives {}. 6.1 and 7.0 have no such method.
QJsonValue newApiOnChange(FakeCall& c, const std::function<Obj(FakeCall&, const Obj&)>& compute)
{
    // The check comes first, so a client that calls this on an older version gets the error that
    // the real server would give.
    if (c.version != FakeVersion::V80)
        throw FakeFault::exception(QStringLiteral("AttributeError"),
                                   QStringLiteral("'%1' object has no attribute 'onchange'").arg(c.model));
    const Obj values = arg(c, 1).toObject();
    const QJsonValue fieldName = arg(c, 2);
    const FakeModel* model = c.store.model(c.model);
    if (fieldName.isString() && (!model || !model->fields.contains(fieldName.toString())))
        return Obj{};
    Obj value;
    const Obj computed = compute(c, values);
    for (auto it = computed.begin(); it != computed.end(); ++it) {
        // A field is sent back if the form has it and its value really changes. For example, a
        // subtotal of 90 on the form that is computed as 90 again is left out.
        if (values.contains(it.key()) && values.value(it.key()) != it.value())
            value.insert(it.key(), it.value());
    }
    // The model pointer can be used here without a test: with a field name given and no model, the
    // function has already returned above.
    if (fieldName.isString()) {
        const QString type = model->fields.value(fieldName.toString()).toObject().value(QStringLiteral("type")).toString();
        if (type == QLatin1String("one2many") || type == QLatin1String("many2many"))
            value.remove(fieldName.toString());
    }
    return onchange(value);
}

double invoiceLineSubtotal(const Obj& line)
{
    // The same formula as in recomputeInvoice, so the amount previewed on the form equals the one
    // stored on saving. 4 at 25.00 less 10 percent gives 90.00.
    return round2(num(line.value(QStringLiteral("quantity"))) * num(line.value(QStringLiteral("price_unit")))
                  * (1.0 - num(line.value(QStringLiteral("discount"))) / 100.0));
}

// The lines an x2many command list leaves, as records: stored lines with
// their edits, new lines as sent.
QList<Obj> linesOfCommands(FakeModelStore& s, const QString& lineModel, const QJsonValue& commands)
{
    // The commands are played in order on this list and the store is not changed, so an unsaved
    // form can be totalled. Later commands act on what earlier ones left.
    QList<Obj> lines;
    // The id is put into the copy because drop() finds lines by it. A command for a line that does
    // not exist raises the missing record error.
    auto stored = [&](const QJsonValue& id) {
        Obj line = requireRecord(s, lineModel, m2oId(id));
        line.insert(QStringLiteral("id"), m2oId(id));
        return line;
    };
    // Lines that have not been saved carry no id and read as 0, so removing a stored line does not
    // take them along.
    auto drop = [&](int id) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [id](const Obj& l) { return l.value(QStringLiteral("id")).toInt() == id; }),
                    lines.end());
    };
    for (const QJsonValue& entry : commands.toArray()) {
        // A bare number in place of a command stands for a stored line that is kept unchanged.
        if (entry.isDouble()) {
            lines.append(stored(entry));
            continue;
        }
        const Arr command = entry.toArray();
        // An entry whose first element is not a number becomes -1 and is ignored, as are unknown
        // command codes.
        switch (command.at(0).toInt(-1)) {
        // A new line consists of just what the form sends, and missing fields count as 0 in the
        // subtotal.
        case 0:
            lines.append(command.at(2).toObject());
            break;
        case 1: {
            // The edits are laid over the stored line, so fields that the form does not send keep
            // their saved values.
            Obj line = stored(command.at(1));
            const Obj edits = command.at(2).toObject();
            for (auto it = edits.begin(); it != edits.end(); ++it)
                line.insert(it.key(), it.value());
            drop(m2oId(command.at(1)));
            lines.append(line);
            break;
        }
        // Deleting a line and merely unlinking it are different on saving, but for the totals both
        // mean that the line no longer counts.
        case 2:
        case 3:
            drop(m2oId(command.at(1)));
            break;
        case 4:
            // Dropped before it is added, so linking the same line twice still counts it once.
            drop(m2oId(command.at(1)));
            lines.append(stored(command.at(1)));
            break;
        case 5:
            lines.clear();
            break;
        // Replaces the whole list by the ids given; lines collected so far are forgotten, new ones
        // included.
        case 6:
            lines.clear();
            for (const QJsonValue& id : command.at(2).toArray())
                lines.append(stored(id));
            break;
        default:
            break;
        }
    }
    return lines;
}

void installAccounting(FakeOdooServer& server)
{
    // 8.0: amount_untaxed, amount_tax and amount_total are computed from
    // invoice_line.price_subtotal and tax_line.amount (the tax lines change
    // only when the taxes are reset, so the tax stays what the form holds).
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("onchange"), [](FakeCall& c) -> QJsonValue {
        return newApiOnChange(c, [](FakeCall& call, const Obj& values) {
            const QList<int> ids = call.ids();
            // An invoice that has not been saved has no id, and its stored values are then taken
            // as empty.
            const Obj stored = ids.isEmpty() ? Obj{} : requireRecord(call.store, call.model, ids.first());
            double untaxed = 0.0;
            for (const Obj& line : linesOfCommands(call.store, QStringLiteral("account.invoice.line"),
                                                   values.value(QStringLiteral("invoice_line"))))
                untaxed += invoiceLineSubtotal(line);
            // The tax is read from the form and, when the form does not hold it, from the saved
            // invoice. A new invoice without either has a tax of 0.
            const double tax = num(values.contains(QStringLiteral("amount_tax")) ? values.value(QStringLiteral("amount_tax"))
                                                                                 : stored.value(QStringLiteral("amount_tax")));
            // The total adds the two rounded amounts: 63.97 untaxed and 12.79 tax show as 76.76,
            // so the three numbers on the form agree.
            return Obj{{QStringLiteral("amount_untaxed"), round2(untaxed)},
                       {QStringLiteral("amount_tax"), round2(tax)},
                       {QStringLiteral("amount_total"), round2(round2(untaxed) + round2(tax))}};
        });
    });
    // 8.0: price_subtotal is computed from quantity, price_unit and discount.
    server.registerMethod(QStringLiteral("account.invoice.line"), QStringLiteral("onchange"), [](FakeCall& c) -> QJsonValue {
        return newApiOnChange(c, [](FakeCall& call, const Obj& values) {
            const QList<int> ids = call.ids();
            // The form may send just some fields. They are laid over the saved line, so a changed
            // quantity is multiplied by the stored price even if the price was not sent.
            Obj line = ids.isEmpty() ? Obj{} : requireRecord(call.store, call.model, ids.first());
            for (auto it = values.begin(); it != values.end(); ++it)
                line.insert(it.key(), it.value());
            return Obj{{QStringLiteral("price_subtotal"), invoiceLineSubtotal(line)}};
        });
    });
    // onchange_partner_id(type, partner_id, date_invoice, payment_term)
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("onchange_partner_id"), [](FakeCall& c) -> QJsonValue {
        const bool customer = text(arg(c, 1)).startsWith(QLatin1String("out"));
        const int partner = m2oId(arg(c, 2));
        // Without a partner the account and the payment term have no basis and are cleared.
        if (!partner)
            return onchange(Obj{{QStringLiteral("account_id"), false}, {QStringLiteral("payment_term"), false}});
        const Obj p = requireRecord(c.store, QStringLiteral("res.partner"), partner);
        // The account depends on the direction of the invoice, and openInvoice gives a due date to
        // items on these two accounts. The payment term is taken over for customers and cleared
        // for suppliers.
        Obj value{{QStringLiteral("account_id"), customer ? 6 : 10},
                  {QStringLiteral("payment_term"), customer ? p.value(QStringLiteral("property_payment_term")) : QJsonValue(false)}};
        const int term = m2oId(value.value(QStringLiteral("payment_term")));
        if (term) {
            // The due date counts from the invoice date, or from today if none is set yet. 30 days
            // from 2024-03-17 give 2024-04-16. Without a term the due date is not touched.
            const QDate base = dateOf(arg(c, 3)).isValid() ? dateOf(arg(c, 3)) : c.store.today();
            value.insert(QStringLiteral("date_due"), base.addDays(int(num(c.store.record(QStringLiteral("account.payment.term"), term).value(QStringLiteral("days"))))).toString(Qt::ISODate));
        }
        return onchange(value);
    });
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("onchange_payment_term_date_invoice"), [](FakeCall& c) -> QJsonValue {
        const int term = m2oId(arg(c, 1));
        // Without a term there is no rule to work out a due date, so an entry made by hand stays.
        if (!term)
            return Obj{};
        const QDate base = dateOf(arg(c, 2)).isValid() ? dateOf(arg(c, 2)) : c.store.today();
        const int days = int(num(requireRecord(c.store, QStringLiteral("account.payment.term"), term).value(QStringLiteral("days"))));
        return onchange(Obj{{QStringLiteral("date_due"), base.addDays(days).toString(Qt::ISODate)}});
    });
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("onchange_journal_id"), [](FakeCall& c) -> QJsonValue {
        const int journal = m2oId(arg(c, 1));
        if (!journal)
            return Obj{};
        const int currency = m2oId(requireRecord(c.store, QStringLiteral("account.journal"), journal).value(QStringLiteral("currency")));
        // A journal with its own currency imposes it on the invoice; the others use currency 1.
        return onchange(Obj{{QStringLiteral("currency_id"), currency ? currency : 1}});
    });
    // product_id_change(product, uom, qty, name, type, partner_id, currency_id, context)
    server.registerMethod(QStringLiteral("account.invoice.line"), QStringLiteral("product_id_change"), [](FakeCall& c) -> QJsonValue {
        const int product = m2oId(arg(c, 1));
        const bool customer = text(arg(c, 5)).startsWith(QLatin1String("out"));
        // Clearing the product resets the price and lifts limits on other fields, while the text
        // on the line stays.
        if (!product)
            return Obj{{QStringLiteral("value"), Obj{{QStringLiteral("price_unit"), 0.0}}}, {QStringLiteral("domain"), Obj{}}};
        const Obj p = requireRecord(c.store, QStringLiteral("product.product"), product);
        int uom = m2oId(arg(c, 2));
        // The unit is kept when it can be converted to the product's unit, and replaced by that
        // unit otherwise.
        if (!uom || uomCategory(c.store, uom) != uomCategory(c.store, m2oId(p.value(QStringLiteral("uom_id")))))
            uom = m2oId(p.value(QStringLiteral("uom_id")));
        const bool service = text(p.value(QStringLiteral("type"))) == QLatin1String("service");
        QString name = text(p.value(QStringLiteral("name")));
        const QString description = text(p.value(customer ? QStringLiteral("description_sale") : QStringLiteral("description_purchase")));
        if (!description.isEmpty())
            name += QLatin1Char('\n') + description;
        // The direction decides which side of the product is used: sales text, list price and
        // sales taxes for a customer, purchase text, cost and supplier taxes for a supplier. For
        // customers, services are booked on another account than goods.
        return onchange(Obj{{QStringLiteral("name"), name},
                            {QStringLiteral("uos_id"), uom},
                            {QStringLiteral("price_unit"), round2(priceIn(c.store, p, customer ? QStringLiteral("list_price") : QStringLiteral("standard_price"), uom))},
                            {QStringLiteral("account_id"), customer ? (service ? 16 : 15) : 17},
                            {QStringLiteral("invoice_line_tax_id"), p.value(customer ? QStringLiteral("taxes_id") : QStringLiteral("supplier_taxes_id"))}});
    });
    server.registerWorkflowSignal(QStringLiteral("account.invoice"), QStringLiteral("invoice_open"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const QString state = text(c.store.record(c.model, id).value(QStringLiteral("state")));
            // Opening is possible from draft or pro forma. Invoices that are already open are
            // skipped, so a repeated signal gives no second number or journal entry.
            if (state == QLatin1String("draft") || state == QLatin1String("proforma2"))
                openInvoice(c.store, id);
        }
        return true;
    });
    server.registerWorkflowSignal(QStringLiteral("account.invoice"), QStringLiteral("invoice_proforma2"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c))
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("draft")) {
                // A pro forma shows amounts but gets no number or journal entry; those come when
                // it is opened.
                recomputeInvoice(c.store, id);
                c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("proforma2")}});
            }
        return true;
    });
    server.registerWorkflowSignal(QStringLiteral("account.invoice"), QStringLiteral("invoice_cancel"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj inv = c.store.record(c.model, id);
            // A paid invoice is refused before its entry is touched.
            if (text(inv.value(QStringLiteral("state"))) == QLatin1String("paid"))
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot cancel an invoice which is partially paid. You need to unreconcile related payment entries first."));
            const int move = m2oId(inv.value(QStringLiteral("move_id")));
            if (move) {
                // The item ids are collected before the deletion, since they could not be found
                // afterwards. syncEntriesReport then sees that the items are gone and removes
                // their report rows.
                const QList<int> items = children(c.store, QStringLiteral("account.move.line"), QStringLiteral("move_id"), move);
                c.store.unlink(QStringLiteral("account.move.line"), items);
                for (int l : items)
                    syncEntriesReport(c.store, l);
                c.store.unlink(QStringLiteral("account.move"), {move});
            }
            // The link to the deleted entry is cleared, so that a later opening creates a new one
            // and does not refer to a missing record.
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("cancel")}, {QStringLiteral("move_id"), false},
                                             {QStringLiteral("residual"), 0.0}});
            // The invoice is no longer open when this runs, so its amount drops out of the
            // partner's balance. The partner comes from the copy read at the start.
            refreshPartnerBalance(c.store, m2oId(inv.value(QStringLiteral("partner_id"))));
        }
        return true;
    });
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("invoice_print"), [](FakeCall& c) -> QJsonValue {
        return reportAction(QStringLiteral("account.invoice"), c.model, requireIds(c));
    });
    server.registerMethod(QStringLiteral("account.invoice"), QStringLiteral("action_cancel_draft"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c))
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("cancel")) {
                // The state is written before the amounts are recalculated, because
                // recomputeInvoice reads it: as a draft the invoice gets its full total as
                // residual again, where as a cancelled one it would keep 0.
                c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
                recomputeInvoice(c.store, id);
            }
        return true;
    });

    server.registerMethod(QStringLiteral("account.move"), QStringLiteral("button_validate"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            double debit = 0.0, credit = 0.0;
            for (int l : children(c.store, QStringLiteral("account.move.line"), QStringLiteral("move_id"), id)) {
                const Obj line = c.store.record(QStringLiteral("account.move.line"), l);
                debit += num(line.value(QStringLiteral("debit")));
                credit += num(line.value(QStringLiteral("credit")));
            }
            // Half a cent of difference is allowed, so that sums of rounded amounts are not
            // refused over float noise. An entry that is off by a whole cent is.
            if (std::abs(debit - credit) > 0.005)
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot validate a non-balanced entry.\nMake sure you have configured payment terms properly.\nThe latest payment term line should be of the \"Balance\" type."));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("posted")}});
        }
        return true;
    });
    server.registerMethod(QStringLiteral("account.move"), QStringLiteral("button_cancel"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const int journal = m2oId(c.store.record(c.model, id).value(QStringLiteral("journal_id")));
            // The journal decides whether posted entries may be changed. The check is made for
            // each entry before that entry goes back to draft.
            if (!c.store.record(QStringLiteral("account.journal"), journal).value(QStringLiteral("update_posted")).toBool())
                throw FakeFault::exceptOsv(QStringLiteral("Error!"), QStringLiteral("You cannot modify a posted entry of this journal.\nFirst you should set the journal to allow cancelling entries."));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
        }
        return true;
    });
    server.registerMethod(QStringLiteral("account.fiscalyear"), QStringLiteral("create_period"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const Obj fy = c.store.record(c.model, id);
            // A year that already has periods is left alone, so pressing the button twice does not
            // double them.
            if (!children(c.store, QStringLiteral("account.period"), QStringLiteral("fiscalyear_id"), id).isEmpty())
                continue;
            const QDate start = dateOf(fy.value(QStringLiteral("date_start"))), stop = dateOf(fy.value(QStringLiteral("date_stop")));
            // Periods are a month long, counted from the first day of the year, and the last one
            // is cut at the year's end. From 2024-01-01 to 2024-03-15 the third period is 1 to 15
            // March. An invalid start date makes none.
            for (QDate d = start; d.isValid() && d <= stop; d = d.addMonths(1)) {
                const QDate end = std::min(d.addMonths(1).addDays(-1), stop);
                const QString code = d.toString(QStringLiteral("MM/yyyy"));
                c.store.create(QStringLiteral("account.period"), Obj{{QStringLiteral("name"), code}, {QStringLiteral("code"), code},
                                                                    {QStringLiteral("date_start"), d.toString(Qt::ISODate)},
                                                                    {QStringLiteral("date_stop"), end.toString(Qt::ISODate)},
                                                                    {QStringLiteral("fiscalyear_id"), id}, {QStringLiteral("special"), false},
                                                                    {QStringLiteral("company_id"), 1}, {QStringLiteral("state"), QStringLiteral("draft")}});
            }
        }
        return true;
    });
    server.registerMethod(QStringLiteral("account.period"), QStringLiteral("action_draft"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            const int fy = m2oId(c.store.record(c.model, id).value(QStringLiteral("fiscalyear_id")));
            // A closed fiscal year keeps its periods closed. This is what stops reopening in the
            // past years that ensureFiscalYear creates as done.
            if (text(c.store.record(QStringLiteral("account.fiscalyear"), fy).value(QStringLiteral("state"))) == QLatin1String("done"))
                throw FakeFault::warning(QStringLiteral("You can not re-open a period which belongs to closed fiscal year"));
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("draft")}});
        }
        return true;
    });
}

void installPartnersAndPeople(FakeOdooServer& server)
{
    server.registerMethod(QStringLiteral("res.partner"), QStringLiteral("onchange_type"), [](FakeCall& c) -> QJsonValue {
        // Companies and people use different titles. The chosen title is cleared because it may
        // not fit the new kind, and the domain offers just those that do.
        const bool company = arg(c, 1).toBool();
        return Obj{{QStringLiteral("value"), Obj{{QStringLiteral("title"), false}}},
                   {QStringLiteral("domain"), Obj{{QStringLiteral("title"), Arr{Arr{QStringLiteral("domain"), QStringLiteral("="),
                                                                                    company ? QStringLiteral("partner") : QStringLiteral("contact")}}}}}};
    });
    server.registerMethod(QStringLiteral("res.partner"), QStringLiteral("onchange_address"), [](FakeCall& c) -> QJsonValue {
        const int parent = m2oId(arg(c, 2));
        // The address is copied when the flag asks for it and a parent is chosen. In other cases
        // the reply is empty, so an address typed by hand survives.
        if (!arg(c, 1).toBool() || !parent)
            return Obj{};
        const Obj p = requireRecord(c.store, QStringLiteral("res.partner"), parent);
        Obj value;
        for (const char* f : {"street", "street2", "zip", "city", "country_id"})
            value.insert(QLatin1String(f), p.value(QLatin1String(f)));
        return onchange(value);
    });
    // The fake has no geocoding service: positions stay as they are, the date is recorded.
    server.registerMethod(QStringLiteral("res.partner"), QStringLiteral("geo_localize"), [](FakeCall& c) -> QJsonValue {
        c.store.write(c.model, requireIds(c), Obj{{QStringLiteral("date_localization"), todayText(c.store)}});
        return true;
    });
    server.registerMethod(QStringLiteral("hr.employee"), QStringLiteral("onchange_user"), [](FakeCall& c) -> QJsonValue {
        const int user = m2oId(arg(c, 1));
        if (!user)
            return onchange(Obj{});
        // Linking a user fills in the work address for mail from the user's record.
        return onchange(Obj{{QStringLiteral("work_email"), requireRecord(c.store, QStringLiteral("res.users"), user).value(QStringLiteral("email"))}});
    });
    server.registerMethod(QStringLiteral("hr.employee"), QStringLiteral("onchange_address_id"), [](FakeCall& c) -> QJsonValue {
        const int address = m2oId(arg(c, 1));
        if (!address)
            return onchange(Obj{});
        const Obj p = requireRecord(c.store, QStringLiteral("res.partner"), address);
        // The office address supplies both phone numbers. They are replaced together, so an
        // address without a number empties the field.
        return onchange(Obj{{QStringLiteral("work_phone"), p.value(QStringLiteral("phone"))}, {QStringLiteral("mobile_phone"), p.value(QStringLiteral("mobile"))}});
    });
    server.registerMethod(QStringLiteral("hr.employee"), QStringLiteral("onchange_department_id"), [](FakeCall& c) -> QJsonValue {
        const int department = m2oId(arg(c, 1));
        if (!department)
            return onchange(Obj{});
        // The manager of the department becomes the employee's manager.
        return onchange(Obj{{QStringLiteral("parent_id"), requireRecord(c.store, QStringLiteral("hr.department"), department).value(QStringLiteral("manager_id"))}});
    });
    server.registerMethod(QStringLiteral("hr.employee"), QStringLiteral("onchange_company"), [](FakeCall& c) -> QJsonValue {
        const int company = m2oId(arg(c, 1));
        if (!company)
            return onchange(Obj{});
        // The working address defaults to that of the company's own partner record.
        return onchange(Obj{{QStringLiteral("address_id"), requireRecord(c.store, QStringLiteral("res.company"), company).value(QStringLiteral("partner_id"))}});
    });

    server.registerMethod(QStringLiteral("res.request"), QStringLiteral("request_send"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c))
            if (text(c.store.record(c.model, id).value(QStringLiteral("state"))) == QLatin1String("draft"))
                c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("waiting")}, {QStringLiteral("date_sent"), FakeModelStore::nowText()}});
        return true;
    });
    server.registerMethod(QStringLiteral("res.request"), QStringLiteral("request_reply"), [](FakeCall& c) -> QJsonValue {
        for (int id : requireIds(c)) {
            // The request is read before it is written, because a reply turns it round: the caller
            // becomes the sender and the earlier sender the receiver. The text is emptied for the
            // next message.
            const Obj r = c.store.record(c.model, id);
            c.store.write(c.model, {id}, Obj{{QStringLiteral("state"), QStringLiteral("active")},
                                             {QStringLiteral("act_from"), c.uid},
                                             {QStringLiteral("act_to"), r.value(QStringLiteral("act_from"))},
                                             {QStringLiteral("trigger_date"), FakeModelStore::nowText()},
                                             {QStringLiteral("body"), QString()}});
        }
        return true;
    });
    server.registerMethod(QStringLiteral("res.request"), QStringLiteral("request_close"), [](FakeCall& c) -> QJsonValue {
        // Closing is allowed from any state.
        c.store.write(c.model, requireIds(c), Obj{{QStringLiteral("state"), QStringLiteral("closed")}});
        return true;
    });
}

// Fiscal years (named by their calendar year) cover every dated record; periods and
// the year/month/day columns of the reports follow the dates the data set resolved.
void completeDemoData(FakeModelStore& s)
{
    // 8.0 stores a move's quantity in its product's unit beside the typed one.
    if (s.version() == FakeVersion::V80 && s.hasModel(QStringLiteral("stock.move"))
        && s.model(QStringLiteral("stock.move"))->fields.contains(QStringLiteral("product_uom_qty"))) {
        // The data set states a move's quantity in its own unit. The second figure is derived from
        // it here, so a move of 2 dozen also says 24 pieces, which quantityAt and the forecast
        // read.
        for (int id : s.allIds(QStringLiteral("stock.move"))) {
            Obj m = s.record(QStringLiteral("stock.move"), id);
            const Obj values = moveQtyValues(s, m2oId(m.value(QStringLiteral("product_id"))),
                                             m2oId(m.value(QStringLiteral("product_uom"))), moveQty(s, m));
            for (auto it = values.begin(); it != values.end(); ++it)
                m.insert(it.key(), it.value());
            s.putRecord(QStringLiteral("stock.move"), m);
        }
    }
    const QDate today = s.today();
    // Starting from the current year guarantees a fiscal year for today even if the data has no
    // dated records. The loop below can then just move the start further back.
    int first = today.year();
    // These are the models and date fields that decide how far back the fiscal years reach. Models
    // that the version lacks are skipped.
    const QPair<const char*, const char*> dated[] = {{"account.move.line", "date"}, {"sale.report", "date"},
                                                     {"purchase.report", "date"}, {"account.invoice", "date_invoice"}};
    for (const auto& [model, field] : dated) {
        if (!s.hasModel(QLatin1String(model)))
            continue;
        for (int id : s.allIds(QLatin1String(model))) {
            const QDate d = dateOf(s.record(QLatin1String(model), id).value(QLatin1String(field)));
            if (d.isValid())
                first = std::min(first, d.year());
        }
    }
    // If today is in 2024 and the oldest record in 2022, the years 2022 and 2023 are created
    // closed and 2024 open. This must come before the linking below, which looks the periods up.
    for (int y = first; y <= today.year(); ++y)
        ensureFiscalYear(s, y);

    // Entries, items and invoices get their periods first. The report rows after them copy the
    // item's period and the fiscal year behind it, so the two steps cannot be exchanged.
    for (int id : s.allIds(QStringLiteral("account.move")))
        linkPeriod(s, QStringLiteral("account.move"), id, QStringLiteral("date"));
    for (int id : s.allIds(QStringLiteral("account.move.line")))
        linkPeriod(s, QStringLiteral("account.move.line"), id, QStringLiteral("date"));
    for (int id : s.allIds(QStringLiteral("account.invoice")))
        linkPeriod(s, QStringLiteral("account.invoice"), id, QStringLiteral("date_invoice"));
    for (int id : s.allIds(QStringLiteral("account.move.line")))
        syncEntriesReport(s, id);
    // The history model exists in one version just as a report of the done moves, so its rows are
    // made from the moves and replace what stood under the same ids.
    if (s.hasModel(QStringLiteral("stock.history")))
        for (int id : s.allIds(QStringLiteral("stock.move")))
            syncStockHistory(s, id);
    // The sales and purchase report rows of the data set are kept as they are and just receive the
    // parts of their date, where the version's report has those columns.
    for (const char* model : {"sale.report", "purchase.report"})
        for (int id : s.allIds(QLatin1String(model))) {
            Obj row = s.record(QLatin1String(model), id);
            putYearMonthDay(s, QLatin1String(model), row, dateOf(row.value(QStringLiteral("date"))));
            s.putRecord(QLatin1String(model), row);
        }
}

} // namespace

// Prepares a fake server whose data set is already loaded: the first step reads and completes the
// stored records, so an empty store would get fiscal years but no report rows. After that the
// handlers are registered area by area. They find the store through the call they receive, and so
// see later changes of the data.
void installDemoHandlers(FakeOdooServer& server)
{
    completeDemoData(server.store());
    installDocumentBookkeeping(server);
    installSales(server);
    installPurchases(server);
    installStock(server);
    installAccounting(server);
    installPartnersAndPeople(server);
    installPurchaseLineHandlers(server);
}
