#pragma once

#include "components/callouts/MobileCalloutBase.h"

class CancelButton;
class OKButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The editor of the text widget: the prompt, the hint, a text input and
// OK/Cancel. OK (and, on one line, the input's enter key) closes it with
// commit and the text as close data (a QString); Cancel and a press outside
// close it without commit. One frame after it opens it focuses its input
// and selects all of its text. When it opens on iOS 7 and later its column
// takes the application's iosPaddingTop as top padding.
//
// On one line the input is `textInput`; in multi-line mode (set before the
// first opening, for fields of type "text") it is `textArea`, where Return
// starts a new line and line breaks are kept.
class MobileTextInputCallout : public MobileCalloutBase
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.components.callouts::MobileTextInputCallout";

    explicit MobileTextInputCallout(QWidget* parent = nullptr);
    ~MobileTextInputCallout() override;

    CancelButton* cancelBtn() const { return m_cancelBtn; }
    QLabel* hintLabel() const { return m_hintLabel; }
    OKButton* okBtn() const { return m_okBtn; }
    QLabel* promptLabel() const { return m_promptLabel; }
    // The one-line input; null in multi-line mode.
    QLineEdit* textInput() const { return m_textInput; }
    // The multi-line input; null on one line.
    QPlainTextEdit* textArea() const { return m_textArea; }

    bool isMultiline() const { return m_textArea != nullptr; }
    void setMultiline(bool multiline);

    void setPrompt(const QString& prompt);
    void setHint(const QString& hint);
    QString text() const;
    void setText(const QString& text);
    // Masks the one-line input.
    void setDisplayAsPassword(bool password);
    // The soft keyboard for the input: "default", "number", "email",
    // "url", "phone" or "contact" (input method hints on a desktop).
    void setSoftKeyboardType(const QString& type);
    QString softKeyboardType() const { return m_softKeyboardType; }

    // The column's top padding (the iOS status bar), in design units.
    void setTopPadding(qreal units);

    // Closes with commit and the input's text.
    void commit();

private:
    void focusInput();
    QWidget* input() const;

    CancelButton* m_cancelBtn;
    QLabel* m_hintLabel;
    OKButton* m_okBtn;
    QLabel* m_promptLabel;
    QLineEdit* m_textInput = nullptr;
    QPlainTextEdit* m_textArea = nullptr;
    QString m_softKeyboardType = QStringLiteral("default");
};
