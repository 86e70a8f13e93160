/*
 * Edits one date or datetime field, holding its value twice: m_selectedDate is the moment shown
 * and edited, the base class's data is the server's form of it. A fill goes from text to moment in
 * setData; a property write or a committed pop-up goes the other way through serverText, and
 * showDate then redraws the label. The field descriptor decides between day and moment, so it
 * picks both the display pattern and the text sent.
 */
#include "components/MobileDateInput.h"

#include "TimeUtils.h"
#include "components/buttons/LookupButton.h"
#include "components/callouts/MobileDateInputCallout.h"
#include "odoo/models/OdooField.h"
#include "platform/DeviceInfo.h"
#include "platform/Resources.h"
#include "skins/ButtonGlyphs.h"

#include <QLabel>

namespace {
const QString kDatePattern = QStringLiteral("yyyy-MM-dd");
const QString kDateTimePattern = QStringLiteral("yyyy-MM-dd HH:mm");
} // namespace

MobileDateInput::MobileDateInput(QWidget* parent)
    : MobileInputBase(parent)
    , m_lookupBtn(new LookupButton(this))
{
    m_lookupBtn->setObjectName(QStringLiteral("lookupBtn"));
    m_lookupBtn->setIcon(ButtonGlyphs::lookup());
    m_lookupBtn->setAccessibleName(platform::resources::getString(QStringLiteral("engine.button.lookup")));
    setAccessory(m_lookupBtn);
    m_formatter.setDateTimePattern(kDatePattern);

    connect(m_lookupBtn, &BaseButton::clicked, this, [this] {
        if (!isReadonly())
            openLater([this] { openEditor(); });
    });
    connect(this, &MobileInputBase::isReadonlyChanged, this, [this] { m_lookupBtn->setEnabled(!isReadonly()); });
}

MobileDateInput::~MobileDateInput() = default;

MobileDateInputCallout* MobileDateInput::callout() const
{
    // Made when first needed: a form holds many of these widgets, and most
    // are never opened.
    if (!m_callout) {
        m_callout = new MobileDateInputCallout(const_cast<MobileDateInput*>(this));
        m_callout->setObjectName(QStringLiteral("callout"));
    }
    return m_callout;
}

bool MobileDateInput::withTime() const
{
    return oeFieldInfo()->type() == QLatin1String("datetime");
}

void MobileDateInput::fieldInfoChanged()
{
    // The moment already held is drawn again, as it reads differently under another field type.
    m_formatter.setDateTimePattern(withTime() ? kDateTimePattern : kDatePattern);
    showDate();
}

void MobileDateInput::setData(const QJsonValue& value)
{
    QDateTime parsed;
    // A value that is no string, such as false, is stored as it came and leaves parsed invalid,
    // which stands for no date.
    QJsonValue stored = value;
    if (value.isString()) {
        parsed = TimeUtils::parseDate(value.toString());
        if (!parsed.isValid())
            stored = false;
    }
    MobileInputBase::setData(stored);
    m_selectedDate = parsed;
    showDate();
}

void MobileDateInput::setSelectedDate(const QDateTime& moment)
{
    // Two invalid moments count as equal, and two valid ones compare as points in time; either way
    // nothing is stored or emitted.
    if (moment.isValid() == m_selectedDate.isValid() && (!moment.isValid() || moment == m_selectedDate))
        return;
    m_selectedDate = moment.isValid() ? moment : QDateTime();
    // Goes to the base directly: this class's own setData would parse the text again, and for a
    // date field that text no longer has the time of day.
    MobileInputBase::setData(serverText(m_selectedDate));
    showDate();
    Q_EMIT selectedDateChanged();
}

QJsonValue MobileDateInput::serverValue() const
{
    return serverText(m_selectedDate);
}

QJsonValue MobileDateInput::serverText(const QDateTime& moment) const
{
    if (!moment.isValid())
        return false;
    const QLocale c = QLocale::c();
    // At 23:30 UTC with the platform zone at UTC+2, a datetime field sends 23:30:00 of that day,
    // while a date field sends the next day, since locally it is already 01:30.
    if (withTime())
        return c.toString(moment.toUTC(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return c.toString(moment.toTimeZone(platform::timeZone()).date(), QStringLiteral("yyyy-MM-dd"));
}

void MobileDateInput::setPrompt(const QString& prompt)
{
    MobileInputBase::setPrompt(prompt);
    m_lookupBtn->setAccessibleName(
        prompt.isEmpty() ? platform::resources::getString(QStringLiteral("engine.button.lookup"))
                         : platform::resources::getString(QStringLiteral("engine.button.lookupfield")).arg(prompt));
}

void MobileDateInput::openEditor()
{
    // Checked again because the click was a frame ago: the field may have turned read-only since,
    // or the pop-up may be open already.
    if (!editorMayOpen(callout()))
        return;
    connect(callout(), &MobileDateInputCallout::closed, this, &MobileDateInput::editorClosed,
            Qt::UniqueConnection);
    callout()->setWithTime(withTime());
    showEditor(callout());
    callout()->setSelectedDate(m_selectedDate);
    callout()->limitToApplication(50);
}

void MobileDateInput::editorClosed(bool commit, const QVariant& data)
{
    // Ends the connection made in openEditor before anything else, so a cancelled pop-up leaves
    // none behind either.
    disconnect(callout(), &MobileDateInputCallout::closed, this, &MobileDateInput::editorClosed);
    if (!commit)
        return;
    const QDateTime chosen = data.toDateTime();
    if (!chosen.isValid())
        return;
    m_selectedDate = chosen;
    MobileInputBase::setData(serverText(chosen));
    showDate();
    setIsModified(true);
    emitChangeLater();
}

void MobileDateInput::showDate()
{
    textLabel()->setText(m_formatter.format(m_selectedDate));
    setValueDescription(textLabel()->text());
}
