#pragma once

#include <QLocale>
#include <QList>
#include <QString>
#include <QWidget>

class BaseButton;

// An on-screen numeric keypad that builds a number from key presses: four
// rows of keys, "7 8 9", "4 5 6", "1 2 3" and "<point> 0 C", where the
// point key carries the application locale's decimal separator ("." in
// en_US, "," in de_DE). The character keys add their caption to `text`;
// the clear key `clearBtn` puts "0" back. Every key goes through
// keyPress().
//
// `text` is the display text ("0" at first) and `value` the number it
// stands for (0 at first). Both are in the application locale (QLocale()),
// and the keypad reads back every text it writes; `value` is never NaN:
// - writing a new text that reads as a number in that locale (its decimal
//   separator, its grouping where grouping stands; "" reads as 0) stores
//   it and its value; it never raises valueChange(). A text that reads as
//   no number is refused: text and value stay, refused() carries the
//   message and a toast shows it;
// - writing a new finite value v makes `value` exactly v and `text` v
//   formatted by the keypad's own formatter (not a screen's): the locale's
//   digits and grouping, at most two decimals, no trailing zeros ("12.5",
//   "1,234.5", "0"); it raises valueChange() once; writing the current
//   value, or one that is not finite, does nothing;
// - a digit key replaces a lone "0" and is otherwise appended; the point
//   key is appended ("0" becomes "0."); the whole part is grouped again as
//   the locale groups it ("1,500" then "6" gives "15,006"). A key press
//   raises valueChange() after changing the text; a key that would make no
//   number (a second decimal separator, more whole digits than a double
//   holds exactly) is refused as a text is, without valueChange().
class KeypadInput : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChange)

public:
    static constexpr const char* className = "co.velmarik.components::KeypadInput";

    explicit KeypadInput(QWidget* parent = nullptr);
    ~KeypadInput() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

    double value() const { return m_value; }
    void setValue(double value);

    // The key handler: the clear key (id "clearBtn") or a character key.
    void keyPress(BaseButton* key);

    BaseButton* clearBtn() const { return m_clearBtn; }
    // The character keys, in the order of the rows.
    QList<BaseButton*> characterKeys() const { return m_keys; }
    // The character key captioned `caption`; null when there is none.
    BaseButton* key(const QString& caption) const;

    static constexpr int kFractionDigits = 2;

    // The text read as the keypad reads it, in the application locale; ok
    // false (and NaN) for a text that is no number.
    static double readNumber(const QString& text, bool* ok = nullptr);
    // The caption of the point key: the locale's decimal separator.
    static QString pointCaption();
    // Whole digits a text may carry (a double holds them exactly).
    static constexpr int kMaxWholeDigits = 15;
    // A value as the keypad shows it.
    static QString format(double value);

Q_SIGNALS:
    void textChanged(const QString& text);
    void valueChange();
    // A text or key was refused; message says why.
    void refused(const QString& message);

private:
    void refuse(const QString& text);
    // candidate with its whole part grouped as the locale groups it, or ""
    // when it has too many whole digits.
    static QString regrouped(const QString& candidate);

    QString m_text = QStringLiteral("0");
    double m_value = 0;
    QList<BaseButton*> m_keys;
    BaseButton* m_clearBtn;
};
