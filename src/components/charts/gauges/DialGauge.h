#pragma once

#include "components/NumberFormatter.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QSvgRenderer;

// A dial gauge: a needle over a round face that sweeps 270 degrees, from
// minimum at the lower left through the top to maximum at the lower right,
// with major and minor ticks, coloured alert bands along the scale, the
// value as text under the pivot and a label under it.
//
// The value may be "none" (a NaN or an infinity, or clearValue()): the
// needle then rests at minimum and the text is the "no value" text, so a
// gauge never shows "nan" or "inf". A value outside the scale is shown as
// text as it is, with the needle stopped at the end of the scale.
//
// The face, needle and centre art are SVG pictures on a view box of 800 by
// 800 units with the pivot at (400, 400), the needle drawn pointing up; by
// default the symbols odooGaugeFaceSkin, odooGaugeNeedleSkin and
// odooGaugeCenterSkin. The gauge scales them to the largest square that
// fits.
class DialGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY valueChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY valueChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY scaleChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY scaleChanged)
    Q_PROPERTY(double majorTickInterval READ majorTickInterval WRITE setMajorTickInterval NOTIFY scaleChanged)
    Q_PROPERTY(int minorTicks READ minorTicks WRITE setMinorTicks NOTIFY scaleChanged)
    Q_PROPERTY(int precision READ precision WRITE setPrecision NOTIFY valueChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    // Needle angles in degrees, clockwise from straight up.
    static constexpr double kStartAngle = -135;
    static constexpr double kEndAngle = 135;

    // A coloured stretch of the scale, from `from` up to `to`.
    struct AlertBand
    {
        double from = 0;
        double to = 0;
        QColor color;
        bool operator==(const AlertBand&) const = default;
    };

    explicit DialGauge(QWidget* parent = nullptr);
    ~DialGauge() override;

    // current over comparison; none when comparison is 0 (the quotient has
    // no bound, or is no number when both are 0) or either is not finite.
    static std::optional<double> ratio(double current, double comparison);

    double value() const { return m_value; }
    // A NaN or an infinity makes the value none.
    void setValue(double value);
    void clearValue();
    // The value ratio(current, comparison), or none.
    void setRatio(double current, double comparison);
    bool hasValue() const;

    // The value in the gauge's number format, or the "no value" text.
    QString valueText() const;

    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    // A major tick (with its label) every interval from minimum; 0 draws
    // none.
    double majorTickInterval() const { return m_majorTickInterval; }
    void setMajorTickInterval(double interval);
    // Minor ticks between two major ticks.
    int minorTicks() const { return m_minorTicks; }
    void setMinorTicks(int count);

    // The scale of a figure set against its comparison figure: 0 to 2, a
    // major tick every 0.5 with 4 minor ticks between, bands red below 0.8,
    // amber from 0.8 and green from 1 (on par or better).
    void setRatioScale();
    static inline const QColor kAlertLow = QColor(0xD9, 0x36, 0x3E);
    static inline const QColor kAlertNear = QColor(0xF2, 0xB1, 0x34);
    static inline const QColor kAlertGood = QColor(0x21, 0xB7, 0x99);

    QList<AlertBand> alertBands() const { return m_bands; }
    void setAlertBands(const QList<AlertBand>& bands);
    // The colour of the first band holding value (from <= value < to; the
    // last band of the scale also holds its `to`); invalid for none.
    QColor alertColorAt(double value) const;
    // The band colour at the needle: the value held to the scale; invalid
    // when the value is none or no band holds it.
    QColor currentAlertColor() const;

    // The number format of the value text: its decimals (2 at first) and
    // the application's locale.
    int precision() const { return m_format.fractionalDigits(); }
    void setPrecision(int digits);
    const NumberFormatter& numberFormat() const { return m_format; }
    void setNumberFormat(const NumberFormatter& format);

    // The text under the value (and the gauge's accessible name).
    QString label() const { return m_label; }
    void setLabel(const QString& label);

    // The needle's angle for the current value.
    double needleAngle() const;
    // The angle of a value on the scale (held to the scale).
    double angleOf(double value) const;

    // The art (resource paths of SVG pictures); an empty path restores the
    // default symbol.
    QString faceSkin() const { return m_facePath; }
    void setFaceSkin(const QString& resource);
    QString needleSkin() const { return m_needlePath; }
    void setNeedleSkin(const QString& resource);
    QString centerSkin() const { return m_centerPath; }
    void setCenterSkin(const QString& resource);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void valueChanged();
    void scaleChanged();
    void labelChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleText();
    static void loadArt(std::unique_ptr<QSvgRenderer>& renderer, QString& path, const QString& resource,
                        const char* fallback);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_majorTickInterval = 10;
    int m_minorTicks = 4;
    QList<AlertBand> m_bands;
    NumberFormatter m_format;
    QString m_label;
    QString m_facePath;
    QString m_needlePath;
    QString m_centerPath;
    std::unique_ptr<QSvgRenderer> m_face;
    std::unique_ptr<QSvgRenderer> m_needle;
    std::unique_ptr<QSvgRenderer> m_center;
};
