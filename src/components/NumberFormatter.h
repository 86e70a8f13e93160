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

    QLocale locale() const;
    void setLocale(const QLocale& locale) { m_locale = locale; }
    void resetLocale() { m_locale.reset(); }

    // The number rounded to fractionalDigits, with every decimal and the
    // locale's grouping ("1,234.50"); "" for NaN and the infinities.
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
    std::optional<QLocale> m_locale;
};
