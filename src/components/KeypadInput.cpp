/*
 * Keeps a display text and a number in step, whichever of the two is written. A key press builds a
 * longer text and hands it to setText(), where readNumber() derives the number; setValue() goes
 * the other way, through format(). The two directions are no mirror images: format() follows the
 * locale and rounds, so setValue() stores the number itself and does not read it back from its
 * text.
 */
#include "components/KeypadInput.h"

#include "components/buttons/BaseButton.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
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
            // The null cell, row 3 column 2, keeps the clear button made in the initializer list;
            // the other eleven cells replace it with a key of their own.
            BaseButton* button = m_clearBtn;
            if (rows[r][c]) {
                button = new BaseButton(QString::fromLatin1(rows[r][c]), this);
                button->setObjectName(QStringLiteral("key") + QString::fromLatin1(rows[r][c]));
                m_keys << button;
            }
            button->setMinimumHeight(platform::dpi(44));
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
        // 12.5 arrives as "12.50" and loses one zero; 3 arrives as "3.00", loses both and then the
        // bare point. Stopping at the point keeps the zeros of 100.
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

double KeypadInput::readNumber(const QString& text)
{
    return jsonv::toNumber(QJsonValue(text));
}

void KeypadInput::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_value = readNumber(text);
    Q_EMIT textChanged(m_text);
}

void KeypadInput::setValue(double value)
{
    // NaN is unequal even to itself, so without the second test writing NaN twice would signal
    // twice.
    const bool same = value == m_value || (std::isnan(value) && std::isnan(m_value));
    if (same)
        return;
    const QString formatted = format(value);
    m_value = value;
    // 1.001 and 1.004 both show as "1": going from one to the other changes the value but not the
    // text.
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
    // A lone "0" is replaced, so pressing 5 gives "5" and not "05".
    const QString start = m_text == QLatin1String("0") ? QString() : m_text;
    setText(start + key->label());
    Q_EMIT valueChange();
}

BaseButton* KeypadInput::key(const QString& caption) const
{
    for (BaseButton* button : m_keys) {
        if (button->label() == caption)
            return button;
    }
    return nullptr;
}
