#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Formats and reads numbers in a locale: the application's (QLocale()) at
// the moment of the call unless one is set. By default it writes 2 decimals
// with the locale's grouping; a screen or widget sets its own number of
// decimals, which then stays.
class NumberFormatter
{
public:
    NumberFormatter() = default;

    int fractionalDigits() const { return m_fractionalDigits; }
    void setFractionalDigits(int digits);
    // Whether a number is written with all its decimals (12.50) or without
    // trailing zeros (12.5); true by default.
    bool trailingZeros() const { return m_trailingZeros; }
    void setTrailingZeros(bool on) { m_trailingZeros = on; }
    bool useGrouping() const { return m_useGrouping; }
    void setUseGrouping(bool on) { m_useGrouping = on; }

    QLocale locale() const;
    void setLocale(const QLocale& locale) { m_locale = locale; }
    void resetLocale() { m_locale.reset(); }

    // The number rounded to fractionalDigits in the locale's form; "" for
    // NaN and the infinities.
    QString format(double value) const;

    // The shortest text that reads back as value in the locale, without
    // grouping (what an editor shows); "" for NaN and the infinities.
    QString editText(double value) const;

    // A text read as a number in the locale (its decimal point, its
    // grouping, an optional sign, surrounding blanks ignored). No value for
    // a text that is not a finite number there. An empty text gives none
    // too; callers decide what empty means.
    std::optional<double> parse(const QString& text) const;

private:
    int m_fractionalDigits = 2;
    bool m_trailingZeros = true;
    bool m_useGrouping = true;
    std::optional<QLocale> m_locale;
};
