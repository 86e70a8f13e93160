// The partner map and the customer profile against the demo server on 6.1
// and 8.0: the keyword and area reads (their exact requests), pins and list
// from the replies, the area re-read 1 s after a pan and none after a pan
// made during a read, the stored map bounds, and the profile's read and
// labels. Tiles come from a local tile server.

#include "FakeTileServer.h"
#include "ShellHomeTestSupport.h"
#include "components/ItemList.h"
#include "components/NumberFormatter.h"
#include "components/SearchInput.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/ClassRegistry.h"
#include "platform/KeyValueStore.h"
#include "platform/TileMap.h"
#include "components/ScreenNames.h"
#include "views/apps/map/CustomerProfileView.h"
#include "views/apps/map/MapView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace shelltest;
using platform::map::LatLng;
using platform::map::LatLngBounds;

// QFETCH and addColumn need these types known to the meta-type system;
// storedBoundsCentreTheMapAtZoomFour has both as columns. The macro specialises a template and has
// to stand outside any namespace.
Q_DECLARE_METATYPE(LatLng)
Q_DECLARE_METATYPE(LatLngBounds)

namespace {

// Reads of other models, such as the 6.1 addresses, go through this route too. A delay, failure or
// handler set on it therefore touches them as well.
const QString kRead = QStringLiteral("/web/dataset/search_read");

// Picks the partner reads out of the shared route, in the order they were logged, so last() is the
// newest. A request is listed once it has arrived, answered or not; waitRead() adds the check for
// the answer.
QList<FakeRequestLogEntry> partnerReads(ShellApp& shell)
{
    QList<FakeRequestLogEntry> found;
    for (const auto& entry : shell.requests(kRead)) {
        if (entry.params.value(QStringLiteral("model")).toString() == QLatin1String("res.partner"))
            found.append(entry);
    }
    return found;
}

// 6.1 partners have no street (it is on their res.partner.address).
QJsonArray mapFields(const QString& version)
{
    // The order counts, because checkRead() compares the arrays element by element.
    if (version == QLatin1String("6.1"))
        return {"id", "name", "partner_latitude", "partner_longitude", "city"};
    return {"id", "name", "partner_latitude", "partner_longitude", "city", "street"};
}

// A partner's own value of an address field: on 6.1 its address's.
QJsonValue addressValue(const FakeModelStore& store, const QString& version, int partner, const QString& field)
{
    if (version != QLatin1String("6.1"))
        return store.record(QStringLiteral("res.partner"), partner).value(field);
    // On 6.1 the first address found for the partner is taken. Without one the result is false,
    // the server's way to write an empty field; toString() turns it into "" and toInt() into 0.
    const QList<int> addresses =
        store.search(QStringLiteral("res.partner.address"), QJsonArray{QJsonArray{"partner_id", "=", partner}});
    return addresses.isEmpty() ? QJsonValue(false) : store.record(QStringLiteral("res.partner.address"), addresses.first()).value(field);
}

// The fields of the version's res.partner that a request names and the
// model lacks.
QStringList unknownPartnerFields(ShellApp& shell)
{
    // Goes through the reads of any model on the route, not partners alone, and returns entries of
    // the form "model.field". "id" is passed over because a model's field list need not name it.
    // For a model the store does not know, the other fields are reported. An empty list is the
    // passing result.
    QStringList unknown;
    for (const auto& entry : shell.requests(kRead)) {
        const QString model = entry.params.value(QStringLiteral("model")).toString();
        const FakeModel* m = shell.server().store().model(model);
        for (const QJsonValue& f : entry.params.value(QStringLiteral("fields")).toArray()) {
            if (f.toString() != QLatin1String("id") && (!m || !m->fields.contains(f.toString())))
                unknown << model + QLatin1Char('.') + f.toString();
        }
    }
    return unknown;
}

// The profile's read, as each version's res.partner has its fields.
QJsonArray profileFields(const QString& version)
{
    // The shared fields come first and the version's own are appended, in the order the request
    // must have them.
    QJsonArray fields{"id", "name", "parent_id", "ref", "title", "user_id", "partner_latitude", "partner_longitude",
                      "city", "email", "phone", "mobile", "website", "last_reconciliation_date", "debit",
                      "debit_limit", "credit", "credit_limit"};
    if (version == QLatin1String("6.1"))
        return fields << "country" << "subname";
    return fields << "country_id" << "street" << "state_id" << "fax";
}

// Domains are in prefix form: "|" joins the two conditions after it, and the rest are joined by
// "and". This reads as (name or city matches) and latitude is not 0 and longitude is not 0. An
// empty keyword matches any text, so the opening read uses the same domain with "".
QJsonArray keywordDomain(const QString& k)
{
    return {"|", QJsonArray{"name", "ilike", k}, QJsonArray{"city", "ilike", k},
            QJsonArray{"partner_latitude", "<>", "0"}, QJsonArray{"partner_longitude", "<>", "0"}};
}

// The bounds are given by the upper left corner (ul) and the lower right (lr). The order of the
// conditions differs between the two branches and is part of what checkRead() compares.
QJsonArray areaDomain(const LatLngBounds& b)
{
    // The left edge is greater than the right one when the view crosses the date line. From 170 to
    // -172 a partner must lie at 170 or more, or at -172 or less; no longitude meets both, so "|"
    // takes the place of "and".
    if (b.ul.lng > b.lr.lng)
        return {QJsonArray{"partner_latitude", "<=", b.ul.lat}, QJsonArray{"partner_latitude", ">=", b.lr.lat}, "|",
                QJsonArray{"partner_longitude", ">=", b.ul.lng}, QJsonArray{"partner_longitude", "<=", b.lr.lng}};
    return {QJsonArray{"partner_latitude", "<=", b.ul.lat}, QJsonArray{"partner_longitude", ">=", b.ul.lng},
            QJsonArray{"partner_latitude", ">=", b.lr.lat}, QJsonArray{"partner_longitude", "<=", b.lr.lng}};
}

// The read's params as the request carries them, apart from the session.
void checkRead(const FakeRequestLogEntry& entry, const QString& version, const QJsonArray& fields,
               const QJsonArray& domain, int limit)
{
    // A failing QCOMPARE leaves this function but not its caller, which goes on; the test is
    // counted as failed all the same.
    const QJsonObject p = entry.params;
    QCOMPARE(p.value("model").toString(), QStringLiteral("res.partner"));
    QCOMPARE(p.value("fields").toArray(), fields);
    QCOMPARE(p.value("domain").toArray(), domain);
    QCOMPARE(p.value("limit").toInt(), limit);
    QCOMPARE(p.value("offset").toInt(), 0);
    // Asked for separately, since a missing "sort" would also give "" in the next line.
    QVERIFY(p.contains("sort"));
    QCOMPARE(p.value("sort").toString(), QString());
    // The session travels in the params on 6.1 and 7.0 and must be absent on 8.0.
    QCOMPARE(p.contains("session_id"), version != QLatin1String("8.0"));
}

// Starts a shell against the demo server of one version and pushes the map. view points to a view
// in the shell's navigator and is null when the shell reported an error or the push gave no
// MapView. Tests call opened() first, which returns false in that case and otherwise waits for the
// opening read.
struct MapScreen
{
    explicit MapScreen(const QString& version)
        : shell(version)
    {
        if (!shell.erp.error().isEmpty())
            return;
        shell.navigator()->pushView(QString::fromLatin1(screens::MapView));
        shell.navigator()->finishTransition();
        view = qobject_cast<MapView*>(shell.navigator()->activeView());
    }

    // The opening read, answered.
    bool opened()
    {
        if (!view)
            return false;
        // The opening read is started by a deferred call, so the frames have to run before it can
        // be waited for.
        settle();
        return waitRead(1);
    }

    // Until count partner reads were answered.
    bool waitRead(int count)
    {
        // Gives up after 10 s and returns false. More reads than asked for also satisfy it, so
        // tests that need an exact number compare the size afterwards.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            // Both halves are needed. An idle service alone would also be seen before a delayed
            // read has begun, and the logged request alone before its reply.
            if (partnerReads(shell).size() >= count && !view->oePartner()->busy()) {
                // Pins and list are filled by deferred calls after the reply; they are current
                // when this returns.
                settle();
                return true;
            }
            // qWait() runs the event loop, which the area timer and the network replies depend on.
            QTest::qWait(10);
        }
        return false;
    }

    platform::TileMap* map() const { return view->mapDisplay(); }

    // Loads the file afresh through a store of its own, so it shows what was written to disk and
    // not what the app holds in memory. Without a stored value the result is not an object.
    QJsonValue storedBounds()
    {
        platform::KeyValueStore store(shell.app().p().filePath());
        store.load();
        return store.getProperty(QStringLiteral("mapBoundsLL"));
    }

    ShellApp shell;
    MapView* view = nullptr;
};

// pointOf() gives a position in the map's pixels, so this compares with the visible widget area.
// With no pins the result is true; callers check the number of pins separately.
bool allPinsInside(platform::TileMap* map)
{
    for (const platform::MapMarker& m : map->markers()) {
        if (!QRectF(QPointF(0, 0), QSizeF(map->size())).contains(map->pointOf(m.position)))
            return false;
    }
    return true;
}

// Street and city are JSON values rather than strings so that false, the server's empty field, can
// be passed too.
QJsonObject partner(int id, const QString& name, double lat, double lng, const QJsonValue& street,
                    const QJsonValue& city)
{
    return {{"id", id}, {"name", name}, {"partner_latitude", lat}, {"partner_longitude", lng},
            {"street", street}, {"city", city}};
}

void versionRows()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("6.1") << "6.1";
    QTest::newRow("7.0") << "7.0";
    QTest::newRow("8.0") << "8.0";
}

} // namespace

// Each test starts its own shell and server, so reads are counted from zero, while the tile server
// serves the whole class. The timing tests run in real time: they wait for the area delay and then
// look again for reads that should not follow. partnerReads() counts the requests, checkRead()
// compares their content, and the view's own objects show the result.
class TestAppsMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tiles.listen());
        // The template is a static default of TileMap, so it is set before the first test builds a
        // map.
        platform::TileMap::setDefaultUrlTemplate(m_tiles.urlTemplate());
    }

    void cleanupTestCase()
    {
        // The tile server goes away with this object, so the default is emptied to leave no
        // address that nobody answers.
        platform::TileMap::setDefaultUrlTemplate(QString());
    }

    void opensOnTheFirstPartnersWithAPosition_data() { versionRows(); }

    void opensOnTheFirstPartnersWithAPosition()
    {
        QFETCH(QString, version);
        MapScreen s(version);
        QVERIFY2(s.shell.erp.error().isEmpty(), qPrintable(s.shell.erp.error()));
        QVERIFY(s.view);
        QCOMPARE(s.view->currentState(), QStringLiteral("map"));
        QVERIFY(s.opened());
        QCOMPARE(s.view->title(), QString());
        QCOMPARE(s.shell.shownTitle(), QString());
        const auto reads = partnerReads(s.shell);
        QCOMPARE(reads.size(), 1);
        // Opening is a keyword read with an empty keyword and a limit of 20; an area read has a
        // limit of 100.
        checkRead(reads.first(), version, mapFields(version), keywordDomain(QString()), 20);
        QVERIFY(s.view->wasSearchByKeyword());

        const QJsonArray records = s.view->oePartner()->records();
        QCOMPARE(records.size(), 20);
        // records() is the page that was read, length() the number of matches on the server. The
        // demo data has more than one page, which shows that the limit took effect.
        QVERIFY(s.view->oePartner()->length() > 20);
        // 6.1: the streets come with the partners' addresses.
        if (version == QLatin1String("6.1"))
            QVERIFY(QTest::qWaitFor([&] { return s.view->oeAddress()->records().size() == 20 && !s.view->oeAddress()->busy(); }, 5000));
        settle();
        QCOMPARE(unknownPartnerFields(s.shell), QStringList());
        const QList<platform::MapMarker> pins = s.map()->markers();
        QCOMPARE(pins.size(), 20);
        for (int i = 0; i < records.size(); ++i) {
            const QJsonObject r = records.at(i).toObject();
            // The domain leaves out partners at latitude or longitude 0.
            QVERIFY(r.value("partner_latitude").toDouble() != 0);
            QVERIFY(r.value("partner_longitude").toDouble() != 0);
            // Pins and records run in the same order, one pin per record, so they are compared by
            // index.
            QCOMPARE(pins.at(i).position.lat, r.value("partner_latitude").toDouble());
            QCOMPARE(pins.at(i).position.lng, r.value("partner_longitude").toDouble());
            QCOMPARE(pins.at(i).title, r.value("name").toString());
            QCOMPARE(pins.at(i).hoverText, r.value("name").toString());
            // The expected street is taken from the store, because a 6.1 partner record has none.
            // The check that follows keeps an empty street from matching an empty pin text.
            const QString street = addressValue(s.shell.server().store(), version, r.value("id").toInt(), "street").toString();
            QVERIFY(!street.isEmpty());
            QCOMPARE(pins.at(i).text, street);
            QVERIFY(!pins.at(i).labelVisible);
            // The list rows carry the street on 6.1 too, so it has been merged into the row from
            // the address read.
            QCOMPARE(s.view->partnerList()->dataProvider().at(i).toObject().value("street").toString(), street);
        }
        QCOMPARE(s.view->partnerList()->dataProvider().size(), records.size());
        // Fitted to the pins: all on the map, at a zoom that shows a region.
        QVERIFY(allPinsInside(s.map()));
        QVERIFY(s.map()->zoom() >= 5 && s.map()->zoom() <= 9);
        // The tiles of that view come from the tile server.
        QTRY_VERIFY(!m_tiles.requests().isEmpty());
    }

    void statesShowMapListOrBoth()
    {
        MapScreen s(QStringLiteral("6.1"));
        QVERIFY(s.opened());
        platform::Navigator* nav = s.shell.navigator();
        // A button counts as shown when it is both in the action bar and visible. One removed from
        // the bar may still exist as a widget.
        auto shown = [&](QWidget* w) { return nav->isInActionBar(w) && w->isVisible(); };
        QVERIFY(s.map()->isVisible());
        QVERIFY(!s.view->partnerList()->isVisible());
        // In a single state the button of that state is missing; with map and list together, the
        // three are offered.
        QVERIFY(shown(s.view->allBtn()) && shown(s.view->listBtn()) && !shown(s.view->mapBtn()));
        s.view->listBtn()->click();
        QCOMPARE(s.view->currentState(), QStringLiteral("list"));
        QVERIFY(!s.map()->isVisible());
        QVERIFY(s.view->partnerList()->isVisible());
        QVERIFY(shown(s.view->allBtn()) && shown(s.view->mapBtn()) && !shown(s.view->listBtn()));
        s.view->allBtn()->click();
        // Moving to both parts queues new layout requests. Sending them now makes the heights
        // below final without waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(s.map()->isVisible() && s.view->partnerList()->isVisible());
        QVERIFY(shown(s.view->allBtn()) && shown(s.view->mapBtn()) && shown(s.view->listBtn()));
        // Map and list share the height equally. Two pixels are allowed for rounding.
        QVERIFY(qAbs(s.map()->height() - s.view->partnerList()->height()) <= 2);
        s.view->mapBtn()->click();
        QCOMPARE(s.view->currentState(), QStringLiteral("map"));
    }

    void keywordSearch_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("expected");
        QTest::newRow("6.1 name") << "6.1" << "tuin" << 4;
        QTest::newRow("8.0 name") << "8.0" << "tuin" << 4;
        // The keyword is in capitals while the stored city is "Gent", so a match shows that case
        // is ignored.
        QTest::newRow("6.1 city, any case") << "6.1" << "GENT" << 3;
        QTest::newRow("8.0 city, any case") << "8.0" << "GENT" << 3;
        QTest::newRow("6.1 nothing") << "6.1" << "zzz" << 0;
    }

    void keywordSearch()
    {
        QFETCH(QString, version);
        QFETCH(QString, keyword);
        QFETCH(int, expected);
        MapScreen s(version);
        QVERIFY(s.opened());
        // Kept for the row without matches, where centre and zoom must be exactly as they were.
        const LatLng before = s.map()->center();
        const int zoomBefore = s.map()->zoom();

        s.view->searchBtn()->click();
        settle();
        SearchCallout* callout = s.view->searchCallout();
        QVERIFY(callout->isOpen());
        // This goes the user's way through the callout. Other tests call searchPartner() directly
        // when the callout does not matter.
        callout->searchInput()->setText(keyword);
        callout->searchBtn()->click();
        settle();
        QVERIFY(!callout->isOpen());
        QVERIFY(s.waitRead(2));
        const auto reads = partnerReads(s.shell);
        QCOMPARE(reads.size(), 2);
        checkRead(reads.last(), version, mapFields(version), keywordDomain(keyword), 20);

        const QJsonArray records = s.view->oePartner()->records();
        QCOMPARE(records.size(), expected);
        for (const QJsonValue& r : records) {
            const QString name = r.toObject().value("name").toString();
            const QString city = r.toObject().value("city").toString();
            // A row may match by either field, so a record found by its city need not have the
            // keyword in its name.
            QVERIFY(name.contains(keyword, Qt::CaseInsensitive) || city.contains(keyword, Qt::CaseInsensitive));
        }
        QCOMPARE(s.map()->markers().size(), expected);
        QCOMPARE(s.view->partnerList()->count(), expected);
        if (expected > 0) {
            QVERIFY(allPinsInside(s.map()));
        } else {
            // No pins: the map stays where it was.
            QCOMPARE(s.map()->center(), before);
            QCOMPARE(s.map()->zoom(), zoomBefore);
        }
    }

    void aCancelledSearchReadsNothing()
    {
        MapScreen s(QStringLiteral("6.1"));
        QVERIFY(s.opened());
        s.view->searchBtn()->click();
        settle();
        s.view->searchCallout()->searchInput()->setText(QStringLiteral("tuin"));
        s.view->searchCallout()->closeBtn()->click();
        settle();
        // A request takes real time to reach the server's log. Without the wait, one sent by
        // mistake could be missed.
        QTest::qWait(100);
        QCOMPARE(partnerReads(s.shell).size(), 1);
    }

    void panReadsTheAreaOneSecondAfterTheLastStep_data() { versionRows(); }

    void panReadsTheAreaOneSecondAfterTheLastStep()
    {
        QFETCH(QString, version);
        MapScreen s(version);
        QVERIFY(s.opened());
        // Fitting the map to the opening pins stores nothing; bounds are written by a pan.
        QVERIFY(!s.storedBounds().isObject());

        QElapsedTimer sinceLast;
        // The steps come at about 0, 300 and 600 ms. The wait after each is shorter than the
        // delay, so the opening read must still be the sole one logged.
        for (int step = 0; step < 3; ++step) {
            s.map()->panBy(QPointF(-20, 10));
            sinceLast.start();
            // Every step writes the bounds at once.
            LatLngBounds stored;
            // boundsFromJson() returns false when the stored value holds no bounds, so a missing
            // entry fails here and not in the comparison.
            QVERIFY(MapView::boundsFromJson(s.storedBounds(), &stored));
            QCOMPARE(stored, s.map()->bounds());
            QTest::qWait(300);
            QCOMPARE(partnerReads(s.shell).size(), 1);
        }
        QVERIFY(s.waitRead(2));
        // Tells a delay that starts anew from one counted from the first step. With a delay of 1 s
        // the latter would read about 400 ms after the last step. The 50 ms make room for a timer
        // that fires slightly early.
        QVERIFY(sinceLast.elapsed() >= MapView::kAreaReadDelayMs - 50);
        // Taken after the reply came in, so the later comparison covers the checks in between.
        const LatLng center = s.map()->center();
        const auto reads = partnerReads(s.shell);
        QCOMPARE(reads.size(), 2);
        // The domain is built from the bounds the map has now. It matches because an area read
        // does not move the map.
        checkRead(reads.last(), version, mapFields(version), areaDomain(s.map()->bounds()), 100);
        QVERIFY(!s.view->wasSearchByKeyword());

        // The reply puts its partners on the map and does not move it.
        const QJsonArray records = s.view->oePartner()->records();
        QVERIFY(!records.isEmpty());
        QCOMPARE(s.map()->markers().size(), records.size());
        QCOMPARE(s.view->partnerList()->count(), int(records.size()));
        QCOMPARE(s.map()->center(), center);
        const LatLngBounds b = s.map()->bounds();
        for (const QJsonValue& r : records) {
            const double lat = r.toObject().value("partner_latitude").toDouble();
            const double lng = r.toObject().value("partner_longitude").toDouble();
            // The edges count as inside, as in the domain. The plain comparison of longitudes
            // holds because this view does not cross the date line.
            QVERIFY(lat <= b.ul.lat && lat >= b.lr.lat && lng >= b.ul.lng && lng <= b.lr.lng);
        }
        // Nothing more follows.
        QTest::qWait(MapView::kAreaReadDelayMs + 200);
        QCOMPARE(partnerReads(s.shell).size(), 2);
    }

    // A pan while a read is out: once that read has answered, the area the
    // map shows then is read, once.
    void aPanDuringAReadReadsTheLatestAreaAfterIt_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("the running read answers") << false;
        QTest::newRow("the running read fails") << true;
    }

    void aPanDuringAReadReadsTheLatestAreaAfterIt()
    {
        QFETCH(bool, fails);
        MapScreen s(QStringLiteral("6.1"));
        QVERIFY(s.opened());
        // The keyword read stays out for 600 ms, time enough for both pans to fall into it.
        s.shell.server().setReplyDelay(kRead, 600);
        // The last argument limits the failure to one request, so the area read that follows is
        // answered normally.
        if (fails)
            s.shell.server().setFailure(kRead, FakeOdooServer::Failure::Http500, 1);
        s.view->searchPartner(QStringLiteral("tuin"));
        // The service is busy as soon as searchPartner() returns. The pans below would otherwise
        // start the usual timer.
        QVERIFY(s.view->oePartner()->busy());
        s.map()->panBy(QPointF(30, 0));
        s.map()->panBy(QPointF(30, 0));
        settle();
        // While a read is out, a pan starts no timer; the area is read when the running read has
        // ended, whether it was answered or failed.
        QVERIFY(!s.view->areaTimer());
        // The bounds are stored all the same.
        QVERIFY(s.storedBounds().isObject());
        // The opening read, the keyword read and one area read. Two pans together cause a single
        // one.
        QVERIFY(s.waitRead(3));
        const auto reads = partnerReads(s.shell);
        QCOMPARE(reads.size(), 3);
        // The area the map shows (after the keyword's pins were fitted,
        // when they came); an area read leaves the map where it is.
        checkRead(reads.last(), QStringLiteral("6.1"), mapFields(QStringLiteral("6.1")), areaDomain(s.map()->bounds()), 100);
        QVERIFY(!s.view->wasSearchByKeyword());
        // Longer than the area delay, so a second area read for the other pan would show up by
        // now.
        QTest::qWait(MapView::kAreaReadDelayMs + 300);
        QCOMPARE(partnerReads(s.shell).size(), 3);
        // A pan that ends before a read starts is read as usual.
        s.shell.server().setReplyDelay(kRead, 0);
        // After the catch-up read, a pan must start the usual delayed read again.
        s.map()->panBy(QPointF(30, 0));
        QVERIFY(s.waitRead(4));
    }

    // A view across the date line reads the partners on both sides of it,
    // and none far away.
    void anAreaAcrossTheDateLineReadsBothSides()
    {
        MapScreen s(QStringLiteral("8.0"));
        QVERIFY(s.opened());
        FakeModelStore& store = s.shell.server().store();
        // The two partners lie 0.4 degrees on either side of the line at 180, one with a positive
        // longitude and one with a negative.
        const int west = store.create("res.partner", QJsonObject{{"name", "Fiji Timber Ltd"},
                                                               {"partner_latitude", -0.2},
                                                               {"partner_longitude", 179.6}});
        const int east = store.create("res.partner", QJsonObject{{"name", "Samoa Copra Co"},
                                                               {"partner_latitude", 0.2},
                                                               {"partner_longitude", -179.6}});
        // At longitude 0.1 this partner lies between -179.6 and 179.6. It would be found if the
        // two edges were swapped and joined by "and", which covers the long way round the globe.
        const int far = store.create("res.partner", QJsonObject{{"name", "Null Island Trading"},
                                                              {"partner_latitude", 0.1},
                                                              {"partner_longitude", 0.1}});
        QVERIFY(west > 0 && east > 0 && far > 0);
        s.map()->setCenter(LatLng{0, 179.95}, 6);
        settle();
        // A pan is what starts the area read, so the map is moved by two pixels once it is in
        // place.
        s.map()->panBy(QPointF(2, 0));
        const LatLngBounds b = s.map()->bounds();
        // Checks the setting itself: if the view did not span the line, the names below would
        // prove nothing about it.
        QVERIFY2(b.ul.lng > 0 && b.lr.lng < 0, "the view spans the date line");
        QVERIFY(s.waitRead(2));
        QStringList names;
        for (const QJsonValue& r : s.view->oePartner()->records())
            names << r.toObject().value("name").toString();
        QVERIFY2(names.contains("Fiji Timber Ltd"), qPrintable(names.join(", ")));
        QVERIFY2(names.contains("Samoa Copra Co"), qPrintable(names.join(", ")));
        QVERIFY(!names.contains("Null Island Trading"));
        // The partners on both sides of the line get a pin each, and nothing else does.
        QCOMPARE(s.map()->markers().size(), names.size());
        // Stored bounds across the line centre the next opening on it.
        LatLngBounds stored;
        QVERIFY(MapView::boundsFromJson(s.storedBounds(), &stored));
        QCOMPARE(stored, b);
    }

    void aNewPanStopsThePendingAreaRead()
    {
        MapScreen s(QStringLiteral("6.1"));
        QVERIFY(s.opened());
        s.map()->panBy(QPointF(10, 0));
        settle();
        // The view may delete its timer when it replaces it. QPointer then turns null, so the
        // check further down can still be made.
        QPointer<QTimer> first = s.view->areaTimer();
        QVERIFY(first && first->isActive());
        s.map()->panBy(QPointF(10, 0));
        settle();
        // The second pan brings a new timer object, and the old one is either gone or stopped.
        QVERIFY(s.view->areaTimer() && s.view->areaTimer() != first.data());
        QVERIFY(!first || !first->isActive());
        QVERIFY(s.waitRead(2));
        // Had the first timer survived, its read would have come 1 s after the first pan, so a
        // third request would be in the log by now.
        QTest::qWait(300);
        QCOMPARE(partnerReads(s.shell).size(), 2);
    }

    void storedBoundsCentreTheMapAtZoomFour_data()
    {
        QTest::addColumn<LatLngBounds>("bounds");
        QTest::addColumn<LatLng>("center");
        QTest::newRow("Belgium") << LatLngBounds{{51.5, 3.0}, {50.5, 5.0}} << LatLng{51.0, 4.0};
        // The midpoint is taken across the line: -172 is the same meridian as 188, and (170 + 188)
        // / 2 = 179. A plain mean would give -1, on the other side of the globe.
        QTest::newRow("across the date line") << LatLngBounds{{1.0, 170.0}, {-1.0, -172.0}} << LatLng{0.0, 179.0};
    }

    void storedBoundsCentreTheMapAtZoomFour()
    {
        QFETCH(LatLngBounds, bounds);
        QFETCH(LatLng, center);
        // MapScreen pushes the map in its constructor, which would be too late here: the bounds
        // have to be saved before the view is created.
        ShellApp shell(QStringLiteral("6.1"));
        shell.app().p().setProperty(QStringLiteral("mapBoundsLL"), MapView::boundsToJson(bounds));
        QVERIFY(shell.app().p().save());
        // The opening read waits, so the stored bounds show first.
        shell.server().setReplyDelay(kRead, 500);
        shell.navigator()->pushView(QString::fromLatin1(screens::MapView));
        shell.navigator()->finishTransition();
        auto* view = qobject_cast<MapView*>(shell.navigator()->activeView());
        QVERIFY(view);
        settle();
        // These are compared while the opening read is still held back. Its reply would fit the
        // map to the pins and replace both centre and zoom.
        QCOMPARE(view->mapDisplay()->center(), center);
        QCOMPARE(view->mapDisplay()->zoom(), 4);
        QVERIFY(view->mapDisplay()->zoomControl());
        QVERIFY(view->mapDisplay()->mapTypeControl());
    }

    void backFromAProfileRecentresOnTheLastPan()
    {
        MapScreen s(QStringLiteral("8.0"));
        QVERIFY(s.opened());
        // The pan writes its bounds at once; they are what the map goes back to after the profile.
        s.map()->panBy(QPointF(-40, -40));
        LatLngBounds stored;
        QVERIFY(MapView::boundsFromJson(s.storedBounds(), &stored));
        // The number of rows before the profile opens, compared at the end to show that coming
        // back reloads nothing.
        const int rows = s.view->partnerList()->count();

        QVERIFY(tapRow(s.view->partnerList(), QStringLiteral("Groenland Tuincentrum")));
        settle();
        s.shell.navigator()->finishTransition();
        auto* profile = qobject_cast<CustomerProfileView*>(s.shell.navigator()->activeView());
        QVERIFY(profile);
        QCOMPARE(profile->partner().value("name").toString(), QStringLiteral("Groenland Tuincentrum"));
        // No area read follows while the profile covers the map.
        s.shell.navigator()->popView();
        s.shell.navigator()->finishTransition();
        settle();
        QCOMPARE(s.shell.navigator()->activeView(), s.view);
        // The centre of the stored bounds is their mean here, since this view does not cross the
        // date line. The tolerance covers rounding in the conversion between pixels and degrees.
        QVERIFY(qAbs(s.map()->center().lat - (stored.ul.lat + stored.lr.lat) / 2) < 1e-9);
        QVERIFY(qAbs(s.map()->center().lng - (stored.ul.lng + stored.lr.lng) / 2) < 1e-9);
        // Coming back uses zoom 4, as when opening with stored bounds, and not the closer zoom of
        // 5 to 9 that fitting the pins gave.
        QCOMPARE(s.map()->zoom(), 4);
        // Pins and list stayed as they were.
        QCOMPARE(s.view->partnerList()->count(), rows);
    }

    void pinTextsFromStreetOrCity()
    {
        // On 7.0 the street is a field of the partner itself, so the crafted records need no
        // address read beside them.
        MapScreen s(QStringLiteral("7.0"));
        QVERIFY(s.opened());
        const QJsonArray crafted{partner(1, "Street and city", 50.1, 4.1, "Main St 1", "Ghent"),
                                 partner(2, "City only", 50.2, 4.2, false, "Ghent"),
                                 partner(3, "Empty street", 50.3, 4.3, "", "Bruges"),
                                 partner(4, "Neither", 50.4, 4.4, false, false)};
        // The handler is set after opened(), so the opening read is still answered from the store
        // and the next one gets these four records.
        s.shell.server().setRouteHandler(kRead, [crafted](const FakeHttpRequest& r) {
            return rpcResult(r, QJsonObject{{"length", crafted.size()}, {"records", crafted}});
        });
        s.view->searchPartner(QStringLiteral("x"));
        QVERIFY(s.waitRead(2));
        const auto pins = s.map()->markers();
        QCOMPARE(pins.size(), 4);
        // The street is used when it has text, otherwise the city. Both false and "" count as no
        // street: "Empty street" shows "Bruges". With neither, the text is empty and the title
        // still carries the name.
        QCOMPARE(pins.at(0).text, QStringLiteral("Main St 1"));
        QCOMPARE(pins.at(1).text, QStringLiteral("Ghent"));
        QCOMPARE(pins.at(2).text, QStringLiteral("Bruges"));
        QCOMPARE(pins.at(3).text, QString());
        QCOMPARE(pins.at(3).title, QStringLiteral("Neither"));

        // A failed read keeps pins and list.
        s.shell.server().setRouteHandler(kRead, [&s](const FakeHttpRequest& r) {
            return s.shell.server().errorReply(r, FakeFault::warning(QStringLiteral("No access")));
        });
        s.view->searchPartner(QStringLiteral("y"));
        // A failed read counts as well: its request is logged, and the service is idle again after
        // the error.
        QVERIFY(s.waitRead(3));
        QCOMPARE(s.map()->markers().size(), 4);
        QCOMPARE(s.view->partnerList()->count(), 4);
        s.shell.server().clearRouteHandler(kRead);
    }

    void profileReadsAndShowsThePartner_data() { versionRows(); }

    void profileReadsAndShowsThePartner()
    {
        QFETCH(QString, version);
        MapScreen s(version);
        QVERIFY(s.opened());
        QVERIFY(tapRow(s.view->partnerList(), QStringLiteral("Groenland Tuincentrum")));
        settle();
        s.shell.navigator()->finishTransition();
        auto* profile = qobject_cast<CustomerProfileView*>(s.shell.navigator()->activeView());
        QVERIFY(profile);
        // The profile's map stays hidden until the partner has been read, as there is no position
        // to show before that.
        QVERIFY(!profile->mapDisplay()->isVisible());
        // The id comes from the tapped row and must return in the domain of the read below.
        const int id = profile->partner().value("id").toInt();
        // waitRead() watches the service of the map view. The profile has its own, so the next
        // line waits for that one too.
        QVERIFY(s.waitRead(2));
        QVERIFY(testsupport::waitIdle(*profile->oePartner()));
        // On 6.1 the address read follows the partner's reply through a deferred call. Without
        // these frames the later wait would find a service that is idle because it has not
        // started.
        settle();

        const auto reads = partnerReads(s.shell);
        QCOMPARE(reads.size(), 2);
        checkRead(reads.last(), version, profileFields(version), QJsonArray{QJsonArray{"id", "=", id}}, 1);
        if (version == QLatin1String("6.1"))
            QVERIFY(testsupport::waitIdle(*profile->oeAddress()));
        settle();

        const QJsonObject r = profile->oePartner()->records().first().toObject();
        QCOMPARE(profile->nameDisplay()->text(), QStringLiteral("Groenland Tuincentrum"));
        // Street, city and country are joined by single spaces. The partner shows no state, and no
        // gap is left for it.
        QCOMPARE(profile->streetDisplay()->text(),
                 QStringLiteral("Kortrijksesteenweg 1021 Gent Belgium"));
        QCOMPARE(profile->phoneDisplay()->text(), r.value("phone").toString());
        // No mobile: the label keeps its own text.
        QCOMPARE(profile->mobileDisplay()->text(), QStringLiteral("-"));
        NumberFormatter nf;
        // Formatted with the same class as the screen uses, so the comparison does not depend on
        // the machine's locale.
        QCOMPARE(profile->debitDisplay()->text(), nf.format(r.value("debit").toDouble()));
        QCOMPARE(profile->creditLimitDisplay()->text(), nf.format(r.value("credit_limit").toDouble()));
        // The partner's name is on the screen, not in a title.
        QCOMPARE(profile->title(), QString());
        QCOMPARE(s.shell.shownTitle(), QString());

        // The map shows the partner four steps wider than the closest zoom.
        QVERIFY(profile->mapDisplay()->isVisible());
        QCOMPARE(profile->mapDisplay()->markers().size(), 1);
        QCOMPARE(profile->mapDisplay()->markers().first().text, QStringLiteral("Groenland Tuincentrum"));
        // Smaller zoom numbers show more, so four below the maximum is four steps wider.
        QCOMPARE(profile->mapDisplay()->zoom(), platform::TileMap::kMaxZoom - 4);
        QCOMPARE(profile->mapDisplay()->center(),
                 (LatLng{r.value("partner_latitude").toDouble(), r.value("partner_longitude").toDouble()}));
    }

    // Street, state, country, fax and contact where each version keeps
    // them, against the partners' stored values.
    void profileShowsTheAddressWhereTheVersionKeepsIt_data()
    {
        QTest::addColumn<QString>("version");
        // The ids of two demo partners that between them have a fax, a contact and a state.
        QTest::addColumn<int>("partner");
        for (const char* v : {"6.1", "7.0", "8.0"}) {
            // A fax and a contact; a state.
            QTest::newRow(qPrintable(QStringLiteral("%1 De Bloeiende Tuin").arg(v))) << QString::fromLatin1(v) << 4;
            QTest::newRow(qPrintable(QStringLiteral("%1 Outils Bertrand").arg(v))) << QString::fromLatin1(v) << 23;
        }
    }

    void profileShowsTheAddressWhereTheVersionKeepsIt()
    {
        QFETCH(QString, version);
        QFETCH(int, partner);
        ShellApp shell(version);
        QVERIFY2(shell.erp.error().isEmpty(), qPrintable(shell.erp.error()));
        // The profile is pushed directly with nothing but an id, so whatever it shows must come
        // from its own reads.
        shell.navigator()->pushView(QString::fromLatin1(CustomerProfileView::className),
                                    QVariant::fromValue(QJsonObject{{"id", partner}}));
        shell.navigator()->finishTransition();
        auto* profile = qobject_cast<CustomerProfileView*>(shell.navigator()->activeView());
        QVERIFY(profile);
        settle();
        QVERIFY(testsupport::waitIdle(*profile->oePartner()));
        if (version == QLatin1String("6.1")) {
            // Lets the address read start after the partner's reply, so that the wait below has
            // something to wait for.
            settle();
            QVERIFY(testsupport::waitIdle(*profile->oeAddress()));
        }
        settle();
        // Shows that no request names a field the version lacks, such as "street" on a 6.1
        // partner.
        QCOMPARE(unknownPartnerFields(shell), QStringList());
        checkRead(partnerReads(shell).last(), version, profileFields(version),
                  QJsonArray{QJsonArray{"id", "=", partner}}, 1);

        const FakeModelStore& store = shell.server().store();
        const QJsonObject stored = store.record("res.partner", partner);
        const QString countryField = version == QLatin1String("6.1") ? "country" : "country_id";
        QStringList parts;
        // A partner without a state gives false, which becomes 0; the name is then left empty and
        // drops out of the parts.
        const int state = addressValue(store, version, partner, "state_id").toInt();
        // The order is the one on the screen: street, city, state, country. The street and the
        // state come from the address on 6.1, the city and the country from the partner itself.
        for (const QString& part : {addressValue(store, version, partner, "street").toString(), stored.value("city").toString(),
                                    state ? store.record("res.country.state", state).value("name").toString() : QString(),
                                    store.record("res.country", stored.value(countryField).toInt()).value("name").toString()})
            if (!part.isEmpty())
                parts << part;
        // Keeps the comparison from passing on a nearly empty address.
        QVERIFY(parts.size() >= 3);
        QCOMPARE(profile->streetDisplay()->text(), parts.join(QLatin1Char(' ')));
        const QString fax = addressValue(store, version, partner, "fax").toString();
        // A label without a value keeps its "-", here for the fax and below for the contact.
        QCOMPARE(profile->faxDisplay()->text(), fax.isEmpty() ? QStringLiteral("-") : fax);
        // The contact name is 6.1's alone.
        const QString contact = version == QLatin1String("6.1") ? stored.value("subname").toString() : QString();
        QCOMPARE(profile->contactDisplay()->text(), contact.isEmpty() ? QStringLiteral("-") : contact);
        QCOMPARE(profile->phoneDisplay()->text(), stored.value("phone").toString());
    }

    void profileAddressLeavesOutEmptyParts()
    {
        ShellApp shell(QStringLiteral("7.0"));
        // Serves one partner with just a street, whatever the request asks for. The other address
        // fields are false, as the server sends empty ones.
        shell.server().setRouteHandler(kRead, [](const FakeHttpRequest& r) {
            const QJsonObject p{{"id", 5},           {"name", "Only street"}, {"street", "Rue 1"},
                                {"city", false},     {"country_id", false},   {"phone", false},
                                {"partner_latitude", 50.0}, {"partner_longitude", 4.0}, {"debit", 1234.5}};
            return rpcResult(r, QJsonObject{{"length", 1}, {"records", QJsonArray{p}}});
        });
        shell.navigator()->pushView(QString::fromLatin1(CustomerProfileView::className),
                                    QVariant::fromValue(QJsonObject{{"id", 5}}));
        shell.navigator()->finishTransition();
        auto* profile = qobject_cast<CustomerProfileView*>(shell.navigator()->activeView());
        QVERIFY(profile);
        settle();
        QVERIFY(testsupport::waitIdle(*profile->oePartner()));
        // The empty parts must leave no spaces behind, and false must not turn up as text.
        QCOMPARE(profile->streetDisplay()->text(), QStringLiteral("Rue 1"));
        QCOMPARE(profile->phoneDisplay()->text(), QStringLiteral("-"));
        // In the user's locale: its grouping and its decimal sign, 2 decimals.
        const QLocale user;
        // 1234.5 becomes "1,234.50" in an English locale: the missing second decimal is filled
        // with a zero. The separators are taken from the default locale, so the test runs under
        // any that groups by thousands and uses these digits.
        QCOMPARE(profile->debitDisplay()->text(),
                 QStringLiteral("1") + user.groupSeparator() + QStringLiteral("234") + user.decimalPoint()
                     + QStringLiteral("50"));
    }

    void aProfileWithoutDataClosesItself()
    {
        ShellApp shell(QStringLiteral("6.1"));
        platform::Navigator* nav = shell.navigator();
        QVERIFY(nav->pushView(QString::fromLatin1(CustomerProfileView::className)));
        nav->finishTransition();
        // The profile closes itself by a deferred call, so the frames run between the end of the
        // push and the end of the pop.
        settle();
        nav->finishTransition();
        QCOMPARE(nav->length(), 1);
        // Gives a request time to reach the server's log before the count of zero is trusted.
        QTest::qWait(100);
        QCOMPARE(partnerReads(shell).size(), 0);
    }

    void aFailedProfileReadLeavesTheMapHidden()
    {
        ShellApp shell(QStringLiteral("8.0"));
        shell.server().setRouteHandler(kRead, [&shell](const FakeHttpRequest& r) {
            return shell.server().errorReply(r, FakeFault::warning(QStringLiteral("No access")));
        });
        shell.navigator()->pushView(QString::fromLatin1(CustomerProfileView::className),
                                    QVariant::fromValue(QJsonObject{{"id", 2}}));
        shell.navigator()->finishTransition();
        auto* profile = qobject_cast<CustomerProfileView*>(shell.navigator()->activeView());
        QVERIFY(profile);
        // The spy is connected before settle(), because the read starts in a deferred call and its
        // error must not go unnoticed.
        QSignalSpy errors(profile->oePartner(), &OdooService::oeError);
        settle();
        QVERIFY(errors.wait(5000));
        QVERIFY(!profile->mapDisplay()->isVisible());
        // The name label starts empty, while the phone label starts as "-"; after an error both
        // keep what they started with.
        QCOMPARE(profile->nameDisplay()->text(), QString());
        QCOMPARE(profile->phoneDisplay()->text(), QStringLiteral("-"));
    }

    void theCatalogueAndTheHomeScreenOpenTheSameMap()
    {
        auto& registry = platform::ClassRegistry::instance();
        QVERIFY(registry.contains(QString::fromLatin1(screens::MapView)));
        // The name is written out as the app catalogue has it. It must lead to the same class that
        // the home screen's constant names. The view is made without a parent, so the unique_ptr
        // owns it and deletes it at the end of the test.
        std::unique_ptr<QObject> made(registry.create(QStringLiteral("views.apps.MapView")));
        QVERIFY(qobject_cast<MapView*>(made.get()));
    }

private:
    // A member rather than a local, because the maps of the different tests load their tiles from
    // it until cleanupTestCase().
    testsupport::FakeTileServer m_tiles;
};

QTEST_MAIN(TestAppsMap)
#include "tst_apps_map.moc"
