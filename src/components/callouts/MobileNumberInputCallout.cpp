/*
 * Takes a typed number, checks it with the locale's formatter and closes with the value. Return
 * and OK both go through commit(), which either closes the pop-up or shows the error label and
 * leaves the text for correction. Opening the pop-up queues focusInput(), whose cursor placement
 * depends on whether typeAhead() was called before it.
 */
#include "components/callouts/MobileNumberInputCallout.h"

#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "components/callouts/CalloutPrompt.h"
#include "platform/CallLater.h"
#include "platform/PlainText.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>
#include <QVBoxLayout>

MobileNumberInputCallout::MobileNumberInputCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_hintLabel(makeHintLabel(container()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(makePromptLabel(container()))
    , m_textInput(new QLineEdit(container()))
    , m_errorLabel(new QLabel(container()))
{
    platform::plainText(m_errorLabel);
    m_textInput->setObjectName(QStringLiteral("textInput"));
    m_errorLabel->setObjectName(QStringLiteral("errorLabel"));
    m_errorLabel->setWordWrap(true);
    QPalette pal = m_errorLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(0xC0, 0x39, 0x2B));
    m_errorLabel->setPalette(pal);
    m_errorLabel->hide();
    m_textInput->setMinimumHeight(platform::dpi(platform::sizes::kControlHeight));
    m_textInput->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_textInput->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    containerLayout()->addWidget(m_promptLabel);
    containerLayout()->addWidget(m_textInput);
    containerLayout()->addWidget(m_errorLabel);
    containerLayout()->addWidget(m_hintLabel);
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    connect(m_textInput, &QLineEdit::returnPressed, this, [this] { commit(); });
    // textEdited fires for the user's edits only, not for setText(), which is why setText() hides
    // the error itself.
    connect(m_textInput, &QLineEdit::textEdited, m_errorLabel, &QLabel::hide);
    connect(m_okBtn, &BaseButton::clicked, this, [this] { commit(); });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] { close(false); });
    connect(this, &Popup::opened, this, [this] { platform::callLater(this, [this] { focusInput(); }); });
}

MobileNumberInputCallout::~MobileNumberInputCallout() = default;

void MobileNumberInputCallout::setPrompt(const QString& prompt)
{
    m_promptLabel->setText(prompt);
}

void MobileNumberInputCallout::setHint(const QString& hint)
{
    showHint(m_hintLabel, hint);
}

QString MobileNumberInputCallout::text() const
{
    return m_textInput->text();
}

void MobileNumberInputCallout::setText(const QString& text)
{
    m_textInput->setText(text);
    m_errorLabel->hide();
}

// The check for an open pop-up makes a second trigger harmless: a Return followed by a click on OK
// closes it once.
bool MobileNumberInputCallout::commit()
{
    if (!isOpen())
        return false;
    const QString typed = m_textInput->text();
    double number = 0;
    // Trimming serves only to detect an empty input: three spaces commit 0. The parser gets the
    // text as typed.
    if (!typed.trimmed().isEmpty()) {
        const std::optional<double> read = m_formatter.parse(typed);
        if (!read) {
            // The example in the message is 1234.5 as the formatter writes it for editing, so the
            // user sees the decimal sign expected here.
            m_errorLabel->setText(platform::resources::getString(QStringLiteral("engine.number.invalid"))
                                      .arg(m_formatter.editText(1234.5)));
            m_errorLabel->show();
            // Focus and selection let the user overtype the refused text at once.
            m_textInput->setFocus(Qt::OtherFocusReason);
            m_textInput->selectAll();
            return false;
        }
        number = *read;
    }
    close(true, number);
    return true;
}

void MobileNumberInputCallout::typeAhead(const QString& text)
{
    setText(text);
    // Read and cleared by focusInput(), so the call has to come before that deferred step to have
    // an effect.
    m_typedAhead = true;
}

void MobileNumberInputCallout::focusInput()
{
    // The pop-up can close between its opening and this deferred call; focus must not move to it
    // then.
    if (!isOpen())
        return;
    m_textInput->setFocus(Qt::OtherFocusReason);
    // Selecting typed-ahead text would let the next keystroke erase it, so the cursor goes to its
    // end instead. The flag is used up here, and the next opening selects all again.
    if (std::exchange(m_typedAhead, false))
        m_textInput->end(false);
    else
        m_textInput->selectAll();
}
