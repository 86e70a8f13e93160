#pragma once

#include <QString>

class QLabel;
class QWidget;

// The prompt and the hint of an input pop-up. Both are plain text (a
// field's label or help is shown as it stands, never read as markup) and
// wrap; the pop-up places them in its own layout.

// The prompt over the editor, in bold: "promptLabel".
QLabel* makePromptLabel(QWidget* container);

// The hint, "hintLabel": hidden until showHint gives it a text.
QLabel* makeHintLabel(QWidget* container);

// Puts hint in label and shows the label only while the hint is not empty.
void showHint(QLabel* label, const QString& hint);
