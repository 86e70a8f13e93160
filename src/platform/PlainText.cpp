/*
 * Switches labels to plain text, either directly or through an event filter on the application
 * that catches a label's polish event.
 */
#include "platform/PlainText.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace platform {

namespace {

class PlainTextRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            // This replaces any format the label was given before its polish.
            if (auto* label = qobject_cast<QLabel*>(watched))
                label->setTextFormat(Qt::PlainText);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QLabel* plainText(QLabel* label)
{
    if (label)
        label->setTextFormat(Qt::PlainText);
    return label;
}

void installPlainTextRule()
{
    static PlainTextRule* rule = nullptr;
    // Without an application nothing is stored, so a later call can still install the rule.
    if (rule || !qApp)
        return;
    rule = new PlainTextRule(qApp);
    qApp->installEventFilter(rule);
}

QString richTextEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace platform
