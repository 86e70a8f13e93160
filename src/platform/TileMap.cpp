/*
 * Shows a map made of downloaded tiles, with markers, an info window and controls on top. Panning,
 * zooming and fitting go through changeView, which limits the view, moves the overlays, asks for
 * tiles and sends the signals. Tiles load in rounds: scheduleTiles merges requests into one
 * loadTiles pass, which starts a limited number of downloads, and each finished download stores
 * its result and schedules the next pass. Painting reads the cache and never downloads. A tile's
 * URL is its identity in the cache, among the running requests and in the record of failures.
 */
#include "platform/TileMap.h"

#include "BuildSettings.h"
#include "platform/Button.h"
#include "platform/CallLater.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Units.h"

#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QString& overriddenTemplate()
{
    static QString text;
    return text;
}

// The pin: 22 units high, its tip on the position.
constexpr int kPinHeight = 22;
constexpr int kPinWidth = 16;
// A press that moves less than this is a tap, not a drag.
constexpr int kTapSlop = 6;

const QColor kPinColor(0xA2, 0x46, 0x89);
const QColor kBackground(0xE5, 0xE3, 0xDF);

} // namespace

// Members are initialised in the order of their declaration, so m_infoWindow has to be declared
// before the two labels that take it as parent.
TileMap::TileMap(QWidget* parent)
    : QWidget(parent)
    , m_mapTypes{{resources::getString(QStringLiteral("map.map")), defaultUrlTemplate()}}
    , m_tiles(kCacheTiles)
    , m_infoWindow(new QFrame(this))
    , m_infoTitle(new QLabel(m_infoWindow))
    , m_infoText(new QLabel(m_infoWindow))
    , m_attribution(new QLabel(resources::getString(QStringLiteral("map.attribution")), this))
{
    setObjectName(QStringLiteral("tileMap"));
    setMouseTracking(true);
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(resources::getString(QStringLiteral("map.title")));
    // Gives the times in m_failedAt, from which loadTiles works out how long ago a tile failed.
    m_clock.start();

    auto* frame = static_cast<QFrame*>(m_infoWindow);
    frame->setObjectName(QStringLiteral("infoWindow"));
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    frame->setPalette(palette);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(dpi(8), dpi(6), dpi(8), dpi(6));
    column->setSpacing(dpi(2));
    QFont bold = m_infoTitle->font();
    bold.setBold(true);
    m_infoTitle->setFont(bold);
    for (QLabel* label : {m_infoTitle, m_infoText}) {
        // Marker text is shown literally; a "<b>" in it is not read as formatting.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMaximumWidth(dpi(220));
        column->addWidget(label);
    }
    m_infoTitle->setObjectName(QStringLiteral("infoTitle"));
    m_infoText->setObjectName(QStringLiteral("infoText"));
    m_infoWindow->hide();

    m_attribution->setObjectName(QStringLiteral("attribution"));
    QFont small = m_attribution->font();
    small.setPixelSize(dpi(10));
    m_attribution->setFont(small);
    m_attribution->setAutoFillBackground(true);
    QPalette attribution = m_attribution->palette();
    attribution.setColor(QPalette::Window, QColor(255, 255, 255, 180));
    attribution.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    m_attribution->setPalette(attribution);
    m_attribution->setContentsMargins(dpi(3), 0, dpi(3), 0);

    // Said over the map while it has no tile to show for a reason it knows.
    m_tileMessage = new QLabel(this);
    m_tileMessage->setObjectName(QStringLiteral("tileMessage"));
    m_tileMessage->setTextFormat(Qt::PlainText);
    m_tileMessage->setWordWrap(true);
    m_tileMessage->setAlignment(Qt::AlignCenter);
    m_tileMessage->setAutoFillBackground(true);
    QPalette message = m_tileMessage->palette();
    message.setColor(QPalette::Window, QColor(255, 255, 255, 235));
    message.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    m_tileMessage->setPalette(message);
    m_tileMessage->setContentsMargins(dpi(10), dpi(8), dpi(10), dpi(8));
    m_tileMessage->hide();
}

TileMap::~TileMap()
{
    // abort() emits finished, so each reply is disconnected first; otherwise onTileFinished would
    // run on a map that is being destroyed. The loop works on a copy, with the member already
    // empty.
    const auto replies = m_inFlight;
    m_inFlight.clear();
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (!reply)
            continue;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QString TileMap::defaultUrlTemplate()
{
    if (!overriddenTemplate().isEmpty())
        return overriddenTemplate();
    return QString::fromUtf8(BuildSettings::mapTileUrl);
}

void TileMap::setDefaultUrlTemplate(const QString& urlTemplate)
{
    // Maps that exist keep the template they copied into their map types. The new one reaches maps
    // built later, and a map whose setMapTypes gets an empty list.
    overriddenTemplate() = urlTemplate;
}

QSize TileMap::sizeHint() const
{
    return {dpi(320), dpi(320)};
}

void TileMap::setKey(const QString& key)
{
    if (key == m_key)
        return;
    m_key = key;
    // urlOf passes the key on, so where it changes a tile's URL, the tile is no longer found in
    // the cache and is requested again.
    scheduleTiles();
    update();
}

void TileMap::setMapTypes(const QList<MapType>& types)
{
    // An empty list is replaced by the single default type, so index 0 stays valid.
    m_mapTypes = types.isEmpty()
        ? QList<MapType>{{resources::getString(QStringLiteral("map.map")), defaultUrlTemplate()}}
        : types;
    m_mapTypeIndex = 0;
    syncControls();
    Q_EMIT mapTypeChanged();
    scheduleTiles();
    update();
}

void TileMap::setMapTypeIndex(int index)
{
    if (index < 0 || index >= m_mapTypes.size() || index == m_mapTypeIndex)
        return;
    m_mapTypeIndex = index;
    syncControls();
    Q_EMIT mapTypeChanged();
    scheduleTiles();
    update();
}

QString TileMap::urlTemplate() const
{
    return m_mapTypes.value(m_mapTypeIndex).urlTemplate;
}

// Markers and info window -------------------------------------------------------

int TileMap::addMarker(const MapMarker& marker)
{
    m_markers.append(marker);
    update();
    // The marker's place in m_markers, which is also the number that openInfoWindow takes and
    // markerClicked sends.
    return int(m_markers.size()) - 1;
}

void TileMap::removeAllMarkers()
{
    m_markers.clear();
    // The info window refers to its marker by index, and that index means nothing once the list is
    // empty.
    closeInfoWindow();
    update();
}

void TileMap::openInfoWindow(int markerIndex)
{
    // An index out of range closes the window. A tap on bare map relies on this, as markerAt then
    // returns -1.
    if (markerIndex < 0 || markerIndex >= m_markers.size()) {
        m_infoMarker = -1;
        m_infoWindow->hide();
        return;
    }
    m_infoMarker = markerIndex;
    const MapMarker& marker = m_markers.at(markerIndex);
    m_infoTitle->setText(marker.title);
    m_infoTitle->setVisible(!marker.title.isEmpty());
    m_infoText->setText(marker.text);
    m_infoText->setVisible(!marker.text.isEmpty());
    m_infoWindow->adjustSize();
    // Placed before it is shown, so the window does not appear at its previous marker first.
    placeInfoWindow();
    m_infoWindow->show();
    m_infoWindow->raise();
}

void TileMap::placeInfoWindow()
{
    if (m_infoMarker < 0)
        return;
    const QPointF tip = pointOf(m_markers.at(m_infoMarker).position);
    const QSize size = m_infoWindow->sizeHint();
    m_infoWindow->resize(size);
    // Centred above the pin with a small gap. If dpi() returns its argument, a tip at (200, 150)
    // and a window of 100x40 give x = 200 - 50 = 150 and y = 150 - 22 - 40 - 2 = 86.
    m_infoWindow->move(qRound(tip.x() - size.width() / 2.0), qRound(tip.y()) - dpi(kPinHeight) - size.height() - dpi(2));
}

int TileMap::markerAt(const QPointF& point) const
{
    // The pin drawn last lies on top.
    for (int i = int(m_markers.size()) - 1; i >= 0; --i) {
        const QPointF tip = pointOf(m_markers.at(i).position);
        // The target is 2 pixels larger than the pin on each side. At scale 1 a tip at (100, 100)
        // is hit from x 90 to 110 and from y 76 to 102.
        const QRectF pin(tip.x() - dp(kPinWidth) / 2.0 - 2, tip.y() - dp(kPinHeight) - 2, dp(kPinWidth) + 4,
                         dp(kPinHeight) + 4);
        if (pin.contains(point))
            return i;
    }
    return -1;
}

// The view -------------------------------------------------------------------------

QPointF TileMap::pointOf(const map::LatLng& position) const
{
    const double world = map::worldSize(m_zoom);
    const QPointF c = map::project(m_center, m_zoom);
    const QPointF p = map::project(position, m_zoom);
    // The world repeats sideways. In a world 1024 pixels wide, a dx of 1000 becomes 1000 - 1024 =
    // -24: the marker is drawn just left of the centre, not far off to the right.
    double dx = p.x() - c.x();
    // The copy of the world nearest to the centre.
    dx -= world * std::round(dx / world);
    return {width() / 2.0 + dx, height() / 2.0 + (p.y() - c.y())};
}

map::LatLngBounds TileMap::bounds() const
{
    return map::visibleBounds(m_center, m_zoom, QSizeF(size()));
}

void TileMap::changeView(const map::LatLng& center, int zoom, bool byUser)
{
    const map::LatLng c{map::clampedLatitude(center.lat), map::normalizedLongitude(center.lng)};
    const int z = std::clamp(zoom, kMinZoom, kMaxZoom);
    // Compared after limiting, so a request that ends at the present view, such as zooming in at
    // kMaxZoom, moves nothing and sends no signal.
    const bool changed = !(c == m_center) || z != m_zoom;
    m_center = c;
    m_zoom = z;
    if (changed) {
        placeInfoWindow();
        syncControls();
        updateTileMessage();
        scheduleTiles();
        update();
        Q_EMIT viewChanged();
    }
    // moved is for changes made by hand and follows viewChanged; setCenter, setZoom and
    // fitToMarkers do not send it.
    if (byUser && changed)
        Q_EMIT moved();
}

void TileMap::setCenter(const map::LatLng& center, int zoom)
{
    changeView(center, zoom, false);
}

void TileMap::setZoom(int zoom)
{
    changeView(m_center, zoom, false);
}

void TileMap::zoomIn()
{
    changeView(m_center, m_zoom + 1, false);
}

void TileMap::zoomOut()
{
    changeView(m_center, m_zoom - 1, false);
}

void TileMap::fitToMarkers()
{
    // Without markers there is nothing to fit, and the view stays where it is.
    if (m_markers.isEmpty())
        return;
    QList<map::LatLng> positions;
    for (const MapMarker& marker : std::as_const(m_markers))
        positions << marker.position;
    const map::LatLng middle = map::middle(positions);
    // Room for the pins above their tips.
    const int zoom = map::fitZoom(positions, middle, QSizeF(size()), kMinZoom, kMaxZoom, dp(kPinHeight));
    changeView(middle, zoom, false);
}

void TileMap::panBy(const QPointF& delta)
{
    const QPointF c = map::project(m_center, m_zoom);
    // The content follows the pointer, so the centre goes the other way: a drag of 30 pixels to
    // the right moves the centre 30 pixels to the left in world pixels.
    changeView(map::unproject(c - delta, m_zoom), m_zoom, true);
}

// Tiles -----------------------------------------------------------------------------

QString TileMap::urlOf(const map::TileId& tile) const
{
    // Another map type or key can change the URL. Tiles fetched under the earlier one stay cached
    // and are found again after switching back.
    return map::tileUrl(urlTemplate(), tile, m_key);
}

bool TileMap::hasTile(const map::TileId& tile) const
{
    return m_tiles.contains(urlOf(tile));
}

void TileMap::scheduleTiles()
{
    // A drag or resize calls this many times; the calls made before the callback runs share one
    // pass.
    if (m_tilesScheduled)
        return;
    m_tilesScheduled = true;
    callLater(this, [this] {
        // Cleared before loading, so that anything during the pass can schedule another.
        m_tilesScheduled = false;
        loadTiles();
    });
}

void TileMap::loadTiles()
{
    // Nothing is fetched for a map that cannot be seen. showEvent and resizeEvent schedule a new
    // pass when that changes.
    if (!isVisible() || width() <= 0 || height() <= 0)
        return;
    if (urlTemplate().isEmpty()) {
        m_tileError = resources::getString(QStringLiteral("map.tiles.noService"));
        updateTileMessage();
        return;
    }
    // Visible tiles that share a URL are handled once per pass.
    QSet<QString> asked;
    for (const map::TileId& tile : map::visibleTiles(m_center, m_zoom, QSizeF(size()))) {
        // Requests left over from an earlier view count too. Tiles beyond the limit wait until a
        // download ends and onTileFinished schedules another pass.
        if (m_inFlight.size() >= kMaxRequests)
            break;
        const QString url = urlOf(tile);
        if (asked.contains(url) || m_tiles.contains(url) || m_inFlight.contains(url))
            continue;
        asked.insert(url);
        const auto failed = m_failedAt.constFind(url);
        // A tile that failed is left alone for kRetryAfterMs, so that the pass after each finished
        // download does not ask for it again at once.
        if (failed != m_failedAt.constEnd() && m_clock.elapsed() - failed.value() < kRetryAfterMs)
            continue;
        const QUrl target(url);
        // A URL that is malformed or has no scheme is skipped without being recorded as a failure.
        if (!target.isValid() || target.scheme().isEmpty())
            continue;
        QNetworkRequest request(target);
        // Spaces are taken out of the name because they separate products in this header: "My App"
        // with version 1.2 is sent as "MyApp/1.2".
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("%1/%2").arg(QString::fromUtf8(BuildSettings::appName).remove(QLatin1Char(' ')),
                                                      QString::fromUtf8(BuildSettings::appVersion)));
        QNetworkReply* reply = network().get(request);
        m_inFlight.insert(url, reply);
        // The handler keeps the URL instead of the reply and fetches the reply from m_inFlight by
        // it.
        connect(reply, &QNetworkReply::finished, this, [this, url] { onTileFinished(url); });
    }
}

void TileMap::onTileFinished(const QString& url)
{
    // Taking the entry out frees its place under kMaxRequests for the pass scheduled at the end.
    // The reply stays usable until then, as deleteLater waits for the event loop.
    QPointer<QNetworkReply> reply = m_inFlight.take(url);
    if (!reply)
        return;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QPixmap pixmap;
    // Success needs all three: no network error, status 200 and data that decodes as a picture.
    // The status reads as 0 when no HTTP answer came.
    if (reply->error() == QNetworkReply::NoError && status == 200 && pixmap.loadFromData(reply->readAll())) {
        // The cache owns the pixmap and deletes it on eviction. Each entry has the default cost of
        // 1, so kCacheTiles is a number of tiles.
        m_tiles.insert(url, new QPixmap(pixmap));
        m_failedAt.remove(url);
        m_tileError.clear();
        update();
        Q_EMIT tileLoaded();
    } else {
        m_failedAt.insert(url, m_clock.elapsed());
        // An HTTP failure also sets error(), so the status is tested first and gives a text such
        // as "404 Not Found". Without an HTTP status the network's own text is used, and the last
        // branch is an answer of 200 that is no picture.
        if (status != 0 && status != 200) {
            const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
            m_tileError = resources::getString(QStringLiteral("map.tiles.status"))
                              .arg(QString::number(status) + (phrase.isEmpty() ? QString() : QLatin1Char(' ') + phrase));
        } else if (reply->error() != QNetworkReply::NoError) {
            m_tileError = reply->errorString();
        } else {
            m_tileError = resources::getString(QStringLiteral("map.tiles.notPicture"));
        }
    }
    updateTileMessage();
    // The rest of the view, and what a pan asked for meanwhile.
    scheduleTiles();
}

bool TileMap::showsAnyTile() const
{
    const auto tiles = map::visibleTiles(m_center, m_zoom, QSizeF(size()));
    return std::any_of(tiles.begin(), tiles.end(), [this](const map::TileId& tile) { return hasTile(tile); });
}

QString TileMap::tileMessage() const
{
    // isHidden() looks at the label alone; isVisible() would also be false whenever the map itself
    // is not on screen.
    return m_tileMessage->isHidden() ? QString() : m_tileMessage->text();
}

void TileMap::updateTileMessage()
{
    // Said only while not one tile of the view is drawn: a single missing
    // tile among drawn ones needs no words.
    if (m_tileError.isEmpty() || showsAnyTile()) {
        // m_tileError is kept while the label is hidden, so moving to a view without tiles brings
        // the message back. A tile that loads clears it.
        m_tileMessage->hide();
        return;
    }
    m_tileMessage->setText(resources::getString(QStringLiteral("map.tiles.failed")).arg(m_tileError));
    placeTileMessage();
    m_tileMessage->show();
}

void TileMap::placeTileMessage()
{
    // With dpi() returning its argument, a map 300 wide gives 300 - 32 = 268, one 600 wide is held
    // to 320, and one 30 wide gives -2 and leaves the label as it was.
    const int width = qMin(this->width() - 2 * dpi(16), dpi(320));
    if (width <= 0)
        return;
    m_tileMessage->setFixedWidth(width);
    // The wrapped height depends on the width, which is therefore fixed first. heightForWidth()
    // may have no answer; the size hint then serves, and the map's height is the limit.
    const int height = m_tileMessage->heightForWidth(width);
    m_tileMessage->setFixedHeight(qMin(height > 0 ? height : m_tileMessage->sizeHint().height(), this->height()));
    m_tileMessage->move((this->width() - width) / 2, (this->height() - m_tileMessage->height()) / 2);
    m_tileMessage->raise();
    // Raising the message would cover an open info window, so that is put back on top.
    if (m_infoWindow->isVisible())
        m_infoWindow->raise();
}

// Controls -----------------------------------------------------------------------

void TileMap::addMapTypeControl()
{
    if (m_mapTypeControl)
        return;
    m_mapTypeControl = new QWidget(this);
    m_mapTypeControl->setObjectName(QStringLiteral("mapTypeControl"));
    auto* row = new QVBoxLayout(m_mapTypeControl);
    row->setContentsMargins(0, 0, 0, 0);
    m_mapTypeBtn = new Button(m_mapTypeControl);
    m_mapTypeBtn->setObjectName(QStringLiteral("mapTypeBtn"));
    m_mapTypeBtn->setAccessibleName(resources::getString(QStringLiteral("map.type")));
    row->addWidget(m_mapTypeBtn);
    connect(m_mapTypeBtn, &Button::clicked, this, [this] {
        // Each click goes to the next type and wraps round: with three types 0, 1, 2, then 0
        // again. A single type leaves nothing to switch.
        if (m_mapTypes.size() > 1)
            setMapTypeIndex((m_mapTypeIndex + 1) % int(m_mapTypes.size()));
    });
    // The caption is set before placeControls, which sizes the control by its content.
    syncControls();
    m_mapTypeControl->show();
    placeControls();
}

void TileMap::addZoomControl()
{
    if (m_zoomControl)
        return;
    m_zoomControl = new QWidget(this);
    m_zoomControl->setObjectName(QStringLiteral("zoomControl"));
    auto* column = new QVBoxLayout(m_zoomControl);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dpi(4));
    auto* in = new Button(QStringLiteral("+"), m_zoomControl);
    in->setObjectName(QStringLiteral("zoomInBtn"));
    in->setAccessibleName(resources::getString(QStringLiteral("map.zoomIn")));
    m_zoomSlider = new QSlider(Qt::Vertical, m_zoomControl);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setAccessibleName(resources::getString(QStringLiteral("map.zoomLevel")));
    // Set before valueChanged is connected below: a range that excludes the slider's initial value
    // moves it, and that would otherwise zoom the map. syncControls then sets the real zoom.
    m_zoomSlider->setRange(kMinZoom, kMaxZoom);
    m_zoomSlider->setPageStep(1);
    m_zoomSlider->setMinimumHeight(dpi(120));
    auto* out = new Button(QStringLiteral("\u2212"), m_zoomControl);
    out->setObjectName(QStringLiteral("zoomOutBtn"));
    out->setAccessibleName(resources::getString(QStringLiteral("map.zoomOut")));
    for (Button* button : {in, out})
        button->setFixedSize(dpi(32), dpi(32));
    column->addWidget(in, 0, Qt::AlignHCenter);
    column->addWidget(m_zoomSlider, 0, Qt::AlignHCenter);
    column->addWidget(out, 0, Qt::AlignHCenter);
    connect(in, &Button::clicked, this, [this] { changeView(m_center, m_zoom + 1, true); });
    connect(out, &Button::clicked, this, [this] { changeView(m_center, m_zoom - 1, true); });
    connect(m_zoomSlider, &QSlider::valueChanged, this, [this](int value) { changeView(m_center, value, true); });
    syncControls();
    m_zoomControl->show();
    placeControls();
}

void TileMap::syncControls()
{
    if (m_mapTypeBtn)
        m_mapTypeBtn->setText(m_mapTypes.value(m_mapTypeIndex).name);
    if (m_zoomSlider) {
        // Here the slider follows the map; with its signals blocked it does not call changeView
        // back.
        const QSignalBlocker blocker(m_zoomSlider);
        m_zoomSlider->setValue(m_zoom);
    }
}

void TileMap::placeControls()
{
    const int margin = dpi(8);
    if (m_mapTypeControl) {
        // No layout manages these overlays. Each is brought to its natural size before it is
        // moved, because the right and bottom positions are worked out from that size.
        m_mapTypeControl->adjustSize();
        m_mapTypeControl->move(margin, margin);
        m_mapTypeControl->raise();
    }
    if (m_zoomControl) {
        m_zoomControl->adjustSize();
        m_zoomControl->move(width() - m_zoomControl->width() - margin, margin);
        m_zoomControl->raise();
    }
    m_attribution->adjustSize();
    m_attribution->move(width() - m_attribution->width(), height() - m_attribution->height());
    m_attribution->raise();
}

// Events -------------------------------------------------------------------------------

void TileMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const QPointF c = map::project(m_center, m_zoom);
    // left and top are the world pixel at the widget's top left corner. With tiles of 256 pixels
    // and left at 1200, the tile with x = 5 is drawn at 1280 - 1200 = 80.
    const double left = c.x() - width() / 2.0;
    const double top = c.y() - height() / 2.0;
    for (const map::TileId& tile : map::visibleTiles(m_center, m_zoom, QSizeF(size()))) {
        // A tile not yet loaded leaves the background showing. object() also marks the tile as
        // recently used, so the tiles on screen are the last to be evicted.
        if (const QPixmap* pixmap = m_tiles.object(urlOf(tile))) {
            // The whole picture is scaled into the tile's square, whatever its own size in pixels.
            const QRectF target(tile.x * double(map::kTileSize) - left, tile.y * double(map::kTileSize) - top,
                                map::kTileSize, map::kTileSize);
            painter.drawPixmap(target, *pixmap, QRectF(pixmap->rect()));
        }
    }

    painter.setRenderHint(QPainter::Antialiasing);
    QFont labelFont = font();
    labelFont.setPixelSize(dpi(11));
    labelFont.setBold(true);
    painter.setFont(labelFont);
    const double h = dp(kPinHeight);
    const double w = dp(kPinWidth);
    for (const MapMarker& marker : std::as_const(m_markers)) {
        const QPointF tip = pointOf(marker.position);
        // A pin stands above its tip, so a tip up to h below the bottom edge can still show its
        // head, while one above the top edge shows nothing.
        if (tip.x() < -w || tip.x() > width() + w || tip.y() < 0 || tip.y() > height() + h)
            continue;
        QPainterPath pin;
        const QRectF head(tip.x() - w / 2.0, tip.y() - h, w, w);
        pin.moveTo(tip);
        // Angles start at three o'clock and grow anticlockwise. The line from the tip meets the
        // head at its lower left (225), the arc runs 270 degrees clockwise over the top to the
        // lower right, and closing the path leads back to the tip.
        pin.arcTo(head, 225, -270);
        pin.closeSubpath();
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(kPinColor);
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(head.center(), w / 5.0, w / 5.0);
        if (marker.labelVisible && !marker.label.isEmpty()) {
            painter.setPen(QColor(0x33, 0x33, 0x33));
            painter.drawText(QPointF(tip.x() + w / 2.0 + 2, tip.y() - h + w / 2.0 + 4), marker.label);
        }
    }
}

void TileMap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The map's centre stays in the middle of the widget, so a new size shifts each marker's point
    // and with it the info window.
    placeInfoWindow();
    placeControls();
    placeTileMessage();
    scheduleTiles();
}

void TileMap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    placeControls();
    // Passes that ran while the map was hidden loaded nothing, so one is asked for now.
    scheduleTiles();
}

void TileMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    // m_pressPos stays put for telling a tap from a drag; m_lastPos follows the pointer for the
    // distance of each step.
    m_pressPos = m_lastPos = event->position();
    event->accept();
}

void TileMap::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF pos = event->position();
    // At scale 1 a move of (3, 2) counts as 5 and is still a tap, while (4, 2) counts as 6 and
    // starts the drag. m_lastPos is not updated before that, so the first pan covers the whole way
    // from the press.
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < dp(kTapSlop))
        return;
    m_dragging = true;
    const QPointF delta = pos - m_lastPos;
    m_lastPos = pos;
    panBy(delta);
}

void TileMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    // The end of a drag is no tap: it opens no marker and leaves the info window alone.
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    const int index = markerAt(event->position());
    // The window is opened, or closed for a tap beside the pins, before markerClicked goes out.
    openInfoWindow(index);
    if (index >= 0)
        Q_EMIT markerClicked(index);
}

void TileMap::wheelEvent(QWheelEvent* event)
{
    // Qt reports a usual wheel notch as 120. The division drops the rest: 240 gives two levels, 60
    // gives none.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        changeView(m_center, m_zoom + steps, true);
    // Accepted even without a zoom step, so that a scroll area around the map does not scroll.
    event->accept();
}

bool TileMap::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = markerAt(help->pos());
        if (index >= 0 && !m_markers.at(index).hoverText.isEmpty())
            QToolTip::showText(help->globalPos(), m_markers.at(index).hoverText, this);
        else
            QToolTip::hideText();
        // Reported as handled in both cases, which keeps QWidget from showing a tooltip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}

} // namespace platform
