/*
 * Runs the record-reading services against a fake server and checks both sides of the exchange:
 * the parameters the server received and the state the service holds afterwards. A typical test
 * builds an ErpFixture for a server version, starts a read, lets read() turn the event loop until
 * the reply is handled, then compares erp.lastParams() with the expected JSON. The request
 * parameters differ by version in how they carry the session id, the user's context and the route,
 * so the expected objects are built with branches on the version. The fake store's 25 partners
 * give the fixed numbers used throughout.
 */
#include "ErpFixture.h"
#include "Main.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "FakeModelStore.h"
#include "odoo/services/action/OdooActionLoad.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetNameGet.h"
#include "odoo/services/dataset/OdooUserInfo.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/view/OdooViewList.h"
#include "platform/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using testsupport::ErpFixture;

namespace {

constexpr const char* kSearchRead = "/web/dataset/search_read";

// Wraps the text in brackets so that the parser gets an array at the top level, whatever kind of
// value the text holds, then takes the one element out. Text that does not parse gives an empty
// array, and so an undefined value and not an error.
QJsonValue json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first();
}

QJsonArray ids(const QJsonArray& records)
{
    QJsonArray out;
    for (const QJsonValue& r : records)
        out.append(r.toObject().value("id"));
    return out;
}

// The signed-in user's context as the server stores the user: language,
// time zone and id.
QJsonObject userContextOf(ErpFixture& erp)
{
    // The id serves as the record key in the store and as a JSON number in the context, so it is
    // narrowed to int once for both.
    const int uid = int(erp.session()->uid());
    const QJsonObject user = erp.server().store().record("res.users", uid);
    return QJsonObject{{"lang", user.value("lang")}, {"tz", user.value("tz")}, {"uid", uid}};
}

// Call this straight after starting a request, with no event loop turn in between: the wait counts
// signals that arrive while it runs, so a reply handled earlier would be missed. It listens for
// oeResult alone and gives up after ten seconds with false.
bool read(OdooService& service)
{
    QSignalSpy done(&service, &OdooService::oeResult);
    return done.wait(10000);
}

// A record set that notes what it sees in its own reply handler.
class WatchingDataset : public OdooDataset
{
public:
    using OdooDataset::OdooDataset;
    // Gains one line per reply, which lets a test tell whether the handler has run yet.
    QStringList seen;

protected:
    // The base handler goes first, so the line shows the state after the records were taken in.
    // With a limit of 3 on 25 partners it reads "busy=1 records=3 length=25 bare=1 status=": the
    // service still counts as busy and its status text is already empty. "bare" is 1 when the last
    // result has "records" at its own top level, without the reply's envelope around it.
    void onResult(const QJsonObject& reply) override
    {
        OdooDataset::onResult(reply);
        seen << QString("busy=%1 records=%2 length=%3 bare=%4 status=%5")
                    .arg(busy())
                    .arg(records().size())
                    .arg(length())
                    .arg(lastResultObject().toObject().contains("records"))
                    .arg(status());
    }
};

} // namespace

// A test with a _data partner runs once per row, and the tests that talk to a server build a new
// fixture each time, so no request log or session carries over. The fixture's error is checked
// before anything else, because a failed start would make the later comparisons meaningless.
class TestDataset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageThenNextThenRefresh_data() { testsupport::addVersionRows(); }
    void firstPageThenNextThenRefresh()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        QSignalSpy recordsChanged(&partners, &OdooDataset::recordsChanged);
        partners.search_read("res.partner", QJsonArray{"name", "city"}, QJsonArray());
        // The status is set inside the call itself; the event loop has not run yet.
        QCOMPARE(partners.status(), QString("Loading data..."));
        QVERIFY(read(partners));

        const FakeRequestLogEntry sent = erp.lastRequest(kSearchRead);
        // The id is a fixed string and no counter: anErrorKeepsThePagesRead answers a third
        // request under the same one.
        QCOMPARE(sent.id, QJsonValue("r261"));
        // The caller gave neither limit, offset nor sort, so these three are the service's
        // defaults.
        QJsonObject expected{{"model", "res.partner"}, {"fields", QJsonArray{"name", "city"}}, {"domain", QJsonArray()},
                             {"limit", 20}, {"offset", 0}, {"sort", ""}};
        // 6.1 merges the session's context in itself.
        expected.insert("context", version == "6.1" ? QJsonValue(QJsonValue::Null) : QJsonValue(userContextOf(erp)));
        // Up to 7.0 the session id travels inside the parameters; 8.0 must not have the key at
        // all.
        if (version != "8.0")
            expected.insert("session_id", erp.session()->session_id());
        // The whole object is compared, so a surplus key fails as surely as a missing one.
        QCOMPARE(sent.params, expected);
        if (version != "6.1") // the session cookie stands in for the id
            QVERIFY(!sent.cookies.isEmpty());

        // records() holds what was read so far, 20, while length() is the number of matches the
        // server reports, 25.
        QCOMPARE(partners.records().size(), 20);
        QCOMPARE(partners.length(), 25u);
        QCOMPARE(partners.status(), QString());
        QCOMPARE(partners.records().first().toObject().value("name"), QJsonValue("Partner 01"));

        partners.readNext();
        QVERIFY(read(partners));
        // The next page starts where the first ended: offset 0 plus limit 20.
        QCOMPARE(erp.lastParams(kSearchRead).value("offset"), QJsonValue(20));
        QCOMPARE(partners.offset(), 20u);
        // The page is appended: 20 records plus the remaining 5. Index 20 therefore holds id 21,
        // the first record of the second page.
        QCOMPARE(partners.records().size(), 25);
        QCOMPARE(partners.records().at(20).toObject().value("id"), QJsonValue(21));

        partners.refresh();
        QVERIFY(read(partners));
        // A refresh goes back to offset 0 and replaces the 25 records held with the first page,
        // instead of adding to them.
        QCOMPARE(erp.lastParams(kSearchRead).value("offset"), QJsonValue(0));
        QCOMPARE(partners.records().size(), 20);
        // Three replies, three signals: a page that is appended announces itself once, as a
        // replaced list does.
        QCOMPARE(recordsChanged.count(), 3);
    }

    void limitZeroReadsEverything_data() { testsupport::addVersionRows(); }
    void limitZeroReadsEverything()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        // A limited read comes first, so that the next one also proves that the limit of 10 does
        // not linger.
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 10);
        QVERIFY(read(partners));
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 0, 0, "name desc");
        QVERIFY(read(partners));
        // A limit of 0 means no limit, and is sent by leaving the key out and not as the number 0.
        QVERIFY(!erp.lastParams(kSearchRead).contains("limit"));
        // 25 and not 35: a new search_read replaces the 10 records of the earlier one.
        QCOMPARE(partners.records().size(), 25);
        QCOMPARE(partners.records().first().toObject().value("name"), QJsonValue("Partner 25"));
    }

    void keywordSearchesTheTextColumns_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<quint32>("view");
        QTest::addColumn<QJsonValue>("domain");
        // Domains use prefix notation, where an operator joins the two terms after it. Three
        // columns thus need two "|" in front, and the caller's own term stays outside the
        // alternatives, joined by the implicit "and".
        const QJsonValue three = json(R"([["customer","=",true],"|","|",["name","ilike","Ly"],
                                          ["city","ilike","Ly"],["parent_id","ilike","Ly"]])");
        // A single column has nothing to be joined with, so no "|" may appear.
        const QJsonValue one = json(R"([["customer","=",true],["name","ilike","Ly"]])");
        // Without a text column the keyword is dropped and the caller's domain goes out unchanged.
        const QJsonValue none = json(R"([["customer","=",true]])");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            QTest::addRow("%s three columns", v) << QString(v) << 201u << three;
            QTest::addRow("%s one column", v) << QString(v) << 202u << one;
            QTest::addRow("%s no text column", v) << QString(v) << 203u << none;
        }
    }
    void keywordSearchesTheTextColumns()
    {
        QFETCH(QString, version);
        QFETCH(quint32, view);
        QFETCH(QJsonValue, domain);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // The list view must be loaded before the search, since its columns decide which fields
        // the keyword is looked for in. It is declared before the dataset that gets its address,
        // and so outlives it.
        OdooViewList list;
        list.load("res.partner", view);
        QVERIFY(read(list));
        OdooDataset partners;
        partners.setOeView(&list);
        const QJsonArray callerDomain{QJsonArray{"customer", "=", true}};
        partners.search_read("res.partner", QJsonArray{"name", "city"}, callerDomain, 20, 0, "", "Ly");
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), domain);
        // The keyword terms go into the request alone. The stored domain stays the caller's, so a
        // later read can add the terms afresh without doubling them.
        QCOMPARE(partners.domain(), callerDomain);
        QCOMPARE(partners.search_keyword(), QString("Ly"));
        if (view == 201) // customers in Lyon: the odd ids with id % 5 == 2
            QCOMPARE(ids(partners.records()), json("[7,17]").toArray());
        // The next page has to repeat the keyword terms; otherwise it would continue a different,
        // wider search.
        partners.readNext();
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), domain);
    }

    void keywordWithoutAListViewAddsNothing()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        // No view was set, so there are no columns to search in, and the keyword has no effect on
        // the domain sent.
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 20, 0, "", "Ly");
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), QJsonValue(QJsonArray()));
    }

    void superDomainGoesFirst_data() { testsupport::addVersionRows(); }
    void superDomainGoesFirst()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        partners.setSuperDomain(json(R"([["customer","=",true]])").toArray());
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), json(R"([["customer","=",true]])"));
        // Customers are the odd ids, and 1 to 25 holds 13 of them.
        QCOMPARE(partners.length(), 13u);

        partners.search_read("res.partner", QJsonArray{"name"}, json(R"([["city","=","Paris"]])").toArray());
        QVERIFY(read(partners));
        // The two domains are joined into one flat list, the super domain's terms before the
        // caller's.
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), json(R"([["customer","=",true],["city","=","Paris"]])"));

        // The server's notation, as a many2one field's domain is written.
        partners.setSuperDomain_stringData("[('city', '=', 'Lyon'), ('parent_id', '=', False)]");
        // The text has taken the place of the array set earlier: no customer term is left. Tuples
        // arrive as JSON arrays and False as false.
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), json(R"([["city","=","Lyon"],["parent_id","=",false]])"));
        QCOMPARE(partners.superDomain(), json(R"([["city","=","Lyon"],["parent_id","=",false]])").toArray());

        // Both forms are cleared, the text with a null string and the array with an empty one,
        // after which the caller's domain goes out alone.
        partners.setSuperDomain_stringData(QString());
        partners.setSuperDomain({});
        partners.search_read("res.partner", QJsonArray{"name"}, json(R"([["id","=",3]])").toArray());
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("domain"), json(R"([["id","=",3]])"));
    }

    // The text names a bare variable, partner_id, which has no value here and cannot become JSON.
    // The search must then fail without a request, since sending it without the restriction would
    // return records the domain was meant to exclude.
    void unreadableSuperDomainSendsNothing()
    {
        ErpFixture erp("7.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        QVERIFY(read(partners));
        // One good read came first, so there are records to keep and a request count to compare
        // with.
        const int sentBefore = erp.server().requests(kSearchRead).size();
        partners.setSuperDomain_stringData("[('partner_id', '=', partner_id)]");
        QSignalSpy errors(&partners, &OdooService::oeError);
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        // The service is idle and has its status as soon as the call returns, but the error signal
        // comes later, from the event loop. A caller can therefore still connect after starting
        // the search.
        QVERIFY(!partners.busy());
        QVERIFY(!partners.status().isEmpty());
        QVERIFY(errors.wait(2000));
        QCOMPARE(erp.server().requests(kSearchRead).size(), sentBefore);
        QCOMPARE(partners.records().size(), 20);
    }

    void anErrorKeepsThePagesRead_data() { testsupport::addVersionRows(); }
    void anErrorKeepsThePagesRead()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 10);
        QVERIFY(read(partners));
        partners.readNext();
        QVERIFY(read(partners));
        QCOMPARE(partners.records().size(), 20);

        FakeOdooServer& server = erp.server();
        // From here on this route answers with an error object in an ordinary JSON reply. The
        // server belongs to the fixture, which outlives the requests, so the handler may hold a
        // reference to it.
        server.setRouteHandler(kSearchRead, [&server](const FakeHttpRequest&) {
            return FakeHttpReply::json(QJsonObject{{"jsonrpc", "2.0"}, {"id", "r261"},
                                                   {"error", server.errorObject(FakeFault::accessError("No access"))}});
        });
        // Keeps the status as a listener sees it during the signal, which differs from the one
        // left afterwards.
        QString atError;
        connect(&partners, &OdooService::oeError, [&] { atError = partners.status(); });
        partners.readNext();
        // The wait is for the service to become idle, because read() waits for a result and this
        // request ends in an error.
        QVERIFY(testsupport::waitIdle(partners));
        // The failed third page changes neither the two pages of 10 nor the total.
        QCOMPARE(partners.records().size(), 20);
        QCOMPARE(partners.length(), 25u);
        // For 8.0 the message stands alone; the older versions put the error's type and name above
        // it.
        const QString shown = version == "8.0" ? "No access" : "warning -- AccessError\n\nNo access";
        QCOMPARE(atError, shown);
        // The "Error:" prefix is added after oeError has been emitted, so listeners get the text
        // without it.
        QCOMPARE(partners.status(), "Error:" + shown);
    }

    // There is no row for 6.1, where the user's time zone and id are not added to the context and
    // the expected object would not fit.
    void aTextContextIsSentAsAnObject_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("7.0") << "7.0";
        QTest::newRow("8.0") << "8.0";
    }
    void aTextContextIsSentAsAnObject()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDataset partners;
        // The context is given as text in the server's notation, with single quotes and True, and
        // must be parsed before it can be merged.
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 5, 0, "", "",
                             QJsonValue("{'lang': 'fr_FR', 'active_test': True}"));
        QVERIFY(read(partners));
        const QJsonValue expected = json(R"({"lang":"fr_FR","active_test":true})");
        // Sent under the user's time zone and id (the language is the caller's).
        QJsonObject sent = userContextOf(erp);
        // Inserting replaces the user's language, which leaves four keys: lang fr_FR, the user's
        // tz and uid, and active_test.
        sent.insert("lang", "fr_FR");
        sent.insert("active_test", true);
        QCOMPARE(erp.lastParams(kSearchRead).value("context"), QJsonValue(sent));
        // context() gives back the caller's two keys as an object; the user's keys are added to
        // the request only.
        QCOMPARE(partners.context(), expected);
        partners.readNext();
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("context"), QJsonValue(sent));
        // A later read without a context keeps it.
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray());
        QVERIFY(read(partners));
        QCOMPARE(erp.lastParams(kSearchRead).value("context"), QJsonValue(sent));
    }

    // The context of each kind of read. 6.1 merges the session's context in
    // itself; 7.0 reads with the context sent alone and 8.0 puts a sent one
    // in the place of the session's, so there the user's language, time zone
    // and id go along, under the caller's own keys.
    void readsCarryTheUserContext_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("kind");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            // Three versions by four kinds of read make twelve rows.
            for (const char* kind : {"search_read", "get", "name_get", "action"})
                QTest::addRow("%s %s", v, kind) << QString::fromLatin1(v) << QString::fromLatin1(kind);
        }
    }
    void readsCarryTheUserContext()
    {
        QFETCH(QString, version);
        QFETCH(QString, kind);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        const QJsonObject userContext = userContextOf(erp);
        const bool v61 = version == "6.1";

        QJsonValue sent;
        // Undefined is what value() returns for a key that is not there, so on 6.1 the comparison
        // demands that no context is sent. This is not the same as the explicit null that a plain
        // search_read sends.
        QJsonValue expected = v61 ? QJsonValue(QJsonValue::Undefined) : QJsonValue(userContext);
        if (kind == "search_read") {
            // The caller's language wins over the user's.
            const QJsonObject caller{{"lang", "de_DE"}, {"active_test", false}};
            OdooDataset partners;
            partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 5, 0, "", "", caller);
            QVERIFY(read(partners));
            sent = erp.lastParams(kSearchRead).value("context");
            QJsonObject merged = userContext;
            merged.insert("lang", "de_DE");
            merged.insert("active_test", false);
            // On 6.1 the caller's two keys go out as they are; elsewhere they are laid over the
            // user's three, giving lang de_DE, tz, uid and active_test.
            expected = v61 ? QJsonValue(caller) : QJsonValue(merged);
        } else if (kind == "get") {
            OdooDatasetGet get;
            get.get("res.partner", QJsonArray{"name"}, 3);
            QVERIFY(read(get));
            QCOMPARE(get.resultObject().value("id"), QJsonValue(3));
            // 6.1 has a route of its own for reading by id; the later versions go through
            // search_read.
            sent = erp.lastParams(v61 ? "/web/dataset/get" : kSearchRead).value("context");
        } else if (kind == "name_get") {
            // The context is the method's second argument; 6.1 merges the
            // session's into the one at context_id.
            OdooDatasetNameGet names;
            names.name_get("res.partner", 3, 1);
            QVERIFY(read(names));
            const QJsonObject params = erp.lastParams("/web/dataset/call");
            // One id is still sent as a list of ids, in the first argument.
            QCOMPARE(params.value("args").toArray().at(0), QJsonValue(QJsonArray{3}));
            sent = params.value("args").toArray().at(1);
            // The second argument may not be missing here: the server needs an object in that
            // place to merge the session's context into.
            if (v61)
                expected = QJsonObject();
        } else {
            OdooActionLoad load;
            load.load(10);
            QVERIFY(read(load));
            QCOMPARE(jsonv::get(load.action(), "res_model"), QJsonValue("res.partner"));
            sent = erp.lastParams("/web/action/load").value("context");
        }
        QCOMPARE(sent, expected);
    }

    void theClassHandlerRunsBeforeCompletion()
    {
        ErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        WatchingDataset partners;
        QStringList order;
        // Copies the handler's notes at the moment of the signal. Had the class handler run later,
        // the list would hold "oeResult" and nothing after it.
        connect(&partners, &OdooService::oeResult, [&] { order << "oeResult" << partners.seen; });
        partners.search_read("res.partner", QJsonArray{"name"}, QJsonArray(), 3);
        QVERIFY(read(partners));
        QCOMPARE(order, (QStringList{"oeResult", "busy=1 records=3 length=25 bare=1 status="}));
    }

    // Needs no server, since the records are set by hand. A list is reduced to its first element:
    // the pair [3, name] gives 3 and [4,9] gives 4. The empty order_line has no first element and
    // is left out, while false is a value and stays. The record's id and the model then supply the
    // three active_ keys.
    void recordAsContext()
    {
        OdooDataset orders;
        orders.setModel("sale.order");
        orders.setRecords(json(R"([{"id":5,"partner_id":[3,"Agrolait"],"order_line":[],"tag_ids":[4,9],
                                    "name":"SO005","amount_total":12.5,"note":false}])").toArray());
        QCOMPARE(QJsonValue(orders.getRecordAsContext(0)),
                 json(R"({"id":5,"partner_id":3,"tag_ids":4,"name":"SO005","amount_total":12.5,"note":false,
                          "active_id":5,"active_ids":[5],"active_model":"sale.order"})"));
        // Only row 0 exists; a row past the end gives an empty object.
        QCOMPARE(orders.getRecordAsContext(1), QJsonObject());
    }

    void getReadsOneRecord_data() { testsupport::addVersionRows(); }
    void getReadsOneRecord()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooDatasetGet get;
        get.get("res.partner", QJsonArray{"name", "parent_id"}, 3);
        QCOMPARE(get.status(), QString("Loading data..."));
        QVERIFY(read(get));
        QCOMPARE(get.records().size(), 1);
        QCOMPARE(get.resultObject().value("name"), QJsonValue("Partner 03"));
        QCOMPARE(get.resultObject().value("parent_id"), json(R"([1,"Partner 01"])"));
        QCOMPARE(get.oeID(), 3u);
        QCOMPARE(get.status(), QString());

        QJsonObject expected{{"model", "res.partner"}, {"fields", QJsonArray{"name", "parent_id"}}};
        QString route = "/web/dataset/get";
        // By id the 6.1 route takes a list of ids, whereas the later versions express the same
        // read as a domain on id. Neither carries a limit, offset or sort.
        if (version == "6.1") {
            expected.insert("ids", QJsonArray{3});
        } else {
            route = kSearchRead;
            expected.insert("domain", json(R"([["id","=",3]])"));
        }
        if (version != "8.0")
            expected.insert("session_id", erp.session()->session_id());
        // The context is readsCarryTheUserContext's.
        QJsonObject params = erp.lastParams(route);
        params.remove("context");
        QCOMPARE(params, expected);
        QCOMPARE(erp.lastRequest(route).id, QJsonValue("r261"));

        // No such record: the last one stays.
        get.get("res.partner", QJsonArray{"name"}, 999);
        // An id that matches nothing is a successful read with an empty list, so oeResult still
        // comes.
        QVERIFY(read(get));
        // records() follows the latest reply and is empty, while resultObject() goes on holding
        // record 3. Callers who must know whether the record was found need to look at records().
        QCOMPARE(get.records().size(), 0);
        QCOMPARE(get.resultObject().value("name"), QJsonValue("Partner 03"));
    }

    void userInfoReadsTheSignedInUser_data() { testsupport::addVersionRows(); }
    void userInfoReadsTheSignedInUser()
    {
        QFETCH(QString, version);
        ErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooUserInfo user;
        // No id is passed: the service takes the user from the session, as the oeID check below
        // shows.
        user.getUserInfo();
        QVERIFY(read(user));
        QCOMPARE(user.model(), QString("res.users"));
        // An empty field list asks for no field in particular, and the reply still brings the name
        // and the company.
        QCOMPARE(user.fields(), QJsonArray());
        QCOMPARE(user.oeID(), 1u);
        QCOMPARE(user.resultObject().value("name"), QJsonValue("Administrator"));
        QCOMPARE(jsonv::m2oName(user.resultObject().value("company_id")), QString("Acme"));
    }
};

// The moc file included below holds the meta-object code for the Q_OBJECT class in this source,
// which no header declares; without it the program does not link.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
