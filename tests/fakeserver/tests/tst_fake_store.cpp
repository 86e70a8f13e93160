// The fake server's model store: domains, order and paging, x2many commands,
// grouped reads per version, names, defaults, fields_view_get and the data set loader.
#include "FakeTestClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using V = FakeOdooServer::Version;

// Exercises the fake server's store by calling it directly, without a client or network in
// between. Qt Test runs the private slots in the order they are declared, and a slot with a _data
// companion runs once per row of that table, fetching its columns by name. Tests build their own
// server, from the basic or versions fixture or from a data set written on the spot, so what one
// test writes does not reach the next. Tables hold domains, commands and expected values as JSON
// text, which keeps a row close to what a client would send; the slot parses it, calls the store
// and compares the result. Refusals by the store surface as a thrown FakeFault, while load
// failures come back as false with an error text.
class TstFakeStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeOdooServer> make(V v)
    {
        // Every call loads the fixture afresh, so a test may write, unlink or register methods on
        // the result without undoing it. Tests that compare versions simply call this once per
        // version and hold the servers side by side.
        auto s = std::make_unique<FakeOdooServer>(v);
        QString error;
        // QVERIFY cannot be used here: on failure it expands to a plain return, which does not
        // compile in a function that returns a value. qFatal ends the whole test program instead,
        // so a broken basic fixture shows up as one clear message rather than as a failure in each
        // test that uses it.
        if (!s->loadDataSet(fixtureDir(QStringLiteral("basic")), &error))
            qFatal("fixture: %s", qPrintable(error));
        return s;
    }

    // Accepts both shapes the store answers with: a list of plain ids, as a one2many or many2many
    // read gives, and a list of [id, name] pairs, as nameSearch gives. So [2, 1] yields 2, 1 and
    // [[1, "a"], [3, "b"]] yields 1, 3. The order is kept, and callers that don't care about it
    // sort the result themselves. A value that is not an array gives an empty list, since
    // toArray() then returns an empty one.
    static QList<int> ids(const QJsonValue& v)
    {
        QList<int> out;
        for (const QJsonValue& x : v.toArray())
            out << (x.isArray() ? x.toArray().at(0).toInt() : x.toInt());
        return out;
    }

private slots:
    void loader()
    {
        auto s = make(V::V70);
        // "@today-3" and "@file:" are resolved
        QCOMPARE(s->store().record("res.partner", 3).value("date").toString(),
                 QDate::currentDate().addDays(-3).toString("yyyy-MM-dd"));
        // The stored value is base64 text, so it is decoded before looking at its first bytes,
        // which are those of the PNG signature. The hex escape ends after 89 because P is not a
        // hex digit.
        QVERIFY(QByteArray::fromBase64(s->store().record("ir.attachment", 1).value("datas").toString().toLatin1()).startsWith("\x89PNG"));
        // one2many is computed from the children
        QCOMPARE(ids(s->store().read("sale.order", {1}, {"order_line"}).at(0).toObject().value("order_line")), (QList<int>{2, 1}));
        // ir.model lists the models
        QCOMPARE(s->store().search("ir.model", parseJson("[[\"model\",\"=\",\"sale.order\"]]").toArray()).size(), 1);

        // A failed load must both return false and fill the error text. The text is searched for
        // the name of the directory asked for, so a general message without it would not pass.
        FakeOdooServer bad(V::V70);
        QString error;
        QVERIFY(!bad.loadDataSet(fixtureDir("missing"), &error));
        QVERIFY(error.contains("missing"));
    }

    // One data set, loaded in each version: models, fields and modules.
    void versionedModels_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QStringList>("models");        // of the four version-dependent ones, those present
        QTest::addColumn<QStringList>("reportFields");  // sale.report
        QTest::addColumn<QString>("dateType");          // sale.report date
        QTest::addColumn<QStringList>("stateKeys");     // sale.report state selection
        QTest::addColumn<QString>("uomField");          // stock.inventory.line
        QTest::addColumn<QStringList>("modules");
        // The names that sale.report has in each of the three versions. The 6.1 and 7.0 rows add
        // year to it, while the 8.0 row uses it as it is, which is how the table says that 8.0
        // dropped that field.
        const QStringList common{"date", "name", "price_total", "state"};
        QTest::newRow("6.1") << V::V61 << QStringList{"report.stock.inventory"} << (common + QStringList{"year"})
                             << "date" << QStringList{"draft", "done"} << "product_uom"
                             << QStringList{"base", "web", "stock"};
        // Differs from the 6.1 row in two places: the state selection gains sent between draft and
        // done, and the module list gains sale. Both lists are compared in order, so the position
        // matters as well as the presence.
        QTest::newRow("7.0") << V::V70 << QStringList{"report.stock.inventory"} << (common + QStringList{"year"})
                             << "date" << QStringList{"draft", "sent", "done"} << "product_uom"
                             << QStringList{"base", "web", "sale", "stock"};
        // The version with the most changes: another stock model, no year, a datetime where the
        // others have a date, the unit field under its new name and a module list of its own. The
        // selection is back to two keys, so the sent of 7.0 must not leak into this version.
        QTest::newRow("8.0") << V::V80 << QStringList{"stock.history"} << common << "datetime"
                             << QStringList{"draft", "done"} << "product_uom_id"
                             << QStringList{"base", "sale", "stock", "stock_account"};
    }

    void versionedModels()
    {
        QFETCH(V, version);
        QFETCH(QStringList, models);
        QFETCH(QStringList, reportFields);
        FakeOdooServer s(version);
        QString error;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &error), qPrintable(error));
        // Collects the models found in the same fixed order as the table's column, which lets the
        // lists be compared directly. A model of another version that was loaded by mistake shows
        // up as an extra entry.
        QStringList present;
        for (const QString& m : {QStringLiteral("report.stock.inventory"), QStringLiteral("stock.history")})
            if (s.store().hasModel(m))
                present << m;
        QCOMPARE(present, models);
        for (const QString& m : {QStringLiteral("report.stock.inventory"), QStringLiteral("stock.history")}) {
            // The ir.model listing has to agree with hasModel: one row for a model this version
            // has, none for the other. A model left out of the store but still listed would pass
            // the check above and fail here.
            const int listed = s.store().searchCount("ir.model", QJsonArray{QJsonArray{"model", "=", m}});
            QCOMPARE(listed, models.contains(m) ? 1 : 0);
        }

        const QJsonObject fields = s.store().fieldsGet("sale.report");
        QStringList names = fields.keys();
        // The next five names are ones the table does not list, because their presence in
        // fields_get depends on the version and not on the fixture: 8.0 adds such fields and 7.0
        // does not. removeAll does nothing when a name is absent, so the same lines serve the
        // three versions.
        names.removeAll("id");
        names.removeAll("create_date");
        names.removeAll("write_date");
        names.removeAll("display_name");
        names.removeAll("__last_update");
        // QFETCH made a local copy of the column, so sorting it leaves the table alone. Both sides
        // are sorted because the test is about which fields exist, not about their order; year is
        // appended last in the table but need not come last in the comparison.
        reportFields.sort();
        names.sort();
        QCOMPARE(names, reportFields);
        QTEST(fields.value("date").toObject().value("type").toString(), "dateType");
        // Each selection option is a [key, label] pair and only the key is compared. The keys are
        // not sorted, so the order of the options is part of what is checked.
        QStringList keys;
        for (const QJsonValue& option : fields.value("state").toObject().value("selection").toArray())
            keys << option.toArray().at(0).toString();
        QTEST(keys, "stateKeys");

        const QJsonObject lineFields = s.store().fieldsGet("stock.inventory.line");
        QFETCH(QString, uomField);
        // The renamed field must keep its definition, not just exist: the relation and the
        // required flag are looked up under the name this version uses. A rename that created an
        // empty field would fail on both.
        QCOMPARE(lineFields.value(uomField).toObject().value("relation").toString(), QString("product.uom"));
        QVERIFY(lineFields.value(uomField).toObject().value("required").toBool());
        // The two booleans add up to 1 only when exactly one of the names is there. A sum of 2
        // means the rename left the old field behind, 0 that it lost both.
        QCOMPARE(lineFields.contains("product_uom_id") + lineFields.contains("product_uom"), 1);
        QTEST(s.modules(), "modules");
    }

    // Stored values per version: dates typed as the version types the field,
    // renamed and dropped values, version-only records and record values.
    void versionedRecords_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        // Holds the JSON text of one value, so the quotes inside a row are significant: a quoted
        // date is compared as a string, while 1 or 24.0 is compared as a number.
        QTest::addColumn<QString>("expected"); // JSON; "@today-N ..." as in the data set; "absent"
        // Record 1 is seen here and in the 8.0 row with 23:30:00: the data set gives it a time, a
        // date field keeps the day alone and a datetime field keeps both. The loader therefore has
        // to know the version's field type before it stores the value.
        QTest::newRow("6.1 date written with a time") << V::V61 << "sale.report" << 1 << "date" << "\"@today-3\"";
        QTest::newRow("7.0 date written with a time") << V::V70 << "sale.report" << 2 << "date" << "\"2026-12-28\"";
        QTest::newRow("8.0 datetime keeps the time") << V::V80 << "sale.report" << 1 << "date" << "\"@today-3 23:30:00\"";
        QTest::newRow("8.0 datetime as written") << V::V80 << "sale.report" << 2 << "date" << "\"2026-12-28 01:15:00\"";
        // The reverse conversion: a day written without a time is completed with 00:00:00 in a
        // datetime field, so later comparisons and groupings find one format in the column.
        QTest::newRow("8.0 plain date gets midnight") << V::V80 << "sale.report" << 3 << "date" << "\"2026-11-02 00:00:00\"";
        QTest::newRow("8.0 version-only record") << V::V80 << "sale.report" << 4 << "date" << "\"@today 22:05:30\"";
        QTest::newRow("7.0 lacks the 8.0 record") << V::V70 << "sale.report" << 4 << "name" << "absent";
        QTest::newRow("7.0 keeps year") << V::V70 << "sale.report" << 1 << "year" << "\"2026\"";
        QTest::newRow("8.0 drops year's value") << V::V80 << "sale.report" << 1 << "year" << "absent";
        // Record 2 has sent as a 7.0-only value on top of the common draft. The two rows that
        // follow check that 6.1 and 8.0 still get the common value, so an override for one version
        // must not alter the shared record.
        QTest::newRow("7.0 record value") << V::V70 << "sale.report" << 2 << "state" << "\"sent\"";
        QTest::newRow("6.1 common value") << V::V61 << "sale.report" << 2 << "state" << "\"draft\"";
        QTest::newRow("8.0 common value") << V::V80 << "sale.report" << 2 << "state" << "\"draft\"";
        // This row and the next go together: the value has to arrive under the new name and be
        // gone from the old one. A copy instead of a move would pass the first and fail the
        // second.
        QTest::newRow("8.0 renamed value moves") << V::V80 << "stock.inventory.line" << 1 << "product_uom_id" << "1";
        QTest::newRow("8.0 old name is gone") << V::V80 << "stock.inventory.line" << 1 << "product_uom" << "absent";
        QTest::newRow("8.0 record value in the new name") << V::V80 << "stock.inventory.line" << 2 << "product_uom_id" << "1";
        QTest::newRow("8.0 record value on a kept field") << V::V80 << "stock.inventory.line" << 2 << "product_qty" << "24.0";
        QTest::newRow("7.0 old name kept") << V::V70 << "stock.inventory.line" << 2 << "product_uom" << "2";
        QTest::newRow("6.1 version-only record") << V::V61 << "stock.inventory.line" << 3 << "product_qty" << "9.0";
        QTest::newRow("7.0 lacks the 6.1 record") << V::V70 << "stock.inventory.line" << 3 << "product_qty" << "absent";
        QTest::newRow("8.0 model-only record date") << V::V80 << "stock.history" << 1 << "date" << "\"@today-1 00:00:00\"";
        QTest::newRow("6.1 datetime written with seconds") << V::V61 << "report.stock.inventory" << 1 << "date" << "\"@today-1 06:00:00\"";
    }

    void versionedRecords()
    {
        QFETCH(V, version);
        QFETCH(QString, model);
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        FakeOdooServer s(version);
        QString error;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &error), qPrintable(error));
        // A record that this version lacks must come back as an object without the asked field,
        // just like a record that lost the field. That is why absent can describe both cases, for
        // instance sale.report 4 in 7.0 and the year of sale.report 1 in 8.0.
        const QJsonObject rec = s.store().record(model, id);
        if (expected == "absent") {
            QVERIFY2(!rec.contains(field), qPrintable(QJsonDocument(rec).toJson(QJsonDocument::Compact)));
            return;
        }
        // "@today-N" in the expectation stands for the store's day, as in the data set
        static const QRegularExpression day("@today(?:-(\\d+))?");
        // In a text such as "@today-3 23:30:00" the pattern matches only @today-3, so the quotes
        // and the time around it survive the replacement. For a bare @today the group captures
        // nothing, toInt() of the empty text gives 0 and the day stays today's.
        const auto m = day.match(expected);
        if (m.hasMatch())
            expected.replace(m.capturedStart(), m.capturedLength(),
                             s.store().today().addDays(-m.captured(1).toInt()).toString("yyyy-MM-dd"));
        // The expected text is put in brackets because a value such as 1 or a quoted date is read
        // here as the single element of an array document. Comparing QJsonValues checks the type
        // too, so a unit id stored as "1" would not equal 1.
        QCOMPARE(rec.value(field), QJsonDocument::fromJson(("[" + expected + "]").toUtf8()).array().at(0));
    }

    // Defaults follow the same renames, merges and date typing; a read serves
    // the renamed many2one under its new name.
    void versionedDefaults()
    {
        // Takes one version from before the rename and one from after it. The data set is the same
        // for both, so each difference in the expectations comes from the version handling in the
        // loader.
        for (V version : {V::V61, V::V80}) {
            FakeOdooServer s(version);
            QString error;
            QVERIFY2(s.loadDataSet(fixtureDir("versions"), &error), qPrintable(error));
            const QString day = s.store().today().toString("yyyy-MM-dd");
            const QJsonObject report = s.store().defaultGet("sale.report", {"date", "state"});
            // One default serves both types: 8.0 keeps its 09:15:00, while 6.1, where the field is
            // a date, keeps the day only. The day comes from the store's own today(), the same
            // clock that resolved the data set.
            QCOMPARE(report.value("date").toString(), version == V::V80 ? day + " 09:15:00" : day);
            QCOMPARE(report.value("state").toString(), QString("draft"));
            // Asks for the unit under both names at once. A name the version lacks has to be left
            // out of the answer rather than raise a fault or appear with an empty value.
            const QJsonObject line = s.store().defaultGet("stock.inventory.line", {"product_uom", "product_uom_id", "product_qty"});
            if (version == V::V80) {
                // The whole object is compared, so a leftover product_uom would fail the test. The
                // 0.0 quantity is a default that 8.0 alone has, as the 6.1 branch expects no
                // product_qty key.
                QCOMPARE(line, (QJsonObject{{"product_uom_id", 1}, {"product_qty", 0.0}}));
                QCOMPARE(s.store().model("stock.inventory.line")->onchange80, QStringList{"product_qty"});
                // The store keeps a plain id for a many2one, and read turns it into an [id, name]
                // pair. This shows that the renamed field is still treated as a many2one and not
                // as a bare number.
                const QJsonObject read = s.store().read("stock.inventory.line", {2}, {"product_uom_id"}).at(0).toObject();
                QCOMPARE(read.value("product_uom_id"), (QJsonValue(QJsonArray{1, "Unit(s)"})));
            } else {
                QCOMPARE(line, (QJsonObject{{"product_uom", 1}}));
                QVERIFY(s.store().model("stock.inventory.line")->onchange80.isEmpty());
            }
        }
    }

    // Mistakes in a by_version section stop the load with the file and the cause.
    void versionedLoadErrors_data()
    {
        QTest::addColumn<QString>("byVersion");
        QTest::addColumn<QString>("message");
        // The server under test runs as 8.0, so the 9.0 section would not apply to it anyway. It
        // still has to be refused, which means the version keys are checked whether or not they
        // match the running server.
        QTest::newRow("unknown version") << R"({"9.0": {}})" << "unknown version 9.0";
        QTest::newRow("drop of no field") << R"({"8.0": {"drop_fields": ["nope"]}})" << "drop of nope";
        QTest::newRow("rename of no field") << R"({"8.0": {"rename_fields": {"nope": "new"}}})" << "rename of nope";
        // The generated model has a single record with id 1, so values for id 7 have nothing to
        // attach to. The load must say so instead of creating a record or dropping the values.
        QTest::newRow("record values of no record") << R"({"8.0": {"record_values": {"7": {"name": "x"}}}})" << "id 7";
        QTest::newRow("added field without a type") << R"({"8.0": {"fields": {"extra": {"string": "Extra"}}}})" << "field extra has no type";
    }

    void versionedLoadErrors()
    {
        QFETCH(QString, byVersion);
        QFETCH(QString, message);
        // The data set is written to a temporary directory that is removed when this object goes
        // out of scope, so dir must live until the load at the end of the test has run. Each row
        // gets a new directory.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir("models"));
        QFile db(dir.filePath("database.json"));
        QVERIFY(db.open(QIODevice::WriteOnly));
        // The smallest database description the test supplies: a name, a module and no users. With
        // this part sound, the error can be traced to the model file.
        db.write(R"({"name": "bad", "modules": ["base"], "users": []})");
        // Closing writes out what QFile still buffers. The loader opens the files on its own, so
        // without this it could read an empty or partial file and fail for a reason other than the
        // one the row is about.
        db.close();
        QFile model(dir.filePath("models/x.thing.json"));
        QVERIFY(model.open(QIODevice::WriteOnly));
        // The row's text takes the place of %1 as it stands, so it has to be a complete JSON
        // object. The rest of the model is valid: one char field called name and one record that
        // uses it.
        model.write(QStringLiteral(R"({"model": "x.thing", "fields": {"name": {"type": "char"}},
                                       "records": [{"id": 1, "name": "one"}], "by_version": %1})")
                        .arg(byVersion).toUtf8());
        model.close();
        FakeOdooServer s(V::V80);
        QString error;
        QVERIFY(!s.loadDataSet(dir.path(), &error));
        // Both parts are required: the path relative to the data set, so that the faulty file can
        // be found, and the cause from the table. The full error is printed when either is
        // missing.
        QVERIFY2(error.contains("models/x.thing.json") && error.contains(message), qPrintable(error));
    }

    // Names a model lacks, per version: domains and group-bys fail, reads drop
    // them, 8.0 creates and writes leave them out with a warning in its log
    // while 6.1/7.0 fail with a KeyError and change nothing.
    void unknownNames_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("call");    // JSON: domain/fields/groupby/ids/values
        QTest::addColumn<QString>("error");   // qualified Python class, empty: no error
        QTest::addColumn<QString>("message"); // part of the error message, or of the log line
        const QString report = "sale.report";
        const QString line = "stock.inventory.line";
        // 6.1 quotes the whole domain in Python notation, while 7.0 and 8.0 quote only the leaf
        // along with the table it is applied to. The rows keep enough of the text to tell these
        // wordings apart.
        QTest::newRow("6.1 domain") << V::V61 << "search" << report << R"({"domain": [["nope","=",1]]})"
                                    << "exceptions.ValueError" << "Invalid field 'nope' in domain expression [['nope', '=', 1]]";
        QTest::newRow("7.0 domain") << V::V70 << "search" << report << R"({"domain": [["nope","=",1]]})"
                                    << "exceptions.ValueError" << "Invalid field 'nope' in leaf \"<osv.ExtendedLeaf: ('nope', '=', 1) on sale_report (ctx: )>\"";
        QTest::newRow("8.0 domain on the dropped year") << V::V80 << "search" << report << R"({"domain": [["year","=","2026"]]})"
                                                        << "exceptions.ValueError" << "Invalid field 'year' in leaf";
        QTest::newRow("7.0 domain on year") << V::V70 << "search" << report << R"({"domain": [["year","=","2026"]]})" << "" << "";
        // x.empty is a model the test adds without records. Checking names only while matching
        // records would find nothing to check here, so the domain has to be validated before the
        // search looks at data.
        QTest::newRow("8.0 domain, model without records") << V::V80 << "search" << "x.empty" << R"({"domain": [["nope","=",1]]})"
                                                           << "exceptions.ValueError" << "on x_empty";
        // For record 1 the first operand is already true, so an evaluation that stops early would
        // not get to year. The fault must come regardless of the data and of the place of the
        // leaf.
        QTest::newRow("8.0 domain behind an or") << V::V80 << "search" << report << R"({"domain": ["|",["id","=",1],["year","=","2026"]]})"
                                                 << "exceptions.ValueError" << "'year'";
        // The first step of the path is valid and the second is not, so the message has to name
        // the table the path has led to, product_uom, and not the one the search started from.
        QTest::newRow("7.0 dotted path") << V::V70 << "search" << line << R"({"domain": [["product_uom.nope","=","x"]]})"
                                         << "exceptions.ValueError" << "on product_uom";
        QTest::newRow("8.0 renamed field's old name") << V::V80 << "search" << line << R"({"domain": [["product_uom","=",1]]})"
                                                      << "exceptions.ValueError" << "'product_uom'";
        // create_date is not among the fields the fixture declares for this model, yet it may be
        // used in a domain. An empty error and an empty message together mean that the call
        // succeeds and logs nothing.
        QTest::newRow("6.1 magic column") << V::V61 << "search" << report << R"({"domain": [["create_date",">=","2000-01-01"]]})" << "" << "";
        QTest::newRow("7.0 group by an unknown field") << V::V70 << "read_group" << report
                                                       << R"({"fields": ["nope","price_total"], "groupby": ["nope"]})"
                                                       << "exceptions.AssertionError" << "regular database-persisted";
        QTest::newRow("8.0 group by year") << V::V80 << "read_group" << report
                                           << R"({"fields": ["year","price_total"], "groupby": ["year"]})"
                                           << "exceptions.KeyError" << "'year'";
        QTest::newRow("7.0 unknown name in fields") << V::V70 << "read_group" << report
                                                    << R"({"fields": ["date","price_total","nope"], "groupby": ["date"]})"
                                                    << "exceptions.KeyError" << "'nope'";
        QTest::newRow("6.1 unknown name in fields") << V::V61 << "read_group" << report
                                                    << R"({"fields": ["state","nope"], "groupby": "state"})"
                                                    << "exceptions.KeyError" << "'nope'";
        // Two names the model lacks are given as fields, and 8.0 accepts them without a fault and
        // without a log line. The same kind of name in groupby does raise a KeyError, as the row
        // for grouping by year shows.
        QTest::newRow("8.0 unknown names in fields") << V::V80 << "read_group" << report
                                                     << R"({"fields": ["date","year","month","price_total"], "groupby": ["date:year"]})" << "" << "";
        // 7.0 gives the colon no meaning, so date:year is looked up as a field name of its own. It
        // is not in the list of fields, which is what the assertion complains about.
        QTest::newRow("7.0 has no intervals") << V::V70 << "read_group" << report
                                              << R"({"fields": ["date","price_total"], "groupby": ["date:year"]})"
                                              << "exceptions.AssertionError" << "must appear in the list of fields";
        QTest::newRow("8.0 unknown interval") << V::V80 << "read_group" << report
                                              << R"({"fields": ["date","price_total"], "groupby": ["date:decade"]})"
                                              << "exceptions.KeyError" << "'decade'";
        // Two records are read, yet one line is expected. The warning belongs to the call, so it
        // has to be logged before or outside the loop over the records.
        QTest::newRow("8.0 read logs") << V::V80 << "read" << report << R"({"ids": [1, 2], "fields": ["name","year"]})"
                                       << "" << "WARNING sale.report.read() with unknown field 'year'";
        QTest::newRow("6.1 read drops silently") << V::V61 << "read" << report << R"({"ids": [1], "fields": ["name","nope"]})" << "" << "";
        // The three known values satisfy the required fields, so the create goes through and only
        // the unknown names are reported. They are listed alphabetically: extra comes before
        // product_uom although the call gives them the other way round.
        QTest::newRow("8.0 create leaves out") << V::V80 << "create" << line
                                               << R"({"values": {"product_qty": 1, "product_uom_id": 1, "location_id": 1, "product_uom": 2, "extra": 1}})"
                                               << "" << "WARNING stock.inventory.line.create() with unknown fields: extra, product_uom";
        QTest::newRow("7.0 create fails") << V::V70 << "create" << line
                                          << R"({"values": {"product_qty": 1, "product_uom": 1, "location_id": 1, "product_uom_id": 1}})"
                                          << "exceptions.KeyError" << "'product_uom_id'";
        QTest::newRow("8.0 write leaves out") << V::V80 << "write" << line << R"({"ids": [1], "values": {"product_qty": 7, "product_uom": 2}})"
                                              << "" << "WARNING stock.inventory.line.write() with unknown fields: product_uom";
        // product_qty is valid and comes with an unknown name. The write has to fail as a whole,
        // so the names must be checked before the first value is stored; the comparison with the
        // record read beforehand would reveal a quantity of 7.
        QTest::newRow("6.1 write fails") << V::V61 << "write" << line << R"({"ids": [1], "values": {"product_qty": 7, "product_uom_id": 2}})"
                                         << "exceptions.KeyError" << "'product_uom_id'";
    }

    void unknownNames()
    {
        QFETCH(V, version);
        QFETCH(QString, method);
        QFETCH(QString, model);
        QFETCH(QString, call);
        QFETCH(QString, error);
        QFETCH(QString, message);
        FakeOdooServer s(version);
        QString loadError;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &loadError), qPrintable(loadError));
        FakeModelStore& st = s.store();
        // addModel returns the stored model itself, so inserting into its fields changes the store
        // directly. One field is enough to make the model known to a search while it has no
        // records.
        st.addModel("x.empty").fields.insert("name", QJsonObject{{"type", "char"}});
        // One JSON object carries the arguments of whichever method the row calls. Keys a row
        // leaves out read as empty arrays or objects, so the parsing below needs no case for each
        // method.
        const QJsonObject c = QJsonDocument::fromJson(call.toUtf8()).object();
        QStringList fields;
        for (const QJsonValue& f : c.value("fields").toArray())
            fields << f.toString();
        const QList<int> ids = [&] { QList<int> l; for (const QJsonValue& v : c.value("ids").toArray()) l << v.toInt(); return l; }();
        const QList<int> before = st.allIds(model);
        // Kept to prove that a failing call changed nothing. The failing write targets record 1,
        // and only the first record is compared, so a new failing write row must aim at the first
        // id for this check to mean anything.
        const QJsonObject firstBefore = before.isEmpty() ? QJsonObject() : st.record(model, before.first());

        // Stays empty when nothing is thrown, and an empty error column means that no fault is
        // expected. One comparison after the try block therefore covers both a missing fault and
        // an unexpected one.
        QString raised;
        QString text;
        QJsonValue result;
        try {
            if (method == "search")
                result = QJsonValue(int(st.search(model, c.value("domain").toArray()).size()));
            else if (method == "read_group")
                result = st.readGroup(model, {}, fields, c.value("groupby"));
            else if (method == "read")
                result = st.read(model, ids, fields);
            else if (method == "create")
                result = st.create(model, c.value("values").toObject());
            else if (method == "write")
                st.write(model, ids, c.value("values").toObject());
        } catch (const FakeFault& f) {
            raised = f.qualifiedName();
            text = f.message;
        }
        QCOMPARE(raised, error);
        if (!error.isEmpty()) {
            QVERIFY2(text.contains(message), qPrintable(text));
            // nothing was written
            QCOMPARE(st.allIds(model), before);
            if (!before.isEmpty())
                QCOMPARE(st.record(model, before.first()), firstBefore);
            // A call that fails must not leave a warning either: a name is reported by the fault
            // or by the log, not by both.
            QVERIFY(st.serverLog().isEmpty());
            return;
        }
        const QStringList log = st.serverLog();
        if (message.isEmpty()) {
            QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
        } else {
            QCOMPARE(log, QStringList{message}); // one line per call, not per record
        }
        // fieldsGet acts as the reference for which names the version has, so the checks below
        // hold for any row without listing known and unknown names again in the table.
        const QJsonObject known = st.fieldsGet(model);
        if (method == "read") {
            QCOMPARE(result.toArray().size(), ids.size());
            // An asked name must be in a row exactly when the model has it. This catches an
            // unknown name served with an empty value as well as a known one dropped along with
            // it.
            for (const QJsonValue& row : result.toArray())
                for (const QString& f : fields)
                    QCOMPARE(row.toObject().contains(f), known.contains(f));
        }
        if (method == "create" || method == "write") {
            // A create returns the new id, while a write reports nothing, so the id has to come
            // from the call itself. Only the first of the written ids is looked at.
            const int id = method == "create" ? result.toInt() : ids.first();
            const QJsonObject rec = st.record(model, id);
            const QJsonObject values = c.value("values").toObject();
            for (auto it = values.begin(); it != values.end(); ++it) {
                // Checks both directions: the known values are stored and the unknown ones are not
                // added to the record. The values are compared as doubles, which works because
                // these rows use numbers only, with a many2one stored as its id.
                QCOMPARE(rec.contains(it.key()), known.contains(it.key()));
                if (known.contains(it.key()))
                    QCOMPARE(rec.value(it.key()).toDouble(), it.value().toDouble());
            }
        }
    }

    // A required field left empty by a create or cleared by a write: the NOT
    // NULL violation as each server's IntegrityError handler words it, in
    // each version's error shape. The column name read as a table names a
    // model when one has that name.
    void requiredMissing_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<int>("writeId"); // 0: a create
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("reference");
        // Leaves out the location and the unit. The unit has a default, as versionedDefaults shows
        // for 6.1 and 8.0, so location_id is the column the violation is reported for.
        const QString noLocation = R"({"product_qty": 1})";
        QTest::newRow("6.1") << V::V61 << 0 << noLocation << "[object with reference: location_id - location.id]";
        QTest::newRow("7.0") << V::V70 << 0 << noLocation << "[object with reference: location_id - location.id]";
        QTest::newRow("8.0") << V::V80 << 0 << noLocation << "[object with reference: location_id - location.id]";
        // The reference is derived from the column by turning underscores into dots. product_uom
        // becomes product.uom, which is a model, so its description is shown. location_id becomes
        // location.id, which is no model, so the column name itself is repeated.
        QTest::newRow("7.0 column named like a model") << V::V70 << 0 << R"({"location_id": 1, "product_uom": false})"
                                                       << "[object with reference: Product Unit of Measure - product.uom]";
        // With the rename the column turns into product.uom.id, which names no model although it
        // starts with one. The message therefore falls back to the column name, unlike the 7.0 row
        // for the same field.
        QTest::newRow("8.0 renamed column") << V::V80 << 0 << R"({"location_id": 1, "product_uom_id": false})"
                                            << "[object with reference: product_uom_id - product.uom.id]";
        QTest::newRow("7.0 write clears it") << V::V70 << 1 << R"({"product_qty": 3, "location_id": false})"
                                             << "[object with reference: location_id - location.id]";
        // A JSON null has to count as clearing the field just as false does in the row before. The
        // valid quantity of 3 that comes with it must not be stored.
        QTest::newRow("8.0 write of null") << V::V80 << 2 << R"({"product_qty": 3, "product_uom_id": null})"
                                           << "[object with reference: product_uom_id - product.uom.id]";
    }

    void requiredMissing()
    {
        QFETCH(V, version);
        QFETCH(int, writeId);
        QFETCH(QString, values);
        QFETCH(QString, reference);
        FakeOdooServer s(version);
        QString loadError;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &loadError), qPrintable(loadError));
        const QList<int> before = s.store().allIds("stock.inventory.line");
        // For a write this is the state the record must still have afterwards. For a create
        // writeId is 0, and it is the comparison of the id lists that shows no record was added.
        const QJsonObject stored = s.store().record("stock.inventory.line", writeId);
        // Copied out of the handler because the caught reference is gone once the catch block
        // ends, and the fault is still needed to build the error object.
        FakeFault fault;
        bool raised = false;
        try {
            const QJsonObject vals = QJsonDocument::fromJson(values.toUtf8()).object();
            if (writeId)
                s.store().write("stock.inventory.line", {writeId}, vals);
            else
                s.store().create("stock.inventory.line", vals);
        } catch (const FakeFault& f) {
            fault = f;
            raised = true;
        }
        QVERIFY(raised);
        QCOMPARE(s.store().allIds("stock.inventory.line"), before);
        QCOMPARE(s.store().record("stock.inventory.line", writeId), stored); // the other values are not written either
        const QString text = "The operation cannot be completed, probably due to the following:\n"
                             "- deletion: you may be trying to delete a record while other records still reference it\n"
                             "- creation/update: a mandatory field is not correctly set\n\n" + reference;
        // Goes through the server rather than the store, since the shape of an error depends on
        // the version: the same fault is rendered in two ways, and both must carry the same title
        // and text.
        const QJsonObject data = s.errorObject(fault).value("data").toObject();
        if (version == V::V80) {
            QCOMPARE(data.value("name").toString(), QString("openerp.exceptions.except_orm"));
            QCOMPARE(data.value("arguments").toArray(), (QJsonArray{"Integrity Error", text}));
        } else {
            // The older shape packs the kind, the title and the text into a single string, with a
            // blank line between title and text. 8.0 passes the title and the text as separate
            // arguments instead.
            QCOMPARE(data.value("fault_code").toString(), "warning -- Integrity Error\n\n" + text);
        }
    }

    // A date text against a datetime column is midnight UTC of that day; a
    // datetime text against a date column is its day (PostgreSQL's casts).
    void dateLiterals_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QList<int>>("expected");
        // sale.report 2: 2026-12-28 01:15 (8.0) / 2026-12-28 (7.0); 3: 2026-11-02 (00:00)
        const QString only = R"(["id","in",[2,3]])";
        // The domains are limited to records 2 and 3 because 1 and 4 are dated relative to today
        // and could drift into a range. Each row opens the list and closes it after the shared
        // leaf, so the two leaves are joined by the implicit and.
        QTest::newRow("8.0 = day matches midnight only") << V::V80 << R"([["date","=","2026-11-02"],)" + only + "]" << QList<int>{3};
        QTest::newRow("8.0 = day misses later times") << V::V80 << R"([["date","=","2026-12-28"],)" + only + "]" << QList<int>{};
        // The day stands for 2026-12-28 00:00:00, and record 2 is at 01:15, so it falls outside
        // although it is on that day. The next row gets it back by asking for less than the
        // following day.
        QTest::newRow("8.0 <= day loses that day") << V::V80 << R"([["date","<=","2026-12-28"],)" + only + "]" << QList<int>{3};
        QTest::newRow("8.0 < next day keeps it") << V::V80 << R"([["date","<","2026-12-29"],)" + only + "]" << QList<int>{2, 3};
        QTest::newRow("8.0 >= day") << V::V80 << R"([["date",">=","2026-12-28"],)" + only + "]" << QList<int>{2};
        QTest::newRow("8.0 in days") << V::V80 << R"([["date","in",["2026-11-02","2026-12-28"]],)" + only + "]" << QList<int>{3};
        QTest::newRow("8.0 datetime bound") << V::V80 << R"([["date",">=","2026-12-28 01:15:00"],)" + only + "]" << QList<int>{2};
        // Here the column is a date, so the literal loses its 23:59:59 and equals the stored day.
        // Comparing the raw texts would find no match.
        QTest::newRow("7.0 = datetime on a date") << V::V70 << R"([["date","=","2026-12-28 23:59:59"],)" + only + "]" << QList<int>{2};
        QTest::newRow("7.0 <= day on a date") << V::V70 << R"([["date","<=","2026-12-28"],)" + only + "]" << QList<int>{2, 3};
    }

    void dateLiterals()
    {
        QFETCH(V, version);
        QFETCH(QString, domain);
        FakeOdooServer s(version);
        QString loadError;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &loadError), qPrintable(loadError));
        // The order of the result is not the subject here, so it is sorted before the comparison
        // and the table lists ascending ids.
        QList<int> found = s.store().search("sale.report", QJsonDocument::fromJson(domain.toUtf8()).array());
        std::sort(found.begin(), found.end());
        QTEST(found, "expected");
    }

    // Date groups: 8.0 intervals in the context's time zone (ranges back in
    // UTC) and babel labels; 6.1/7.0 months of the stored UTC value.
    void readGroupDates_data()
    {
        QTest::addColumn<V>("version");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("groupby");
        QTest::addColumn<QString>("context");
        // [[label, count, sum, domain start, domain end, rows the group's __domain finds], ...]
        QTest::addColumn<QString>("expected");
        // three rows at 2026-12-31 10:30 (1), 2026-12-31 11:30 (10), 2027-01-01 00:15 UTC (100):
        // in Auckland (+13) 23:30 on the 31st, 00:30 and 13:15 on the 1st
        const QString rep = "sale.report";
        // At 13 hours ahead, 10:30 UTC is 23:30 on 31 December and stays in 2026, while 11:30 UTC
        // is already 00:30 on 1 January. The sums are thus 1 and 10 + 100. The year's bounds are
        // local midnights in UTC, hence 11:00 on 31 December of the year before.
        QTest::newRow("8.0 year, Auckland") << V::V80 << rep << "date:year" << R"({"tz": "Pacific/Auckland"})"
            << R"([["2026", 1, 1, "2025-12-31 11:00:00", "2026-12-31 11:00:00", 1],
                  ["2027", 2, 110, "2026-12-31 11:00:00", "2027-12-31 11:00:00", 2]])";
        QTest::newRow("8.0 year, no tz") << V::V80 << rep << "date:year" << "{}"
            << R"([["2026", 2, 11, "2026-01-01 00:00:00", "2027-01-01 00:00:00", 2],
                  ["2027", 1, 100, "2027-01-01 00:00:00", "2028-01-01 00:00:00", 1]])";
        // A time zone name that cannot be resolved must not raise a fault. The expectations equal
        // those of the row without a time zone, so the grouping falls back to UTC.
        QTest::newRow("8.0 year, tz pytz does not know") << V::V80 << rep << "date:year" << R"({"tz": "Mars/Olympus"})"
            << R"([["2026", 2, 11, "2026-01-01 00:00:00", "2027-01-01 00:00:00", 2],
                  ["2027", 1, 100, "2027-01-01 00:00:00", "2028-01-01 00:00:00", 1]])";
        QTest::newRow("8.0 month, Auckland") << V::V80 << rep << "date:month" << R"({"tz": "Pacific/Auckland"})"
            << R"([["December 2026", 1, 1, "2026-11-30 11:00:00", "2026-12-31 11:00:00", 1],
                  ["January 2027", 2, 110, "2026-12-31 11:00:00", "2027-01-31 11:00:00", 2]])";
        QTest::newRow("8.0 plain groupby is month") << V::V80 << rep << "date" << R"({"tz": "UTC"})"
            << R"([["December 2026", 2, 11, "2026-12-01 00:00:00", "2027-01-01 00:00:00", 2],
                  ["January 2027", 1, 100, "2027-01-01 00:00:00", "2027-02-01 00:00:00", 1]])";
        // In winter Brussels is one hour ahead, so the first two rows stay on 31 December and the
        // third is at 01:15 on 1 January. A local day runs from 23:00 UTC to 23:00 UTC.
        QTest::newRow("8.0 day, Brussels") << V::V80 << rep << "date:day" << R"({"tz": "Europe/Brussels"})"
            << R"([["31 Dec 2026", 2, 11, "2026-12-30 23:00:00", "2026-12-31 23:00:00", 2],
                  ["01 Jan 2027", 1, 100, "2026-12-31 23:00:00", "2027-01-01 23:00:00", 1]])";
        // babel's week-year: 2027-01-01 is a Friday, before the first German week of 2027
        QTest::newRow("8.0 year label in German") << V::V80 << rep << "date:year" << R"({"tz": "Pacific/Auckland", "lang": "de_DE"})"
            << R"([["2026", 1, 1, "2025-12-31 11:00:00", "2026-12-31 11:00:00", 1],
                  ["2026", 2, 110, "2026-12-31 11:00:00", "2027-12-31 11:00:00", 2]])";
        // The second label says 2026 while its range covers January 2027. Only the label follows
        // the week-year of the language; the range and the grouping keep to the calendar, so two
        // groups may have labels that look out of step with their bounds.
        QTest::newRow("8.0 month label in German") << V::V80 << rep << "date:month" << R"({"lang": "de_DE"})"
            << R"([["Dezember 2026", 2, 11, "2026-12-01 00:00:00", "2027-01-01 00:00:00", 2],
                  ["Januar 2026", 1, 100, "2027-01-01 00:00:00", "2027-02-01 00:00:00", 1]])";
        // the month's own range ends with a date, which loses the last day's rows
        QTest::newRow("7.0 months of the UTC value") << V::V70 << "report.stock.inventory" << "date" << R"({"tz": "Pacific/Auckland"})"
            << R"([["December 2026", 2, 11, "2026-12-01", "2026-12-31", 0],
                  ["January 2027", 1, 100, "2027-01-01", "2027-01-31", 1]])";
    }

    void readGroupDates()
    {
        QFETCH(V, version);
        QFETCH(QString, model);
        QFETCH(QString, groupby);
        QFETCH(QString, context);
        QFETCH(QString, expected);
        FakeOdooServer s(version);
        QString loadError;
        QVERIFY2(s.loadDataSet(fixtureDir("versions"), &loadError), qPrintable(loadError));
        const QString sum = model == "sale.report" ? "price_total" : "product_qty";
        const QStringList dates{"2026-12-31 10:30:00", "2026-12-31 11:30:00", "2027-01-01 00:15:00"};
        // Distinct powers of ten make each sum show which rows are in a group: 11 is the first and
        // the second, 110 the second and the third. A row in the wrong group cannot be hidden by
        // another one.
        const double amounts[] = {1, 10, 100};
        // Adds the rows under ids 11 to 13. The domain below picks out just these ids, so the
        // fixture's own records, some dated relative to today, do not disturb the groups.
        for (int i = 0; i < 3; ++i)
            s.store().putRecord(model, QJsonObject{{"id", 11 + i}, {"date", dates[i]}, {sum, amounts[i]}});
        const QJsonArray domain{QJsonArray{"id", "in", QJsonArray{11, 12, 13}}};
        const QJsonArray groups = s.store().readGroup(model, domain, {"date", sum}, QJsonArray{groupby}, 0, -1,
                                                      QJsonDocument::fromJson(context.toUtf8()).object());
        const QJsonArray want = QJsonDocument::fromJson(expected.toUtf8()).array();
        QCOMPARE(groups.size(), want.size());
        // 8.0 names the count after the groupby as given, interval included, such as
        // date:year_count. Before that the key is built from the field name alone.
        const QString countKey = version == V::V80 ? groupby + "_count" : "date_count";
        // 8.0 gives half-open ranges whose end is the start of the next interval. The older
        // versions give the last day of the month and include it, so the operator changes along
        // with the bound.
        const QString upper = version == V::V80 ? "<" : "<=";
        for (qsizetype i = 0; i < want.size(); ++i) {
            const QJsonObject g = groups.at(i).toObject();
            const QJsonArray w = want.at(i).toArray();
            QCOMPARE(g.value(groupby).toString(), w.at(0).toString());
            QCOMPARE(g.value(countKey).toInt(), w.at(1).toInt());
            QCOMPARE(g.value(sum).toDouble(), w.at(2).toDouble());
            // Fixes the order of the leaves too: lower bound, upper bound, then the domain the
            // caller passed in. A client that opens a group sends this domain back as it is.
            QCOMPARE(g.value("__domain").toArray(),
                     (QJsonArray{QJsonArray{"date", ">=", w.at(3)}, QJsonArray{"date", upper, w.at(4)}, domain.at(0)}));
            // Searching with the group's own domain shows whether it finds the rows that were
            // counted. In 8.0 it does. In the 7.0 row December counts 2 and finds 0: the upper
            // bound 2026-12-31 means midnight, and both rows are later that day.
            QCOMPARE(s.store().searchCount(model, g.value("__domain").toArray()), w.at(5).toInt());
        }
    }

    void domain_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QList<int>>("expected"); // sorted ids
        // Partner 5 is missing from the result because it is archived, and a search without a
        // condition on active hides such records. The row that asks for active = false is the one
        // that brings it back.
        QTest::newRow("empty") << "res.partner" << "[]" << QList<int>{1, 2, 3, 4, 6};
        QTest::newRow("implicit and") << "res.partner" << R"([["customer","=",true],["city","=","Wavre"]])" << QList<int>{1, 2};
        QTest::newRow("or") << "res.partner" << R"(["|",["city","=","Wavre"],["city","=","Lausanne"]])" << QList<int>{1, 2, 3, 4};
        // Negation works on the result of the leaf, so partner 6, which has no city, is included.
        // The row with != for the same value leaves it out, because there the empty value itself
        // fails the comparison.
        QTest::newRow("not") << "res.partner" << R"(["!",["city","=","Wavre"]])" << QList<int>{3, 4, 6};
        // Prefix notation: & takes the or of the first two leaves as its first operand and the
        // customer leaf as its second. Read the other way, as an or over an and, it would let in a
        // company that is not a customer.
        QTest::newRow("nested prefix") << "res.partner" << R"(["&","|",["city","=","Wavre"],["is_company","=",true],["customer","=",true]])" << QList<int>{1, 2};
        QTest::newRow("= false on char") << "res.partner" << R"([["city","=",false]])" << QList<int>{6};
        QTest::newRow("!= false") << "res.partner" << R"([["parent_id","!=",false]])" << QList<int>{2, 4, 6};
        QTest::newRow("!= value skips null") << "res.partner" << R"([["city","!=","Wavre"]])" << QList<int>{3, 4};
        QTest::newRow("<> as !=") << "res.partner" << R"([["city","<>","Wavre"]])" << QList<int>{3, 4};
        // A boolean that was not set counts as false, so the partners without a value are found
        // together with those set to false.
        QTest::newRow("boolean = false includes unset") << "res.partner" << R"([["is_company","=",false]])" << QList<int>{2, 4, 6};
        QTest::newRow("< number") << "res.partner" << R"([["credit_limit","<",500]])" << QList<int>{2, 6};
        QTest::newRow(">= number") << "res.partner" << R"([["credit_limit",">=",500]])" << QList<int>{1, 3};
        QTest::newRow("> date text") << "res.partner" << R"([["date",">","2013-06-01"]])" << QList<int>{3};
        QTest::newRow("<= ") << "sale.order" << R"([["amount_total","<=",50]])" << QList<int>{3, 4};
        QTest::newRow("in") << "res.partner" << R"([["id","in",[1,3,99]]])" << QList<int>{1, 3};
        QTest::newRow("in with false") << "res.partner" << R"([["parent_id","in",[false,3]]])" << QList<int>{1, 3, 4};
        // Partners 1 and 3 have no parent and are still returned. Only when false is itself in the
        // list, as in the next row, are records without a value excluded.
        QTest::newRow("not in keeps null") << "res.partner" << R"([["parent_id","not in",[1]]])" << QList<int>{1, 3, 4, 6};
        QTest::newRow("not in with false") << "res.partner" << R"([["parent_id","not in",[false,1]]])" << QList<int>{4, 6};
        // like respects case, so only partner 6 is found. ilike in the next row ignores it and
        // finds partner 1 as well.
        QTest::newRow("like case") << "res.partner" << R"([["name","like","agrolait"]])" << QList<int>{6};
        QTest::newRow("ilike") << "res.partner" << R"([["name","ilike","agrolait"]])" << QList<int>{1, 6};
        QTest::newRow("not ilike keeps null") << "res.partner" << R"([["city","not ilike","wav"]])" << QList<int>{3, 4, 6};
        QTest::newRow("not like") << "res.partner" << R"([["name","not like","Agro"]])" << QList<int>{2, 3, 4, 6};
        QTest::newRow("ilike empty matches all") << "res.partner" << R"([["city","ilike",""]])" << QList<int>{1, 2, 3, 4, 6};
        // The = forms take the pattern as it is, so the caller supplies the wildcards. Plain like
        // and ilike look for the text anywhere in the value without any.
        QTest::newRow("=like pattern") << "res.partner" << R"([["name","=like","%rol%"]])" << QList<int>{1, 6};
        QTest::newRow("=ilike exact") << "res.partner" << R"([["name","=ilike","AGROLAIT"]])" << QList<int>{1};
        QTest::newRow("=ilike underscore") << "sale.order" << R"([["name","=ilike","so00_"]])" << QList<int>{1, 2, 3, 4};
        QTest::newRow("many2one by id") << "sale.order" << R"([["partner_id","=",1]])" << QList<int>{1, 2};
        QTest::newRow("many2one by name") << "sale.order" << R"([["partner_id","ilike","camp"]])" << QList<int>{3};
        QTest::newRow("many2one name =") << "sale.order" << R"([["partner_id","=","Agrolait"]])" << QList<int>{1, 2};
        QTest::newRow("child_of id") << "res.partner" << R"([["id","child_of",1]])" << QList<int>{1, 2, 6};
        // The hierarchy is that of the partner and not of the order: partner 1 has 2 below it and
        // 6 below that, and the orders of these three partners are returned.
        QTest::newRow("child_of many2one") << "sale.order" << R"([["partner_id","child_of",[1]]])" << QList<int>{1, 2, 4};
        QTest::newRow("child_of name") << "res.partner" << R"([["id","child_of","Camptocamp"]])" << QList<int>{3, 4};
        QTest::newRow("many2many contains") << "res.partner" << R"([["category_id","=",1]])" << QList<int>{1, 2};
        QTest::newRow("many2many in") << "res.partner" << R"([["category_id","in",[2,3]]])" << QList<int>{1, 3};
        QTest::newRow("many2many empty") << "res.partner" << R"([["category_id","=",false]])" << QList<int>{4, 6};
        QTest::newRow("many2many by name") << "res.partner" << R"([["category_id","ilike","gold"]])" << QList<int>{1};
        QTest::newRow("one2many has child") << "res.partner" << R"([["child_ids","!=",false]])" << QList<int>{1, 2, 3};
        QTest::newRow("dotted path") << "sale.order" << R"([["partner_id.city","=","Wavre"]])" << QList<int>{1, 2, 4};
        QTest::newRow("dotted x2many") << "res.partner" << R"([["order_ids.state","=","done"]])" << QList<int>{1};
        QTest::newRow("active_false shows archived") << "res.partner" << R"([["active","=",false]])" << QList<int>{5};
        // A leaf made of two numbers refers to no field and is simply true or false. The
        // validation of names must let it pass.
        QTest::newRow("true leaf") << "res.partner" << R"([[1,"=",1],["id","=",2]])" << QList<int>{2};
        QTest::newRow("false leaf") << "res.partner" << R"([[0,"=",1]])" << QList<int>{};
    }
    void domain()
    {
        QFETCH(QString, model);
        QFETCH(QString, domain);
        QFETCH(QList<int>, expected);
        auto s = make(V::V70);
        QList<int> got = s->store().search(model, QJsonDocument::fromJson(domain.toUtf8()).array());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }

    void domainErrors()
    {
        auto s = make(V::V70);
        // In order: a field the model lacks, an operator that does not exist, an or with a single
        // operand, and a leaf with two elements instead of three. The last two are errors of form,
        // which an evaluator could easily read past.
        const char* bad[] = {R"([["nofield","=",1]])", R"([["name","~","x"]])", R"(["|",["name","=","x"]])", R"([["name","="]])"};
        for (const char* d : bad) {
            bool thrown = false;
            try {
                s->store().search("res.partner", QJsonDocument::fromJson(d).array());
            } catch (const FakeFault&) {
                thrown = true;
            }
            // The domain is used as the failure message, since the four cases share one loop and a
            // bare failure would not tell which of them was accepted.
            QVERIFY2(thrown, d);
        }
    }

    void order_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("expected");
        // An empty order means the model's own, here the newest id first. The limit of -1 means no
        // limit, which differs from 0: the last row expects that one to return nothing.
        QTest::newRow("model default") << "sale.order" << "" << 0 << -1 << QList<int>{4, 3, 2, 1};
        QTest::newRow("asc") << "sale.order" << "amount_total" << 0 << -1 << QList<int>{4, 3, 1, 2};
        QTest::newRow("desc") << "sale.order" << "amount_total desc" << 0 << -1 << QList<int>{2, 1, 3, 4};
        // The second key only decides within one state, so order 4 comes first although its amount
        // is the smallest. The direction belongs to the key it follows: state stays ascending.
        QTest::newRow("two keys") << "sale.order" << "state, amount_total desc" << 0 << -1 << QList<int>{4, 2, 1, 3};
        // Sorting by a many2one follows the names of the records it points to, not their ids. The
        // orders of one partner are then put in order by the second key, which places 2 before 1.
        QTest::newRow("many2one by name") << "sale.order" << "partner_id, id desc" << 0 << -1 << QList<int>{2, 1, 3, 4};
        // Partner 6 has no city and is placed as if its value were larger than any other: last in
        // ascending order here, first in the descending row that follows.
        QTest::newRow("nulls last asc") << "res.partner" << "city, id" << 0 << -1 << QList<int>{3, 4, 1, 2, 6};
        QTest::newRow("nulls first desc") << "res.partner" << "city desc, id" << 0 << -1 << QList<int>{6, 1, 2, 3, 4};
        QTest::newRow("offset and limit") << "sale.order" << "id" << 1 << 2 << QList<int>{2, 3};
        QTest::newRow("offset past end") << "sale.order" << "id" << 10 << 5 << QList<int>{};
        QTest::newRow("limit 0") << "sale.order" << "id" << 0 << 0 << QList<int>{};
    }
    void order()
    {
        QFETCH(QString, model);
        QFETCH(QString, order);
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(QList<int>, expected);
        auto s = make(V::V70);
        // Compared without sorting, unlike the domain tests, because the order is exactly what is
        // being tested.
        QCOMPARE(s->store().search(model, {}, offset, limit, order), expected);
    }

    void x2manyCommands_data()
    {
        QTest::addColumn<QString>("field");       // sale.order 1 order_line, or res.partner 1 category_id
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QList<int>>("linked");   // the field's ids afterwards (sorted)
        QTest::addColumn<QList<int>>("all");      // every record of the comodel afterwards
        // one2many order_line: order 1 has lines 1, 2 and order 2 has line 3; the
        // inverse order_id is ondelete cascade, so detaching deletes
        QTest::newRow("o2m 0 create") << "order_line" << R"([[0,0,{"name":"New"}]])" << QList<int>{1, 2, 4} << QList<int>{1, 2, 3, 4};
        QTest::newRow("o2m 1 write") << "order_line" << R"([[1,1,{"name":"Changed"}]])" << QList<int>{1, 2} << QList<int>{1, 2, 3};
        QTest::newRow("o2m 2 delete") << "order_line" << R"([[2,2]])" << QList<int>{1} << QList<int>{1, 3};
        QTest::newRow("o2m 3 detach cascade") << "order_line" << R"([[3,2]])" << QList<int>{1} << QList<int>{1, 3};
        QTest::newRow("o2m 4 link") << "order_line" << R"([[4,3]])" << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
        QTest::newRow("o2m 5 clear") << "order_line" << R"([[5]])" << QList<int>{} << QList<int>{3};
        QTest::newRow("o2m 6 replace") << "order_line" << R"([[6,0,[3]]])" << QList<int>{3} << QList<int>{3};
        QTest::newRow("o2m 5 then 4") << "order_line" << R"([[5,0,0],[4,3]])" << QList<int>{3} << QList<int>{3};
        // many2many category_id: partner 1 has tags 1 and 3; tags 1, 2, 3 exist
        QTest::newRow("m2m 0 create") << "category_id" << R"([[0,0,{"name":"New"}]])" << QList<int>{1, 3, 4} << QList<int>{1, 2, 3, 4};
        QTest::newRow("m2m 1 write") << "category_id" << R"([[1,1,{"name":"Changed"}]])" << QList<int>{1, 3} << QList<int>{1, 2, 3};
        QTest::newRow("m2m 2 delete") << "category_id" << R"([[2,3]])" << QList<int>{1} << QList<int>{1, 2};
        QTest::newRow("m2m 3 unlink row") << "category_id" << R"([[3,3]])" << QList<int>{1} << QList<int>{1, 2, 3};
        QTest::newRow("m2m 4 link") << "category_id" << R"([[4,2]])" << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
        // Tag 1 is already linked, so the link must neither appear twice nor raise a fault.
        QTest::newRow("m2m 4 duplicate") << "category_id" << R"([[4,1]])" << QList<int>{1, 3} << QList<int>{1, 2, 3};
        QTest::newRow("m2m 5 clear") << "category_id" << R"([[5]])" << QList<int>{} << QList<int>{1, 2, 3};
        QTest::newRow("m2m 6 replace") << "category_id" << R"([[6,0,[2]]])" << QList<int>{2} << QList<int>{1, 2, 3};
        // The replacement drops the links the record had before the write, such as tag 3, but
        // keeps one added earlier in the same list. So the store has to remember which links this
        // write made, even for tag 1, which was linked before as well.
        QTest::newRow("m2m 6 keeps a 4 of the list") << "category_id" << R"([[4,1],[6,0,[2]]])" << QList<int>{1, 2} << QList<int>{1, 2, 3};
        // A number and an empty list are not commands and are passed over; the valid link after
        // them is still carried out.
        QTest::newRow("m2m non-list skipped") << "category_id" << R"([3,[],[4,2]])" << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    }
    void x2manyCommands()
    {
        QFETCH(QString, field);
        QFETCH(QString, commands);
        QFETCH(QList<int>, linked);
        QFETCH(QList<int>, all);
        const bool o2m = field == "order_line";
        const QString model = o2m ? "sale.order" : "res.partner";
        const QString comodel = o2m ? "sale.order.line" : "res.partner.category";
        auto s = make(V::V70);
        FakeModelStore& st = s->store();
        st.write(model, {1}, QJsonObject{{field, QJsonDocument::fromJson(commands.toUtf8()).array()}});
        auto sorted = [](QList<int> l) { std::sort(l.begin(), l.end()); return l; };
        // Reads the field back through the store instead of looking at the stored record, so the
        // one2many goes through the same check although it is computed from its children.
        QCOMPARE(sorted(ids(st.read(model, {1}, {field}).at(0).toObject().value(field))), linked);
        QCOMPARE(sorted(st.allIds(comodel)), all);
        // The two rows with this text write to record 1 of the comodel. Their id lists do not
        // change, so without this check a write that did nothing would pass.
        if (commands.contains("Changed"))
            QCOMPARE(st.record(comodel, 1).value("name").toString(), QString("Changed"));
    }

    void commandsCallTheModelsMethods()
    {
        // one2many commands call the comodel's create/write/unlink, overrides included
        auto s = make(V::V70);
        QStringList calls;
        // The handler takes the place of the model's create, then calls the store's create for the
        // actual work. That inner call does not come back to the handler, which the list of calls
        // shows: it holds create once.
        s->registerMethod("sale.order.line", "create", [&](FakeCall& c) -> QJsonValue {
            calls << "create";
            // A copy of the values the caller sent. It has to be passed on explicitly, as changing
            // it does not change the arguments of the call.
            QJsonObject v = c.args.at(0).toObject();
            v.insert("name", v.value("name").toString() + " (checked)");
            return c.store.create(c.model, v, c.context);
        });
        s->registerMethod("sale.order.line", "unlink", [&](FakeCall& c) -> QJsonValue {
            calls << "unlink";
            c.store.unlink(c.model, c.ids());
            return true;
        });
        // Two commands in one write, so the recorded calls also prove that the commands run in the
        // order given. The new line gets id 4, following the three lines of the fixture.
        s->store().write("sale.order", {1}, QJsonObject{{"order_line", parseJson(R"([[0,0,{"name":"L"}],[2,1]])")}});
        QCOMPARE(calls, (QStringList{"create", "unlink"}));
        QCOMPARE(s->store().record("sale.order.line", 4).value("name").toString(), QString("L (checked)"));
        QVERIFY(!s->store().exists("sale.order.line", 1));
    }

    void detachWithoutCascade()
    {
        // res.partner.child_ids: the inverse parent_id is not cascade, so 3/5/6 only unset it
        auto s = make(V::V70);
        // Partner 2 is the direct child of partner 1. Clearing the list must leave the record in
        // place with an empty parent, which is stored as false rather than as null or a missing
        // key.
        s->store().write("res.partner", {1}, QJsonObject{{"child_ids", QJsonArray{QJsonArray{5}}}});
        QVERIFY(s->store().exists("res.partner", 2));
        QCOMPARE(s->store().record("res.partner", 2).value("parent_id"), QJsonValue(false));
        // Replaces the children of partner 3: partner 4, the former child, loses its parent, while
        // partner 2 gets 3 as its new one.
        s->store().write("res.partner", {3}, QJsonObject{{"child_ids", QJsonArray{QJsonArray{6, 0, QJsonArray{2}}}}});
        QCOMPARE(s->store().record("res.partner", 2).value("parent_id").toInt(), 3);
        QCOMPARE(s->store().record("res.partner", 4).value("parent_id"), QJsonValue(false));
    }

    void writesAndErrors()
    {
        auto s = make(V::V70);
        FakeModelStore& st = s->store();
        // defaults fill a create, context default_<field> wins
        const int id = st.create("sale.order", QJsonObject{{"partner_id", 3}}, QJsonObject{{"default_name", "SO-CTX"}});
        // The read gives back the whole record, which shows where each value came from: the name
        // from the context, the state and date from the model's defaults and the partner from the
        // call. The partner is stored as 3 and read as a pair.
        const QJsonObject rec = st.read("sale.order", {id}).at(0).toObject();
        QCOMPARE(rec.value("name").toString(), QString("SO-CTX"));
        QCOMPARE(rec.value("state").toString(), QString("draft"));
        QCOMPARE(rec.value("date_order").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(rec.value("partner_id").toArray(), (QJsonArray{3, "Camptocamp"}));
        // a required field missing
        try {
            st.create("sale.order", QJsonObject{{"name", "X"}});
            // Reached only if the create did not throw. QFAIL records the failure and returns from
            // the slot rather than throwing, so the handler below cannot swallow it.
            QFAIL("no error");
        } catch (const FakeFault& f) {
            QCOMPARE(f.kind, FakeFault::Kind::ExceptOsv);
            QCOMPARE(f.title, QString("Integrity Error"));
        }
        // a selection value not in the selection
        QVERIFY_THROWS_EXCEPTION(FakeFault, st.write("sale.order", {1}, QJsonObject{{"state", "bogus"}}));
        // write on a deleted record
        try {
            st.write("sale.order", {99}, QJsonObject{{"name", "X"}});
            QFAIL("no error");
        } catch (const FakeFault& f) {
            QCOMPARE(f.title, QString("Missing document(s)"));
        }
        // a many2one pair is not a value for write
        QVERIFY_THROWS_EXCEPTION(FakeFault, st.write("sale.order", {1}, QJsonObject{{"partner_id", QJsonArray{1, "Agrolait"}}}));
        // unlink cascades to the lines (ondelete cascade) and unsets other references
        st.unlink("sale.order", {1});
        QVERIFY(!st.exists("sale.order.line", 1));
        QVERIFY(st.exists("sale.order.line", 3));
        // No cascade applies to these references, so partner 4 and order 3 stay and only lose the
        // link. Afterwards it reads as false, both in the stored record and through read.
        st.unlink("res.partner", {3});
        QCOMPARE(st.record("res.partner", 4).value("parent_id"), QJsonValue(false));
        QCOMPARE(st.read("sale.order", {3}, {"partner_id"}).at(0).toObject().value("partner_id"), QJsonValue(false));
        // read skips missing ids and keeps the order asked for
        const QJsonArray rows = st.read("sale.order", {4, 1, 2}, {"name"});
        // Order 1 was unlinked above, so of the ids 4, 1 and 2 two rows remain, with 4 still
        // before 2. This check depends on the unlink having run earlier in the same test.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toObject().value("id").toInt(), 4);
        QCOMPARE(rows.at(1).toObject().value("id").toInt(), 2);
        // copy
        auto s8 = make(V::V80);
        // The values passed in replace those of the original, here the name. The many2many links
        // are taken over, so the copy carries tags 1 and 3 without new tags being made.
        const int copyId = s8->store().copy("res.partner", 1, QJsonObject{{"name", "Agrolait (copy)"}});
        QCOMPARE(s8->store().record("res.partner", copyId).value("category_id").toArray(), (QJsonArray{1, 3}));
    }

    void names_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("7.0 ilike") << int(V::V70) << "agro" << "ilike" << QList<int>{1, 6};
        // An empty name with = is treated as no condition in 7.0 and lists the active partners.
        // 8.0 keeps the condition, as the next row shows, and finds none because no partner has an
        // empty name.
        QTest::newRow("7.0 empty =: no criterion") << int(V::V70) << "" << "=" << QList<int>{1, 3, 4, 2, 6};
        QTest::newRow("8.0 empty =: criterion kept") << int(V::V80) << "" << "=" << QList<int>{};
        QTest::newRow("8.0 empty ilike: all") << int(V::V80) << "" << "ilike" << QList<int>{1, 3, 4, 2, 6};
        QTest::newRow("=ilike prefix") << int(V::V61) << "c%" << "=ilike" << QList<int>{3};
    }
    void names()
    {
        QFETCH(int, version);
        QFETCH(QString, name);
        QFETCH(QString, op);
        QFETCH(QList<int>, expected);
        auto s = make(V(version));
        // Not sorted, so the table also fixes the order in which the names are offered. The helper
        // takes the ids out of the pairs that nameSearch returns.
        QCOMPARE(ids(s->store().nameSearch("res.partner", name, {}, op)), expected);
    }

    void nameGetCreateDefaults()
    {
        auto s = make(V::V70);
        FakeModelStore& st = s->store();
        // Id 99 does not exist and is left out without a fault, so the answer may be shorter than
        // the list asked for.
        QCOMPARE(st.nameGet("sale.order", {2, 99}), (QJsonArray{QJsonArray{2, "SO002"}}));
        const QJsonValue pair = st.nameCreate("res.partner.category", "Silver");
        QCOMPARE(pair.toArray().at(1).toString(), QString("Silver"));
        QVERIFY(st.exists("res.partner.category", pair.toArray().at(0).toInt()));
        // Mixes the sources of a default: city and customer come from the model, name from the
        // context. default_other is in the context but was not asked for, so it must not appear;
        // comparing the whole object makes sure of that.
        const QJsonObject d = st.defaultGet("res.partner", {"city", "customer", "name"}, QJsonObject{{"default_name", "N"}, {"default_other", 1}});
        QCOMPARE(d, (QJsonObject{{"city", "Brussels"}, {"customer", true}, {"name", "N"}}));
        // 8.0 adds its magic fields to fields_get, 7.0 does not
        QVERIFY(!st.fieldsGet("sale.order").contains("id"));
        auto s8 = make(V::V80);
        // The last argument restricts the attributes of each field, so display_name comes back
        // with its type and nothing else.
        const QJsonObject f8 = s8->store().fieldsGet("sale.order", {}, {"type"});
        QCOMPARE(f8.value("display_name").toObject(), (QJsonObject{{"type", "char"}}));
        QCOMPARE(s8->store().read("sale.order", {1}, {"display_name"}).at(0).toObject().value("display_name").toString(), QString("SO001"));
    }

    void readGroup70()
    {
        auto s = make(V::V70);
        // Two groupbys, of which only the first is applied at once. The second is handed back in
        // __context, so that a client can ask for the next level when a group is opened. The
        // result therefore has one group per partner, three in all.
        const QJsonArray groups = s->store().readGroup("sale.order", {}, {"partner_id", "amount_total", "amount_untaxed"},
                                                       QJsonArray{"partner_id", "state"});
        QCOMPARE(groups.size(), 3);
        const QJsonObject g0 = groups.at(0).toObject(); // ordered by partner name: Agrolait first
        QCOMPARE(g0.value("partner_id").toArray(), (QJsonArray{1, "Agrolait"}));
        QCOMPARE(g0.value("partner_id_count").toInt(), 2);
        QCOMPARE(g0.value("amount_total").toDouble(), 350.0);
        // The two amounts are added up differently. amount_total is a sum over the two orders,
        // while amount_untaxed declares max, so it shows the larger value of the group.
        QCOMPARE(g0.value("amount_untaxed").toDouble(), 200.0); // group_operator max
        QCOMPARE(g0.value("__domain").toArray(), (QJsonArray{QJsonArray{"partner_id", "=", 1}}));
        QCOMPARE(g0.value("__context").toObject(), (QJsonObject{{"group_by", QJsonArray{"state"}}}));
        QVERIFY(!g0.contains("id"));
        // by month, with a text groupby: no __context; the date ranges in __domain
        const QJsonArray months = s->store().readGroup("sale.order", parseJson(R"([["state","!=","cancel"]])").toArray(),
                                                       {"date_order", "amount_total"}, QJsonValue("date_order"));
        QCOMPARE(months.size(), 2);
        QJsonObject jan;
        // Looks the month up by its label, so this part does not depend on the order of the
        // groups. If the label were missing, jan would stay empty and the count below would fail.
        for (const QJsonValue& g : months)
            if (g.toObject().value("date_order").toString() == "January 2013")
                jan = g.toObject();
        QCOMPARE(jan.value("date_order_count").toInt(), 2);
        QCOMPARE(jan.value("__domain").toArray(), parseJson(R"([["date_order",">=","2013-01-01"],["date_order","<=","2013-01-31"],["state","!=","cancel"]])").toArray());
        QVERIFY(!jan.contains("__context"));
        // group_by_no_leaf with one groupby counts in __count
        const QJsonArray noLeaf = s->store().readGroup("sale.order", {}, {"state"}, QJsonArray{"state"}, 0, -1,
                                                       QJsonObject{{"group_by_no_leaf", true}});
        // With this context key the count moves from state_count to __count, although there is a
        // groupby. The list has a single groupby, so nothing is left to group by below it.
        QVERIFY(noLeaf.at(0).toObject().contains("__count"));
        // a groupby that is not among the fields, or no stored field
        for (const auto& [fields, groupby] : {std::pair<QStringList, QString>{{"amount_total"}, "state"}, {{"x"}, "x"}}) {
            // The two pairs fail for different reasons: state exists but is not among the fields,
            // and x is among the fields but unknown to the model. Both have to end in the same
            // Python exception class.
            try {
                s->store().readGroup("sale.order", {}, fields, QJsonArray{groupby});
                QFAIL("no error");
            } catch (const FakeFault& f) {
                QCOMPARE(f.qualifiedName(), QString("exceptions.AssertionError"));
            }
        }
    }

    void readGroup80()
    {
        auto s = make(V::V80);
        const QJsonArray g = s->store().readGroup("sale.order", {}, {"date_order", "state", "amount_total"}, QJsonArray{"date_order:quarter", "state"});
        // The four orders fall in one quarter, so there is one group. Its keys carry the interval,
        // as in date_order:quarter, and the bounds are plain dates because the field is a date.
        QCOMPARE(g.size(), 1);
        const QJsonObject q = g.at(0).toObject();
        QCOMPARE(q.value("date_order:quarter").toString(), QString("Q1 2013"));
        QCOMPARE(q.value("date_order:quarter_count").toInt(), 4);
        QCOMPARE(q.value("__domain").toArray(), parseJson(R"([["date_order",">=","2013-01-01"],["date_order","<","2013-04-01"]])").toArray());
        QCOMPARE(q.value("__context").toObject(), (QJsonObject{{"group_by", QJsonArray{"state"}}}));
        // not lazy: every groupby applied, __count, no __context
        const QJsonArray all = s->store().readGroup("sale.order", {}, {"partner_id", "state", "amount_total"}, QJsonArray{"partner_id", "state"},
                                                    0, -1, {}, {}, false);
        // With lazy off each combination of partner and state that occurs is a group of its own,
        // four instead of three. The domain then has one leaf per groupby, as no domain was passed
        // in.
        QCOMPARE(all.size(), 4);
        QVERIFY(all.at(0).toObject().contains("__count"));
        QVERIFY(!all.at(0).toObject().contains("__context"));
        QCOMPARE(all.at(0).toObject().value("__domain").toArray().size(), 2);
        // order by an aggregate
        const QJsonArray byTotal = s->store().readGroup("sale.order", {}, {"partner_id", "amount_total"}, QJsonArray{"partner_id"},
                                                        0, -1, {}, "amount_total desc");
        // Sorting takes place on the computed totals and so has to follow the aggregation. The
        // largest total comes first and the smallest, 10, is the last of the three groups.
        QCOMPARE(byTotal.at(0).toObject().value("amount_total").toDouble(), 350.0);
        QCOMPARE(byTotal.at(2).toObject().value("amount_total").toDouble(), 10.0);
        // month label and day label
        QCOMPARE(s->store().readGroup("sale.order", {}, {"date_order"}, QJsonArray{"date_order"}).at(0).toObject().value("date_order").toString(),
                 QString("January 2013"));
        QCOMPARE(s->store().readGroup("sale.order", parseJson(R"([["id","=",1]])").toArray(), {"date_order"}, QJsonArray{"date_order:day"}).at(0)
                     .toObject().value("date_order:day").toString(), QString("15 Jan 2013"));
    }

    void fieldsViewGet()
    {
        auto s = make(V::V70);
        FakeModelStore& st = s->store();
        // lowest priority first; view by id; by <type>_view_ref
        QCOMPARE(st.fieldsViewGet("res.partner", 0, "form").value("view_id").toInt(), 212);
        // An explicit id beats the priority: 211 is served although 212 is the one picked when no
        // id is given.
        QCOMPARE(st.fieldsViewGet("res.partner", 211, "form").value("view_id").toInt(), 211);
        QCOMPARE(st.fieldsViewGet("sale.order", 0, "form", QJsonObject{{"form_view_ref", "sale.view_order_form_simple"}})
                     .value("view_id").toInt(), 204);
        // The last argument asks for the toolbar, which is checked further down. The same reply is
        // used for the fields, the sub-views and the modifiers.
        const QJsonObject form = st.fieldsViewGet("sale.order", 201, "form", {}, true);
        QCOMPARE(form.value("type").toString(), QString("form"));
        QCOMPARE(form.value("field_parent"), QJsonValue(false));
        const QJsonObject fields = form.value("fields").toObject();
        QVERIFY(fields.contains("partner_id") && fields.contains("state") && fields.contains("amount_total"));
        // price_unit is used only inside the inline views of order_line. It belongs to the fields
        // of those views, so it must not show up among those of the order form.
        QVERIFY(!fields.contains("price_unit"));
        // inline sub-views move to fields.order_line.views, out of the arch
        const QJsonObject views = fields.value("order_line").toObject().value("views").toObject();
        QVERIFY(views.value("tree").toObject().value("fields").toObject().contains("price_unit"));
        QVERIFY(views.value("form").toObject().value("arch").toString().startsWith("<form"));
        // The attribute stands on the inline tree, so finding it in the form's arch would mean
        // that the sub-view was copied but not cut out.
        QVERIFY(!form.value("arch").toString().contains("editable"));
        // modifiers: the field's states, a node's states, a required field, tree_invisible
        const QString arch = form.value("arch").toString();
        // The element is compared as text, so the order of the attributes and the self-closing
        // form count too. Modifiers are JSON in an XML attribute, which is why the quotes appear
        // as entities. The field's states make it editable in draft, expressed here as read-only
        // when the state is not in that list.
        QVERIFY(arch.contains(R"(<field name="state" widget="statusbar" modifiers="{&quot;readonly&quot;:[[&quot;state&quot;,&quot;not in&quot;,[&quot;draft&quot;]]]}"/>)"));
        QVERIFY(arch.contains(R"(states="draft" modifiers="{&quot;invisible&quot;:[[&quot;state&quot;,&quot;not in&quot;,[&quot;draft&quot;]]]}")"));
        QVERIFY(arch.contains(R"(<field name="name" modifiers="{&quot;required&quot;:true}"/>)"));
        QVERIFY(views.value("tree").toObject().value("arch").toString().contains(R"(<field name="name" modifiers="{&quot;required&quot;:true}"/>)"));
        // toolbar on a form view: no multi entries (7.0)
        const QJsonObject tb = form.value("toolbar").toObject();
        // The names are collected so that the test can check both how many entries there are and
        // which one is left out: the form lists two, and the tree below lists three with the multi
        // report.
        QStringList printNames;
        for (const QJsonValue& a : tb.value("print").toArray())
            printNames << a.toObject().value("string").toString();
        QCOMPARE(printNames.size(), 2);
        QVERIFY(!printNames.contains("Order summary"));
        // on a tree view the multi report is listed
        QCOMPARE(st.fieldsViewGet("sale.order", 0, "tree", {}, true).value("toolbar").toObject().value("print").toArray().size(), 3);
        // relate: 7.0 keeps all, 8.0 keeps a non-multi entry on forms only
        QCOMPARE(st.fieldsViewGet("res.partner", 0, "tree", {}, true).value("toolbar").toObject().value("relate").toArray().size(), 1);
        auto s8 = make(V::V80);
        // The same action and view type as in the line for 7.0, but nothing is listed, because 8.0
        // shows this entry on forms only. The next line confirms that it is still there for a
        // form.
        QCOMPARE(s8->store().fieldsViewGet("res.partner", 0, "tree", {}, true).value("toolbar").toObject().value("relate").toArray().size(), 0);
        QCOMPARE(s8->store().fieldsViewGet("res.partner", 0, "form", {}, true).value("toolbar").toObject().value("relate").toArray().size(), 1);
        // 6.1 serves arch_61
        auto s6 = make(V::V61);
        // The id field occurs in the 6.1 arch of view 201. Finding it among the fields proves that
        // this arch was parsed rather than merely passed along.
        QVERIFY(s6->store().fieldsViewGet("sale.order", 201, "form").value("fields").toObject().contains("id"));
    }

    void defaultViews()
    {
        auto s7 = make(V::V70);
        const QJsonObject tree = s7->store().fieldsViewGet("res.partner.category", 0, "tree");
        // A view made up by the store has no id. 7.0 reports that as view_id 0 with the name
        // default, while 8.0 leaves the key out, as checked below.
        QCOMPARE(tree.value("view_id").toInt(), 0);
        QCOMPARE(tree.value("name").toString(), QString("default"));
        // The generated tree shows a single field, the record's name, and goes through the same
        // steps as a stored view: the required field gets its modifiers.
        QCOMPARE(tree.value("arch").toString(),
                 QString("<tree string=\"Partner Categories\"><field name=\"name\" modifiers=\"{&quot;required&quot;:true}\"/></tree>"));
        const QJsonObject form7 = s7->store().fieldsViewGet("res.partner", 0, "search");
        QVERIFY(form7.value("arch").toString().contains("<group><field name=\"name\" modifiers=")); // select=True fields
        QCOMPARE(form7.value("arch").toString().count("<field "), 1);
        auto s8 = make(V::V80);
        const QJsonObject form8 = s8->store().fieldsViewGet("res.partner.category", 0, "form");
        QVERIFY(!form8.contains("view_id"));
        QVERIFY(form8.value("arch").toString().startsWith("<form><sheet"));
        // Unlike tree, form and search, a graph cannot be made up from the model, so asking for
        // one without a stored view has to raise a fault.
        QVERIFY_THROWS_EXCEPTION(FakeFault, s8->store().fieldsViewGet("res.partner.category", 0, "graph"));
    }

    // The servers read views with libxml2, which refuses more than 256
    // nested elements; the store's own walk over the arch never sees more.
    void deeplyNestedArch_data()
    {
        QTest::addColumn<int>("levels"); // nested <group>s between <form> and a <field>
        QTest::addColumn<bool>("served");
        // The form and the field count as levels as well: 1 + 254 + 1 makes 256, the deepest arch
        // still accepted. One more group gives 257, so the two rows sit on either side of the
        // limit.
        QTest::newRow("254 groups: 256 levels") << 254 << true;
        QTest::newRow("255 groups: 257 levels") << 255 << false;
        // Far beyond the limit, to show that the depth is refused before anything walks the arch
        // recursively. A recursion of that depth could use up the stack and end the test program
        // instead of raising a fault.
        QTest::newRow("20000 groups") << 20000 << false;
    }
    void deeplyNestedArch()
    {
        QFETCH(int, levels);
        QFETCH(bool, served);
        for (V version : {V::V61, V::V80}) {
            auto s = make(version);
            // The view is added by hand because its arch depends on the row. Its id lies well
            // above the ones the other tests use and is asked for explicitly, so the priority of
            // the partner form views plays no part.
            FakeView view;
            view.id = 9901;
            view.name = QStringLiteral("deep");
            view.model = QStringLiteral("res.partner");
            view.type = QStringLiteral("form");
            view.arch = QStringLiteral("<form>") + QStringLiteral("<group>").repeated(levels)
                        + QStringLiteral("<field name=\"name\"/>") + QStringLiteral("</group>").repeated(levels)
                        + QStringLiteral("</form>");
            s->store().addView(view);
            if (served) {
                const QJsonObject reply = s->store().fieldsViewGet("res.partner", 9901, "form");
                // Counting the opening tags makes sure that the deepest accepted arch is served
                // whole and not cut at some level. The field at the bottom must also have been
                // reached and collected.
                QCOMPARE(reply.value("arch").toString().count("<group>"), levels);
                QVERIFY(reply.value("fields").toObject().contains("name"));
                continue;
            }
            try {
                s->store().fieldsViewGet("res.partner", 9901, "form");
                QFAIL("a view nested too deeply was served");
            } catch (const FakeFault& fault) {
                // The text is checked as well, since a fault for another reason, such as an
                // unknown view, would otherwise pass as a refusal of the depth.
                QVERIFY2(fault.message.contains("Excessive depth in document: 256"), qPrintable(fault.message));
            }
        }
    }
};

// Supplies main() and runs the slots of the class. As the class with Q_OBJECT is defined in this
// source file and not in a header, its moc output has to be included here, after the class
// definition; without it the link fails.
QTEST_MAIN(TstFakeStore)
#include "tst_fake_store.moc"
