/*
 * Draws line glyphs in code and returns them as icons. Each glyph passes its strokes to one
 * helper, which prepares the pixmaps, the pen and the scaling, so the strokes use plain 24-unit
 * coordinates. Only the lookup glyph is cached.
 */
#include "skins/ButtonGlyphs.h"

#include "platform/Units.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Draws a glyph authored on a 24 x 24 grid into pixmaps of the sizes a
// button asks for (1x, 2x and 3x of the design size).
QIcon drawn(const QColor& color, const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    // At 240 dpi the base is 36, so the pixmaps are 36, 72 and 108 pixels wide and the painter
    // scales by 1.5, 3 and 4.5.
    const int base = platform::dpi(24);
    for (int factor : {1, 2, 3}) {
        QPixmap pixmap(base * factor, base * factor);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixmap.width() / 24.0, pixmap.height() / 24.0);
        QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        draw(painter);
        // Painting has to end before the pixmap is shared with the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon ButtonGlyphs::back(const QColor& color)
{
    return drawn(color, [](QPainter& p) {
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        QPainterPath head;
        head.moveTo(11, 5);
        head.lineTo(4.5, 12);
        head.lineTo(11, 19);
        p.drawPath(head);
    });
}

QIcon ButtonGlyphs::menu(const QColor& color)
{
    return drawn(color, [](QPainter& p) {
        for (qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
    });
}

QIcon ButtonGlyphs::search(const QColor& color)
{
    return drawn(color, [](QPainter& p) {
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The circle's edge lies near (14.2, 14.2) on the diagonal, so the handle starts touching
        // it.
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    });
}

QIcon ButtonGlyphs::lookup(const QColor& color)
{
    // Every picker field of a form shows it: drawn once per colour and size.
    static QHash<QPair<QRgb, int>, QIcon> drawnIcons;
    // The pixel size is part of the key, so a changed application DPI gets a fresh drawing instead
    // of one at the old size.
    const QPair<QRgb, int> key(color.rgba(), platform::dpi(24));
    const auto known = drawnIcons.constFind(key);
    if (known != drawnIcons.cend())
        return known.value();
    const QIcon icon = drawn(color, [](QPainter& p) {
        QPainterPath chevron;
        chevron.moveTo(9, 5);
        chevron.lineTo(16, 12);
        chevron.lineTo(9, 19);
        p.drawPath(chevron);
    });
    drawnIcons.insert(key, icon);
    return icon;
}
