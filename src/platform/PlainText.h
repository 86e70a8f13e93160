#pragma once

#include <QString>

class QLabel;

namespace platform {

// Text from the server or the user is data: it is shown as it stands and
// never read as markup (a record named "<img src=...>" must not load a
// picture, "Cable <5m> set" must keep its "<5m>").
//
// Every label of the application shows plain text: plainText() sets it on
// a label at once, and installPlainTextRule() (the main window does it)
// sets it on every label when it is first polished, so a label made
// without the call follows the rule as well, Qt's tool tip label included
// (tool tips take text as it stands).

// Sets label to plain text; returns it.
QLabel* plainText(QLabel* label);

// Installs the rule for every label of the application (once).
void installPlainTextRule();

// The text escaped for a widget that only takes rich text (Qt Charts'
// slice, bar and axis labels): it then shows as it stands.
QString richTextEscaped(const QString& text);

} // namespace platform
