/*
 * Keys, setText() and setValue() all feed one pair of members, the shown text and its number. A
 * key press extends the shown text, regrouped() redoes its thousands grouping, and readNumber()
 * has to accept the result before anything is stored; setValue() goes the other way through
 * format(). Each path assigns both members before its first signal, so a slot on textChanged()
 * already reads the matching value(). Refused input goes through refuse(), which leaves both
 * members alone.
 */
#include "components/KeypadInput.h"

#include "components/buttons/BaseButton.h"
#include "platform/Resources.h"
#include "platform/Toast.h"
#include "platform/Units.h"

#include <QGridLayout>
#include <cmath>

KeypadInput::KeypadInput(QWidget* parent)
    : QWidget(parent)
    , m_clearBtn(new BaseButton(platform::resources::getString(QStringLiteral("keypad.clear")), this))
{
    m_clearBtn->setObjectName(QStringLiteral("clearBtn"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(platform::dpi(4));
    static const char* const rows[4][3] = {
        {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {".", "0", nullptr}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The null cell at the end of the last row keeps m_clearBtn, so the clear key gets its
            // place, size policy and click handler from the same loop but stays out of m_keys.
            BaseButton* button = m_clearBtn;
            if (rows[r][c]) {
                const bool point = rows[r][c][0] == '.';
                button = new BaseButton(point ? pointCaption() : QString::fromLatin1(rows[r][c]), this);
                button->setObjectName(point ? QStringLiteral("keyPoint")
                                            : QStringLiteral("key") + QString::fromLatin1(rows[r][c]));
                m_keys << button;
            }
            button->setMinimumHeight(platform::dpi(platform::sizes::kTouchTarget));
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid->addWidget(button, r, c);
            connect(button, &BaseButton::clicked, this, [this, button] { keyPress(button); });
        }
    }
}

KeypadInput::~KeypadInput() = default;

QString KeypadInput::format(double value)
{
    if (!std::isfinite(value))
        return QString();
    const QLocale locale;
    QString text = locale.toString(value, 'f', kFractionDigits);
    const QString point = locale.decimalPoint();
    const qsizetype at = text.lastIndexOf(point);
    if (at >= 0) {
        qsizetype end = text.size();
        // Two decimals are always written, then cut back: "12.50" stops at "12.5", while "3.00"
        // shrinks to "3." and then loses the separator as well.
        while (end > at + point.size() && text.at(end - 1) == locale.zeroDigit().at(0))
            --end;
        if (end == at + point.size())
            end = at;
        text.truncate(end);
    }
    // -0.001 rounds to "-0".
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

QString KeypadInput::pointCaption()
{
    return QLocale().decimalPoint();
}

double KeypadInput::readNumber(const QString& text, bool* ok)
{
    bool read = true;
    double value = 0;
    if (!text.isEmpty())
        value = QLocale().toDouble(text, &read);
    // A text that parses to infinity or NaN counts as unreadable too, which keeps m_value finite.
    if (!read || !std::isfinite(value)) {
        read = false;
        value = std::nan("");
    }
    if (ok)
        *ok = read;
    return value;
}

QString KeypadInput::regrouped(const QString& candidate)
{
    const QLocale locale;
    const QString point = locale.decimalPoint();
    const qsizetype at = candidate.indexOf(point);
    QString whole = at < 0 ? candidate : candidate.left(at);
    const QString rest = at < 0 ? QString() : candidate.mid(at);
    // The sign is held apart because the whole part goes through an integer: in "-0.5" it would
    // become 0 and lose its minus.
    QString sign;
    if (whole.startsWith(locale.negativeSign())) {
        sign = locale.negativeSign();
        whole = whole.mid(sign.size());
    }
    if (!locale.groupSeparator().isEmpty())
        whole.remove(locale.groupSeparator());
    // Counted after the separators are gone, so only digits use up the limit; it also keeps
    // toLongLong() from overflowing.
    if (whole.size() > kMaxWholeDigits)
        return QString();
    bool ok = false;
    const qlonglong number = whole.toLongLong(&ok);
    // A whole part that is no integer, such as an empty one, is passed on unchanged for
    // readNumber() to judge.
    if (!ok)
        return candidate;
    return sign + locale.toString(number) + rest;
}

void KeypadInput::refuse(const QString& text)
{
    const QString message = platform::resources::getString(QStringLiteral("keypad.notANumber")).arg(text);
    platform::Toast::show(message);
    Q_EMIT refused(message);
}

void KeypadInput::setText(const QString& text)
{
    if (text == m_text)
        return;
    bool ok = false;
    const double value = readNumber(text, &ok);
    if (!ok) {
        refuse(text);
        return;
    }
    m_text = text;
    m_value = value;
    Q_EMIT textChanged(m_text);
}

void KeypadInput::setValue(double value)
{
    if (!std::isfinite(value) || value == m_value)
        return;
    // Going from 2 to 2.001 leaves the text at "2", so only valueChange() is raised.
    const QString formatted = format(value);
    m_value = value;
    if (formatted != m_text) {
        m_text = formatted;
        Q_EMIT textChanged(m_text);
    }
    Q_EMIT valueChange();
}

void KeypadInput::keyPress(BaseButton* key)
{
    if (!key)
        return;
    if (key->objectName() == QLatin1String("clearBtn")) {
        setText(QStringLiteral("0"));
        Q_EMIT valueChange();
        return;
    }
    // The point key adds the separator of the locale in force now.
    const bool point = key->objectName() == QLatin1String("keyPoint");
    const QString caption = point ? pointCaption() : key->label();
    const QString start = m_text == QLatin1String("0") && !point ? QString() : m_text;
    // Typing continues from the shown text, not from m_value: after setValue(12.346) shows
    // "12.35", the key "1" gives 12.351.
    const QString typed = start + caption;
    if (point && start.contains(caption)) {
        refuse(typed);
        return;
    }
    const QString candidate = regrouped(typed);
    bool ok = false;
    // An empty candidate means too many digits. It must not reach readNumber(), which accepts ""
    // as 0; skipping the call leaves ok false.
    const double value = candidate.isEmpty() ? 0 : readNumber(candidate, &ok);
    if (!ok) {
        refuse(typed);
        return;
    }
    m_value = value;
    if (candidate != m_text) {
        m_text = candidate;
        Q_EMIT textChanged(m_text);
    }
    Q_EMIT valueChange();
}

BaseButton* KeypadInput::key(const QString& caption) const
{
    // The clear key's caption is not searched, as m_keys holds just the digits and the point.
    for (BaseButton* button : m_keys) {
        if (button->label() == caption)
            return button;
    }
    return nullptr;
}
