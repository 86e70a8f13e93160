// The many2one widgets and their record picker against the fake server:
// fills, the name of a bare id, the picker's list view load and searches,
// typing whose replies arrive out of order, picking, and the chooser bound
// to a model name.

#include "DemoErpFixture.h"
#include "EngineFixtures.h"
#include "ErpFixture.h"

#include "components/HSwipeRefresh.h"
#include "components/MobileM2OInput.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/OdooList.h"
#include "components/SearchInput.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/MobileM2OInputCallout.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/models/OdooDomain.h"
#include "odoo/models/OdooField.h"
#include "odoo/models/OdooViewArch.h"
#include "odoo/services/dataset/OdooDatasetGet.h"
#include "odoo/services/dataset/OdooDatasetSave.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "odoo/services/dataset/OdooDatasetNameGet.h"
#include "odoo/services/view/OdooViewList.h"
#include "odoo/services/view/OdooViewLoad.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testsupport::DemoErpFixture;
using testsupport::EngineApp;
using testsupport::runFrames;
using testsupport::waitIdle;

namespace {

// The two routes by which the tests filter the request log and slow or fail replies. Record
// searches, the lookup of an id by name included, arrive on the first; name_get arrives on the
// second. A list view load on 8.0 goes to call_kw, which is a different route from kCall.
const QString kSearch = QStringLiteral("/web/dataset/search_read");
const QString kCall = QStringLiteral("/web/dataset/call");

// Describes the field by hand, so a widget can be tested without loading a form view. The relation
// is the model that name requests and picker searches are sent for. Callers pass the widget under
// test as owner.
OdooField* partnerField(QObject* owner, const QString& name = QStringLiteral("partner_id"))
{
    return OdooField::fromDescription(
        name, {{"type", "many2one"}, {"relation", "res.partner"}, {"string", "Customer"}, {"help", "Who buys"}},
        owner);
}

// Shared by the _data slots of tests that must hold on both protocols. Each row makes the test run
// once more with its own fixture, and the test reads the column with QFETCH under the name
// "version".
void addServerVersions()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("8.0") << "8.0";
}

// The route a list view load takes on a version.
QString listViewRoute(const QString& version)
{
    // The 6.1 server has a route of its own for list views; on 8.0 the load is a generic method
    // call, so the method name and arguments have to be looked up in the parameters.
    return version == "6.1" ? QStringLiteral("/web/listview/load") : QStringLiteral("/web/dataset/call_kw");
}

// A record without a name yields an empty string instead of being skipped, so the result has as
// many entries as the records and comparisons catch missing names as well as wrong order.
QStringList names(const QJsonArray& records)
{
    QStringList out;
    for (const QJsonValue& record : records)
        out.append(record.toObject().value("name").toString());
    return out;
}

// The partners whose name holds text, as the server has them, in its order.
QStringList partnersLike(FakeOdooServer& server, const QString& text, const QJsonArray& superDomain = {})
{
    // The term is appended after the super domain, the same shape the picker sends. In Odoo's
    // prefix notation a finished expression followed by another term is joined by "and": "|", A,
    // B, then the name term means (A or B) and name.
    QJsonArray domain = superDomain;
    domain.append(QJsonArray{"name", "ilike", text});
    QStringList out;
    for (const QJsonValue& record : server.store().searchRead("res.partner", domain, {"name"}))
        out.append(record.toObject().value("name").toString());
    return out;
}

// Opens the widget's picker through its button and waits for the first
// search's answer.
MobileM2OInputCallout* openPicker(EngineApp& app, MobileM2OInput& widget)
{
    // Returns null instead of failing here, because QVERIFY leaves a function with a plain return
    // and this one has a value to give back. Callers therefore check the pointer with QVERIFY
    // before they use it.
    app.tap(widget.lookupBtn());
    runFrames(2); // the opening, then initSearch
    MobileM2OInputCallout* picker = widget.callout();
    if (!picker || !picker->isOpen())
        return nullptr;
    // The view is waited for before the dataset because the search takes its field list from the
    // view. A load that ends in an error also ends this wait, which
    // pickerSearchesWhenTheListViewFails depends on.
    if (!waitIdle(*picker->oeView()))
        return nullptr;
    // Gives the picker a frame to start its search. Without it the dataset could still be idle
    // from before, and the wait below would end before any request had been sent.
    runFrames(); // the first search
    if (!waitIdle(*picker->oeDataset()))
        return nullptr;
    runFrames();
    return picker;
}

// The many2one widgets of a form view, each with its node's domain as the
// form builder gives it: a list as superDomain, an expression's text as
// superDomain_string.
void buildMany2ones(const OdooViewArch* node, OdooViewLoad& loader, QWidget* column)
{
    // Walks the view tree depth first, so widgets land in the column in the order of the view. A
    // field node of another type is skipped together with its children; all nodes without a field
    // are only descended into.
    for (const OdooViewArch* child : node->children()) {
        if (child->tag() == OdooViewArch::FIELD && child->field()) {
            if (child->field()->type() != "many2one")
                continue;
            // Created without a parent: adding it to the column's layout makes the column its
            // parent. The column must therefore already have a layout when this function is
            // called.
            auto* widget = new MobileM2OInput;
            widget->setOeViewLoader(&loader);
            widget->setOeFieldInfo(child->field());
            widget->setOeName(child->field()->name());
            widget->setPrompt(child->field()->label());
            // The same field can come in different shapes: for partner_id of sale.order, 6.1 gives
            // a literal list and 8.0 gives text. With no domain attribute neither setter is called
            // and the picker searches without a restriction.
            const QJsonValue domain = child->attrs().value("domain");
            if (domain.isArray())
                widget->setSuperDomain(domain.toArray());
            else if (domain.isObject())
                widget->setSuperDomain_string(child->attr("domain_string"));
            else if (domain.isString())
                widget->setSuperDomain_string(domain.toString());
            column->layout()->addWidget(widget);
            // Registration is what ties the widget to the form: the loader then fills it in
            // updateData, counts it in getModifiedData and lists it for widgetNamed.
            loader.addFieldWidget(widget, OdooDomain::modifiersOf(child->attrs()));
        } else {
            buildMany2ones(child, loader, column);
        }
    }
}

MobileM2OInput* widgetNamed(const OdooViewLoad& loader, const QString& name)
{
    // Looks through the visible widgets alone. Null means either that no visible widget has the
    // name or that the one found is not a many2one, so a caller's single null check covers both.
    for (MobileInputBase* widget : loader.visibleFieldsUI()) {
        if (widget->oeName() == name)
            return qobject_cast<MobileM2OInput*>(widget);
    }
    return nullptr;
}

QJsonObject readRecord(const QString& model, int id)
{
    // Reads the record straight from the server, past the form's widgets, so a test can compare
    // what was really stored. The outcome of the wait is not checked here; a failed read shows up
    // in the caller's comparisons of the values.
    OdooDatasetGet get;
    get.get(model, QJsonArray(), id);
    waitIdle(get);
    return get.resultObject();
}

// Picks the row of the record named name in an open picker.
bool pickNamed(EngineApp& app, MobileM2OInputCallout* picker, const QString& name)
{
    // Typed text is added to what the box already holds, so the picker should be freshly opened.
    // Return starts the search at once instead of after the typing delay.
    QTest::keyClicks(picker->searchInput(), name);
    QTest::keyClick(picker->searchInput(), Qt::Key_Return);
    runFrames();
    if (!waitIdle(*picker->oeDataset()))
        return false;
    runFrames();
    // The search matches any name that contains the text, so the first row need not be the right
    // one: "Groenland Tuincentrum" also finds "Groenland Tuincentrum, Accounts". The row is chosen
    // by its exact name.
    for (int i = 0; i < picker->list()->count(); ++i) {
        if (picker->list()->itemAt(i).toObject().value("name").toString() == name) {
            // The tap picks the row and closes the picker, so the loop must end here without
            // touching the picker or its list again.
            app.tap(picker->list()->rendererAt(i));
            return true;
        }
    }
    return false;
}

} // namespace

// QTest runs each private slot as a test, once per row where a matching _data slot exists. Tests
// declare the app first, then the server fixture, then local widgets; since locals are destroyed
// in reverse order, such a widget is gone before the server and the app it uses.
class TestEngineMany2one : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after every data row, not just after every test function, so pending
    // deletions of one row are not carried into the next.
    void cleanup() { testsupport::flushDeletes(); }

    // Fills that need no server: a pair names the record itself.
    void fillsWithoutTheServer_data()
    {
        // The last column is the text getValue gives for use in a domain: the id in digits, or the
        // word false when nothing is chosen.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<quint32>("selectedID");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("domainValue");
        QTest::newRow("pair") << QJsonValue(QJsonArray{7, "Tuinwereld Rotterdam"}) << 7u << "Tuinwereld Rotterdam"
                              << "7";
        // Odoo writes an empty many2one as false; null and 0 must be treated the same way. All
        // three give id 0, an empty label and the domain text false.
        QTest::newRow("false") << QJsonValue(false) << 0u << "" << "false";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0u << "" << "false";
        QTest::newRow("zero") << QJsonValue(0) << 0u << "" << "false";
        // A pair counts as a complete answer even when its name is false: the id 9 is kept and the
        // label is just empty.
        QTest::newRow("pair without a name") << QJsonValue(QJsonArray{9, false}) << 9u << "" << "9";
    }
    void fillsWithoutTheServer()
    {
        QFETCH(QJsonValue, value);
        QFETCH(quint32, selectedID);
        QFETCH(QString, shown);
        QFETCH(QString, domainValue);
        EngineApp app;
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        // Without a previous choice, the rows that expect id 0 and an empty label would also pass
        // on a widget that ignored setData.
        widget.setData(QJsonArray{3, "Jardinerie Lemaire"}); // an earlier choice
        QSignalSpy change(&widget, &MobileInputBase::change);

        widget.setData(value);
        widget.setIsModified(false);
        // A change can be raised on a later frame instead of inside setData, so a count of zero
        // proves something only after frames have run.
        runFrames(2);
        QCOMPARE(widget.selectedID(), selectedID);
        QCOMPARE(widget.textLabel()->text(), shown);
        QCOMPARE(widget.getValue(), domainValue);
        // The value is given back as it was set: null stays null and 0 stays 0, although both show
        // and search like false.
        QCOMPARE(widget.data(), value);
        QCOMPARE(change.count(), 0);
        QVERIFY(!widget.isModified());
    }

    void bareIdAsksForItsNameOnce_data() { addServerVersions(); }
    void bareIdAsksForItsNameOnce()
    {
        QFETCH(QString, version);
        EngineApp app;
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        QSignalSpy change(&widget, &MobileInputBase::change);

        // As the loader fills a record: the value, then the flag.
        widget.setData(7);
        widget.setIsModified(false);
        // The id counts at once, before the server has answered; just the name has to be waited
        // for.
        QCOMPARE(widget.selectedID(), 7u);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        runFrames();

        const QList<FakeRequestLogEntry> calls = erp.requests(kCall);
        QCOMPARE(calls.size(), 1);
        const QJsonObject params = calls.first().params;
        QCOMPARE(params.value("model"), QJsonValue("res.partner"));
        QCOMPARE(params.value("method"), QJsonValue("name_get"));
        // 8.0 hands the method the context argument alone: the user's goes there.
        const QJsonValue nameContext = version == "6.1" ? QJsonValue(QJsonObject()) : erp.session()->context();
        // The first argument is a list of ids, even for one record, and the context follows it. On
        // 6.1 that context is an empty object; on 8.0 it must equal the session's.
        QCOMPARE(params.value("args"), QJsonValue(QJsonArray{QJsonArray{7}, nameContext}));
        QCOMPARE(params.value("context_id"), QJsonValue(1));
        QCOMPARE(params.value("domain_id"), QJsonValue(0));
        QCOMPARE(widget.data(), QJsonValue(QJsonArray{7, "Tuinwereld Rotterdam"}));
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Tuinwereld Rotterdam"));
        // The arrival of the name turns the bare 7 into a pair, and this raises one change. It
        // completes the value that was loaded and is no edit, so the modified flag stays false.
        QCOMPARE(change.count(), 1);
        QVERIFY(!widget.isModified());
        runFrames(2);
        QCOMPARE(change.count(), 1);

        // The same id from an on_change: modified this time.
        widget.setData(20);
        // The reply must leave the flag as it was set after the value: false stayed false above,
        // and here true has to stay true.
        widget.setIsModified(true);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Walk-in Customer"));
        QVERIFY(widget.isModified());
        QCOMPARE(widget.selectedID(), 20u);
    }

    // A name that comes back after another choice was made names nothing.
    void aLateNameDoesNotUndoALaterChoice()
    {
        EngineApp app;
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        // Slows the name request for partner 7 so that its reply is still outstanding when the
        // second value is set. Both setData calls run without returning to the event loop in
        // between.
        erp.server().setReplyDelay(kCall, 300);
        widget.setData(7);
        widget.setData(QJsonArray{3, "Jardinerie Lemaire"}); // a record read meanwhile
        // Twice the reply delay, so a late name for 7 has had time to arrive before the choice of
        // partner 3 is checked.
        QTest::qWait(600);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        QCOMPARE(widget.selectedID(), 3u);
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Jardinerie Lemaire"));
    }

    void nameFailuresLeaveTheDisplay()
    {
        EngineApp app;
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        widget.setData(QJsonArray{3, "Jardinerie Lemaire"});
        // Set before the bare id, because setData is what asks for the name. The earlier fill was
        // a pair and needed no request.
        erp.server().setFailure(kCall, FakeOdooServer::Failure::Http500);
        widget.setData(999); // no such partner either way
        QVERIFY(waitIdle(*widget.oeNameGet()));
        runFrames();
        // The id moves on while the text stays: after the failure the widget holds 999 but still
        // shows the name of partner 3. The data also stays a bare number, since it takes a reply
        // to make it a pair.
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Jardinerie Lemaire"));
        QCOMPARE(widget.data(), QJsonValue(999));
        QCOMPARE(widget.selectedID(), 999u);
    }

    void pickerLoadsTheListViewThenSearches_data() { addServerVersions(); }
    void pickerLoadsTheListViewThenSearches()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        widget.setPrompt("Customer");
        widget.setHint("Who buys");
        const QJsonArray customers{QJsonArray{"customer", "=", true}};
        // Must be in place before the picker opens, because the first search is sent during the
        // opening.
        widget.setSuperDomain(customers);
        app.put(&widget);

        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        QCOMPARE(picker->promptLabel()->text(), QStringLiteral("Customer"));
        QCOMPARE(picker->hintLabel()->text(), QStringLiteral("Who buys"));

        // First the list view, then one search: nothing else.
        const QList<FakeRequestLogEntry>& log = erp.server().requestLog();
        // An empty search box must not cause a second search on opening, so the size of the whole
        // log is checked, whatever the routes.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).route, listViewRoute(version));
        QCOMPARE(log.at(1).route, kSearch);
        const QJsonObject view = log.at(0).params;
        QCOMPARE(view.value("model"), QJsonValue("res.partner"));
        if (version == "6.1") {
            QCOMPARE(view.value("view_id"), QJsonValue(false));
            QCOMPARE(view.value("view_type"), QJsonValue("tree"));
            QCOMPARE(view.value("toolbar"), QJsonValue(true));
        } else {
            // Here the values go by position: the view id, the view type, the context and the
            // toolbar flag. The context at index 2 is not compared.
            QCOMPARE(view.value("method"), QJsonValue("fields_view_get"));
            const QJsonArray args = view.value("args").toArray();
            QCOMPARE(args.at(0), QJsonValue(false));
            QCOMPARE(args.at(1), QJsonValue("tree"));
            QCOMPARE(args.at(3), QJsonValue(true));
        }

        const QJsonObject search = log.at(1).params;
        QCOMPARE(search.value("model"), QJsonValue("res.partner"));
        QJsonArray fields;
        for (const QString& name : picker->oeView()->fieldNames())
            fields.append(name);
        // An empty field list is what the picker sends when the view failed to load, so without
        // this check that fallback would pass as a match.
        QVERIFY(!fields.isEmpty());
        QCOMPARE(search.value("fields"), QJsonValue(fields));
        // The widget's own domain comes first and the typed text last. The name term is sent even
        // when the box is empty.
        QCOMPARE(search.value("domain"),
                 QJsonValue(QJsonArray{QJsonArray{"customer", "=", true}, QJsonArray{"name", "ilike", ""}}));
        QCOMPARE(search.value("limit"), QJsonValue(20));
        QCOMPARE(search.value("offset"), QJsonValue(0));
        QCOMPARE(search.value("sort"), QJsonValue(""));

        // The first page of what the domain allows, in the server's order.
        const QStringList expected = partnersLike(erp.server(), "", customers).mid(0, 20);
        // Makes sure the domain allows at least a full page; with fewer partners the limit of 20
        // would not be put to the test.
        QCOMPARE(expected.size(), 20);
        QCOMPARE(names(picker->list()->dataProvider()), expected);
        QCOMPARE(picker->list()->oeDataset(), picker->oeDataset());
        QCOMPARE(picker->list()->oeView(), picker->oeView());
        QCOMPARE(picker->list()->swipeRefresh(), picker->swipeRefresh());
        // The dataset's length is the number of records that match on the server, not the number
        // of rows loaded, so it may exceed the page of 20.
        QVERIFY(picker->oeDataset()->length() > 20);

        // A domain text: the server's notation as written (no form here, so
        // nothing is filled) goes to the picker's dataset.
        picker->close(false);
        runFrames();
        // Empties the literal list first, so that the terms searched for next can come from the
        // text alone.
        widget.setSuperDomain({});
        widget.setSuperDomain_string("[('customer', '=', True), ('supplier', '=', False)]");
        erp.server().clearLog();
        picker = openPicker(app, widget);
        QVERIFY(picker);
        // The Python notation has to arrive as JSON: tuples become arrays, True and False become
        // true and false, and the name term is still appended.
        QCOMPARE(erp.requests(kSearch).last().params.value("domain"),
                 QJsonValue(QJsonArray{QJsonArray{"customer", "=", true}, QJsonArray{"supplier", "=", false},
                                       QJsonArray{"name", "ilike", ""}}));
        QCOMPARE(names(picker->list()->dataProvider()),
                 partnersLike(erp.server(), "", {QJsonArray{"customer", "=", true}, QJsonArray{"supplier", "=", false}}).mid(0, 20));
        picker->close(false);
        runFrames();
    }

    // In a form: the domain compares with another many2one of the form,
    // whose current id takes its place; a pick is what the form saves.
    void formDomainFilledPickedAndSaved_data() { addServerVersions(); }
    void formDomainFilledPickedAndSaved()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        OdooViewLoad loader;
        loader.load("sale.order");
        QVERIFY(waitIdle(loader));
        QVERIFY2(loader.arch(), qPrintable(loader.status()));
        auto* column = new QWidget;
        // Needed before the widgets are built, because buildMany2ones adds them through the
        // column's layout.
        new QVBoxLayout(column);
        buildMany2ones(loader.arch(), loader, column);
        app.put(column);
        MobileM2OInput* partner = widgetNamed(loader, "partner_id");
        MobileM2OInput* invoice = widgetNamed(loader, "partner_invoice_id");
        QVERIFY(partner && invoice);
        if (version == "6.1") // a literal list there, the server's text on 8.0
            QCOMPARE(partner->superDomain(), (QJsonArray{QJsonArray{"customer", "=", true}}));
        else
            QCOMPARE(partner->superDomain_string(), QStringLiteral("[('customer','=',True)]"));
        // The unquoted partner_id is a reference to the form's field, not a string. It stays in
        // the stored text and is replaced when the domain is filled, so a later customer can take
        // its place.
        QCOMPARE(invoice->superDomain_string(), QStringLiteral("['|',('id','=',partner_id),('parent_id','=',partner_id)]"));

        const QJsonObject order = readRecord("sale.order", 59); // a draft of customer 18
        QCOMPARE(order.value("partner_id").toArray().at(0), QJsonValue(18));
        loader.updateData(order);
        runFrames();
        QCOMPARE(partner->selectedID(), 18u);
        // Both references are replaced by the current customer's bare id, 18, not by the id and
        // name pair the record was loaded with.
        QCOMPARE(invoice->filledDomainText(), QStringLiteral("['|',('id','=',18),('parent_id','=',18)]"));
        // Filling the form from a record sets the baseline and must not itself count as a
        // modification.
        QCOMPARE(loader.getModifiedData(), QJsonObject());
        erp.server().clearLog();

        // The invoice address picker searches under the filled domain.
        MobileM2OInputCallout* picker = openPicker(app, *invoice);
        QVERIFY(picker);
        const QJsonArray filled{"|", QJsonArray{"id", "=", 18}, QJsonArray{"parent_id", "=", 18}};
        QJsonArray sent = filled;
        sent.append(QJsonArray{"name", "ilike", ""});
        QCOMPARE(erp.requests(kSearch).size(), 1);
        QCOMPARE(erp.requests(kSearch).first().params.value("domain"), QJsonValue(sent));
        // No page limit is applied to the expected names here, so this also relies on the customer
        // having at most 20 matching addresses.
        QCOMPARE(names(picker->list()->dataProvider()), partnersLike(erp.server(), "", filled));
        picker->close(false);
        runFrames();

        // Another customer, picked: the invoice picker follows it.
        picker = openPicker(app, *partner);
        QVERIFY(picker);
        QVERIFY(pickNamed(app, picker, "Groenland Tuincentrum"));
        runFrames();
        QCOMPARE(partner->selectedID(), 2u);
        // The picker is opened anew and has to fill the domain again: the invoice widget's text
        // has not changed, but the customer it refers to went from 18 to 2.
        picker = openPicker(app, *invoice);
        QVERIFY(picker);
        const QJsonArray refilled{"|", QJsonArray{"id", "=", 2}, QJsonArray{"parent_id", "=", 2}};
        QCOMPARE(names(picker->list()->dataProvider()), partnersLike(erp.server(), "", refilled));
        QCOMPARE(picker->list()->count(), 3); // the company and its two contacts
        QVERIFY(pickNamed(app, picker, "Groenland Tuincentrum, Accounts"));
        runFrames();
        // Each pick also asks for the record's name. Both replies are awaited so that none is
        // under way while the form's changes are read and saved.
        QVERIFY(waitIdle(*invoice->oeNameGet()));
        QVERIFY(waitIdle(*partner->oeNameGet()));
        runFrames();

        // What the form saves: the ids picked.
        QVERIFY(loader.isDataModified());
        const QJsonObject modified = loader.getModifiedData();
        // A many2one is saved as its bare id, and fields that were not changed are left out, so
        // the object holds exactly these two entries.
        QCOMPARE(modified, (QJsonObject{{"partner_id", 2}, {"partner_invoice_id", 28}}));
        OdooDatasetSave save;
        save.save("sale.order", 59, modified);
        QVERIFY(waitIdle(save));
        QCOMPARE(save.status(), QStringLiteral("Saved"));
        const QJsonObject saved = readRecord("sale.order", 59);
        // Reading gives the pair again, with the name supplied by the server, although just the id
        // was sent.
        QCOMPARE(saved.value("partner_id"), QJsonValue(QJsonArray{2, "Groenland Tuincentrum"}));
        QCOMPARE(saved.value("partner_invoice_id"), QJsonValue(QJsonArray{28, "Groenland Tuincentrum, Accounts"}));

        // Filled again from the saved record: not modified, the pairs' ids kept.
        loader.updateData(saved);
        // The saved record becomes the new baseline, so the picks that counted as changes a moment
        // ago no longer do.
        QCOMPARE(loader.getModifiedData(), QJsonObject());
        QCOMPARE(invoice->selectedID(), 28u);
        QCOMPARE(invoice->textLabel()->text(), QStringLiteral("Groenland Tuincentrum, Accounts"));
    }

    // A list view that fails to load still gives a search, for every field.
    void pickerSearchesWhenTheListViewFails()
    {
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        // Replaces the whole call_kw route, which is how 8.0 loads a list view. Searches use
        // another route and still work. The handler refers to the fixture, which outlives every
        // request made here.
        erp.server().setRouteHandler("/web/dataset/call_kw", [&](const FakeHttpRequest& r) {
            return erp.server().errorReply(r, FakeFault::accessError("No list view for you"));
        });
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        app.put(&widget);
        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        QCOMPARE(erp.requests(kSearch).size(), 1);
        // With no view there are no field names to list, so the array is empty. The domain and the
        // page size do not depend on the view, and the list still gets its 20 rows.
        QCOMPARE(erp.requests(kSearch).first().params.value("fields"), QJsonValue(QJsonArray()));
        QCOMPARE(picker->list()->count(), 20);
        picker->close(false);
    }

    // Typing: each search supersedes the one under way, so a reply that
    // comes late for an older text is not shown.
    void typingShowsTheLatestText_data() { addServerVersions(); }
    void typingShowsTheLatestText()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        app.put(&widget);
        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        // The box must have the focus on opening, so that a user can type without tapping it
        // first. The simulated keys are sent to the box directly and would not show this.
        QVERIFY(picker->searchInput()->hasFocus());
        erp.server().clearLog();

        // "Gr": its answer comes late.
        erp.server().setReplyDelay(kSearch, 1500);
        QTest::keyClicks(picker->searchInput(), "Gr");
        QTest::keyClick(picker->searchInput(), Qt::Key_Return);
        runFrames();
        // The first request has to be in the log before the delay is lowered; otherwise "Gr" might
        // be answered at once too and the replies would arrive in order.
        QTRY_COMPARE(erp.requests(kSearch).size(), 1);
        // "Gro": answered at once.
        erp.server().setReplyDelay(kSearch, 0);
        // A key without Shift types a lower-case letter, so the box goes from "Gr" to "Gro".
        QTest::keyClick(picker->searchInput(), Qt::Key_O);
        QTest::keyClick(picker->searchInput(), Qt::Key_Return);
        runFrames();
        QTRY_COMPARE(erp.requests(kSearch).size(), 2);
        const QList<FakeRequestLogEntry> searches = erp.requests(kSearch);
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches.at(0).params.value("domain"), QJsonValue(QJsonArray{QJsonArray{"name", "ilike", "Gr"}}));
        QCOMPARE(searches.at(1).params.value("domain"), QJsonValue(QJsonArray{QJsonArray{"name", "ilike", "Gro"}}));

        const QStringList latest = partnersLike(erp.server(), "Gro");
        const QStringList older = partnersLike(erp.server(), "Gr");
        // Guards the test data: if both texts found the same partners, a late "Gr" reply shown by
        // mistake could not be told from the right answer.
        QVERIFY(latest.size() >= 2);
        QVERIFY(older.size() > latest.size()); // the two answers differ
        QTRY_COMPARE(names(picker->list()->dataProvider()), latest);
        // The "Gr" reply arrives now and is dropped.
        QTest::qWait(1800);
        QCOMPARE(names(picker->list()->dataProvider()), latest);
        QVERIFY(!picker->oeDataset()->busy());

        // Without Enter, the box asks 750 ms after the last keystroke.
        QSignalSpy asked(picker->searchInput(), &SearchInput::searchRequest);
        // Removes the three letters of "Gro", so that the box holds exactly "Hor" afterwards.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(picker->searchInput(), Qt::Key_Backspace);
        QTest::keyClicks(picker->searchInput(), "Hor");
        // Six keystrokes have been made and still no search was sent, as each one starts the delay
        // again. The count of 3 below shows that together they cause a single request.
        QCOMPARE(erp.requests(kSearch).size(), 2);
        QVERIFY(asked.wait(2000));
        runFrames();
        QTRY_COMPARE(erp.requests(kSearch).size(), 3);
        QVERIFY(waitIdle(*picker->oeDataset()));
        QCOMPARE(names(picker->list()->dataProvider()), partnersLike(erp.server(), "Hor"));
        picker->close(false);
    }

    // Picking: one change and one name request; the name shows at once.
    void pickingARow_data() { addServerVersions(); }
    void pickingARow()
    {
        QFETCH(QString, version);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp(version);
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        app.put(&widget);
        // A pair fills the widget without a name request, and the spy is created after it, so the
        // change counted later belongs to the pick.
        widget.setData(QJsonArray{3, "Jardinerie Lemaire"});
        widget.setIsModified(false);
        QSignalSpy change(&widget, &MobileInputBase::change);

        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        QTest::keyClicks(picker->searchInput(), "Hortus");
        QTest::keyClick(picker->searchInput(), Qt::Key_Return);
        runFrames();
        QVERIFY(waitIdle(*picker->oeDataset()));
        runFrames();
        QCOMPARE(picker->list()->count(), 2);
        // The second row is used on purpose: a picker that took the first match whatever was
        // tapped would fail the checks below.
        const QJsonObject second = picker->list()->itemAt(1).toObject();
        QCOMPARE(second.value("name"), QJsonValue("Hortus Utrecht BV, Warehouse"));
        // Cleared after the search, so that the single name request counted below is the one
        // caused by the pick.
        erp.server().clearLog();

        QSignalSpy closed(picker, &MobileM2OInputCallout::closed);
        IconItemRenderer* row = picker->list()->rendererAt(1);
        QVERIFY(row);
        app.tap(row);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().at(0).toBool(), true);
        const quint32 id = second.value("id").toInt();
        // No frame has run since the tap: id, label and data are taken from the row itself, and
        // the name request that follows just confirms them. The change signal comes with the next
        // frame.
        QCOMPARE(widget.selectedID(), id);
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Hortus Utrecht BV, Warehouse"));
        QCOMPARE(widget.data(), QJsonValue(QJsonArray{int(id), "Hortus Utrecht BV, Warehouse"}));
        QVERIFY(widget.isModified());
        QCOMPARE(widget.getValue(), QString::number(id));
        runFrames();
        QCOMPARE(change.count(), 1);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        runFrames(2);
        // The reply carries the name already shown, so it raises no second change, unlike the
        // reply to a bare id, which completes the value.
        QCOMPARE(change.count(), 1);
        QCOMPARE(erp.requests(kCall).size(), 1);
        const QJsonValue nameContext = version == "6.1" ? QJsonValue(QJsonObject()) : erp.session()->context();
        QCOMPARE(erp.requests(kCall).first().params.value("args"),
                 QJsonValue(QJsonArray{QJsonArray{int(id)}, nameContext}));
        // The widget lets go of the picker once it has closed, so each opening has to fetch the
        // pointer again.
        QVERIFY(!widget.callout());
    }

    // OK without a row, Cancel and a press outside keep the choice.
    void closingWithoutARow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK without a row") << "ok";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("outside") << "outside";
    }
    void closingWithoutARow()
    {
        QFETCH(QString, how);
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp("6.1");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        app.put(&widget);
        widget.setData(QJsonArray{3, "Jardinerie Lemaire"});
        widget.setIsModified(false);
        QSignalSpy change(&widget, &MobileInputBase::change);
        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        // Created before the press, since the signal is sent while the press is handled. Its
        // argument tells how the picker was left: true for OK, even with no row chosen, and false
        // for Cancel or a press outside.
        QSignalSpy closed(picker, &MobileM2OInputCallout::closed);
        if (how == "ok")
            app.tap(picker->okBtn());
        else if (how == "cancel")
            app.tap(picker->cancelBtn());
        else
            app.tapOutside();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().at(0).toBool(), how == "ok");
        runFrames(2);
        // For this widget OK without a row means no new choice, so partner 3 stays. The chooser
        // bound to a model clears its value in the same case.
        QCOMPARE(widget.selectedID(), 3u);
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Jardinerie Lemaire"));
        QVERIFY(!widget.isModified());
        QCOMPARE(change.count(), 0);
        QCOMPARE(erp.requests(kCall).size(), 0);
    }

    void readonlyOpensNoPicker()
    {
        EngineApp app;
        MobileM2OInput widget;
        widget.setOeFieldInfo(partnerField(&widget));
        app.put(&widget);
        widget.setIsReadonly(true);
        QVERIFY(!widget.lookupBtn()->isEnabled());
        // Tries both ways in, a click from code and a tap on screen. Qt ignores click() on a
        // disabled button, so the first relies on the state checked above.
        widget.lookupBtn()->click();
        app.tap(widget.lookupBtn());
        runFrames(2);
        QVERIFY(!widget.callout());
        widget.setIsReadonly(false);
        QVERIFY(widget.lookupBtn()->isEnabled());
    }

    // The chooser bound to a model name.
    void simpleChooserByModel()
    {
        EngineApp app(QSize(480, 800));
        DemoErpFixture erp("8.0");
        QVERIFY2(erp.error().isEmpty(), qPrintable(erp.error()));
        MobileSimpleM2OInput widget;
        widget.setModel("res.partner");
        QCOMPARE(widget.model(), QStringLiteral("res.partner"));
        // The chooser has no form to take a view from, so setting the model makes it load the list
        // view with a loader of its own, before it is even on screen.
        QVERIFY(waitIdle(*widget.ownViewLoader()));
        QCOMPARE(erp.requests("/web/dataset/call_kw").size(), 1);
        QCOMPARE(erp.requests("/web/dataset/call_kw").first().params.value("args").toArray().at(1),
                 QJsonValue("tree"));
        app.put(&widget);
        QSignalSpy change(&widget, &MobileInputBase::change);
        QSignalSpy selected(&widget, &MobileM2OInput::selectedIDChanged);

        // A preset id: its name is asked for.
        widget.setSelectedID(7);
        // The id signal is sent at once, while change waits for the name: it is counted only after
        // the reply has made the value a pair.
        QCOMPARE(selected.count(), 1);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        runFrames();
        QCOMPARE(widget.data(), QJsonValue(QJsonArray{7, "Tuinwereld Rotterdam"}));
        QCOMPARE(change.count(), 1);
        // The same id again: nothing at all.
        erp.server().clearLog();
        // Setting the id it already has must end before any signal or request, or code that writes
        // the id back on every update would ask for the name each time.
        widget.setSelectedID(7);
        runFrames(2);
        QCOMPARE(erp.server().requestLog().size(), 0);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(change.count(), 1);

        // A record name: found and chosen; a name no record has: nothing.
        widget.setData("Reims Paysages");
        QVERIFY(waitIdle(*widget.oeGetIDFromName()));
        const QJsonObject lookup = erp.requests(kSearch).first().params;
        QCOMPARE(lookup.value("fields"), QJsonValue(QJsonArray{"id", "name"}));
        QCOMPARE(lookup.value("domain"), QJsonValue(QJsonArray{QJsonArray{"name", "=", "Reims Paysages"}}));
        QCOMPARE(lookup.value("limit"), QJsonValue(1));
        QCOMPARE(widget.selectedID(), 19u);
        QVERIFY(waitIdle(*widget.oeNameGet()));
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Reims Paysages"));
        // The lookup finds nothing, and that must not clear the widget: partner 19 and its name
        // stay.
        widget.setData("Nobody By This Name");
        QVERIFY(waitIdle(*widget.oeGetIDFromName()));
        runFrames(2);
        QCOMPARE(widget.selectedID(), 19u);
        QCOMPARE(widget.textLabel()->text(), QStringLiteral("Reims Paysages"));

        // OK with no row: the choice is cleared, and that is a change.
        change.clear();
        MobileM2OInputCallout* picker = openPicker(app, widget);
        QVERIFY(picker);
        QCOMPARE(picker->oeDataset()->model(), QStringLiteral("res.partner"));
        app.tap(picker->okBtn());
        // OK without a row is an explicit "none" here: the id becomes 0, the data null and the
        // label empty, and one change is raised.
        QCOMPARE(widget.selectedID(), 0u);
        QCOMPARE(widget.data(), QJsonValue(QJsonValue::Null));
        QCOMPARE(widget.textLabel()->text(), QString());
        runFrames();
        QCOMPARE(change.count(), 1);

        // Choosing the same record twice raises change each time.
        for (int round = 0; round < 2; ++round) {
            picker = openPicker(app, widget);
            QVERIFY(picker);
            const QJsonObject first = picker->list()->itemAt(0).toObject();
            app.tap(picker->list()->rendererAt(0));
            QCOMPARE(widget.selectedID(), quint32(first.value("id").toInt()));
            QCOMPARE(widget.data(), QJsonValue(QJsonArray{first.value("id"), first.value("name")}));
            runFrames();
            // One change was already counted for the clearing, so the total is 2 after the first
            // round and 3 after the second, although the second pick gives the same record and the
            // same data.
            QCOMPARE(change.count(), 2 + round);
        }
    }
};

// Supplies main with the application object that widgets need. The class is declared in a source
// file, so its generated moc code has to be included after it.
QTEST_MAIN(TestEngineMany2one)
#include "tst_engine_many2one.moc"
