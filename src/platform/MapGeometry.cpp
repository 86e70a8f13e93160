/*
 * Converts between latitude/longitude and world pixels, and builds the view calculations on that.
 * project() and unproject() are inverses within the projection's limits, and both scale by
 * worldSize(). Visible bounds, zoom fitting and tile selection project the centre first and then
 * work in pixels around it. The functions keep no state. Tile columns remain unwrapped until
 * tileUrl() fills in an address.
 */
#include "platform/MapGeometry.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace platform::map {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double worldSize(int zoom)
{
    // Negative zooms count as 0; zoom 3 gives 256 * 8 = 2048.
    return kTileSize * std::ldexp(1.0, std::max(0, zoom));
}

double clampedLatitude(double lat)
{
    // NaN compares false with both limits, so clamp alone would pass it through.
    if (std::isnan(lat))
        return 0;
    return std::clamp(lat, -kMaxLatitude, kMaxLatitude);
}

double normalizedLongitude(double lng)
{
    if (!std::isfinite(lng))
        return 0;
    if (lng >= -180.0 && lng < 180.0)
        return lng;
    // fmod keeps the sign of its dividend, hence the correction: -190 gives -10, then 350, and
    // returns 170.
    double x = std::fmod(lng + 180.0, 360.0);
    if (x < 0)
        x += 360.0;
    return x - 180.0;
}

QPointF project(const LatLng& position, int zoom)
{
    const double size = worldSize(zoom);
    const double lat = clampedLatitude(position.lat) * kPi / 180.0;
    // The longitude is not normalized: 190 lands beyond the world's right edge, in the next copy.
    const double x = (position.lng + 180.0) / 360.0 * size;
    // The equator gives log(1) = 0 and so half the size, 128 at zoom 0. The clamped latitude keeps
    // the cosine away from zero at the poles.
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / kPi) / 2.0 * size;
    return {x, y};
}

LatLng unproject(const QPointF& pixel, int zoom)
{
    const double size = worldSize(zoom);
    const double y = std::clamp(pixel.y(), 0.0, size);
    // Undoes project()'s y: the middle row gives n = 0 and latitude 0, the top row n = pi and the
    // northern limit.
    const double n = kPi - 2.0 * kPi * y / size;
    LatLng out;
    out.lat = clampedLatitude(180.0 / kPi * std::atan(std::sinh(n)));
    out.lng = normalizedLongitude(pixel.x() / size * 360.0 - 180.0);
    return out;
}

LatLngBounds visibleBounds(const LatLng& center, int zoom, const QSizeF& size)
{
    const double world = worldSize(zoom);
    const QPointF c = project(center, zoom);
    const double left = c.x() - size.width() / 2.0;
    const double right = c.x() + size.width() / 2.0;
    const double top = std::clamp(c.y() - size.height() / 2.0, 0.0, world);
    const double bottom = std::clamp(c.y() + size.height() / 2.0, 0.0, world);
    // A side beyond the centre's own copy of the world lies in the next
    // copy: a view across the date line has its west side east of its east
    // side (ul.lng > lr.lng).
    auto lngAt = [world](double x) {
        const double lng = x / world * 360.0 - 180.0;
        // Exactly 180 must stay 180, since normalizedLongitude() would turn it into -180. A 128
        // pixel wide view at zoom 0 centred on longitude 90 runs from 0 to 180 and would otherwise
        // seem to cross the date line.
        return lng >= -180.0 && lng <= 180.0 ? lng : normalizedLongitude(lng);
    };
    LatLngBounds b;
    b.ul.lat = unproject(QPointF(0, top), zoom).lat;
    b.lr.lat = unproject(QPointF(0, bottom), zoom).lat;
    if (size.width() >= world) {
        b.ul.lng = -180.0;
        b.lr.lng = 180.0;
    } else {
        b.ul.lng = lngAt(left);
        b.lr.lng = lngAt(right);
    }
    return b;
}

LatLng middle(const QList<LatLng>& positions)
{
    if (positions.isEmpty())
        return {};
    double minLat = positions.first().lat, maxLat = minLat;
    double minLng = positions.first().lng, maxLng = minLng;
    for (const LatLng& p : positions) {
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
        minLng = std::min(minLng, p.lng);
        maxLng = std::max(maxLng, p.lng);
    }
    return {(minLat + maxLat) / 2.0, (minLng + maxLng) / 2.0};
}

int fitZoom(const QList<LatLng>& positions, const LatLng& center, const QSizeF& size, int minZoom, int maxZoom,
            double margin)
{
    // A view smaller than its margins still shows a point at its centre.
    const double halfW = std::max(0.0, size.width() / 2.0 - margin);
    const double halfH = std::max(0.0, size.height() / 2.0 - margin);
    // Tries the closest zoom first, so the first fit is the answer. minZoom is returned without a
    // test, being the fallback anyway.
    for (int z = maxZoom; z > minZoom; --z) {
        const QPointF c = project(center, z);
        bool all = true;
        for (const LatLng& p : positions) {
            const QPointF q = project(p, z);
            if (std::abs(q.x() - c.x()) > halfW || std::abs(q.y() - c.y()) > halfH) {
                all = false;
                break;
            }
        }
        if (all)
            return z;
    }
    return minZoom;
}

int wrappedTileX(int x, int zoom)
{
    // The clamp keeps the shift within int.
    const int n = 1 << std::clamp(zoom, 0, 30);
    int w = x % n;
    // The remainder of a negative x is negative or zero: at zoom 2, x = -1 leaves -1 and becomes
    // 3.
    if (w < 0)
        w += n;
    return w;
}

QList<TileId> visibleTiles(const LatLng& center, int zoom, const QSizeF& size)
{
    QList<TileId> tiles;
    if (size.width() <= 0 || size.height() <= 0)
        return tiles;
    const QPointF c = project(center, zoom);
    const double left = c.x() - size.width() / 2.0;
    const double top = c.y() - size.height() / 2.0;
    const int n = 1 << std::clamp(zoom, 0, 30);
    const int x0 = int(std::floor(left / kTileSize));
    // The tiny subtraction makes the right edge exclusive: a view from 0 to 512 needs columns 0
    // and 1, not 2. The bottom edge below works the same way.
    const int x1 = int(std::floor((left + size.width() - 1e-9) / kTileSize));
    const int y0 = std::max(0, int(std::floor(top / kTileSize)));
    const int y1 = std::min(n - 1, int(std::floor((top + size.height() - 1e-9) / kTileSize)));
    for (int y = y0; y <= y1; ++y) {
        // x may be negative or beyond the last column, so a tile's x * kTileSize remains its place
        // relative to this view.
        for (int x = x0; x <= x1; ++x)
            tiles.append({x, y, zoom});
    }
    return tiles;
}

QString tileUrl(const QString& urlTemplate, const TileId& tile, const QString& key)
{
    QString url = urlTemplate;
    url.replace(QLatin1String("{x}"), QString::number(wrappedTileX(tile.x, tile.z)));
    url.replace(QLatin1String("{y}"), QString::number(tile.y));
    url.replace(QLatin1String("{z}"), QString::number(tile.z));
    // Percent-encoded text is pure ASCII, so the Latin-1 conversion loses nothing.
    url.replace(QLatin1String("{key}"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    return url;
}

} // namespace platform::map
