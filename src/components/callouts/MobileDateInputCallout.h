#pragma once

#include "components/callouts/MobileCalloutBase.h"

#include <QDateTime>

class CancelButton;
class OKButton;
class QDateTimeEdit;
class QLabel;

// The editor of the date widget: the prompt, the hint, a date spinner
// (`dateSpinner`) and OK/Cancel. The spinner shows the wall-clock date (and,
// with time, the hours and minutes) of the moment it is given in the user's
// time zone (platform::timeZone()). OK closes with commit and the chosen
// moment (a QDateTime in the user's zone) as close data; Cancel and a press
// outside close without commit. It has no focus step and no enter action.
class MobileDateInputCallout : public MobileCalloutBase
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileDateInputCallout";

    explicit MobileDateInputCallout(QWidget* parent = nullptr);
    ~MobileDateInputCallout() override;

    CancelButton* cancelBtn() const { return m_cancelBtn; }
    QDateTimeEdit* dateSpinner() const { return m_dateSpinner; }
    QLabel* hintLabel() const { return m_hintLabel; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }

    void setPrompt(const QString& prompt);
    void setHint(const QString& hint);

    // Whether the spinner offers the time of day (hours and minutes).
    bool withTime() const { return m_withTime; }
    void setWithTime(bool withTime);

    // The moment the spinner starts from; an invalid one starts it at the
    // current day (platform::now()).
    void setSelectedDate(const QDateTime& moment);
    // What the spinner shows, as a moment in the user's zone. The date
    // alone (without time) is taken at noon. When the shown date, hours and
    // minutes are those of the moment given, that moment is kept as it was
    // (its seconds too).
    QDateTime selectedDate() const;

private:
    CancelButton* m_cancelBtn;
    QDateTimeEdit* m_dateSpinner;
    QLabel* m_hintLabel;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;
    bool m_withTime = false;
    QDateTime m_given;
};
