/*
 * Picks the start-up picture nearest to the display and paints it into the splash pixmap. The
 * constructor takes a size from its argument or from the device, has chooseSource score the
 * entries of sources(), and passes the winning index to render, which draws that SVG centred on
 * the background colour. The index refers to the order of a static list built on first use.
 */
#include "DynamicSplashScreen.h"

#include "Main.h"
#include "platform/DeviceInfo.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <limits>

const QList<DynamicSplashScreen::Source>& DynamicSplashScreen::sources()
{
    static const QList<Source> list = [] {
        struct Entry
        {
            int w, h;
            double density;
        };
        const Entry entries[] = {
            {320, 480, 1},   {640, 960, 2},   {640, 1136, 2},  {750, 1334, 2},  {1242, 2208, 3}, {480, 800, 1.5},
            {720, 1280, 2},  {768, 1024, 1},  {1536, 2048, 2}, {1024, 768, 1},  {2048, 1536, 2}, {2208, 1242, 3},
        };
        QList<Source> out;
        for (const Entry& e : entries)
            out.append({QStringLiteral(":/splash/splash_%1x%2.svg").arg(e.w).arg(e.h), e.w, e.h, e.density});
        return out;
    }();
    return list;
}

int DynamicSplashScreen::chooseSource(int width, int height, double dpi)
{
    const double density = dpi > 0 ? dpi / Main::designDpi : 1;
    const bool landscape = width > height;
    const double unitsW = width / density;
    const double unitsH = height / density;
    int best = 0;
    double bestScore = std::numeric_limits<double>::max();
    const QList<Source>& list = sources();
    for (int i = 0; i < list.size(); ++i) {
        const Source& s = list.at(i);
        const bool sourceLandscape = s.width > s.height;
        const double sw = s.width / s.density;
        const double sh = s.height / s.density;
        // The weights rank the criteria: a wrong orientation costs 1e9, a density gap of 0.5 costs
        // 5000, a design unit of size 1. A 1080 x 1920 display at 480 dpi has density 3 and 360 x
        // 640 units, so the 1242 x 2208 picture (414 x 736) wins with 54 + 96 = 150. Equal scores
        // keep the earlier entry.
        const double score = (sourceLandscape != landscape ? 1e9 : 0) + std::fabs(s.density - density) * 1e4
                             + std::fabs(sw - unitsW) + std::fabs(sh - unitsH);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

QPixmap DynamicSplashScreen::render(int index, const QSize& size)
{
    const Source& source = sources().value(index);
    QSvgRenderer renderer(source.resource);
    const QSize target = size.isEmpty() ? QSize(source.width, source.height) : size;
    QPixmap pixmap(target);
    pixmap.fill(Main::backgroundColor);
    if (!renderer.isValid())
        return pixmap;
    // Fit the picture, centred, on the background colour.
    QSizeF picture(source.width, source.height);
    // A 320 x 480 picture in a 768 x 1024 target becomes about 683 x 1024, leaving some 43 pixels
    // of background on either side.
    picture.scale(QSizeF(target), Qt::KeepAspectRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF where((target.width() - picture.width()) / 2, (target.height() - picture.height()) / 2,
                       picture.width(), picture.height());
    renderer.render(&painter, where);
    return pixmap;
}

DynamicSplashScreen::DynamicSplashScreen(const QSize& displaySize)
{
    const platform::DeviceInfo& device = platform::device();
    const int w = displaySize.isEmpty() ? device.screenWidth : displaySize.width();
    const int h = displaySize.isEmpty() ? device.screenHeight : displaySize.height();
    // With a given size dpi is 0, so chooseSource takes density 1 and reads the pixels as design
    // units.
    m_index = chooseSource(w > 0 ? w : 414, h > 0 ? h : 736, displaySize.isEmpty() ? device.dpi : 0);
    setPixmap(render(m_index, displaySize));
}
