// The tile map: the projection arithmetic by tables, and the widget against
// a local tile server (which tiles it asks for, caching, failures, the
// request cap), panning and its moved signal, fitting, zooming, markers and
// their info windows.

#include "FakeTileServer.h"
#include "platform/Button.h"
#include "platform/CallLater.h"
#include "platform/MainWindow.h"
#include "platform/MapGeometry.h"
#include "platform/TileMap.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QSlider>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <cmath>

using namespace platform::map;
using platform::MapMarker;
using platform::TileMap;

// Runs one QTest class against a single fake tile server that all its tests share. The arithmetic
// tests take their rows from the matching _data slots and compare plain numbers. The widget tests
// build a TileMap of their own, set its view, show it and then wait for tileLoaded, for the
// request count or for the server's log, since tiles arrive through the event loop. Spies, held
// replies and missing paths are set up before show(), because showing the map is what starts the
// requests. The metatype declarations let the map types and their lists travel through the data
// tables.
Q_DECLARE_METATYPE(LatLng)
Q_DECLARE_METATYPE(TileId)
Q_DECLARE_METATYPE(QList<TileId>)
Q_DECLARE_METATYPE(QList<LatLng>)

namespace {

// Serves for degrees and pixels alike. Tests that need a tighter match pass their own tolerance,
// such as 1e-9 degrees.
constexpr double kEps = 1e-6;

// The tolerance is absolute and its limit counts as near. A NaN on either side compares false, so
// a broken projection fails the test instead of slipping through.
bool near(double a, double b, double eps = kEps)
{
    return std::abs(a - b) <= eps;
}

// The title doubles as the hover text, which is what the tool tip test relies on. Fields not set
// here, such as label and labelVisible, keep the defaults of MapMarker.
MapMarker markerAt(double lat, double lng, const QString& title = QString(), const QString& text = QString())
{
    MapMarker m;
    m.position = {lat, lng};
    m.title = title;
    m.text = text;
    m.hoverText = title;
    return m;
}

// Brussels, Amsterdam, Paris, Luxembourg, Cologne.
const QList<LatLng> kCities{{50.8503, 4.3517}, {52.3676, 4.9041}, {48.8566, 2.3522}, {49.6116, 6.1319}, {50.9375, 6.9603}};

} // namespace

// QTest finds the slots by name: a test called x takes its rows from x_data, so the two must be
// renamed together. The private slots run in the order of their declaration.
class TestAppsTileMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // When this check fails, QTest runs none of the tests, so no map is tried without its
        // server.
        QVERIFY(m_server.listen());
        // The default is static and reaches every TileMap built later. Tests that call
        // setMapTypes() replace it for their own map only.
        TileMap::setDefaultUrlTemplate(m_server.urlTemplate());
    }

    // The static template would outlive m_server, so it is replaced while the server still exists.
    void cleanupTestCase()
    {
        TileMap::setDefaultUrlTemplate(QString());
    }

    // Runs before each test and before each data row. A failed QVERIFY leaves its test at once, so
    // undoing a hold or a missing path at the end of a test would not be reliable. The cleared log
    // lets tests compare exact request counts.
    void init()
    {
        m_server.setHold(false);
        m_server.setMissing({});
        m_server.clearLog();
    }

    // Arithmetic ------------------------------------------------------------------------

    void projection_data()
    {
        // Column names and types must match the QFETCH lines of the test exactly, otherwise the
        // run aborts.
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The world is 256 pixels wide at zoom 0 and doubles with each zoom, so its centre lies at
        // 128, 128.
        QTest::newRow("origin z0") << 0.0 << 0.0 << 0 << 128.0 << 128.0;
        QTest::newRow("north-west corner z0") << kMaxLatitude << -180.0 << 0 << 0.0 << 0.0;
        QTest::newRow("south-east corner z1") << -kMaxLatitude << 180.0 << 1 << 512.0 << 512.0;
        // Latitudes past kMaxLatitude are held at that limit, so 89.9 lands on y 0. Longitude 0 is
        // half of the 1024 pixels at zoom 2, hence x 512.
        QTest::newRow("beyond the pole is the edge") << 89.9 << 0.0 << 2 << 512.0 << 0.0;
        // (90 + 180) / 360 * 1024 = 768, and the equator is at half the height, 512.
        QTest::newRow("equator, 90 east, z2") << 0.0 << 90.0 << 2 << 768.0 << 512.0;
    }

    void projection()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(int, zoom);
        QFETCH(double, x);
        QFETCH(double, y);
        const QPointF p = project({lat, lng}, zoom);
        // The message prints the computed point, as QVERIFY2 alone would report only that the
        // condition was false.
        QVERIFY2(near(p.x(), x, 1e-6) && near(p.y(), y, 1e-6),
                 qPrintable(QStringLiteral("%1, %2").arg(p.x(), 0, 'f', 6).arg(p.y(), 0, 'f', 6)));
    }

    // The last check goes one way only: x 320 at zoom 0 is 64 pixels past the right edge, 320 /
    // 256 * 360 - 180 = 270 degrees, which must come back as -90.
    void projectionRoundTrip()
    {
        for (int zoom : {0, 4, 12, 18}) {
            for (const LatLng& city : kCities) {
                const LatLng back = unproject(project(city, zoom), zoom);
                QVERIFY(near(back.lat, city.lat, 1e-9));
                QVERIFY(near(back.lng, city.lng, 1e-9));
            }
        }
        // x wraps around the world.
        QVERIFY(near(unproject(QPointF(256 + 64, 128), 0).lng, -90));
    }

    void visibleBounds_data()
    {
        QTest::addColumn<LatLng>("center");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<LatLng>("ul");
        QTest::addColumn<LatLng>("lr");
        // The upper edge of the 256 pixel view at zoom 2 is y 512 - 128 = 384. The inverse
        // projection is atan(sinh(pi * (1 - 2 * 384 / 1024))), which is atan(sinh(pi / 4)).
        const double lat41 = 40.97989806962013; // atan(sinh(pi / 4))
        QTest::newRow("whole world z1") << LatLng{0, 0} << 1 << QSizeF(512, 512) << LatLng{kMaxLatitude, -180}
                                        << LatLng{-kMaxLatitude, 180};
        // 128 pixels on each side of the centre in a world of 1024 pixels are 45 degrees.
        QTest::newRow("a quarter of z2") << LatLng{0, 0} << 2 << QSizeF(256, 256) << LatLng{lat41, -45}
                                         << LatLng{-lat41, 45};
        // Checked on its own below.
        QTest::newRow("wider than the world") << LatLng{10, 20} << 0 << QSizeF(600, 100) << LatLng{} << LatLng{};
        // At zoom 3 the world is 2048 pixels wide, so 256 pixels cover 45 degrees, 22.5 on each
        // side. The right edge is 201.5 and wraps to -158.5, which leaves ul.lng, 156.5, greater
        // than lr.lng.
        QTest::newRow("across the date line") << LatLng{0, 179} << 3 << QSizeF(256, 256)
                                              << LatLng{unproject(QPointF(0, 1024 - 128), 3).lat, 179 - 22.5}
                                              << LatLng{unproject(QPointF(0, 1024 + 128), 3).lat, 179 + 22.5 - 360};
        // Here the left edge wraps: -201.5 becomes 158.5, while the right edge stays at -156.5.
        QTest::newRow("across the date line westwards") << LatLng{0, -179} << 3 << QSizeF(256, 256)
                                                        << LatLng{unproject(QPointF(0, 1024 - 128), 3).lat, -179 - 22.5 + 360}
                                                        << LatLng{unproject(QPointF(0, 1024 + 128), 3).lat, -179 + 22.5};
        // An edge that falls exactly on the date line stays 180 and must not flip to -180, or the
        // view would seem to cross the line.
        QTest::newRow("up to the date line") << LatLng{0, 180 - 22.5} << 3 << QSizeF(256, 256)
                                             << LatLng{unproject(QPointF(0, 1024 - 128), 3).lat, 180 - 45}
                                             << LatLng{unproject(QPointF(0, 1024 + 128), 3).lat, 180};
    }

    void visibleBounds()
    {
        QFETCH(LatLng, center);
        QFETCH(int, zoom);
        QFETCH(QSizeF, size);
        QFETCH(LatLng, ul);
        QFETCH(LatLng, lr);
        // The full qualification is needed because the slot of the same name hides the free
        // function inside the class. The same holds for fitZoom and visibleTiles.
        const LatLngBounds b = platform::map::visibleBounds(center, zoom, size);
        // Matches the row by its tag, so the string must stay equal to the one in the data slot.
        // Without this branch the row's default LatLng values would be compared. At zoom 0 the
        // world is 256 pixels wide and the view 600, so the longitudes are the full range and not
        // centred on 20.
        if (QByteArray(QTest::currentDataTag()) == "wider than the world") {
            // The whole width, the height the view shows.
            QCOMPARE(b.ul.lng, -180.0);
            QCOMPARE(b.lr.lng, 180.0);
            QVERIFY(b.ul.lat > center.lat && b.lr.lat < center.lat);
            return;
        }
        QVERIFY2(near(b.ul.lat, ul.lat) && near(b.ul.lng, ul.lng),
                 qPrintable(QStringLiteral("ul %1 %2").arg(b.ul.lat).arg(b.ul.lng)));
        QVERIFY2(near(b.lr.lat, lr.lat) && near(b.lr.lng, lr.lng),
                 qPrintable(QStringLiteral("lr %1 %2").arg(b.lr.lat).arg(b.lr.lng)));
    }

    void fitZoom_data()
    {
        QTest::addColumn<QList<LatLng>>("points");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("expected"); // -1: check the property only
        // A single point has no extent and fits at any zoom, so the result is the upper limit.
        QTest::newRow("one point: the closest zoom") << QList<LatLng>{{50.85, 4.35}} << QSizeF(360, 300) << 18;
        QTest::newRow("five cities, phone") << kCities << QSizeF(360, 560) << -1;
        QTest::newRow("five cities, tablet") << kCities << QSizeF(1024, 700) << -1;
        QTest::newRow("two neighbours") << QList<LatLng>{{50.8503, 4.3517}, {50.8467, 4.3525}} << QSizeF(360, 560)
                                        << -1;
        // The points span 340 degrees: 340 / 360 * 256 is about 242 pixels at zoom 0, which fits
        // into 360, but about 484 at zoom 1, which does not.
        QTest::newRow("across the world") << QList<LatLng>{{60, -170}, {-40, 170}} << QSizeF(360, 560) << 0;
    }

    void fitZoom()
    {
        QFETCH(QList<LatLng>, points);
        QFETCH(QSizeF, size);
        QFETCH(int, expected);
        const LatLng mid = middle(points);
        // The limits 0 and 18 are the same ones the two checks at the end of this test use. Change
        // them together.
        const int zoom = platform::map::fitZoom(points, mid, size, 0, 18, 0);
        if (expected >= 0)
            QCOMPARE(zoom, expected);
        // Every point is inside at that zoom, and some point is outside one
        // step closer.
        auto inside = [&](int z) {
            // Distances are taken from the projected middle, because the view is centred there and
            // reaches half its size each way.
            const QPointF c = project(mid, z);
            for (const LatLng& p : points) {
                const QPointF q = project(p, z);
                // Only a point beyond the edge is outside; one exactly on it still fits.
                if (std::abs(q.x() - c.x()) > size.width() / 2 || std::abs(q.y() - c.y()) > size.height() / 2)
                    return false;
            }
            return true;
        };
        // Zoom 0 is the floor and may be returned even when the points do not fit, so nothing is
        // claimed there.
        if (zoom > 0)
            QVERIFY(inside(zoom));
        // At 18 there is no closer step to compare with. Below it, a zoom that still fits one step
        // closer would mean the result was too far out.
        if (zoom < 18)
            QVERIFY(!inside(zoom + 1));
    }

    void middleOfTheEnclosingRectangle()
    {
        // The middle is that of the extremes, not the average of the points: the latitude is
        // (52.3676 + 48.8566) / 2 = 50.6121, while the mean of the five cities is about 50.5247.
        const LatLng m = middle(kCities);
        QVERIFY(near(m.lat, (52.3676 + 48.8566) / 2));
        QVERIFY(near(m.lng, (2.3522 + 6.9603) / 2));
        // An empty list must give a defined centre and not a division or a lookup in nothing.
        QCOMPARE(middle({}), (LatLng{0, 0}));
    }

    void visibleTiles_data()
    {
        QTest::addColumn<LatLng>("center");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QList<TileId>>("tiles");
        // A TileId is written x, y, zoom. The lists are compared in order, so the tiles must come
        // row by row, with x running fastest.
        QTest::newRow("the world at z1")
            << LatLng{0, 0} << 1 << QSizeF(512, 512)
            << QList<TileId>{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
        // The view runs from 512 - 128 = 384 to 640 on both axes, which touches columns and rows 1
        // (256 to 512) and 2 (512 to 768).
        QTest::newRow("four tiles around the centre of z2")
            << LatLng{0, 0} << 2 << QSizeF(256, 256)
            << QList<TileId>{{1, 1, 2}, {2, 1, 2}, {1, 2, 2}, {2, 2, 2}};
        // The view covers 256 to 512 exactly. The far edge is exclusive, so column 2, which begins
        // at 512, must not be listed.
        QTest::newRow("exactly one tile") << unproject(QPointF(384, 384), 2) << 2 << QSizeF(256, 256)
                                          << QList<TileId>{{1, 1, 2}};
        // Centred on the top edge, the view runs from y -128 to 128. Row -1 does not exist and is
        // dropped, as y does not wrap the way x does.
        QTest::newRow("no rows above the world") << LatLng{kMaxLatitude, 0} << 1 << QSizeF(256, 256)
                                                 << QList<TileId>{{0, 0, 1}, {1, 0, 1}};
        // The centre is x 1024, the view 896 to 1152, so columns 3 and 4 are needed. Column 4 lies
        // past the world and keeps its unwrapped number in this list; only tileUrl() turns it into
        // column 0.
        QTest::newRow("across the date line") << LatLng{0, 180} << 2 << QSizeF(256, 256)
                                              << QList<TileId>{{3, 1, 2}, {4, 1, 2}, {3, 2, 2}, {4, 2, 2}};
        QTest::newRow("empty view") << LatLng{0, 0} << 3 << QSizeF(0, 100) << QList<TileId>{};
    }

    void visibleTiles()
    {
        QFETCH(LatLng, center);
        QFETCH(int, zoom);
        QFETCH(QSizeF, size);
        QFETCH(QList<TileId>, tiles);
        QCOMPARE(platform::map::visibleTiles(center, zoom, size), tiles);
    }

    void tileUrls()
    {
        const QString t = QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?k={key}");
        QCOMPARE(tileUrl(t, {3, 2, 2}, QStringLiteral("abc")), QStringLiteral("https://tiles.example/2/3/2.png?k=abc"));
        // x wraps; the key is encoded.
        QCOMPARE(tileUrl(t, {4, 1, 2}, QStringLiteral("a b&c")),
                 QStringLiteral("https://tiles.example/2/0/1.png?k=a%20b%26c"));
        // A negative x wraps too: with two columns at zoom 1, -1 becomes 1.
        QCOMPARE(tileUrl(t, {-1, 0, 1}, QString()), QStringLiteral("https://tiles.example/1/1/0.png?k="));
    }

    // The widget: tiles ------------------------------------------------------------------

    void asksForTheVisibleTilesWithTheKey()
    {
        TileMap map;
        map.resize(512, 512);
        // Set before the map is shown, so that the first requests already carry it. The space
        // proves the encoding on the way to the server.
        map.setKey(QStringLiteral("k 1"));
        map.setCenter({0, 0}, 1);
        QSignalSpy loaded(&map, &TileMap::tileLoaded);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // The world at zoom 1 is 512 pixels square and fills the map, which makes 2 by 2 tiles.
        QTRY_COMPARE(loaded.count(), 4);
        QStringList requests = m_server.requests();
        // The order in which requests reach the server is not part of the test, so both lists are
        // compared sorted.
        requests.sort();
        QCOMPARE(requests, (QStringList{"/tiles/1/0/0.png?key=k%201", "/tiles/1/0/1.png?key=k%201",
                                        "/tiles/1/1/0.png?key=k%201", "/tiles/1/1/1.png?key=k%201"}));
        QVERIFY(m_server.lastUserAgent().startsWith("OdooMobile/"));
        QVERIFY(map.hasTile({1, 1, 1}));
        // The tiles are drawn.
        const QImage shot = map.grab().toImage();
        // The two pixels lie in different tiles, 0, 0 and 1, 1, and the fake server paints a tile
        // by its zoom.
        QCOMPARE(shot.pixelColor(10, 10).rgb(), testsupport::FakeTileServer::colourOfZoom(1).rgb());
        QCOMPARE(shot.pixelColor(300, 300).rgb(), testsupport::FakeTileServer::colourOfZoom(1).rgb());

        // Kept in memory: back at zoom 1 nothing is asked again.
        map.setZoom(2);
        // Zoom 2 shows the pixels 256 to 768 of the world, again four tiles, so the total rises
        // from 4 to 8.
        QTRY_COMPARE(loaded.count(), 8);
        const int asked = int(m_server.requests().size());
        map.setZoom(1);
        map.setCenter({0, 0}, 1);
        // A request that must not happen cannot be waited for, so the event loop gets some time
        // before the count is compared.
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), asked);
    }

    void aHiddenMapAsksForNothing()
    {
        TileMap map;
        map.resize(256, 256);
        map.setCenter({50, 4}, 6);
        // The wait and the frame give deferred work its chance to run, otherwise an empty log
        // would prove nothing.
        QTest::qWait(50);
        platform::runFrame();
        QVERIFY(m_server.requests().isEmpty());
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QTRY_VERIFY(!m_server.requests().isEmpty());
    }

    void aMissingTileIsNotKeptNorAskedAgainAtOnce()
    {
        TileMap map;
        map.resize(512, 512);
        map.setCenter({0, 0}, 1);
        m_server.setMissing({QStringLiteral("/tiles/1/0/0.png")});
        QSignalSpy loaded(&map, &TileMap::tileLoaded);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // tileLoaded counts the tiles that arrived: three of the four in view.
        QTRY_COMPARE(loaded.count(), 3);
        // The failed request sends no tileLoaded, so its end has to be awaited separately before
        // the checks that follow.
        QTRY_COMPARE(map.requestsInFlight(), 0);
        QVERIFY(!map.hasTile({0, 0, 1}));
        QCOMPARE(m_server.paths().count(QStringLiteral("/tiles/1/0/0.png")), 1);
        // A pan asks for what is still missing, but not for the failed tile.
        map.panBy(QPointF(1, 1));
        // After a pan of one pixel the failed tile is still in view, so a repeated request would
        // reach the log within this time.
        QTest::qWait(100);
        QCOMPARE(m_server.paths().count(QStringLiteral("/tiles/1/0/0.png")), 1);
    }

    // A map that could draw no tile says so over its middle, with the reason;
    // the words go once a tile is drawn.
    void aMapWithoutTilesSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // The reason is the tail of the message; the test puts the fixed beginning in front of it.
        QTest::newRow("tile server not reachable") << "refused" << "Connection refused";
        QTest::newRow("tiles missing") << "missing" << "the tile server answered 404 Not Found";
        QTest::newRow("no tile service") << "none" << "no map tile service is set up";
    }

    void aMapWithoutTilesSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QString urlTemplate = m_server.urlTemplate();
        if (fault == u"refused") {
            // A port that was free a moment ago and has no listener now.
            QTcpServer closed;
            // Listening without a port number lets the system choose a free one, which is read
            // before the server closes.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            urlTemplate = QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(port);
        } else if (fault == u"missing") {
            // Paths are zoom, x, y. The 360 by 512 view at zoom 1 covers x 76 to 436 and y 0 to
            // 512, so these four are all the tiles it needs and none can be drawn.
            m_server.setMissing({"/tiles/1/0/0.png", "/tiles/1/0/1.png", "/tiles/1/1/0.png", "/tiles/1/1/1.png"});
        } else {
            urlTemplate.clear();
        }
        TileMap map;
        map.setMapTypes({{QStringLiteral("Map"), urlTemplate}});
        map.resize(360, 512);
        map.setCenter({0, 0}, 1);
        // A marker in view does not count as a drawn tile: the message must appear all the same.
        map.addMarker(markerAt(50.85, 4.35, QStringLiteral("Brussels")));
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const QString said = QStringLiteral("The map tiles could not be loaded: ") + reason;
        QTRY_COMPARE(map.tileMessage(), said);
        // The label is measured only once no request is open, so a late failure cannot change it
        // between the checks.
        QTRY_COMPARE(map.requestsInFlight(), 0);

        // On the map, whole and in its middle, over the tiles' place.
        QLabel* label = map.tileMessageLabel();
        QVERIFY(label->isVisible());
        // The reason is partly text from outside the program and must not be read as markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QRect box = label->geometry();
        QVERIFY(map.rect().contains(box));
        QVERIFY(box.contains(map.rect().center()));
        // The label wraps, so its height has to be enough for the text at its actual width, or the
        // last lines would be cut off.
        QVERIFY(label->height() >= label->heightForWidth(label->width()));

        // Tiles that come after all take the words away.
        m_server.setMissing({});
        map.setMapTypes({{QStringLiteral("Map"), m_server.urlTemplate()}});
        // Zoom 2 needs other tiles than the ones that just failed. Its view covers x 332 to 692
        // and y 256 to 768, which includes tile 1, 1.
        map.setZoom(2);
        QTRY_VERIFY(map.hasTile({1, 1, 2}));
        QCOMPARE(map.tileMessage(), QString());
        QVERIFY(label->isHidden());
    }

    void aFewMissingTilesAmongDrawnOnesNeedNoWords()
    {
        TileMap map;
        map.resize(512, 512);
        map.setCenter({0, 0}, 1);
        m_server.setMissing({QStringLiteral("/tiles/1/0/0.png")});
        QSignalSpy loaded(&map, &TileMap::tileLoaded);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QTRY_COMPARE(loaded.count(), 3);
        // The failure must have come in before the message is read, since an empty message while
        // the request is open would show nothing.
        QTRY_COMPARE(map.requestsInFlight(), 0);
        QCOMPARE(m_server.paths().count(QStringLiteral("/tiles/1/0/0.png")), 1);
        QCOMPARE(map.tileMessage(), QString());
    }

    void asksForAFewTilesAtATime()
    {
        TileMap map;
        map.resize(1024, 1024);
        map.setCenter({0, 0}, 3);
        // Held replies keep their requests open, so the number in flight stays at the cap long
        // enough to be measured.
        m_server.setHold(true);
        QSignalSpy loaded(&map, &TileMap::tileLoaded);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QTRY_COMPARE(m_server.heldCount(), TileMap::kMaxRequests);
        // Gives a request beyond the cap time to show itself before both counts are compared
        // exactly.
        QTest::qWait(50);
        QCOMPARE(map.requestsInFlight(), TileMap::kMaxRequests);
        QCOMPARE(m_server.heldCount(), TileMap::kMaxRequests);
        m_server.setHold(false);
        // 1024 / 256 = 4 by 4 tiles, all of them in the end, each once.
        QTRY_COMPARE(loaded.count(), 16);
        // Equal to the number of tiles, so none was asked for twice while it waited for its turn.
        QCOMPARE(m_server.requests().size(), 16);
    }

    // The widget: the view ---------------------------------------------------------------

    void panningEmitsMovedAndShiftsTheBounds()
    {
        TileMap map;
        map.resize(400, 300);
        map.setCenter({50.85, 4.35}, 10);
        QSignalSpy moved(&map, &TileMap::moved);
        QSignalSpy changed(&map, &TileMap::viewChanged);
        // Changes centre and zoom in one call and must give one viewChanged, not two. It is not
        // the user's move, so moved stays silent.
        map.setCenter({50.9, 4.4}, 11);
        map.fitToMarkers(); // no markers: nothing
        QCOMPARE(map.center(), (LatLng{50.9, 4.4}));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(changed.count(), 1);

        const LatLngBounds before = map.bounds();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // The press and the release add no signal; each of the three moves sends one. The moves of
        // 20, 30 and 50 pixels add up to the 100 checked below, so none may be lost at the start
        // of the drag.
        QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(&map, QPoint(180, 150));
        QTest::mouseMove(&map, QPoint(150, 150));
        QTest::mouseMove(&map, QPoint(100, 150));
        QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(100, 150));
        QCOMPARE(moved.count(), 3);
        const LatLngBounds after = map.bounds();
        // Dragged 100 pixels to the left: the view went east by 100 pixels.
        const double degreesPerPixel = 360.0 / worldSize(11);
        QVERIFY(near(after.ul.lng - before.ul.lng, 100 * degreesPerPixel, 1e-9));
        QVERIFY(near(after.lr.lng - before.lr.lng, 100 * degreesPerPixel, 1e-9));
        QVERIFY(near(after.ul.lat, before.ul.lat, 1e-9));
        QCOMPARE(map.zoom(), 11);
        QVERIFY(after.ul.lat > after.lr.lat && after.ul.lng < after.lr.lng);
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("afterZoomOut");
        QTest::newRow("one step out") << 4 << 4 << 3;
        QTest::newRow("not below the world") << 0 << 0 << 0;
        // 40 is held at 18, and one step out gives 17.
        QTest::newRow("set beyond the closest") << 4 << 40 << 17;
        // -3 is held at 0, where zooming out has no further effect.
        QTest::newRow("set below the world") << 4 << -3 << 0;
    }

    void zoomSteps()
    {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, afterZoomOut);
        // The map is never shown: the zoom limits hold without a visible view and without tiles.
        TileMap map;
        map.setCenter({10, 10}, start);
        map.setCenter({10, 10}, set);
        map.zoomOut();
        QCOMPARE(map.zoom(), afterZoomOut);
    }

    void fitsToItsMarkers()
    {
        TileMap map;
        map.resize(360, 560);
        for (const LatLng& city : kCities)
            map.addMarker(markerAt(city.lat, city.lng));
        QSignalSpy moved(&map, &TileMap::moved);
        map.fitToMarkers();
        // Fitting is done by code, so it changes the view without counting as a move by the user.
        QCOMPARE(moved.count(), 0);
        QVERIFY(near(map.center().lat, middle(kCities).lat));
        QVERIFY(near(map.center().lng, middle(kCities).lng));
        for (const LatLng& city : kCities) {
            const QPointF p = map.pointOf(city);
            QVERIFY(QRectF(0, 0, 360, 560).contains(p));
        }
        const int fitted = map.zoom();
        // One step closer must push some city out, which shows that the fit was the closest one.
        // The check below also counts the top 22 pixels as outside; 22 + 538 keeps the bottom edge
        // at 560.
        map.setZoom(fitted + 1);
        bool outside = false;
        for (const LatLng& city : kCities)
            outside = outside || !QRectF(0, 22, 360, 538).contains(map.pointOf(city));
        QVERIFY(outside);

        // One marker: the closest zoom, centred on it.
        map.removeAllMarkers();
        QVERIFY(map.markers().isEmpty());
        map.addMarker(markerAt(49.6116, 6.1319));
        map.fitToMarkers();
        QCOMPARE(map.zoom(), TileMap::kMaxZoom);
        QCOMPARE(map.center(), (LatLng{49.6116, 6.1319}));
    }

    // A pin's tool tip shows the customer's name as it stands: Qt's tool
    // tip reads text that looks like markup as rich text unless its label
    // follows the application's plain text rule.
    void toolTipShowsTheNameAsItStands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << QStringLiteral("<b><img src=\"file:///etc/hostname\">Agrolait</b>");
        QTest::newRow("angle brackets") << QStringLiteral("Cable <5m> set");
        QTest::newRow("entity") << QStringLiteral("A&amp;B");
        QTest::newRow("plain") << QStringLiteral("Alder & Finch");
    }
    void toolTipShowsTheNameAsItStands()
    {
        QFETCH(QString, name);
        platform::MainWindow window; // installs the application's rules
        TileMap map;
        map.resize(400, 400);
        map.setCenter({50, 4}, 8);
        map.addMarker(markerAt(50, 4, name));
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // pointOf() gives the tip of the pin, so the pointer position is moved up into its body.
        const QPoint pin = map.pointOf({50, 4}).toPoint() - QPoint(0, 14);
        // Sent directly, so the test does not depend on the hover delay or the real pointer. The
        // event needs the position both in the map and on the screen.
        QHelpEvent help(QEvent::ToolTip, pin, map.mapToGlobal(pin));
        QApplication::sendEvent(&map, &help);

        QLabel* tip = nullptr;
        // The lambda is evaluated again on every try, as the label is a separate top level window
        // that may appear later. It is found by the object name Qt gives its tool tip label.
        QTRY_VERIFY([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* label = qobject_cast<QLabel*>(top); label && label->isVisible()
                                                              && label->objectName() == u"qtooltip_label")
                    tip = label;
            }
            return tip != nullptr;
        }());
        // What the label paints, read the way QLabel reads its text.
        QString shown = tip->text();
        // Repeats QLabel's own choice for automatic text. If the label took the name with the b
        // tags as rich text, the plain text would lack the tags and the comparison would fail.
        if (tip->textFormat() == Qt::RichText
            || (tip->textFormat() == Qt::AutoText && Qt::mightBeRichText(tip->text()))) {
            QTextDocument document;
            document.setHtml(tip->text());
            shown = document.toPlainText();
        }
        QCOMPARE(shown, name);
        QToolTip::hideText();
    }

    void aTapOnAPinOpensItsInfoWindow()
    {
        TileMap map;
        map.resize(400, 400);
        map.setCenter({50, 4}, 8);
        map.addMarker(markerAt(50, 4, QStringLiteral("Alder & Finch"), QStringLiteral("Rue Haute 12")));
        // Half a degree north at zoom 8 is about 142 pixels higher, in view but well away from the
        // pin that is tapped.
        MapMarker labelled = markerAt(50.5, 4, QStringLiteral("Other"));
        labelled.label = QStringLiteral("B");
        labelled.labelVisible = false;
        map.addMarker(labelled);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QSignalSpy clicked(&map, &TileMap::markerClicked);

        // The pin stands above its tip.
        const QPoint pin = map.pointOf({50, 4}).toPoint() - QPoint(0, 14);
        // Markers are numbered from 0 in the order they were added; -1 further down stands for
        // none.
        QCOMPARE(map.markerAt(pin), 0);
        QTest::mouseClick(&map, Qt::LeftButton, {}, pin);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(map.infoWindowMarker(), 0);
        QVERIFY(map.infoWindow()->isVisible());
        QCOMPARE(map.infoWindow()->findChild<QLabel*>(QStringLiteral("infoTitle"))->text(),
                 QStringLiteral("Alder & Finch"));
        QCOMPARE(map.infoWindow()->findChild<QLabel*>(QStringLiteral("infoText"))->text(),
                 QStringLiteral("Rue Haute 12"));
        // The window sits above the pin.
        QVERIFY(map.infoWindow()->geometry().bottom() < pin.y());

        // A corner away from both pins and from the window: the tap closes the window and must not
        // count as a marker click.
        QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(5, 395));
        QCOMPARE(map.infoWindowMarker(), -1);
        QVERIFY(!map.infoWindow()->isVisible());
        QCOMPARE(clicked.count(), 1);
    }

    void theZoomControlZoomsAsTheUser()
    {
        TileMap map;
        map.resize(400, 400);
        map.setCenter({50, 4}, 8);
        map.addZoomControl();
        map.addMapTypeControl();
        // The second call must not build a second control, which the count of children confirms.
        map.addZoomControl();
        QCOMPARE(map.findChildren<QWidget*>(QStringLiteral("zoomControl")).size(), 1);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QVERIFY(map.zoomControl()->isVisible());
        QVERIFY(map.mapTypeControl()->isVisible());
        QSignalSpy moved(&map, &TileMap::moved);
        auto* in = map.zoomControl()->findChild<platform::Button*>(QStringLiteral("zoomInBtn"));
        auto* out = map.zoomControl()->findChild<platform::Button*>(QStringLiteral("zoomOutBtn"));
        QVERIFY(in && out);
        in->click();
        QCOMPARE(map.zoom(), 9);
        out->click();
        out->click();
        QCOMPARE(map.zoom(), 7);
        // One for each button press: 8 to 9, back to 8, then 7.
        QCOMPARE(moved.count(), 3);
        // A zoom by code moves the slider without counting as the user's.
        map.setZoom(12);
        // The slider has to follow the map, but its change must not come back as a zoom by the
        // user, so the count below stays at 3.
        QCOMPARE(map.zoomControl()->findChild<QSlider*>()->value(), 12);
        QCOMPARE(moved.count(), 3);
    }

    void mapTypesSwitchTheTiles()
    {
        TileMap map;
        map.resize(256, 256);
        map.setCenter({0, 0}, 0);
        // A different path on the same server lets the log tell which map type a tile was asked
        // for.
        const QString other = m_server.urlTemplate().replace(QStringLiteral("/tiles/"), QStringLiteral("/tiles2/"));
        map.setMapTypes({{QStringLiteral("Road"), m_server.urlTemplate()}, {QStringLiteral("Plain"), other}});
        map.addMapTypeControl();
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // At zoom 0 the whole world is one tile, so a single path per map type is enough. The
        // first type in the list is used at the start.
        QTRY_VERIFY(m_server.paths().contains(QStringLiteral("/tiles/0/0/0.png")));
        auto* button = map.mapTypeControl()->findChild<platform::Button*>(QStringLiteral("mapTypeBtn"));
        QCOMPARE(button->text(), QStringLiteral("Road"));
        // The button shows the current type and a click moves on to the next. Index and text
        // change within the click, while the new request has to be awaited.
        button->click();
        QCOMPARE(map.mapTypeIndex(), 1);
        QCOMPARE(button->text(), QStringLiteral("Plain"));
        QTRY_VERIFY(m_server.paths().contains(QStringLiteral("/tiles2/0/0/0.png")));
    }

private:
    // A member and not a local, so that it outlives the TileMap of each test and keeps its port
    // for the whole run.
    testsupport::FakeTileServer m_server;
};

// Builds the application object that widgets need before any test runs. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppsTileMap)
#include "tst_apps_tilemap.moc"
