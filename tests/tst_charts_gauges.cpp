#include "components/charts/gauges/DialGauge.h"
#include "components/charts/gauges/odooGaugeCenterSkin.h"
#include "components/charts/gauges/odooGaugeFaceSkin.h"
#include "components/charts/gauges/odooGaugeNeedleSkin.h"
#include "platform/ClassRegistry.h"
#include "ClassTables.h"

#include <QSignalSpy>
#include <QImage>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>

namespace {

// A pixel of the gauge's picture at a point of the 800-unit view box.
QColor pixelAt(const QImage& image, double x, double y)
{
    const double scale = std::min(image.width(), image.height()) / 800.0;
    const double left = (image.width() - std::min(image.width(), image.height())) / 2.0;
    const double top = (image.height() - std::min(image.width(), image.height())) / 2.0;
    return image.pixelColor(int(left + x * scale), int(top + y * scale));
}

// The point at radius r along a needle angle (degrees clockwise from up),
// a few units to the side of the blade's centre line (which carries a light
// highlight).
QPointF alongNeedle(double r, double angle)
{
    const double a = angle * M_PI / 180.0;
    const double side = 4;
    return {400 + r * std::sin(a) + side * std::cos(a), 400 - r * std::cos(a) + side * std::sin(a)};
}

bool isNeedleRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

} // namespace

class TestChartsGauges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
    }

    // A figure set against its comparison figure on the ratio scale (0 to
    // 2, red below 0.8, amber to 1, green from 1): the value text, the band
    // and the needle; a comparison of 0 (or a figure that is no number)
    // gives no value: no division, no "nan" or "inf" on the dial.
    void ratioOnTheScale_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("comparison");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("band");
        QTest::addColumn<double>("angle");
        const QColor low = DialGauge::kAlertLow;
        const QColor near = DialGauge::kAlertNear;
        const QColor good = DialGauge::kAlertGood;
        const double nan = std::nan("");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("better") << 120.0 << 100.0 << true << "1.20" << good << 27.0;
        QTest::newRow("on par") << 100.0 << 100.0 << true << "1.00" << good << 0.0;
        QTest::newRow("just below par") << 90.0 << 100.0 << true << "0.90" << near << -13.5;
        QTest::newRow("amber edge") << 80.0 << 100.0 << true << "0.80" << near << -27.0;
        QTest::newRow("half") << 50.0 << 100.0 << true << "0.50" << low << -67.5;
        QTest::newRow("nothing sold") << 0.0 << 100.0 << true << "0.00" << low << -135.0;
        QTest::newRow("top of the scale") << 200.0 << 100.0 << true << "2.00" << good << 135.0;
        QTest::newRow("beyond the scale") << 350.0 << 100.0 << true << "3.50" << good << 135.0;
        QTest::newRow("refunds") << -50.0 << 100.0 << true << "-0.50" << low << -135.0;
        QTest::newRow("rounded") << 1.0 << 3.0 << true << "0.33" << low << -135.0 + 270.0 / 6;
        QTest::newRow("large") << 2500000.0 << 1000.0 << true << "2,500.00" << good << 135.0;
        QTest::newRow("zero comparison") << 100.0 << 0.0 << false << "\u2013" << QColor() << -135.0;
        QTest::newRow("both zero") << 0.0 << 0.0 << false << "\u2013" << QColor() << -135.0;
        QTest::newRow("negative zero comparison") << 5.0 << -0.0 << false << "\u2013" << QColor() << -135.0;
        QTest::newRow("no number") << nan << 100.0 << false << "\u2013" << QColor() << -135.0;
        QTest::newRow("unbounded comparison") << 100.0 << inf << false << "\u2013" << QColor() << -135.0;
        QTest::newRow("tiny comparison") << 1e300 << 1e-300 << false << "\u2013" << QColor() << -135.0;
    }

    void ratioOnTheScale()
    {
        QFETCH(double, current);
        QFETCH(double, comparison);
        QFETCH(bool, hasValue);
        QFETCH(QString, text);
        QFETCH(QColor, band);
        QFETCH(double, angle);

        DialGauge gauge;
        gauge.setRatioScale();
        gauge.setPrecision(2);
        gauge.setValue(0.5);
        gauge.setRatio(current, comparison);
        QCOMPARE(gauge.hasValue(), hasValue);
        QCOMPARE(DialGauge::ratio(current, comparison).has_value(), hasValue);
        QCOMPARE(gauge.valueText(), text);
        QCOMPARE(gauge.currentAlertColor(), band);
        QVERIFY2(std::abs(gauge.needleAngle() - angle) < 1e-9, qPrintable(QString::number(gauge.needleAngle())));
        QVERIFY(!gauge.valueText().contains(QLatin1String("nan"), Qt::CaseInsensitive));
        QVERIFY(!gauge.valueText().contains(QLatin1String("inf"), Qt::CaseInsensitive));
        QCOMPARE(gauge.accessibleDescription(), text);
    }

    // Bands hold their start and not their end, except the one ending at
    // the top of the scale; a value outside every band has no colour.
    void bandBoundaries_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QColor>("color");
        QTest::newRow("below the first band") << -0.01 << QColor();
        QTest::newRow("start of the first") << 0.0 << QColor(Qt::red);
        QTest::newRow("end of the first is the second") << 10.0 << QColor(Qt::yellow);
        QTest::newRow("gap") << 25.0 << QColor();
        QTest::newRow("top of the scale") << 40.0 << QColor(Qt::green);
        QTest::newRow("above") << 40.5 << QColor();
    }

    void bandBoundaries()
    {
        QFETCH(double, value);
        QFETCH(QColor, color);
        DialGauge gauge;
        gauge.setMinimum(0);
        gauge.setMaximum(40);
        gauge.setAlertBands({{0, 10, Qt::red}, {10, 20, Qt::yellow}, {30, 40, Qt::green}});
        QCOMPARE(gauge.alertColorAt(value), color);
    }

    // The value text follows the gauge's number format.
    void numberFormat()
    {
        DialGauge gauge;
        gauge.setMaximum(1e6);
        gauge.setValue(1234.567);
        QCOMPARE(gauge.valueText(), QString("1,234.57"));
        QSignalSpy changed(&gauge, &DialGauge::valueChanged);
        gauge.setPrecision(0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(gauge.valueText(), QString("1,235"));
        NumberFormatter german;
        german.setLocale(QLocale(QStringLiteral("de_DE")));
        german.setFractionalDigits(1);
        gauge.setNumberFormat(german);
        QCOMPARE(gauge.valueText(), QString("1.234,6"));
        gauge.clearValue();
        QCOMPARE(gauge.valueText(), QString("\u2013"));
    }

    // The three symbols are registered by name and drawn on an 800 by 800
    // view box; they are the gauge's art unless it is given other art.
    void symbols()
    {
        for (const char* name : {odooGaugeFaceSkin::className, odooGaugeNeedleSkin::className,
                                 odooGaugeCenterSkin::className}) {
            std::unique_ptr<QObject> made(platform::ClassRegistry::instance().create(QString::fromLatin1(name)));
            auto* icon = qobject_cast<icons::VectorIcon*>(made.get());
            QVERIFY2(icon, name);
            QCOMPARE(icon->viewBox(), QSize(800, 800));
            QVERIFY2(icon->renderer()->isValid(), name);
            QCOMPARE(icon->renderer()->viewBox(), QRect(0, 0, 800, 800));
        }
        DialGauge gauge;
        QCOMPARE(gauge.faceSkin(), QString::fromLatin1(odooGaugeFaceSkin::resource));
        QCOMPARE(gauge.needleSkin(), QString::fromLatin1(odooGaugeNeedleSkin::resource));
        QCOMPARE(gauge.centerSkin(), QString::fromLatin1(odooGaugeCenterSkin::resource));
        gauge.setNeedleSkin(QString::fromLatin1(odooGaugeCenterSkin::resource));
        QCOMPARE(gauge.needleSkin(), QString::fromLatin1(odooGaugeCenterSkin::resource));
        gauge.setNeedleSkin(QString());
        QCOMPARE(gauge.needleSkin(), QString::fromLatin1(odooGaugeNeedleSkin::resource));
    }

    // The needle is drawn turned to the value: at the minimum it lies along
    // the lower left, at the maximum along the lower right; with no value
    // it rests at the minimum.
    void needleIsDrawnAtTheValue()
    {
        DialGauge gauge;
        gauge.setRatioScale();
        gauge.resize(400, 400);
        const QPointF startArm = alongNeedle(220, DialGauge::kStartAngle);
        const QPointF endArm = alongNeedle(220, DialGauge::kEndAngle);

        gauge.setValue(0);
        QImage atMinimum = gauge.grab().toImage();
        QVERIFY(isNeedleRed(pixelAt(atMinimum, startArm.x(), startArm.y())));
        QVERIFY(!isNeedleRed(pixelAt(atMinimum, endArm.x(), endArm.y())));

        gauge.setValue(2);
        QImage atMaximum = gauge.grab().toImage();
        QVERIFY(!isNeedleRed(pixelAt(atMaximum, startArm.x(), startArm.y())));
        QVERIFY(isNeedleRed(pixelAt(atMaximum, endArm.x(), endArm.y())));

        gauge.setRatio(5, 0);
        QImage none = gauge.grab().toImage();
        QVERIFY(isNeedleRed(pixelAt(none, startArm.x(), startArm.y())));
        QVERIFY(!isNeedleRed(pixelAt(none, endArm.x(), endArm.y())));
    }
};

QTEST_MAIN(TestChartsGauges)
#include "tst_charts_gauges.moc"
