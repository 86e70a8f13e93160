/*
 * Builds both labels on one helper that makes them plain text and wrapping, then sets what
 * differs: bold type for the prompt, a hidden start for the hint.
 */
#include "components/callouts/CalloutPrompt.h"

#include "platform/PlainText.h"

#include <QLabel>

namespace {

QLabel* wrappingLabel(QWidget* container, const QString& name)
{
    auto* label = platform::plainText(new QLabel(container));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

QLabel* makePromptLabel(QWidget* container)
{
    QLabel* label = wrappingLabel(container, QStringLiteral("promptLabel"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* makeHintLabel(QWidget* container)
{
    QLabel* label = wrappingLabel(container, QStringLiteral("hintLabel"));
    label->hide();
    return label;
}

void showHint(QLabel* label, const QString& hint)
{
    label->setText(hint);
    // A Qt layout gives a hidden label no room, so an empty hint leaves no gap.
    label->setVisible(!hint.isEmpty());
}
