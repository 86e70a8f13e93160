/*
 * Puts a centred prompt in the base pop-up's content column and two buttons in its button row; a
 * press on either ends the pop-up through a deferred close() that carries the answer.
 */
#include "components/callouts/MobileConfirmationCallout.h"

#include "components/buttons/CancelButton.h"
#include "components/buttons/OKButton.h"
#include "platform/CallLater.h"
#include "platform/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MobileConfirmationCallout::MobileConfirmationCallout(QWidget* parent)
    : MobileCalloutBase(parent)
    , m_cancelBtn(new CancelButton(buttonsContainer()))
    , m_okBtn(new OKButton(buttonsContainer()))
    , m_promptLabel(new QLabel(container()))
{
    platform::plainText(m_promptLabel);
    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    m_promptLabel->setWordWrap(true);
    m_promptLabel->setAlignment(Qt::AlignCenter);
    containerLayout()->addWidget(m_promptLabel);
    // Equal stretch factors share the row's spare width evenly between the two buttons.
    buttonsLayout()->addWidget(m_cancelBtn, 1);
    buttonsLayout()->addWidget(m_okBtn, 1);

    connect(m_okBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] { close(true); });
    });
    connect(m_cancelBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] { close(false); });
    });
}

MobileConfirmationCallout::~MobileConfirmationCallout() = default;

void MobileConfirmationCallout::setPrompt(const QString& prompt)
{
    // The stored prompt and the label both start empty, so setting an empty prompt first changes
    // nothing and emits nothing.
    if (prompt == m_prompt)
        return;
    m_prompt = prompt;
    m_promptLabel->setText(prompt);
    Q_EMIT promptChanged();
}
