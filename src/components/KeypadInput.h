#pragma once

#include <QLocale>
#include <QList>
#include <QString>
#include <QWidget>

class BaseButton;

// An on-screen numeric keypad that builds a number from key presses: four
// rows of keys, "7 8 9", "4 5 6", "1 2 3" and ". 0 C". The eleven
// character keys append their caption to `text`; the clear key `clearBtn`
// puts "0" back. Every key goes through keyPress().
//
// `text` is the display text ("0" at first) and `value` the number it
// stands for (0 at first):
// - writing a new text stores it and reads `value` from it as a decimal
//   number with "." as the separator ("" reads as 0; a text that is no
//   such number, one with grouping separators say, gives NaN); it never
//   raises valueChange();
// - writing a new value v makes `value` exactly v and `text` v formatted
//   by the keypad's own formatter (not a screen's): the application
//   locale's digits and grouping, at most two decimals, no trailing zeros
//   ("12.5", "1,234.5", "0"); it raises valueChange() once; writing the
//   current value does nothing;
// - a key press raises valueChange() after changing the text.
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

    // The text read as the keypad reads it.
    static double readNumber(const QString& text);
    // A value as the keypad shows it.
    static QString format(double value);

Q_SIGNALS:
    void textChanged(const QString& text);
    void valueChange();

private:
    QString m_text = QStringLiteral("0");
    double m_value = 0;
    QList<BaseButton*> m_keys;
    BaseButton* m_clearBtn;
};
