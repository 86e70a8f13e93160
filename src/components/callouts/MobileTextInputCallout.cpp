/*
 * Edits a text in a one-line or a multi-line input and closes with it. Exactly one of m_textInput
 * and m_textArea is set at a time; input() and text() choose by m_textArea, and setMultiline()
 * swaps the widgets while keeping text and keyboard type. Return on one line and OK both end in
 * commit(), and opening sets the padding before it queues focusInput().
 */
#include "components/callouts/MobileTextInputCallout.h"

#include "Main.h"
#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/CalloutPrompt.h"
#include "platform/CallLater.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The match is exact and case-sensitive; "default" and unknown types get no hints. Hints steer the
// soft keyboard and do not validate what is typed.
Qt::InputMethodHints hintsFor(const QString& type)
{
    if (type == QLatin1String("number"))
        return Qt::ImhFormattedNumbersOnly;
    if (type == QLatin1String("email"))
        return Qt::ImhEmailCharactersOnly;
    if (type == QLatin1String("url"))
        return Qt::ImhUrlCharactersOnly;
    if (type == QLatin1String("phone"))
        return Qt::ImhDialableCharactersOnly;
    if (type == QLatin1String("contact"))
        return Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    return Qt::ImhNone;
}

} // namespace

MobileTextInputCallout::MobileTextInputCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_hintLabel(makeHintLabel(container()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(makePromptLabel(container()))
    , m_textInput(new QLineEdit(container()))
{
    m_textInput->setObjectName(QStringLiteral("textInput"));
    m_textInput->setMinimumHeight(platform::dpi(platform::sizes::kControlHeight));

    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_textInput);
    containerLayout()->addWidget(m_hintLabel);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    connect(m_textInput, &QLineEdit::returnPressed, this, &MobileTextInputCallout::commit);
    connect(m_okBtn, &BaseButton::clicked, this, &MobileTextInputCallout::commit);
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { close(false); });
    connect(this, &Popup::opened, this, [this] {
        // The column keeps clear of the iOS status bar.
        if (Main* app = Main::instance(); app && app->iosPaddingTop() != 0)
            setTopPadding(app->iosPaddingTop());
        platform::callLater(this, [this] { focusInput(); });
    });
}

MobileTextInputCallout::~MobileTextInputCallout() = default;

// Replaces the input in its place in the column, so pointers taken earlier from textInput() or
// textArea() are no longer valid after a change of mode.
void MobileTextInputCallout::setMultiline(bool multiline)
{
    if (multiline == isMultiline())
        return;
    // Text and old widget are fetched before the pointers change, because text() and input() would
    // then refer to the new, empty widget.
    const QString current = text();
    QWidget* old = input();
    if (multiline) {
        m_textArea = new QPlainTextEdit(container());
        m_textArea->setObjectName(QStringLiteral("textArea"));
        // Tab moves on to the next widget, as in a line edit, instead of typing a tab character.
        m_textArea->setTabChangesFocus(true);
        m_textArea->setMinimumHeight(platform::dpi(120));
        m_textInput = nullptr;
    } else {
        m_textInput = new QLineEdit(container());
        m_textInput->setObjectName(QStringLiteral("textInput"));
        m_textInput->setMinimumHeight(platform::dpi(platform::sizes::kControlHeight));
        // The earlier connection went away with the earlier line edit, so Return has to be
        // connected again.
        connect(m_textInput, &QLineEdit::returnPressed, this, &MobileTextInputCallout::commit);
        m_textArea = nullptr;
    }
    // replaceWidget() hands back the old layout item, which the caller owns; the widget it held is
    // deleted separately.
    delete containerLayout()->replaceWidget(old, input());
    delete old;
    input()->setInputMethodHints(hintsFor(m_softKeyboardType));
    setText(current);
}

void MobileTextInputCallout::setPrompt(const QString& prompt)
{
    m_promptLabel->setText(prompt);
}

void MobileTextInputCallout::setHint(const QString& hint)
{
    showHint(m_hintLabel, hint);
}

QString MobileTextInputCallout::text() const
{
    return m_textArea ? m_textArea->toPlainText() : m_textInput->text();
}

void MobileTextInputCallout::setText(const QString& text)
{
    if (m_textArea)
        m_textArea->setPlainText(text);
    else
        m_textInput->setText(text);
}

// The echo mode lives in the current line edit and is not stored, so call this after
// setMultiline(). With a text area it does nothing.
void MobileTextInputCallout::setDisplayAsPassword(bool password)
{
    if (m_textInput)
        m_textInput->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void MobileTextInputCallout::setSoftKeyboardType(const QString& type)
{
    // Kept so that setMultiline() can give the same hints to the new widget.
    m_softKeyboardType = type;
    input()->setInputMethodHints(hintsFor(type));
}

// Sets the top margin rather than adding to it, so repeated openings do not pile up padding. The
// other three margins stay.
void MobileTextInputCallout::setTopPadding(qreal units)
{
    QMargins m = containerLayout()->contentsMargins();
    m.setTop(qRound(platform::dp(units)));
    containerLayout()->setContentsMargins(m);
}

void MobileTextInputCallout::commit()
{
    // The text goes out as it stands: an empty input commits an empty string.
    close(true, text());
}

void MobileTextInputCallout::focusInput()
{
    // The pop-up may have closed since this call was queued.
    if (!isOpen())
        return;
    input()->setFocus(Qt::OtherFocusReason);
    if (m_textArea)
        m_textArea->selectAll();
    else
        m_textInput->selectAll();
}

QWidget* MobileTextInputCallout::input() const
{
    // The casts give both branches one type, which the conditional operator needs here.
    return m_textArea ? static_cast<QWidget*>(m_textArea) : static_cast<QWidget*>(m_textInput);
}
