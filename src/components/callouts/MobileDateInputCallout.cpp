/*
 * Shows a moment as wall-clock time of the user's zone in a spinner, and turns the spinner's value
 * back into a moment when OK is pressed. setSelectedDate() also keeps the given moment, so that
 * selectedDate() can return it whole when the user has not changed what is shown.
 */
#include "components/callouts/MobileDateInputCallout.h"

#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/CalloutPrompt.h"
#include "platform/DeviceInfo.h"
#include "platform/Units.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kDatePattern = QStringLiteral("yyyy-MM-dd");
const QString kDateTimePattern = QStringLiteral("yyyy-MM-dd HH:mm");

// The spinner edits a plain wall-clock value: it runs in UTC, which has no
// gaps or repeats, and the user's zone is applied when the value is read.
QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace

MobileDateInputCallout::MobileDateInputCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_dateSpinner(new QDateTimeEdit(container()))
    , m_hintLabel(makeHintLabel(container()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(makePromptLabel(container()))
{
    m_dateSpinner->setObjectName(QStringLiteral("dateSpinner"));
    m_dateSpinner->setTimeSpec(Qt::UTC);
    m_dateSpinner->setDisplayFormat(kDatePattern);
    m_dateSpinner->setMinimumHeight(platform::dpi(platform::sizes::kControlHeight));
    m_dateSpinner->setDateTimeRange(wallClock(QDate(1900, 1, 1), QTime(0, 0)),
                                    wallClock(QDate(9999, 12, 31), QTime(23, 59, 59)));

    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_dateSpinner);
    containerLayout()->addWidget(m_hintLabel);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    connect(m_okBtn, &BaseButton::clicked, this, [this] { close(true, selectedDate()); });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { close(false); });
}

MobileDateInputCallout::~MobileDateInputCallout() = default;

void MobileDateInputCallout::setPrompt(const QString& prompt)
{
    m_promptLabel->setText(prompt);
}

void MobileDateInputCallout::setHint(const QString& hint)
{
    showHint(m_hintLabel, hint);
}

void MobileDateInputCallout::setWithTime(bool withTime)
{
    // Changes the format but not the spinner's value, so call it before setSelectedDate(): a date
    // set while m_withTime is false would show 12:00 here instead of its own time.
    m_withTime = withTime;
    m_dateSpinner->setDisplayFormat(withTime ? kDateTimePattern : kDatePattern);
}

void MobileDateInputCallout::setSelectedDate(const QDateTime& moment)
{
    // An invalid moment clears m_given, so selectedDate() cannot return an earlier one; the
    // spinner then starts at the current date.
    m_given = moment.isValid() ? moment.toTimeZone(platform::timeZone()) : QDateTime();
    const QDateTime local = m_given.isValid() ? m_given : platform::now().toTimeZone(platform::timeZone());
    const QTime time = m_withTime ? QTime(local.time().hour(), local.time().minute()) : QTime(12, 0);
    m_dateSpinner->setDateTime(wallClock(local.date(), time));
}

QDateTime MobileDateInputCallout::selectedDate() const
{
    const QDateTime shown = m_dateSpinner->dateTime();
    const QDate date = shown.date();
    // The spinner holds no seconds, and without time it holds noon, so only the parts the user can
    // edit are compared. With time, a given 14:35:20 shows as 14:35 and comes back as 14:35:20 if
    // untouched, while a change to 14:36 yields 14:36:00. Without time, an unchanged date keeps
    // the given time of day and another date gets noon.
    if (m_given.isValid() && m_given.date() == date
        && (!m_withTime
            || (m_given.time().hour() == shown.time().hour() && m_given.time().minute() == shown.time().minute())))
        return m_given;
    const QTime time = m_withTime ? QTime(shown.time().hour(), shown.time().minute()) : QTime(12, 0);
    // The digits shown are read in the user's zone, not converted from UTC: 12:00 in a zone two
    // hours ahead of UTC is 10:00 UTC.
    return QDateTime(date, time, platform::timeZone());
}
