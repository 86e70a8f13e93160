#pragma once

#include "components/MobileInputBase.h"
#include "components/NumberFormatter.h"

#include <QPointer>

class MobileNumberInputCallout;

// The number field widget (float fields). Shows its value right-aligned,
// formatted in the user's locale with `fractionalDigits` decimals, and
// edits it in a MobileNumberInputCallout opened one frame after a tap
// anywhere on the widget (nothing opens while isReadonly).
//
// Given a float descriptor (oeFieldInfo), the decimals become the field's
// `digits` precision when it has one, else 2. Outside forms it keeps the
// decimals its owner sets (0 at first).
//
// After a fill `data` holds the server's value (a number, or false) and
// `value` that value as a number (0 for false, and for anything that is no
// number); after an edit both hold the committed number. Setting `value`
// stores the number only.
//
// With the keyboard focus on the widget, Enter or Space opens the editor on
// the value; a typed character opens it on what is typed instead, so the
// editor takes the text as a number or refuses it (never a key lost).
class MobileNumberInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(uint fractionalDigits READ fractionalDigits WRITE setFractionalDigits)
    Q_PROPERTY(double value READ value WRITE setValue)

public:
    static constexpr const char* className = "co.velmarik.components::MobileNumberInput";

    explicit MobileNumberInput(QWidget* parent = nullptr);
    ~MobileNumberInput() override;

    void setData(const QJsonValue& value) override;

    uint fractionalDigits() const { return m_fractionalDigits; }
    void setFractionalDigits(uint digits);

    double value() const { return m_value; }
    void setValue(double value);

    // The formatter of the value label.
    const NumberFormatter& formatter() const { return m_formatter; }

    // The editor last opened; null before the first edit.
    MobileNumberInputCallout* callout() const;

public Q_SLOTS:
    // A tap: opens the editor on the next frame.
    void click();

    // The number; nothing while it is not finite.
    QJsonValue serverValue() const override;

Q_SIGNALS:
    // The widget was tapped (its editor opens on the next frame).
    void clicked();

protected:
    void fieldInfoChanged() override;
    void tapped() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openEditor();
    void editorClosed(bool commit, const QVariant& data);
    void showValue();

    uint m_fractionalDigits = 0;
    double m_value = 0;
    NumberFormatter m_formatter;
    QPointer<MobileNumberInputCallout> m_callout;
    // Typed on the widget while its editor is on its way.
    QString m_typed;
};
