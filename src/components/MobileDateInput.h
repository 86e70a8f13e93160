#pragma once

#include "components/DateTimeFormatter.h"
#include "components/MobileInputBase.h"

#include <QDateTime>

class BaseButton;
class MobileDateInputCallout;

// The date field widget (date and datetime fields). Shows `selectedDate`
// in the user's time zone as "yyyy-MM-dd", and for a datetime field
// (oeFieldInfo's type "datetime") with its local time, "yyyy-MM-dd HH:mm".
// A tap on `lookupBtn` opens its date pop-up on the next frame (the button
// is disabled while isReadonly); the committed moment becomes the value,
// marks the widget modified and emits change() one frame later.
//
// `data` holds the value in the server's form: after a fill the text the
// server gave (false for none, and for a text that reads as no date), after
// an edit or a write of selectedDate the moment as the server takes it
// (serverValue()). A server date "yyyy-MM-dd" is a calendar day in every
// time zone; a datetime "yyyy-MM-dd HH:mm:ss" is a UTC moment.
class MobileDateInput : public MobileInputBase
{
    Q_OBJECT
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)

public:
    static constexpr const char* className = "co.velmarik.components::MobileDateInput";

    explicit MobileDateInput(QWidget* parent = nullptr);
    ~MobileDateInput() override;

    void setData(const QJsonValue& value) override;

    // The chosen moment; invalid while there is none.
    QDateTime selectedDate() const { return m_selectedDate; }
    // A different moment (or none) becomes the value and shows at once;
    // emits selectedDateChanged and dataChange, never change().
    void setSelectedDate(const QDateTime& moment);

    // Whether the field is a datetime: shown and edited with its time.
    bool withTime() const;

    // The value to send: false without a date; for a datetime field the
    // UTC "yyyy-MM-dd HH:mm:ss"; for a date field the local calendar day
    // "yyyy-MM-dd".
    QJsonValue serverValue() const override;

    // Also names the lookup button for screen readers.
    void setPrompt(const QString& prompt) override;

    BaseButton* lookupBtn() const { return m_lookupBtn; }
    // The pop-up editor, made on first use.
    MobileDateInputCallout* callout() const;
    const DateTimeFormatter& formatter() const { return m_formatter; }

Q_SIGNALS:
    void selectedDateChanged();

protected:
    void fieldInfoChanged() override;

private:
    QJsonValue serverText(const QDateTime& moment) const;
    void openEditor();
    void editorClosed(bool commit, const QVariant& data);
    void showDate();

    QDateTime m_selectedDate;
    DateTimeFormatter m_formatter;
    BaseButton* m_lookupBtn;
    mutable MobileDateInputCallout* m_callout = nullptr;
};
