#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// The arithmetic of a web map in the spherical Mercator projection, tiles
// of 256 by 256 pixels: zoom level z shows the world as a square of
// 256 * 2^z pixels, x growing eastwards from longitude -180 and y
// southwards from latitude 85.0511 (the projection's limit).
namespace platform::map {

inline constexpr int kTileSize = 256;
inline constexpr double kMaxLatitude = 85.05112877980659;

struct LatLng
{
    double lat = 0;
    double lng = 0;
    friend bool operator==(const LatLng&, const LatLng&) = default;
};

// A rectangle of the map: its upper-left (north-west) and lower-right
// (south-east) corners.
struct LatLngBounds
{
    LatLng ul;
    LatLng lr;
    friend bool operator==(const LatLngBounds&, const LatLngBounds&) = default;
};

struct TileId
{
    int x = 0;
    int y = 0;
    int z = 0;
    friend bool operator==(const TileId&, const TileId&) = default;
};

// The world's width (and height) in pixels at a zoom level.
double worldSize(int zoom);

// A position in world pixels at zoom; latitudes beyond the projection's
// limit are taken at the limit.
QPointF project(const LatLng& position, int zoom);
// The position of a world pixel; x wraps around the world, y is clamped
// to it.
LatLng unproject(const QPointF& pixel, int zoom);

// The longitude brought into [-180, 180).
double normalizedLongitude(double lng);
double clampedLatitude(double lat);

// The rectangle a view of size pixels shows when centred on center at
// zoom; latitudes are clamped to the projection and longitudes lie in
// [-180, 180]: a view across the date line has ul.lng > lr.lng (its west
// side east of its east side), and a view wider than the world gives the
// whole world.
LatLngBounds visibleBounds(const LatLng& center, int zoom, const QSizeF& size);

// The middle of the rectangle that encloses the positions (the average of
// the extreme latitudes and of the extreme longitudes); (0, 0) for none.
LatLng middle(const QList<LatLng>& positions);

// The closest zoom in [minZoom, maxZoom] at which a view of size pixels
// centred on center shows every position at least margin pixels inside
// its edges; minZoom when none does.
int fitZoom(const QList<LatLng>& positions, const LatLng& center, const QSizeF& size, int minZoom, int maxZoom,
            double margin = 0);

// The tiles that cover a view of size pixels centred on center at zoom, by
// rows from the top left. Their x wraps around the world; rows outside the
// world are left out.
QList<TileId> visibleTiles(const LatLng& center, int zoom, const QSizeF& size);

// The tile's x brought into [0, 2^z).
int wrappedTileX(int x, int zoom);

// The URL template with {x}, {y}, {z} and {key} filled in (the key
// percent-encoded).
QString tileUrl(const QString& urlTemplate, const TileId& tile, const QString& key);

} // namespace platform::map
