#pragma once

#include <QList>
#include <QSize>
#include <QSplashScreen>
#include <QString>

// The start-up picture shown while the application loads. It chooses among
// twelve pictures (phones and tablets, portrait and landscape, densities
// 1x to 3x) the one that fits the display best, and draws it at the size
// it is shown at.
class DynamicSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    struct Source
    {
        QString resource; // ":/splash/..."
        int width = 0;    // pixels
        int height = 0;
        double density = 1; // pixels per design unit (1 at 160 dpi)
    };

    // The twelve pictures; one of them is 414 x 736 design units at 3x.
    static const QList<Source>& sources();

    // The index of the source for a display of width x height pixels at
    // dpi: the same orientation first, then the nearest density, then the
    // nearest size in design units.
    static int chooseSource(int width, int height, double dpi);

    // The picture of source index drawn to fit size (its own size when
    // size is empty).
    static QPixmap render(int index, const QSize& size = QSize());

    // A splash for the current display, shown at displaySize (the
    // application window's size) when given.
    explicit DynamicSplashScreen(const QSize& displaySize = QSize());

    int sourceIndex() const { return m_index; }

private:
    int m_index = 0;
};
