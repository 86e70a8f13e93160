/*
 * Reads sale order totals per customer through OdooGroupRead and checks three things: the rows
 * that arrive, the request that went out and the folded view with its "Others" row. A read is
 * asynchronous, so the tests built on ErpFixture call read(), wait in finished() and only then
 * compare. records() holds the server's rows, while aggregateRecords() holds the first groups up
 * to the limit plus one more entry for the rest. The last tests pass JSON literals straight to the
 * static sorted() and folded(), which need neither a server nor an event loop.
 */
#include "ErpFixture.h"
#include "odoo/services/group/OdooGroupRead.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using testsupport::ErpFixture;

namespace {

// Wraps the text in brackets before parsing, so that a bare value such as false or a string parses
// as well as an object or a list. Text that does not parse comes out as undefined.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

// Reduces the groups to their customer ids in row order, so one comparison checks both which
// groups came and how they are ordered.
QList<int> partnerIds(const QJsonArray& groups)
{
    QList<int> out;
    for (const QJsonValue& g : groups)
        out << jsonv::m2oId(jsonv::get(g, "partner_id"));
    return out;
}

// Has to return true before records() or aggregateRecords() is looked at, because read() returns
// while the request is still running.
bool finished(OdooService& s)
{
    return testsupport::waitIdle(s);
}

// Used both for the calls and for the expected request parameters, so a change here moves both
// sides together.
const QJsonArray kFields{"partner_id", "amount_total"};
const QJsonArray kGroupBy{"partner_id"};

} // namespace

class TestGroupRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Totals per customer p (1 to 9): 200p + 1 for odd p (two orders), 100p for even p.
    void topFiveAndOthers_data() { testsupport::addVersionRows(); }
    void topFiveAndOthers()
    {
        // The nine totals in descending order are 1801, 1401, 1001, 800, 601, 600, 400, 201 and
        // 200, which gives customers 9, 7, 5, 8, 3, 6, 4, 1, 2. With a limit of 5 the first five
        // stay and customers 6, 4, 1 and 2 are folded.
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooGroupRead sums;
        QStringList atResult;
        // Notes the busy flag at the moment of the signal. The later comparison with a single
        // "busy=0" proves that the signal came once and that the service was already idle by then,
        // so a handler may start the next read.
        connect(&sums, &OdooService::oeResult, [&] { atResult << QString("busy=%1").arg(sums.busy()); });
        sums.read("sale.order", kFields, QJsonArray(), kGroupBy, "amount_total desc", 5);
        // The status text is set inside read() itself, before any reply can arrive.
        QCOMPARE(sums.status(), QString("Loading data..."));
        QVERIFY(finished(sums));
        QCOMPARE(atResult, QStringList{"busy=0"});
        QCOMPARE(sums.status(), QString());
        QCOMPARE(sums.length(), 9u);
        QCOMPARE(partnerIds(sums.records()), (QList<int>{9, 7, 5, 8, 3, 6, 4, 1, 2}));

        const QJsonArray top = sums.aggregateRecords();
        QCOMPARE(top.size(), 6);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(top.at(i), sums.records().at(i));
        const QJsonObject others = top.at(5).toObject();
        QCOMPARE(others.value("partner_id"), json(R"([0,"Others"])"));
        QCOMPARE(others.value("amount_total").toDouble(), 600.0 + 400 + 201 + 200);
        // Counts are added up like amounts: customers 6, 4 and 2 have one order each and customer
        // 1 has two, which makes 5.
        QCOMPARE(others.value("partner_id_count").toDouble(), 5.0);
        // The key is checked only if the server sent it. It holds a list, and folding turns lists
        // into the "Others" pair whatever they contained.
        if (others.contains("__domain"))
            QCOMPARE(others.value("__domain"), json(R"([0,"Others"])"));
        // The server's row stays as it came.
        QCOMPARE(jsonv::m2oId(sums.records().at(5).toObject().value("partner_id")), 6);
        QCOMPARE(sums.records().at(5).toObject().value("amount_total").toDouble(), 600.0);

        // Version 6.1 has its own route with named parameters, a "sort" key and a null context.
        // The other versions call read_group through the generic route, with positional arguments
        // and the order under "orderby" in kwargs.
        if (version == "6.1") {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/group/read");
            QCOMPARE(sent.id, QJsonValue("r261"));
            QCOMPARE(sent.params, (QJsonObject{{"model", "sale.order"}, {"fields", kFields}, {"domain", QJsonArray()},
                                              {"group_by_fields", kGroupBy}, {"sort", "amount_total desc"},
                                              {"context", QJsonValue::Null}, {"session_id", erp.session()->session_id()}}));
        } else {
            const FakeRequestLogEntry sent = erp.lastRequest("/web/dataset/call_kw");
            QCOMPARE(sent.id, QJsonValue("r261"));
            QJsonObject expected{{"model", "sale.order"}, {"method", "read_group"},
                                 {"args", QJsonArray{QJsonArray(), kFields, kGroupBy}},
                                 {"kwargs", QJsonObject{{"context", erp.session()->context()}, {"orderby", "amount_total desc"}}}};
            // Of the versions on the generic route, 7.0 also carries the session id in the
            // parameters.
            if (version == "7.0")
                expected.insert("session_id", erp.session()->session_id());
            QCOMPARE(sent.params, expected);
        }
    }

    void fewGroupsFoldNothing_data()
    {
        // Both cases use a limit of 5. Six groups are the edge: the sixth stands alone at position
        // 5, so there is nothing to add to it and it must keep its own name.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("entries");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s six groups", v) << QString(v) << 6 << 6;
            QTest::addRow("%s three groups", v) << QString(v) << 3 << 3;
        }
    }
    void fewGroupsFoldNothing()
    {
        QFETCH(QString, version);
        QFETCH(int, groups);
        QFETCH(int, entries);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooGroupRead sums;
        // Customer ids start at 1, so the condition "<= 6" leaves exactly six groups and "<= 3"
        // leaves three.
        const QJsonArray domain{QJsonArray{"partner_id", "<=", groups}};
        sums.read("sale.order", kFields, domain, kGroupBy, "amount_total desc", 5);
        QVERIFY(finished(sums));
        QCOMPARE(sums.aggregateRecords().size(), entries);
        // Equal size would not be enough here, since a last row renamed to "Others" would also
        // give six entries.
        QCOMPARE(sums.aggregateRecords(), sums.records());
    }

    void limitZeroKeepsTheFormerTopView()
    {
        // A read with limit 0 replaces records() but leaves aggregateRecords() from the earlier
        // read alone. The second read also reverses the order, so the two results cannot be
        // mistaken for each other.
        ErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooGroupRead sums;
        sums.read("sale.order", kFields, QJsonArray(), kGroupBy, "amount_total desc", 2);
        QVERIFY(finished(sums));
        const QJsonArray before = sums.aggregateRecords();
        // Two groups kept and one folded row for the other seven.
        QCOMPARE(before.size(), 3);
        sums.read("sale.order", kFields, QJsonArray(), kGroupBy, "amount_total", 0);
        QVERIFY(finished(sums));
        QCOMPARE(sums.aggregateRecords(), before);
        // Ascending order starts with customer 2 at 200, just ahead of customer 1 at 201.
        QCOMPARE(partnerIds(sums.records()).first(), 2);
    }

    void anErrorKeepsTheGroups()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooGroupRead sums;
        sums.read("sale.order", kFields, QJsonArray(), kGroupBy, "", 3);
        QVERIFY(finished(sums));
        // Copies taken from the good read, to be compared after the failed one.
        const QJsonArray records = sums.records();
        const QJsonArray top = sums.aggregateRecords();
        QString atError;
        // Keeps the status as it reads while the error signal is being delivered. At that point it
        // is the bare message, and the "Error:" prefix is there only once the handlers have run.
        connect(&sums, &OdooService::oeError, [&] { atError = sums.status(); });
        // A group-by field that does not exist: the server refuses.
        sums.read("sale.order", kFields, QJsonArray(), QJsonArray{"no_such_field"}, "", 3);
        QVERIFY(finished(sums));
        QVERIFY(!atError.isEmpty());
        QVERIFY(!atError.startsWith("Error:"));
        QCOMPARE(sums.status(), "Error:" + atError);
        QCOMPARE(sums.records(), records);
        QCOMPARE(sums.aggregateRecords(), top);
    }

    void superDomainTextGoesFirst()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooGroupRead sums;
        // The text uses Python notation with single quotes and a tuple. In the request it has
        // become a JSON list and stands in front of the condition passed to read().
        sums.setSuperDomain_stringData("[('partner_id', 'in', (1, 2))]");
        sums.read("sale.order", kFields, QJsonArray{QJsonArray{"state", "=", "draft"}}, kGroupBy);
        QVERIFY(finished(sums));
        QCOMPARE(erp.lastParams("/web/group/read").value("domain"),
                 json(R"([["partner_id","in",[1,2]],["state","=","draft"]])"));
        QCOMPARE(sums.length(), 2u);
        // No order was passed to read(), so the key is left out altogether and not sent as an
        // empty text.
        QVERIFY(!erp.lastParams("/web/group/read").contains("sort"));
    }

    void sortByTermsThenKeepTheServersOrder()
    {
        // With "a desc,b" the rows with a = 2 come first, x before z, giving 3 and 2. Rows 1 and 4
        // tie on both terms and keep their incoming order, and the false in row 5 counts as 0 and
        // goes last.
        const QJsonArray groups = json(R"([{"n":1,"a":1,"b":"y"},{"n":2,"a":2,"b":"z"},{"n":3,"a":2,"b":"x"},
                                           {"n":4,"a":1,"b":"y"},{"n":5,"a":false,"b":"a"}])").toArray();
        QList<int> order;
        for (const QJsonValue& g : OdooGroupRead::sorted(groups, "a desc,b"))
            order << g.toObject().value("n").toInt();
        QCOMPARE(order, (QList<int>{3, 2, 1, 4, 5}));
        order.clear();
        for (const QJsonValue& g : OdooGroupRead::sorted(groups, "b asc"))
            order << g.toObject().value("n").toInt();
        QCOMPARE(order, (QList<int>{5, 3, 1, 4, 2}));
    }

    void mixedValuesSortWithoutBreaking()
    {
        // Many2one pairs by their text, false and missing as 0, numbers before texts.
        const QJsonArray groups = json(R"([{"v":[2,"B"]},{"v":"text"},{"v":3},{},{"v":false},{"v":[1,"A"]}])").toArray();
        // The empty object and the false value both count as 0, so they tie and stay in the order
        // in which they came. The pair [1,"A"] sorts by "A" and therefore follows the number 3.
        const QJsonArray sorted = OdooGroupRead::sorted(groups, "v");
        QCOMPARE(sorted.size(), 6);
        QCOMPARE(sorted.at(0), json("{}"));
        QCOMPARE(sorted.at(1), json(R"({"v":false})"));
        QCOMPARE(sorted.at(2), json(R"({"v":3})"));
        QCOMPARE(sorted.at(3), json(R"({"v":[1,"A"]})"));
    }

    void foldingRules()
    {
        const QJsonArray groups = json(R"([
            {"g":[1,"A"],"sum":10,"tag":"a"},
            {"g":[2,"B"],"sum":false,"tag":"b","__domain":[["g","=",2]]},
            {"g":[3,"C"],"sum":5,"tag":"c","__domain":[["g","=",3]],"extra":1},
            {"g":false,"sum":false,"tag":"d","__domain":[["g","=",false]]},
            {"g":[5,"E"],"sum":2.5,"tag":"e","__domain":[]}])").toArray();
        // Positions 1 to 4 merge into one row: 0 + 5 + 0 + 2.5 gives 7.5. The row has the keys of
        // the group at position 1, so "extra", which only a later group has, does not appear.
        const QJsonArray folded = OdooGroupRead::folded(groups, 1);
        QCOMPARE(folded.size(), 2);
        QCOMPARE(folded.at(0), groups.at(0));
        // The group at position 1 took the later ones in: a false sum counts
        // as 0, false adds nothing, texts stay, lists become "Others".
        QCOMPARE(folded.at(1), json(R"({"g":[0,"Others"],"sum":7.5,"tag":"b","__domain":[0,"Others"]})"));
        // With limit 0 no group is kept and the whole list becomes one row. With limit 4 the fifth
        // group is alone at its position, and limit 9 lies beyond the end, so both return the list
        // unchanged.
        QCOMPARE(OdooGroupRead::folded(groups, 0).size(), 1);
        QCOMPARE(OdooGroupRead::folded(groups, 4), groups);
        QCOMPARE(OdooGroupRead::folded(groups, 9), groups);
    }

    // Whenever groups are folded the folded row is "Others" with the sum of
    // every folded group, also when the later groups have no value (false)
    // or the grouping field is a date interval; nothing folded, nothing
    // renamed.
    void othersWhateverTheLaterGroupsHold_data()
    {
        // Groups, grouping and expected result travel as JSON text, which keeps the rows short;
        // the test parses them with json().
        QTest::addColumn<QString>("groups");
        QTest::addColumn<quint32>("limit");
        QTest::addColumn<QString>("groupBy");
        QTest::addColumn<QString>("expected");
        const char* sales = R"([{"u":[1,"Ann"],"s":10},{"u":[2,"Bob"],"s":5},{"u":[3,"Cid"],"s":3},{"u":false,"s":2}])";
        // Limit 2 folds the third and fourth group, 3 + 2 = 5. The false in the last group must
        // not stop the row from being renamed.
        QTest::newRow("later group without value")
            << sales << 2u << R"(["u"])"
            << R"([{"u":[1,"Ann"],"s":10},{"u":[2,"Bob"],"s":5},{"u":[0,"Others"],"s":5}])";
        // The row that takes the others in has no value of its own, so a rule that renames only
        // lists would miss it. The grouping field passed to folded() tells which key becomes
        // "Others".
        QTest::newRow("folded group itself without value")
            << R"([{"u":[1,"Ann"],"s":10},{"u":false,"s":4},{"u":[3,"Cid"],"s":3}])" << 1u << R"(["u"])"
            << R"([{"u":[1,"Ann"],"s":10},{"u":[0,"Others"],"s":7}])";
        QTest::newRow("every folded group without value")
            << R"([{"u":[1,"Ann"],"s":10},{"u":false,"s":4},{"u":false,"s":1}])" << 1u << R"(["u"])"
            << R"([{"u":[1,"Ann"],"s":10},{"u":[0,"Others"],"s":5}])";
        // The grouping term carries an interval after the colon while the rows use the plain key
        // "date", so the two have to be matched on the part before the colon.
        QTest::newRow("month groups")
            << R"([{"date":"May 2013","s":9},{"date":"June 2013","s":4},{"date":"July 2013","s":1}])" << 1u
            << R"(["date:month"])" << R"([{"date":"May 2013","s":9},{"date":[0,"Others"],"s":5}])";
        // The fourth group is the only one past the limit, so its false value stays as it is.
        QTest::newRow("N + 1 groups: nothing folded") << sales << 3u << R"(["u"])" << sales;
    }

    void othersWhateverTheLaterGroupsHold()
    {
        QFETCH(QString, groups);
        QFETCH(quint32, limit);
        QFETCH(QString, groupBy);
        QFETCH(QString, expected);
        // The result is wrapped in a QJsonValue because QCOMPARE needs the same type on both
        // sides.
        QCOMPARE(QJsonValue(OdooGroupRead::folded(json(qPrintable(groups)).toArray(), limit, json(qPrintable(groupBy)).toArray())),
                 json(qPrintable(expected)));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included after
// it; otherwise the meta-object would be missing at link time.
QTEST_MAIN(TestGroupRead)
#include "tst_groupread.moc"
