#pragma once

#include "platform/MapGeometry.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QNetworkReply;
class QSlider;

namespace platform {

class Button;

// A pin on the map with its info window: the window's title and text, the
// text shown while the pointer rests on the pin, and a label beside the
// pin unless labelVisible is false.
struct MapMarker
{
    map::LatLng position;
    QString title;
    QString text;
    QString hoverText;
    QString label;
    bool labelVisible = true;
};

// A web map: XYZ tiles over the application's network manager (network()),
// pins with info windows, a map-type control and a large zoom control.
//
// Tiles come from the URL template of the current map type, with {x}, {y},
// {z} and {key} filled in, key being the map service key. By default there
// is one map type, whose template is the build setting mapTileUrl. Tiles
// are asked for only while the map is visible, at most a few at a time,
// and kept in memory (the most recently used ones); a tile that fails is
// asked for again only after a pause.
//
// The view is a centre and a whole zoom level (minZoom to maxZoom).
// Dragging pans it and emits moved() at each step; the zoom control and
// the wheel zoom it and emit moved() too. Changes made by code (setCenter,
// fitToMarkers, zoomOut ...) emit viewChanged() only, like every change. A
// tap on a pin opens its info window; a tap elsewhere closes it.
class TileMap : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString key READ key WRITE setKey)
    Q_PROPERTY(int zoom READ zoom NOTIFY viewChanged)
    Q_PROPERTY(int mapTypeIndex READ mapTypeIndex WRITE setMapTypeIndex NOTIFY mapTypeChanged)

public:
    struct MapType
    {
        QString name;
        QString urlTemplate;
    };

    static constexpr int kMinZoom = 0;
    static constexpr int kMaxZoom = 18;
    // Tiles kept in memory.
    static constexpr int kCacheTiles = 160;
    // Tile requests in flight at once.
    static constexpr int kMaxRequests = 6;
    // How long a failed tile is left alone.
    static constexpr int kRetryAfterMs = 15000;

    explicit TileMap(QWidget* parent = nullptr);
    ~TileMap() override;

    // The URL template of the default map type: the build setting, unless
    // one was set here (tests point it at a local server); "" restores the
    // build setting.
    static QString defaultUrlTemplate();
    static void setDefaultUrlTemplate(const QString& urlTemplate);

    QString key() const { return m_key; }
    void setKey(const QString& key);

    QList<MapType> mapTypes() const { return m_mapTypes; }
    // An empty list keeps the default type.
    void setMapTypes(const QList<MapType>& types);
    int mapTypeIndex() const { return m_mapTypeIndex; }
    void setMapTypeIndex(int index);
    QString urlTemplate() const;

    // Markers, in the order added.
    int addMarker(const MapMarker& marker);
    QList<MapMarker> markers() const { return m_markers; }
    void removeAllMarkers();

    // Centres on the middle of the rectangle around every marker at the
    // closest zoom that shows them all; nothing without markers.
    void fitToMarkers();
    void setCenter(const map::LatLng& center, int zoom);
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();
    map::LatLng center() const { return m_center; }
    int zoom() const { return m_zoom; }
    // The corners of the area the map shows now.
    map::LatLngBounds bounds() const;
    // Where a position lies in the widget.
    QPointF pointOf(const map::LatLng& position) const;

    // Moves the view by delta pixels as a drag does, and emits moved().
    void panBy(const QPointF& delta);

    // Puts the map-type control (top left) and the large zoom control (top
    // right) on the map; calling again changes nothing.
    void addMapTypeControl();
    void addZoomControl();
    QWidget* mapTypeControl() const { return m_mapTypeControl; }
    QWidget* zoomControl() const { return m_zoomControl; }

    // The info window of a marker (-1 closes it); the window itself.
    void openInfoWindow(int markerIndex);
    void closeInfoWindow() { openInfoWindow(-1); }
    int infoWindowMarker() const { return m_infoMarker; }
    QWidget* infoWindow() const { return m_infoWindow; }
    // The marker whose pin covers a widget point; -1 for none.
    int markerAt(const QPointF& point) const;

    // Tiles: in memory, and asked for now.
    bool hasTile(const map::TileId& tile) const;
    int requestsInFlight() const { return int(m_inFlight.size()); }
    // While not one tile of the view could be drawn and the reason is known
    // (a tile request failed, or no tile service is set), the map says so
    // over its middle: "The map tiles could not be loaded: <reason>". ""
    // while it says nothing.
    QString tileMessage() const;
    QLabel* tileMessageLabel() const { return m_tileMessage; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user moved the view (each step of a drag, each zoom step).
    void moved();
    // The centre or zoom changed, by the user or by code.
    void viewChanged();
    void mapTypeChanged();
    void markerClicked(int index);
    // A tile arrived and is in memory.
    void tileLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void changeView(const map::LatLng& center, int zoom, bool byUser);
    void scheduleTiles();
    void loadTiles();
    void onTileFinished(const QString& url);
    bool showsAnyTile() const;
    void updateTileMessage();
    void placeTileMessage();
    QString urlOf(const map::TileId& tile) const;
    void placeInfoWindow();
    void placeControls();
    void syncControls();

    QString m_key;
    QList<MapType> m_mapTypes;
    int m_mapTypeIndex = 0;
    map::LatLng m_center;
    int m_zoom = 2;
    QList<MapMarker> m_markers;

    QCache<QString, QPixmap> m_tiles;
    QHash<QString, QPointer<QNetworkReply>> m_inFlight;
    QHash<QString, qint64> m_failedAt;
    QElapsedTimer m_clock;
    bool m_tilesScheduled = false;

    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_pressed = false;
    bool m_dragging = false;

    int m_infoMarker = -1;
    QWidget* m_infoWindow;
    QLabel* m_infoTitle;
    QLabel* m_infoText;

    QWidget* m_mapTypeControl = nullptr;
    Button* m_mapTypeBtn = nullptr;
    QWidget* m_zoomControl = nullptr;
    QSlider* m_zoomSlider = nullptr;
    QLabel* m_attribution;
    QLabel* m_tileMessage = nullptr;
    // Why the last tile request failed; "" after a tile arrived.
    QString m_tileError;
};

} // namespace platform
