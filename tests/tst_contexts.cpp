/*
 * Checks how one context value is merged into another and how a compound context is built,
 * recognised and flattened, with JSON values alone and no server. mergeContext changes its target
 * in place and also returns it, so the table-driven test compares both with the expected value.
 * The compound tests start from an OdooCompoundContext or from its JSON form and compare whole
 * results, so an extra or lost key fails too. Expected values are written as JSON text and read by
 * json().
 */
#include "OdooObjectUtils.h"
#include "odoo/models/OdooCompoundContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
QJsonValue json(const char* text)
{
    // A JSON document in Qt has an array or an object at its root, so the brackets let a bare
    // value through: 5 is read as [5] and first() gives 5. Text that does not parse ends as an
    // undefined value.
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}
} // namespace

class TestContexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergeContext_data()
    {
        QTest::addColumn<QJsonValue>("target");
        QTest::addColumn<QJsonValue>("expected");
        // source: {"a": 2, "b": 3}
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined) << json(R"({"a":2,"b":3})");
        // Null, false, 0 and empty text count as no context, so the source takes their place. The
        // value true does not, and stays as it is.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << json(R"({"a":2,"b":3})");
        QTest::newRow("false") << QJsonValue(false) << json(R"({"a":2,"b":3})");
        QTest::newRow("zero") << QJsonValue(0) << json(R"({"a":2,"b":3})");
        QTest::newRow("empty text") << QJsonValue("") << json(R"({"a":2,"b":3})");
        QTest::newRow("object, source wins") << json(R"({"a":1,"c":1})") << json(R"({"a":2,"b":3,"c":1})");
        // The first element alone takes the source, the second object is left as it was.
        QTest::newRow("list of an object") << json(R"([{"a":1},{"z":1}])") << json(R"([{"a":2,"b":3},{"z":1}])");
        // A text in first place stops the merge, and the object behind it is not tried.
        QTest::newRow("list starting with a text") << json(R"(["x",{"a":1}])") << json(R"(["x",{"a":1}])");
        QTest::newRow("empty list") << json("[]") << json("[]");
        QTest::newRow("server compound") << json(R"({"__ref":"compound_context","__contexts":[{"a":1},{"q":1}]})")
                                         << json(R"({"__ref":"compound_context","__contexts":[{"a":2,"b":3},{"q":1}]})");
        // An empty __contexts list gains the source as its first entry, while a plain empty list
        // stays empty.
        QTest::newRow("server compound, empty list") << json(R"({"__contexts":[]})") << json(R"({"__contexts":[{"a":2,"b":3}]})");
        QTest::newRow("server compound, null first") << json(R"({"__contexts":[null]})") << json(R"({"__contexts":[{"a":2,"b":3}]})");
        QTest::newRow("server compound, text first") << json(R"({"__contexts":["k"]})") << json(R"({"__contexts":["k"]})");
        QTest::newRow("__contexts not a list") << json(R"({"__contexts":5})") << json(R"({"__contexts":5})");
        QTest::newRow("context text") << QJsonValue("{'a': 1, 'lang': 'fr_FR'}") << json(R"({"a":2,"b":3,"lang":"fr_FR"})");
        // active_id is a name without a value here, so the text cannot be read and comes back
        // unchanged.
        QTest::newRow("unreadable text") << QJsonValue("{'a': active_id}") << QJsonValue("{'a': active_id}");
        QTest::newRow("true") << QJsonValue(true) << QJsonValue(true);
    }
    void mergeContext()
    {
        QFETCH(QJsonValue, target);
        QFETCH(QJsonValue, expected);
        const QJsonValue returned = OdooObjectUtils::mergeContext(target, json(R"({"a":2,"b":3})"));
        QCOMPARE(returned, expected);
        QCOMPARE(target, expected);
    }

    void sourceThatIsNoObjectCopiesNothing()
    {
        QJsonValue target = json(R"({"a":1})");
        OdooObjectUtils::mergeContext(target, QJsonValue(QJsonValue::Undefined));
        OdooObjectUtils::mergeContext(target, json("[1,2]"));
        QCOMPARE(target, json(R"({"a":1})"));
    }

    void mergingIntoACopyLeavesTheOriginal()
    {
        const QJsonValue session = json(R"({"lang":"en_US","uid":1})");
        QJsonValue copy = session;
        // Copies of a QJsonValue share their data until one is written to, so the merge must
        // detach the copy first.
        OdooObjectUtils::mergeContext(copy, json(R"({"default_partner_id":3})"));
        QCOMPARE(session, json(R"({"lang":"en_US","uid":1})"));
        QCOMPARE(copy, json(R"({"lang":"en_US","uid":1,"default_partner_id":3})"));
    }

    void compoundContextWireForm()
    {
        const OdooCompoundContext compound(5, "sale.order");
        QCOMPARE(QJsonValue(compound.toJson()),
                 json(R"({"__eval_context":null,"__ref":"compound_context",
                          "__contexts":[{"active_id":5,"active_ids":[5],"active_model":"sale.order"}]})"));
        QVERIFY(OdooCompoundContext::isCompound(compound.toJson()));
        QVERIFY(!OdooCompoundContext::isCompound(json(R"({"__ref":"domain"})")));
    }

    void mergingIntoAClientCompoundContext()
    {
        OdooCompoundContext compound(5, "sale.order");
        // Only the keys in the source change: active_id goes from 5 to 9, but active_ids stays [5]
        // because it is not worked out again.
        OdooObjectUtils::mergeContext(compound, json(R"({"active_id":9,"x":1})"));
        QCOMPARE(QJsonValue(compound.contexts()),
                 json(R"([{"active_id":9,"active_ids":[5],"active_model":"sale.order","x":1}])"));

        OdooCompoundContext replaced;
        replaced.setContexts(QJsonArray{"text"});
        OdooObjectUtils::mergeContext(replaced, json(R"({"x":1})"));
        QCOMPARE(replaced.contexts(), QJsonArray{"text"});
    }

    void evaluatingACompoundContextForServersThatRefuseIt()
    {
        const QJsonObject session = json(R"({"lang":"fr_FR","uid":1,"active_id":1})").toObject();
        const QJsonValue compound = json(R"({"__ref":"compound_context","__eval_context":{"ignored":1},
            "__contexts":[{"active_id":5,"active_model":"a"},{"active_model":"b"},"skipped"]})");
        // The session is the base and the entries are laid over it in order: active_id goes from 1
        // to 5, active_model from a to b. The text entry and __eval_context add nothing.
        QCOMPARE(QJsonValue(OdooCompoundContext::evaluate(compound, session)),
                 json(R"({"lang":"fr_FR","uid":1,"active_id":5,"active_model":"b"})"));
        QCOMPARE(QJsonValue(OdooCompoundContext::evaluate(json(R"({"x":1})"), session)),
                 json(R"({"lang":"fr_FR","uid":1,"active_id":1,"x":1})"));
    }
};

QTEST_APPLESS_MAIN(TestContexts)
#include "tst_contexts.moc"
