#pragma once

// Shared by the dashboard tests: opening a chart screen from its catalogue
// entry on the demo server, running its chain of reads to the end, and the
// grouped reads and record reads the server received, in one form for
// every version.

#include "ScreenChecks.h"
#include "ShellHomeTestSupport.h"
#include "components/Card.h"
#include "components/OdooChartView.h"
#include "components/charts/gauges/DialGauge.h"
#include "platform/Button.h"
#include "data/ACChartData.h"
#include "odoo/services/OdooService.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"

#include "FakeCall.h"
#include "FakeFault.h"
#include "FakeModelStore.h"

#include "platform/DeviceInfo.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <cmath>
#include <functional>

namespace dashtest {

inline CatalogueEntry entryNamed(const QString& name)
{
    for (const CatalogueEntry& e : ACChartData::entries()) {
        if (e.name() == name)
            return e;
    }
    return CatalogueEntry();
}

// Runs frames and waits for the server until no frame is queued and none of
// services is busy (true), or timeoutMs has passed (false).
inline bool drain(const QList<OdooService*>& services, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (platform::pendingCalls() > 0)
            platform::runFrame();
        bool busy = false;
        for (OdooService* s : services)
            busy = busy || (s && s->busy());
        if (!busy && platform::pendingCalls() == 0) {
            // An answer may still be on its way in the event queue.
            QCoreApplication::processEvents();
            if (platform::pendingCalls() == 0)
                return true;
            continue;
        }
        QTest::qWait(5);
    }
    return false;
}

// Pushes the chart screen of the catalogue entry named className as the
// chart menu does and returns it once it is on top.
template<class T>
T* pushChart(shelltest::ShellApp& shell, const QString& className)
{
    if (!shell.navigator()->pushView(className, OdooChartView::chartData(entryNamed(className))))
        return nullptr;
    shell.navigator()->finishTransition();
    return qobject_cast<T*>(shell.navigator()->activeView());
}

// A grouped read as the server received it: "/web/group/read" on 6.1,
// read_group through call_kw on 7.0 and 8.0.
struct GroupRequest
{
    QJsonObject params;
    QString model;
    QJsonArray fields;
    QJsonArray domain;
    QJsonArray groupby;
    QJsonValue sort;
};

inline QList<GroupRequest> groupReads(shelltest::ShellApp& shell, const QString& model = QString())
{
    QList<GroupRequest> out;
    const bool v61 = shell.erp.version() == QLatin1String("6.1");
    const QString route = v61 ? QStringLiteral("/web/group/read") : QStringLiteral("/web/dataset/call_kw");
    for (const FakeRequestLogEntry& r : shell.requests(route)) {
        GroupRequest g;
        g.params = r.params;
        g.model = r.params.value(QLatin1String("model")).toString();
        if (!model.isEmpty() && g.model != model)
            continue;
        if (v61) {
            g.fields = r.params.value(QLatin1String("fields")).toArray();
            g.domain = r.params.value(QLatin1String("domain")).toArray();
            g.groupby = r.params.value(QLatin1String("group_by_fields")).toArray();
            g.sort = r.params.value(QLatin1String("sort"));
        } else {
            if (r.params.value(QLatin1String("method")) != QJsonValue(QStringLiteral("read_group")))
                continue;
            const QJsonArray args = r.params.value(QLatin1String("args")).toArray();
            g.domain = args.at(0).toArray();
            g.fields = args.at(1).toArray();
            g.groupby = args.at(2).toArray();
            g.sort = r.params.value(QLatin1String("kwargs")).toObject().value(QLatin1String("orderby"));
        }
        out << g;
    }
    return out;
}

// The "/web/dataset/search_read" requests on model.
inline QList<QJsonObject> searchReads(shelltest::ShellApp& shell, const QString& model)
{
    QList<QJsonObject> out;
    for (const FakeRequestLogEntry& r : shell.requests(QStringLiteral("/web/dataset/search_read"))) {
        if (r.params.value(QLatin1String("model")).toString() == model)
            out << r.params;
    }
    return out;
}

// A grouped-read request parameter set in the exact form each version
// takes it, for comparing whole requests.
inline QJsonObject groupParams(shelltest::ShellApp& shell, const QString& model, const QJsonArray& fields,
                               const QJsonArray& domain, const QJsonArray& groupby)
{
    if (shell.erp.version() == QLatin1String("6.1")) {
        return QJsonObject{{"model", model},
                           {"fields", fields},
                           {"domain", domain},
                           {"group_by_fields", groupby},
                           {"context", QJsonValue::Null},
                           {"session_id", shell.erp.session()->session_id()}};
    }
    QJsonObject params{{"model", model},
                       {"method", "read_group"},
                       {"args", QJsonArray{domain, fields, groupby}},
                       {"kwargs", QJsonObject{{"context", shell.erp.session()->context()}}}};
    // 7.0's web client names the session in every call.
    if (shell.erp.version() == QLatin1String("7.0"))
        params.insert("session_id", shell.erp.session()->session_id());
    return params;
}

inline QJsonArray joined(QJsonArray a, const QJsonArray& b)
{
    for (const QJsonValue& v : b)
        a.append(v);
    return a;
}

// a followed by the given terms (a braced list of one QJsonArray would be
// taken as that array itself, not as a list holding it).
inline QJsonArray joined(QJsonArray a, std::initializer_list<QJsonArray> terms)
{
    for (const QJsonArray& t : terms)
        a.append(t);
    return a;
}

// ---- Figures from the data set itself

// Whether model's field is a datetime in the version the server runs (its
// own field descriptor says so).
inline bool isDateTimeField(shelltest::ShellApp& shell, const QString& model, const QString& field)
{
    const FakeModel* m = shell.server().store().model(model);
    return m && m->fields.value(field).toObject().value(QLatin1String("type")).toString() == QLatin1String("datetime");
}

// The calendar day a stored date or datetime value falls on in zone: a
// date is its own day; a datetime is a UTC instant.
inline QDate dayIn(const QString& value, bool dateTime, const QTimeZone& zone)
{
    if (!dateTime)
        return QDate::fromString(value.left(10), Qt::ISODate);
    QDateTime utc = QDateTime::fromString(value.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!utc.isValid())
        utc = QDateTime(QDate::fromString(value.left(10), Qt::ISODate), QTime(0, 0));
    utc.setTimeZone(QTimeZone::utc());
    return utc.toTimeZone(zone).date();
}

// The user's own day of a record's field (the app's zone).
inline QDate userDay(shelltest::ShellApp& shell, const QString& model, const QString& field, const QJsonObject& record)
{
    return dayIn(record.value(field).toString(), isDateTimeField(shell, model, field), platform::timeZone());
}

// The day a server groups a record's field under: 8.0 groups datetimes in
// the context's zone, older servers by the stored value's date.
inline QDate groupDay(shelltest::ShellApp& shell, const QString& model, const QString& field, const QJsonObject& record)
{
    const bool dateTime = isDateTimeField(shell, model, field);
    QTimeZone zone = QTimeZone::utc();
    if (dateTime && shell.erp.version() == QLatin1String("8.0")) {
        const QByteArray tz = shell.erp.session()->context().toObject().value(QLatin1String("tz")).toString().toUtf8();
        if (!tz.isEmpty() && QTimeZone(tz).isValid())
            zone = QTimeZone(tz);
    }
    return dayIn(record.value(field).toString(), dateTime, zone);
}

// Every record of model the server holds, with fields.
inline QList<QJsonObject> allRecords(shelltest::ShellApp& shell, const QString& model, const QStringList& fields)
{
    QList<QJsonObject> out;
    for (const QJsonValue& r : shell.server().store().searchRead(model, {}, fields))
        out << r.toObject();
    return out;
}

// The id of a many2one value as stored or read ([id, name], or an id).
inline int m2oIdOf(const QJsonValue& v)
{
    if (v.isArray())
        return v.toArray().at(0).toInt();
    return v.isDouble() ? v.toInt() : 0;
}

inline bool near(double a, double b)
{
    return std::abs(a - b) < 0.005 * std::max(1.0, std::abs(b));
}

// From now on, the server answers model's grouped reads with an error
// while fails(domain, groupby) holds, and as usual otherwise.
inline void failGroupReads(shelltest::ShellApp& shell, const QString& model,
                           std::function<bool(const QJsonArray& domain, const QJsonArray& groupby)> fails)
{
    shell.server().registerMethod(model, QStringLiteral("read_group"), [fails](FakeCall& c) -> QJsonValue {
        const QJsonArray domain = c.args.at(0).toArray();
        const QJsonArray groupby = c.args.at(2).toArray();
        if (fails(domain, groupby))
            throw FakeFault::warning(QStringLiteral("The report is being rebuilt"));
        QStringList fields;
        for (const QJsonValue& f : c.args.at(1).toArray())
            fields << f.toString();
        return c.store.readGroup(c.model, domain, fields, c.args.at(2), 0, -1, c.context, QString(), true);
    });
}

// What a chart screen shows wrongly at the window's present size: a button,
// card, chart or gauge outside the window or cut at a side, content wider
// than its scroll area, a label too small for its text or of too little
// contrast, a chart text Qt Charts shortened. Empty when the screen fits.
inline QStringList layoutFaults(shelltest::ShellApp& shell, QWidget* screen)
{
    shell.window.grab(); // lays out and paints at the present size
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // Until the charts' own animations have brought the series to rest.
    int animation = 0;
    for (const QChartView* chart : screen->findChildren<QChartView*>()) {
        if (chart->chart()->animationOptions() != QChart::NoAnimation)
            animation = qMax(animation, chart->chart()->animationDuration());
    }
    if (animation > 0)
        QTest::qWait(animation + 100);
    QStringList faults = screencheck::outsideWindow(screen, [](const QWidget* w) {
        return qobject_cast<const platform::Button*>(w) || qobject_cast<const QChartView*>(w)
               || qobject_cast<const DialGauge*>(w) || qobject_cast<const Card*>(w);
    });
    faults += screencheck::sidewaysScrolling(screen);
    faults += screencheck::cutLabels(screen);
    faults += screencheck::lowContrast(screen);
    for (const QChartView* chart : screen->findChildren<QChartView*>()) {
        if (chart->isVisible())
            faults += screencheck::shortenedChartTexts(chart);
    }
    return faults;
}

} // namespace dashtest
