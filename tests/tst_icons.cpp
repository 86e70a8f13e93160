/*
 * Checks the icon and logo widgets that the class registry creates by name. The tables kShared and
 * kOthers are the reference: allPictures() flattens them into one list, which feeds both the test
 * per picture and the comparison with the registry's own names. Widgets are drawn onto a
 * transparent image, and the alpha and colour of its pixels are then measured with inkOf(),
 * inkBounds() and anyPixel(). initTestCase() has to come first, since it registers the classes and
 * fixes the resolution on which the size comparisons rest.
 */
#include "icons/VectorIcon.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"
#include "platform/Units.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <memory>

using platform::ClassRegistry;

namespace {

// What a picture is drawn in, checked on its rendering.
enum class Tone {
    Dark,   // dark strokes for light backgrounds
    Light,  // light strokes for dark or coloured backgrounds
    Tile,   // white drawing on a tile of the theme colour
    Red,
    Green,
    Purple, // the ERP's purple
    White,
    Faint,  // anything, however faint
};

// One expected picture. Package and name joined by a dot give the registry name, and width and
// height are the view box that the widget and its drawing must both report.
struct Picture
{
    const char* package;
    const char* name;
    int width;
    int height;
    // Selects the colour check made on the rendered picture.
    Tone tone;
};

// The names that stand in both variants, with the view box each pair shares.
struct Shared
{
    const char* name;
    int width;
    int height;
};

// An entry here stands for two pictures, a dark and a light one, so adding one raises both the
// dark and the light count in registryHoldsExactlyTheSet().
constexpr Shared kShared[] = {
    {"clear5", 24, 24},   {"go10", 24, 24},      {"left216", 24, 24},
    {"printer88", 24, 24}, {"right237", 24, 24}, {"save20", 24, 24},
    {"search100", 24, 24}, {"settings49", 24, 24}, {"share39", 24, 24},
    {"show8", 24, 24},    {"test1", 36, 43},
};

constexpr const char* kDark = "co.velmarik.icons.dark";
constexpr const char* kLight = "co.velmarik.icons.light";

// Pictures that exist under one package only. The totals in registryHoldsExactlyTheSet() have to
// be changed along with this table.
constexpr Picture kOthers[] = {
    {kDark, "add186", 24, 24, Tone::Dark},
    {kDark, "attachment19", 24, 24, Tone::Dark},
    {kDark, "camera59", 24, 24, Tone::Dark},
    {kDark, "change3", 24, 24, Tone::Dark},
    {kDark, "check52", 24, 24, Tone::Dark},
    {kDark, "close47", 24, 24, Tone::Dark},
    {kDark, "create3", 24, 24, Tone::Dark},
    {kDark, "download162", 24, 24, Tone::Dark},
    {kDark, "exit13", 24, 24, Tone::Dark},
    {kDark, "expand39", 24, 24, Tone::Dark},
    {kDark, "filter20", 24, 24, Tone::Dark},
    {kDark, "insert4", 24, 24, Tone::Dark},
    {kDark, "locked58", 24, 24, Tone::Dark},
    {kDark, "menu55", 24, 24, Tone::Dark},
    {kDark, "poll", 24, 24, Tone::Dark},
    {kDark, "refresh56", 24, 24, Tone::Dark},
    {kDark, "round52", 24, 24, Tone::Dark},
    {kDark, "rubbish", 24, 24, Tone::Dark},
    {kDark, "telephone105", 24, 24, Tone::Dark},
    {kDark, "underline6", 24, 24, Tone::Dark},
    {kDark, "quickresponsecode", 48, 48, Tone::Dark},
    {kLight, "account4", 24, 24, Tone::Light},
    {kLight, "connection21", 24, 24, Tone::Light},
    {kLight, "locked57", 24, 24, Tone::Light},
    {kLight, "business143", 96, 96, Tone::Tile},
    {kLight, "business146", 96, 96, Tone::Tile},
    {kLight, "commercial23", 96, 96, Tone::Tile},
    {kLight, "delivery36", 96, 96, Tone::Tile},
    {kLight, "dollar150", 96, 96, Tone::Tile},
    {kLight, "horizontal25", 96, 96, Tone::Tile},
    {kLight, "shopping174", 96, 96, Tone::Tile},
    {kLight, "speedometer24", 96, 96, Tone::Tile},
    {kLight, "wallet19", 96, 96, Tone::Tile},
    {"co.velmarik.icons", "download164_red", 24, 24, Tone::Red},
    {"co.velmarik.icons", "upload119_green", 24, 24, Tone::Green},
    {"assets", "odoo_logo_rgb", 800, 600, Tone::Purple},
    {"assets", "odoo_logo_white_rgb", 634, 338, Tone::White},
    {"assets.mobile", "BorderlessNavigationButtonSkin", 16, 16, Tone::Faint},
};

// Copying the entries is cheap and leaves nothing dangling, because their text pointers refer to
// string literals.
QList<Picture> allPictures()
{
    QList<Picture> list;
    for (const Shared& s : kShared) {
        list.append({kDark, s.name, s.width, s.height, Tone::Dark});
        list.append({kLight, s.name, s.width, s.height, Tone::Light});
    }
    for (const Picture& p : kOthers)
        list.append(p);
    return list;
}

QString qualifiedName(const Picture& p)
{
    // For example, kDark and "add186" give "co.velmarik.icons.dark.add186".
    return QString::fromLatin1(p.package) + QLatin1Char('.') + QString::fromLatin1(p.name);
}

// "co.velmarik.icons.dark.clear5" is the C++ class icons::dark::clear5.
QString cppClassName(const QString& qualified)
{
    QString name = qualified;
    // The prefix has to go before the dots are replaced, as it would no longer match afterwards.
    // Names under "assets" do not have it and only get their dots changed, so
    // "assets.odoo_logo_rgb" becomes "assets::odoo_logo_rgb".
    name.remove(QStringLiteral("co.velmarik."));
    return name.replace(QLatin1Char('.'), QStringLiteral("::"));
}

// The icon as drawn on a transparent image of its current size.
QImage rendering(icons::VectorIcon& icon)
{
    // The image takes the widget's current size, so the caller resizes the icon first. This format
    // also lets the measuring functions read a line as an array of QRgb.
    QImage image(icon.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without this fill the alpha values would mean nothing.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps the widget's background out of the image, so
    // a pixel with alpha comes from the drawing.
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The smallest rectangle holding every pixel of at least the given alpha.
QRect inkBounds(const QImage& image, int minAlpha = 64)
{
    // The bounds start inside out, so the first pixel that qualifies sets all four. If none does,
    // right stays at -1, and that is how the end of the function recognises an empty picture.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The default of 64 is about a quarter of full opacity, which keeps the faintest
            // smoothed edge pixels from widening the rectangle.
            if (qAlpha(line[x]) >= minAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // QRect takes both corners as part of the rectangle, so a single pixel gives a width and
    // height of 1.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Summary of the clearly visible pixels of a picture. The white and theme counts are parts of the
// pixel count, so the tests can judge them as shares of it.
struct Ink
{
    int pixels = 0;   // pixels of alpha 128 or more
    // Stays an invalid colour when no pixel is visible enough, which is why the tone checks that
    // use it ask for a pixel count above zero first.
    QColor mean;      // their mean colour
    int white = 0;    // of them, near white
    int theme = 0;    // of them, near the theme colour
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    qint64 r = 0, g = 0, b = 0;
    const QColor theme(0xA2, 0x46, 0x89);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            // Pixels less than half opaque, mostly smoothed edges, are left out so that they do
            // not shift the mean colour.
            if (qAlpha(px) < 128)
                continue;
            ++ink.pixels;
            r += qRed(px);
            g += qGreen(px);
            b += qBlue(px);
            // Near white means 236 or more in each channel.
            if (qRed(px) > 235 && qGreen(px) > 235 && qBlue(px) > 235)
                ++ink.white;
            // Each channel may differ by at most 11; for red, whose target is 162, that is the
            // range from 151 to 173.
            if (qAbs(qRed(px) - theme.red()) < 12 && qAbs(qGreen(px) - theme.green()) < 12
                && qAbs(qBlue(px) - theme.blue()) < 12)
                ++ink.theme;
        }
    }
    // Guards the division when nothing was counted.
    if (ink.pixels)
        ink.mean = QColor(int(r / ink.pixels), int(g / ink.pixels), int(b / ink.pixels));
    return ink;
}

// Accepts even the weakest alpha, unlike inkOf(), which would count nothing in a very faint
// picture.
bool anyPixel(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) > 0)
                return true;
    }
    return false;
}

std::unique_ptr<icons::VectorIcon> create(const QString& name)
{
    // No parent is passed, so the unique_ptr is the owner and deletes the icon even when a check
    // ends the test early.
    return std::unique_ptr<icons::VectorIcon>(ClassRegistry::instance().createAs<icons::VectorIcon>(name));
}

} // namespace

// Lets a Tone be stored in a test table column. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Tone)

class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // At 160 dpi one design unit is one pixel, so sizeHint() can be compared directly with the
        // view box.
        platform::Units::setApplicationDpi(160);
        platform::registerAllClasses();
    }

    void createsEachPictureByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("viewBox");
        QTest::addColumn<Tone>("tone");
        for (const Picture& p : allPictures()) {
            // The registry name also labels the row, so a failure says which picture it concerns.
            const QString name = qualifiedName(p);
            QTest::newRow(qPrintable(name)) << name << QSize(p.width, p.height) << p.tone;
        }
    }

    // The name gives its own class, whose view box is the drawing's and
    // whose natural size is that view box; the drawing is in its variant's colours.
    void createsEachPictureByName()
    {
        QFETCH(QString, name);
        QFETCH(QSize, viewBox);
        QFETCH(Tone, tone);

        // Owns the icon created below and deletes it on leaving the function, also after a failed
        // check.
        QWidget parent;
        auto* icon = ClassRegistry::instance().createAs<icons::VectorIcon>(name, &parent);
        QVERIFY2(icon, qPrintable(name));
        QCOMPARE(icon->parent(), &parent);
        // Qt reports the class name with its namespaces. A name registered for the wrong class, or
        // for a shared base class, would be found out here.
        QCOMPARE(QString::fromLatin1(icon->metaObject()->className()), cppClassName(name));
        QCOMPARE(icon->viewBox(), viewBox);
        QCOMPARE(icon->sizeHint(), viewBox);
        QVERIFY(icon->renderer()->isValid());
        // Compares the view box written in the SVG itself with the one the widget class states.
        QCOMPARE(icon->renderer()->viewBox(), QRect(QPoint(0, 0), viewBox));
        // The icon lets mouse events through to the widget beneath it, so it can lie on a button
        // without taking its clicks.
        QVERIFY(icon->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Drawn at its natural size, the picture has one pixel per view box unit.
        icon->resize(viewBox);
        const QImage image = rendering(*icon);
        QVERIFY2(anyPixel(image), "nothing drawn");
        const Ink ink = inkOf(image);
        switch (tone) {
        case Tone::Dark:
            QVERIFY(ink.pixels > 0);
            // Lightness runs from 0 to 255. Dark pictures must stay below 96 and light ones above
            // 160, so a drawing in middle grey passes as neither.
            QVERIFY2(ink.mean.lightness() < 0x60, qPrintable(ink.mean.name()));
            break;
        case Tone::Light:
            QVERIFY(ink.pixels > 0);
            QVERIFY2(ink.mean.lightness() > 0xA0, qPrintable(ink.mean.name()));
            break;
        case Tone::Tile:
            // A tile of the theme colour with a white drawing on it.
            QVERIFY2(ink.theme > ink.pixels / 3, qPrintable(ink.mean.name()));
            // Both shares are needed, since a plain tile without its drawing would pass the first
            // check. If all 9216 pixels of a 96 by 96 tile are visible, more than 3072 must have
            // the theme colour and more than 460 must be white.
            QVERIFY(ink.white > ink.pixels / 20);
            break;
        case Tone::Red:
            QVERIFY(ink.pixels > 0);
            // The leading channel must win by a clear margin, so no exact shade is demanded. The
            // green case works the same way with a smaller margin over blue.
            QVERIFY2(ink.mean.red() > ink.mean.green() + 80 && ink.mean.red() > ink.mean.blue() + 80,
                     qPrintable(ink.mean.name()));
            break;
        case Tone::Green:
            QVERIFY(ink.pixels > 0);
            QVERIFY2(ink.mean.green() > ink.mean.red() + 60 && ink.mean.green() > ink.mean.blue() + 40,
                     qPrintable(ink.mean.name()));
            break;
        case Tone::Purple: {
            QVERIFY(ink.pixels > 0);
            const QColor purple(0x87, 0x5A, 0x7B);
            // A mean within 9 of the target in each channel, so red may lie between 126 and 144.
            QVERIFY2(qAbs(ink.mean.red() - purple.red()) < 10 && qAbs(ink.mean.green() - purple.green()) < 10
                         && qAbs(ink.mean.blue() - purple.blue()) < 10,
                     qPrintable(ink.mean.name()));
            break;
        }
        case Tone::White:
            QVERIFY(ink.pixels > 0);
            // Not a share but the full count: one visible pixel in another colour fails the
            // picture.
            QCOMPARE(ink.white, ink.pixels);
            break;
        case Tone::Faint:
            // Nothing more to check here, as anyPixel() has already shown that something is drawn.
            break;
        }
    }

    // Every picture of the set, and nothing else, answers to an icon or asset name.
    void registryHoldsExactlyTheSet()
    {
        QSet<QString> expected;
        for (const Picture& p : allPictures())
            expected.insert(qualifiedName(p));
        // A set swallows duplicates, so a name entered twice in the tables would show as a short
        // count. Dark has 11 shared and 21 own pictures, light has 11 shared and 12 own; then come
        // two coloured arrows, two logos and one under "assets.mobile", 60 in total.
        QCOMPARE(expected.size(), 32 + 23 + 2 + 2 + 1);

        QSet<QString> registered;
        for (const QString& name : ClassRegistry::instance().names()) {
            // Names outside these prefixes are left out of the comparison. The second prefix also
            // covers "assets.mobile.".
            if (name.startsWith(QStringLiteral("co.velmarik.icons.")) || name.startsWith(QStringLiteral("assets.")))
                registered.insert(name);
        }
        QCOMPARE(registered, expected);
    }

    void unknownNamesGiveNull_data()
    {
        QTest::addColumn<QString>("name");
        // Most rows are near misses: a known name under the wrong variant or without its package.
        // They show that the registry matches the complete name and does not fall back to a
        // similar one.
        QTest::newRow("map102, named only") << "co.velmarik.icons.light.map102";
        QTest::newRow("unknown") << "co.velmarik.icons.dark.nosuch7";
        QTest::newRow("tile in the dark variant") << "co.velmarik.icons.dark.business146";
        QTest::newRow("dark-only name in the light variant") << "co.velmarik.icons.light.add186";
        QTest::newRow("stock move icon under a variant") << "co.velmarik.icons.light.download164_red";
        QTest::newRow("without its package") << "right237";
        QTest::newRow("empty") << "";
    }

    void unknownNamesGiveNull()
    {
        QFETCH(QString, name);
        // An unknown name gives a null pointer and not a placeholder, so callers have to test the
        // result.
        QCOMPARE(ClassRegistry::instance().create(name), nullptr);
    }

    void scalesToFitAnotherSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("bar chart tile in a catalogue row")
            << "co.velmarik.icons.light.business146" << QSize(32, 32);
        QTest::newRow("gauge tile in a catalogue row")
            << "co.velmarik.icons.light.speedometer24" << QSize(32, 32);
        QTest::newRow("truck tile in a catalogue row")
            << "co.velmarik.icons.light.delivery36" << QSize(32, 32);
        QTest::newRow("cart tile in a catalogue row")
            << "co.velmarik.icons.light.shopping174" << QSize(32, 32);
        // The picture is 36 by 43, so height decides: the scale is 24 / 43, about 0.56, the width
        // becomes about 20, and about 2 pixels stay free on either side.
        QTest::newRow("tall picture in a square") << "co.velmarik.icons.dark.test1" << QSize(24, 24);
        // 800 by 600 into 200 by 100 scales by 1/6 to about 133 by 100, which leaves about 33
        // pixels on the left and on the right.
        QTest::newRow("logo in a wide strip") << "assets.odoo_logo_rgb" << QSize(200, 100);
        QTest::newRow("arrow enlarged") << "co.velmarik.icons.light.right237" << QSize(48, 48);
    }

    // Shown at another size the whole drawing scales to fit, keeping its
    // proportions and centred: nothing is cut off, nothing is left out.
    void scalesToFitAnotherSize()
    {
        QFETCH(QString, name);
        QFETCH(QSize, shown);

        auto icon = create(name);
        QVERIFY(icon);
        const QSize box = icon->viewBox();

        // The first rendering is at view box size, so the bounds measured in it are already in
        // view box units and can be scaled by the factor computed below.
        icon->resize(box);
        const QImage natural = rendering(*icon);
        icon->resize(shown);
        const QImage scaled = rendering(*icon);
        QCOMPARE(scaled.size(), shown);

        // The smaller of the two ratios fits the whole picture in; the larger one would cut off
        // the other direction.
        const qreal s = std::min(qreal(shown.width()) / box.width(), qreal(shown.height()) / box.height());
        // Half of the space left over, which is zero in the direction that decided the scale.
        const QPointF offset((shown.width() - box.width() * s) / 2, (shown.height() - box.height() * s) / 2);

        const QRect ink = inkBounds(natural);
        QVERIFY(!ink.isEmpty());
        const QRect got = inkBounds(scaled);
        QVERIFY2(!got.isEmpty(), "nothing drawn at the shown size");
        // Edges of the drawing, mapped from the view box to the shown size.
        const qreal tolerance = 1.5;
        QVERIFY2(qAbs(got.left() - (ink.left() * s + offset.x())) <= tolerance, qPrintable(QString::number(got.left())));
        QVERIFY2(qAbs(got.top() - (ink.top() * s + offset.y())) <= tolerance, qPrintable(QString::number(got.top())));
        // right() and bottom() name the last pixel inside, so 1 is added to get the outer edge
        // before scaling. At scale 2 a last column of 23 gives (23 + 1) * 2 = 48, which matches a
        // last column of 47 in the enlarged picture.
        QVERIFY2(qAbs(got.right() + 1 - ((ink.right() + 1) * s + offset.x())) <= tolerance,
                 qPrintable(QString::number(got.right())));
        QVERIFY2(qAbs(got.bottom() + 1 - ((ink.bottom() + 1) * s + offset.y())) <= tolerance,
                 qPrintable(QString::number(got.bottom())));

        // And the whole picture: the drawing rendered straight into the fitted
        // rectangle covers the same pixels.
        const QRectF fitted(offset, QSizeF(box) * s);
        QImage reference(shown, QImage::Format_ARGB32);
        reference.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&reference);
            icon->renderer()->render(&painter, fitted);
        }
        qint64 difference = 0;
        qint64 coverage = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                // Adds up the alpha differences pixel by pixel. Matching bounds alone would not
                // notice a part missing from the middle of the drawing.
                difference += qAbs(qAlpha(scaled.pixel(x, y)) - qAlpha(reference.pixel(x, y)));
                coverage += qAlpha(reference.pixel(x, y));
            }
        }
        QVERIFY(coverage > 0);
        // The difference must stay below a twentieth of the reference's total alpha; for a
        // coverage of 100000 that allows at most 4999.
        QVERIFY2(difference * 20 < coverage,
                 qPrintable(QStringLiteral("differs by %1 of %2").arg(difference).arg(coverage)));
    }
};

// The icons are widgets and need a QApplication, which this macro creates in a build with Qt
// Widgets.
QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
