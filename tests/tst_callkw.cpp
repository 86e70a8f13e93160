/*
 * Checks how callKwParams packs a model, a method, positional arguments and keyword arguments into
 * one params object. Each data row pairs the four inputs with the JSON expected from them, and a
 * single test body runs the rows with no server or connection involved.
 */
#include "odoo/OdooCallKw.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject object(const char* text)
{
    // Text that does not parse gives an empty object, not an error, so a typo in an expected row
    // shows up as a mismatch against {}.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestCallKw : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The params as the server's call_kw handler takes them: it calls
    // method(*args, **kwargs), so "kwargs" must be there even when empty
    // (7.0 and 8.0 fail with a TypeError without it).
    void params_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("method");
        // Typed as a plain JSON value because the rows pass both arrays and an object here.
        QTest::addColumn<QJsonValue>("args");
        QTest::addColumn<QJsonObject>("kwargs");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("no keyword args")
            << "res.partner" << "fields_view_get" << QJsonValue(QJsonArray{false, "tree", QJsonObject(), true})
            << QJsonObject()
            << object(R"({"model": "res.partner", "method": "fields_view_get",
                          "args": [false, "tree", {}, true], "kwargs": {}})");
        QTest::newRow("context as keyword")
            << "sale.order" << "write" << QJsonValue(QJsonArray{QJsonArray{7}, QJsonObject{{"note", "x"}}})
            << object(R"({"context": {"lang": "de_DE", "tz": "Pacific/Auckland"}})")
            << object(R"({"model": "sale.order", "method": "write", "args": [[7], {"note": "x"}],
                          "kwargs": {"context": {"lang": "de_DE", "tz": "Pacific/Auckland"}}})");
        // An empty object must stay {} and not become [], so args has to be passed on untouched.
        QTest::newRow("args as an object")
            << "ir.ui.menu" << "load_menus" << QJsonValue(QJsonObject()) << object(R"({"context": {}})")
            << object(R"({"model": "ir.ui.menu", "method": "load_menus", "args": {}, "kwargs": {"context": {}}})");
        QTest::newRow("empty args")
            << "res.users" << "context_get" << QJsonValue(QJsonArray()) << QJsonObject()
            << object(R"({"model": "res.users", "method": "context_get", "args": [], "kwargs": {}})");
    }
    void params()
    {
        QFETCH(QString, model);
        QFETCH(QString, method);
        QFETCH(QJsonValue, args);
        QFETCH(QJsonObject, kwargs);
        QFETCH(QJsonObject, expected);
        // JSON objects compare by key and value, so the order in which the keys are written in the
        // rows does not matter.
        QCOMPARE(callKwParams(model, method, args, kwargs), expected);
    }
};

QTEST_GUILESS_MAIN(TestCallKw)
#include "tst_callkw.moc"
